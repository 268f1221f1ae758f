#pragma once
// The format registry: ordered lists of reader and writer classes, the choice of a class by
// format name, content or file extension, and the embedded object classes (it owns their
// registry). There is no process-wide instance: a program builds one at start-up and hands it
// to every load and save; readers and writers reach it through FEnvironment. Formats register
// through one explicit function each, never by static initialisers, which linkers drop from
// static libraries.

#include "wp/io/ObjectClasses.h"
#include "wp/io/ReaderWriterClass.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

// The outcome of choosing a reader: the class (none when nothing fits) and how many bytes of
// the input to skip (2 for a byte-order mark FF FE that chose the Unicode reader).
struct TVoReaderChoice {
  std::shared_ptr<const TVoTextReaderClass> Class;
  std::size_t SkipBytes = 0;
};

class TQuilletBasicEnviroment {
public:
  TQuilletBasicEnviroment() = default;
  TQuilletBasicEnviroment(const TQuilletBasicEnviroment&) = delete;
  TQuilletBasicEnviroment& operator=(const TQuilletBasicEnviroment&) = delete;

  // Appends in order; a class already listed by name is replaced in place.
  void RegisterReader(std::span<const TVoTextReaderClass> classes);
  void RegisterWriter(std::span<const TVoTextWriterClass> classes);
  // Removes each named class if present.
  void UnRegisterReader(std::span<const std::string> classNames);
  void UnRegisterWriter(std::span<const std::string> classNames);

  // Object classes go into this environment's object class registry as well, so that streams
  // name them. A class registered again moves to the end of the list.
  void RegisterVoObject(std::span<const TVoObjectClassEntry> classes);
  void UnRegisterVoObject(std::span<const std::string> classNames);
  void RegisterParEditor(std::span<const TVoParEditorClass> classes);
  void UnRegisterParEditor(std::span<const std::string> classNames);
  // The first editor class whose reported name is InplaceClass.
  std::optional<TVoParEditorClass> FindParEditor(std::string_view InplaceClass) const;
  // One leading "." is dropped. The hook first; no extension gives the default image class;
  // else the last registered class whose objects take the extension; else "TVoObject" for
  // that very name (any case).
  TVoObjectClassRef GetVoObjectForExtension(const IVoIODocument* RTFData, std::string_view FileExtension) const;
  void SetOnCreateObject(TVoCreateObjectHook hook);
  void SetDefaultImageClass(std::string className);
  std::string DefaultImageClass() const;
  // The object classes registered here, for documents and readers working with this registry.
  const TVoObjectClassRegistry& ObjectClasses() const noexcept { return FObjectClasses; }
  // A new object of the chosen class (see TVoObjectClassRef::Create).
  std::unique_ptr<TVoObject> CreateObject(const TVoObjectClassRef& cls) const { return cls.Create(FObjectClasses); }

  // Choosing a class. `data` is the input from its current position.
  TVoReaderChoice GetReaderClass(std::string_view data, std::string_view aTextLoadFormat,
                                 std::string_view FFileExtension) const;
  std::shared_ptr<const TVoTextWriterClass> GetWriterClass(std::string_view aTextSaveFormat, std::string_view FFileExtension) const;

  std::size_t ReaderCount() const;
  std::size_t WriterCount() const;
  // The registered classes in registration order, for programs that list them.
  std::vector<std::shared_ptr<const TVoTextReaderClass>> Readers() const;
  std::vector<std::shared_ptr<const TVoTextWriterClass>> Writers() const;

private:
  std::shared_ptr<const TVoTextReaderClass> firstReaderByName(std::string_view name) const;
  std::shared_ptr<const TVoTextWriterClass> firstWriterByName(std::string_view name) const;

  mutable std::shared_mutex FLock;
  // Shared so that a chosen class outlives a concurrent unregistration.
  std::vector<std::shared_ptr<const TVoTextReaderClass>> FReaderList;
  std::vector<std::shared_ptr<const TVoTextWriterClass>> FWriterList;
  std::vector<std::string> FVoObjectList;  // class names in registration order
  std::vector<TVoParEditorClass> FParEditorList;
  std::shared_ptr<const TVoCreateObjectHook> FOnCreateObject;
  std::string FDefaultImageClass;
  TVoObjectClassRegistry FObjectClasses;  // locks itself
};

// Format text helpers shared by the choice and the load/save flows.
// Drops one leading "." and cuts at the first "-": "RTF-nostyles," → "RTF".
std::string formatNameOf(std::string_view format);
// From the first "-" on ("" when there is none).
std::string formatOptionsOf(std::string_view format);

}  // namespace folion::wp
