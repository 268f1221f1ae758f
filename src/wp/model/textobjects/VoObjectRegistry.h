#pragma once
// A registry of embedded object classes: creates an object by class name or by the format
// extension of its data. There is no process-wide one: the format registry owns one, and
// documents and readers are handed the one they work with, so that two registries in one
// process (two engines, two tests) never see each other's classes. Safe under threads; classes
// are usually registered at start-up, lookups happen while documents load.

#include "wp/model/textobjects/VoObject.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoObjectClassRegistry {
public:
  using Factory = TVoObjectFactory;

  TVoObjectClassRegistry() = default;
  TVoObjectClassRegistry(const TVoObjectClassRegistry&) = delete;
  TVoObjectClassRegistry& operator=(const TVoObjectClassRegistry&) = delete;

  // Registers (or replaces) a class; extensions are format names such as "PNG" or "EMF".
  void Register(std::string_view className, std::vector<std::string> extensions, Factory factory);
  void Unregister(std::string_view className);
  bool IsRegistered(std::string_view className) const;
  // Objects made here remember their class's factory (for CreateCopy).
  // nullptr when no class of that name (case-insensitive) is registered.
  std::unique_ptr<TVoObject> CreateByClassName(std::string_view className) const;
  // The first class registered for the extension ("JPEG" is "JPG"); nullptr when none.
  std::unique_ptr<TVoObject> CreateForExtension(std::string_view extension) const;

private:
  struct Entry {
    std::string Name;
    std::vector<std::string> Extensions;  // upper case
    Factory Create;
  };
  static std::unique_ptr<TVoObject> make(const Factory& f);

  mutable std::mutex FLock;
  std::vector<Entry> FEntries;
};

// Creates an embedded object of `classes` for a class or format name and loads an object
// stream into it.
std::unique_ptr<TVoObject> LoadVCLBinary(const TVoObjectClassRegistry& classes, std::string_view objclassname,
                                         platform::ByteStream& Source);
// The same for Base64 text; characters outside the alphabet (line breaks, blanks) are skipped.
std::unique_ptr<TVoObject> LoadVCLBase64(const TVoObjectClassRegistry& classes, std::string_view objclassname,
                                         std::string_view Source);

}  // namespace folion::wp
