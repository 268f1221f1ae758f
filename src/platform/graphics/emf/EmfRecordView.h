#pragma once
// Bounds-checked little-endian access to one metafile record. Every read outside the record
// raises EMetafileError naming the metafile, the record index and type and the offset, so a
// count or offset taken from the file can never read past the record.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/emf/EmfRecords.h"
#include "platform/graphics/emf/MetafileError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::platform::gfx {

class EmfRecordView {
public:
  EmfRecordView(std::string_view record, std::size_t index, std::string_view source) noexcept
      : FData(record), FIndex(index), FSource(source) {}

  std::uint32_t type() const noexcept { return u32(0); }
  std::size_t size() const noexcept { return FData.size(); }
  std::size_t index() const noexcept { return FIndex; }

  std::uint8_t u8(std::size_t at) const { need(at, 1); return static_cast<std::uint8_t>(FData[at]); }
  std::uint16_t u16(std::size_t at) const {
    need(at, 2);
    return static_cast<std::uint16_t>(byte(at) | (byte(at + 1) << 8));
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    need(at, 4);
    return std::uint32_t(byte(at)) | (std::uint32_t(byte(at + 1)) << 8) | (std::uint32_t(byte(at + 2)) << 16) |
           (std::uint32_t(byte(at + 3)) << 24);
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  float f32(std::size_t at) const;
  Point point(std::size_t at) const { return {i32(at), i32(at + 4)}; }
  Point point16(std::size_t at) const { return {i16(at), i16(at + 2)}; }
  Size size(std::size_t at) const { return {i32(at), i32(at + 4)}; }
  Rect rect(std::size_t at) const { return {i32(at), i32(at + 4), i32(at + 8), i32(at + 12)}; }
  // `count` × `unit` bytes at `at`, computed without overflow.
  std::string_view bytes(std::size_t at, std::uint64_t count, std::uint64_t unit = 1) const;

  // Raises EMetafileError for this record.
  [[noreturn]] void fail(const std::string& what) const;

private:
  unsigned byte(std::size_t at) const noexcept { return static_cast<std::uint8_t>(FData[at]); }
  void need(std::size_t at, std::size_t n) const {
    if (at > FData.size() || FData.size() - at < n) outOfRange(at, n);
  }
  [[noreturn]] void outOfRange(std::uint64_t at, std::uint64_t n) const;

  std::string_view FData;
  std::size_t FIndex;
  std::string_view FSource;
};

// "file.emf: record 12 (EMR_POLYLINE16): " — the prefix of every message about one record.
std::string emfRecordContext(std::string_view source, std::size_t index, std::uint32_t type);

}  // namespace folion::platform::gfx
