// The device's hot paths: the recording trace (every painting test goes through it), clip
// arithmetic, and cairo output of fills and text to a raster image and to PDF.
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"

#include <benchmark/benchmark.h>

namespace gfx = folion::platform::gfx;

namespace {

const std::u16string kLine =
    u"The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs, 0123456789.";

// One provider for the whole run, created on first use, so the benchmarks that share it do not
// reopen faces each time they start.
gfx::FreeTypeFontProvider& fonts() {
  static gfx::FreeTypeFontProvider provider;
  return provider;
}

void BM_RecordingTrace(benchmark::State& state) {
  gfx::FixedMetricsProvider fixed;
  for (auto _ : state) {
    // A fresh device each iteration, so the trace starts empty and its growth over 100 rounds is
    // part of the cost.
    gfx::RecordingDevice d({}, &fixed);
    d.selectFont({"Arial", -13});
    for (int i = 0; i < 100; ++i) {
      // The clip, fill and text of each round sit between save and restore; items processed count
      // these 100 rounds per iteration.
      d.save();
      d.intersectClipRect({0, i, 800, i + 20});
      d.fillRect({0, i, 800, i + 20}, 0xFFFFFF);
      d.textOut({10, i}, kLine);
      d.restore(-1);
    }
    benchmark::DoNotOptimize(d.lines().size());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RecordingTrace);

void BM_ClipExcludeManyImages(benchmark::State& state) {
  for (auto _ : state) {
    gfx::RecordingDevice d;
    d.setLogState(false);
    d.intersectClipRect({0, 0, 816, 1056});
    // Rectangles of 50 by 40 are scattered with steps of 37 and 53: i = 1 gives (37, 53, 87, 93),
    // and the largest corners, 749 and 1039, stay inside the 816 by 1056 page.
    for (int i = 0; i < state.range(0); ++i) d.excludeClipRect({(i * 37) % 700, (i * 53) % 1000, (i * 37) % 700 + 50, (i * 53) % 1000 + 40});
    benchmark::DoNotOptimize(d.clipBox());
  }
}
BENCHMARK(BM_ClipExcludeManyImages)->Arg(10)->Arg(100);

void BM_CairoImageFillRects(benchmark::State& state) {
  gfx::DeviceOptions o;
  o.size = {800, 600};
  auto d = gfx::CairoDevice::createImage(o);
  int i = 0;
  for (auto _ : state) {
    // One device serves the whole run; the rectangle moves with i but stays in the 800 by 600
    // image (699 + 100 = 799, 499 + 100 = 599), and the colour is cut to its low 24 bits.
    d->fillRect({i % 700, i % 500, i % 700 + 100, i % 500 + 100}, gfx::ColorRef(i * 2654435761u) & 0xFFFFFF);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoImageFillRects);

void BM_CairoImageTextLine(benchmark::State& state) {
  gfx::DeviceOptions o;
  o.size = {1000, 100};
  auto d = gfx::CairoDevice::createImage(o, &fonts());
  d->selectFont({"Arial", -16});
  const std::vector<std::int32_t> cumulative = d->partialExtents(kLine);
  std::vector<std::int32_t> advances(kLine.size());
  // partialExtents gives running totals, so each advance is the difference of neighbouring totals:
  // totals 9, 18, 26 give advances 9, 9, 8. Measuring happens once, outside the loop, so only
  // drawing is timed.
  for (std::size_t i = 0; i < kLine.size(); ++i) advances[i] = cumulative[i] - (i ? cumulative[i - 1] : 0);
  for (auto _ : state) d->extTextOut({5, 5}, 0, nullptr, kLine, advances);
  state.SetItemsProcessed(state.iterations() * std::int64_t(kLine.size()));
}
BENCHMARK(BM_CairoImageTextLine);

void BM_CairoPdfPageOfText(benchmark::State& state) {
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::printer;
  o.size = {816, 1056};
  for (auto _ : state) {
    auto pdf = gfx::CairoDevice::createPdf("", o, &fonts());
    pdf->selectFont({"Times New Roman", -16});
    for (int line = 0; line < 50; ++line) pdf->textOut({96, 96 + line * 18}, kLine);
    pdf->finish();
    benchmark::DoNotOptimize(pdf->pdfBytes().size());
  }
}
BENCHMARK(BM_CairoPdfPageOfText)->Unit(benchmark::kMillisecond);

}  // namespace
