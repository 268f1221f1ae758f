// Inline objects, fields, cell records and right-to-left runs painted from their line records.
#include "LinesTestUtil.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace folion::wp::linestest {
namespace {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

// Opens each test document with Arial as font 0 at fs24 (half-points, so 12 pt), which the box
// metrics measure as 8 px wide, 16 high with baseline 13; each test appends its body and closes
// with "\par}".
const std::string kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
// A red 1×1 PNG.
const std::string kPng =
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc0000003010100c9fe"
    "92ef0000000049454e44ae426082";

// The object character's box from MeasureObject, as the formatter stores it.
void measureObjects(LoadedDoc& d, TParagraph& p, TVoParMeasurer& m) {
  // Visits every character but gives a box only to object characters; the extents are narrowed to
  // the 16-bit fields of the character record.
  for (std::int32_t i = 0; i < p.CharCount(); ++i) {
    if (p.CharItem(i) != kObjectChar) continue;
    const TVoObjectExtent e = m.MeasureObject(d.body(), p, i, {});
    p.CharPos()[static_cast<std::size_t>(i)].Width = static_cast<std::uint16_t>(e.Width);
    p.CharPos()[static_cast<std::size_t>(i)].Height = static_cast<std::uint16_t>(e.Height);
  }
}

// A PNG picture after "a" whose goal size of 300 × 150 twips becomes 20 × 10 px (300 / 1440 × 96 =
// 20, 150 / 1440 × 96 = 10).
TEST(ObjectPaint, ImageInItsBoxWithItsFileForThePdfEngine) {
  LoadedDoc d(kHead + "a{\\pict\\pngblip\\picw1\\pich1\\picwgoal300\\pichgoal150 " + kPng + "}\\par}");
  TParagraph& p = d.par();
  TVoParMeasurer m;
  m.InitializePar(d.body(), p);
  measureObjects(d, p, m);
  // 300 × 150 twips at 96 ppi.
  EXPECT_EQ(p.CharPos()[1].Width, 20);
  EXPECT_EQ(p.CharPos()[1].Height, 10);
  // oneLine puts "a" at x 10 with width 8, so the picture starts at 18; the baseline is 20 + 13 =
  // 33 and the 10 px picture reaches up to 23.
  TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  TVoLinePaintParams pdf;
  pdf.PaintMode.include(M::vopInPaintForLumo);
  // On the PDF-engine device with vopInPaintForLumo the picture also yields a CMT entry whose data
  // size is the byte count, half the hex length.
  const std::vector<std::string> lines = painted(painter, r, pdf, false, gfx::DeviceKind::pdfEngine);
  // Standing on the baseline (33) after "a".
  EXPECT_EQ(only(lines, "CMT"), (std::vector<std::string>{"CMT 3021 rect=18 23 38 33 data=" + std::to_string(kPng.size() / 2)}));
  ASSERT_EQ(only(lines, "BITMAP").size(), 1u);
  EXPECT_EQ(only(lines, "BITMAP")[0].substr(0, 23), "BITMAP 18 23 38 33 src ");
  // A screen paint with default parameters writes no CMT entry.
  EXPECT_TRUE(only(painted(painter, r), "CMT").empty());
  TVoLinePaintParams noImages;
  noImages.PaintMode.include(M::vopNoImages);
  EXPECT_TRUE(only(painted(painter, r, noImages), "BITMAP").empty());
}

TEST(ObjectPaint, MetafilePicturePlaysIntoItsBox) {
  FOLION_REQUIRE_CORPUS("emf/emf2svg-test-065.emf");
  std::ifstream in(folion::test::corpusPath("emf/emf2svg-test-065.emf"), std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string hex;
  // Hex-encodes each byte, high nibble first, as the \pict group expects.
  for (unsigned char c : bytes.str()) {
    static const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  // 1440 × 720 twips is 96 × 48 px, so the metafile spans x 10 to 106 and rises from the baseline
  // 33 to 33 − 48 = −15.
  LoadedDoc d(kHead + "{\\pict\\emfblip\\picwgoal1440\\pichgoal720 " + hex + "}\\par}");
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "METAFILE"), (std::vector<std::string>{"METAFILE 10 -15 106 33"}));
}

TEST(ObjectPaint, FieldTextFillsItsBox) {
  LoadedDoc d(kHead + "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
  TParagraph& p = d.par();
  TVoParMeasurer m;
  // PageIndex 11 makes the PAGE field show "12", two characters of 8 px, so the object box is 16
  // wide.
  m.FieldContext.PageIndex = 11;
  m.InitializePar(d.body(), p);
  measureObjects(d, p, m);
  ASSERT_EQ(p.CharPos()[0].Width, 16);  // "12"
  TVoVirtPageImageLineRef r = oneLine(d, p);
  // The formatter made the box wider: the rest is spread over the characters.
  p.CharPos()[0].Width = 21;
  TVoLinePainter painter;
  TVoLinePaintParams params;
  // The painter takes its own field context; it is given the same page index as the measurer, so
  // it paints the same result.
  params.Fields.PageIndex = 11;
  EXPECT_EQ(only(painted(painter, r, params), "TEXT"),
            (std::vector<std::string>{"TEXT 10 33 left|baseline \"Arial\" -16 #000000 \"12\" dx[11 10]"}));
}

TEST(ObjectPaint, SymbolFieldInItsOwnFont) {
  LoadedDoc d(kHead + "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt x}}\\par}");
  TParagraph& p = d.par();
  TVoVirtPageImageLineRef r = oneLine(d, p);
  // oneLine measures the symbol field as one 8 px character, even though the field instruction
  // names a size.
  EXPECT_EQ(p.CharPos()[0].Width, 8);
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "TEXT"),
            (std::vector<std::string>{"TEXT 10 33 left|baseline \"Symbol\" -16 #000000 \"\xC2\xB7\" dx[8]"}));
}

TEST(ObjectPaint, CellRecordDrawsTheCellsBordersAndShading) {
  // A one-cell row ending at 2000 twips with 15-twip (1 px) single borders on top and bottom.
  LoadedDoc d(kHead + "{\\colortbl;\\red0\\green0\\blue255;}\\trowd\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15"
                      "\\cellx2000\\intbl a\\cell\\row\\pard\\par}");
  // The cell's paragraph lies two ChildPar levels below the first paragraph of the body.
  TParagraph* cell = d.par().ChildPar()->ChildPar();
  ASSERT_NE(cell, nullptr);
  TVoVirtPageImageLineRef r;
  r.Par = cell;
  // A hand-made record flagged as a cell record needs no line layout; its rectangle alone places
  // the borders.
  r.lineflags = lf::CellRecord;
  r.x = 10;
  r.Y = 20;
  r.w = 100;
  r.h = 30;
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "FILLRECT"),
            (std::vector<std::string>{"FILLRECT 10 20 110 21 #000000", "FILLRECT 10 49 110 50 #000000"}));
  // The host's colour for the record fills the cell; the stages are those of borders.
  std::vector<TVoInternPaintStage> stages;
  // The callback can change the record's colour by reference; green here makes the whole rectangle
  // fill first, ahead of the borders.
  painter._OnInternPaintPar = [&](TVoInternPaintStage stage, const TVoVirtPageImageLineRef&, TParagraph&, gfx::Device&,
                                  gfx::ColorRef& parColor, gfx::ColorRef&, bool&) {
    stages.push_back(stage);
    parColor = 0x00FF00;
  };
  EXPECT_EQ(only(painted(painter, r), "FILLRECT").front(), "FILLRECT 10 20 110 50 #00ff00");
  EXPECT_EQ(stages, (std::vector<TVoInternPaintStage>{TVoInternPaintStage::voBeforeLineBorders,
                                                      TVoInternPaintStage::voAfterLineBorders}));
  painter._OnInternPaintPar = nullptr;
  // With the callback cleared nothing fills the cell, and voHideAlways removes the borders, so no
  // FILLRECT remains.
  painter.FHideTableBorders = TVoHideTableBordersMode::voHideAlways;
  EXPECT_TRUE(only(painted(painter, r), "FILLRECT").empty());
}

TEST(ObjectPaint, RightToLeftRunsAreWrittenAsGlyphsInVisualOrder) {
  // Two Hebrew letters in logical order 1488, 1489 in a right-to-left paragraph; the painter
  // writes them as glyphs 1489, 1488 with 8 px each.
  LoadedDoc d(kHead + "\\rtlpar \\u1488?\\u1489?\\par}");
  TParagraph& p = d.par();
  ASSERT_TRUE(p.prop.has(paprRightToLeft));
  TVoVirtPageImageLineRef r = oneLine(d, p);
  TVoLinePainter painter;
  EXPECT_EQ(only(painted(painter, r), "TEXT"),
            (std::vector<std::string>{"TEXT 10 33 left|baseline \"Arial\" -16 #000000 glyphs[1489 1488] dx[8 8]"}));
}

}  // namespace
}  // namespace folion::wp::linestest
