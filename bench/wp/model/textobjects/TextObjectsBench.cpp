// Object streams (every embedded picture of a native or RTF file goes through one on load and
// save) and copying text objects with their embedded object into another document.
#include "platform/io/ByteStream.h"
#include "wp/model/textobjects/VoObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace folion::wp {
namespace {

void fill(TVoObject& o, std::size_t bytes) {
  o.SetData(std::string(bytes, 'x'));
  o.FWidthTW = 1440;
  o.FHeightTW = 720;
  o.FObjName = u"picture";
  o.FURL = u"http://example.invalid/picture.png";
}

void BM_ObjectStreamWrite(benchmark::State& state) {
  TVoObject o;
  fill(o, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    platform::MemoryStream m;
    o.SaveVCL(m, true);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObjectStreamWrite)->Arg(1 << 10)->Arg(1 << 20);

void BM_ObjectStreamRead(benchmark::State& state) {
  TVoObject o;
  fill(o, static_cast<std::size_t>(state.range(0)));
  platform::MemoryStream m;
  o.SaveVCL(m, true);
  for (auto _ : state) {
    TVoObject back;
    m.setPosition(0);
    benchmark::DoNotOptimize(back.LoadVCL(m));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObjectStreamRead)->Arg(1 << 10)->Arg(1 << 20);

void BM_ObjectCopy(benchmark::State& state) {
  TVoObject o;
  fill(o, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(o.CreateCopy());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ObjectCopy)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace
}  // namespace folion::wp
