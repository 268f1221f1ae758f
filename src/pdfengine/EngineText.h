#pragma once
// Text as it crosses to and from an engine library: UTF-16 for a Unicode library, else 8-bit in
// the system code page. Engine text is untrusted in form (a null pointer reads as empty).

#include "pdfengine/LumoContract.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folion::pdf {

// Writes text into a fixed 8-bit field of the init record: at most maxChars UTF-16 units and at
// most fieldBytes - 1 bytes, cut only at a character boundary, always zero-terminated, rest zero.
void copyToRecordField(char* field, std::size_t fieldBytes, std::u16string_view text, std::size_t maxChars);

// Reads a zero-terminated text that an engine passed: UTF-16 when `unicode`, else system code page.
std::u16string engineTextToUtf16(LumoText text, bool unicode);

// 8-bit text in the system code page together with where each character starts, so that an
// address the engine returns into the bytes maps back to a position in the UTF-16 original.
class MappedSystemText {
public:
  explicit MappedSystemText(std::u16string_view text);
  const std::string& bytes() const noexcept { return FBytes; }
  // UTF-16 index of the character containing byte `offset` (the text length at the end).
  std::size_t unitIndexOfByte(std::size_t offset) const;

private:
  std::string FBytes;
  std::vector<std::size_t> FByteStarts;  // per character
  std::vector<std::size_t> FUnitStarts;  // per character
  std::size_t FUnits = 0;
};

}  // namespace folion::pdf
