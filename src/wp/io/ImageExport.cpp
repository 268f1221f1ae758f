/*
 * Turns an image in the text into the reference a writer puts in its output. With
 * _UseImageElements the bytes stay in memory as an embedded-data record under a numbered content
 * id. Otherwise the document's hooks may rename or veto the image, and the bytes go to a file in a
 * folder taken from the image path, the save path or the target's folder. The returned path is
 * relative to the target where possible, and any name from content is first reduced to one bare
 * file name.
 */
#include "wp/io/CustomTextWriter.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObject.h"

#include <cstdio>
#include <filesystem>

namespace folion::wp {

namespace fs = std::filesystem;

// Example: u"../a/..b?.png" keeps "..b?.png" after the last '/', loses ".." to give "b?.png", then
// '?' to give "b.png"; a name made only of such characters returns empty.
std::u16string safeExportFileName(std::u16string_view name) {
  // Only the last component counts: no folder, drive or parent reference may come from content.
  const std::size_t cut = name.find_last_of(u"/\\:");
  std::u16string s(cut == std::u16string_view::npos ? name : name.substr(cut + 1));
  for (std::size_t at; (at = s.find(u"..")) != std::u16string::npos;) s.erase(at, 2);
  std::u16string out;
  for (char16_t c : s)
    if (c >= 32 && c != u'*' && c != u'?' && c != u'"' && c != u'<' && c != u'>' && c != u'|') out.push_back(c);
  while (!out.empty() && (out.front() == u'.' || out.front() == u' ')) out.erase(0, 1);
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

namespace {

// Backslashes become forward slashes so backslash-separated names split into components on every
// platform.
fs::path toPath(std::u16string_view s) {
  std::string u8 = platform::utf16ToUtf8(s);
  for (char& c : u8)
    if (c == '\\') c = '/';
  return fs::path(u8);
}

std::u16string fromPath(const fs::path& p) { return platform::utf8ToUtf16(p.generic_string()); }

}  // namespace

std::u16string TVoCustomTextWriter::ExportImage(TVoTextObjEx& TextObject, bool& DontSave) {
  DontSave = false;
  TVoObject* image = TextObject.ObjRef();
  if (!image) {
    DontSave = true;
    return {};
  }
  // Counted before the veto checks, so a vetoed image still uses up a number; the first image is
  // 1, giving content id image1.
  const int number = ++FImageCounter;
  if (_UseImageElements) {
    auto e = std::make_unique<TVoTextReaderWriterEmbeddedData>();
    image->SaveToStream(e->FData);
    e->FCid = u"image" + platform::asciiToUtf16(std::to_string(number));
    e->FFileName = e->FCid;
    const std::u16string source = TextObject.Source();
    if (source.starts_with(u"http://") || source.starts_with(u"https://")) e->FLocation = source;
    std::u16string ref = e->FLocation.empty() ? e->FCid : e->FLocation;
    FEmbeddedImageElements.push_back(std::move(e));
    return ref;
  }

  std::u16string name = TextObject.Name();
  if (!Document().PrepareImageSave(TextObject, name)) {
    DontSave = true;
    return {};
  }
  std::vector<std::u16string>* attachments = Document().Attachments();
  if (!attachments && _DefImgPath) {
    DontSave = true;  // nowhere to write: the format embeds the image instead
    return {};
  }

  const fs::path target = toPath(FilenameAndPath.empty() ? FSavePath + FSaveName : FilenameAndPath);
  const fs::path targetDir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path dir;
  // FImgPath "/img" with target out/doc.htm gives out/img; "img" stays relative to the working
  // folder.
  if (!FImgPath.empty()) {
    fs::path img = toPath(FImgPath);
    const std::string s = img.generic_string();
    // A leading separator means the folder of the target, not the root.
    dir = s.starts_with("/") ? targetDir / s.substr(1) : img;
  } else if (!FSavePath.empty()) {
    dir = toPath(FSavePath);
  } else {
    dir = targetDir;
  }

  std::string ext = image->CurrentExt();
  if (ext.empty() || ext == "???") ext = "bin";
  std::u16string fileName = safeExportFileName(name);
  if (fileName.empty()) {
    // Unnamed images take the target's stem and the number padded to four digits: the third image
    // of out/doc.htm with extension png becomes doc_0003.png, or image_0003.png without a stem.
    const std::string stem = target.stem().string().empty() ? std::string("image") : target.stem().string();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%.4d", number);
    fileName = platform::utf8ToUtf16(stem + suffix + "." + ext);
  } else if (fileName.find(u'.') == std::u16string::npos) {
    fileName += u"." + platform::asciiToUtf16(ext);
  }
  const fs::path file = dir / toPath(fileName);
  platform::MemoryStream bytes;
  image->SaveToStream(bytes);
  std::error_code ec;
  fs::create_directories(dir, ec);
  platform::writeFileAtomic(file, bytes.data());
  FCurrentImageName = fromPath(file);

  std::u16string ref = fromPath(file);
  const std::u16string base = fromPath(targetDir);
  // Target out/doc.htm and file out/img/a.png give ./img/a.png; a file outside the target's folder
  // keeps its full path.
  if (!base.empty() && ref.starts_with(base + u"/")) ref = u"." + ref.substr(base.size());
  // Attachments get the full path, while the list hook gets the returned reference.
  if (attachments) attachments->push_back(fromPath(file));
  if (_ListImages) Document().ListImage(TextObject, ref);
  return ref;
}

}  // namespace folion::wp
