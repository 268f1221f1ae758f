// Paragraph text storage and tree: character-by-character input (readers append, typing inserts
// at the caret), Enter/Delete on long paragraphs, and building and walking a large table.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <benchmark/benchmark.h>

namespace folion::wp {
namespace {

void BM_InsertCharsAtEnd(benchmark::State& state) {
  TVoRTFProps props;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A fresh paragraph each iteration means every run grows the text from empty to n characters,
    // one at a time.
    TParagraph p(props);
    for (int i = 0; i < n; ++i) p.Insert(p.CharCount(), u"x", 1);
    benchmark::DoNotOptimize(p.CharCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertCharsAtEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_InsertCharsInTheMiddle(benchmark::State& state) {
  TVoRTFProps props;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TParagraph p(props);
    // The insertion point moves as the text grows: at 10 characters it is 5, and at 11 it is still
    // 5.
    for (int i = 0; i < n; ++i) p.Insert(p.CharCount() / 2, u"x", 1);
    benchmark::DoNotOptimize(p.CharCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertCharsInTheMiddle)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplitAndJoin(benchmark::State& state) {
  TVoRTFProps props;
  const auto n = static_cast<int>(state.range(0));
  TParagraph root(props);
  TParagraph* p = root.AppendChild();
  for (int i = 0; i < n; ++i) {
    // Every 100th position, starting at 50, holds an object, so the split and join also carry
    // objects.
    if (i % 100 == 50) p->AppendObject(std::make_unique<TVoTextObj>(), 1);
    else p->AppendChar(u'a', 1);
  }
  for (auto _ : state) {
    // Splitting at n / 2 and then deleting the paragraph end joins the halves again, so each
    // iteration starts from the same text.
    p->SplitAt(n / 2);
    p->DeleteParagraphEnd();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplitAndJoin)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_BuildTable(benchmark::State& state) {
  TVoRTFProps props;
  const auto rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TParagraph root(props);
    TParagraph* table = TParagraph::CreateTable(root.AppendChild());
    for (int r = 0; r < rows; ++r) {
      auto row = table->CreateRow();
      // Each row gets five cells holding "cell", and EndRow closes the row before the next one is
      // created.
      for (int c = 0; c < 5; ++c) row->InputCell()->Append(u"cell", 1);
      row->EndRow();
    }
    benchmark::DoNotOptimize(table->ChildrenCount());
  }
  // Items are counted as cells, rows × 5.
  state.SetItemsProcessed(state.iterations() * rows * 5);
}
BENCHMARK(BM_BuildTable)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WalkTableWithGlobalNext(benchmark::State& state) {
  TVoRTFProps props;
  TParagraph root(props);
  TParagraph* table = TParagraph::CreateTable(root.AppendChild());
  for (int r = 0; r < state.range(0); ++r) {
    auto row = table->CreateRow();
    for (int c = 0; c < 5; ++c) row->InputCell()->Append(u"cell", 1);
    row->EndRow();
  }
  for (auto _ : state) {
    std::int64_t n = 0;
    // globalnext steps through the whole tree in order, so this single loop reaches the table, its
    // rows and their cells.
    for (TParagraph* p = root.ChildPar(); p; p = p->globalnext()) n += p->CharCount();
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}
BENCHMARK(BM_WalkTableWithGlobalNext)->Arg(1000);

// Sorting rows: the children as a list, reversed, set back. Must stay linear in the rows.
void BM_ReorderRowsFromList(benchmark::State& state) {
  TVoRTFProps props;
  TParagraph root(props);
  TParagraph* table = TParagraph::CreateTable(root.AppendChild());
  for (int r = 0; r < state.range(0); ++r) {
    auto row = table->CreateRow();
    for (int c = 0; c < 5; ++c) row->InputCell()->Append(u"cell", 1);
    row->EndRow();
  }
  for (auto _ : state) {
    // The rows are copied into a list and re-linked in reverse. Since each iteration reverses
    // again, the table alternates between its first order and the reversed one.
    TVoParagraphList rows = table->GetChildrenAsList();
    TVoParagraphList reversed;
    for (std::int32_t i = rows.Count() - 1; i >= 0; --i) reversed.Add(rows.Get(i));
    table->SetChildrenFromList(reversed);
    benchmark::DoNotOptimize(table->ChildPar());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReorderRowsFromList)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace folion::wp
