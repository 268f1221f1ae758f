#pragma once
// A decoded raster image. Pixels are 32-bit words 0xAARRGGBB in native byte order with the
// colour channels premultiplied by alpha (the layout of cairo's ARGB32 surfaces), rows top-down
// without padding. An image decoded from a file also keeps the file's bytes, so that a PDF
// backend can embed JPEG and PNG data unchanged.

#include "platform/core/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace folion::platform::gfx {

enum class ImageFormat { unknown, png, jpeg, bmp, gif };

const char* imageFormatName(ImageFormat format) noexcept;

// Image data could not be decoded (truncated, malformed, unsupported variant).
class EImageError : public EVoError {
public:
  using EVoError::EVoError;
};

class Image {
public:
  Image() = default;
  // A transparent image of the given size; sizes are checked by the decoders, not here.
  Image(std::int32_t width, std::int32_t height);

  std::int32_t width() const noexcept { return FWidth; }
  std::int32_t height() const noexcept { return FHeight; }
  bool isEmpty() const noexcept { return FWidth <= 0 || FHeight <= 0; }

  std::uint32_t* row(std::int32_t y) noexcept { return FPixels.data() + std::size_t(y) * std::size_t(FWidth); }
  const std::uint32_t* row(std::int32_t y) const noexcept {
    return FPixels.data() + std::size_t(y) * std::size_t(FWidth);
  }
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const noexcept { return row(y)[x]; }
  void setPixel(std::int32_t x, std::int32_t y, std::uint32_t argb) noexcept { row(y)[x] = argb; }
  const std::vector<std::uint32_t>& pixels() const noexcept { return FPixels; }

  // False when every pixel is opaque; decoders set it from what the source declares.
  bool hasAlpha() const noexcept { return FHasAlpha; }
  void setHasAlpha(bool value) noexcept { FHasAlpha = value; }

  // The encoded bytes this image was decoded from (empty for DIBs taken from a metafile).
  ImageFormat sourceFormat() const noexcept { return FSourceFormat; }
  const std::string& originalBytes() const noexcept { return FOriginalBytes; }
  void setOriginal(ImageFormat format, std::string bytes) {
    FSourceFormat = format;
    FOriginalBytes = std::move(bytes);
  }

  // Straight (non-premultiplied) colour of one pixel as 0xAARRGGBB.
  std::uint32_t straightPixel(std::int32_t x, std::int32_t y) const noexcept;

  friend bool operator==(const Image&, const Image&) = default;

private:
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  std::vector<std::uint32_t> FPixels;
  bool FHasAlpha = false;
  ImageFormat FSourceFormat = ImageFormat::unknown;
  std::string FOriginalBytes;
};

// Packs straight 8-bit channels into a premultiplied pixel.
constexpr std::uint32_t premultipliedArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  if (a == 255) return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
  auto mul = [a](std::uint8_t c) { return std::uint32_t((c * a + 127) / 255); };
  return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace folion::platform::gfx
