// Measuring text is the hottest platform path while a large document loads: every paragraph is
// measured in runs of equal attributes of at most 199 characters (partial extents).
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gfx = folion::platform::gfx;

namespace {

struct Run {
  gfx::LogicalFont font;
  std::u16string text;
};

// A paragraph of 1,000 characters in runs of 20–199 characters that change face, size and
// style, as a formatted document does.
std::vector<Run> mixedParagraph() {
  const std::u16string words =
      u"Folion lays out documents: Überschrift, naïve café, 12,345.67 € — \"quoted\" text (and more); "
      u"The quick brown fox jumps over the lazy dog. ";
  const char* faces[] = {"Arial", "Times New Roman", "Calibri", "Courier New", "Cambria"};
  // The nine lengths add up to exactly 1000 (199 + 40 + 120 + 20 + 199 + 75 + 150 + 60 + 137), so
  // the loop makes nine runs and the cap against 1000 - total never shortens one.
  const std::size_t lengths[] = {199, 40, 120, 20, 199, 75, 150, 60, 137};
  std::vector<Run> runs;
  std::size_t total = 0, i = 0;
  while (total < 1000) {
    Run r;
    // The attributes cycle on their own periods: the face every 5 runs, the height through -12,
    // -15, -18 and -21 every 4, bold when i % 3 == 1 and italic when i % 4 == 2, so neighbouring
    // runs always differ in face.
    r.font.faceName = faces[i % 5];
    r.font.height = -(12 + static_cast<std::int32_t>(i % 4) * 3);
    r.font.weight = i % 3 == 1 ? 700 : 400;
    r.font.italic = i % 4 == 2;
    const std::size_t n = std::min(lengths[i % 9], 1000 - total);
    while (r.text.size() < n) r.text += words.substr((total + r.text.size()) % words.size(), n - r.text.size());
    r.text.resize(n);
    total += n;
    runs.push_back(std::move(r));
    ++i;
  }
  return runs;
}

// The font is resolved again for every run on each call, so the provider lookup is timed along
// with measuring; ext is reused across all runs.
void measure(gfx::FontMetricsProvider& provider, const std::vector<Run>& runs, std::vector<std::int32_t>& ext) {
  for (const Run& r : runs) {
    auto font = provider.resolve(r.font);
    font->partialExtents(r.text, ext);
    benchmark::DoNotOptimize(ext.data());
  }
}

void BM_ParagraphPartialExtentsWarm(benchmark::State& state) {
  const auto runs = mixedParagraph();
  gfx::FreeTypeFontProvider provider;
  std::vector<std::int32_t> ext;
  // One untimed pass before the loop fills the provider's caches.
  measure(provider, runs, ext);
  for (auto _ : state) measure(provider, runs, ext);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParagraphPartialExtentsWarm);

// Every iteration starts with empty caches: faces are opened and glyphs looked up again.
void BM_ParagraphPartialExtentsCold(benchmark::State& state) {
  const auto runs = mixedParagraph();
  gfx::FreeTypeFontProvider provider;
  std::vector<std::int32_t> ext;
  for (auto _ : state) {
    provider.clearCaches();
    measure(provider, runs, ext);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParagraphPartialExtentsCold)->Unit(benchmark::kMillisecond);

void BM_ParagraphPartialExtentsKerned(benchmark::State& state) {
  const auto runs = mixedParagraph();
  gfx::FreeTypeFontProvider provider;
  std::vector<std::int32_t> ext;
  for (auto _ : state)
    for (const Run& r : runs) {
      // Same runs as the warm case, but with true passed to partialExtents and with no untimed
      // first pass.
      provider.resolve(r.font)->partialExtents(r.text, ext, true);
      benchmark::DoNotOptimize(ext.data());
    }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParagraphPartialExtentsKerned);

void BM_ParagraphPartialExtentsBoxFont(benchmark::State& state) {
  const auto runs = mixedParagraph();
  gfx::FixedMetricsProvider provider;
  std::vector<std::int32_t> ext;
  // measure takes any FontMetricsProvider, so the same loop times the fixed-metrics provider here.
  for (auto _ : state) measure(provider, runs, ext);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParagraphPartialExtentsBoxFont);

void BM_RightToLeftPlacement(benchmark::State& state) {
  gfx::FreeTypeFontProvider provider;
  gfx::LogicalFont f;
  f.faceName = "Arial";
  f.height = -16;
  auto font = provider.resolve(f);
  std::u16string text;
  while (text.size() < 190) text += u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD abc 123 ";
  // The unit mixes those code points with Latin letters and digits; the text is cut to 190
  // characters, which is within the 199-character run length used above.
  text.resize(190);
  for (auto _ : state)
    benchmark::DoNotOptimize(font->characterPlacement(text, gfx::PlacementFlags::reorder | gfx::PlacementFlags::rtlReading));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RightToLeftPlacement);

}  // namespace
