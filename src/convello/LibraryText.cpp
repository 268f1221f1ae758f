#include "convello/LibraryText.h"

#include "platform/text/CodePage.h"

namespace folion::convello {

std::u16string LibraryText::decode(const void* text) const {
  if (text == nullptr) return {};
  if (FUnicode) return std::u16string(static_cast<const char16_t*>(text));
  return platform::systemToUtf16(static_cast<const char*>(text));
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

std::size_t LibraryText::wireOffset(const void* text, std::size_t index) const {
  if (FUnicode || text == nullptr) return index;
  const std::u16string all = decode(text);
  return platform::utf16ToSystem(std::u16string_view(all).substr(0, std::min(index, all.size()))).size();
}

}  // namespace folion::convello
