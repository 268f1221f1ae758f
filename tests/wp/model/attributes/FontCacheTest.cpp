/*
 * Tests the least-recently-used cache list, the font cache built on it and shared between threads,
 * the conversion of point sizes to logical fonts, and how the properties object picks its
 * reference device. A counting provider wraps a fixed-metrics provider, so tests can tell cache
 * hits from fresh resolutions. The last test also shows that assigning other properties empties
 * the font cache.
 */
#include "wp/model/attributes/FontCache.h"
#include "wp/model/attributes/RTFProps.h"

#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/graphics/fonts/ResolvedFont.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;

// Counts resolutions so that tests see hits and misses.
class CountingProvider : public gfx::FontMetricsProvider {
public:
  // The counter is atomic because threads calling GetFont at the same time can each reach resolve
  // on a miss.
  std::shared_ptr<const gfx::ResolvedFont> resolve(const gfx::LogicalFont& font) override {
    ++resolved;
    return inner.resolve(font);
  }
  std::atomic<int> resolved{0};
  gfx::FixedMetricsProvider inner;
};

TEST(CacheList, DropsTheLeastRecentlyUsed) {
  // Capacity 2. After 1 is used again, adding 3 evicts 2, the oldest, so the maker runs 3 times in
  // all.
  TVoCacheList<int, std::string> cache(2);
  int made = 0;
  auto make = [&](int k) {
    ++made;
    return std::to_string(k);
  };
  EXPECT_EQ(cache.GetOrAdd(1, make), "1");
  EXPECT_EQ(cache.GetOrAdd(2, make), "2");
  EXPECT_EQ(cache.GetOrAdd(1, make), "1");  // 1 is now the most recent
  EXPECT_EQ(cache.GetOrAdd(3, make), "3");  // 2 goes
  EXPECT_EQ(made, 3);
  EXPECT_TRUE(cache.Find(1));
  EXPECT_FALSE(cache.Find(2));
  EXPECT_EQ(cache.Count(), 2u);
  // Shrinking evicts the least recent entries at once, and a capacity of 0 is raised to 1.
  cache.SetCapacity(1);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_TRUE(cache.Find(1));  // Find made it the most recent
  cache.SetCapacity(0);        // at least one entry
  EXPECT_EQ(cache.Capacity(), 1u);
}

TEST(FontCache, SharedByThreadsAndBounded) {
  auto provider = std::make_shared<CountingProvider>();
  TVoFontCache cache(16);
  cache.SetProvider(provider);
  // Sizes cycle through 8 values and bold alternates, which gives 16 distinct fonts, exactly the
  // cache's capacity, so nothing is evicted.
  constexpr int kThreads = 4, kRounds = 400, kFonts = 8;
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        const int size = 800 + 100 * ((i + t) % kFonts);
        const gfx::LogicalFont f = TVoFontCache::MakeLogicalFont(u"Arial", size, i % 2 == 0, false, 96);
        std::shared_ptr<const gfx::ResolvedFont> r = cache.GetFont(f);
        // A null result or a font whose height differs from the request counts as wrong, for
        // example a font handed back for another key.
        if (!r || r->logicalFont().height != f.height) ++wrong;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, 0);
  // 16 distinct fonts fit: each was resolved about once (two threads may race on a miss).
  EXPECT_EQ(cache.Count(), 2u * kFonts);
  // Each of the 16 fonts can be resolved at most once per thread: 2 × 8 × 4 = 64.
  EXPECT_LE(provider->resolved, 2 * kFonts * kThreads);
  EXPECT_GT(cache.List().Hits(), 0u);

  // More distinct fonts than places: the cache stays at its bound.
  for (int size = 100; size < 100 + 40 * 50; size += 50) cache.GetFont(TVoFontCache::MakeLogicalFont(u"X", size, false, false, 96));
  EXPECT_EQ(cache.Count(), 16u);
}

TEST(FontCache, LogicalFontFromPointSizes) {
  struct Case {
    int size100, ppi, height;
  };
  // The height is the negative pixel size: 12pt at 96 ppi gives 1200×96/7200 = 16, so -16, and
  // 10.5pt gives -14. A tiny 0.01pt still gives -1, and 600 ppi gives -100.
  const Case cases[] = {{1200, 96, -16}, {1200, 72, -12}, {1050, 96, -14}, {1, 96, -1}, {1200, 600, -100}};
  for (const auto& c : cases)
    EXPECT_EQ(TVoFontCache::MakeLogicalFont(u"Arial", c.size100, false, false, c.ppi).height, c.height) << c.size100;
  // The bold flag gives weight 700, and the trailing true argument gives charset 2.
  const gfx::LogicalFont f = TVoFontCache::MakeLogicalFont(u"Wingdings", 1000, true, true, 96, true);
  EXPECT_EQ(f.faceName, "Wingdings");
  EXPECT_EQ(f.weight, 700);
  EXPECT_TRUE(f.italic);
  EXPECT_EQ(f.charset, 2);
}

TEST(ReferenceDevice, PrinterScreenOrFixed) {
  TVoRTFProps props;
  // A font provider set before Init is what the screen device later uses to measure text.
  props.SetFontProvider(std::make_shared<gfx::FixedMetricsProvider>());
  props.Init();
  EXPECT_EQ(props.FXPixelsPerInchCache, TVoRTFProps::voScreenPixelsPerInch);
  EXPECT_EQ(&props.RefCanvas(), &props.ScreenDC());
  EXPECT_EQ(props.ScreenDC().dpiY(), 96);
  // The screen device measures with the props' font provider.
  props.ScreenDC().selectFont(TVoFontCache::MakeLogicalFont(u"Arial", 1200, false, false, 96));
  EXPECT_GT(props.ScreenDC().textExtent(u"abc").cx, 0);

  gfx::DeviceOptions printer;
  printer.kind = gfx::DeviceKind::printer;
  printer.dpiX = 600;
  printer.dpiY = 300;
  gfx::RecordingDevice printerDC(printer);
  // The props keep a plain pointer to the stack device printerDC, and UpdateReferenceResolution
  // adopts its separate horizontal and vertical resolutions.
  props.SpecialRefCanvas = &printerDC;
  props.UpdateReferenceResolution();
  EXPECT_EQ(&props.RefCanvas(), &printerDC);
  EXPECT_EQ(props.FXPixelsPerInchCache, 600);
  EXPECT_EQ(props.FYPixelsPerInchCache, 300);
  props.Init(u"", true);  // always the screen's resolution
  EXPECT_EQ(&props.RefCanvas(), &props.ScreenDC());
  EXPECT_EQ(props.FXPixelsPerInchCache, 96);
  EXPECT_EQ(props.FYPixelsPerInchCache, 96);

  props.FontCache().GetFont(TVoFontCache::MakeLogicalFont(u"Arial", 1200, false, false, 96));
  EXPECT_EQ(props.FontCache().Count(), 1u);
  TVoRTFProps other;
  other.Init();
  // The pointer to printerDC is cleared before assigning the other props.
  props.SpecialRefCanvas = nullptr;
  props.Assign(other);
  // Assign drops every cached font.
  EXPECT_EQ(props.FontCache().Count(), 0u);
}

}  // namespace
}  // namespace folion::wp
