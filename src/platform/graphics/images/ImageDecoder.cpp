/*
 * Picks a decoder from the data's leading signature bytes and keeps the input as the image's
 * original bytes. BMP files are cut into their DIB header and pixel bits and handed to decodeDib.
 */
#include "platform/graphics/images/ImageDecoder.h"

namespace folion::platform::gfx {

// Only the signature is tested; data that matches none, including input shorter than two bytes, is
// unknown.
ImageFormat sniffImageFormat(std::string_view b) noexcept {
  if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return ImageFormat::png;
  if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return ImageFormat::jpeg;
  if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return ImageFormat::gif;
  if (b.size() >= 2 && b.substr(0, 2) == "BM") return ImageFormat::bmp;
  return ImageFormat::unknown;
}

// The whole input is checked against the part-size limit before any format is chosen.
Image decodeImage(std::string_view bytes, const InputLimits& limits, std::string_view what) {
  limits.checkPartBytes(bytes.size(), what);
  Image image;
  const ImageFormat format = sniffImageFormat(bytes);
  switch (format) {
    case ImageFormat::png: image = decodePng(bytes, limits, what); break;
    case ImageFormat::jpeg: image = decodeJpeg(bytes, limits, what); break;
    case ImageFormat::gif: image = decodeGif(bytes, limits, what); break;
    case ImageFormat::bmp: image = decodeBmp(bytes, limits, what); break;
    case ImageFormat::unknown: throw EImageError(std::string(what) + ": unknown image format");
  }
  image.setOriginal(format, std::string(bytes));
  return image;
}

Image decodeBmp(std::string_view bytes, const InputLimits& limits, std::string_view what) {
  // BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixel bits.
  if (bytes.size() < 14 + 12 || bytes.substr(0, 2) != "BM") throw EImageError(std::string(what) + ": not a BMP file");
  // bfOffBits: a little-endian 32-bit offset at byte 10 of the file header.
  std::uint32_t offBits = 0;
  for (int i = 3; i >= 0; --i) offBits = (offBits << 8) | static_cast<std::uint8_t>(bytes[10 + std::size_t(i)]);
  // The offset must leave room for the 14-byte file header plus the smallest (12-byte core) DIB
  // header and must lie within the file. The header slice runs from 14 up to it, so it includes
  // any masks and colour table.
  if (offBits < 14 + 12 || offBits > bytes.size())
    throw EImageError(std::string(what) + ": pixel offset " + std::to_string(offBits) + " outside the file");
  return decodeDib(bytes.substr(14, offBits - 14), bytes.substr(offBits), limits, what);
}

}  // namespace folion::platform::gfx
