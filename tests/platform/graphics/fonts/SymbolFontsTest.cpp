#include "platform/graphics/fonts/SymbolFonts.h"

#include <gtest/gtest.h>

namespace gfx = folion::platform::gfx;

TEST(SymbolFonts, KindsByName) {
  EXPECT_EQ(gfx::symbolFontKind("Wingdings"), gfx::SymbolFontKind::wingdings);
  EXPECT_EQ(gfx::symbolFontKind("WINGDINGS 2"), gfx::SymbolFontKind::wingdings2);
  EXPECT_EQ(gfx::symbolFontKind("Wingdings 3 "), gfx::SymbolFontKind::wingdings3);
  EXPECT_EQ(gfx::symbolFontKind("symbol"), gfx::SymbolFontKind::symbol);
  EXPECT_EQ(gfx::symbolFontKind("Symbolic"), gfx::SymbolFontKind::none);
  EXPECT_EQ(gfx::symbolFontKind(gfx::kEmojiFontName), gfx::SymbolFontKind::none);
  EXPECT_EQ(gfx::symbolFontKind(""), gfx::SymbolFontKind::none);
}

TEST(SymbolFonts, CodesMapToUnicode) {
  struct Case {
    gfx::SymbolFontKind kind;
    char32_t code, expected;
  };
  using K = gfx::SymbolFontKind;
  const Case cases[] = {
      {K::wingdings, 0xC3, 0x2BB0},     // the soft line break mark
      {K::wingdings, 0xF0C3, 0x2BB0},   // the same code as a symbol cmap lists it
      {K::wingdings, 0x6C, 0x26AB},     // round bullet
      {K::wingdings, 0xA7, 0x25AA},     // square bullet
      {K::wingdings, 0xD8, 0x2B9A},     // arrow bullet
      {K::wingdings, 0xFC, 0x2713},     // check mark
      {K::wingdings, 0xFE, 0x1F5F9},    // checked box
      {K::wingdings, 0x6F, 0x1F78F},    // empty box
      {K::wingdings, 0x9F, 0x2022},     // bullet
      {K::wingdings, 0xFF, 0xFF},       // the maker's logo has no character
      {K::wingdings, 0x20, 0x20},
      {K::wingdings2, 0x50, 0x1F5F8},   // check mark
      {K::wingdings2, 0x52, 0x2611},    // checked box
      {K::wingdings2, 0x54, 0x2612},    // crossed box
      {K::wingdings2, 0xA3, 0x25A1},    // empty box
      {K::wingdings3, 0x75, 0x25B6},
      {K::symbol, 0x61, 0x03B1},        // alpha
      {K::symbol, 0xB7, 0x2022},        // bullet
      {K::symbol, 0xA5, 0x221E},        // infinity
      {K::symbol, 0x41, 0x0391},
      {K::wingdings, 0x0041 + 0x100, 0x0141},  // outside the 8-bit range: unchanged
      {K::wingdings2, 0x7F, 0x7F},             // not in the table: unchanged
      {K::wingdings3, 0xF5, 0xF5},
      {K::none, 0xC3, 0xC3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.code));
    EXPECT_EQ(static_cast<std::uint32_t>(gfx::symbolToUnicode(c.kind, c.code)), static_cast<std::uint32_t>(c.expected));
  }
}

TEST(SymbolFonts, TextMappingWidensToSurrogatePairs) {
  EXPECT_EQ(gfx::mapSymbolText(gfx::SymbolFontKind::wingdings, u"\u00FEl"), u"\U0001F5F9\u26AB");
  EXPECT_EQ(gfx::mapSymbolText(gfx::SymbolFontKind::none, u"abc"), u"abc");
}

TEST(SymbolFonts, LookAlikes) {
  EXPECT_EQ(gfx::lookAlikeFor(0x2BB0), U'\u21B2');
  EXPECT_EQ(gfx::lookAlikeFor(0x1F5F9), U'\u2611');
  EXPECT_EQ(gfx::lookAlikeFor(0x1F5F8), U'\u2713');
  // Arrow blocks: right-pointing members become →, down-left ones ↙.
  EXPECT_EQ(gfx::lookAlikeFor(0x1F86A), U'\u2192');
  EXPECT_EQ(gfx::lookAlikeFor(0x1F802), U'\u2192');
  EXPECT_EQ(gfx::lookAlikeFor(0x1F867), U'\u2199');
  EXPECT_EQ(gfx::lookAlikeFor(0x2B62), U'\u2192');
  EXPECT_EQ(gfx::lookAlikeFor(U'a'), 0u);
}
