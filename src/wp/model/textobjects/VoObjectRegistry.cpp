/*
 * Keeps a mutex-guarded list of class entries (name, normalised extensions, factory) and makes
 * embedded objects by case-insensitive class name or by format extension. Each object made passes
 * through make, which stores its factory so CreateCopy needs no registry. LoadVCLBinary tries the
 * name as a class, then as an extension, and loads the object stream into the result;
 * LoadVCLBase64 filters and decodes text first and then hands over to it.
 */
#include "wp/model/textobjects/VoObjectRegistry.h"

#include "platform/io/TextCodecs.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>

namespace folion::wp {

namespace {

// Drops one leading dot and upper-cases ASCII, so ".jpeg", "jpeg" and "JPG" all become "JPG";
// Register and CreateForExtension both use it, so their forms agree.
std::string normalExt(std::string_view e) {
  if (!e.empty() && e.front() == '.') e.remove_prefix(1);
  std::string u = platform::asciiUpper(e);
  return u == "JPEG" ? "JPG" : u;
}

}  // namespace

// An empty factory gives nullptr instead of calling an empty std::function, which would throw; a
// factory that returns nullptr passes that through.
std::unique_ptr<TVoObject> TVoObjectClassRegistry::make(const Factory& f) {
  if (!f) return nullptr;
  std::unique_ptr<TVoObject> obj = f();
  if (obj) obj->FNewOfClass = f;
  return obj;
}

void TVoObjectClassRegistry::Register(std::string_view className, std::vector<std::string> extensions, Factory factory) {
  for (std::string& e : extensions) e = normalExt(e);
  std::lock_guard lock(FLock);
  // A case-variant of an existing name replaces that entry in place, keeping its position and thus
  // its priority in CreateForExtension.
  for (Entry& e : FEntries)
    if (platform::asciiEqualsIgnoreCase(e.Name, className)) {
      e.Extensions = std::move(extensions);
      e.Create = std::move(factory);
      return;
    }
  FEntries.push_back({std::string(className), std::move(extensions), std::move(factory)});
}

void TVoObjectClassRegistry::Unregister(std::string_view className) {
  std::lock_guard lock(FLock);
  std::erase_if(FEntries, [&](const Entry& e) { return platform::asciiEqualsIgnoreCase(e.Name, className); });
}

bool TVoObjectClassRegistry::IsRegistered(std::string_view className) const {
  std::lock_guard lock(FLock);
  return std::any_of(FEntries.begin(), FEntries.end(),
                     [&](const Entry& e) { return platform::asciiEqualsIgnoreCase(e.Name, className); });
}

std::unique_ptr<TVoObject> TVoObjectClassRegistry::CreateByClassName(std::string_view className) const {
  Factory f;
  {
    std::lock_guard lock(FLock);
    for (const Entry& e : FEntries)
      if (platform::asciiEqualsIgnoreCase(e.Name, className)) f = e.Create;
  }
  // The factory runs outside the lock: it may consult the registry itself.
  return make(f);
}

std::unique_ptr<TVoObject> TVoObjectClassRegistry::CreateForExtension(std::string_view extension) const {
  const std::string ext = normalExt(extension);
  Factory f;
  {
    std::lock_guard lock(FLock);
    // The first entry in registration order wins when several classes list the same extension.
    for (const Entry& e : FEntries)
      if (std::find(e.Extensions.begin(), e.Extensions.end(), ext) != e.Extensions.end()) {
        f = e.Create;
        break;
      }
  }
  return make(f);
}

std::unique_ptr<TVoObject> LoadVCLBinary(const TVoObjectClassRegistry& classes, std::string_view objclassname,
                                         platform::ByteStream& Source) {
  std::unique_ptr<TVoObject> obj = classes.CreateByClassName(objclassname);
  // A name that is no class is tried as an extension, so "PNG" finds the class registered for PNG.
  if (!obj) obj = classes.CreateForExtension(objclassname);
  if (!obj) return nullptr;
  // A stream that LoadVCL rejects discards the new object.
  if (!obj->LoadVCL(Source)) return nullptr;
  return obj;
}

std::unique_ptr<TVoObject> LoadVCLBase64(const TVoObjectClassRegistry& classes, std::string_view objclassname,
                                         std::string_view Source) {
  std::string clean;
  clean.reserve(Source.size());
  for (char c : Source) {
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                       c == '/' || c == '=';
    if (alpha) clean += c;
  }
  std::optional<std::string> bytes = platform::base64Decode(clean);
  if (!bytes) return nullptr;
  platform::ReadOnlyMemoryStream m(*bytes);
  // The name passes through normalExt (dot removed, upper case); class lookup ignores case, so a
  // class name still matches.
  return LoadVCLBinary(classes, normalExt(objclassname), m);
}

}  // namespace folion::wp
