/*
 * Names image formats for messages, sizes a new image's zero-filled pixel buffer and turns a
 * premultiplied pixel back into straight colour.
 */
#include "platform/graphics/images/Image.h"

#include <algorithm>

namespace folion::platform::gfx {

const char* imageFormatName(ImageFormat format) noexcept {
  switch (format) {
    case ImageFormat::png: return "PNG";
    case ImageFormat::jpeg: return "JPEG";
    case ImageFormat::bmp: return "BMP";
    case ImageFormat::gif: return "GIF";
    case ImageFormat::unknown: break;
  }
  return "unknown";
}

// A negative size becomes 0, giving an empty image with no pixels; a positive one starts fully
// transparent.
Image::Image(std::int32_t width, std::int32_t height)
    : FWidth(width > 0 ? width : 0), FHeight(height > 0 ? height : 0),
      FPixels(std::size_t(FWidth) * std::size_t(FHeight), 0u) {}

// Divides each channel by alpha with rounding, e.g. a=128, c=64 gives (16320+64)/128 = 128; alpha
// 0 gives 0.
std::uint32_t Image::straightPixel(std::int32_t x, std::int32_t y) const noexcept {
  const std::uint32_t p = pixel(x, y);
  const std::uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

}  // namespace folion::platform::gfx
