#include "pdfengine/EngineText.h"

#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstring>

namespace folion::pdf {

namespace {
// Length of the character at `pos`: a surrogate pair stays together.
std::size_t charUnits(std::u16string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && platform::isHighSurrogate(text[pos]) && platform::isLowSurrogate(text[pos + 1]))
    return 2;
  return 1;
}
}  // namespace

void copyToRecordField(char* field, std::size_t fieldBytes, std::u16string_view text, std::size_t maxChars) {
  if (fieldBytes == 0) return;
  std::memset(field, 0, fieldBytes);
  const std::size_t maxBytes = fieldBytes - 1;
  std::size_t used = 0;
  for (std::size_t pos = 0; pos < text.size() && pos < maxChars;) {
    const std::size_t units = charUnits(text, pos);
    if (pos + units > maxChars) break;
    const std::string bytes = platform::utf16ToSystem(text.substr(pos, units));
    if (used + bytes.size() > maxBytes) break;
    std::memcpy(field + used, bytes.data(), bytes.size());
    used += bytes.size();
    pos += units;
  }
}

std::u16string engineTextToUtf16(LumoText text, bool unicode) {
  if (!text) return {};
  if (unicode) return std::u16string(static_cast<const char16_t*>(text));
  return platform::systemToUtf16(static_cast<const char*>(text));
}

MappedSystemText::MappedSystemText(std::u16string_view text) : FUnits(text.size()) {
  // Character by character, so that every character's bytes are known; for the stateless
  // 8-bit code pages this is the same byte sequence as converting the whole text at once.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t units = charUnits(text, pos);
    FByteStarts.push_back(FBytes.size());
    FUnitStarts.push_back(pos);
    FBytes += platform::utf16ToSystem(text.substr(pos, units));
    pos += units;
  }
}

std::size_t MappedSystemText::unitIndexOfByte(std::size_t offset) const {
  if (offset >= FBytes.size()) return FUnits;
  auto it = std::upper_bound(FByteStarts.begin(), FByteStarts.end(), offset);
  return FUnitStarts[static_cast<std::size_t>(it - FByteStarts.begin()) - 1];
}

}  // namespace folion::pdf
