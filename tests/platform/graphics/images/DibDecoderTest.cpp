// Device-independent bitmaps in the forms metafiles and BMP files carry them.

#include "platform/graphics/images/ImageDecoder.h"

#include <gtest/gtest.h>

using namespace folion;
using namespace folion::platform::gfx;

namespace {

// Appends the value little-endian, low byte first: 0x0102 becomes 02 01 00 00.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// Lays out the 40-byte BITMAPINFOHEADER: size, width, height, one plane, bit count, compression,
// then image size, the two resolutions, colors used and colors important. A negative height marks
// top-down rows.
std::string infoHeader(std::int32_t w, std::int32_t h, int bits, std::uint32_t compression = 0, std::uint32_t colors = 0) {
  std::string s;
  put32(s, 40);
  put32(s, std::uint32_t(w));
  put32(s, std::uint32_t(h));
  put16(s, 1);
  put16(s, std::uint16_t(bits));
  put32(s, compression);
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
  put32(s, colors);
  put32(s, 0);
  return s;
}

// Writing 0x00RRGGBB little-endian yields the blue, green, red, zero order of a palette entry.
std::string palette(std::initializer_list<std::uint32_t> rgbs) {
  std::string s;
  for (std::uint32_t c : rgbs) put32(s, c);  // stored B, G, R, 0
  return s;
}

struct DibCase {
  const char* name;
  std::string header;
  std::string bits;
  std::uint32_t topLeft, bottomRight;  // expected 0xAARRGGBB
};

TEST(DibDecoder, PixelFormatsAndRowOrder) {
  const std::string pal2 = palette({0x000000, 0xFF0000});                 // black, red
  const std::string pal16 = palette({0x000000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  // Red, green and blue bit masks for 5-6-5 pixels. These follow the header when compression is 3.
  std::string masks565;
  put32(masks565, 0xF800);
  put32(masks565, 0x07E0);
  put32(masks565, 0x001F);
  // Each row is padded to a multiple of four bytes, which is why every uncompressed case stores
  // more bytes than its pixels need.
  const DibCase cases[] = {
      // 2 × 2, bottom-up: the first stored row is the bottom one.
      {"1 bit", infoHeader(2, 2, 1, 0, 2) + pal2, std::string("\x40\0\0\0\x80\0\0\0", 8), 0xFFFF0000u, 0xFFFF0000u},
      {"4 bit", infoHeader(2, 2, 4, 0, 4) + pal16, std::string("\x03\0\0\0\x12\0\0\0", 8), 0xFF00FF00u, 0xFFFFFFFFu},
      {"8 bit", infoHeader(2, 2, 8, 0, 4) + pal16, std::string("\x00\x02\0\0\x01\x03\0\0", 8), 0xFF00FF00u, 0xFF0000FFu},
      {"24 bit", infoHeader(2, 2, 24), std::string("\0\0\xFF\xFF\0\0\0\0\0\xFF\0\0\0\0\0\0", 16), 0xFF00FF00u,
       0xFF0000FFu},
      {"32 bit top-down", infoHeader(2, -2, 32), std::string("\x10\x20\x30\0\0\0\0\0\0\0\0\0\x01\x02\x03\x7F", 16),
       0xFF302010u, 0xFF030201u},
      {"16 bit 555", infoHeader(1, 1, 16), std::string("\x00\x7C\0\0", 4), 0xFFFF0000u, 0xFFFF0000u},
      {"16 bit masks 565", infoHeader(1, 1, 16, 3) + masks565, std::string("\xE0\x07\0\0", 4), 0xFF00FF00u, 0xFF00FF00u},
      // RLE8: bottom row "1 1", end of line, top row "2 3", end of bitmap.
      {"RLE8", infoHeader(2, 2, 8, 1, 4) + pal16, std::string("\x02\x01\x00\x00\x01\x02\x01\x03\x00\x01", 10),
       0xFF0000FFu, 0xFF00FF00u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = decodeDib(c.header, c.bits, InputLimits{});
    // Whatever the stored row order, pixel(0, 0) must be the top-left pixel of the decoded image.
    EXPECT_EQ(image.pixel(0, 0), c.topLeft);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), c.bottomRight);
  }
}

TEST(DibDecoder, AlphaIsReadOnlyWhenAsked) {
  const std::string header = infoHeader(1, 1, 32);
  const std::string bits("\x40\x20\x10\x80", 4);  // premultiplied, alpha 0x80
  // By default the fourth byte is ignored and the pixel comes back opaque.
  EXPECT_EQ(decodeDib(header, bits, InputLimits{}).pixel(0, 0), 0xFF102040u);
  const Image alpha = decodeDib(header, bits, InputLimits{}, "bitmap", DibAlpha::premultiplied);
  EXPECT_TRUE(alpha.hasAlpha());
  // When asked, the alpha byte is kept and the color channels are returned as stored.
  EXPECT_EQ(alpha.pixel(0, 0), 0x80102040u);
}

TEST(DibDecoder, MalformedBitmapsRaiseErrors) {
  struct Case {
    const char* name;
    std::string header, bits;
  } cases[] = {
      {"bits shorter than the rows", infoHeader(4, 4, 24), std::string(20, '\0')},
      {"header truncated", infoHeader(4, 4, 24).substr(0, 20), std::string(64, '\0')},
      {"zero width", infoHeader(0, 4, 24), std::string(64, '\0')},
      {"odd bit count", infoHeader(2, 2, 7), std::string(64, '\0')},
      {"run-length form on 24 bits", infoHeader(2, 2, 24, 1), std::string(64, '\0')},
      {"absolute run past the data", infoHeader(8, 1, 8, 1), std::string("\x00\x08\x01", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(decodeDib(c.header, c.bits, InputLimits{}), EImageError);
  }
  // 11 × 10 = 110 pixels exceeds the limit of 100. Because the bits are empty, ELimitExceeded
  // rather than EImageError shows that the limit is checked before any data is read.
  InputLimits small;
  small.maxImagePixels = 100;
  EXPECT_THROW(decodeDib(infoHeader(11, 10, 8, 1), "", small), ELimitExceeded);
}

TEST(BmpDecoder, FileHeaderLocatesTheBits) {
  std::string file = "BM";
  const std::string header = infoHeader(1, 1, 24);
  // File size 14 + 40 + 4 = 58, two reserved words, then the offset of the bits, 54.
  put32(file, 14 + 40 + 4);
  put32(file, 0);
  put32(file, 14 + 40);
  file += header + std::string("\xFF\x00\x00\x00", 4);
  const Image image = decodeImage(file, InputLimits{});
  EXPECT_EQ(image.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(image.sourceFormat(), ImageFormat::bmp);

  std::string badOffset = file;
  // Byte 10 is the low byte of the bits offset. Setting it to 127 points past the end of the
  // 58-byte file.
  badOffset[10] = '\x7F';
  EXPECT_THROW(decodeImage(badOffset, InputLimits{}), EImageError);
}

}  // namespace
