// Style sheets and the parse-end clean-up: a generated document of many styled paragraphs that
// repeat their style's words (as word processors write them), loaded with the clean-up and
// without it, so the difference is the clean-up's cost.

#include "wp/model/styles/StyleCollection.h"
#include "wp/rtf/RtfReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using folion::wp::TVoRTFProps;
using folion::wp::TVoRTFReader;
using folion::wp::TVoRTFStyleCollection;

constexpr int kStyles = 1000;

std::string generateStyledDocument(std::size_t targetBytes) {
  std::string s;
  s.reserve(targetBytes + (1 << 16));
  s += "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}{\\stylesheet{\\s0\\fs22 Normal;}";
  for (int i = 1; i < kStyles; ++i) {
    const std::string n = std::to_string(i);
    s += "{\\s" + n + "\\sbasedon" + std::to_string(i / 2) + "\\snext0\\li" + std::to_string(i % 40 * 36) +
         "\\sa120\\tx" + std::to_string(720 + i) + "\\b Style " + n + ";}";
  }
  s += "}\n";
  int n = 0;
  while (s.size() < targetBytes) {
    const int st = n % kStyles;
    s += "\\pard\\plain\\s" + std::to_string(st) + "\\li" + std::to_string(st % 40 * 36) +
         "\\sa120\\f0\\fs22 {\\b styled}{\\f1 paragraph} number " + std::to_string(n) + "\\par\n";
    ++n;
  }
  s += "}";
  return s;
}

void loadStyled(benchmark::State& state, bool cleanUp) {
  static const std::string doc = generateStyledDocument(16u << 20);
  for (auto _ : state) {
    TVoRTFProps props;
    props.Init();
    TVoRTFStyleCollection styles(props);
    props.SetParStyles(&styles);
    TVoRTFReader reader(props, &styles);
    reader.Options().DocumentDefaults = true;
    reader.Options().DontFixAttr = !cleanUp;
    auto result = reader.Parse(doc);
    benchmark::DoNotOptimize(result.Body.get());
    props.SetParStyles(nullptr);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  state.counters["fileMB"] = static_cast<double>(doc.size()) / (1 << 20);
}

void BM_LoadStyledRtf(benchmark::State& state) { loadStyled(state, true); }
void BM_LoadStyledRtfWithoutCleanUp(benchmark::State& state) { loadStyled(state, false); }
BENCHMARK(BM_LoadStyledRtf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadStyledRtfWithoutCleanUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// A hostile sheet: far more styles than a load makes, each based on the one before (one long
// chain), every one used by the text.
void BM_LoadManyUsedStyles(benchmark::State& state) {
  static const std::string doc = [] {
    std::string s = "{\\rtf1\\ansi{\\stylesheet";
    for (int i = 0; i < 20000; ++i)
      s += "{\\s" + std::to_string(i) + "\\sbasedon" + std::to_string(i - 1) + "\\li" + std::to_string(i) + " Style " +
           std::to_string(i) + ";}";
    s += "}";
    for (int i = 0; i < 20000; ++i) s += "\\pard\\s" + std::to_string(i) + " x\\par";
    return s + "}";
  }();
  for (auto _ : state) {
    TVoRTFProps props;
    props.Init();
    TVoRTFStyleCollection styles(props);
    props.SetParStyles(&styles);
    TVoRTFReader reader(props, &styles);
    auto result = reader.Parse(doc);
    benchmark::DoNotOptimize(result.Body.get());
    state.counters["styles"] = styles.Count();
    props.SetParStyles(nullptr);
  }
}
BENCHMARK(BM_LoadManyUsedStyles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
