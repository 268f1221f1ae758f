// Filling a paragraph with inline objects (readers of field-heavy documents) and the table width
// passes the editor runs over whole tables.

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <benchmark/benchmark.h>

namespace folion::wp {
namespace {

void BM_AppendObjects(benchmark::State& state) {
  TVoRTFProps props;
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TParagraph p(props);
    for (int i = 0; i < n; ++i) p.AppendNewObject(TVoTextObjType::voobjBookmark, 1);
    benchmark::DoNotOptimize(p.ObjectSlotCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendObjects)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

// A rows × 5 table with percentages that do not add up, corrected and then made explicit.
void BM_TableWidths(benchmark::State& state) {
  TVoRTFProps props;
  const auto rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TParagraph root(props);
    TParagraph* table = TParagraph::CreateTable(root.AppendChild());
    table->ASet(voat::BoxWidth, 9000);
    for (int r = 0; r < rows; ++r) {
      TParagraph* row = table->AppendNewRow(true);
      for (int c = 0; c < 5; ++c) row->AppendNewCell(true)->ASet(voat::COLWIDTH_PC, 1000 + 300 * c);
    }
    state.ResumeTiming();
    table->CorrectColWidthPC();
    table->FixAllCellWidths(10);
    benchmark::DoNotOptimize(table->CalculateTableGrid());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableWidths)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folion::wp
