/*
 * Registers embedded object classes and in-place paragraph editor classes with the environment.
 * Every change takes FLock exclusively and every read takes it shared. Object factories go into
 * FObjectClasses, while FVoObjectList keeps the names this environment registered, newest last.
 * GetVoObjectForExtension probes that list from the newest entry back, after the host hook has had
 * its say.
 */
#include "wp/io/BasicEnviroment.h"

#include "platform/text/CaseMapping.h"

#include <algorithm>

namespace folion::wp {

namespace {

constexpr std::string_view kBaseObjectClass = "TVoObject";

// Object class names compare without regard to ASCII case; editor class names compare exactly.
bool sameName(std::string_view a, std::string_view b) { return platform::asciiEqualsIgnoreCase(a, b); }

}  // namespace

std::unique_ptr<TVoObject> TVoObjectClassRef::Create(const TVoObjectClassRegistry& classes) const {
  // An empty name is the "none" answer, so no object is made.
  if (ClassName.empty()) return nullptr;
  std::unique_ptr<TVoObject> obj = classes.CreateByClassName(ClassName);
  // The plain base object serves only when the registry has no factory under the base name.
  if (!obj && sameName(ClassName, kBaseObjectClass)) obj = std::make_unique<TVoObject>();
  return obj;
}

void TQuilletBasicEnviroment::RegisterVoObject(std::span<const TVoObjectClassEntry> classes) {
  TVoObjectClassRegistry& registry = FObjectClasses;
  std::unique_lock lock(FLock);
  for (const TVoObjectClassEntry& c : classes) {
    // An entry without a name or factory is skipped, so it is neither registered nor listed.
    if (c.ClassName.empty() || !c.Create) continue;
    registry.Register(c.ClassName, c.Extensions, c.Create);
    // A name that is registered again moves to the end of the list. For example, registering A, B
    // and then A gives the list B, A, so A is probed first.
    std::erase_if(FVoObjectList, [&](const std::string& n) { return sameName(n, c.ClassName); });
    FVoObjectList.push_back(c.ClassName);
  }
}

void TQuilletBasicEnviroment::UnRegisterVoObject(std::span<const std::string> classNames) {
  TVoObjectClassRegistry& registry = FObjectClasses;
  std::unique_lock lock(FLock);
  for (const std::string& name : classNames) {
    // Only what this environment registered leaves its object class registry.
    const auto n = std::erase_if(FVoObjectList, [&](const std::string& e) { return sameName(e, name); });
    if (n) registry.Unregister(name);
  }
}

// An editor class already listed under the same exact name is replaced in place and keeps its
// position; any other is appended.
void TQuilletBasicEnviroment::RegisterParEditor(std::span<const TVoParEditorClass> classes) {
  std::unique_lock lock(FLock);
  for (const TVoParEditorClass& c : classes) {
    auto same = std::find_if(FParEditorList.begin(), FParEditorList.end(),
                             [&](const TVoParEditorClass& e) { return e.ClassName == c.ClassName; });
    if (same != FParEditorList.end())
      *same = c;
    else
      FParEditorList.push_back(c);
  }
}

// Names that are not listed are ignored.
void TQuilletBasicEnviroment::UnRegisterParEditor(std::span<const std::string> classNames) {
  std::unique_lock lock(FLock);
  for (const std::string& name : classNames)
    std::erase_if(FParEditorList, [&](const TVoParEditorClass& e) { return e.ClassName == name; });
}

// The first editor in list order whose InplaceName matches exactly is returned. The copy outlives
// the lock.
std::optional<TVoParEditorClass> TQuilletBasicEnviroment::FindParEditor(std::string_view InplaceClass) const {
  std::shared_lock lock(FLock);
  for (const TVoParEditorClass& e : FParEditorList)
    if (e.InplaceName == InplaceClass) return e;
  return std::nullopt;
}

void TQuilletBasicEnviroment::SetOnCreateObject(TVoCreateObjectHook hook) {
  // The hook is wrapped before the lock is taken, and an empty function is stored as null. The
  // shared pointer lets a lookup keep using a hook that another thread has just replaced.
  auto h = hook ? std::make_shared<const TVoCreateObjectHook>(std::move(hook)) : nullptr;
  std::unique_lock lock(FLock);
  FOnCreateObject = std::move(h);
}

void TQuilletBasicEnviroment::SetDefaultImageClass(std::string className) {
  std::unique_lock lock(FLock);
  FDefaultImageClass = std::move(className);
}

std::string TQuilletBasicEnviroment::DefaultImageClass() const {
  std::shared_lock lock(FLock);
  return FDefaultImageClass;
}

TVoObjectClassRef TQuilletBasicEnviroment::GetVoObjectForExtension(const IVoIODocument* RTFData,
                                                                   std::string_view FileExtension) const {
  std::string_view ext = FileExtension;
  // ".png" and "png" ask for the same class.
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  std::shared_ptr<const TVoCreateObjectHook> hook;
  std::vector<std::string> names;
  std::string defaultClass;
  {
    std::shared_lock lock(FLock);
    hook = FOnCreateObject;
    names = FVoObjectList;
    defaultClass = FDefaultImageClass;
  }
  // Hooks and class tests run outside the lock: they may use the environment themselves.
  if (hook)
    if (TVoObjectClassRef answer = (*hook)(RTFData, ext)) return answer;
  // Without an extension the default image class answers; it may be empty, which means none.
  if (ext.empty()) return {defaultClass};
  const TVoObjectClassRegistry& registry = FObjectClasses;
  // The newest registration is probed first, so a later module can take over an extension from an
  // earlier one.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    // The class test is the objects' own: a fresh instance tells.
    const std::unique_ptr<TVoObject> probe = registry.CreateByClassName(*it);
    if (probe && probe->UseForExtension(ext)) return {*it};
  }
  // An extension spelled like the base class name gets the base class.
  if (sameName(ext, kBaseObjectClass)) return {std::string(kBaseObjectClass)};
  return {};
}

}  // namespace folion::wp
