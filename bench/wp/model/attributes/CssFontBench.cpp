// CSS declarations into codes (HTML loading applies one per styled element) and font look-ups
// through the properties object's font cache (measuring asks per run), alone and from threads.
#include "wp/model/attributes/FontCache.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace folion::wp {
namespace {

void BM_CssIntoCodes(benchmark::State& state) {
  TVoRTFProps props;
  props.Init();
  const std::string css =
      "font-family:'Times New Roman', serif; font-size:11.5pt; font-weight:bold; color:#336699; "
      "margin-left:1in; margin-right:36pt; text-indent:-18pt; margin-top:6pt; margin-bottom:12px; "
      "text-align:justify; line-height:115%; border-bottom:1pt solid #0000FF; background-color:#EEEEEE;";
  for (auto _ : state) {
    TVoTextStyle s(props);
    s.ASet_CSS(css, false);
    benchmark::DoNotOptimize(s.ACountAttr());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CssIntoCodes);

// 64 fonts in a cache of 256: every look-up after the first round is a hit.
void BM_FontCacheHit(benchmark::State& state) {
  // One cache for all threads of a run.
  static TVoFontCache cache;
  static const bool ready = (cache.SetProvider(std::make_shared<platform::gfx::FixedMetricsProvider>()), true);
  benchmark::DoNotOptimize(ready);
  std::vector<platform::gfx::LogicalFont> fonts;
  for (int i = 0; i < 64; ++i) fonts.push_back(TVoFontCache::MakeLogicalFont(u"Arial", 800 + 50 * i, i % 2, false, 96));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetFont(fonts[i++ % fonts.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontCacheHit)->Threads(1)->Threads(2)->Threads(4);

}  // namespace
}  // namespace folion::wp
