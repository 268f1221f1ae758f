// CSS text of an attribute holder, and the choice of reader for the reverse direction (a CSS
// reader of the HTML layer when one registered itself, else the built-in mapping).
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace folion::wp {
namespace {

// Guards the shared reader. RegisterCSSReader writes it under this lock. ASet_CSS copies it under
// the lock and calls the copy after releasing it, so a reader that calls back into ASet_CSS does
// not block on this mutex.
std::mutex gCssReaderLock;
// A function-local static, so the reader is built on first use whatever order other files are
// initialised in.
TVoTextStyle::TVoCSSReader& cssReader() {
  static TVoTextStyle::TVoCSSReader reader;
  return reader;
}

// Converts twips to a CSS length. Pixels use 1440 twips and 96 px per inch, rounded half away from
// zero: 310 twips gives 21px and -310 gives -21px. Points are whole when the value is a multiple
// of 20 (240 gives "12pt"), else two decimals (250 gives "12.50pt").
std::string length(int twips, bool px) {
  char buf[32];
  if (px)
    std::snprintf(buf, sizeof buf, "%dpx", static_cast<int>(twips >= 0 ? (twips * 96 + 720) / 1440 : -((-twips * 96 + 720) / 1440)));
  else if (twips % 20 == 0)
    std::snprintf(buf, sizeof buf, "%dpt", twips / 20);
  else
    std::snprintf(buf, sizeof buf, "%.2fpt", twips / 20.0);
  return buf;
}

// The low byte is red, the next green, the third blue, so 0x0000FF gives "#FF0000".
std::string htmlColor(std::uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return buf;
}

}  // namespace

// ASet_CSS tests the stored reader. A reader that tests false sends parsing back to the built-in
// mapping.
void TVoTextStyle::RegisterCSSReader(TVoCSSReader reader) {
  std::lock_guard lock(gCssReaderLock);
  cssReader() = std::move(reader);
}

// A registered reader gets Merge inverted as its third argument. The built-in path takes Merge as
// is and, when it is false, clears attributes and tab stops first.
void TVoTextStyle::ASet_CSS(std::string_view CssString, bool Merge) {
  TVoCSSReader reader;
  {
    std::lock_guard lock(gCssReaderLock);
    reader = cssReader();
  }
  if (reader)
    reader(*this, CssString, !Merge);
  else
    ASetCssBuiltIn(CssString, Merge);
}

// Emits "name:value;" pairs, each optionally followed by CRLF. Character properties are written
// only with CharAttr; paragraph ones always, except margins and first indent when suppressed.
// basisindent is subtracted from the left indent: IndentLeft 720 with basisindent 360 gives
// "margin-left:18pt".
std::string TVoTextStyle::AGet_CSS(bool CharAttr, bool TabAttr, bool CreateCRNL, bool AddBorderProps,
                                   bool IgnoreMargins, bool IgnoreIndentFirst, int basisindent,
                                   bool WritePXValues) const {
  std::string out;
  auto decl = [&](std::string_view name, const std::string& value) {
    out.append(name);
    out.push_back(':');
    out.append(value);
    out.push_back(';');
    if (CreateCRNL) out.append("\r\n");
  };
  // Font numbers and colour numbers are indexes, resolved through these property tables.
  const TVoRTFProps& props = *FRTFProps;
  int v = 0;
  if (CharAttr) {
    if (AGet(voat::CharFont, v) && !props.GetFontName(v).empty())
      decl("font-family", "'" + platform::utf16ToUtf8(props.GetFontName(v)) + "'");
    if (AGet(voat::CharFontSize, v)) {
      char buf[32];
      // The font size is in 1/100 pt: 1200 gives "12pt" and 1050 gives "10.50pt".
      if (v % 100 == 0)
        std::snprintf(buf, sizeof buf, "%dpt", v / 100);
      else
        std::snprintf(buf, sizeof buf, "%.2fpt", v / 100.0);
      decl("font-size", buf);
    }
    // mask holds the style bits the holder defines, and on holds their states. Bold, italic,
    // decoration and small caps are written whenever defined, including "normal" or "none" when
    // off. Script, case, transform and hidden are written only when on.
    std::uint32_t on = 0, mask = 0;
    AGetStylesEx(on, mask);
    auto bit = [&](TOneWrtStyle s) { return (mask & styleBit(s)) != 0; };
    auto isOn = [&](TOneWrtStyle s) { return (on & mask & styleBit(s)) != 0; };
    if (bit(afsBold)) decl("font-weight", isOn(afsBold) ? "bold" : "normal");
    if (bit(afsItalic)) decl("font-style", isOn(afsItalic) ? "italic" : "normal");
    if (bit(afsUnderline) || bit(afsStrikeOut)) {
      std::string deco;
      if (isOn(afsUnderline)) deco = "underline";
      // With both bits on this gives "underline line-through".
      if (isOn(afsStrikeOut)) deco += deco.empty() ? "line-through" : " line-through";
      decl("text-decoration", deco.empty() ? "none" : deco);
    }
    if (isOn(afsSuper))
      decl("vertical-align", "super");
    else if (isOn(afsSub))
      decl("vertical-align", "sub");
    if (bit(afsSmallCaps)) decl("font-variant", isOn(afsSmallCaps) ? "small-caps" : "normal");
    if (isOn(afsUppercaseStyle))
      decl("text-transform", "uppercase");
    else if (isOn(afsLowercaseStyle))
      decl("text-transform", "lowercase");
    if (isOn(afsHidden)) decl("visibility", "hidden");
    if (AGet(voat::CharColor, v) && props.GetColorTable(v) != voUndefinedColor)
      decl("color", htmlColor(props.GetColorTable(v)));
    if (AGet(voat::CharBGColor, v) && props.GetColorTable(v) != voUndefinedColor)
      decl("background-color", htmlColor(props.GetColorTable(v)));
  }
  // Codes 0–3 match alignmentOf in the reader. Any other value writes nothing.
  if (AGet(voat::Alignment, v) && v >= 0 && v <= 3) {
    static constexpr const char* kAlign[] = {"left", "center", "right", "justify"};
    decl("text-align", kAlign[v]);
  }
  if (!IgnoreMargins) {
    if (AGet(voat::IndentLeft, v)) decl("margin-left", length(v - basisindent, WritePXValues));
    if (AGet(voat::IndentRight, v)) decl("margin-right", length(v, WritePXValues));
    if (AGet(voat::SpaceBefore, v)) decl("margin-top", length(v, WritePXValues));
    if (AGet(voat::SpaceAfter, v)) decl("margin-bottom", length(v, WritePXValues));
  }
  if (!IgnoreIndentFirst && AGet(voat::IndentFirst, v)) decl("text-indent", length(v, WritePXValues));
  // LineHeight is a percentage, so 150 gives "150%". Zero or negative values are omitted.
  if (AGet(voat::LineHeight, v) && v > 0) decl("line-height", std::to_string(v) + "%");
  const std::pair<int, const char*> paddings[] = {{voat::PaddingLeft, "padding-left"},
                                                  {voat::PaddingRight, "padding-right"},
                                                  {voat::PaddingTop, "padding-top"},
                                                  {voat::PaddingBottom, "padding-bottom"}};
  for (auto [code, name] : paddings)
    if (AGet(code, v)) decl(name, length(v, WritePXValues));
  // The reader maps background-color back to BGColor.
  if (AGet(voat::BGColor, v) && props.GetColorTable(v) != voUndefinedColor)
    decl("background-color", htmlColor(props.GetColorTable(v)));
  if (AddBorderProps) {
    TBorder b;
    if (AGetBorder(b)) {
      const std::pair<TOneBorderType, const char*> sides[] = {{TOneBorderType::BlLeft, "border-left"},
                                                              {TOneBorderType::BlTop, "border-top"},
                                                              {TOneBorderType::BlRight, "border-right"},
                                                              {TOneBorderType::BLBottom, "border-bottom"}};
      for (auto [side, name] : sides) {
        // Only sides present in LineType are written. The per-side arrays are indexed by the
        // side's enum value.
        if (!b.LineType.contains(side)) continue;
        const auto i = static_cast<std::size_t>(side);
        std::uint32_t c = props.GetColorTable(b.BorderColor[i]);
        // The width is at least 1 twip. Type 2 is written as double and any other type as solid.
        // The colour is appended only when the table entry is defined.
        std::string value = length(std::max(b.BorderWidth[i], 1), WritePXValues) +
                            (b.BorderType[i] == 2 ? " double" : " solid");
        if (c != voUndefinedColor) value += " " + htmlColor(c);
        decl(name, value);
      }
    }
  }
  if (TabAttr) {
    static constexpr const char* kTabNames[] = {"tabstop-left", "tabstop-right", "tabstop-center", "tabstop-decimal"};
    for (std::uint32_t w : TabWords()) {
      // The kind sits in the low three bits. Kinds 0–3 get a property name; kinds 4–7 are skipped.
      const std::size_t kind = w & 7;
      if (kind < 4) decl(kTabNames[kind], length(TabstopPosition(w), WritePXValues));
    }
  }
  return out;
}

}  // namespace folion::wp
