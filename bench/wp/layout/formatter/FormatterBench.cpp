// What a formatting pass costs: a body of plain paragraphs broken into lines and placed on the
// document's own pages, measured with box metrics so that only layout is timed.

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/layout/pages/BlockLayout.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <benchmark/benchmark.h>

#include <string>

namespace folion::wp {
namespace {

class BoxEngine : public IVoFormatEngine {
public:
  void InitializePar(TVoRTFDataBlock&, TParagraph& par) override {
    par.NeedCharPos();
    for (TVoCharPos& cp : par.CharPos()) cp = TVoCharPos{20, 9, 16, 0};
    par.DefaultHeight = 20;
    par.DefaultBase = 16;
    par.DefaultWidth = 9;
  }
  std::int32_t MeasureNumberLabel(TVoRTFDataBlock&, TParagraph&) override { return 20; }
  void InitParPadding(TVoRTFDataBlock&, TParagraph&) override {}
  TVoObjectExtent MeasureObject(TVoRTFDataBlock&, TParagraph&, std::int32_t, const TVoObjectMeasureArea&) override {
    return {20, 20};
  }
};

// range(0) paragraphs of about 400 characters (six lines each on letter paper).
void BM_FormatBody(benchmark::State& state) {
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body = doc.SelectBody();
  std::u16string text;
  for (int w = 0; w < 60; ++w) text += u"lorem ip ";
  const int pars = static_cast<int>(state.range(0));
  for (int i = 0; i < pars; ++i) (i == 0 ? body.EnsureFirstPar() : body.AppendNewPar())->SetText(text);
  BoxEngine engine;
  TVoPagedFormatter formatter(engine);
  for (auto _ : state) {
    for (TParagraph* p = body.FirstPar(); p; p = p->NextPar()) p->prop.include(paprMustInit);
    formatter.Format(body);
    benchmark::DoNotOptimize(PagesOf(body).GetPageCount());
  }
  state.SetItemsProcessed(state.iterations() * pars);
  state.counters["pages"] = PagesOf(body).GetPageCount();
}
BENCHMARK(BM_FormatBody)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folion::wp
