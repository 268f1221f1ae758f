// Loops over the document: section lookup from a paragraph, and header choice per page when
// every page has a header of its own.

#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <benchmark/benchmark.h>

namespace {

using folion::wp::TParagraph;
using folion::wp::TVoFormatOptionEx3;
using folion::wp::TVoPagePropertyKind;
using folion::wp::TVoRTFDataCollectionBase;

// Section of the last of n paragraphs when only the first starts a section: the whole walk back.
void BM_SectionOfLastParagraph(benchmark::State& state) {
  TVoRTFDataCollectionBase doc;
  auto& body = doc.SelectBody();
  for (int i = 0; i < state.range(0); ++i) body.AppendNewPar()->InsertQuickly(0, u"text", 0);
  doc.StartNewSection(*body.FirstPar(), false);
  const TParagraph* last = body.LastPar();
  for (auto _ : state) benchmark::DoNotOptimize(doc.SectionIDOfPar(*last));
}
BENCHMARK(BM_SectionOfLastParagraph)->Arg(10000);

// Headers of all pages of a document with one automatic header per page.
void BM_AutomaticHeadersAllPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  TVoRTFDataCollectionBase doc;
  doc.FFormatOptionsEx3.include(TVoFormatOptionEx3::vofAutomaticHeaderOnEachPage);
  for (int p = 0; p < pages; ++p) doc.FindSpecialText(nullptr, 0, p, TVoPagePropertyKind::voIsHeader, false, 0);
  for (auto _ : state)
    for (int p = 0; p < pages; ++p)
      benchmark::DoNotOptimize(doc.FindSpecialText(nullptr, 0, p, TVoPagePropertyKind::voIsHeader, p + 1 == pages, 0));
}
BENCHMARK(BM_AutomaticHeadersAllPages)->Arg(100)->Arg(1000);

}  // namespace
