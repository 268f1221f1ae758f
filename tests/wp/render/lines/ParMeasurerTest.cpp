// Measuring paragraphs for the formatter with box metrics: widths, heights and baselines per
// character, the fonts that attributes select, hidden text, long runs and the defaults.
#include "LinesTestUtil.h"

#include "wp/render/lines/ParMeasurer.h"

#include <gtest/gtest.h>

namespace folion::wp::linestest {
namespace {

struct MeasureCase {
  const char* name;
  std::string body;  // RTF of the first paragraph
  std::vector<int> widths, heights, bases;
};

// 12 pt at 96 ppi: em 16. 24 pt: em 32. Super/subscript: two thirds (em 11, rounded from 10.67).
// Small capitals: lower-case letters at 85 % (em 14 from 13.6).
TEST(ParMeasurer, CharactersTakeTheWidthsOfTheirFont) {
  const MeasureCase cases[] = {
      {"plain", "ab", {8, 8}, {16, 16}, {13, 13}},
      {"size", "a\\fs48 b", {8, 16}, {16, 32}, {13, 26}},
      {"super", "a{\\super b}", {8, 6}, {16, 11}, {13, 9}},
      {"sub", "a{\\sub b}", {8, 6}, {16, 11}, {13, 9}},
      {"caps", "{\\caps ab}", {8, 8}, {16, 16}, {13, 13}},
      {"small caps", "{\\scaps aB}", {7, 8}, {14, 16}, {11, 13}},
      {"hidden", "a{\\v bc}d", {8, 0, 0, 8}, {16, 0, 0, 16}, {13, 0, 0, 13}},
      {"tab", "a\\tab b", {8, 8, 8}, {16, 16, 16}, {13, 13, 13}},
      // Letter spacing 40 twips (3 px) widens, 0x8000 + n narrows; scaling stretches the glyphs.
      {"spacing", "a{\\expndtw40 b}{\\expndtw-40 c}", {8, 11, 5}, {16, 16, 16}, {13, 13, 13}},
      {"scaled", "a{\\charscalex200 b}", {8, 16}, {16, 16}, {13, 13}},
  };
  for (const MeasureCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedDoc d("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + c.body + "\\par}");
    TVoParMeasurer m;
    TParagraph& p = d.par();
    m.InitializePar(d.body(), p);
    EXPECT_EQ(widths(p), c.widths);
    std::vector<int> h, b;
    for (const TVoCharPos& cp : p.CharPos()) {
      h.push_back(cp.Height);
      b.push_back(cp.BASE);
    }
    EXPECT_EQ(h, c.heights);
    EXPECT_EQ(b, c.bases);
  }
}

TEST(ParMeasurer, RunsLongerThanOneMeasureCallAreMeasuredWhole) {
  const std::string text(450, 'x');
  LoadedDoc d("{\\rtf1\\ansi\\fs24 " + text + "\\par}");
  TVoParMeasurer m;
  TParagraph& p = d.par();
  m.InitializePar(d.body(), p);
  EXPECT_EQ(widths(p), std::vector<int>(450, 8));
}

TEST(ParMeasurer, DefaultsComeFromTheParagraphFont) {
  LoadedDoc d("{\\rtf1\\ansi\\par}");
  TVoParMeasurer m;
  TParagraph& p = d.par();
  TVoCharAttr big;
  big.Set(voat::CharFontSize, 2400);
  p.SetLoadedCharAttr(d.doc.RTFProps().Attributes().GetIndex(big));
  m.InitializePar(d.body(), p);
  EXPECT_EQ(p.DefaultHeight, 32);
  EXPECT_EQ(p.DefaultBase, 26);
  EXPECT_EQ(p.DefaultWidth, 16);
}

TEST(ParMeasurer, FormatResolutionScalesTheFonts) {
  LoadedDoc d("{\\rtf1\\ansi\\fs24 ab\\par}");
  d.doc.RTFProps().FXPixelsPerInchCache = 192;
  d.doc.RTFProps().FYPixelsPerInchCache = 192;
  TVoParMeasurer m;
  TParagraph& p = d.par();
  m.InitializePar(d.body(), p);
  EXPECT_EQ(widths(p), (std::vector<int>{16, 16}));
  EXPECT_EQ(p.CharPos()[0].Height, 32);
}

}  // namespace
}  // namespace folion::wp::linestest
