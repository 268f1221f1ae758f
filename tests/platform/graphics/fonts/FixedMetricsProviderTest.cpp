/*
 * Tests a font provider that computes metrics from fixed proportions of the em rather than from
 * font files. Each test resolves a LogicalFont through FixedMetricsProvider::resolve and checks
 * the returned object's metrics(), emSize(), horizontalScale() or text measurements. A negative
 * height is taken as the em height, a positive one as the cell height (ascent plus descent), and
 * zero as the default size. Resolved fonts are cached per key and shared, so equal requests return
 * the same pointer, including across threads.
 */
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/graphics/fonts/SymbolFonts.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <thread>

namespace gfx = folion::platform::gfx;

namespace {

// Builds a request that sets only face and height; every other field keeps its default.
gfx::LogicalFont font(std::int32_t height, std::string face = "Arial") {
  gfx::LogicalFont f;
  f.faceName = std::move(face);
  f.height = height;
  return f;
}

}  // namespace

TEST(FixedMetricsProvider, MetricsFollowTheHeightRules) {
  struct Case {
    std::int32_t height;
    std::int32_t ascent, descent, internalLeading, aveWidth;
    double em;
  };
  // Default ratios: ascent 0.8, descent 0.2 of the em, so a cell height equals the em height.
  const Case cases[] = {
      {-20, 16, 4, 0, 10, 20.0},
      {20, 16, 4, 0, 10, 20.0},
      {0, 13, 3, 0, 8, 16.0},  // the default size
      {-7, 6, 1, 0, 4, 7.0},
  };
  gfx::FixedMetricsProvider provider;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    auto f = provider.resolve(font(c.height));
    EXPECT_EQ(f->metrics().ascent, c.ascent);
    EXPECT_EQ(f->metrics().descent, c.descent);
    // The height is the sum of the two rounded parts, not the rounded em.
    EXPECT_EQ(f->metrics().height, c.ascent + c.descent);
    EXPECT_EQ(f->metrics().internalLeading, c.internalLeading);
    EXPECT_EQ(f->metrics().aveCharWidth, c.aveWidth);
    EXPECT_DOUBLE_EQ(f->emSize(), c.em);
  }
}

TEST(FixedMetricsProvider, PositiveHeightIsTheCellOnATallerBox) {
  // With ascent + descent = 1.25 em, a cell of 25 is an em of 20: internal leading 5.
  gfx::FixedMetricsProvider provider({1.0, 0.25, 0.1, 0.5});
  auto f = provider.resolve(font(25));
  EXPECT_DOUBLE_EQ(f->emSize(), 20.0);
  EXPECT_EQ(f->metrics().height, 25);
  EXPECT_EQ(f->metrics().internalLeading, 5);
  // External leading 2 is the third ratio, 0.1, times the em of 20.
  EXPECT_EQ(f->metrics().externalLeading, 2);
}

// Positions are rounded from the running total, not per character: 7.5, 15, 22.5 and 37.5 become
// 8, 15, 23 and 38.
TEST(FixedMetricsProvider, PartialExtentsRoundCumulatively) {
  // Em 15: every character 7.5 units. Rounded per position the widths alternate 8, 7 and the
  // total never drifts from 7.5 × n.
  gfx::FixedMetricsProvider provider;
  auto f = provider.resolve(font(-15));
  std::vector<std::int32_t> ext;
  f->partialExtents(u"abcdefgh", ext);
  EXPECT_EQ(ext, (std::vector<std::int32_t>{8, 15, 23, 30, 38, 45, 53, 60}));
  EXPECT_EQ(f->textExtent(u"abcdefgh").cx, 60);
  EXPECT_EQ(f->textExtent(u"abcdefgh").cy, f->metrics().height);
}

TEST(FixedMetricsProvider, ZeroWidthCharactersAndSurrogatePairs) {
  gfx::FixedMetricsProvider provider;
  auto f = provider.resolve(font(-20));
  std::vector<std::int32_t> ext;
  // e + combining acute, a pair (U+1F600), zero-width space, x
  f->partialExtents(u"e\u0301\U0001F600\u200Bx", ext);
  // Trace per UTF-16 unit: e adds 10, the combining mark 0, the high surrogate the full 10, the
  // low surrogate 0, the zero-width space 0, and x 10.
  EXPECT_EQ(ext, (std::vector<std::int32_t>{10, 10, 20, 20, 20, 30}));
  // A lone surrogate is measured as one character.
  f->partialExtents(u"\xD800" u"a", ext);
  EXPECT_EQ(ext, (std::vector<std::int32_t>{10, 20}));
  // The same vector is reused, so partialExtents must replace its contents, and an empty text must
  // leave it empty.
  f->partialExtents(u"", ext);
  EXPECT_TRUE(ext.empty());
}

// Cached fonts are compared by pointer. The threads cycle through seven heights from -20 to -26.
// Each thread writes only its own slot of widths, so the vector itself needs no lock.
TEST(FixedMetricsProvider, CachesPerKeyAndAnswersFromManyThreads) {
  gfx::FixedMetricsProvider provider;
  EXPECT_EQ(provider.resolve(font(-20)), provider.resolve(font(-20)));
  EXPECT_NE(provider.resolve(font(-20)), provider.resolve(font(-21)));
  std::vector<std::thread> threads;
  std::vector<std::int32_t> widths(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) widths[t] = provider.resolve(font(-20 - i % 7))->textExtent(u"abc").cx;
    });
  for (auto& th : threads) th.join();
  for (int w : widths) EXPECT_GT(w, 0);
}

// Either a known symbol face name or the symbol charset alone is enough to set the flag.
TEST(FixedMetricsProvider, SymbolFontsAreFlagged) {
  gfx::FixedMetricsProvider provider;
  EXPECT_TRUE(provider.resolve(font(-20, "Wingdings"))->metrics().symbolFont);
  auto byCharset = font(-20, "Some Symbols");
  byCharset.charset = gfx::kSymbolCharset;
  EXPECT_TRUE(provider.resolve(byCharset)->metrics().symbolFont);
  EXPECT_FALSE(provider.resolve(font(-20))->metrics().symbolFont);
}

// A natural average of 10 stretched to 15 gives a scale of 1.5, so four characters measure 4 × 10
// × 1.5 = 60 while the height stays 20.
TEST(FixedMetricsProvider, WidthStretchesTheGlyphs) {
  gfx::FixedMetricsProvider provider;
  auto f = font(-20);
  f.width = 15;  // natural average 10
  auto wide = provider.resolve(f);
  EXPECT_DOUBLE_EQ(wide->horizontalScale(), 1.5);
  EXPECT_EQ(wide->metrics().aveCharWidth, 15);
  EXPECT_EQ(wide->metrics().height, 20);
  EXPECT_EQ(wide->textExtent(u"abcd").cx, 60);
  // The sign of the width is ignored, so -15 resolves to the same cached font.
  f.width = -15;
  EXPECT_EQ(provider.resolve(f), wide);
}

TEST(FixedMetricsProvider, AbsurdSizesAreClamped) {
  // A corrupted size must neither overflow (INT_MIN cannot be negated) nor make a huge font.
  gfx::FixedMetricsProvider provider;
  auto f = font(std::numeric_limits<std::int32_t>::min());
  f.width = std::numeric_limits<std::int32_t>::min();
  f.weight = -5;
  auto r = provider.resolve(f);
  // The weight -5 is replaced by the normal weight, 400, in the resolved request.
  EXPECT_DOUBLE_EQ(r->emSize(), gfx::kMaxFontExtent);
  EXPECT_EQ(r->logicalFont().weight, 400);
  EXPECT_GT(r->textExtent(u"a").cx, 0);
}
