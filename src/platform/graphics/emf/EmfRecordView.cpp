/*
 * Out-of-line parts of the record view: reading floats from their raw bits, byte spans checked
 * without overflow, and the error path. That error path starts every message with the metafile
 * name, the record index, the record name and the type.
 */
#include "platform/graphics/emf/EmfRecordView.h"

#include <cstring>

namespace folion::platform::gfx {

std::string emfRecordContext(std::string_view source, std::size_t index, std::uint32_t type) {
  return std::string(source) + ": record " + std::to_string(index) + " (" + emfRecordName(type) + ", type " +
         std::to_string(type) + "): ";
}

float EmfRecordView::f32(std::size_t at) const {
  const std::uint32_t bits = u32(at);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string_view EmfRecordView::bytes(std::size_t at, std::uint64_t count, std::uint64_t unit) const {
  // The product is checked before it is formed. With unit 8 and count 2^61, count × unit would
  // wrap to 0 and pass the size test below; here it is reported as UINT64_MAX bytes instead.
  if (unit != 0 && count > (UINT64_MAX / unit)) outOfRange(at, UINT64_MAX);
  const std::uint64_t n = count * unit;
  // at > size is tested first so that the subtraction cannot wrap.
  if (at > FData.size() || FData.size() - at < n) outOfRange(at, n);
  return FData.substr(at, static_cast<std::size_t>(n));
}

void EmfRecordView::fail(const std::string& what) const {
  // A record shorter than four bytes has no type field, and reading it would call fail again. Type
  // 0 is named instead.
  throw EMetafileError(emfRecordContext(FSource, FIndex, FData.size() >= 4 ? type() : 0) + what);
}

void EmfRecordView::outOfRange(std::uint64_t at, std::uint64_t n) const {
  fail(std::to_string(n) + " bytes at offset " + std::to_string(at) + " lie outside the record of " +
       std::to_string(FData.size()) + " bytes");
}

}  // namespace folion::platform::gfx
