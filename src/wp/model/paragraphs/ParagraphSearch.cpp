// Character classes at positions, text search and comparison on a paragraph.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/text/CaseMapping.h"
#include "wp/model/paragraphs/CharClasses.h"

#include <cmath>

namespace folion::wp {

namespace {

// Case-folds one UTF-16 unit. A fold that yields a code point beyond the BMP cannot fit in one
// unit, so the unit is kept as it is, and folded comparisons stay one unit against one unit.
char16_t fold(char16_t c) {
  const char32_t f = platform::foldCaseChar(c);
  return f < 0x10000 ? static_cast<char16_t>(f) : c;
}

// Exact equality is tried first. Folding runs only when ignoreCase is set and the raw units
// differ.
bool sameChar(char16_t a, char16_t b, bool ignoreCase) { return a == b || (ignoreCase && fold(a) == fold(b)); }

// Parses blanks, sign, digits with one decimal separator, blanks. Returns NaN when not a number.
double parseNumber(std::u16string_view s, char16_t decSep) {
  std::size_t i = 0;
  while (i < s.size() && voIsSpace(s[i])) ++i;
  double sign = 1;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) sign = s[i++] == u'-' ? -1 : 1;
  // While scale is 0, digits build the integer part. After the separator, scale is the weight of
  // the next digit. Example with decSep ',' on "-1,25": sign -1, v 1, scale 0.1, then v 1.2 with
  // scale 0.01, then v 1.25, giving -1.25.
  double v = 0, scale = 0;
  bool digits = false;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      digits = true;
      if (scale == 0) v = v * 10 + (c - u'0');
      else {
        v += (c - u'0') * scale;
        scale /= 10;
      }
    } else if (c == decSep && scale == 0) {
      // Only the first separator opens the fraction. A second one falls to the break, and the
      // trailing check below then rejects it: "1.2.3" gives NaN. ".5" gives 0.5 and "5." gives 5.
      scale = 0.1;
    } else {
      break;
    }
  }
  while (i < s.size() && voIsSpace(s[i])) ++i;
  // Empty or all-blank input, a lone sign or separator, or any non-blank text left after the
  // number all give NaN. "- 5" also fails, because the blank after the sign stops the digit loop.
  if (!digits || i != s.size()) return std::nan("");
  return sign * v;
}

}  // namespace

// Each generated predicate returns false for a position outside [0, CharCount()) instead of
// reading there.
#define FOLION_CHAR_CLASS(name, fn)                                       \
  bool TParagraph::name(std::int32_t pos_in_par) const {                  \
    return pos_in_par >= 0 && pos_in_par < CharCount() && fn(CharItem(pos_in_par)); \
  }
FOLION_CHAR_CLASS(IsSpace, voIsSpace)
FOLION_CHAR_CLASS(IsLinkDelimiter, voIsLinkDelimiter)
FOLION_CHAR_CLASS(IsPunctation, voIsPunctation)
FOLION_CHAR_CLASS(IsUppercase, voIsUppercase)
FOLION_CHAR_CLASS(IsLowercase, voIsLowercase)
FOLION_CHAR_CLASS(IsNonABC, voIsNonABC)
FOLION_CHAR_CLASS(IsRTL, voIsRTL)
FOLION_CHAR_CLASS(IsNum, voIsDigit)
#undef FOLION_CHAR_CLASS

bool TParagraph::IsWordDelimiter(std::int32_t pos_in_par) const {
  // A position before the start or past the end counts as a delimiter, so a word touching either
  // end of the paragraph ends there.
  if (pos_in_par < 0 || pos_in_par >= CharCount()) return true;
  const char16_t c = CharItem(pos_in_par);
  // Out of range is "no digit", so the '.' in "5." at the paragraph's end stays a delimiter.
  auto digitAt = [&](std::int32_t i) { return i >= 0 && i < CharCount() && CharItem(i) >= u'0' && CharItem(i) <= u'9'; };
  // "1.5" and "1,000" are one word; so is "don't".
  if ((c == u'.' || c == u',') && digitAt(pos_in_par - 1) && digitAt(pos_in_par + 1)) return false;
  // An apostrophe (ASCII or U+2019) counts as inside the word when the next character is 't' or
  // 'T' and that letter ends the text or is followed by a delimiter. In "don't" at the end of a
  // paragraph, the apostrophe has 't' after it and then the end, so it returns false.
  if ((c == u'\'' || c == 0x2019) && pos_in_par + 1 < CharCount() &&
      (CharItem(pos_in_par + 1) == u't' || CharItem(pos_in_par + 1) == u'T') &&
      (pos_in_par + 2 >= CharCount() || TVoWordDelimiters::IsDelimiter(CharItem(pos_in_par + 2))))
    return false;
  return TVoWordDelimiters::IsDelimiter(c);
}

// The whole text must parse as one number; blanks are allowed only around it.
bool TParagraph::IsNumber(char16_t DecSep) const { return !std::isnan(parseNumber(Text(), DecSep)); }

double TParagraph::AsNumber(char16_t DecSep) const {
  const double v = parseNumber(Text(), DecSep);
  // Text that is not a number reads as 0.0, so only IsNumber tells "0" apart from non-numeric
  // text.
  return std::isnan(v) ? 0.0 : v;
}

std::int32_t TParagraph::QuickFind(std::u16string_view text, bool CompareAsLowercase, std::int32_t StartPos,
                                   char16_t WildChar) const {
  const std::u16string& s = FChars.Text();
  // An empty pattern, or one longer than the text, finds nothing. This also keeps `last` below
  // from wrapping around as an unsigned value.
  if (text.empty() || text.size() > s.size()) return -1;
  const std::size_t last = s.size() - text.size();
  // A negative StartPos starts at 0. Text of 5 units and a pattern of 2 try starts 0 to 3; a
  // StartPos above `last` returns -1 at once.
  for (std::size_t i = static_cast<std::size_t>(std::max(StartPos, 0)); i <= last; ++i) {
    std::size_t k = 0;
    // A pattern unit equal to WildChar matches any character, unless WildChar is 0. Case folding
    // applies only when CompareAsLowercase is set.
    while (k < text.size() && ((WildChar != 0 && text[k] == WildChar) || sameChar(s[i + k], text[k], CompareAsLowercase)))
      ++k;
    if (k == text.size()) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t TParagraph::PosOf(std::u16string_view text, std::int32_t StartPos, bool CaseSensitive) const {
  // The case flag is inverted to fit QuickFind's ignore-case parameter.
  return QuickFind(text, !CaseSensitive, StartPos);
}

bool TParagraph::HasText(std::u16string_view text, bool CaseSensitive, bool AlsoCheckChildren) const {
  if (QuickFind(text, !CaseSensitive, 0) >= 0) return true;
  if (!AlsoCheckChildren) return false;
  // Descendants are visited from the first child by Next() and stop at the paragraph
  // NextSkipChildren() returns.
  const TParagraph* end = NextSkipChildren();
  for (const TParagraph* p = FChildPar; p && p != end; p = p->Next())
    if (p->QuickFind(text, !CaseSensitive, 0) >= 0) return true;
  return false;
}

bool TParagraph::Compare(std::u16string_view text, std::int32_t StartIndex, bool CaseSensitive) const {
  // Bounds are checked in size_t, so start plus length cannot overflow. With 4 characters, start 2
  // and a text of 3 give 5 > 4, which returns false. An empty text matches at any start from 0 to
  // CharCount().
  if (StartIndex < 0 || static_cast<std::size_t>(StartIndex) + text.size() > static_cast<std::size_t>(CharCount()))
    return false;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (!sameChar(CharItem(StartIndex + static_cast<std::int32_t>(k)), text[k], !CaseSensitive)) return false;
  return true;
}

bool TParagraph::StartWith(std::u16string_view text, bool CaseSensitive) const { return Compare(text, 0, CaseSensitive); }

int TParagraph::ComparePar(const TParagraph& SecondPar, bool CompareAsNumber, bool CompareIgnoreCase,
                           bool CompareIgnoreSpace) const {
  auto prepare = [&](const TParagraph& p) {
    std::u16string t = p.Text();
    // Blanks are removed before folding, so "1 000" compares as "1000".
    if (CompareIgnoreSpace) std::erase_if(t, [](char16_t c) { return voIsSpace(c); });
    if (CompareIgnoreCase)
      for (char16_t& c : t) c = fold(c);
    return t;
  };
  const std::u16string a = prepare(*this), b = prepare(SecondPar);
  if (CompareAsNumber) {
    // Numbers are parsed with '.' only, after the preparation. If either side is not a number, the
    // prepared texts are compared instead.
    const double x = parseNumber(a, u'.'), y = parseNumber(b, u'.');
    if (!std::isnan(x) && !std::isnan(y)) return x < y ? -1 : (x > y ? 1 : 0);
  }
  // The comparison orders by UTF-16 unit values, and the result is reduced to -1, 0 or 1.
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool TParagraph::ContainsText(bool IgnoreObjects) const {
  // Without IgnoreObjects, any character counts, including object placeholders.
  if (!IgnoreObjects) return CharCount() > 0;
  for (char16_t c : FChars.Text())
    if (!isNonTextChar(c)) return true;
  return false;
}

bool TParagraph::Empty(bool ExceptForObjects, bool ExceptForWhiteSpace) const {
  // A paragraph with no characters is empty. Otherwise each character is skipped only by an
  // exception that is switched on.
  for (char16_t c : FChars.Text()) {
    if (ExceptForObjects && isNonTextChar(c)) continue;
    if (ExceptForWhiteSpace && voIsSpace(c)) continue;
    return false;
  }
  return true;
}

bool TParagraph::IsEmptyWithEmptyChildren() const {
  if (CharCount() != 0) return false;
  // Every paragraph in the subtree, at any depth, must have no characters as well.
  const TParagraph* end = NextSkipChildren();
  for (const TParagraph* p = FChildPar; p && p != end; p = p->Next())
    if (p->CharCount() != 0) return false;
  return true;
}

bool TParagraph::IsNonSpace() const {
  // True on the first character that is neither an object placeholder nor a blank.
  for (char16_t c : FChars.Text())
    if (!isNonTextChar(c) && !voIsSpace(c)) return true;
  return false;
}

}  // namespace folion::wp
