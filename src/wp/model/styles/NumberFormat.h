#pragma once
// Number modes of numbering styles: the persistent ordinal of TVoNumberStyle (basic style numbers
// 1–13, stored in files) and the code-33 value that paragraphs and styles carry, in one table;
// and the text of a number in a mode.
#include <cstdint>
#include <string>

namespace folion::wp {

enum class TVoNumberStyle : std::uint8_t {
  vo_none = 0,
  vo_bullet = 1,
  vo_circle = 2,
  vo_1 = 3,
  vo_lg_i = 4,
  vo_i = 5,
  vo_lg_a = 6,
  vo_a = 7,
  vo_1st = 8,
  vo_One = 9,
  vo_First = 10,
  vo_unicode = 11,
  vo_char = 12,
  vo_01 = 13,
};
inline constexpr int voNumberStyleCount = 14;

// Code-33 values with a name.
namespace vonm {
inline constexpr int None = 0, Decimal = 1, UpperRoman = 2, LowerRoman = 3, UpperLetter = 4, LowerLetter = 5,
                     Ordinal = 6, Cardinal = 7, OrdinalText = 8, Unicode = 15, Char = 16, Circle = 19,
                     DecimalZero = 23, Bullet = 24;
}

// Numbers above this are shown in decimal in the roman modes: a file may ask for any start.
inline constexpr int voMaxRomanNumber = 3999;

int NumberStyleToMode(TVoNumberStyle s) noexcept;
// Unknown code values read as vo_none.
TVoNumberStyle ModeToNumberStyle(int mode) noexcept;
// Counting modes number 1, 2, 3, …; the others give every paragraph 1.
bool NumberModeCounts(int mode) noexcept;

std::u16string RomanNumber(int n, bool upper);  // "" for n < 1
std::u16string LetterNumber(int n, bool upper);  // bijective over 702 values; "" for n < 1
// The decimal-with-leading-zero mode: "0" and the decimal number (12 → "012").
std::u16string DecimalZeroNumber(int n);
// The text of n in code-33 mode `mode`; modes without a number text give "".
std::u16string FormatNumber(int mode, int n);

}  // namespace folion::wp
