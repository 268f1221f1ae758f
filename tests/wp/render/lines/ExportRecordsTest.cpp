// The records for the PDF engine written while painting a line: hyperlink areas, bookmarks,
// structure of tagged text and layout artifacts around decorations.
#include "LinesTestUtil.h"

#include <gtest/gtest.h>

namespace folion::wp::linestest {
namespace {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";

TVoLinePaintParams pdf() {
  TVoLinePaintParams p;
  p.PaintMode.include(M::vopInPaintForLumo);
  return p;
}

TEST(ExportRecords, HyperlinkAndBookmarkAreas) {
  // a [link "bc"] d [bookmark] e: object characters take no room here.
  LoadedDoc d(kHead + "a{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt bc}}d"
                      "{\\*\\bkmkstart here}e{\\*\\bkmkend here}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  // Link from x 18 to 34 over the line (20–36): in points at 96 dpi ×0.75.
  EXPECT_EQ(only(painted(painter, r, pdf(), false, gfx::DeviceKind::pdfEngine), "CMT"),
            (std::vector<std::string>{"CMT 2501 rect=14 15 26 27 text=\"http://x.org/\"",
                                      "CMT 501 rect=18 20 34 36 text=\"http://x.org/\"",
                                      "CMT 502 rect=42 20 42 36 text=\"here\""}));
  // A metafile gets the point record and the bookmark, a screen nothing.
  EXPECT_EQ(only(painted(painter, r, {}, false, gfx::DeviceKind::metafile), "CMT").size(), 2u);
  EXPECT_TRUE(only(painted(painter, r), "CMT").empty());
}

TEST(ExportRecords, LinkContinuingFromThePreviousLine) {
  LoadedDoc d(kHead + "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt abcd}}\\par}");
  TParagraph& p = d.par();
  TVoParMeasurer m;
  m.InitializePar(d.body(), p);
  // Two lines: the second holds "cd" and the closing object.
  std::span<TVoCharPos> cp = p.CharPos();
  for (std::size_t i = 1; i < cp.size(); ++i) cp[i].xoff = cp[i - 1].Width;
  cp[3].xoff = 0;
  TLine& l0 = p.MakeLine(0);
  l0.CharStart = 0;
  l0.CharPLen = 3;
  TLine& l1 = p.MakeLine(1);
  l1.CharStart = 3;
  l1.CharPLen = p.CharCount() - 3;
  TVoVirtPageImageLineRef r;
  r.Par = &p;
  r.LineNr = 1;
  r.x = 10;
  r.Y = 40;
  r.w = 400;
  r.h = 16;
  r.tybase = 13;
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r, pdf(), false, gfx::DeviceKind::pdfEngine), "CMT 501"),
            (std::vector<std::string>{"CMT 501 rect=10 40 26 56 text=\"http://x.org/\""}));
}

TEST(ExportRecords, LinkTextTakesTheHyperlinkLookOnScreenOnly) {
  LoadedDoc d(kHead + "a{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt b}}c\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  const auto colours = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& s : only(lines, "TEXT")) out.push_back(s.substr(s.find('#'), 7));
    return out;
  };
  // The document's hyperlink look: blue and underlined, not printed.
  const std::vector<std::string> screen = painted(painter, r);
  EXPECT_EQ(colours(screen), (std::vector<std::string>{"#000000", "#0000ff", "#000000"}));
  EXPECT_EQ(only(screen, "LINE"), (std::vector<std::string>{"LINE 18 35 26 35"}));
  EXPECT_EQ(colours(painted(painter, r, pdf(), false, gfx::DeviceKind::pdfEngine)),
            (std::vector<std::string>{"#000000", "#000000", "#000000"}));
  // A web address found in the text is a hyperlink only with voUnderlineWebLinks.
  p.AddFlagAttr(4, 1, kCharFlagWebLink);
  EXPECT_EQ(colours(painted(painter, r)).back(), "#000000");
  painter.Settings().voUnderlineWebLinks = true;
  EXPECT_EQ(colours(painted(painter, r)).back(), "#0000ff");
}

TEST(ExportRecords, PayloadTextLosesOnePairOfQuotes) {
  EXPECT_EQ(TVoExportRecordWriter::PayloadText(u"\"name\""), "name");
  EXPECT_EQ(TVoExportRecordWriter::PayloadText(u"\"\"x\"\""), "\"x\"");
  EXPECT_EQ(TVoExportRecordWriter::PayloadText(u"\"open"), "\"open");
}

TEST(ExportRecords, StructureOnlyWhileARunIsOn) {
  LoadedDoc d(kHead + "{\\ul ab}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  EXPECT_TRUE(only(painted(painter, r, pdf(), false, gfx::DeviceKind::pdfEngine), "CMT").empty());

  painter.Records()._LUMOParRun = 1;
  gfx::FixedMetricsProvider fonts;
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  gfx::RecordingDevice dc(o, &fonts);
  dc.setLogState(false);
  painter.PaintLine(dc, r, pdf());
  painter.Records().EndPage(dc);
  const std::string id = std::to_string(p.IDPTR());
  std::vector<std::string> cmt;
  for (const std::string& s : dc.lines())
    if (s.find("CMT") != std::string::npos) cmt.push_back(s.substr(s.find("CMT")));
  // The paragraph's content, the underline as a layout artifact with the content reopened,
  // the content closed at the end of the page.
  EXPECT_EQ(cmt, (std::vector<std::string>{
                     "CMT 3014 id=" + id + " parent=0 tag=P kind=8 style=\"\"",
                     "CMT 3015",
                     "CMT 3014 id=0 parent=0 tag=Layout kind=4 style=\"\"",
                     "CMT 3015 id=0 parent=0 tag=Layout kind=4 style=\"\"",
                     "CMT 3014 id=" + id + " parent=0 tag=P kind=8 style=\"\"",
                     "CMT 3015",
                 }));
}

TEST(ExportRecords, TableElementsAreDeclaredOncePerRun) {
  LoadedDoc d(kHead + "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row\\pard\\par}");
  TParagraph& table = d.par();
  ASSERT_EQ(table.ParagraphType(), TVoParagraphType::voIsTable);
  TParagraph* row = table.ChildPar();
  ASSERT_NE(row, nullptr);
  TParagraph* c1 = row->ChildPar();
  ASSERT_NE(c1, nullptr);
  TParagraph* c2 = c1->NextPar();
  ASSERT_NE(c2, nullptr);
  TVoLinePainter painter;
  painter.Records()._LUMOParRun = 1;
  gfx::FixedMetricsProvider fonts;
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  gfx::RecordingDevice dc(o, &fonts);
  dc.setLogState(false);
  for (TParagraph* c : {c1, c2}) {
    TVoVirtPageImageLineRef r = oneLine(d, *c);
    painter.PaintLine(dc, r, pdf());
  }
  painter.Records().EndPage(dc);
  // Second page of the same run: the cell is painted again, nothing is declared twice.
  TVoVirtPageImageLineRef again = oneLine(d, *c1);
  painter.PaintLine(dc, again, pdf());
  std::vector<std::string> decl;
  for (const std::string& s : dc.lines())
    if (s.find("CMT 3013") != std::string::npos) decl.push_back(s.substr(s.find("CMT")));
  const auto id = [](const TParagraph* q) { return std::to_string(q->IDPTR()); };
  EXPECT_EQ(decl, (std::vector<std::string>{
                      "CMT 3013 id=" + id(&table) + " parent=0 tag=Table kind=0 style=\"\"",
                      "CMT 3013 id=" + id(row) + " parent=" + id(&table) + " tag=TR kind=0 style=\"\"",
                      "CMT 3013 id=" + id(c1) + " parent=" + id(row) + " tag=TD kind=0 style=\"\"",
                      "CMT 3013 id=" + id(c2) + " parent=" + id(row) + " tag=TD kind=0 style=\"\"",
                  }));
}

}  // namespace
}  // namespace folion::wp::linestest
