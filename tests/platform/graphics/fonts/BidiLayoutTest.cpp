#include "platform/graphics/fonts/BidiLayout.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <gtest/gtest.h>

namespace gfx = folion::platform::gfx;

namespace {

std::shared_ptr<const gfx::ResolvedFont> boxFont() {
  static gfx::FixedMetricsProvider provider;
  gfx::LogicalFont f;
  f.faceName = "Arial";
  f.height = -20;  // every character 10 units wide
  return provider.resolve(f);
}

using V = std::vector<std::int32_t>;

}  // namespace

TEST(BidiLayout, MixedHebrewAndLatinInALeftToRightParagraph) {
  // "abc אבג def": the Hebrew word is drawn reversed between the Latin ones.
  const std::u16string text = u"abc \u05D0\u05D1\u05D2 def";
  const auto p = boxFont()->characterPlacement(text, gfx::PlacementFlags::reorder);
  EXPECT_EQ(p.order, (V{0, 1, 2, 3, 6, 5, 4, 7, 8, 9, 10}));
  EXPECT_EQ(p.caretPositions, (V{0, 10, 20, 30, 60, 50, 40, 70, 80, 90, 100}));
  EXPECT_EQ(p.advances, V(11, 10));
  EXPECT_EQ(p.width, 110);
  EXPECT_EQ(p.levels[4], 1);
  EXPECT_EQ(p.levels[0], 0);
  // Glyphs follow the visual order.
  ASSERT_EQ(p.run.glyphs.size(), 11u);
  EXPECT_EQ(p.run.glyphs[4].glyph, 0x05D2u);
  EXPECT_EQ(p.run.glyphs[4].cluster, 6u);
}

TEST(BidiLayout, MixedHebrewAndLatinInARightToLeftParagraph) {
  const std::u16string text = u"abc \u05D0\u05D1\u05D2 def";
  const auto p = boxFont()->characterPlacement(text, gfx::PlacementFlags::reorder | gfx::PlacementFlags::rtlReading);
  // Visual, left to right: "def", " ", "גבא", " ", "abc".
  EXPECT_EQ(p.order, (V{8, 9, 10, 7, 6, 5, 4, 3, 0, 1, 2}));
  EXPECT_EQ(p.caretPositions[0], 80);
  EXPECT_EQ(p.caretPositions[4], 60);
  EXPECT_EQ(p.caretPositions[8], 0);
}

TEST(BidiLayout, WithoutReorderingTheRunStaysInLogicalOrder) {
  const auto p = boxFont()->characterPlacement(u"a\u05D0b", gfx::PlacementFlags::none);
  EXPECT_EQ(p.order, (V{0, 1, 2}));
  EXPECT_EQ(p.caretPositions, (V{0, 10, 20}));
}

TEST(BidiLayout, ClustersGiveTheirWidthToTheFirstCharacter) {
  struct Case {
    const char* name;
    std::size_t length;
    bool rtl;
    std::vector<gfx::ShapedGlyph> glyphs;
    V order, advances, carets;
  };
  auto g = [](std::uint32_t cluster, double advance) {
    gfx::ShapedGlyph s;
    s.cluster = cluster;
    s.advance = advance;
    return s;
  };
  const Case cases[] = {
      // "ffi" ligature over units 0-2, then "x": the ligature's width sits on unit 0.
      {"ligature", 4, false, {g(0, 15.4), g(3, 6.2)}, {0, 1, 2, 3}, {15, 0, 0, 7}, {0, 0, 0, 15}},
      // Base and mark in two glyphs of one cluster: both advances count for the base.
      {"mark", 2, false, {g(0, 10.0), g(0, 0.0)}, {0, 1}, {10, 0}, {0, 0}},
      // Right-to-left letter with a point: the point is drawn on the left within the cluster.
      {"rtl mark", 3, true, {g(2, 7.0), g(0, 9.0)}, {2, 1, 0}, {7, 0, 9}, {7, 7, 0}},
      // Rounding accumulates: 3 × 3.5 gives 4, 3, 4 (positions 4, 7, 11), never 12.
      {"rounding", 3, false, {g(0, 3.5), g(1, 3.5), g(2, 3.5)}, {0, 1, 2}, {4, 3, 4}, {0, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::BidiAnalysis bidi;
    bidi.levels.assign(c.length, c.rtl ? 1 : 0);
    gfx::GlyphRun run;
    run.glyphs = c.glyphs;
    const auto p = gfx::assemblePlacement(c.length, bidi, run);
    EXPECT_EQ(p.order, c.order);
    EXPECT_EQ(p.advances, c.advances);
    EXPECT_EQ(p.caretPositions, c.carets);
  }
}

TEST(BidiLayout, EmptyText) {
  const auto p = boxFont()->characterPlacement(u"", gfx::PlacementFlags::reorder);
  EXPECT_TRUE(p.order.empty());
  EXPECT_EQ(p.width, 0);
}
