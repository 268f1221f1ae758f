/*
 * Maps the stored ordinal of a numbering style to its code-33 mode and back through one table, and
 * decides which modes count. It renders a number as decimal, roman, letter or zero-led text, and
 * FormatNumber picks the renderer by mode.
 */
#include "wp/model/styles/NumberFormat.h"

#include <array>
#include <string>

namespace folion::wp {
namespace {

// Row i of the table must hold the style with ordinal i, because NumberStyleToMode indexes the
// table by the ordinal directly.
struct TModeRow {
  TVoNumberStyle style;
  int mode;
};
// Ordinal ↔ code 33.
constexpr std::array<TModeRow, voNumberStyleCount> kModes{{
    {TVoNumberStyle::vo_none, vonm::None},
    {TVoNumberStyle::vo_bullet, vonm::Bullet},
    {TVoNumberStyle::vo_circle, vonm::Circle},
    {TVoNumberStyle::vo_1, vonm::Decimal},
    {TVoNumberStyle::vo_lg_i, vonm::UpperRoman},
    {TVoNumberStyle::vo_i, vonm::LowerRoman},
    {TVoNumberStyle::vo_lg_a, vonm::UpperLetter},
    {TVoNumberStyle::vo_a, vonm::LowerLetter},
    {TVoNumberStyle::vo_1st, vonm::Ordinal},
    {TVoNumberStyle::vo_One, vonm::Cardinal},
    {TVoNumberStyle::vo_First, vonm::OrdinalText},
    {TVoNumberStyle::vo_unicode, vonm::Unicode},
    {TVoNumberStyle::vo_char, vonm::Char},
    {TVoNumberStyle::vo_01, vonm::DecimalZero},
}};

// std::to_string yields only ASCII digits and '-', which widen one to one to char16_t.
std::u16string decimal(long long n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

int NumberStyleToMode(TVoNumberStyle s) noexcept {
  auto i = static_cast<std::size_t>(s);
  // Ordinals past the table read as None.
  return i < kModes.size() ? kModes[i].mode : vonm::None;
}

TVoNumberStyle ModeToNumberStyle(int mode) noexcept {
  // Linear search; the first row with the mode wins.
  for (const TModeRow& r : kModes)
    if (r.mode == mode) return r.style;
  return TVoNumberStyle::vo_none;
}

// Of the named modes, None, Decimal to Ordinal and DecimalZero count; Cardinal, OrdinalText,
// Unicode, Char, Circle and Bullet do not.
bool NumberModeCounts(int mode) noexcept { return (mode < 7 || mode >= 20) && mode != vonm::Bullet; }

std::u16string RomanNumber(int n, bool upper) {
  if (n < 1) return {};
  if (n > voMaxRomanNumber) return decimal(n);
  static constexpr std::array<std::pair<int, const char*>, 13> kPairs{{{1000, "M"},
                                                                       {900, "CM"},
                                                                       {500, "D"},
                                                                       {400, "CD"},
                                                                       {100, "C"},
                                                                       {90, "XC"},
                                                                       {50, "L"},
                                                                       {40, "XL"},
                                                                       {10, "X"},
                                                                       {9, "IX"},
                                                                       {5, "V"},
                                                                       {4, "IV"},
                                                                       {1, "I"}}};
  std::u16string out;
  // Greedy over the pairs, largest first: 1994 takes M, CM, XC and IV, giving "MCMXCIV".
  for (const auto& [value, text] : kPairs) {
    while (n >= value) {
      // The table holds uppercase ASCII; lowercase adds the fixed 'a' − 'A' offset to each letter.
      for (const char* p = text; *p; ++p) out.push_back(static_cast<char16_t>(upper ? *p : *p + ('a' - 'A')));
      n -= value;
    }
  }
  return out;
}

std::u16string LetterNumber(int n, bool upper) {
  if (n < 1) return {};
  // Wraps every 702 = 26 + 26·26 values, so 703 shows as "A" again.
  n = (n - 1) % 702 + 1;
  const char16_t base = upper ? u'A' : u'a';
  if (n <= 26) return std::u16string(1, static_cast<char16_t>(base + n - 1));
  // Two letters for 27–702: 27 gives AA, 52 gives AZ, 53 gives BA and 702 gives ZZ.
  n -= 27;
  return {static_cast<char16_t>(base + n / 26), static_cast<char16_t>(base + n % 26)};
}

// The zero is added whatever the length: 5 gives "05", 12 gives "012".
std::u16string DecimalZeroNumber(int n) { return u"0" + decimal(n); }

std::u16string FormatNumber(int mode, int n) {
  switch (mode) {
    case vonm::Decimal:
      return decimal(n);
    case vonm::UpperRoman:
      return RomanNumber(n, true);
    case vonm::LowerRoman:
      return RomanNumber(n, false);
    case vonm::UpperLetter:
      return LetterNumber(n, true);
    case vonm::LowerLetter:
      return LetterNumber(n, false);
    case vonm::DecimalZero:
      return DecimalZeroNumber(n);
    // Every other mode, None, Ordinal and the bullet modes included, gives an empty string.
    default:
      return {};
  }
}

}  // namespace folion::wp
