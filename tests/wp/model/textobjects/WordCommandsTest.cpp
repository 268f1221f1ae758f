/*
 * Checks how field instruction text is split into items and how symbol numbers and modifiers are
 * turned into text. TVoWordCommands splits on whitespace and keeps a quoted run as one item. It
 * folds a switch and a following value into "name=value". GetNumber, GetSymbol, GetValue and
 * GetValueF read from those items. GetSymbolModifier builds modifier text from a text object's
 * CParam and the numbers in its extra list.
 */
#include "wp/model/textobjects/WordCommands.h"

#include "wp/model/textobjects/TextObj.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

using Items = std::vector<std::u16string>;

TEST(WordCommands, SplitsWordsSwitchesAndQuotedValues) {
  struct Case {
    std::u16string text;
    Items items;
  };
  // An unterminated quote runs to the end of the text, and a lone trailing backslash stays an item
  // as it is. Switches without a value keep only their name.
  const Case cases[] = {
      {u"SYMBOL 183 \\f \"Symbol\" \\s 10", {u"SYMBOL", u"183", u"f=Symbol", u"s=10"}},
      {u"  HYPERLINK \"a b  c\"\t\\o  \"tip\"", {u"HYPERLINK", u"a b  c", u"o=tip"}},
      {u"X \\f \"unterminated value", {u"X", u"f=unterminated value"}},
      {u"A \\", {u"A", u"\\"}},
      {u"\\a \\b", {u"a", u"b"}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TVoWordCommands(c.text).Items(), c.items);
}

TEST(WordCommands, NumbersSymbolsAndValues) {
  // Switch names match regardless of case: "\\F" is found as "f" and "\\s" as "S". 128512 is
  // beyond 16 bits, so the symbol is a surrogate pair.
  TVoWordCommands w(u"SYMBOL 128512 \\F \"Segoe\" \\s 10.5");
  EXPECT_EQ(w.GetNumber(), 128512);
  EXPECT_EQ(w.GetSymbol(), u"\U0001F600");
  EXPECT_EQ(w.GetValue(u"f"), u"Segoe");
  EXPECT_FLOAT_EQ(w.GetValueF(u"S"), 10.5f);
  EXPECT_FLOAT_EQ(w.GetValueF(u"missing"), 0.f);
  struct Case {
    std::u16string text;
    std::int32_t number;
    std::u16string symbol;
  };
  // In "x -5 0 77", neither x, -5 nor 0 is taken, so the number is 77, whose symbol is "M". A
  // number outside Unicode or in the surrogate range is still returned but gives no symbol. A
  // value that belongs to a switch is not the number.
  const Case cases[] = {
      {u"SYMBOL x -5 0 77", 77, u"M"},
      {u"SYMBOL 99999999999999999999", 0, u""},  // beyond 32 bits: not a number
      {u"SYMBOL 1114112", 1114112, u""},          // beyond Unicode
      {u"SYMBOL 55296", 55296, u""},              // a lone surrogate
      {u"SYMBOL \\s 12", 0, u""},
  };
  for (const Case& c : cases) {
    TVoWordCommands cw(c.text);
    EXPECT_EQ(cw.GetNumber(), c.number);
    EXPECT_EQ(cw.GetSymbol(), c.symbol);
  }
}

// The low bits of cparam choose a tone from 1 to 5; 9 gives nothing. The 0x100 and 0x200 bits add
// a joined sequence, with or without a tone. With initText the first extra number contributes
// nothing, as the two initText cases show. Zero, surrogates, junk and out-of-range numbers are all
// dropped.
TEST(WordCommands, SymbolModifiers) {
  struct Case {
    std::int32_t cparam;
    std::vector<std::u16string> extra;
    bool initText;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, {}, false, u""},
      {3, {}, false, u"\U0001F3FD"},
      {0x101, {}, false, u"\U0001F3FB\u200D\u2640\uFE0F"},
      {0x200, {}, false, u"\u200D\u2642\uFE0F"},
      {9, {}, false, u""},  // only tones 1 to 5 exist
      {2, {u"127999", u"129456", u"10084"}, false, u"\U0001F3FC\U0001F3FF\u200D\U0001F9B0\u200D\u2764\uFE0F"},
      {0, {u"129456", u"10084"}, true, u"\u200D\u2764\uFE0F"},
      {0, {u"129460"}, true, u""},
      {0, {u"0", u"55296", u"junk", u"9999999"}, false, u""},
  };
  for (const Case& c : cases) {
    TVoTextObjEx o(TVoTextObjType::voobjTextObject);
    o.SetCParam(c.cparam);
    // MakeExtra(true) creates the extra list if it is missing. Each entry's first string holds a
    // code point as decimal text.
    for (const auto& e : c.extra) o.MakeExtra(true)->emplace_back(e, u"");
    EXPECT_EQ(GetSymbolModifier(o, false, c.initText), c.expected) << c.cparam;
    EXPECT_EQ(GetSymbolModifier(o, true, c.initText), c.expected);
  }
}

}  // namespace
}  // namespace folion::wp
