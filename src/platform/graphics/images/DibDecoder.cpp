// Device-independent bitmaps: the header variants (core, info, V2–V5), colour tables, bit-field
// masks and run-length forms that GDI accepts. Every read is checked against the given bytes.

#include "platform/graphics/images/ImageDecoder.h"

#include <bit>

namespace folion::platform::gfx {

namespace {

// Values of the header's compression field. decodeDib accepts RGB, both run-length forms and both
// bit-field forms, and passes JPEG and PNG bits to their own decoders.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                        kBiAlphaBitfields = 6;

// Little-endian read, top byte first: bytes 01 02 03 04 give 0x04030201. Callers must have checked
// that four bytes exist at `at`.
std::uint32_t u32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + std::size_t(i)]);
  return v;
}
// Little-endian read; like u32 it assumes the two bytes exist.
std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// One channel of a bit-field mask, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  // The shift is the mask's lowest set bit and max is the mask shifted down, so 0x7C00 gives shift
  // 10 and max 31. A zero mask leaves max 0.
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  // Scales the field linearly to 0–255: with mask 0x7C00 a field of 16 gives 16*255/31 = 131. A
  // zero mask reads as 0.
  std::uint8_t operator()(std::uint32_t v) const {
    if (!max) return 0;
    return static_cast<std::uint8_t>(((v & mask) >> shift) * 255u / max);
  }
};

// Fields parsed by readHeader. Height stays signed because a negative height marks top-down rows.
struct DibHeader {
  std::int64_t width = 0, height = 0;
  std::uint32_t bitCount = 0, compression = kBiRgb, colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool core = false;
  std::size_t paletteAt = 0;  // offset of the colour table in the header bytes
};

[[noreturn]] void bad(std::string_view what, const std::string& text) {
  throw EImageError(std::string(what) + ": " + text);
}

// The first word is the header size. 12 selects the core header; any other size must be at least
// 40 and lie within h.
DibHeader readHeader(std::string_view h, std::string_view what) {
  if (h.size() < 12) bad(what, "bitmap header truncated");
  DibHeader d;
  const std::uint32_t size = u32(h, 0);
  // Core header: unsigned 16-bit dimensions, no compression field, and a colour table of 3-byte
  // entries right after it.
  if (size == 12) {
    d.core = true;
    d.width = u16(h, 4);
    d.height = u16(h, 6);
    d.bitCount = u16(h, 10);
    d.paletteAt = 12;
    return d;
  }
  if (size < 40 || size > h.size()) bad(what, "unknown or truncated bitmap header (size " + std::to_string(size) + ")");
  // Read as signed 32-bit so that a negative height keeps its sign when widened.
  d.width = static_cast<std::int32_t>(u32(h, 4));
  d.height = static_cast<std::int32_t>(u32(h, 8));
  d.bitCount = u16(h, 14);
  d.compression = u32(h, 16);
  d.colorsUsed = u32(h, 32);
  d.paletteAt = size;
  if (d.compression == kBiBitfields || d.compression == kBiAlphaBitfields) {
    const int count = d.compression == kBiAlphaBitfields ? 4 : 3;
    std::size_t at = 40;
    // A plain 40-byte header is followed by the masks, so the colour table moves past them, to 52
    // for three masks and 56 for four. Larger headers hold the masks inside, at offset 40.
    if (size == 40) {
      d.paletteAt = 40 + std::size_t(count) * 4;
      if (h.size() < d.paletteAt) bad(what, "bit-field masks truncated");
    }
    for (int i = 0; i < count && at + 4 <= h.size(); ++i, at += 4) d.masks[i] = u32(h, at);
  }
  // Headers of 56 bytes or more carry an alpha mask at 52, even when only three masks were asked
  // for.
  if (size >= 56) d.masks[3] = u32(h, 52);
  return d;
}

}  // namespace

Image decodeDib(std::string_view header, std::string_view bits, const InputLimits& limits, std::string_view what,
                DibAlpha alpha) {
  // Order of work: parse the header, hand off embedded JPEG/PNG, check size and form, build the
  // palette, then decode either run-length codes or padded rows.
  const DibHeader d = readHeader(header, what);
  if (d.compression == kBiJpeg) return decodeJpeg(bits, limits, what);
  if (d.compression == kBiPng) return decodePng(bits, limits, what);
  if (d.width <= 0 || d.height == 0) bad(what, "bitmap without pixels");
  const std::uint64_t width = static_cast<std::uint64_t>(d.width);
  // The height comes from a 32-bit field, so negating it in 64 bits cannot overflow.
  const std::uint64_t height = static_cast<std::uint64_t>(d.height < 0 ? -d.height : d.height);
  // The limits are checked before the Image is allocated at the size below.
  limits.checkImage(width, height, what);
  const bool topDown = d.height < 0;
  switch (d.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: bad(what, "unsupported bit count " + std::to_string(d.bitCount));
  }
  const bool rle = d.compression == kBiRle8 || d.compression == kBiRle4;
  // RLE8 needs 8 bits per pixel and RLE4 needs 4.
  if (rle && d.bitCount != (d.compression == kBiRle8 ? 8u : 4u)) bad(what, "run-length form does not match the bit count");
  if (!rle && d.compression != kBiRgb && d.compression != kBiBitfields && d.compression != kBiAlphaBitfields)
    bad(what, "unsupported compression " + std::to_string(d.compression));

  // Colour table: what the header declares, clipped to the bytes present (GDI reads no further).
  std::vector<std::uint32_t> palette;
  if (d.bitCount <= 8) {
    // colorsUsed 0 means a full table of 2^bitCount entries (2, 16 or 256), never more than 256.
    std::uint64_t count = d.colorsUsed ? d.colorsUsed : (1u << d.bitCount);
    count = std::min<std::uint64_t>(count, 256);
    const std::size_t entry = d.core ? 3 : 4;
    // Entries that fit after paletteAt. A 40-byte header with 1030 more bytes fits 257 entries, so
    // a count of 256 stays 256.
    const std::size_t avail = header.size() > d.paletteAt ? (header.size() - d.paletteAt) / entry : 0;
    count = std::min<std::uint64_t>(count, avail);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t at = d.paletteAt + k * entry;
      // Entries are stored blue, green, red; the fourth byte of 4-byte entries is not read.
      // Palette colours are always opaque.
      palette.push_back(premultipliedArgb(255, static_cast<std::uint8_t>(header[at + 2]),
                                          static_cast<std::uint8_t>(header[at + 1]), static_cast<std::uint8_t>(header[at])));
    }
  }
  // Indices past the table give opaque black.
  auto colour = [&](std::uint32_t index) { return index < palette.size() ? palette[index] : 0xFF000000u; };

  Image out(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  const auto h = static_cast<std::int32_t>(height);
  if (rle) {
    // Pixels a run skips stay transparent, as GDI leaves the destination there.
    out.setHasAlpha(true);
    const bool four = d.compression == kBiRle4;
    // y counts rows from the bottom, and put flips it. Run-length bitmaps are read bottom-up
    // whatever the height's sign.
    std::int64_t x = 0, y = 0;
    std::size_t i = 0;
    // Out-of-range coordinates are dropped, but x still advances.
    auto put = [&](std::uint32_t index) {
      if (x >= 0 && x < d.width && y >= 0 && y < h) out.setPixel(static_cast<std::int32_t>(x), h - 1 - static_cast<std::int32_t>(y), colour(index));
      ++x;
    };
    while (i + 1 < bits.size() && y < h) {
      const auto count = static_cast<std::uint8_t>(bits[i]);
      const auto value = static_cast<std::uint8_t>(bits[i + 1]);
      i += 2;
      // Encoded run: count pixels of one value. In RLE4 the two nibbles alternate high first, so
      // count 5 and value 0x12 give 1,2,1,2,1. The run stops at the right edge.
      if (count > 0) {
        for (unsigned k = 0; k < count && x < d.width; ++k) put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
        continue;
      }
      // Escape 0 ends the line.
      if (value == 0) {
        x = 0;
        ++y;
      } else if (value == 1) {
        // Escape 1 ends the bitmap.
        break;
      } else if (value == 2) {
        // Escape 2 is a delta: the next two bytes move x and y right and up, and the skipped
        // pixels stay transparent.
        if (i + 1 >= bits.size()) break;
        x += static_cast<std::uint8_t>(bits[i]);
        y += static_cast<std::uint8_t>(bits[i + 1]);
        i += 2;
      } else {
        // Absolute mode: value literal pixels follow, two per byte in RLE4. Value 5 in RLE4 takes
        // 3 bytes.
        const std::size_t bytes = four ? (value + 1u) / 2u : value;
        if (i + bytes > bits.size()) bad(what, "run-length data truncated");
        for (unsigned k = 0; k < value; ++k) {
          const auto b = static_cast<std::uint8_t>(bits[i + (four ? k / 2 : k)]);
          put(four ? ((k & 1) ? b & 0x0F : b >> 4) : b);
        }
        // Absolute data is padded to an even byte count, so 3 bytes advance i by 4.
        i += (bytes + 1) & ~std::size_t(1);
      }
    }
    return out;
  }

  // Rows are padded to 4 bytes: width 3 at 24 bits gives (72+31)/32*4 = 12 bytes.
  const std::uint64_t stride = ((width * d.bitCount + 31) / 32) * 4;
  const std::uint64_t needed = stride * height;
  // Every row must be present before any is read, so the row loop needs no bounds checks.
  if (needed > bits.size())
    bad(what, "pixel data truncated (" + std::to_string(bits.size()) + " of " + std::to_string(needed) + " bytes)");

  // Defaults when no masks are given: 32-bit pixels are read as B,G,R,A bytes, 16-bit as 5-5-5.
  Channel red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alphaCh(0xFF000000);
  if (d.bitCount == 16) {
    red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F), alphaCh = Channel(0);
  }
  if (d.compression == kBiBitfields || d.compression == kBiAlphaBitfields) {
    red = Channel(d.masks[0]), green = Channel(d.masks[1]), blue = Channel(d.masks[2]), alphaCh = Channel(d.masks[3]);
  }
  // The fourth byte is used only when the caller asks for premultiplied alpha on a 32-bit image
  // with a nonzero alpha mask. Otherwise every pixel is opaque.
  const bool useAlpha = alpha == DibAlpha::premultiplied && d.bitCount == 32 && alphaCh.max != 0;
  out.setHasAlpha(useAlpha);

  for (std::int32_t row = 0; row < h; ++row) {
    // Bottom-up data stores the last image row first, so output row `row` comes from source row
    // h-1-row.
    const std::size_t at = static_cast<std::size_t>(stride) * static_cast<std::size_t>(topDown ? row : h - 1 - row);
    const auto* s = reinterpret_cast<const std::uint8_t*>(bits.data()) + at;
    std::uint32_t* dst = out.row(row);
    for (std::uint64_t x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      switch (d.bitCount) {
        // In 1-bit data the most significant bit is the leftmost pixel; in 4-bit data it is the
        // high nibble.
        case 1: p = colour((s[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: p = colour((x & 1) ? s[x / 2] & 0x0F : s[x / 2] >> 4); break;
        case 8: p = colour(s[x]); break;
        case 16: {
          const std::uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
          p = premultipliedArgb(255, red(v), green(v), blue(v));
          break;
        }
        // 24-bit pixels are stored blue, green, red.
        case 24: p = premultipliedArgb(255, s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
        case 32: {
          const std::uint8_t* q = s + 4 * x;
          const std::uint32_t v = q[0] | (q[1] << 8) | (q[2] << 16) | (std::uint32_t(q[3]) << 24);
          if (useAlpha) {
            // Already premultiplied; a colour above its alpha is clamped so blending stays bounded.
            const std::uint8_t a = alphaCh(v);
            p = (std::uint32_t(a) << 24) | (std::uint32_t(std::min(red(v), a)) << 16) |
                (std::uint32_t(std::min(green(v), a)) << 8) | std::min(blue(v), a);
          } else {
            p = premultipliedArgb(255, red(v), green(v), blue(v));
          }
          break;
        }
        default: break;
      }
      dst[x] = p;
    }
  }
  return out;
}

}  // namespace folion::platform::gfx
