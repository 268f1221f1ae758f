#pragma once
// Values of CSS declarations as the attribute layer reads them: lengths to twips, colours to
// 0x00BBGGRR, the declaration list itself and the pieces of the "font" shorthand. Everything
// here refuses what it cannot read (nullopt) instead of guessing, so an unreadable declaration
// leaves the holder as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

struct TVoCssDeclaration {
  std::string Name;   // lower case
  std::string Value;  // trimmed, "!important" removed
};

// "a:b; c:d" (also inside one "{…}" block, with /* comments */) → declarations in order.
// Semicolons inside quotes or parentheses do not end a value.
std::vector<TVoCssDeclaration> CssDeclarations(std::string_view css);

// A length in twips: pt, px (96 per inch), in, cm, mm, pc, em (of emTwips); a bare number is
// taken as pixels, as HTML attributes give them. Percentages and keywords give nullopt; so do
// values beyond the range an attribute word holds.
std::optional<int> CssLengthToTwips(std::string_view value, int emTwips = 240);
// The same length in points (unrounded), for font sizes kept in 1/100 pt.
std::optional<double> CssLengthToPoints(std::string_view value, double emPoints = 12.0);
// A percentage ("150%") as a whole number; nullopt for anything else.
std::optional<int> CssPercent(std::string_view value);

// A colour: the sixteen HTML names and orange, #rgb, #rrggbb, rgb(r, g, b) with numbers or
// percentages, "transparent" → voUndefinedColor. Unreadable text gives nullopt.
std::optional<std::uint32_t> CssColor(std::string_view value);

// The space-separated words of a value; quoted strings and parentheses stay whole.
std::vector<std::string> CssWords(std::string_view value);

// The pieces of "font: [style] [variant] [weight] size[/line-height] family[, family…]".
struct TVoCssFont {
  std::optional<bool> Italic, SmallCaps, Bold;
  std::string Size;        // as given, for CssLengthToTwips
  std::string LineHeight;  // as given, or empty
  std::string Family;      // the first family, without quotes
};
std::optional<TVoCssFont> CssFontShorthand(std::string_view value);

// The first family of a "font-family" list without its quotes.
std::string CssFirstFamily(std::string_view value);

}  // namespace folion::wp
