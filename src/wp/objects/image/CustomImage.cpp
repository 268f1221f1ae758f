#include "wp/objects/image/CustomImage.h"

#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

namespace folion::wp {

namespace {

using F = TVoImageDataFormat;

bool hasJfifMark(std::string_view d) { return d.size() >= 10 && d.substr(6, 4) == "JFIF"; }

}  // namespace

std::vector<std::string> TVoOCustomImage::Extensions() {
  return {"BMP", "EMF", "PNG", "JPG", "JPEG", "GIF", "WMF", "PICT"};
}

std::string TVoOCustomImage::CurrentExt() const {
  if (FHeader.Format != F::Unknown) return std::string(imageFormatExtension(FHeader.Format));
  // Data of no known format is taken as a bitmap that cannot be shown.
  return FData.empty() ? "???" : "BMP";
}

bool TVoOCustomImage::UseForExtension(std::string_view ext) const {
  return imageFormatForExtension(ext) != F::Unknown;
}

bool TVoOCustomImage::LoadFromStream(platform::ByteStream& source) {
  InputLimits::defaults().checkPartBytes(source.remaining(), "picture");
  FData = source.readBytes();
  FLoadStreamDone = true;
  analyse(platform::utf16ToUtf8(FAFileExtension));
  return true;
}

bool TVoOCustomImage::LoadFromBytes(std::string bytes, std::string_view ext) {
  InputLimits::defaults().checkPartBytes(bytes.size(), "picture");
  if (!ext.empty()) FAFileExtension = platform::utf8ToUtf16(ext);
  // Taken over, not copied: pictures are the largest parts of most documents.
  FData = std::move(bytes);
  FLoadStreamDone = true;
  analyse(platform::utf16ToUtf8(FAFileExtension));
  return true;
}

void TVoOCustomImage::AfterLoadStream() {
  analyse(LoadedExtension().empty() ? platform::utf16ToUtf8(FAFileExtension) : LoadedExtension());
}

void TVoOCustomImage::analyse(std::string_view ext) {
  const std::string_view d = FData;
  const F declared = imageFormatForExtension(ext);
  const F sniffed = sniffImageData(d);
  // The extension is asked first, then the first bytes; what neither names is tried as a
  // metafile and then as any other image the platform knows.
  F f = F::Unknown;
  if (declared == F::Emf || declared == F::Wmf)
    f = sniffed == F::Emf || sniffed == F::Wmf ? sniffed : declared;
  else if (d.substr(0, 2) == "BM" || declared == F::Bmp)
    f = F::Bmp;
  else if (sniffed == F::Png || declared == F::Png)
    f = F::Png;
  else if (hasJfifMark(d) || declared == F::Jpeg)
    f = F::Jpeg;
  else if (sniffed != F::Unknown)
    f = sniffed;
  else
    f = declared;
  TVoImageHeader h = readImageHeader(d, f);
  // A picture labelled wrongly (JPEG bytes under a PNG word) is still the picture it is.
  if (!h.Valid && sniffed != F::Unknown && sniffed != f) {
    const TVoImageHeader other = readImageHeader(d, sniffed);
    if (other.Valid) h = other;
  }
  FHeader = h;
  FPlaceholder = !h.Valid;
  const std::string cur = CurrentExt();
  if (cur != "???") FAFileExtension = platform::utf8ToUtf16(cur);
}

bool TVoOCustomImage::NaturalSize(std::int32_t& w, std::int32_t& h) const noexcept {
  return !FPlaceholder && FHeader.NaturalTwips(w, h);
}

bool TVoOCustomImage::GetContentsWH(std::int32_t& w, std::int32_t& h) const {
  if (FWidthTW > 0 && FHeightTW > 0) {
    w = FWidthTW;
    h = FHeightTW;
    return true;
  }
  return NaturalSize(w, h);
}

std::unique_ptr<TVoObject> TVoOCustomImage::CreateCopy() const {
  platform::MemoryStream m;
  const_cast<TVoOCustomImage*>(this)->SaveVCL(m, true);
  auto copy = std::make_unique<TVoOCustomImage>();
  m.setPosition(0);
  copy->LoadVCL(m);
  copy->FCropLeft = FCropLeft;
  copy->FCropTop = FCropTop;
  copy->FCropRight = FCropRight;
  copy->FCropBottom = FCropBottom;
  return copy;
}

void TVoOCustomImage::Clear() {
  TVoObject::Clear();
  FHeader = TVoImageHeader{};
  FPlaceholder = true;
  FCropLeft = FCropTop = FCropRight = FCropBottom = 0;
}

}  // namespace folion::wp
