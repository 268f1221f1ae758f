/*
 * Reads and writes export records as little-endian 32-bit fields; parsing checks the header and
 * magic, picks the simple or structure form, and copies the payload only after confirming the data
 * holds it.
 */
#include "platform/graphics/device/ExportRecord.h"

#include <cstring>

namespace folion::platform::gfx {

namespace {

// Low byte first; the caller must already know that at + 3 lies inside d.
std::int32_t readInt(std::span<const std::uint8_t> d, std::size_t at) {
  const std::uint32_t v = std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16) |
                          (std::uint32_t(d[at + 3]) << 24);
  return static_cast<std::int32_t>(v);
}

void writeInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Simple form has seven int32 fields; structure form adds id, parent, kind, a zero, the 12-byte
// tag and another zero.
constexpr std::size_t kSimpleHeader = 28;
constexpr std::size_t kStructureHeader = 60;

}  // namespace

bool isStructureCode(std::int32_t code) noexcept { return code == 3013 || code == 3014 || code == 3018; }

std::optional<ExportRecord> parseExportRecord(std::span<const std::uint8_t> data) {
  if (data.size() < kSimpleHeader) return std::nullopt;
  ExportRecord r;
  r.code = readInt(data, 0);
  r.magic = readInt(data, 4);
  if (r.magic != kExportMagic && r.magic != kExportMagicUtf8) return std::nullopt;
  r.rect = {readInt(data, 8), readInt(data, 12), readInt(data, 16), readInt(data, 20)};
  const std::int32_t length = readInt(data, 24);
  if (length < 0) return std::nullopt;
  // Code 3015 is read as structure only when the data can hold the 60-byte header and the length
  // covers the 32 extra bytes; otherwise it is read in simple form.
  const bool structure = isStructureCode(r.code) || (r.code == 3015 && data.size() >= kStructureHeader && length >= 32);
  if (structure) {
    if (length < 32 || data.size() < kStructureHeader) return std::nullopt;
    // The length counts the 32 bytes after it, so length 40 means 8 bytes of style at offset 60.
    const std::size_t m = static_cast<std::size_t>(length) - 32;
    // Subtracting instead of adding avoids overflow; size is at least 60 here.
    if (data.size() - kStructureHeader < m) return std::nullopt;
    r.structure = true;
    r.id = readInt(data, 28);
    r.parent = readInt(data, 32);
    r.kind = readInt(data, 36);
    const char* tag = reinterpret_cast<const char*>(data.data() + 44);
    r.tag.assign(tag, strnlen(tag, 12));
    r.payload.assign(reinterpret_cast<const char*>(data.data() + kStructureHeader), m);
    return r;
  }
  // Trailing bytes beyond the payload are accepted.
  if (data.size() - kSimpleHeader < static_cast<std::size_t>(length)) return std::nullopt;
  r.payload.assign(reinterpret_cast<const char*>(data.data() + kSimpleHeader), static_cast<std::size_t>(length));
  return r;
}

std::vector<std::uint8_t> encodeExportRecord(const ExportRecord& record) {
  std::vector<std::uint8_t> out;
  writeInt(out, record.code);
  writeInt(out, record.magic);
  writeInt(out, record.rect.left);
  writeInt(out, record.rect.top);
  writeInt(out, record.rect.right);
  writeInt(out, record.rect.bottom);
  if (record.structure) {
    writeInt(out, static_cast<std::int32_t>(record.payload.size() + 32));
    writeInt(out, record.id);
    writeInt(out, record.parent);
    writeInt(out, record.kind);
    writeInt(out, 0);
    char tag[12] = {};
    // Copying at most 11 bytes leaves tag[11] zero.
    std::memcpy(tag, record.tag.data(), std::min<std::size_t>(record.tag.size(), 11));
    out.insert(out.end(), tag, tag + 12);
    writeInt(out, 0);
  } else {
    writeInt(out, static_cast<std::int32_t>(record.payload.size()));
  }
  out.insert(out.end(), record.payload.begin(), record.payload.end());
  return out;
}

}  // namespace folion::platform::gfx
