#pragma once
// Picture headers made on the spot, byte by byte, as the formats define them: enough of each
// file for its header to be read, no pixel data.

#include <cstdint>
#include <string>

namespace folion::wp::picturetest {

inline void be16(std::string& s, std::uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
inline void be32(std::string& s, std::uint32_t v) {
  be16(s, v >> 16);
  be16(s, v & 0xFFFF);
}
inline void le16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void le32(std::string& s, std::uint32_t v) {
  le16(s, v & 0xFFFF);
  le16(s, v >> 16);
}

// Chunk CRCs are not checked by a header reader; zeros keep the bytes short.
inline std::string png(std::uint32_t w, std::uint32_t h, std::uint32_t ppm = 0) {
  std::string s("\x89PNG\r\n\x1A\n", 8);
  be32(s, 13);
  s += "IHDR";
  be32(s, w);
  be32(s, h);
  s += std::string("\x08\x06\0\0\0", 5);
  be32(s, 0);
  if (ppm) {
    be32(s, 9);
    s += "pHYs";
    be32(s, ppm);
    be32(s, ppm);
    s += '\x01';
    be32(s, 0);
  }
  be32(s, 0);
  s += "IDAT";
  be32(s, 0);
  return s;
}

// units: 0 none, 1 dots per inch, 2 dots per centimetre.
inline std::string jpeg(std::uint32_t w, std::uint32_t h, int units = 0, std::uint32_t density = 0) {
  std::string s("\xFF\xD8", 2);
  s += "\xFF\xE0";
  be16(s, 16);
  s += std::string("JFIF\0\x01\x02", 7);
  s += static_cast<char>(units);
  be16(s, density);
  be16(s, density);
  s += std::string("\0\0", 2);
  s += "\xFF\xDB";  // a quantisation table segment to step over
  be16(s, 4);
  s += std::string("\0\0", 2);
  s += "\xFF\xC0";
  be16(s, 11);
  s += '\x08';
  be16(s, h);
  be16(s, w);
  s += std::string("\x01\x01\x11\x00", 4);
  s += "\xFF\xD9";
  return s;
}

inline std::string dib(std::int32_t w, std::int32_t h, std::uint32_t bpp = 24, std::uint32_t ppm = 0) {
  std::string s;
  le32(s, 40);
  le32(s, static_cast<std::uint32_t>(w));
  le32(s, static_cast<std::uint32_t>(h));
  le16(s, 1);
  le16(s, bpp);
  le32(s, 0);
  le32(s, 0);
  le32(s, ppm);
  le32(s, ppm);
  le32(s, 0);
  le32(s, 0);
  if (bpp <= 8) s.append(static_cast<std::size_t>(4u << bpp), '\0');
  s.append(16, '\x7F');  // some pixel bits
  return s;
}

inline std::string bmp(std::int32_t w, std::int32_t h, std::uint32_t ppm = 0) {
  const std::string d = dib(w, h, 24, ppm);
  std::string s = "BM";
  le32(s, static_cast<std::uint32_t>(14 + d.size()));
  le32(s, 0);
  le32(s, 14 + 40);
  return s + d;
}

inline std::string gif(std::uint32_t w, std::uint32_t h) {
  std::string s = "GIF89a";
  le16(s, w);
  le16(s, h);
  s += std::string("\0\0\0", 3);
  return s;
}

// An EMF header record: bounds in device pixels, frame in 0.01 mm, a 96-dpi reference device.
inline std::string emf(std::int32_t frameW, std::int32_t frameH, std::int32_t boundsW = 0, std::int32_t boundsH = 0) {
  std::string s;
  le32(s, 1);
  le32(s, 108);
  for (std::int32_t v : {0, 0, boundsW - 1, boundsH - 1, 0, 0, frameW, frameH}) le32(s, static_cast<std::uint32_t>(v));
  le32(s, 0x464D4520);
  le32(s, 0x10000);
  le32(s, 108);
  le32(s, 1);
  le16(s, 0);
  le16(s, 0);
  le32(s, 0);
  le32(s, 0);
  le32(s, 0);
  le32(s, 1280);  // device pixels
  le32(s, 1024);
  le32(s, 338);   // device millimetres: 96 dpi
  le32(s, 270);
  s.append(108 - s.size(), '\0');
  return s;
}

inline std::string placeableWmf(std::int16_t w, std::int16_t h, std::uint16_t inch) {
  std::string s;
  le32(s, 0x9AC6CDD7);
  le16(s, 0);
  for (std::int16_t v : {std::int16_t(0), std::int16_t(0), w, h}) le16(s, static_cast<std::uint16_t>(v));
  le16(s, inch);
  le32(s, 0);
  le16(s, 0);
  return s + std::string("\x01\0\x09\0\0\x03", 6) + std::string(12, '\0');
}

inline std::string plainWmf() { return std::string("\x01\0\x09\0\0\x03", 6) + std::string(12, '\0'); }

}  // namespace folion::wp::picturetest
