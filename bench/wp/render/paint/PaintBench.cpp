// What the document road costs after loading: laying a corpus document out at 72 pixels per
// inch, and painting its pages into a PDF kept in memory (fonts of the machine, as the PDF
// engine uses them).

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/render/paint/DocumentPrinter.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <string>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;

// The benchmarks below index these documents through DenseRange(0, 2).
const char* const kDocuments[] = {"docsharp-Complex_Word.rtf", "pandoc-tables.rtf", "docsharp-Headers_and_footers.rtf"};

// False (the benchmark skipped) without the corpus.
bool load(TVoRTFDataCollectionBase& doc, const std::string& name, benchmark::State& state) {
  // Returning false makes the caller leave before its timing loop, after the run has been marked
  // as skipped.
  if (!test::corpusHas("rtf/" + name)) {
    state.SkipWithError(("corpus not found: " + test::corpusPath("rtf/" + name).string()).c_str());
    return false;
  }
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  const std::string bytes = platform::readFile(test::corpusPath("rtf/" + name));
  platform::ReadOnlyMemoryStream in(bytes);
  // The name is widened byte by byte to become the document's file name.
  formats::loadDocument(doc, in, "RTF", std::u16string(name.begin(), name.end()), registry);
  return true;
}

// Each call builds a new in-memory PDF and paints every page into it, so device setup and finish
// are part of the cost.
void paintAll(TVoDocumentPrinter& printer, gfx::FontMetricsProvider* fonts) {
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  o.dpiX = o.dpiY = 72;
  const auto sizeOf = [&](int i) {
    const TVoPaperSize p = printer.PaperSize(i);
    // At 72 dpi, twips / 20 gives pixels; for example, 12240 twips wide becomes 612.
    return gfx::Size{p.WidthTw / 20, p.HeightTw / 20};
  };
  o.size = sizeOf(0);
  auto dc = gfx::CairoDevice::createPdf("", o, fonts);
  for (int i = 0; i < printer.PageCount(); ++i) {
    // The first page's size comes from the options, and each later page opens with its own paper
    // size.
    if (i > 0) dc->newPage(sizeOf(i));
    printer.PaintPage(i, *dc);
  }
  dc->finish();
  benchmark::DoNotOptimize(dc->pdfBytes().size());
}

void BM_LayOutCorpusDocument(benchmark::State& state) {
  TVoRTFDataCollectionBase doc;
  if (!load(doc, kDocuments[state.range(0)], state)) return;
  int pages = 0;
  for (auto _ : state) {
    // The printer is built inside the loop, so the layout it performs on construction is what gets
    // timed.
    TVoDocumentPrinter printer(doc, 72);
    pages = printer.PageCount();
  }
  state.SetLabel(kDocuments[state.range(0)]);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_LayOutCorpusDocument)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PaintCorpusDocumentToPdf(benchmark::State& state) {
  TVoRTFDataCollectionBase doc;
  if (!load(doc, kDocuments[state.range(0)], state)) return;
  // The printer is built once, outside the loop, so only painting is timed. The fonts provider is
  // held for the whole run.
  TVoDocumentPrinter printer(doc, 72);
  auto fonts = doc.RTFProps().FontCache().Provider();
  for (auto _ : state) paintAll(printer, fonts.get());
  state.SetLabel(kDocuments[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * printer.PageCount());
}
BENCHMARK(BM_PaintCorpusDocumentToPdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folion::wp
