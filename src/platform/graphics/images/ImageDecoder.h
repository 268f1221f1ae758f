#pragma once
// Decoders for the raster formats documents and metafiles carry: PNG, JPEG, BMP files, device-
// independent bitmaps (DIBs, as stored in metafile records and clipboard data) and GIF (first
// frame). Every decoder checks the declared size against InputLimits before it allocates and
// raises EImageError (or ELimitExceeded) naming `what` instead of crashing or exiting.

#include "platform/core/InputLimits.h"
#include "platform/graphics/images/Image.h"

#include <string>
#include <string_view>

namespace folion::platform::gfx {

// The format of encoded data, judged by its signature.
ImageFormat sniffImageFormat(std::string_view bytes) noexcept;

// Decodes any supported format and keeps a copy of the bytes as the image's original data.
Image decodeImage(std::string_view bytes, const InputLimits& limits, std::string_view what = "image");

Image decodePng(std::string_view bytes, const InputLimits& limits, std::string_view what = "PNG image");
Image decodeJpeg(std::string_view bytes, const InputLimits& limits, std::string_view what = "JPEG image");
Image decodeGif(std::string_view bytes, const InputLimits& limits, std::string_view what = "GIF image");
// A BMP file: BITMAPFILEHEADER followed by a DIB.
Image decodeBmp(std::string_view bytes, const InputLimits& limits, std::string_view what = "BMP image");

// How the fourth byte of 32-bit DIB pixels is read. GDI ignores it except where a record
// blends with per-pixel alpha, and then the colours are already premultiplied.
enum class DibAlpha { ignore, premultiplied };

// A DIB given as its header (BITMAPINFOHEADER or a later or core variant, with colour table or
// masks) and its pixel bits, as metafile bitmap records store them apart. Handles 1/4/8/16/24/32
// bits per pixel, RLE4/RLE8, bit-field masks and embedded JPEG/PNG data.
Image decodeDib(std::string_view header, std::string_view bits, const InputLimits& limits,
                std::string_view what = "bitmap", DibAlpha alpha = DibAlpha::ignore);

// Encodes an image as PNG (straight alpha); used by tools that write pictures.
std::string encodePng(const Image& image);

}  // namespace folion::platform::gfx
