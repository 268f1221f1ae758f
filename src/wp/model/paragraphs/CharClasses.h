#pragma once
// Character classes of single UTF-16 code units, as the paragraph, the cursor and search ask
// them. Unicode properties come from ICU so the answers do not depend on the process locale.

#include <cstdint>

namespace folion::wp {

bool voIsSpace(char16_t c) noexcept;        // blanks, tab, line separators, no-break space
bool voIsPunctation(char16_t c) noexcept;   // Unicode punctuation and symbols in the ASCII range
bool voIsUppercase(char16_t c) noexcept;
bool voIsLowercase(char16_t c) noexcept;
bool voIsNonABC(char16_t c) noexcept;       // neither a letter nor a digit
bool voIsRTL(char16_t c) noexcept;          // strong right-to-left (Hebrew, Arabic, …)
bool voIsDigit(char16_t c) noexcept;        // decimal digit of any script
// Characters that end an automatically detected link: blanks, placeholders, quotes and brackets.
bool voIsLinkDelimiter(char16_t c) noexcept;

// The process-wide word-delimiter table: 256 flags for the codes 0–255; above that only 733
// and 8211–8260 are delimiters. Reads are lock-free; the table starts with its defaults.
class TVoWordDelimiters {
public:
  static bool IsDelimiter(char16_t c) noexcept;
  // Changes one entry (codes 0–254; others are ignored).
  static void SetDelimiter(char16_t c, bool isDelimiter) noexcept;
  static void ResetDefaults() noexcept;
};

}  // namespace folion::wp
