// Measuring a long paragraph with installed fonts, and painting its lines onto a recording
// device: the two costs the formatter and the page painter pay per paragraph.
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/lines/LinePainter.h"
#include "wp/render/lines/ParMeasurer.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/io/ByteStream.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace folion;
using namespace folion::wp;

// About 2000 characters in runs of plain, bold and italic text.
std::string longParagraph() {
  // Forty copies of a sentence with a bold group and an italic group follow a one-font table in
  // the RTF header.
  std::string body;
  for (int i = 0; i < 40; ++i) body += "Some plain words {\\b in bold} and {\\i italic text} here. ";
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + body + "\\par}";
}

struct Doc {
  TVoRTFDataCollectionBase doc;
  Doc() {
    // The format registry only has to live for the duration of the load.
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    const std::string rtf = longParagraph();
    platform::ReadOnlyMemoryStream in(rtf);
    formats::loadDocument(doc, in, "RTF", u"x.rtf", registry);
  }
  // This assumes the load produced at least one body paragraph.
  TParagraph& par() { return *doc.Body()->FirstPar(); }
};

void BM_MeasureParagraph(benchmark::State& state) {
  Doc d;
  TVoParMeasurer m;
  for (auto _ : state) {
    // Measuring again on each pass refills CharPos, so the whole paragraph is measured every
    // iteration.
    m.InitializePar(*d.doc.Body(), d.par());
    benchmark::DoNotOptimize(d.par().CharPos().data());
  }
  state.SetItemsProcessed(state.iterations() * d.par().CharCount());
}
BENCHMARK(BM_MeasureParagraph);

void BM_PaintParagraphLines(benchmark::State& state) {
  Doc d;
  TParagraph& p = d.par();
  TVoParMeasurer m;
  m.InitializePar(*d.doc.Body(), p);
  // 60 characters a line, left aligned.
  std::span<TVoCharPos> cp = p.CharPos();
  const std::int32_t n = p.CharCount();
  for (std::int32_t i = 0; i < n; ++i)
    cp[static_cast<std::size_t>(i)].xoff = i % 60 == 0 ? 0 : cp[static_cast<std::size_t>(i - 1)].Width;
  // The lines are 60 characters long, and the last one takes the rest: with n = 2000 there are 34
  // lines, the last holding 20 characters.
  for (std::int32_t l = 0; l * 60 < n; ++l) {
    TLine& line = p.MakeLine(l);
    line.CharStart = l * 60;
    line.CharPLen = std::min(60, n - l * 60);
  }
  TVoLinePainter painter;
  platform::gfx::RecordingDevice dc;
  for (auto _ : state) {
    // Clearing the recording keeps it from growing across iterations.
    dc.clear();
    for (std::int32_t l = 0; l < p.LineCount(); ++l) {
      TVoVirtPageImageLineRef r;
      r.Par = &p;
      r.LineNr = static_cast<std::uint16_t>(l);
      // Lines stack 20 units apart, matching the height of 20 and the baseline of 16.
      r.Y = l * 20;
      r.w = 600;
      r.h = 20;
      r.tybase = 16;
      painter.PaintLine(dc, r, {});
    }
    benchmark::DoNotOptimize(dc.lines().size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PaintParagraphLines);

}  // namespace
