#pragma once
// An enhanced metafile held in memory: its bytes, validated once when loaded, and an index of
// its records. Loading checks the header and that every record lies inside the file with a
// size no smaller than its fixed part, so everything after loading reads within bounds; the
// player checks the variable parts of each record against that record's size.

#include "platform/core/InputLimits.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/emf/EmfRecords.h"
#include "platform/graphics/emf/MetafileError.h"
#include "platform/io/ByteStream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {

class MetafileCommentSink;

struct RectD {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const noexcept { return right - left; }
  double height() const noexcept { return bottom - top; }
};

struct MetafileHeader {
  Rect bounds;           // inclusive, reference-device pixels
  Rect frame;            // inclusive, 0.01 mm
  std::uint32_t version = 0;
  std::uint32_t declaredBytes = 0;
  std::uint32_t declaredRecords = 0;
  std::uint16_t handles = 0;
  Size device;           // reference device in pixels
  Size millimeters;      // reference device in millimetres
  std::u16string description;
  bool hasEmfPlus = false;  // EMF+ records (in comments) precede or accompany the GDI records
};

struct MetafileRecord {
  std::uint32_t type = 0;
  std::uint32_t offset = 0;  // of the record in bytes()
  std::uint32_t size = 0;    // including the 8-byte record header
};

class Metafile final : public MetafileSource {
public:
  // Each raises EMetafileError (or ELimitExceeded, EFileError) naming `sourceName` or the file.
  static Metafile fromBytes(std::string bytes, std::string sourceName = "metafile",
                            const InputLimits& limits = InputLimits::defaults());
  static Metafile fromStream(ByteStream& stream, std::string sourceName = "metafile",
                             const InputLimits& limits = InputLimits::defaults());
  static Metafile fromFile(const std::filesystem::path& file, const InputLimits& limits = InputLimits::defaults());

  void save(ByteStream& stream) const;
  void save(const std::filesystem::path& file) const;

  const std::string& bytes() const noexcept { return FBytes; }
  const std::string& sourceName() const noexcept { return FSourceName; }
  const MetafileHeader& header() const noexcept { return FHeader; }
  const std::vector<MetafileRecord>& records() const noexcept { return FRecords; }
  std::string_view recordBytes(std::size_t index) const noexcept {
    const MetafileRecord& r = FRecords[index];
    return std::string_view(FBytes).substr(r.offset, r.size);
  }

  // Size of the picture frame in 0.01 mm, and in pixels at a resolution (rounded).
  Size frameSize() const noexcept;
  Size naturalSize(std::int32_t dpiX = 96, std::int32_t dpiY = 96) const noexcept;
  // The frame in reference-device pixels (the bounds when the frame is empty).
  RectD frameInDevicePixels() const noexcept;

  // Plays into dest (logical units of `device`), handing comments that are not EMF+ or public
  // comments to `sink` as well as to the device.
  void play(Device& device, const Rect& dest, MetafileCommentSink* sink) const;
  void playInto(Device& device, const Rect& dest) const override { play(device, dest, nullptr); }

private:
  Metafile() = default;
  void parse(const InputLimits& limits);

  std::string FBytes;
  std::string FSourceName;
  MetafileHeader FHeader;
  std::vector<MetafileRecord> FRecords;
};

}  // namespace folion::platform::gfx
