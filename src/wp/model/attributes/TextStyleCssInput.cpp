// CSS into attribute codes: the mapping back from what AGet_CSS writes, and single HTML tag
// parameters. Unknown properties and unreadable values are skipped; the holder keeps what it had.
#include "wp/model/attributes/TextStyle.h"

#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/CssValues.h"
#include "wp/model/attributes/HTMLTagParams.h"
#include "wp/model/attributes/RTFProps.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace folion::wp {
namespace {

constexpr int kDefaultFontSize = 1200;  // 1/100 pt, what "em" and percentages refer to without a size

std::string lower(std::string_view s) { return platform::asciiLower(s); }

// The four sides in CSS order for shorthands: top, right, bottom, left.
struct CssSide {
  const char* Name;
  TOneBorderType Side;
  int FlagBit, TypeCode, ColorCode, WidthCode, PaddingCode;
};
// An index into this table is the side number that ASetCssBorderSide takes. It also lines up with
// the order of boxValues' result, so padding shorthands can use PaddingCode directly.
constexpr std::array<CssSide, 4> kCssSides = {{
    {"top", TOneBorderType::BlTop, 2, voat::BorderTypeT, voat::BorderColorT, voat::BorderWidthT, voat::PaddingTop},
    {"right", TOneBorderType::BlRight, 4, voat::BorderTypeR, voat::BorderColorR, voat::BorderWidthR, voat::PaddingRight},
    {"bottom", TOneBorderType::BLBottom, 8, voat::BorderTypeB, voat::BorderColorB, voat::BorderWidthB, voat::PaddingBottom},
    {"left", TOneBorderType::BlLeft, 1, voat::BorderTypeL, voat::BorderColorL, voat::BorderWidthL, voat::PaddingLeft},
}};

// 1–4 values of a box shorthand spread over top, right, bottom, left.
std::optional<std::array<std::string, 4>> boxValues(std::string_view value) {
  // Example: "1pt 2pt 3pt" gives top 1pt, right 2pt, bottom 3pt, left 2pt. No words, or more than
  // four, fails.
  std::vector<std::string> w = CssWords(value);
  if (w.empty() || w.size() > 4) return std::nullopt;
  if (w.size() == 1) return std::array<std::string, 4>{w[0], w[0], w[0], w[0]};
  if (w.size() == 2) return std::array<std::string, 4>{w[0], w[1], w[0], w[1]};
  if (w.size() == 3) return std::array<std::string, 4>{w[0], w[1], w[2], w[1]};
  return std::array<std::string, 4>{w[0], w[1], w[2], w[3]};
}

// Trims spaces and one leading '+'. The rest must be a whole decimal int: " +12 " gives 12, "-3"
// gives -3, and "12px" or an overflowing number gives nullopt.
std::optional<int> parseInt(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Matches case-insensitively. The codes match the order AGet_CSS writes: 0 left, 1 center, 2
// right, 3 justify, and -1 for anything else.
int alignmentOf(std::string_view v) {
  const std::string a = lower(v);
  if (a == "left" || a == "start") return 0;
  if (a == "center" || a == "middle") return 1;
  if (a == "right" || a == "end") return 2;
  if (a == "justify") return 3;
  return -1;
}

// 0 top, 1 middle, 2 bottom, and -1 for unknown values, such as the script keywords handled by the
// caller.
int vertAlignmentOf(std::string_view v) {
  const std::string a = lower(v);
  if (a == "top") return 0;
  if (a == "middle" || a == "center") return 1;
  if (a == "bottom") return 2;
  return -1;
}

// Border type as AGet_CSS writes it: 2 double, 1 any other drawn line.
int borderTypeOf(std::string_view v) {
  // 0 means none or hidden. -1 means the word is not a line style, which lets ASetCssBorderSide
  // test it next as a colour or a width.
  const std::string s = lower(v);
  if (s == "double") return 2;
  if (s == "solid" || s == "dotted" || s == "dashed" || s == "groove" || s == "ridge" || s == "inset" ||
      s == "outset")
    return 1;
  if (s == "none" || s == "hidden") return 0;
  return -1;
}

// A CSS number without a unit: points where a font size is expected, inches elsewhere (what
// the HTML reader's CSS parser does). Tag parameters keep their pixels.
bool unitless(std::string_view v) {
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  // Only the last non-space character is checked: "12" and "1.5" count as unitless, while "12pt"
  // and "50%" do not.
  return !v.empty() && (std::isdigit(static_cast<unsigned char>(v.back())) || v.back() == '.');
}

}  // namespace

// The name matches ASCII case-insensitively, and the first matching entry wins when names repeat.
std::optional<std::string> TVoHTMLTagParamList::GetParam(std::string_view name) const {
  for (const auto& [n, v] : FParams)
    if (platform::asciiLower(n) == platform::asciiLower(name)) return v;
  return std::nullopt;
}

int TVoTextStyle::CssFontSizeBase() const {
  int size = 0;
  // Reads the holder's own or inherited size. Unset or non-positive sizes fall back to 1200
  // (12pt).
  return AGetInherited(voat::CharFontSize, size) && size > 0 ? size : kDefaultFontSize;
}

// Keywords set fixed sizes. Otherwise a percentage is taken of the base: with base 1200, "150%"
// gives 1800. A length is converted to points with base/100 passed as the reference size. The
// result is rounded to 1/100 pt.
bool TVoTextStyle::ASetCssFontSize(std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, int>, 7> kKeywords = {{
      {"xx-small", 750}, {"x-small", 1000}, {"small", 1200}, {"medium", 1350},
      {"large", 1800}, {"x-large", 2400}, {"xx-large", 3600},
  }};
  const std::string v = lower(value);
  for (auto [name, size] : kKeywords)
    if (v == name) {
      ASet(voat::CharFontSize, size);
      return true;
    }
  const double base = CssFontSizeBase();
  double size = 0;
  if (std::optional<int> pc = CssPercent(v))
    size = base * *pc / 100.0;
  else if (std::optional<double> pt = CssLengthToPoints(v, base / 100.0))
    size = *pt * 100.0;
  else
    return false;
  // Character values hold 0…65535; a size of nothing is no size.
  const long r = std::lround(size);
  // For example "0.001pt" becomes 0.1 and rounds to 0, so it is rejected and the old size stays.
  if (r <= 0 || r > 65534) return false;
  ASet(voat::CharFontSize, static_cast<int>(r));
  return true;
}

void TVoTextStyle::ASetCssStyleBit(TOneWrtStyle bit, bool on) {
  // Always sets a definite true or false for the bit, never leaves it as it was.
  ASetCharStyle(on ? TThreeState::tsTRUE : TThreeState::tsFALSE, styleBit(bit));
}

bool TVoTextStyle::ASetCssColor(int code, std::string_view value) {
  std::optional<std::uint32_t> c = CssColor(value);
  if (!c) return false;
  ASetColor(code, *c);
  return true;
}

bool TVoTextStyle::ASetCssLength(int code, std::string_view value, int basis) {
  // CssFontSizeBase is in 1/100 pt, and dividing by 5 gives twips: 1200 gives 240 twips. That
  // value is passed as the font size that relative units refer to.
  std::optional<int> tw = CssLengthToTwips(value, CssFontSizeBase() / 5);
  if (tw) {
    const long long v = static_cast<long long>(*tw) + basis;
    // The sum of value and basis must fit a signed 24-bit value. Otherwise nothing is stored.
    if (v < -8388608 || v > 8388607) return false;
    ASet(code, static_cast<int>(v));
    return true;
  }
  return false;
}

bool TVoTextStyle::ASetCssBoxLength(int code, std::string_view value) {
  // A bare number is taken as inches, so "1" becomes "1in".
  return ASetCssLength(code, unitless(value) ? std::string(value) + "in" : std::string(value));
}

// Words are tested in order: line style, then colour, then a non-negative length, then thin,
// medium or thick (15, 45 or 75 twips). A word whose kind is already filled falls through to the
// keyword test, so a repeated style word fails. Any failure returns before the holder changes.
bool TVoTextStyle::ASetCssBorderSide(int side, std::string_view value) {
  const CssSide& s = kCssSides[static_cast<std::size_t>(side)];
  std::optional<int> width, type, color;
  for (const std::string& w : CssWords(value)) {
    if (int t = borderTypeOf(w); t >= 0 && !type) {
      type = t;
    } else if (std::optional<std::uint32_t> c = CssColor(w); c && !color) {
      // Colours are stored as indexes added to the colour table. An undefined colour becomes -1,
      // which later deletes the side's colour code.
      color = *c == voUndefinedColor ? -1 : FRTFProps->AddColor(*c);
    } else if (std::optional<int> tw = CssLengthToTwips(w); tw && !width && *tw >= 0) {
      width = *tw;
    } else {
      const std::string lw = lower(w);
      if (lw == "thin") width = 15;
      else if (lw == "medium") width = 45;
      else if (lw == "thick") width = 75;
      else return false;
    }
  }
  int flags = 0;
  AGet(voat::BorderFlags, flags);
  // A side without a line style or with "none" has no border.
  if (!type || *type == 0 || (width && *width == 0)) {
    // Clears this side's flag bit and its per-side codes. All-sides codes are left in place.
    ASetNeutral(voat::BorderFlags, flags & ~s.FlagBit);
    ADelAllIn({s.TypeCode, s.ColorCode, s.WidthCode});
    return true;
  }
  // Per-side codes are only read while no all-sides code is set: the other drawn sides take
  // the all-sides values as their own before those go.
  int allType = 0, allColor = 0, allWidth = 0;
  const bool hasType = AGet(voat::BorderType, allType), hasColor = AGet(voat::BorderColor, allColor),
             hasWidth = AGet(voat::BorderWidth, allWidth);
  if (hasType || hasColor || hasWidth) {
    for (const CssSide& other : kCssSides) {
      if (&other == &s || !(flags & other.FlagBit)) continue;
      if (hasType) ASet(other.TypeCode, allType);
      if (hasColor) ASet(other.ColorCode, allColor);
      if (hasWidth) ASet(other.WidthCode, allWidth);
    }
  }
  // Example: the flags hold left and top, and BorderWidth is 30. Setting "border-right:2pt double"
  // gives left and top a width of 30 each and right a width of 40, and BorderWidth is then
  // deleted.
  ADelAllIn({voat::BorderType, voat::BorderColor, voat::BorderWidth});
  ASet(voat::BorderFlags, flags | s.FlagBit);
  ASet(s.TypeCode, *type);
  // With no width given the side gets 15 twips (thin).
  ASet(s.WidthCode, width.value_or(15));
  if (color && *color >= 0)
    ASet(s.ColorCode, *color);
  else
    ADel(s.ColorCode);
  return true;
}

bool TVoTextStyle::ASetCssDeclaration(std::string_view property, std::string_view value) {
  const std::string name = lower(property);
  // v is the lowercased copy for keyword tests. value keeps its case where it is stored: font
  // names and colours. Unknown or unreadable values return false.
  const std::string v = lower(value);
  if (name == "font-family") {
    const std::string family = CssFirstFamily(value);
    if (family.empty()) return false;
    // "MS Sans Serif", in any case, is replaced by Arial.
    ASetFontName(platform::utf8ToUtf16(lower(family) == "ms sans serif" ? std::string("Arial") : family));
    return true;
  }
  if (name == "mso-style-next") {
    ASetStringPropW(voatNextStyleName, platform::utf8ToUtf16(CssFirstFamily(value)));
    return true;
  }
  if (name == "mso-style-parent") {
    IVoParStyles* styles = FRTFProps->ParStyles();
    // Fails when there is no style collection or the name is not found (nr <= 0).
    const int nr = styles ? styles->FindStyleNr(platform::utf8ToUtf16(CssFirstFamily(value))) : 0;
    if (nr <= 0) return false;
    ASetBaseStyle(nr);
    return true;
  }
  // A bare number is taken as points: "12" becomes "12pt".
  if (name == "font-size") return ASetCssFontSize(unitless(value) ? std::string(value) + "pt" : std::string(value));
  if (name == "font-weight") {
    if (v == "bold" || v == "bolder") return ASetCssStyleBit(afsBold, true), true;
    if (v == "normal" || v == "lighter") return ASetCssStyleBit(afsBold, false), true;
    // Numeric weights 1–1000 are accepted, and 600 and above count as bold: 500 is not bold, 700
    // is.
    if (std::optional<int> w = parseInt(v); w && *w >= 1 && *w <= 1000) return ASetCssStyleBit(afsBold, *w >= 600), true;
    return false;
  }
  if (name == "font-style") {
    if (v == "italic" || v == "oblique") return ASetCssStyleBit(afsItalic, true), true;
    if (v == "normal") return ASetCssStyleBit(afsItalic, false), true;
    return false;
  }
  if (name == "font-variant") {
    if (v == "small-caps") return ASetCssStyleBit(afsSmallCaps, true), true;
    if (v == "normal") return ASetCssStyleBit(afsSmallCaps, false), true;
    return false;
  }
  if (name == "font") {
    std::optional<TVoCssFont> f = CssFontShorthand(value);
    if (!f) return false;
    // The shorthand resets what it leaves out.
    ASetCssStyleBit(afsItalic, f->Italic.value_or(false));
    ASetCssStyleBit(afsSmallCaps, f->SmallCaps.value_or(false));
    ASetCssStyleBit(afsBold, f->Bold.value_or(false));
    ASetCssFontSize(f->Size);
    // Goes through the line-height branch below, so the same percentage and factor rules apply.
    if (!f->LineHeight.empty()) ASetCssDeclaration("line-height", f->LineHeight);
    ASetFontName(platform::utf8ToUtf16(f->Family));
    return true;
  }
  if (name == "text-decoration" || name == "text-decoration-line") {
    bool underline = false, strike = false;
    // "underline line-through" sets both bits and "none" clears both. Overline and blink are
    // accepted but have no bit. Any other word rejects the whole declaration before a bit changes.
    for (const std::string& w : CssWords(v)) {
      if (w == "underline") underline = true;
      else if (w == "line-through") strike = true;
      else if (w != "none" && w != "overline" && w != "blink") return false;
    }
    ASetCssStyleBit(afsUnderline, underline);
    ASetCssStyleBit(afsStrikeOut, strike);
    return true;
  }
  if (name == "vertical-align") {
    // Super and sub exclude each other: setting one clears the other. Non-script values such as
    // top or middle set VertAlignment instead.
    if (v == "super") return ASetCssStyleBit(afsSub, false), ASetCssStyleBit(afsSuper, true), true;
    if (v == "sub") return ASetCssStyleBit(afsSuper, false), ASetCssStyleBit(afsSub, true), true;
    if (v == "baseline") return ASetCssStyleBit(afsSuper, false), ASetCssStyleBit(afsSub, false), true;
    if (int a = vertAlignmentOf(v); a >= 0) return ASet(voat::VertAlignment, a), true;
    return false;
  }
  if (name == "text-transform") {
    if (v == "uppercase") return ASetCssStyleBit(afsLowercaseStyle, false), ASetCssStyleBit(afsUppercaseStyle, true), true;
    if (v == "lowercase") return ASetCssStyleBit(afsUppercaseStyle, false), ASetCssStyleBit(afsLowercaseStyle, true), true;
    if (v == "none") return ASetCssStyleBit(afsUppercaseStyle, false), ASetCssStyleBit(afsLowercaseStyle, false), true;
    return false;
  }
  if (name == "visibility") {
    if (v == "hidden") return ASetCssStyleBit(afsHidden, true), true;
    if (v == "visible") return ASetCssStyleBit(afsHidden, false), true;
    return false;
  }
  // Other display values match no branch below and end as false.
  if (name == "display" && v == "none") return ASetCssStyleBit(afsHidden, true), true;
  if (name == "color") return ASetCssColor(voat::CharColor, value);
  // A block's background: the paragraph colour (character backgrounds come back the same way).
  if (name == "background-color") return ASetCssColor(voat::BGColor, value);
  if (name == "background") {
    // The first word that reads as a colour is taken. Other words, such as images or repeat
    // keywords, are skipped.
    for (const std::string& w : CssWords(value))
      if (ASetCssColor(voat::BGColor, w)) return true;
    return false;
  }
  if (name == "text-align") {
    const int a = alignmentOf(v);
    if (a < 0) return false;
    ASet(voat::Alignment, a);
    return true;
  }
  if (name == "margin-left") return ASetCssBoxLength(voat::IndentLeft, value);
  if (name == "margin-right") return ASetCssBoxLength(voat::IndentRight, value);
  if (name == "margin-top") return ASetCssBoxLength(voat::SpaceBefore, value);
  if (name == "margin-bottom") return ASetCssBoxLength(voat::SpaceAfter, value);
  if (name == "text-indent") return ASetCssBoxLength(voat::IndentFirst, value);
  if (name == "margin" || name == "padding") {
    std::optional<std::array<std::string, 4>> box = boxValues(value);
    if (!box) return false;
    // The shorthand order top, right, bottom, left maps to SpaceBefore, IndentRight, SpaceAfter,
    // IndentLeft. Padding uses the sides' PaddingCode in the same order.
    static constexpr std::array<int, 4> kMargins = {voat::SpaceBefore, voat::IndentRight, voat::SpaceAfter,
                                                    voat::IndentLeft};
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i)
      any |= ASetCssBoxLength(name == "margin" ? kMargins[i] : kCssSides[i].PaddingCode, (*box)[i]);
    // Returns true when at least one side was read. Sides that fail keep their old values.
    return any;
  }
  if (name == "line-height") {
    // A positive percentage is stored as is. "normal" deletes the code. A bare factor between 0
    // and 100 becomes a percentage: "1.5" gives 150.
    if (std::optional<int> pc = CssPercent(v)) {
      if (*pc <= 0) return false;
      ASet(voat::LineHeight, *pc);
      return true;
    }
    if (v == "normal") return ADel(voat::LineHeight), true;
    double factor = 0;
    // The fixed format allows no exponent. Trailing text such as "1.5em" leaves p short of the end
    // and is rejected.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), factor, std::chars_format::fixed);
    if (ec == std::errc() && p == v.data() + v.size() && factor > 0 && factor < 100) {
      ASet(voat::LineHeight, static_cast<int>(std::lround(factor * 100)));
      return true;
    }
    return false;  // fixed line heights have no code of their own
  }
  for (std::size_t i = 0; i < kCssSides.size(); ++i) {
    const std::string side = kCssSides[i].Name;
    if (name == "padding-" + side) return ASetCssBoxLength(kCssSides[i].PaddingCode, value);
    if (name == "border-" + side) return ASetCssBorderSide(static_cast<int>(i), value);
  }
  if (name == "border") {
    bool ok = true;
    // All four sides are attempted even after one fails. The result is true only if every side
    // succeeded.
    for (int i = 0; i < 4; ++i) ok &= ASetCssBorderSide(i, value);
    return ok;
  }
  static constexpr std::array<std::pair<std::string_view, TTabKind>, 4> kTabs = {{
      {"tabstop-left", TTabKind::tkLeft}, {"tabstop-right", TTabKind::tkRight},
      {"tabstop-center", TTabKind::tkCenter}, {"tabstop-decimal", TTabKind::tkDecimal},
  }};
  // The position may be any length CssLengthToTwips reads. A stop already at that position is
  // replaced.
  for (auto [tabName, kind] : kTabs)
    if (name == tabName) {
      std::optional<int> pos = CssLengthToTwips(value);
      if (!pos) return false;
      TabstopAdd(*pos, kind);
      return true;
    }
  return false;
}

// Without Merge, attributes and tab stops are cleared first. Declarations are then applied in
// order, so a later one overrides an earlier one, and each failing declaration is simply skipped.
void TVoTextStyle::ASetCssBuiltIn(std::string_view CssString, bool Merge) {
  const std::vector<TVoCssDeclaration> decls = CssDeclarations(CssString);
  if (!Merge) {
    AClear();
    TabstopClear();
  }
  for (const TVoCssDeclaration& d : decls) ASetCssDeclaration(d.Name, d.Value);
}

// A "style" parameter, in any case, is merged as CSS into the holder. Alignment codes read
// keywords. Every other code is parsed by the value kind of its attribute code.
bool TVoTextStyle::ASetFromHTMLTag(int code, const IVoHTMLTagParams& tag, std::string_view paramname) {
  std::optional<std::string> param = tag.GetParam(paramname);
  if (!param) return false;
  const std::string& value = *param;
  if (lower(paramname) == "style") {
    ASet_CSS(value, true);
    return true;
  }
  if (code == voat::Alignment) {
    const int a = alignmentOf(value);
    return a >= 0 && (ASet(code, a), true);
  }
  if (code == voat::VertAlignment) {
    const int a = vertAlignmentOf(value);
    return a >= 0 && (ASet(code, a), true);
  }
  using K = TVoExpectedValueForCode;
  switch (attrCodeKind(code)) {
    case K::voexCOLOR: {
      std::optional<std::uint32_t> c = CssColor(value);
      // Older pages write colours without "#".
      if (!c) {
        const std::uint32_t t = ColorTextToColor(value);
        if (t == voUndefinedColor) return false;
        c = t;
      }
      ASetColor(code, *c);
      return true;
    }
    case K::voexTW:
      return ASetCssLength(code, value);
    case K::voexPT: {
      if (code == voat::CharFontSize) {
        // <font size>: 1–7, or relative to 3 with a sign.
        static constexpr std::array<int, 7> kHtmlSizes = {800, 1000, 1200, 1400, 1800, 2400, 3600};
        // Examples: "5" gives 1800. "+2" is 3+2=5 and gives 1800. "-5" clamps to 1 and gives 800.
        // "8" fails. Anything that is not an integer, like "12pt", is read as a CSS font size.
        if (std::optional<int> n = parseInt(value); n && value.find_first_of("+-") == std::string::npos) {
          if (*n < 1 || *n > 7) return false;
          ASet(code, kHtmlSizes[static_cast<std::size_t>(*n - 1)]);
          return true;
        } else if (n) {
          const int k = std::clamp(3 + *n, 1, 7);
          ASet(code, kHtmlSizes[static_cast<std::size_t>(k - 1)]);
          return true;
        }
        return ASetCssFontSize(value);
      }
      std::optional<double> pt = CssLengthToPoints(value);
      // Other point codes are stored in 1/100 pt and must fit a signed 24-bit value.
      if (!pt || std::abs(*pt * 100) > 8388607) return false;
      ASet(code, static_cast<int>(std::lround(*pt * 100)));
      return true;
    }
    case K::voexFONT: {
      const std::string family = CssFirstFamily(value);
      if (family.empty()) return false;
      if (code == voat::CharFont)
        ASetFontName(platform::utf8ToUtf16(family));
      else
        ASet(code, FRTFProps->AddFontName(platform::utf8ToUtf16(family)));
      return true;
    }
    case K::voexSTRING:
      ASetStringProp(code, value);
      return true;
    case K::voexPERCENT: {
      std::optional<int> pc = CssPercent(value);
      // "50%" and "50" both give 50.
      if (!pc) pc = parseInt(value);
      return pc && (ASet(code, *pc), true);
    }
    case K::voexBOOL: {
      const std::string b = lower(value);
      // An empty value, or one equal to the parameter name (nowrap="nowrap"), counts as true.
      if (b.empty() || b == lower(paramname) || b == "true" || b == "1") return ASet(code, 1), true;
      if (b == "false" || b == "0") return ASet(code, 0), true;
      return false;
    }
    default: {
      // Any other code takes a plain integer within the signed 24-bit range.
      std::optional<int> n = parseInt(value);
      if (!n || *n < -8388608 || *n > 8388607) return false;
      ASet(code, *n);
      return true;
    }
  }
}

}  // namespace folion::wp
