/*
 * Converts text between the engine's UTF-16 and the host's wire form, chosen by FUnicode: UTF-16
 * units as they are, or the system code page through the platform conversions.
 */
#include "convello/LibraryText.h"

#include "platform/text/CodePage.h"

#include <cstring>

namespace folion::convello {

std::u16string LibraryText::decode(const void* text) const {
  if (text == nullptr) return {};
  if (FUnicode) return std::u16string(static_cast<const char16_t*>(text));
  return platform::systemToUtf16(static_cast<const char*>(text));
}

std::u16string LibraryText::decode(const void* text, std::int32_t length) const {
  if (text == nullptr || length <= 0) return decode(text);
  // `length` counts characters in the wire form, so the Unicode copy takes twice that many bytes.
  const auto count = static_cast<std::size_t>(length);
  if (FUnicode) {
    std::u16string out(count, u'\0');
    std::memcpy(out.data(), text, count * 2);  // the host's buffer need not be aligned
    return out;
  }
  return platform::systemToUtf16(std::string_view(static_cast<const char*>(text), count));
}

std::string LibraryText::encode(std::u16string_view text) const {
  if (FUnicode) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
  }
  std::string bytes = platform::utf16ToSystem(text);
  bytes.push_back('\0');
  return bytes;
}

// In the 8-bit form the offset is the byte length of the first `index` characters converted back,
// since one character can take several bytes.
std::size_t LibraryText::wireOffset(const void* text, std::size_t index) const {
  if (FUnicode || text == nullptr) return index;
  const std::u16string all = decode(text);
  return platform::utf16ToSystem(std::u16string_view(all).substr(0, std::min(index, all.size()))).size();
}

}  // namespace folion::convello
