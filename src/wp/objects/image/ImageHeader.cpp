/*
 * Reads the format and size of embedded image data from its leading bytes without decoding pixels.
 * sniffImageData recognises signatures; readImageHeader calls the reader for a given format, which
 * fills the pixel size, pixels per inch and, for EMF, WMF and PICT, a frame size in twips. When a
 * reader fails, only the format is kept. Sizes outside 1 to limits.maxImageDimension count as
 * unreadable. NaturalTwips later turns a header into twips, and bmpFileFromPackedDib puts a file
 * header before a bare DIB.
 */
#include "wp/objects/image/ImageHeader.h"

#include "platform/text/CaseMapping.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace folion::wp {

namespace {

using Bytes = std::string_view;

// These readers do no bounds checks, so each caller below tests d.size() before reading. The s*
// forms read signed values, because rectangles may hold negative coordinates.
std::uint32_t u8at(Bytes d, std::size_t o) { return static_cast<unsigned char>(d[o]); }
std::uint32_t le16(Bytes d, std::size_t o) { return u8at(d, o) | (u8at(d, o + 1) << 8); }
std::uint32_t le32(Bytes d, std::size_t o) { return le16(d, o) | (le16(d, o + 2) << 16); }
std::uint32_t be16(Bytes d, std::size_t o) { return (u8at(d, o) << 8) | u8at(d, o + 1); }
std::uint32_t be32(Bytes d, std::size_t o) { return (be16(d, o) << 16) | be16(d, o + 2); }
std::int32_t sle32(Bytes d, std::size_t o) { return static_cast<std::int32_t>(le32(d, o)); }
std::int32_t sle16(Bytes d, std::size_t o) { return static_cast<std::int16_t>(le16(d, o)); }
std::int32_t sbe16(Bytes d, std::size_t o) { return static_cast<std::int16_t>(be16(d, o)); }

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1A\n", 8};
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// A zero, negative or oversized dimension makes the calling reader fail.
bool inRange(std::int64_t v, const InputLimits& limits) { return v >= 1 && v <= limits.maxImageDimension; }

// Pixels per metre (or per centimetre) as pixels per inch; 0 for nothing sensible.
std::int32_t dpiOf(double perUnit, double unitsPerInch) {
  // For example, 3780 pixels per metre × 0.0254 is 96.012, which rounds to 96; results outside 1
  // to 100000 give 0, meaning no resolution.
  const double dpi = std::round(perUnit * unitsPerInch);
  return dpi >= 1 && dpi <= 100000 ? static_cast<std::int32_t>(dpi) : 0;
}

// A size in units of 1/perInch inch as twips; false when it does not fit.
bool toTwips(std::int64_t v, std::int64_t perInch, std::int32_t& out) {
  if (v <= 0 || perInch <= 0) return false;
  // Rounds half up at 1440 twips per inch: 100 px at 96 ppi gives (144000 + 48) / 96 = 1500 twips.
  const std::int64_t tw = (v * 1440 + perInch / 2) / perInch;
  if (tw < 1 || tw > INT32_MAX) return false;
  out = static_cast<std::int32_t>(tw);
  return true;
}

bool readDib(Bytes d, std::size_t o, TVoImageHeader& h, const InputLimits& limits) {
  if (d.size() < o + 12) return false;
  const std::uint32_t size = le32(d, o);
  std::int64_t w = 0, ht = 0;
  if (size == 12) {  // the OS/2 core header: 16-bit sizes, no resolution
    w = le16(d, o + 4);
    ht = le16(d, o + 6);
  } else if (size >= 16 && size <= 124) {
    if (d.size() < o + 16) return false;
    w = sle32(d, o + 4);
    ht = std::llabs(static_cast<std::int64_t>(sle32(d, o + 8)));  // negative: rows top-down
    if (size >= 40 && d.size() >= o + 32) {
      h.DpiX = dpiOf(sle32(d, o + 24), 0.0254);
      h.DpiY = dpiOf(sle32(d, o + 28), 0.0254);
    }
  } else {
    return false;
  }
  if (!inRange(w, limits) || !inRange(ht, limits)) return false;
  h.Width = static_cast<std::int32_t>(w);
  h.Height = static_cast<std::int32_t>(ht);
  return true;
}

bool readBmp(Bytes d, TVoImageHeader& h, const InputLimits& limits) {
  // A "BM" file puts a 14-byte file header before the DIB; other data is read as a packed DIB.
  if (d.size() >= 2 && d.substr(0, 2) == "BM") return readDib(d, 14, h, limits);
  return readDib(d, 0, h, limits);
}

bool readPng(Bytes d, TVoImageHeader& h, const InputLimits& limits) {
  if (d.size() < 8 || d.substr(0, 8) != kPngSignature) return false;
  bool haveSize = false;
  std::size_t pos = 8;
  // The chunks before the pixel data; a file has a handful, a hostile one is cut short.
  for (int chunk = 0; chunk < 256 && d.size() - pos >= 12; ++chunk) {
    // The loop condition makes length, type and CRC fit; the len check keeps the body inside the
    // data, so pos never passes the end.
    const std::uint32_t len = be32(d, pos);
    const Bytes type = d.substr(pos + 4, 4);
    if (len > d.size() - pos - 12) break;
    const std::size_t body = pos + 8;
    // The data counts as PNG only if the first chunk is IHDR.
    if (chunk == 0 && type != "IHDR") return false;
    if (type == "IHDR" && len >= 8) {
      const std::int64_t w = be32(d, body), ht = be32(d, body + 4);
      if (!inRange(w, limits) || !inRange(ht, limits)) return false;
      h.Width = static_cast<std::int32_t>(w);
      h.Height = static_cast<std::int32_t>(ht);
      haveSize = true;
    } else if (type == "pHYs" && len >= 9 && u8at(d, body + 8) == 1) {
      h.DpiX = dpiOf(be32(d, body), 0.0254);
      h.DpiY = dpiOf(be32(d, body + 4), 0.0254);
    } else if (type == "IDAT" || type == "IEND") {
      break;
    }
    // Skips the length, type, body and 4-byte CRC. An IHDR shorter than 8 bytes gives no size, so
    // the data fails.
    pos = body + len + 4;
  }
  return haveSize;
}

// Frame headers are C0 to CF except C4, C8 and CC.
bool isSofMarker(std::uint32_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

bool readJpeg(Bytes d, TVoImageHeader& h, const InputLimits& limits) {
  if (d.size() < 4 || u8at(d, 0) != 0xFF || u8at(d, 1) != 0xD8) return false;
  std::size_t pos = 2;
  while (pos < d.size()) {
    if (u8at(d, pos) != 0xFF) return false;  // lost the segment chain
    while (pos < d.size() && u8at(d, pos) == 0xFF) ++pos;
    if (pos >= d.size()) return false;
    const std::uint32_t marker = u8at(d, pos++);
    if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
    if (d.size() - pos < 2) return false;
    const std::uint32_t len = be16(d, pos);
    if (len < 2) return false;
    // avail clamps the body to the bytes present; a length reaching past the end moves pos beyond
    // it and ends the loop.
    const std::size_t body = pos + 2, avail = std::min<std::size_t>(len - 2, d.size() - body);
    // Unit 1 is per inch, 2 is per centimetre (× 2.54) and 0 leaves the resolution unset.
    if (marker == 0xE0 && avail >= 12 && d.substr(body, 5) == std::string_view("JFIF\0", 5)) {
      const std::uint32_t units = u8at(d, body + 7);
      const double perInch = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
      if (perInch > 0) {
        h.DpiX = dpiOf(be16(d, body + 8), perInch);
        h.DpiY = dpiOf(be16(d, body + 10), perInch);
      }
    } else if (isSofMarker(marker)) {
      if (avail < 5) return false;
      // The body holds precision, then height, then width, big-endian; the first frame header
      // found decides.
      const std::int64_t ht = be16(d, body + 1), w = be16(d, body + 3);
      if (!inRange(w, limits) || !inRange(ht, limits)) return false;
      h.Width = static_cast<std::int32_t>(w);
      h.Height = static_cast<std::int32_t>(ht);
      return true;
    }
    pos = body + (len - 2);
  }
  return false;
}

bool readGif(Bytes d, TVoImageHeader& h, const InputLimits& limits) {
  // The little-endian width and height follow the 6-byte signature.
  if (d.size() < 10 || (d.substr(0, 6) != "GIF87a" && d.substr(0, 6) != "GIF89a")) return false;
  const std::int64_t w = le16(d, 6), ht = le16(d, 8);
  if (!inRange(w, limits) || !inRange(ht, limits)) return false;
  h.Width = static_cast<std::int32_t>(w);
  h.Height = static_cast<std::int32_t>(ht);
  return true;
}

bool readEmf(Bytes d, TVoImageHeader& h, const InputLimits& limits) {
  // 88 bytes cover the device and millimetre fields at offsets 72 to 87.
  if (d.size() < 88 || le32(d, 0) != 1 || le32(d, 40) != kEmfSignature) return false;
  // Bounds are inclusive pixels, hence the +1. The frame is in 0.01 mm: a frame 21000 wide gives
  // (30240000 + 1270) / 2540 = 11906 twips.
  const std::int64_t bw = static_cast<std::int64_t>(sle32(d, 16)) - sle32(d, 8) + 1;
  const std::int64_t bh = static_cast<std::int64_t>(sle32(d, 20)) - sle32(d, 12) + 1;
  const std::int64_t fw = static_cast<std::int64_t>(sle32(d, 32)) - sle32(d, 24);
  const std::int64_t fh = static_cast<std::int64_t>(sle32(d, 36)) - sle32(d, 28);
  const std::int64_t devX = sle32(d, 72), devY = sle32(d, 76), mmX = sle32(d, 80), mmY = sle32(d, 84);
  // Device pixels per millimetre × 25.4 gives ppi: 1920 px over 508 mm gives 96.
  if (devX > 0 && mmX > 0) h.DpiX = dpiOf(static_cast<double>(devX) / static_cast<double>(mmX), 25.4);
  if (devY > 0 && mmY > 0) h.DpiY = dpiOf(static_cast<double>(devY) / static_cast<double>(mmY), 25.4);
  if (inRange(bw, limits) && inRange(bh, limits)) {
    h.Width = static_cast<std::int32_t>(bw);
    h.Height = static_cast<std::int32_t>(bh);
  }
  // The frame (0.01 mm) is the picture's size; without one the bounds at the device's resolution.
  if (toTwips(fw, 2540, h.FrameWidthTW) && toTwips(fh, 2540, h.FrameHeightTW)) return true;
  // A failed frame clears both values so NaturalTwips never sees half a frame; the header then
  // stands only on the pixel bounds.
  h.FrameWidthTW = h.FrameHeightTW = 0;
  return h.Width > 0 && h.Height > 0;
}

// All three fields at offsets 0, 2 and 4 must match for data without the placeable key to count as
// a metafile.
bool isPlainWmf(Bytes d) {
  return d.size() >= 18 && (le16(d, 0) == 1 || le16(d, 0) == 2) && le16(d, 2) == 9 &&
         (le16(d, 4) == 0x100 || le16(d, 4) == 0x300);
}

bool readWmf(Bytes d, TVoImageHeader& h) {
  if (d.size() >= 22 && le32(d, 0) == kPlaceableKey) {
    // Signed 16-bit bounds at 6 to 13 and units per inch at 14: a width of 2880 at 1440 per inch
    // gives 2880 twips. Zero units make toTwips fail.
    const std::int64_t w = static_cast<std::int64_t>(sle16(d, 10)) - sle16(d, 6);
    const std::int64_t ht = static_cast<std::int64_t>(sle16(d, 12)) - sle16(d, 8);
    const std::int64_t inch = le16(d, 14);
    if (!toTwips(w, inch, h.FrameWidthTW) || !toTwips(ht, inch, h.FrameHeightTW)) {
      h.FrameWidthTW = h.FrameHeightTW = 0;
      return false;
    }
    return true;
  }
  // A plain metafile states no size of its own: the document's goal size gives it one.
  return isPlainWmf(d);
}

bool readPictFrame(Bytes d, std::size_t o, TVoImageHeader& h) {
  if (d.size() < o + 10) return false;
  // Big-endian 16-bit bounds at 72 per inch: a width of 144 gives (207360 + 36) / 72 = 2880 twips.
  const std::int64_t w = static_cast<std::int64_t>(sbe16(d, o + 8)) - sbe16(d, o + 4);
  const std::int64_t ht = static_cast<std::int64_t>(sbe16(d, o + 6)) - sbe16(d, o + 2);
  if (!toTwips(w, 72, h.FrameWidthTW) || !toTwips(ht, 72, h.FrameHeightTW)) {
    h.FrameWidthTW = h.FrameHeightTW = 0;
    return false;
  }
  return true;
}

// The frame at offset 0 is tried first, then the one after 512 bytes when the first is empty or
// inverted.
bool readPict(Bytes d, TVoImageHeader& h) {
  // RTF holds the picture without the 512-byte file header that files put first.
  return readPictFrame(d, 0, h) || readPictFrame(d, 512, h);
}

}  // namespace

// Unknown gives an empty view; Jpeg gives "JPG", the same form the class registry normalises to.
std::string_view imageFormatExtension(TVoImageDataFormat f) noexcept {
  switch (f) {
    case TVoImageDataFormat::Bmp: return "BMP";
    case TVoImageDataFormat::Png: return "PNG";
    case TVoImageDataFormat::Jpeg: return "JPG";
    case TVoImageDataFormat::Gif: return "GIF";
    case TVoImageDataFormat::Emf: return "EMF";
    case TVoImageDataFormat::Wmf: return "WMF";
    case TVoImageDataFormat::Pict: return "PICT";
    case TVoImageDataFormat::Unknown: break;
  }
  return "";
}

// Ignores case and one leading dot, and accepts DIB, JPEG and PCT as aliases.
TVoImageDataFormat imageFormatForExtension(std::string_view ext) noexcept {
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  auto is = [ext](std::string_view n) { return platform::asciiEqualsIgnoreCase(ext, n); };
  if (is("BMP") || is("DIB")) return TVoImageDataFormat::Bmp;
  if (is("PNG")) return TVoImageDataFormat::Png;
  if (is("JPG") || is("JPEG")) return TVoImageDataFormat::Jpeg;
  if (is("GIF")) return TVoImageDataFormat::Gif;
  if (is("EMF")) return TVoImageDataFormat::Emf;
  if (is("WMF")) return TVoImageDataFormat::Wmf;
  if (is("PICT") || is("PCT")) return TVoImageDataFormat::Pict;
  return TVoImageDataFormat::Unknown;
}

bool isRasterFormat(TVoImageDataFormat f) noexcept {
  return f == TVoImageDataFormat::Bmp || f == TVoImageDataFormat::Png || f == TVoImageDataFormat::Jpeg ||
         f == TVoImageDataFormat::Gif;
}

// The frame wins; otherwise pixels at the stored ppi or at 96: 800 px gives (1152000 + 48) / 96 =
// 12000 twips.
bool TVoImageHeader::NaturalTwips(std::int32_t& w, std::int32_t& h) const noexcept {
  if (FrameWidthTW > 0 && FrameHeightTW > 0) {
    w = FrameWidthTW;
    h = FrameHeightTW;
    return true;
  }
  if (Width <= 0 || Height <= 0) return false;
  return toTwips(Width, DpiX > 0 ? DpiX : 96, w) && toTwips(Height, DpiY > 0 ? DpiY : 96, h);
}

// Only signature tests on the first bytes, so PICT, which has none here, is never returned.
TVoImageDataFormat sniffImageData(std::string_view d) noexcept {
  if (d.size() >= 8 && d.substr(0, 8) == kPngSignature) return TVoImageDataFormat::Png;
  if (d.size() >= 3 && d.substr(0, 3) == "\xFF\xD8\xFF") return TVoImageDataFormat::Jpeg;
  if (d.size() >= 6 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) return TVoImageDataFormat::Gif;
  if (d.size() >= 2 && d.substr(0, 2) == "BM") return TVoImageDataFormat::Bmp;
  if (d.size() >= 44 && le32(d, 0) == 1 && le32(d, 40) == kEmfSignature) return TVoImageDataFormat::Emf;
  if ((d.size() >= 4 && le32(d, 0) == kPlaceableKey) || isPlainWmf(d)) return TVoImageDataFormat::Wmf;
  return TVoImageDataFormat::Unknown;
}

TVoImageHeader readImageHeader(std::string_view data, TVoImageDataFormat format, const InputLimits& limits) {
  TVoImageHeader h;
  h.Format = format;
  switch (format) {
    case TVoImageDataFormat::Bmp: h.Valid = readBmp(data, h, limits); break;
    case TVoImageDataFormat::Png: h.Valid = readPng(data, h, limits); break;
    case TVoImageDataFormat::Jpeg: h.Valid = readJpeg(data, h, limits); break;
    case TVoImageDataFormat::Gif: h.Valid = readGif(data, h, limits); break;
    case TVoImageDataFormat::Emf: h.Valid = readEmf(data, h, limits); break;
    case TVoImageDataFormat::Wmf: h.Valid = readWmf(data, h); break;
    case TVoImageDataFormat::Pict: h.Valid = readPict(data, h); break;
    case TVoImageDataFormat::Unknown: break;
  }
  // A failed reader may already have set fields such as a resolution; those are dropped.
  if (!h.Valid) {
    TVoImageHeader none;
    none.Format = format;
    return none;
  }
  return h;
}

std::string bmpFileFromPackedDib(std::string_view dib) {
  // The file size, 14 more than the DIB, must fit the 32-bit field.
  if (dib.size() < 12 || dib.size() > 0xFFFFFFFFu - 14) return {};
  const std::uint32_t size = le32(dib, 0);
  std::uint64_t table = 0;
  // Core header: 3-byte palette entries for up to 8 bits per pixel.
  if (size == 12) {
    const std::uint32_t bpp = le16(dib, 10);
    if (bpp <= 8) table = (1ull << bpp) * 3;
  } else if (size >= 40 && size <= 124 && dib.size() >= 40) {
    // The colour count at offset 32 is replaced by 2^bpp when it is 0 or too large for up to 8
    // bpp; entries have 4 bytes. For example, 8 bpp with count 0 gives 14 + 40 + 1024 = 1078.
    const std::uint32_t bpp = le16(dib, 14), compression = le32(dib, 16);
    std::uint64_t used = le32(dib, 32);
    if (bpp <= 8 && (used == 0 || used > (1ull << bpp))) used = 1ull << bpp;
    table = used * 4;
    // Colour masks follow a plain info header; later headers hold them inside.
    if (size == 40 && compression == 3) table += 12;
    if (size == 40 && compression == 6) table += 16;
  } else {
    return {};
  }
  const std::uint64_t offset = 14 + static_cast<std::uint64_t>(size) + table;
  // An offset past the end means the header claims more than the data holds, which gives an empty
  // result.
  if (offset > 14 + dib.size()) return {};
  const std::uint64_t fileSize = 14 + dib.size();
  std::string out;
  out.reserve(static_cast<std::size_t>(fileSize));
  // "BM", the file size, four zero bytes and the pixel offset, all little-endian.
  out += "BM";
  for (int i = 0; i < 4; ++i) out += static_cast<char>((fileSize >> (8 * i)) & 0xFF);
  out.append(4, '\0');
  for (int i = 0; i < 4; ++i) out += static_cast<char>((offset >> (8 * i)) & 0xFF);
  out.append(dib);
  return out;
}

}  // namespace folion::wp
