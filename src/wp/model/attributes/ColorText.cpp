/*
 * Converts between colour text and 0x00BBGGRR values. Reading tries these forms in order:
 * blank-trimmed empty or "transparent", the platform names, the HTML names, then hex digits whose
 * byte order depends on the prefix. Writing prefers a platform name and otherwise emits the "$"
 * form, which the reader turns back into the same value.
 */
#include "wp/model/attributes/ColorText.h"

#include "wp/model/attributes/AttrTypes.h"
#include "platform/core/Assert.h"
#include "platform/text/CaseMapping.h"

#include <array>
#include <cstdio>

namespace folion::wp {
namespace {

struct NamedColor {
  std::string_view Name;
  std::uint32_t Value;
};

// The platform colour names ("cl" + name); written for these values, read without regard to case.
constexpr std::array<NamedColor, 16> kPlatformColors = {{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
}};

// The sixteen HTML names.
constexpr std::array<NamedColor, 16> kHtmlColors = {{
    {"aqua", 0xFFFF00},   {"navy", 0x800000},  {"black", 0x000000}, {"blue", 0xFF0000},
    {"olive", 0x008080},  {"purple", 0x800080}, {"fuchsia", 0xFF00FF}, {"red", 0x0000FF},
    {"gray", 0x808080},   {"silver", 0xC0C0C0}, {"green", 0x008000}, {"teal", 0x808000},
    {"lime", 0x00FF00},   {"white", 0xFFFFFF}, {"maroon", 0x000080}, {"yellow", 0x00FFFF},
}};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A pair with a character that is not a hex digit reads as 255.
std::uint32_t hexPair(std::string_view s, std::size_t at) {
  int hi = hexDigit(s[at]);
  int lo = hexDigit(s[at + 1]);
  if (hi < 0 || lo < 0) return 255;
  return static_cast<std::uint32_t>(hi * 16 + lo);
}

// Red goes in the low byte: rgb(0xFF, 0, 0) is 0x0000FF, the value of clRed.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::uint32_t ColorTextToColor(std::string_view text) {
  text = trimBlanks(text);
  if (text.empty() || platform::asciiEqualsIgnoreCase(text, "transparent")) return voUndefinedColor;
  // The "cl" test only gates the platform table. A bare "cl" or an unknown "clX" goes on to the
  // HTML names and the hex reader, and ends undefined.
  if (text.size() >= 3 && platform::asciiEqualsIgnoreCase(text.substr(0, 2), "cl")) {
    for (const NamedColor& c : kPlatformColors)
      if (platform::asciiEqualsIgnoreCase(c.Name, text)) return c.Value;
  }
  for (const NamedColor& c : kHtmlColors)
    if (platform::asciiEqualsIgnoreCase(c.Name, text)) return c.Value;

  // The buffer is declared outside the branch because `text` may view it until the function
  // returns.
  std::string buffer;
  // "0x" is rewritten to "$", so "0x" and "$" share one byte order.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    buffer = "$";
    buffer.append(text.substr(2));
    text = buffer;
  }
  char prefix = 0;
  if (!text.empty() && (text[0] == '#' || text[0] == '$')) {
    prefix = text[0];
    text.remove_prefix(1);
  }
  // With six digits, "$" means BBGGRR, while "#" or no prefix means RRGGBB. For example, "#FF0000"
  // gives 0x0000FF and "$FF0000" gives 0xFF0000.
  if (text.size() == 6) {
    if (prefix == '$') return rgb(hexPair(text, 4), hexPair(text, 2), hexPair(text, 0));
    return rgb(hexPair(text, 0), hexPair(text, 2), hexPair(text, 4));
  }
  // With eight digits the first pair is skipped. Without a prefix the rest reads as RRGGBB. With a
  // prefix it reads as "00BBGGRR", the layout ColorToColorText writes.
  if (text.size() == 8) {
    if (prefix == 0) return rgb(hexPair(text, 2), hexPair(text, 4), hexPair(text, 6));
    return rgb(hexPair(text, 6), hexPair(text, 4), hexPair(text, 2));
  }
  // Any other digit count, such as "#FFF", gives the undefined colour.
  return voUndefinedColor;
}

std::string ColorToColorText(std::uint32_t color) {
  if (color == voUndefinedColor) return "transparent";
  // Only the platform table is searched, so HTML names are read but never written.
  for (const NamedColor& c : kPlatformColors)
    if (c.Value == color) return std::string(c.Name);
  char buf[16];
  // For example, 0x123456 gives "$00123456". The eight-digit prefixed case reads it back as red
  // 0x56, green 0x34, blue 0x12, which is 0x123456 again.
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

}  // namespace folion::wp
