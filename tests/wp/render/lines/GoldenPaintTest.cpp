// One painted paragraph as a golden trace (tests/wp/render/lines/golden/): a bordered,
// shaded paragraph with a list label, formatted runs, a tab leader, a link and an image,
// painted for the PDF engine with tagging on. FOLION_UPDATE_GOLDENS=1 writes it afresh.
#include "LinesTestUtil.h"

#include "wp/dump/GoldenFile.h"

#include <gtest/gtest.h>

namespace folion::wp::linestest {
namespace {

namespace gfx = platform::gfx;

TEST(GoldenPaint, ParagraphForThePdfEngine) {
  LoadedDoc d(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red200\\green220\\blue255;}\\f0\\fs24 {\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\fi-360\\li360"
      "\\box\\brdrs\\brdrw15\\cbpat2\\tldot\\tx4320 Plain {\\b bold} {\\i\\f1 italic} {\\ul under}\\tab "
      "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt {\\cf1 link}}} {\\strike gone} x{\\super 2}"
      "\\par}");
  d.doc.RenumberText(d.body(), nullptr);
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef r = oneLine(d, p);
  r.txoff = 24;
  // The tab reaches the stop at 3 inches from the area's left edge (x 10).
  const std::u16string text = p.Text();
  const std::size_t tab = text.find(u'\t');
  ASSERT_NE(tab, std::u16string::npos);
  p.CharPos()[tab + 1].xoff = static_cast<std::uint16_t>(10 + 288 - (10 + 24 + 8 * tab));
  TVoLinePainter painter;
  painter.Records()._LUMOParRun = 1;
  TVoLinePaintParams params;
  params.PaintMode.include(TVoPaintMode::vopInPaintForLumo);
  params.XOff = 100;
  params.YOff = 50;
  gfx::FixedMetricsProvider fonts;
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  gfx::RecordingDevice dc(o, &fonts);
  painter.PaintLine(dc, r, params);
  painter.Records().EndPage(dc);
  // Element ids are process-wide counters: the trace names them by role.
  std::string trace = dc.text();
  const std::string id = "id=" + std::to_string(p.IDPTR()) + " ";
  for (std::size_t at; (at = trace.find(id)) != std::string::npos;) trace.replace(at, id.size(), "id=PAR ");
  EXPECT_EQ(dump::compareWithGolden(trace, "tests/wp/render/lines/golden/paragraph.txt"), "");
}

}  // namespace
}  // namespace folion::wp::linestest
