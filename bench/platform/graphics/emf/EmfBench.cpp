// Metafile costs: loading, and playing the largest corpus metafile onto the recording device, a
// raster (PNG) surface and a PDF surface at its natural size.

#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/io/ByteStream.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace folion::platform;
using namespace folion::platform::gfx;

namespace {

const char* const kLargest = FOLION_SOURCE_DIR "/../shared/corpus/emf/emf2svg-test-164.emf";

const std::string& largestBytes() {
  static const std::string bytes = readFile(kLargest);
  return bytes;
}

const Metafile& largest() {
  static const Metafile m = Metafile::fromBytes(largestBytes(), kLargest);
  return m;
}

DeviceOptions options(DeviceKind kind) {
  DeviceOptions o;
  o.kind = kind;
  o.size = largest().naturalSize();
  return o;
}

void BM_EmfLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Metafile::fromBytes(largestBytes(), "bench"));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(largestBytes().size()));
}
BENCHMARK(BM_EmfLoad)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToRecording(benchmark::State& state) {
  for (auto _ : state) {
    RecordingDevice device(options(DeviceKind::screen));
    const Size s = largest().naturalSize();
    largest().play(device, {0, 0, s.cx, s.cy}, nullptr);
    benchmark::DoNotOptimize(device.lines().size());
  }
}
BENCHMARK(BM_EmfPlayToRecording)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToPng(benchmark::State& state) {
  FreeTypeFontProvider fonts;
  const std::string png = (std::filesystem::temp_directory_path() / ("folion-bench-" + std::to_string(::getpid()) + ".png")).string();
  for (auto _ : state) {
    auto device = CairoDevice::createImage(options(DeviceKind::bitmap), &fonts);
    const Size s = largest().naturalSize();
    device->fillRect({0, 0, s.cx, s.cy}, 0xFFFFFF);
    largest().play(*device, {0, 0, s.cx, s.cy}, nullptr);
    device->writePng(png);
  }
  std::filesystem::remove(png);
}
BENCHMARK(BM_EmfPlayToPng)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToPdf(benchmark::State& state) {
  FreeTypeFontProvider fonts;
  for (auto _ : state) {
    auto device = CairoDevice::createPdf("", options(DeviceKind::printer), &fonts);
    const Size s = largest().naturalSize();
    largest().play(*device, {0, 0, s.cx, s.cy}, nullptr);
    device->finish();
    benchmark::DoNotOptimize(device->pdfBytes().size());
  }
}
BENCHMARK(BM_EmfPlayToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
