/*
 * Classifies single UTF-16 code units, answering ASCII cases directly before asking ICU for
 * Unicode properties. Word delimiters come from a process-wide table of 256 atomic flags, filled
 * with defaults on first use, changed by SetDelimiter and restored by ResetDefaults. Codes above
 * 255 follow a fixed rule instead.
 */
#include "wp/model/paragraphs/CharClasses.h"

#include <array>
#include <atomic>

#include <unicode/uchar.h>

namespace folion::wp {

bool voIsSpace(char16_t c) noexcept {
  // ASCII blanks and the no-break space are answered directly; every other code unit falls to
  // ICU's white-space property.
  if (c == u' ' || c == u'\t' || c == 0x0A || c == 0x0B || c == 0x0D || c == 0xA0) return true;
  return u_isUWhiteSpace(c) != 0;
}

bool voIsPunctation(char16_t c) noexcept {
  // In ASCII, every printable character that is neither a letter nor a digit counts, so symbols
  // such as '+' and '$' are included; above ASCII only ICU's punctuation categories count.
  if (c < 0x80) return (c > 32 && c < 127) && !((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
  return u_ispunct(c) != 0;
}

bool voIsUppercase(char16_t c) noexcept { return u_isUUppercase(c) != 0; }
bool voIsLowercase(char16_t c) noexcept { return u_isULowercase(c) != 0; }
// True for anything ICU does not call a letter or digit, including spaces and controls.
bool voIsNonABC(char16_t c) noexcept { return u_isalnum(c) == 0; }
bool voIsDigit(char16_t c) noexcept { return u_isdigit(c) != 0; }

bool voIsRTL(char16_t c) noexcept {
  const auto dir = u_charDirection(c);
  // Only the strong right-to-left classes count; digits and neutral characters give false.
  return dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC;
}

bool voIsLinkDelimiter(char16_t c) noexcept {
  // Codes up to 32 cover the control and placeholder codes as well as the space.
  if (c <= 32) return true;
  switch (c) {
    case u'"': case u'\'': case u'<': case u'>': case u'(': case u')': case u'[': case u']':
    case u'{': case u'}': case 0xA0: case 0xAB: case 0xBB: case 0x2018: case 0x2019:
    case 0x201C: case 0x201D:
      return true;
    default:
      return voIsSpace(c);
  }
}

namespace {

using DelimiterTable = std::array<std::atomic<bool>, 256>;

bool defaultDelimiter(unsigned c) {
  // Up to 64 every code except the digits is a delimiter (the space, ASCII punctuation, '@');
  // above 64 only the listed codes are, so letters never are.
  if (c <= 64) return !(c >= '0' && c <= '9');
  switch (c) {
    case '[': case '\\': case ']': case '_': case '{': case '}': case '~':
    case 130: case 132: case 133: case 139: case 145: case 146: case 147: case 148:
    case 155: case 160: case 171: case 187:
      return true;
    default:
      return false;
  }
}

DelimiterTable& delimiterTable() {
  // Built once (thread-safe static init); entries change atomically afterwards.
  static DelimiterTable table;
  static const bool filled = [] {
    for (unsigned i = 0; i < 256; ++i) table[i].store(defaultDelimiter(i), std::memory_order_relaxed);
    return true;
  }();
  (void)filled;
  return table;
}

}  // namespace

bool TVoWordDelimiters::IsDelimiter(char16_t c) noexcept {
  // Codes under 256 read the editable table; higher codes follow the fixed rule, which no setter
  // changes.
  if (c < 256) return delimiterTable()[c].load(std::memory_order_relaxed);
  return c == 733 || (c >= 8211 && c <= 8260);
}

void TVoWordDelimiters::SetDelimiter(char16_t c, bool isDelimiter) noexcept {
  if (c <= 254) delimiterTable()[c].store(isDelimiter, std::memory_order_relaxed);
}

void TVoWordDelimiters::ResetDefaults() noexcept {
  auto& t = delimiterTable();
  // Writes the same defaults as first use, undoing every change made through SetDelimiter.
  for (unsigned i = 0; i < 256; ++i) t[i].store(defaultDelimiter(i), std::memory_order_relaxed);
}

}  // namespace folion::wp
