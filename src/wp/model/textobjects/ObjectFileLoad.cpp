/*
 * Makes embedded objects from files and decoded images, and checks document-named files against
 * the load folder. A background image goes through ContentFileInsideFolder, then
 * LoadEmbeddedObjectFromFile, then fromBytes. There the registry picks a class by format and the
 * object loads from an in-memory stream. The owner list then takes the object.
 */
#include "wp/model/textobjects/ObjectFileLoad.h"

#include "platform/graphics/images/Image.h"
#include "platform/io/ByteStream.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include <system_error>

namespace folion::wp {

std::string ObjectFormatOf(std::u16string_view text) {
  std::u16string t(text);
  for (char16_t& c : t)
    if (c == u'/') c = u'\\';
  const std::size_t slash = t.rfind(u'\\');
  const std::size_t dot = t.rfind(u'.');
  // The extension counts only after the last separator and not at position 0: "v1.0/readme" is
  // returned whole.
  if (dot != std::u16string::npos && dot > 0 && (slash == std::u16string::npos || dot > slash)) t = t.substr(dot + 1);
  return platform::utf16ToUtf8(t);
}

namespace {

std::unique_ptr<TVoObject> fromBytes(const TVoObjectClassRegistry& classes, std::string_view format, std::string bytes) {
  std::unique_ptr<TVoObject> obj = classes.CreateForExtension(format);
  if (!obj) return nullptr;
  // The format is stored upper-cased as the object's file extension.
  obj->FAFileExtension = platform::utf8ToUtf16(platform::asciiUpper(format));
  // An exception from the class's loader is reported and turns into nullptr, like a refused load.
  try {
    platform::MemoryStream stream(std::move(bytes));
    if (!obj->LoadFromStream(stream)) return nullptr;
  } catch (const std::exception& e) {
    platform::debugOutput(std::string("embedded object: loading failed: ") + e.what());
    return nullptr;
  }
  return obj;
}

}  // namespace

std::unique_ptr<TVoObject> LoadEmbeddedObjectFromFile(const TVoObjectClassRegistry& classes,
                                                      const std::filesystem::path& file, const InputLimits& limits) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before reading. A size that cannot be read refuses the file.
  if (ec || size > limits.maxPartBytes) return nullptr;
  std::string bytes;
  try {
    bytes = platform::readFile(file);
  } catch (const std::exception& e) {
    platform::debugOutput(std::string("embedded object: ") + e.what());
    return nullptr;
  }
  std::unique_ptr<TVoObject> obj = fromBytes(classes, ObjectFormatOf(file.u16string()), std::move(bytes));
  // The file name is recorded only on the loaded object.
  if (obj) obj->FFileName = file.u16string();
  return obj;
}

std::unique_ptr<TVoObject> LoadEmbeddedObjectFromImage(const TVoObjectClassRegistry& classes,
                                                       const platform::gfx::Image& image) {
  const char* format = nullptr;
  switch (image.sourceFormat()) {
    case platform::gfx::ImageFormat::png: format = "PNG"; break;
    case platform::gfx::ImageFormat::jpeg: format = "JPG"; break;
    case platform::gfx::ImageFormat::gif: format = "GIF"; break;
    case platform::gfx::ImageFormat::bmp: format = "BMP"; break;
    case platform::gfx::ImageFormat::unknown: break;
  }
  // An unknown format or an image without original bytes gives no object.
  if (!format || image.originalBytes().empty()) return nullptr;
  return fromBytes(classes, format, image.originalBytes());
}

std::optional<std::filesystem::path> ContentFileInsideFolder(std::u16string_view name, std::u16string_view folder) {
  if (name.empty() || folder.empty()) return std::nullopt;
  std::string rel = platform::utf16ToUtf8(name);
  std::string base = platform::utf16ToUtf8(folder);
  for (char& c : rel)
    if (c == '\\') c = '/';
  for (char& c : base)
    if (c == '\\') c = '/';
  // A colon refuses drives and schemes. A leading slash refuses absolute paths, including
  // "\\server" names once backslashes are turned into slashes.
  if (rel.find(':') != std::string::npos || rel.front() == '/') return std::nullopt;
  // Any ".." part is refused, even one that would stay inside the folder.
  for (const std::filesystem::path& part : std::filesystem::path(rel))
    if (part == "..") return std::nullopt;
  std::error_code ec;
  // weakly_canonical resolves links in the existing part of each path, so a link that leads out
  // shows up in the prefix test below.
  const std::filesystem::path root = std::filesystem::weakly_canonical(std::filesystem::path(base), ec);
  if (ec) return std::nullopt;
  const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::path(base) / rel, ec);
  if (ec) return std::nullopt;
  std::string r = root.generic_string();
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  const std::string f = file.generic_string();
  // The file must lie strictly below the root: root "/docs" refuses "/docs2/a" and "/docs" itself.
  if (f.size() <= r.size() + 1 || f.compare(0, r.size(), r) != 0 || f[r.size()] != '/') return std::nullopt;
  return file;
}

TVoObject* TVoObjectFileImageLoader::LoadBackgroundImage(std::u16string_view path, std::u16string_view LoadPath) {
  const std::optional<std::filesystem::path> file = ContentFileInsideFolder(path, LoadPath);
  if (!file) return nullptr;
  std::unique_ptr<TVoObject> obj = LoadEmbeddedObjectFromFile(FClasses, *file, FLimits);
  // The owner list takes ownership. The returned pointer belongs to it.
  return obj ? FOwner.Add(std::move(obj)) : nullptr;
}

}  // namespace folion::wp
