// Deleting a text range (delete selection, replacing a target's text): across many paragraphs,
// where whole paragraphs go, and across a long table, where only the cells' text goes.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/TextRangeDelete.h"

#include <benchmark/benchmark.h>

namespace folion::wp {
namespace {

void BM_DeleteRangeAcrossParagraphs(benchmark::State& state) {
  TVoRTFProps props;
  const auto n = static_cast<int>(state.range(0));
  std::unique_ptr<TParagraph> root;
  for (auto _ : state) {
    // Freeing the last tree is not part of the deletion.
    state.PauseTiming();
    root = TParagraph::Create(props);
    TParagraph* first = root->AppendChild();
    first->Append(u"start of the range", 1);
    TParagraph* last = first;
    for (int i = 0; i < n; ++i) {
      last = last->AppendParagraphAsNext(true);
      last->Append(u"a paragraph of some sixty characters, as text usually has them", 1);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(DeleteTextRange(*first, 5, *last, 10).Joined);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DeleteRangeAcrossParagraphs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeleteRangeAcrossTableCells(benchmark::State& state) {
  TVoRTFProps props;
  const auto rows = static_cast<int>(state.range(0));
  std::unique_ptr<TParagraph> root;
  for (auto _ : state) {
    state.PauseTiming();
    root = TParagraph::Create(props);
    TParagraph* table = TParagraph::CreateTable(root->AppendChild());
    for (int r = 0; r < rows; ++r) {
      TParagraph* row = table->AppendNewRow(true);
      for (int c = 0; c < 5; ++c) row->AppendNewCell(true)->Append(u"cell text", 1);
    }
    TParagraph* s = table->ChildPar()->ChildPar();
    TParagraph* e = table->LastInnerChild();
    state.ResumeTiming();
    benchmark::DoNotOptimize(DeleteTextRange(*s, 2, *e, 2).Joined);
  }
  state.SetItemsProcessed(state.iterations() * rows * 5);
}
BENCHMARK(BM_DeleteRangeAcrossTableCells)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folion::wp
