/*
 * Loads an enhanced metafile into memory and indexes its records once, so the player and other
 * readers can take each record as a bounded slice of the bytes. parse walks the records and
 * rejects broken framing, then decodes the header, the optional description and whether EMF+ data
 * is present. The size queries convert the frame between 0.01 mm, reference-device pixels and a
 * requested resolution.
 */
#include "platform/graphics/emf/Metafile.h"

#include "platform/graphics/emf/EmfPlayer.h"
#include "platform/graphics/emf/EmfRecordView.h"

#include <cmath>

namespace folion::platform::gfx {

// Every factory ends here, and parse throws before the Metafile is returned, so any returned
// object has passed validation.
Metafile Metafile::fromBytes(std::string bytes, std::string sourceName, const InputLimits& limits) {
  Metafile m;
  m.FBytes = std::move(bytes);
  m.FSourceName = std::move(sourceName);
  m.parse(limits);
  return m;
}

Metafile Metafile::fromStream(ByteStream& stream, std::string sourceName, const InputLimits& limits) {
  const std::uint64_t remaining = stream.remaining();
  // The limit is checked before reading, so an oversized stream is rejected without being loaded
  // into memory.
  limits.checkPartBytes(remaining, sourceName);
  return fromBytes(stream.readBytes(static_cast<std::size_t>(remaining)), std::move(sourceName), limits);
}

Metafile Metafile::fromFile(const std::filesystem::path& file, const InputLimits& limits) {
  FileStream stream(file, FileMode::read);
  return fromStream(stream, file.string(), limits);
}

void Metafile::save(ByteStream& stream) const { stream.write(FBytes); }

void Metafile::save(const std::filesystem::path& file) const { writeFileAtomic(file, FBytes); }

void Metafile::parse(const InputLimits& limits) {
  const std::string_view all(FBytes);
  auto fail = [this](const std::string& what) { throw EMetafileError(FSourceName + ": " + what); };
  limits.checkPartBytes(all.size(), FSourceName);
  if (all.size() < kEmfHeaderMinimumSize) fail("too short for an enhanced metafile (" + std::to_string(all.size()) + " bytes)");

  std::uint64_t offset = 0;
  std::size_t index = 0;
  bool sawEof = false;
  // Stops at the first end-of-file record; any bytes after it are neither checked nor indexed.
  while (offset < all.size() && !sawEof) {
    const std::string_view rest = all.substr(static_cast<std::size_t>(offset));
    if (rest.size() < 8) {
      fail("record " + std::to_string(index) + ": truncated record header (" + std::to_string(rest.size()) +
           " bytes left)");
    }
    const EmfRecordView head(rest.substr(0, 8), index, FSourceName);
    const std::uint32_t type = head.u32(0), size = head.u32(4);
    const std::string context = emfRecordContext(FSourceName, index, type);
    // Records are 4-byte aligned and at least their 8-byte type-and-size header; with the next
    // check, every indexed slice stays inside FBytes.
    if (size < 8 || size % 4 != 0) throw EMetafileError(context + "invalid record size " + std::to_string(size));
    if (size > rest.size()) {
      throw EMetafileError(context + "record size " + std::to_string(size) + " exceeds the " +
                           std::to_string(rest.size()) + " bytes left in the file");
    }
    if (index == 0 && type != static_cast<std::uint32_t>(EmfRecordType::header))
      fail("not an enhanced metafile (the first record is not a header)");
    if (index > 0 && type == static_cast<std::uint32_t>(EmfRecordType::header))
      throw EMetafileError(context + "a second header record");
    if (size < emfRecordMinimumSize(type)) {
      throw EMetafileError(context + "record size " + std::to_string(size) + " is smaller than its fixed part (" +
                           std::to_string(emfRecordMinimumSize(type)) + " bytes)");
    }
    // The record count so far is checked against the entry limit before the record is stored.
    limits.checkEntries(index + 1, FSourceName + ": records");
    FRecords.push_back({type, static_cast<std::uint32_t>(offset), size});
    if (type == static_cast<std::uint32_t>(EmfRecordType::eof)) sawEof = true;
    offset += size;
    ++index;
  }
  if (FRecords.empty()) fail("no records");

  const EmfRecordView h(recordBytes(0), 0, FSourceName);
  if (h.u32(40) != kEmfSignature) fail("not an enhanced metafile (wrong signature)");
  FHeader.bounds = h.rect(8);
  FHeader.frame = h.rect(24);
  FHeader.version = h.u32(44);
  FHeader.declaredBytes = h.u32(48);
  FHeader.declaredRecords = h.u32(52);
  FHeader.handles = h.u16(56);
  FHeader.device = h.size(72);
  FHeader.millimeters = h.size(80);
  // The description is optional; one that does not fit its header record is ignored.
  const std::uint32_t nDescription = h.u32(60), offDescription = h.u32(64);
  // nDescription counts UTF-16 units and offDescription is a byte offset within the header record;
  // for example, offset 108 with 20 units needs a record of at least 148 bytes. Trailing NULs are
  // stripped from the stored text.
  if (nDescription > 0 && offDescription >= kEmfHeaderMinimumSize && offDescription < h.size() &&
      (h.size() - offDescription) / 2 >= nDescription) {
    for (std::uint32_t i = 0; i < nDescription; ++i) FHeader.description += static_cast<char16_t>(h.u16(offDescription + 2 * i));
    while (!FHeader.description.empty() && FHeader.description.back() == 0) FHeader.description.pop_back();
  }
  // Only the first comment record after the header decides hasEmfPlus: it counts when its data
  // size covers the 4-byte identifier and that identifier is the EMF+ one.
  for (std::size_t i = 1; i < FRecords.size(); ++i) {
    if (FRecords[i].type != static_cast<std::uint32_t>(EmfRecordType::gdiComment)) continue;
    const EmfRecordView c(recordBytes(i), i, FSourceName);
    if (c.u32(8) >= 4 && c.size() >= 16 && c.u32(12) == kEmfPlusCommentId) FHeader.hasEmfPlus = true;
    break;
  }
}

Size Metafile::frameSize() const noexcept {
  const Rect& f = FHeader.frame;
  return {f.right - f.left, f.bottom - f.top};
}

Size Metafile::naturalSize(std::int32_t dpiX, std::int32_t dpiY) const noexcept {
  if (dpiX <= 0) dpiX = 96;
  if (dpiY <= 0) dpiY = 96;
  const RectD d = frameInDevicePixels();
  // Pixels per millimetre of the reference device, or 96 dpi when the header has no millimetre
  // size. Example: a frame 816 device pixels wide on an 816 px by 216 mm device gives 3.78 px/mm,
  // so 216 mm, 8.5 inches and 816 pixels at 96 dpi.
  const double pxPerMmX = FHeader.millimeters.cx > 0 ? double(FHeader.device.cx) / FHeader.millimeters.cx : 96 / 25.4;
  const double pxPerMmY = FHeader.millimeters.cy > 0 ? double(FHeader.device.cy) / FHeader.millimeters.cy : 96 / 25.4;
  // Device pixels back to millimetres, then to the asked resolution.
  const double w = std::fabs(d.width()) / pxPerMmX / 25.4 * dpiX;
  const double h = std::fabs(d.height()) / pxPerMmY / 25.4 * dpiY;
  return {roundCoord(w), roundCoord(h)};
}

RectD Metafile::frameInDevicePixels() const noexcept {
  const Rect& f = FHeader.frame;
  const Size& dev = FHeader.device;
  const Size& mm = FHeader.millimeters;
  // Device pixels per hundredth of a millimetre scale the frame: 816 px over 216 mm gives
  // 816/21600, so a frame right edge of 21600 maps to 816.
  if (f.right > f.left && f.bottom > f.top && dev.cx > 0 && dev.cy > 0 && mm.cx > 0 && mm.cy > 0) {
    const double sx = double(dev.cx) / (mm.cx * 100.0), sy = double(dev.cy) / (mm.cy * 100.0);
    return {f.left * sx, f.top * sy, f.right * sx, f.bottom * sy};
  }
  // Otherwise the inclusive bounds become a half-open box, so bounds 0..99 give a width of 100.
  const Rect& b = FHeader.bounds;
  return {double(b.left), double(b.top), double(b.right) + 1, double(b.bottom) + 1};
}

void Metafile::play(Device& device, const Rect& dest, MetafileCommentSink* sink) const {
  // A player is built for each call, so playing keeps no state in the Metafile; sink may be null,
  // as it is from playInto.
  EmfPlayer player(*this, device);
  player.setCommentSink(sink);
  player.play(dest);
}

}  // namespace folion::platform::gfx
