#pragma once
// TVoOCustomImage: the embedded object of an image. It keeps the picture's bytes exactly as they
// were loaded (written and exported again without re-encoding), recognises their format and
// reads the natural size from the data's header. Data that cannot be recognised is kept too;
// the image is then a placeholder that the painter draws crossed out.
//
// Decoding and drawing pixels, writing the RTF picture form and fetching from addresses are
// not here yet: they build on Format(), FCompressedStream and the header read at load.

#include "wp/model/textobjects/VoObject.h"
#include "wp/objects/image/ImageHeader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoOCustomImage : public TVoObject {
public:
  static constexpr std::string_view voClassName = "TVoOCustomImage";
  // The data formats this class is registered for.
  static std::vector<std::string> Extensions();

  TVoOCustomImage() = default;

  std::string ClassName() const override { return std::string(voClassName); }
  // The data's format: "BMP", "PNG", "JPG", "GIF", "EMF", "WMF", "PICT"; "???" before loading.
  std::string CurrentExt() const override;
  bool UseForExtension(std::string_view ext) const override;
  // No picture to show: no data, or data of no recognised format (the placeholder).
  bool IsEmpty() const override { return FPlaceholder; }
  bool IsBitmap() const override { return isRasterFormat(FHeader.Format); }
  // Takes the rest of the stream as the picture. The format comes from FAFileExtension first,
  // then from the first bytes. Unrecognised data is kept and makes the image a placeholder;
  // only data beyond the input limits raises (ELimitExceeded).
  bool LoadFromStream(platform::ByteStream& source) override;
  void AfterLoadStream() override;
  // The size the document gives the picture (WidthTW/HeightTW), else its natural size.
  bool GetContentsWH(std::int32_t& w, std::int32_t& h) const override;
  bool GetDefaultWH(std::int32_t& w, std::int32_t& h) const override { return GetContentsWH(w, h); }
  std::unique_ptr<TVoObject> CreateCopy() const override;
  void Clear() override;

  // LoadFromStream over bytes in memory; `ext` (may be empty) replaces FAFileExtension.
  bool LoadFromBytes(std::string bytes, std::string_view ext = {});

  TVoImageDataFormat Format() const noexcept { return FHeader.Format; }
  const TVoImageHeader& Header() const noexcept { return FHeader; }
  bool IsPlaceholder() const noexcept { return FPlaceholder; }
  // The picture's own size in twips from its header; false when the data states none (a plain
  // Windows metafile) or the image is a placeholder.
  bool NaturalSize(std::int32_t& w, std::int32_t& h) const noexcept;
  // Refers to a file instead of holding its bytes.
  bool IsLinked() const noexcept { return !FStreamName.empty() && FData.empty(); }

  // The bytes as loaded. It is the base object's data buffer, so that object streams, exports
  // and copies see the picture without a second copy of it.
  std::string& FCompressedStream = FData;
  // Cropping in twips, taken from each side of the picture before it is scaled into the box.
  std::int32_t FCropLeft = 0, FCropTop = 0, FCropRight = 0, FCropBottom = 0;

private:
  void analyse(std::string_view ext);

  TVoImageHeader FHeader;
  bool FPlaceholder = true;
};

}  // namespace folion::wp
