// Painting hand-laid-out line records on a recording device with box metrics (12 pt at 96 ppi:
// characters 8 wide, em 16, baseline 13 below the line top). Records sit at x 10, y 20.
#include "LinesTestUtil.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/render/lines/Decorations.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace folion::wp::linestest {
namespace {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24 ";

TVoLinePaintParams modes(std::initializer_list<M> m) {
  TVoLinePaintParams p;
  for (M x : m) p.PaintMode.include(x);
  return p;
}

TEST(LinePainter, RunsStartWhereTheFormatterPutTheirCharacters) {
  // Justified: the first character shifted by 5, stretched advances, the last its own width.
  LoadedDoc d(kHead + "ab{\\b cd}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p, {5, 12, 12, 12});
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "TEXT"),
            (std::vector<std::string>{"TEXT 15 33 left|baseline \"Arial\" -16 #000000 \"ab\" dx[12 12]",
                                      "TEXT 39 33 left|baseline \"Arial\" -16 #000000 \"cd\" dx[12 8]"}));
}

TEST(LinePainter, TextShowsWhatMeasuringMeasured) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> text;
  };
  const Case cases[] = {
      // Control characters as spaces; 0x80 through Windows-1252 as the euro sign.
      {"tab and euro", "a\\tab \\u128 ?", {"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"",
                                           "TEXT 18 33 left|baseline \"Arial\" -16 #000000 \" \xE2\x82\xAC\""}},
      {"hidden", "a{\\v b}c", {"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"",
                               "TEXT 18 33 left|baseline \"Arial\" -16 #000000 \"c\""}},
      // Superscript two thirds of the size, raised by half its font height, subscript lowered by a third.
      {"super", "a{\\super b}", {"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"",
                                 "TEXT 18 28 left|baseline \"Arial\" -11 #000000 \"b\""}},
      {"sub", "a{\\sub b}", {"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"",
                             "TEXT 18 36 left|baseline \"Arial\" -11 #000000 \"b\""}},
      // Small capitals: lower-case letters as capitals at 85 %, capitals at full size.
      {"small caps", "{\\scaps aB}", {"TEXT 10 33 left|baseline \"Arial\" -14 #000000 \"A\"",
                                      "TEXT 17 33 left|baseline \"Arial\" -16 #000000 \"B\""}},
      // Raised by 6 half points (4 px), lowered by 3 (2 px).
      {"up", "a{\\up6 b}{\\dn3 c}", {"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"",
                                       "TEXT 18 29 left|baseline \"Arial\" -16 #000000 \"b\"",
                                       "TEXT 26 35 left|baseline \"Arial\" -16 #000000 \"c\""}},
      {"colour", "{\\cf1 a}", {"TEXT 10 33 left|baseline \"Arial\" -16 #ff0000 \"a\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedDoc d(kHead + c.body + "\\par}");
    TParagraph& p = d.par();
    const TVoVirtPageImageLineRef r = oneLine(d, p);
    TVoLinePainter painter;
    std::vector<std::string> text = only(painted(painter, r), "TEXT");
    for (std::string& s : text) s = s.substr(0, s.find(" dx["));
    EXPECT_EQ(text, c.text);
  }
}

TEST(LinePainter, GrayAndBlackPainting) {
  LoadedDoc d(kHead + "{\\cf1 a}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  TVoLinePaintParams gray;
  gray.PaintInGray = true;
  EXPECT_EQ(only(painted(painter, r, gray), "TEXT")[0].substr(0, 48),
            "TEXT 10 33 left|baseline \"Arial\" -16 #808080 \"a\"");
  EXPECT_EQ(only(painted(painter, r, modes({M::vopAllFontsAreBlack})), "TEXT")[0].substr(0, 48),
            "TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\"");
  // A colour the host gives for the record wins over gray.
  painter._OnInternPaintPar = [](TVoInternPaintStage, const TVoVirtPageImageLineRef&, TParagraph&, gfx::Device&,
                                 gfx::ColorRef&, gfx::ColorRef& text, bool&) { text = 0x00FF00; };
  EXPECT_EQ(only(painted(painter, r, gray), "TEXT")[0].substr(0, 48),
            "TEXT 10 33 left|baseline \"Arial\" -16 #00ff00 \"a\"");
}

TEST(LinePainter, UnderlinesStrikeOutAndSpellingMarks) {
  struct Case {
    const char* name;
    std::string body;
    TVoLinePaintParams params;
    std::vector<std::string> lines;  // PEN, MOVE, LINE and POLY lines
  };
  const TVoLinePaintParams screen;
  const TVoLinePaintParams pdf = modes({M::vopInPaintForLumo});
  const Case cases[] = {
      // Baseline 33: one line at baseline + pen + one unit.
      {"single", "{\\ul ab}", screen, {"PEN solid 1 #000000", "MOVE 10 35", "LINE 10 35 26 35", "PEN solid 0 #000000"}},
      {"double", "{\\uldb ab}", screen,
       {"PEN solid 1 #000000", "MOVE 10 35", "LINE 10 35 26 35", "MOVE 10 38", "LINE 10 38 26 38",
        "PEN solid 0 #000000"}},
      {"thick", "{\\ulth ab}", screen, {"PEN solid 2 #000000", "MOVE 10 36", "LINE 10 36 26 36", "PEN solid 0 #000000"}},
      // On screen a pen style; for the PDF engine explicit segments.
      {"dotted screen", "{\\uld ab}", screen, {"PEN dot 1 #000000", "MOVE 10 35", "LINE 10 35 26 35", "PEN solid 0 #000000"}},
      {"dashed pdf", "{\\uldash ab}", pdf,
       {"PEN solid 1 #000000", "MOVE 10 35", "LINE 10 35 14 35", "MOVE 16 35", "LINE 16 35 20 35", "MOVE 22 35",
        "LINE 22 35 26 35", "PEN solid 0 #000000"}},
      // Runs with the same underline share one line.
      {"joined", "{\\ul a}{\\ul\\b b}", screen, {"PEN solid 1 #000000", "MOVE 10 35", "LINE 10 35 26 35", "PEN solid 0 #000000"}},
      // One third of the font height above the baseline; double adds a line ppiY/30 higher.
      {"strike", "{\\strike ab}", screen, {"PEN solid 1 #000000", "MOVE 10 28", "LINE 10 28 26 28", "PEN solid 0 #000000"}},
      {"double strike", "{\\striked1 ab}", screen,
       {"PEN solid 1 #000000", "MOVE 10 28", "LINE 10 28 26 28", "MOVE 10 25", "LINE 10 25 26 25", "PEN solid 0 #000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedDoc d(kHead + c.body + "\\par}");
    TParagraph& p = d.par();
    const TVoVirtPageImageLineRef r = oneLine(d, p);
    TVoLinePainter painter;
    std::vector<std::string> lines;
    for (const std::string& s : painted(painter, r, c.params, true))
      if (s.rfind("PEN", 0) == 0 || s.rfind("MOVE", 0) == 0 || s.rfind("LINE", 0) == 0 || s.rfind("POLY", 0) == 0)
        lines.push_back(s);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(LinePainter, WavesFollowTheirTables) {
  LoadedDoc d(kHead + "{\\ulwave abc}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  const std::vector<std::string> poly = only(painted(painter, r), "POLYLINE");
  ASSERT_EQ(poly.size(), 1u);
  // Table A from two units below the underline position, one step per pixel.
  EXPECT_EQ(poly[0].substr(0, 60), "POLYLINE 10,37 11,36 12,35 13,35 14,35 15,36 16,37 17,38 18,");
}

TEST(LinePainter, UnderlineHookChangesOrSuppresses) {
  LoadedDoc d(kHead + "{\\ul ab}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  int calls = 0;
  painter.OnDrawUnderline = [&](gfx::Device&, const gfx::Rect& R, TVoSpecialTextFlags, std::int32_t base, int& mode,
                                gfx::ColorRef& color, TParagraph&, std::int32_t pos, bool& ignore) {
    ++calls;
    EXPECT_EQ(R, (gfx::Rect{10, 20, 26, 36}));
    EXPECT_EQ(base, 33);
    EXPECT_EQ(pos, 0);
    mode = voul::Double;
    color = 0x0000FF;
    ignore = calls > 1;
  };
  EXPECT_EQ(only(painted(painter, r), "LINE"), (std::vector<std::string>{"LINE 10 35 26 35", "LINE 10 38 26 38"}));
  EXPECT_TRUE(only(painted(painter, r), "LINE").empty());
}

TEST(LinePainter, TabLeaderFillsTheGap) {
  // A right tab at 1 inch (96 px from the area's left edge at x 10) with dots.
  LoadedDoc d(kHead + "\\tqr\\tldot\\tx1440 a\\tab b\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p, {0, 8, 70});
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "TEXT"),
            (std::vector<std::string>{"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"a\" dx[8]",
                                      "TEXT 23 33 left|baseline \"Arial\" -16 #000000 \"........\" dx[8 8 8 8 8 8 8 8]",
                                      "TEXT 18 33 left|baseline \"Arial\" -16 #000000 \" b\" dx[70 8]"}));
}

TEST(LinePainter, BordersCloseAroundTheParagraph) {
  LoadedDoc d(kHead + "\\box\\brdrs\\brdrw30 ab\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  // 30 twips = 2 px; the box lies outside the padding the border takes (2 px).
  EXPECT_EQ(only(painted(painter, r), "FILLRECT"),
            (std::vector<std::string>{"FILLRECT 8 20 412 22 #000000", "FILLRECT 8 20 10 36 #000000",
                                      "FILLRECT 410 20 412 36 #000000", "FILLRECT 8 34 412 36 #000000"}));
  TVoLinePaintParams gray;
  gray.PaintInGray = true;
  EXPECT_EQ(only(painted(painter, r, modes({M::vopNoParLines})), "FILLRECT").size(), 0u);
}

TEST(LinePainter, ABoxBrokenByAPageIsClosedAndReopened) {
  LoadedDoc d(kHead + "\\box\\brdrs\\brdrw30 abcd\\par}");
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef first = oneLine(d, p);
  // Two lines of two characters; the page breaks between them.
  TLine& l1 = p.MakeLine(1);
  l1.CharStart = 2;
  l1.CharPLen = 2;
  p.Lines[0].CharPLen = 2;
  p.CharPos()[2].xoff = 0;
  first.lineflags = lf::lfBeforePageBreak;
  TVoVirtPageImageLineRef second = first;
  second.LineNr = 1;
  second.lineflags = lf::lfFirstOnPage;
  TVoLinePainter painter;
  const auto sides = [&](const TVoVirtPageImageLineRef& r, TVoLinePaintParams params) {
    return only(painted(painter, r, params), "FILLRECT").size();
  };
  TVoLinePaintParams print;
  print.PaintMode.include(M::vopOutputToPrinter);
  // Printed: top, left, right and the closing bottom; then top, left, right on the next page.
  EXPECT_EQ(sides(first, print), 4u);
  EXPECT_EQ(sides(second, print), 4u);
  // On the desktop the box stays open at the break.
  TVoLinePaintParams desk;
  desk.PaintMode.include(M::vopInPaintDesktop);
  EXPECT_EQ(sides(first, desk), 3u);
  EXPECT_EQ(sides(second, desk), 3u);
}

TEST(LinePainter, FormattingMarksOnlyWhenAsked) {
  LoadedDoc d(kHead + "a b\\tab c\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p, {0, 8, 8, 8, 30});
  TVoLinePainter painter;
  painter.FShowMarks.voShowCR = painter.FShowMarks.voShowSPC = painter.FShowMarks.voShowTAB = true;
  // Without vopShowSymbolsOptional nothing shows.
  EXPECT_TRUE(only(painted(painter, r), "FILLRECT").empty());
  const std::vector<std::string> lines = painted(painter, r, modes({M::vopShowSymbolsOptional}));
  // The space's dot in the middle of its advance, a third of the font height above the baseline.
  EXPECT_EQ(only(lines, "FILLRECT"), (std::vector<std::string>{"FILLRECT 22 28 23 29 #000000"}));
  // The tab's arrow across its gap (x 34 to 64), ppiX/20 above the baseline.
  EXPECT_EQ(only(lines, "LINE").front(), "LINE 35 29 63 29");
  // The paragraph end after the last character, in two thirds of its size.
  EXPECT_EQ(only(lines, "TEXT").back(), "TEXT 72 33 left|baseline \"Arial\" -11 #000000 \"\xC2\xB6\" dx[6]");
  // Printing never shows them.
  EXPECT_TRUE(only(painted(painter, r, modes({M::vopShowSymbolsOptional, M::vopOutputToPrinter})), "FILLRECT").empty());
}

TEST(LinePainter, OutlinedTextIsAStrokedPath) {
  LoadedDoc d(kHead + "{\\outl ab}\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  std::vector<std::string> lines;
  for (const std::string& s : painted(painter, r, {}, true))
    if (s.rfind("PATH", 0) == 0 || s.rfind("TEXT ", 0) == 0 || s.rfind("PEN", 0) == 0) lines.push_back(s.substr(0, 12));
  EXPECT_EQ(lines, (std::vector<std::string>{"PATH begin", "TEXT 10 33 l", "PATH end", "PEN solid 1 ", "PATH stroke",
                                             "PEN solid 0 "}));
}

TEST(LinePainter, ShadingFillsTheLine) {
  LoadedDoc d(kHead + "\\cbpat1 ab\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  const std::vector<std::string> fills = only(painted(painter, r), "FILLRECT");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0], "FILLRECT 10 20 410 36 #ff0000");
  TVoLinePaintParams gray;
  gray.PaintInGray = true;
  EXPECT_EQ(only(painted(painter, r, gray), "FILLRECT")[0], "FILLRECT 10 20 410 36 #e0e0e0");
  EXPECT_TRUE(only(painted(painter, r, modes({M::vopNoParShading})), "FILLRECT").empty());
}

// A cell's borders and shading belong to its cell record, which also leaves the borders off where
// table borders are hidden; the cell's own text lines paint neither.
TEST(LinePainter, CellTextLeavesBordersAndShadingToTheCellRecord) {
  LoadedDoc d(kHead + "\\trowd\\trgaph150\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\clcbpat1\\cellx3000"
                      "\\pard\\intbl ab\\cell\\row\\pard\\par}");
  TParagraph* table = &d.par();
  ASSERT_TRUE(table->IsTable());
  ASSERT_NE(table->ChildPar(), nullptr);
  TParagraph* cell = table->ChildPar()->ChildPar();
  ASSERT_NE(cell, nullptr);
  TVoVirtPageImageLineRef text = oneLine(d, *cell);
  TVoLinePainter painter;
  EXPECT_TRUE(only(painted(painter, text), "FILLRECT").empty());
  TVoVirtPageImageLineRef record;
  record.Par = cell;
  record.lineflags = lf::CellRecord;
  record.x = 0;
  record.Y = 20;
  record.w = 200;
  record.h = 16;
  EXPECT_EQ(only(painted(painter, record), "FILLRECT").size(), 3u);  // shading, left, right
  painter.FHideTableBorders = TVoHideTableBordersMode::voHideAlways;
  EXPECT_TRUE(only(painted(painter, text), "FILLRECT").empty());
  EXPECT_EQ(only(painted(painter, record), "FILLRECT").size(), 1u);  // the shading only
}

TEST(LinePainter, HyphenAtABrokenWord) {
  LoadedDoc d(kHead + "ab\\par}");
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef r = oneLine(d, p);
  r.lineflags |= lf::lfHyphenEnd;
  TVoLinePainter painter;
  // On screen a stroke a tenth of the font height thick, half the font size long, a third of
  // the height above the baseline; for the PDF engine a real "-".
  EXPECT_EQ(only(painted(painter, r), "FILLRECT"), (std::vector<std::string>{"FILLRECT 26 28 34 29 #000000"}));
  const std::vector<std::string> pdf = only(painted(painter, r, modes({M::vopInPaintForLumo})), "TEXT");
  ASSERT_EQ(pdf.size(), 2u);
  EXPECT_EQ(pdf[1], "TEXT 26 33 left|baseline \"Arial\" -16 #000000 \"-\" dx[8]");
}

TEST(LinePainter, ListLabelAtTheIndent) {
  LoadedDoc d(kHead + "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\fi-360\\li360 ab\\par}");
  d.doc.RenumberText(d.body(), nullptr);
  TParagraph& p = d.par();
  ASSERT_GT(p.Number, 0);
  TVoVirtPageImageLineRef r = oneLine(d, p);
  // The formatter leaves room for the label: the record starts at the first-line indent and the
  // text at txoff.
  r.txoff = 24;
  TVoLinePainter painter;
  const std::vector<std::string> text = only(painted(painter, r), "TEXT");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0], "TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"1.\" dx[8 8]");
  EXPECT_EQ(text[1].substr(0, 8), "TEXT 34 ");
}

}  // namespace
}  // namespace folion::wp::linestest

namespace folion::wp::linestest {
namespace {

TEST(LinePainterLimits, LongRunsAreWrittenInPieces) {
  LoadedDoc d(kHead + std::string(12000, 'x') + "\\par}");
  TParagraph& p = d.par();
  const TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  const std::vector<std::string> text = only(painted(painter, r), "TEXT");
  ASSERT_EQ(text.size(), 2u);
  EXPECT_EQ(text[0].substr(0, 8), "TEXT 10 ");
  EXPECT_EQ(text[1].substr(0, 12), "TEXT 80010 3");
}

TEST(LinePainterLimits, CorruptedAdvancesStayBounded) {
  // Every character claims the largest advance: the line leaves any device's range.
  LoadedDoc d(kHead + "{\\ulwave " + std::string(5000, 'x') + "}{\\uldash " + std::string(5000, 'y') + "}\\par}");
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef r = oneLine(d, p);
  for (TVoCharPos& c : p.CharPos()) c.xoff = c.Width = 0xFFFF;
  TVoLinePainter painter;
  TVoLinePaintParams params;
  params.PaintMode.include(TVoPaintMode::vopInPaintForLumo);
  const std::vector<std::string> lines = painted(painter, r, params);
  // One wave, at most the decoration limit long; the dashes likewise.
  const std::vector<std::string> poly = only(lines, "POLYLINE");
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_LE(std::count(poly[0].begin(), poly[0].end(), ','), voMaxDecorationLength + 1);
  EXPECT_LE(only(lines, "LINE").size(), static_cast<std::size_t>(voMaxDecorationLength));
}

}  // namespace
}  // namespace folion::wp::linestest
