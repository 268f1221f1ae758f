#include "wp/model/attributes/AttrCache.h"

#include <benchmark/benchmark.h>

namespace folion::wp {
namespace {

void BM_InternExisting(benchmark::State& state) {
  TVoAttrCache cache;
  for (int i = 0; i < 10000; ++i) {
    TVoCharAttr ca;
    ca.Set(3, static_cast<std::uint16_t>(i));
    cache.GetIndex(ca);
  }
  int i = 0;
  for (auto _ : state) {
    TVoCharAttr ca;
    ca.Set(3, static_cast<std::uint16_t>(i++ % 10000));
    benchmark::DoNotOptimize(cache.GetIndex(ca));
  }
}
BENCHMARK(BM_InternExisting);

}  // namespace
}  // namespace folion::wp
