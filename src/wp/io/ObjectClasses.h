#pragma once
// Embedded object classes and in-place paragraph editor classes as the format environment lists
// them. Object factories live in the environment's object class registry; the environment keeps
// the order in which its modules registered them, which decides the choice by extension.

#include "wp/model/paragraphs/CustomParagraphObj.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class IVoIODocument;

// An object class to register: its name, the data formats the registry creates it for, and
// its factory.
struct TVoObjectClassEntry {
  std::string ClassName;
  std::vector<std::string> Extensions;  // "PNG", "EMF"
  TVoObjectClassRegistry::Factory Create;
};

// The answer of a choice by extension: a class name (empty: none).
struct TVoObjectClassRef {
  std::string ClassName;

  explicit operator bool() const noexcept { return !ClassName.empty(); }
  // A new object of the class from `classes`; the base object for "TVoObject" when no class of
  // that name is registered; nullptr when the class is gone.
  std::unique_ptr<TVoObject> Create(const TVoObjectClassRegistry& classes) const;
};

// The host's say before the lists are searched; an empty answer leaves the choice to them.
using TVoCreateObjectHook = std::function<TVoObjectClassRef(const IVoIODocument* RTFData, std::string_view ext)>;

// An in-place editor as a paragraph holds it (among its paragraph objects). The editor control
// gives it painting and input; here it is only made by class and carries its data.
class TVoInplaceEditor : public TCustomParagraphObj {
public:
  // The name paragraphs store (code ParInplace) to ask for this editor's class.
  virtual std::string InplaceName() const = 0;
  // The editor's own data, as the native format carries it.
  virtual std::string SaveData() const { return {}; }
  virtual void LoadData(std::string_view data) { (void)data; }
};

// An in-place paragraph editor class: its class name, the name it reports, which paragraphs
// store to ask for it, and its factory (empty while no editor of the class can be made here).
struct TVoParEditorClass {
  std::string ClassName;
  std::string InplaceName;
  std::function<std::unique_ptr<TVoInplaceEditor>()> Create = {};
};

}  // namespace folion::wp
