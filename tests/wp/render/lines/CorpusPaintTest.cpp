// Every RTF document of the public corpus measured and painted line by line for the PDF engine
// (lines of 60 characters, box metrics): real documents bring the objects, tables, fields and
// attribute mixes that hand-made cases miss. Nothing may throw or trip the sanitizers.
#include "LinesTestUtil.h"

#include "platform/core/Errors.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace folion::wp::linestest {
namespace {

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

// Lays out a paragraph chain without a formatter and paints it. Child paragraphs go first. Each
// paragraph is initialised and padded, split into fixed lines of 60 characters, and every line is
// painted into a grid of 50 rows per page. The running count in lines sets each line's row.
void layoutAndPaint(TVoRTFDataBlock& block, TParagraph* first, TVoParMeasurer& m, TVoLinePainter& painter,
                    gfx::Device& dc, int depth, std::size_t& lines) {
  for (TParagraph* p = first; p; p = p->NextPar()) {
    // The depth limit of 32 bounds the recursion on deeply nested tables.
    if (p->ChildPar() && depth < 32) layoutAndPaint(block, p->ChildPar(), m, painter, dc, depth + 1, lines);
    m.InitializePar(block, *p);
    m.InitParPadding(block, *p);
    const std::int32_t n = p->CharCount();
    std::span<TVoCharPos> cp = p->CharPos();
    for (std::int32_t i = 0; i < n; ++i) {
      if (p->CharItem(i) == kObjectChar) {
        const TVoObjectExtent e = m.MeasureObject(block, *p, i, {});
        // The extent is clamped to 0–0xFFFF because the character positions hold 16-bit sizes.
        cp[static_cast<std::size_t>(i)].Width = static_cast<std::uint16_t>(std::clamp(e.Width, 0, 0xFFFF));
        cp[static_cast<std::size_t>(i)].Height = static_cast<std::uint16_t>(std::clamp(e.Height, 0, 0xFFFF));
      }
      // Each character's offset is its predecessor's width, and 0 at the start of every
      // 60-character line, so each line begins at the record's left edge.
      cp[static_cast<std::size_t>(i)].xoff = i % 60 == 0 ? 0 : cp[static_cast<std::size_t>(i - 1)].Width;
    }
    // A paragraph always gets at least one line. With n = 0 there is one empty line, and with n =
    // 61 there are two lines, the second holding one character.
    const std::int32_t count = std::max<std::int32_t>(1, (n + 59) / 60);
    // The limit of 0xFFFF keeps l within the 16-bit LineNr of a line record.
    for (std::int32_t l = 0; l < count && l < 0xFFFF; ++l) {
      TLine& line = p->MakeLine(l);
      line.CharStart = l * 60;
      line.CharPLen = std::min(60, std::max(n - l * 60, 0));
    }
    p->LimitLines(count);
    p->Number = std::max(p->Number, 0);
    for (std::int32_t l = 0; l < p->LineCount(); ++l) {
      TVoVirtPageImageLineRef r;
      r.Par = p;
      r.LineNr = static_cast<std::uint16_t>(l);
      r.x = 10;
      // Rows repeat every 50 lines at 20 px each, so y stays within 0–980.
      r.Y = static_cast<std::int32_t>(lines % 50) * 20;
      r.w = 600;
      r.h = 20;
      r.tybase = 16;
      TVoLinePaintParams params;
      params.PaintMode.include(TVoPaintMode::vopInPaintForLumo);
      painter.PaintLine(dc, r, params);
      ++lines;
    }
  }
}

TEST(CorpusPaint, EveryRtfDocumentPaints) {
  FOLION_REQUIRE_CORPUS("rtf");
  const fs::path dir = folion::test::corpusPath("rtf");
  std::size_t documents = 0, lines = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".rtf") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::unique_ptr<LoadedDoc> d;
    try {
      d = std::make_unique<LoadedDoc>(ss.str());
    } catch (const EVoError&) {
      // Documents the reader refuses are skipped and are not counted.
      continue;  // the reader's own tests cover what it refuses
    }
    d->doc.RenumberText(d->body(), nullptr);
    TVoParMeasurer m;
    TVoLinePainter painter;
    // Setting the run makes the painter write structure records too, so that path is exercised.
    painter.Records()._LUMOParRun = 1;
    gfx::FixedMetricsProvider fonts;
    gfx::DeviceOptions o;
    o.kind = gfx::DeviceKind::pdfEngine;
    gfx::RecordingDevice dc(o, &fonts);
    dc.setLogState(false);
    for (int b = 0; b < d->doc.Count(); ++b) {
      TVoRTFDataBlock* block = d->doc.Items(b);
      if (!block) continue;
      EXPECT_NO_THROW(layoutAndPaint(*block, block->FirstPar(), m, painter, dc, 0, lines));
      painter.Records().EndPage(dc);
    }
    // A save level of 0 after all blocks means every save the painter made was restored.
    EXPECT_EQ(dc.saveLevel(), 0);
    ++documents;
  }
  // The minimums keep an empty or mostly refused corpus from passing unnoticed.
  EXPECT_GT(documents, 10u);
  EXPECT_GT(lines, 100u);
}

}  // namespace
}  // namespace folion::wp::linestest
