// Metafile costs: loading, and playing the largest corpus metafile onto the recording device, a
// raster (PNG) surface and a PDF surface at its natural size.

#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace folion::platform;
using namespace folion::platform::gfx;

namespace {

const char* const kLargestName = "emf/emf2svg-test-164.emf";
// Built during static initialisation from the corpus path, before any benchmark checks that the
// file exists.
const std::string kLargest = folion::test::corpusPath(kLargestName).string();

const std::string& largestBytes() {
  // Read once and shared by every benchmark below; the loading benchmark parses these cached
  // bytes, so reading the file is never timed.
  static const std::string bytes = readFile(kLargest);
  return bytes;
}

const Metafile& largest() {
  static const Metafile m = Metafile::fromBytes(largestBytes(), kLargest);
  return m;
}

// The benchmarks of the largest corpus metafile skip on a checkout without the corpus.
bool skippedWithoutCorpus(benchmark::State& state) {
  // Every benchmark that touches largest() calls this first, so the file is only read when the
  // corpus has it.
  if (folion::test::corpusHas(kLargestName)) return false;
  state.SkipWithError("corpus not found");
  return true;
}

DeviceOptions options(DeviceKind kind) {
  DeviceOptions o;
  o.kind = kind;
  o.size = largest().naturalSize();
  return o;
}

void BM_EmfLoad(benchmark::State& state) {
  if (skippedWithoutCorpus(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(Metafile::fromBytes(largestBytes(), "bench"));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(largestBytes().size()));
}
BENCHMARK(BM_EmfLoad)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToRecording(benchmark::State& state) {
  if (skippedWithoutCorpus(state)) return;
  for (auto _ : state) {
    RecordingDevice device(options(DeviceKind::screen));
    const Size s = largest().naturalSize();
    largest().play(device, {0, 0, s.cx, s.cy}, nullptr);
    benchmark::DoNotOptimize(device.lines().size());
  }
}
BENCHMARK(BM_EmfPlayToRecording)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToPng(benchmark::State& state) {
  if (skippedWithoutCorpus(state)) return;
  FreeTypeFontProvider fonts;
  // The process id in the name keeps concurrent runs from writing the same file; the file is
  // rewritten each iteration and removed after the loop.
  const std::string png = (std::filesystem::temp_directory_path() / ("folion-bench-" + std::to_string(::getpid()) + ".png")).string();
  for (auto _ : state) {
    auto device = CairoDevice::createImage(options(DeviceKind::bitmap), &fonts);
    const Size s = largest().naturalSize();
    // The image is painted white before playing, and writing the PNG is part of the timed work.
    device->fillRect({0, 0, s.cx, s.cy}, 0xFFFFFF);
    largest().play(*device, {0, 0, s.cx, s.cy}, nullptr);
    device->writePng(png);
  }
  std::filesystem::remove(png);
}
BENCHMARK(BM_EmfPlayToPng)->Unit(benchmark::kMillisecond);

void BM_EmfPlayToPdf(benchmark::State& state) {
  if (skippedWithoutCorpus(state)) return;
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

// A hostile clip region: n × n separate one-pixel pieces, then a rectangle drawn through it.
std::string manyPieceClip(int n) {
  std::string b;
  // Appends v as four bytes, lowest byte first.
  auto word = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // Sixteen bytes per piece, four words each as written below: n = 16 gives 32 + 16 × 256 = 4128.
  const std::uint32_t regionSize = 32 + 16 * std::uint32_t(n * n);
  // total is the final length of b: the first three loops write 22 words (88 bytes), the next loop
  // 12 words (48 = 16 + 32), each piece 4 words, and the last loop 11 words (44 = 24 + 20); for n
  // = 16 that makes 4276.
  const std::uint32_t total = 88 + 16 + regionSize + 24 + 20;
  for (std::uint32_t v : {1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, 10000u, 10000u, 0x464D4520u, 0x10000u, total, 4u})
    word(v);
  word(1);  // handles, reserved
  for (std::uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 250u, 250u}) word(v);
  for (std::uint32_t v : {75u, 16 + regionSize, regionSize, 5u, 32u, 1u, std::uint32_t(n * n), 0u, 0u, 0u, 0u, 0u}) word(v);
  // Piece (x, y) covers x*3 to x*3 + 1 and y*3 to y*3 + 1, so neighbours are two units apart and
  // never merge; with n = 63 the last piece ends at 187.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int v : {x * 3, y * 3, x * 3 + 1, y * 3 + 1}) word(std::uint32_t(v));
  for (std::uint32_t v : {43u, 24u, 0u, 0u, 100u, 100u, 14u, 20u, 0u, 16u, 20u}) word(v);
  return b;
}

void BM_EmfClipRegionOfManyPieces(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The metafile is built and parsed once; only playing it through the clip is timed, onto a fresh
  // recording device each iteration.
  const Metafile m = Metafile::fromBytes(manyPieceClip(n), "bench");
  for (auto _ : state) {
    RecordingDevice device;
    m.play(device, {0, 0, 400, 400}, nullptr);
    benchmark::DoNotOptimize(device.lines().size());
  }
  // The label shows n × n: 256, 1024 and 3969 pieces for the three arguments.
  state.SetLabel(std::to_string(n * n) + " pieces");
}
BENCHMARK(BM_EmfClipRegionOfManyPieces)->Arg(16)->Arg(32)->Arg(63)->Unit(benchmark::kMillisecond);

}  // namespace
