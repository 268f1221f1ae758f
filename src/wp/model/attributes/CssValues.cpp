/*
 * Parses the CSS the attribute layer meets. CssDeclarations splits style text into lower-case
 * name/value pairs, and the value readers turn those values into twips, points, percentages,
 * 0x00BBGGRR colours, word lists and font-shorthand pieces. The number readers share
 * leadingNumber, which reads a fixed-notation number and leaves the unit in a separate view.
 * Lengths pass through points on the way to twips, and whole-number results go through
 * roundedWord's range check. Colours are matched after lower-casing, so names and hex digits
 * accept any case.
 */
#include "wp/model/attributes/CssValues.h"

#include "wp/model/attributes/AttrTypes.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace folion::wp {
namespace {

// Largest magnitude an attribute word keeps (signed 24 bits).
constexpr double kMaxWordValue = 8388607.0;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) { return platform::asciiLower(s); }

// A leading number; `rest` gets what follows it.
std::optional<double> leadingNumber(std::string_view s, std::string_view& rest) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes a leading minus but not a plus, so the plus is skipped: "+5pt" reads as 5
  // with rest "pt".
  if (first != last && *first == '+') ++first;
  double v = 0;
  // Fixed format reads no exponent, so "1e3px" stops after 1 and leaves "e3px" as the rest. Each
  // caller then refuses that trailing text.
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
  // Infinities and NaN are refused here, so no caller sees a non-finite number.
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  rest = std::string_view(ptr, static_cast<std::size_t>(last - ptr));
  return v;
}

std::optional<int> roundedWord(double v) {
  // std::round rounds halves away from zero, so 12.5 gives 13. "10000in" is 720000 pt, which is
  // 14,400,000 twips; that exceeds kMaxWordValue and gives nullopt.
  const double r = std::round(v);
  if (!std::isfinite(r) || std::abs(r) > kMaxWordValue) return std::nullopt;
  return static_cast<int>(r);
}

struct CssNamedColor {
  std::string_view Name;
  std::uint32_t Value;  // 0x00BBGGRR
};

constexpr std::array<CssNamedColor, 17> kCssColors = {{
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080}, {"grey", 0x808080},
    {"white", 0xFFFFFF}, {"maroon", 0x000080}, {"red", 0x0000FF},  {"purple", 0x800080},
    {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00}, {"olive", 0x008080},
    {"yellow", 0x00FFFF}, {"navy", 0x800000},  {"blue", 0xFF0000},  {"teal", 0x808000},
    {"aqua", 0xFFFF00},
}};
constexpr CssNamedColor kOrange{"orange", 0x00A5FF};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint32_t bgr(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

std::optional<std::uint32_t> hexColor(std::string_view digits) {
  // Six slots hold the longer form; the three-digit form uses the first three.
  std::array<int, 6> d{};
  if (digits.size() != 3 && digits.size() != 6) return std::nullopt;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    d[i] = hexDigit(digits[i]);
    if (d[i] < 0) return std::nullopt;
  }
  // Each short digit is doubled by multiplying by 17: "#f80" gives red 255, green 136, blue 0,
  // which is 0x0088FF.
  if (digits.size() == 3)
    return bgr(static_cast<std::uint32_t>(d[0] * 17), static_cast<std::uint32_t>(d[1] * 17),
               static_cast<std::uint32_t>(d[2] * 17));
  return bgr(static_cast<std::uint32_t>(d[0] * 16 + d[1]), static_cast<std::uint32_t>(d[2] * 16 + d[3]),
             static_cast<std::uint32_t>(d[4] * 16 + d[5]));
}

// One channel of rgb(): 0–255 or a percentage, clamped.
std::optional<std::uint32_t> channel(std::string_view s) {
  s = trim(s);
  std::string_view rest;
  std::optional<double> v = leadingNumber(s, rest);
  if (!v) return std::nullopt;
  rest = trim(rest);
  double x = *v;
  // "50%" gives 127.5, which lround makes 128. "300" clamps to 255 and "-5" to 0. Other trailing
  // text, such as "5px", refuses the channel.
  if (rest == "%")
    x = x * 255.0 / 100.0;
  else if (!rest.empty())
    return std::nullopt;
  return static_cast<std::uint32_t>(std::lround(std::clamp(x, 0.0, 255.0)));
}

}  // namespace

std::vector<TVoCssDeclaration> CssDeclarations(std::string_view css) {
  // Comments out, one surrounding block opened.
  std::string text;
  text.reserve(css.size());
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css[i] == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    text.push_back(css[i]);
  }
  std::string_view body = text;
  // Only the first '{' and the last '}' count: "p { color: red }" keeps " color: red ". Text
  // without a '{' is taken as a bare list. A '{' with no '}' keeps everything after it.
  if (const std::size_t open = body.find('{'); open != std::string_view::npos) {
    body.remove_prefix(open + 1);
    if (const std::size_t close = body.rfind('}'); close != std::string_view::npos) body = body.substr(0, close);
  }
  std::vector<TVoCssDeclaration> out;
  std::size_t start = 0;
  char quote = 0;
  int parens = 0;
  // One extra pass with a made-up ';' flushes the last declaration, so "a:b" needs no trailing
  // semicolon.
  for (std::size_t i = 0; i <= body.size(); ++i) {
    const char c = i < body.size() ? body[i] : ';';
    if (quote) {
      if (c == quote) quote = 0;
      // Inside an unclosed quote, the made-up ';' at the end still falls through, so the tail is
      // kept as a declaration.
      if (i < body.size()) continue;
    } else if (c == '"' || c == '\'') {
      quote = c;
      continue;
    } else if (c == '(') {
      ++parens;
      continue;
    } else if (c == ')') {
      if (parens > 0) --parens;
      continue;
    }
    // A ';' inside parentheses stays part of the value, as in "url(a;b)".
    if (c != ';' || (parens > 0 && i < body.size())) continue;
    std::string_view decl = body.substr(start, i - start);
    start = i + 1;
    const std::size_t colon = decl.find(':');
    // Text without a colon is skipped. Splitting at the first colon leaves any later colons in the
    // value.
    if (colon == std::string_view::npos) continue;
    std::string name = lower(trim(decl.substr(0, colon)));
    std::string_view value = trim(decl.substr(colon + 1));
    // "red !IMPORTANT" becomes "red". A '!' not followed by "important" stays in the value.
    if (const std::size_t bang = value.rfind('!'); bang != std::string_view::npos &&
                                                   lower(trim(value.substr(bang + 1))) == "important")
      value = trim(value.substr(0, bang));
    // Empty names and values are dropped. Repeated names are all kept, in their order.
    if (name.empty() || value.empty()) continue;
    out.push_back({std::move(name), std::string(value)});
  }
  return out;
}

std::optional<double> CssLengthToPoints(std::string_view value, double emPoints) {
  std::string_view rest;
  std::optional<double> v = leadingNumber(trim(value), rest);
  if (!v) return std::nullopt;
  const std::string unit = lower(trim(rest));
  if (unit == "pt") return *v;
  // A bare number counts as pixels at 0.75 pt each, so "16px" and "16" both give 12 pt.
  if (unit == "px" || unit.empty()) return *v * 0.75;
  if (unit == "in") return *v * 72.0;
  if (unit == "cm") return *v * 72.0 / 2.54;
  // 7.2/2.54 equals 72/25.4, the number of points per millimetre.
  if (unit == "mm") return *v * 7.2 / 2.54;
  if (unit == "pc") return *v * 12.0;
  if (unit == "em") return *v * emPoints;
  return std::nullopt;
}

std::optional<int> CssLengthToTwips(std::string_view value, int emTwips) {
  // The em size is handed on in points, so the default 240 twips becomes 12 pt. For example,
  // "12pt" gives 240 twips and "1in" gives 1440.
  std::optional<double> pt = CssLengthToPoints(value, emTwips / 20.0);
  if (!pt) return std::nullopt;
  return roundedWord(*pt * 20.0);
}

std::optional<int> CssPercent(std::string_view value) {
  std::string_view rest;
  std::optional<double> v = leadingNumber(trim(value), rest);
  // The rest is trimmed, so "150 %" gives 150, while "150" or "150px" gives nullopt.
  if (!v || trim(rest) != "%") return std::nullopt;
  return roundedWord(*v);
}

std::optional<std::uint32_t> CssColor(std::string_view value) {
  const std::string v = lower(trim(value));
  if (v == "transparent") return voUndefinedColor;
  if (!v.empty() && v[0] == '#') return hexColor(std::string_view(v).substr(1));
  // Exactly three channels are required: the first two must end at a comma and the third must not.
  // So "rgb(1,2)" and "rgb(1,2,3,4)" give nullopt, while "rgb(255, 0, 0)" gives 0x0000FF. "rgba("
  // fails this prefix and then the name lookup.
  if (v.starts_with("rgb(") && v.ends_with(")")) {
    std::string_view inner = std::string_view(v).substr(4, v.size() - 5);
    std::array<std::uint32_t, 3> c{};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t comma = inner.find(',');
      if ((comma == std::string_view::npos) != (k == 2)) return std::nullopt;
      std::optional<std::uint32_t> ch = channel(inner.substr(0, comma));
      if (!ch) return std::nullopt;
      c[k] = *ch;
      if (comma != std::string_view::npos) inner.remove_prefix(comma + 1);
    }
    return bgr(c[0], c[1], c[2]);
  }
  // "grey" is accepted as well as "gray".
  for (const CssNamedColor& n : kCssColors)
    if (v == n.Name) return n.Value;
  if (v == kOrange.Name) return kOrange.Value;
  return std::nullopt;
}

std::vector<std::string> CssWords(std::string_view value) {
  std::vector<std::string> words;
  std::string cur;
  char quote = 0;
  int parens = 0;
  for (char c : value) {
    if (quote) {
      cur.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    // The quote character opens a quoted run and is itself kept in the word, so "\"Times New
    // Roman\" 12pt" gives two words, the first with its quotes. An unclosed quote joins the rest
    // of the text into one word.
    if (c == '"' || c == '\'') quote = c;
    if (c == '(') ++parens;
    if (c == ')' && parens > 0) --parens;
    // Blanks inside parentheses do not split: "rgb(1, 2, 3)" is one word.
    if (isBlank(c) && parens == 0) {
      if (!cur.empty()) words.push_back(std::move(cur));
      cur.clear();
      continue;
    }
    cur.push_back(c);
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

std::string CssFirstFamily(std::string_view value) {
  std::string_view v = trim(value);
  // "'Arial Black', serif" gives Arial Black. An unclosed quote gives everything after it.
  if (!v.empty() && (v.front() == '\'' || v.front() == '"')) {
    const std::size_t close = v.find(v.front(), 1);
    return std::string(v.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  // Without quotes, the name runs up to the first comma and is trimmed, so "Georgia, serif" gives
  // Georgia.
  const std::size_t comma = v.find(',');
  return std::string(trim(v.substr(0, comma)));
}

std::optional<TVoCssFont> CssFontShorthand(std::string_view value) {
  TVoCssFont font;
  const std::vector<std::string> words = CssWords(value);
  std::size_t i = 0;
  // Style, variant and weight come in any order before the size.
  for (; i < words.size(); ++i) {
    const std::string w = lower(words[i]);
    if (w == "italic" || w == "oblique") {
      font.Italic = true;
    } else if (w == "small-caps") {
      font.SmallCaps = true;
    } else if (w == "bold" || w == "bolder") {
      font.Bold = true;
    } else if (w == "lighter") {
      font.Bold = false;
    } else if (w == "normal") {
      // resets whichever of the three it stands for; nothing to record
    } else if (w.size() == 3 && w[1] == '0' && w[2] == '0' && w[0] >= '1' && w[0] <= '9') {
      font.Bold = w[0] >= '6';
    } else {
      // The first word that is none of these keywords is taken as the size.
      break;
    }
  }
  // A value made only of keywords has no size and is refused.
  if (i >= words.size()) return std::nullopt;
  std::string size = words[i++];
  // Three spellings give a line height: "12px/30px", "12px /30px" and "12px / 30px". A lone "/" at
  // the end gives an empty one.
  if (const std::size_t slash = size.find('/'); slash != std::string::npos) {
    font.LineHeight = size.substr(slash + 1);
    size.resize(slash);
  } else if (i < words.size() && words[i].starts_with("/")) {
    font.LineHeight = words[i].size() > 1 ? words[i].substr(1) : (i + 1 < words.size() ? words[++i] : "");
    ++i;
  }
  font.Size = size;
  std::string family;
  for (; i < words.size(); ++i) {
    if (!family.empty()) family.push_back(' ');
    family += words[i];
  }
  // The size itself is not checked here, so "bold x Georgia" yields Size "x".
  if (font.Size.empty() || family.empty()) return std::nullopt;
  // For example, "italic bold 12px/30px Georgia, serif" gives Italic and Bold true, Size "12px",
  // LineHeight "30px" and Family "Georgia".
  font.Family = CssFirstFamily(family);
  return font;
}

}  // namespace folion::wp
