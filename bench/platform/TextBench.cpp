// Text conversion throughput: readers convert every byte of a document through these paths.
#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <benchmark/benchmark.h>

using namespace folion::platform;

namespace {

// Repeats one unit until the text reaches 1 << 20 = 1,048,576 bytes; only whole units are
// appended, so the text overshoots by less than one unit. Every code page other than 932 and
// 65001, 1251 included, gets the default unit.
std::string sampleText(int codePage) {
  std::string unit;
  switch (codePage) {
    case 932: unit = "\x95\x5C\x8E\xA6 text \x82\xA0\x82\xA2 "; break;
    case 65001: unit = "Grüße aus Folion – “Dokumente” 表示 "; break;
    default: unit = "Gr\xFC\xDF" "e aus Folion \x96 \x93" "Dokumente\x94 "; break;
  }
  std::string text;
  while (text.size() < (1 << 20)) text += unit;
  return text;
}

void BM_CodePageToUtf16(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  const std::string text = sampleText(codePage);
  // Only the conversion is timed; the sample is built once before the loop.
  for (auto _ : state) benchmark::DoNotOptimize(codePageToUtf16(codePage, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CodePageToUtf16)->Arg(1252)->Arg(1251)->Arg(932)->Arg(65001);

void BM_Utf16ToCodePage(benchmark::State& state) {
  const int codePage = static_cast<int>(state.range(0));
  // The input is the sample converted once outside the loop, and bytes processed count two for
  // each UTF-16 unit.
  const std::u16string text = codePageToUtf16(codePage, sampleText(codePage));
  for (auto _ : state) benchmark::DoNotOptimize(utf16ToCodePage(codePage, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_Utf16ToCodePage)->Arg(1252)->Arg(932)->Arg(65001);

void BM_ToUpper(benchmark::State& state) {
  // Case mapping runs over the 65001 sample converted to UTF-16.
  const std::u16string text = utf8ToUtf16(sampleText(65001));
  for (auto _ : state) benchmark::DoNotOptimize(toUpper(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ToUpper);

}  // namespace
