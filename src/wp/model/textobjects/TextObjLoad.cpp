// Loading embedded data into a text object and sizing it from its contents.

#include "wp/model/textobjects/TextObj.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

#include <cmath>
#include <cstdlib>

namespace folion::wp {

namespace {

// "dir/pic.png" → "png"; a text without an extension is the format itself.
std::string formatOf(std::u16string_view text) {
  std::u16string t(text);
  for (char16_t& c : t)
    if (c == u'/') c = u'\\';
  const std::size_t dot = t.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) t = t.substr(dot + 1);
  return platform::utf16ToUtf8(t);
}

std::unique_ptr<TVoObject> loadNew(std::string_view format, platform::ByteStream& stream) {
  std::unique_ptr<TVoObject> obj = TVoObjectClassRegistry::Instance().CreateForExtension(format);
  if (!obj) return nullptr;
  obj->FAFileExtension = platform::utf8ToUtf16(platform::asciiUpper(format));
  try {
    stream.setPosition(0);
    if (!obj->LoadFromStream(stream)) return nullptr;
  } catch (const std::exception& e) {
    platform::debugOutput(std::string("text object: loading embedded data failed: ") + e.what());
    return nullptr;
  }
  return obj;
}

}  // namespace

bool TVoTextObjEx::LoadObjFromStream(std::u16string_view FileExtension, platform::ByteStream& Stream) {
  if (!FOwnerList) throw EVoError("TVoTextObj must be embedded in TParagraph!");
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
    const std::u16string_view addition = FileExtension.substr(4);
    const std::size_t eq = addition.find(u'=');
    if (!o || eq == std::u16string_view::npos) return false;
    std::unique_ptr<TVoObject> sub = loadNew(formatOf(addition.substr(eq + 1)), Stream);
    return sub && o->AddSubImage(addition.substr(0, eq), std::move(sub));
  }
  std::unique_ptr<TVoObject> obj = loadNew(formatOf(FileExtension), Stream);
  if (!obj) return false;
  SetObjRef(std::move(obj));
  if (FWidth == 0 || FHeight == 0) GetWHFromContents(1.0);
  MarkParMustInit();
  if (TParagraph* p = ParentPar()) p->prop.include(paprMustReformat);
  return true;
}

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
    if (PositionMode() == TTextObjType::vootChar) p->prop.include(paprMustInit);
    p->prop.include(paprMustReformat);
  }
  return true;
}

}  // namespace folion::wp
