// The attribute string of a holder: "Name:value;" entries, 8-bit (UTF-8 by default).
#include "wp/model/attributes/AttrStringTokenizer.h"
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"

#include <charconv>

namespace folion::wp {
namespace {

// Strips every single quote, because a quoted value ends at a quote followed by ';' and could
// otherwise cut the entry short.
std::string dropQuotes(std::string s) {
  std::erase(s, '\'');
  return s;
}

// Appends key:value; as given; used for numbers and colour text.
void entry(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.push_back(':');
  out.append(value);
  out.push_back(';');
}

// Appends key:'value'; without escaping the value.
void quotedEntry(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.append(":'");
  out.append(value);
  out.append("';");
}

// Accepts a leading '+', which from_chars rejects, and fails unless the whole text is a number; ""
// and "12x" both give false.
bool parseInt(std::string_view s, long long& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// Indexed by TTabKind, so the order must stay tkLeft, tkRight, tkCenter, tkDecimal, tkBarTab.
constexpr std::string_view kTabKeys[] = {"TabL", "TabR", "TabC", "TabD", "TabBar"};


}  // namespace

// Builds the attribute string in three parts: name entries, then one entry per stored paragraph
// word, then the tab stops.
std::string TVoTextStyle::AGetVoSS(bool Names, bool CharAttr, bool TabAttr, bool OnlyUsePTag, bool Abbreviated,
                                   const std::vector<int>* voat_codelist) const {
  const TVoRTFProps& props = *FRTFProps;
  std::string out;
  if (Names) {
    quotedEntry(out, "Name", dropQuotes(toSwitchedString(FName)));
    TVoTextStyle* base = ABaseStyleElement();
    // A style that names itself as its base gets no Style entry.
    if (base && base != this) {
      std::u16string baseName = ABaseStyleName();
      if (!baseName.empty()) quotedEntry(out, "Style", dropQuotes(toSwitchedString(baseName)));
    }
    int next = 0;
    // Only the style's own next-style value counts; a value of 0 or less writes nothing.
    if (getOwnNoRedirect(voatNextStyleName, next) && next > 0)
      quotedEntry(out, "Next", dropQuotes(toSwitchedString(props.ANumberToString(next))));
  }

  for (std::uint32_t w : FParAttrVal) {
    // Each word holds the code in its top 8 bits and a signed 24-bit value below, e.g. 0x05FFFFFF
    // is code 5 with value -1.
    const int code = static_cast<int>(w >> 24);
    const int v = voSignExtend24(w);
    if (code == voatNextStyleName || code == voatInternal182) continue;
    if (isCharAttrCode(code) && !CharAttr) continue;
    // A code list, when given, limits output to the codes in it.
    if (voat_codelist && std::find(voat_codelist->begin(), voat_codelist->end(), code) == voat_codelist->end())
      continue;
    const TVoAttrCodeInfo* info = attrCodeInfo(code);
    // Unknown codes, and every code under OnlyUsePTag, fall back to P<code>:<value>, which
    // ASetVoSS reads back.
    if (!info || OnlyUsePTag) {
      entry(out, "P" + std::to_string(code), std::to_string(v));
      continue;
    }
    if (code == voat::NumberTEXT) {
      quotedEntry(out, "NumberTextW", dropQuotes(platform::utf16ToUtf8(props.ANumberToString(v))));
      continue;
    }
    std::string_view key = Abbreviated ? info->ShortName : info->Name;
    switch (info->Kind) {
      case TVoExpectedValueForCode::voexFONT: {
        // Font codes travel by name so that another font table maps them to its own index;
        // an index without a font (a refused font) stays a number.
        std::u16string name = props.GetFontName(v);
        if (name.empty())
          entry(out, key, std::to_string(v));
        else
          quotedEntry(out, key, toSwitchedString(name));
        break;
      }
      case TVoExpectedValueForCode::voexCOLOR: {
        std::uint32_t c;
        if (code == voat::UnderlineColor)  // palette index + 1; 0 = the text colour
          c = v <= 0 ? voUndefinedColor : props.GetColorTable(v - 1);
        else
          c = props.GetColorTable(v);
        entry(out, key, ColorToColorText(c));
        break;
      }
      case TVoExpectedValueForCode::voexSTRING: {
        std::string text = toSwitchedString(props.ANumberToString(v));
        std::size_t maxLen = voMaxNumberTextLength();
        // Only NumberTEXTB and NumberTEXTA are cut, to the byte length of the process-wide limit.
        if ((code == voat::NumberTEXTB || code == voat::NumberTEXTA) && maxLen > 0 && text.size() > maxLen)
          text.resize(maxLen);
        quotedEntry(out, key, text);
        break;
      }
      default:
        entry(out, key, std::to_string(v));
        break;
    }
  }

  if (TabAttr) {
    // Fill and colour are written only when they differ from the previous tab, starting from 0.
    // ASetVoSS carries the last values forward in the same way.
    int lastFill = 0, lastColor = 0;
    for (std::uint32_t w : TabWords()) {
      const int kind = static_cast<int>(w & 7);
      // Kinds above tkBarTab (5 to 7) have no key and are written as the raw word.
      if (OnlyUsePTag || kind > static_cast<int>(TTabKind::tkBarTab)) {
        entry(out, "Tab", std::to_string(w));
        continue;
      }
      const int fill = static_cast<int>((w >> 3) & 7);
      // Bits 3 to 5 are the fill and bits 6 to 13 the palette index of the fill colour.
      const int color = static_cast<int>((w >> 6) & 0xFF);
      if (fill != lastFill) entry(out, "TabFill", std::to_string(fill));
      if (color != lastColor) entry(out, "TabFillColor", ColorToColorText(props.GetColorTable(color)));
      lastFill = fill;
      lastColor = color;
      entry(out, kTabKeys[kind], std::to_string(TabstopPosition(w)));
    }
  }
  return out;
}

// Reads an attribute string back into the style; without Merge the style is cleared first. Without
// OverrideValues, codes the style already holds keep their values.
void TVoTextStyle::ASetVoSS(std::string_view VoCSSString, bool Merge, bool Abbreviated, bool OverrideValues) {
  TVoRTFProps& props = *FRTFProps;
  if (!Merge) {
    recordChange();
    Clear();
  }
  // Fill and colour from TabFill and TabFillColor entries apply to every later tab key, matching
  // how AGetVoSS writes only changes.
  int tabFill = 0, tabColor = 0;
  TVoAttrStringTokenizer tokens(VoCSSString);
  auto setCode = [&](int code, int value) {
    if (!OverrideValues && AHasAttrib(code)) return;
    ASet(code, value);
  };

  while (auto e = tokens.Next()) {
    const std::string_view key = e->Key;
    const std::string_view val = e->Value;
    long long n = 0;

    if (key == "Name") {
      if (!FStyleProps.contains(TVoTextStyleProps::vostyDontChangeName)) FName = fromSwitchedString(val);
      continue;
    }
    if (key == "Style") {
      if (IVoParStyles* styles = props.ParStyles()) {
        int nr = styles->FindStyleNr(fromSwitchedString(val));
        // A base style name that is not found (number 0 or less) is ignored.
        if (nr > 0) ASetBaseStyle(nr);
      }
      continue;
    }
    if (key == "Next") {
      // An empty Next value removes the next-style code, whatever OverrideValues says.
      if (val.empty())
        ADel(voatNextStyleName);
      else
        setCode(voatNextStyleName, props.AStringToNumber(fromSwitchedString(val)));
      continue;
    }
    if (platform::asciiEqualsIgnoreCase(key, "NumberTextW")) {
      std::u16string text = platform::utf8ToUtf16(val);
      if (text.empty())
        ADel(voat::NumberTEXT);
      else
        setCode(voat::NumberTEXT, props.AStringToNumber(text));
      continue;
    }
    if (key == "Tab") {
      // The raw word may be written signed or unsigned; only its low 14 bits (kind, fill, colour)
      // are kept beside the position.
      if (parseInt(val, n) && n >= INT32_MIN && n <= UINT32_MAX) {
        std::uint32_t w = static_cast<std::uint32_t>(n);
        TabstopSet(TabstopPosition(w), w & 0x3FFF);
      }
      continue;
    }
    if (key == "TabFill") {
      if (parseInt(val, n)) tabFill = static_cast<int>(n & 7);
      continue;
    }
    if (key == "TabFillColor") {
      std::uint32_t c = ColorTextToColor(val);
      // No colour maps to palette index 0.
      tabColor = c == voUndefinedColor ? 0 : props.AddColor(c);
      continue;
    }
    bool tabKey = false;
    // A tab position out of range is clamped, e.g. 300000 becomes voTabMaxPos, 247743.
    for (int kind = 0; kind < 5; ++kind) {
      if (key == kTabKeys[kind]) {
        tabKey = true;
        if (parseInt(val, n))
          TabstopAdd(static_cast<int>(std::clamp<long long>(n, voTabMinPos, voTabMaxPos)),
                     static_cast<TTabKind>(kind), static_cast<TTabFill>(tabFill), tabColor);
      }
    }
    if (tabKey) continue;
    // ASetVoSSKey gets the keys not handled above; a true result means it consumed the entry.
    if (ASetVoSSKey(key, val)) continue;

    int code = 0;
    // A P followed only by digits is a raw code, e.g. P40:5 sets code 40 to 5; codes outside 0 to
    // 255 are skipped.
    if (key.size() >= 2 && key[0] == 'P' && key.find_first_not_of("0123456789", 1) == std::string_view::npos) {
      long long c = 0;
      if (!parseInt(key.substr(1), c) || c < 0 || c > 255) continue;
      code = static_cast<int>(c);
      if (parseInt(val, n)) setCode(code, static_cast<int>(n));
      continue;
    }
    code = findAttrCodeByName(key, Abbreviated);
    if (code == 0) continue;  // unknown entries are skipped

    switch (attrCodeKind(code)) {
      case TVoExpectedValueForCode::voexFONT:
        // A quoted font is a name added to the font table; an unquoted one is taken as an index as
        // written.
        if (e->Quoted)
          setCode(code, props.AddFontName(fromSwitchedString(val)));
        else if (parseInt(val, n))
          setCode(code, static_cast<int>(n));
        break;
      case TVoExpectedValueForCode::voexCOLOR: {
        std::uint32_t c = ColorTextToColor(val);
        if (code == voat::UnderlineColor)
          setCode(code, c == voUndefinedColor ? 0 : props.AddColor(c) + 1);
        else if (c != voUndefinedColor)  // "no colour" is not a palette entry
          setCode(code, props.AddColor(c));
        break;
      }
      case TVoExpectedValueForCode::voexSTRING: {
        std::u16string text = fromSwitchedString(val);
        if (text.empty()) {
          // An empty string value deletes the code only when overriding.
          if (OverrideValues) ADel(code);
        } else {
          setCode(code, props.AStringToNumber(text));
        }
        break;
      }
      default:
        if (parseInt(val, n)) setCode(code, static_cast<int>(n));
        break;
    }
  }
}

// Text of a string number in the process-wide 8-bit form.
std::string TVoTextStyle::ANumberToAnsiString(int Number) const { return toSwitchedString(FRTFProps->ANumberToString(Number)); }

}  // namespace folion::wp
