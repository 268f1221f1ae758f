// Loading embedded data into a text object (from a stream, a file or a decoded image) and sizing
// it from its contents.

#include "wp/model/textobjects/TextObj.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/ObjectFileLoad.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include "platform/graphics/images/Image.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <cstdlib>

namespace folion::wp {

namespace {

// The object classes of the document whose list owns the text object's embedded objects.
const TVoObjectClassRegistry* classesOf(const TVoObjectOwnerList* owner) {
  // Without an owner list or a document there is no registry, so loadNew returns null and the load
  // fails with false instead of throwing.
  const IVoObjectDocument* doc = owner ? owner->Document() : nullptr;
  return doc ? doc->ObjectClasses() : nullptr;
}

// Creates an object of the class registered for the format and records the format, upper-cased, as
// its extension; returns null when no class matches, when LoadFromStream refuses the data or when
// it throws any std::exception, which is logged.
std::unique_ptr<TVoObject> loadNew(const TVoObjectClassRegistry* classes, std::string_view format,
                                   platform::ByteStream& stream) {
  std::unique_ptr<TVoObject> obj = classes ? classes->CreateForExtension(format) : nullptr;
  if (!obj) return nullptr;
  obj->FAFileExtension = platform::utf8ToUtf16(platform::asciiUpper(format));
  try {
    // The object must read from the start, whatever position the caller left the stream at.
    stream.setPosition(0);
    if (!obj->LoadFromStream(stream)) return nullptr;
  } catch (const std::exception& e) {
    platform::debugOutput(std::string("text object: loading embedded data failed: ") + e.what());
    return nullptr;
  }
  return obj;
}

}  // namespace

// The prefix, matched case-insensitively, picks the action: "clear:" drops the sub-images,
// "add:name=format" adds one sub-image, anything else replaces the whole embedded object; a false
// result leaves the current object as it was.
bool TVoTextObjEx::LoadObjFromStream(std::u16string_view FileExtension, platform::ByteStream& Stream) {
  if (!FOwnerList) throw EVoError("TVoTextObj must be embedded in TParagraph!");
  // The lower-case copy is only used for the prefix tests; names and formats are cut from the
  // original, so they keep their case.
  const std::u16string lower = platform::toLower(FileExtension);
  if (lower.starts_with(u"clear:")) {
    TVoObject* o = ObjRef();
    if (!o) return false;
    o->ClearSubImages();
    return true;
  }
  if (lower.starts_with(u"add:")) {
    // Sub-images go into the existing embedded object; without one there is nowhere to put them.
    TVoObject* o = ObjRef();
    // For "add:logo=png" the addition is "logo=png", the sub-image name is "logo" and the format
    // comes from "png".
    const std::u16string_view addition = FileExtension.substr(4);
    const std::size_t eq = addition.find(u'=');
    if (!o || eq == std::u16string_view::npos) return false;
    std::unique_ptr<TVoObject> sub = loadNew(classesOf(FOwnerList), ObjectFormatOf(addition.substr(eq + 1)), Stream);
    return sub && o->AddSubImage(addition.substr(0, eq), std::move(sub));
  }
  std::unique_ptr<TVoObject> obj = loadNew(classesOf(FOwnerList), ObjectFormatOf(FileExtension), Stream);
  if (!obj) return false;
  SetObjRef(std::move(obj));
  // A size that is already set on both axes is kept; only a missing width or height is taken from
  // the contents.
  if (FWidth == 0 || FHeight == 0) GetWHFromContents(1.0);
  MarkParMustInit();
  if (TParagraph* p = ParentPar()) p->prop.include(paprMustReformat);
  return true;
}

// Reads the file named after any "add:name=" prefix, refuses files over limits.maxPartBytes before
// reading them, and hands the bytes to LoadObjFromStream with the full name, so the prefix still
// selects the action there.
bool TVoTextObjEx::LoadObjFromFile(std::u16string_view FileName, const InputLimits& limits) {
  if (!FOwnerList) throw EVoError("TVoTextObj must be embedded in TParagraph!");
  const std::u16string lower = platform::toLower(FileName);
  if (lower.starts_with(u"clear:")) {
    platform::MemoryStream none;
    return LoadObjFromStream(FileName, none);
  }
  // "add:name=file": the file's data becomes a named part of the existing object.
  std::u16string_view file = FileName;
  if (lower.starts_with(u"add:")) {
    // "add:" has no '=', so the first '=' ends the sub-image name; "add:logo=c:\a.png" reads
    // "c:\a.png".
    const std::size_t eq = FileName.find(u'=');
    if (eq == std::u16string_view::npos) return false;
    file = FileName.substr(eq + 1);
  }
  std::error_code ec;
  const std::filesystem::path path{std::u16string(file)};
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > limits.maxPartBytes) return false;
  std::string bytes;
  try {
    bytes = platform::readFile(path);
  } catch (const EVoError& e) {
    platform::debugOutput(std::string("text object: ") + e.what());
    return false;
  }
  platform::MemoryStream stream(std::move(bytes));
  if (!LoadObjFromStream(FileName, stream)) return false;
  // The data pointers are equal only when no "add:" prefix was cut off, so only a whole-object
  // load records its file name; sub-images do not.
  if (file.data() == FileName.data())
    if (TVoObject* o = ObjRef()) o->FFileName = std::u16string(file);
  return true;
}

bool TVoTextObjEx::LoadObjFromGraphic(const platform::gfx::Image& Graphic) {
  if (!FOwnerList) throw EVoError("TVoTextObj must be embedded in TParagraph!");
  const TVoObjectClassRegistry* classes = classesOf(FOwnerList);
  std::unique_ptr<TVoObject> obj = classes ? LoadEmbeddedObjectFromImage(*classes, Graphic) : nullptr;
  if (!obj) return false;
  // Without a size of its own the object takes the picture's, at 96 pixels per inch.
  std::int32_t w = 0, h = 0;
  // At 96 pixels per inch one pixel is 1440 / 96 = 15 twips, so a 200 x 100 picture becomes 3000 x
  // 1500 twips.
  if (!obj->GetContentsWH(w, h)) {
    obj->FWidthTW = Graphic.width() * 15;
    obj->FHeightTW = Graphic.height() * 15;
  }
  SetObjType(TVoTextObjType::voobjImage);
  SetObjRef(std::move(obj));
  // Unlike a stream load, a picture always resizes the text object to its contents.
  GetWHFromContents(1.0);
  MarkParMustInit();
  return true;
}

// Only image objects are sized. The content size is scaled by factor and rounded; non-finite
// results or results outside int32 give false. A change of at most 5 on both axes is ignored: with
// the object at 1000 x 500 and contents of 1003 x 498, nothing changes and the result is false.
bool TVoTextObjEx::GetWHFromContents(double factor) {
  TVoObject* o = ObjRef();
  if (ObjType() != TVoTextObjType::voobjImage || !o) return false;
  std::int32_t cw = 0, ch = 0;
  if (!o->GetContentsWH(cw, ch)) return false;
  const double w = std::round(cw * factor), h = std::round(ch * factor);
  if (!std::isfinite(w) || !std::isfinite(h) || std::abs(w) > INT32_MAX || std::abs(h) > INT32_MAX) return false;
  const auto nw = static_cast<std::int32_t>(w), nh = static_cast<std::int32_t>(h);
  if (std::abs(static_cast<std::int64_t>(nw) - FWidth) <= 5 && std::abs(static_cast<std::int64_t>(nh) - FHeight) <= 5)
    return false;
  SetWidth(nw);
  SetHeight(nh);
  if (TParagraph* p = ParentPar()) {
    // A character-positioned object sits inside the line, so the paragraph must also be
    // initialised again, not only reformatted.
    if (PositionMode() == TTextObjType::vootChar) p->prop.include(paprMustInit);
    p->prop.include(paprMustReformat);
  }
  return true;
}

}  // namespace folion::wp
