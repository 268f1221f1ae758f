#pragma once
// Text as it crosses the library boundary: UTF-16 in the Unicode build, 8-bit in the system code
// page in the other. The engine holds UTF-16 and asks this class for the wire form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace folion::convello {

class LibraryText {
public:
  explicit LibraryText(bool unicode) noexcept : FUnicode(unicode) {}
  bool unicode() const noexcept { return FUnicode; }

  // Zero-terminated wire text → UTF-16; null is empty.
  std::u16string decode(const void* text) const;
  // Wire text of `length` units (zero-terminated when `length` <= 0) → UTF-16.
  std::u16string decode(const void* text, std::int32_t length) const;
  // The wire form of `text`, zero-terminated (an extra 0 unit in the Unicode form).
  std::string encode(std::u16string_view text) const;
  // Offset in wire units of the character at UTF-16 index `index` of decode(text).
  std::size_t wireOffset(const void* text, std::size_t index) const;
  std::size_t unitSize() const noexcept { return FUnicode ? 2 : 1; }

private:
  bool FUnicode;
};

}  // namespace folion::convello
