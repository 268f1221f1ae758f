/*
 * Renders attribute codes and their values as text, resolving each value through the properties
 * object: fonts by name, colours as rgb, strings quoted, bit fields in hex, and anything else as a
 * number. charSetText and holderAttrText each collect (code, value) pairs and hand them to
 * listText. listText folds the CharStyleMask/CharStyleON pair into a single "styles=" item.
 * holderTabsText formats tab stops separately, resolving their colours through the same colour
 * lookup.
 */
#include "wp/dump/AttrDump.h"

#include "wp/dump/DumpText.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharAttr.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp::dump {
namespace {

// The index is the bit position. Bits beyond this table are named "bitN" by styleBitsText.
constexpr std::array<std::string_view, 15> kStyleBits = {
    "Bold",   "Italic",         "Underline", "StrikeOut",      "Super",           "Sub",
    "Hidden", "UppercaseStyle", "SmallCaps", "LowercaseStyle", "NoProof",         "DoubleStrikeOut",
    "Button", "Protected",      "Userdefined"};

std::string codeName(int code) {
  // Codes without an entry print as "code" plus the number, e.g. "code200".
  if (const TVoAttrCodeInfo* info = attrCodeInfo(code)) return std::string(info->Name);
  return "code" + std::to_string(code);
}

std::string colourText(int index, const TVoRTFProps& props) {
  // Palette entry 0 is the automatic colour, whatever its table value.
  if (index == 0) return "auto";
  // Example: a table entry left undefined at index 5 prints as "palette5?" rather than a colour.
  const std::uint32_t c = props.GetColorTable(index);
  if (c == voUndefinedColor) return "palette" + std::to_string(index) + "?";
  return rgbText(c);
}

std::string valueText(int code, int value, const TVoRTFProps& props) {
  // UnderlineColor stores the palette index plus one: 0 means the text colour, and 3 looks up
  // palette entry 2.
  if (code == voat::UnderlineColor) return value == 0 ? "text" : colourText(value - 1, props);
  switch (attrCodeKind(code)) {
    case TVoExpectedValueForCode::voexFONT: {
      const std::u16string name = props.GetFontName(value);
      // An unknown font index prints as e.g. "font7?".
      return name.empty() ? "font" + std::to_string(value) + "?" : quotedText(name);
    }
    case TVoExpectedValueForCode::voexCOLOR: return colourText(value, props);
    case TVoExpectedValueForCode::voexSTRING: return quotedText(props.ANumberToString(value));
    // Only the low 24 bits are shown. Example: 0x7F000010 prints as "0x10".
    case TVoExpectedValueForCode::voexBITS: return hexText(static_cast<std::uint32_t>(value) & 0xFFFFFF);
    default: return std::to_string(value);
  }
}

// Items of a code list with the style pair 6/7 folded into one "styles=" item.
std::string listText(const std::vector<std::pair<int, int>>& codes, const TVoRTFProps& props) {
  std::string out;
  auto add = [&out](const std::string& item) {
    if (!out.empty()) out += ' ';
    out += item;
  };
  // This first pass finds the mask and on values wherever they sit in the list; -1 marks one that
  // is absent. If a code occurs twice, the later value wins.
  int mask = -1, on = -1;
  for (const auto& [code, value] : codes) {
    if (code == voat::CharStyleMask) mask = value;
    if (code == voat::CharStyleON) on = value;
  }
  for (const auto& [code, value] : codes) {
    if (code == voat::CharStyleMask) {
      // A missing CharStyleON counts as 0, so every masked bit prints with "-".
      add("styles=" + styleBitsText(static_cast<std::uint32_t>(value), on < 0 ? 0u : static_cast<std::uint32_t>(on)));
    } else if (code == voat::CharStyleON) {
      // Shown only when it holds bits the mask does not cover.
      const std::uint32_t stray = static_cast<std::uint32_t>(value) & ~(mask < 0 ? 0u : static_cast<std::uint32_t>(mask));
      if (stray) add("CharStyleON=" + hexText(stray));
    } else {
      add(codeName(code) + "=" + valueText(code, value, props));
    }
  }
  return out;
}

}  // namespace

std::string codeValueText(int code, int value, const TVoRTFProps& props) {
  return codeName(code) + "=" + valueText(code, value, props);
}

std::string styleBitsText(std::uint32_t mask, std::uint32_t on) {
  std::string out;
  // Bits are visited in ascending order. Example: mask 0x3 with on 0x1 gives "+Bold-Italic".
  for (std::size_t b = 0; b < 32; ++b) {
    if (!((mask >> b) & 1u)) continue;
    out += ((on >> b) & 1u) ? '+' : '-';
    out += b < kStyleBits.size() ? std::string(kStyleBits[b]) : "bit" + std::to_string(b);
  }
  return out.empty() ? "none" : out;
}

std::string charSetText(const TVoCharAttr& set, const TVoRTFProps& props) {
  std::vector<std::pair<int, int>> codes;
  // Scanning codes in ascending order is what puts the output in code order.
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (set.Has(code)) codes.emplace_back(code, set.Get(code));
  if (codes.empty()) return "-";
  return listText(codes, props);
}

std::string holderAttrText(const TVoTextStyle& holder, const TVoRTFProps& props) {
  std::vector<std::pair<int, int>> codes;
  const int n = holder._AGetVoAT_Count();
  codes.reserve(static_cast<std::size_t>(n));
  // Indices for which the holder returns false are dropped.
  for (int i = 0; i < n; ++i) {
    int code = 0, value = 0;
    // The next-style name (181) belongs to the style and is shown there.
    if (holder._AGetVoAT_GetValue(i, code, value) && code != voatNextStyleName) codes.emplace_back(code, value);
  }
  // The stable sort gives code order regardless of storage order, while keeping repeated codes in
  // the holder's order.
  std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return listText(codes, props);
}

std::string holderTabsText(const TVoTextStyle& holder, const TVoRTFProps& props) {
  static constexpr std::array<std::string_view, 5> kKinds = {"left", "right", "center", "decimal", "bar"};
  static constexpr std::array<std::string_view, 8> kFills = {"", "dots", "mdots", "hyphen", "underline",
                                                             "thyphen", "equal", "arrow"};
  std::string out;
  const int n = holder.TabstopCount();
  for (int i = 0; i < n; ++i) {
    int pos = 0, colour = 0;
    TTabKind kind{};
    TTabFill fill{};
    // A stop the holder cannot return is skipped without leaving a separator behind.
    if (!holder.TabstopGet(i, pos, kind, fill, colour)) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(pos) + ':';
    const auto k = static_cast<std::size_t>(kind);
    out += k < kKinds.size() ? std::string(kKinds[k]) : "kind" + std::to_string(k);
    const auto f = static_cast<std::size_t>(fill);
    // Fill 0 and colour 0 add nothing, so "720:right" gains ":dots" only for fill 1. Colour index
    // 0 is never printed here as "auto".
    if (f != 0) out += ':' + (f < kFills.size() ? std::string(kFills[f]) : "fill" + std::to_string(f));
    if (colour != 0) out += ':' + colourText(colour, props);
  }
  return out;
}

}  // namespace folion::wp::dump
