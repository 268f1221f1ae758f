// What a stress-test worker pays per engine: load, bind, initialise, stop, unload; and the same
// with the library kept mapped by another owner, which leaves binding and initialisation.
#include "pdfengine/PDFInterface.h"
#include "platform/system/DynamicLibrary.h"

#include <benchmark/benchmark.h>

namespace {

using folion::pdf::TPDFInterface;

void StartStopWithLoad(benchmark::State& state) {
  for (auto _ : state) {
    TPDFInterface pdf;
    if (!pdf.StartEngine(FIXTURE_ENGINE)) state.SkipWithError("fixture engine did not start");
    pdf.StopEngine();
  }
}
BENCHMARK(StartStopWithLoad);

void StartStopLibraryMapped(benchmark::State& state) {
  folion::platform::DynamicLibrary keep;
  if (!keep.load(FIXTURE_ENGINE)) state.SkipWithError("fixture engine not found");
  for (auto _ : state) {
    TPDFInterface pdf;
    if (!pdf.StartEngine(FIXTURE_ENGINE)) state.SkipWithError("fixture engine did not start");
    pdf.StopEngine();
  }
}
BENCHMARK(StartStopLibraryMapped);

// One forwarded call: the binding's cost on top of the engine's own work (the fixture traces
// every call, so this is an upper bound).
void ForwardSetIProp(benchmark::State& state) {
  TPDFInterface pdf;
  if (!pdf.StartEngine(FIXTURE_ENGINE)) state.SkipWithError("fixture engine did not start");
  for (auto _ : state) benchmark::DoNotOptimize(pdf.SetIProp(10, 8));
}
BENCHMARK(ForwardSetIProp);

}  // namespace
