#pragma once
// What the header of encoded picture data says about the picture, read without decoding a
// pixel: format, pixel size, resolution and, for metafiles, the picture frame. Every read is
// bounded by the data: a truncated or hostile header gives an invalid result, never a read past
// the end or an unbounded walk.

#include "platform/core/InputLimits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

enum class TVoImageDataFormat : std::uint8_t { Unknown, Bmp, Png, Jpeg, Gif, Emf, Wmf, Pict };

// "BMP", "PNG", "JPG", "GIF", "EMF", "WMF", "PICT"; "" for Unknown.
std::string_view imageFormatExtension(TVoImageDataFormat f) noexcept;
// The format a file extension names ("JPEG" and "JPG" alike, a leading "." ignored).
TVoImageDataFormat imageFormatForExtension(std::string_view ext) noexcept;
bool isRasterFormat(TVoImageDataFormat f) noexcept;

struct TVoImageHeader {
  TVoImageDataFormat Format = TVoImageDataFormat::Unknown;
  bool Valid = false;
  // Pixels; for metafiles the reference device's pixels (EMF) or 0 when the header has none.
  std::int32_t Width = 0, Height = 0;
  // Pixels per inch as the data states it; 0 when it states none.
  std::int32_t DpiX = 0, DpiY = 0;
  // The picture's own size in twips when the data states one (metafile frame, placeable
  // bounds, PICT frame); 0 otherwise.
  std::int32_t FrameWidthTW = 0, FrameHeightTW = 0;

  // The natural size in twips: the stated frame, else the pixels at the stated resolution
  // (96 pixels per inch when none is stated). False when the header gives no size.
  bool NaturalTwips(std::int32_t& w, std::int32_t& h) const noexcept;
};

// The format judged by the first bytes alone: PNG, JPEG (any SOI), GIF, "BM", EMF, WMF
// (placeable or plain header); Unknown otherwise. A packed DIB has no signature.
TVoImageDataFormat sniffImageData(std::string_view data) noexcept;

// Reads the header of `data` as `format`. Bmp accepts a BMP file or a packed DIB (a bitmap
// info header without the file header). Sizes beyond limits.maxImageDimension are invalid.
TVoImageHeader readImageHeader(std::string_view data, TVoImageDataFormat format,
                               const InputLimits& limits = InputLimits::defaults());

// A BMP file made of a packed DIB: the 14-byte file header placed before it. Empty when the
// DIB header is not one of the known kinds or its colour table lies beyond the data.
std::string bmpFileFromPackedDib(std::string_view dib);

}  // namespace folion::wp
