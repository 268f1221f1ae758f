// What a formatting pass and the mouse cost on one page: placing a page of lines, hit testing
// them, flowing lines past floating images, and setting a page up with header and footer.

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/PageSetup.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <benchmark/benchmark.h>

namespace folion::wp {
namespace {

void initLetter(TVoVirtPage& page) { page.Init(1, 96, 96, 12240, 15840, 1440, 1440, 1440, 1440); }

// A full page of 20 px lines, then rolled back as a pass that re-uses the page does.
void BM_PlaceLines(benchmark::State& state) {
  TVoVirtPage page;
  initLetter(page);
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < lines; ++i) page.AddLine(0, nullptr, i, 96, 96 + i * 20, 624, 20);
    page.SetLineCount(0);
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_PlaceLines)->Arg(43)->Arg(400);

void BM_FindLineXY(benchmark::State& state) {
  TVoVirtPage page;
  initLetter(page);
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) page.AddLine(0, nullptr, i, 96, 96 + i * 2, 624, 2);
  std::int32_t y = 96;
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.FindLineXY(300, y, false));
    y = y >= 96 + lines * 2 ? 96 : y + 7;
  }
}
BENCHMARK(BM_FindLineXY)->Arg(43)->Arg(400);

void BM_FindStartPos(benchmark::State& state) {
  TVoVirtPage page;
  initLetter(page);
  for (int i = 0; i < state.range(0); ++i)
    page.AddImage(nullptr, 96 + (i % 4) * 150, 96 + (i / 4) * 120, 100, 100,
                  TVoVirtPageImageModes{TVoVirtPageImageMode::voImgRightWrap});
  std::int32_t y = 96;
  for (auto _ : state) {
    std::int32_t x = 96, until = 0;
    benchmark::DoNotOptimize(page.FindStartPos(96, x, 720, y, 50, 20, until));
    y = y > 900 ? 96 : y + 20;
  }
}
BENCHMARK(BM_FindStartPos)->Arg(0)->Arg(8)->Arg(32);

void BM_InitPageWithHeaderFooter(benchmark::State& state) {
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body = doc.SelectBody();
  doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages).EnsureFirstPar()->SetText(u"H");
  doc.Append(TVoPagePropertyKind::voIsFooter, TVoPagePropertyRange::voraOnAllPages).EnsureFirstPar()->SetText(u"F");
  TVoPageSetup setup;
  setup.ReformatSpecial = [](TVoRTFDataBlock& b, const TVoSpecialReformatParams&) {
    b.FNeedReformat = false;
    return 40;
  };
  std::int32_t pnr = 1;
  for (auto _ : state) {
    TVoVirtPage& page = PagesOf(body).GetPages((pnr - 1) % 64);
    InitPage(body, page, (pnr - 1) % 64 + 1, setup);
    ++pnr;
  }
}
BENCHMARK(BM_InitPageWithHeaderFooter);

}  // namespace
}  // namespace folion::wp
