// Labels of numbering styles drawn on a recording device, and the holder's numbering functions
// that forward to the collection.
#include "StyleFixture.h"

#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

namespace folion::wp::test {
namespace {

namespace gfx = platform::gfx;

using NumberingDraw = StyleTest;

// The TEXT lines of a label drawn by DrawTo.
std::vector<std::string> drawn(TVoRTFNumberingStyle& e, int number, int width, int yres = 96) {
  gfx::FixedMetricsProvider fonts;
  gfx::RecordingDevice dc({}, &fonts);
  gfx::LogicalFont canvasFont;
  canvasFont.faceName = "Canvas";
  canvasFont.height = -20;
  dc.selectFont(canvasFont);
  dc.setLogState(false);
  // Draws at x 10 and baseline 50; yres scales the font, and a width of 0 leaves the size
  // unlimited.
  e.DrawTo(dc, number, 10, 50, yres, width);
  // Everything the label changed is restored.
  EXPECT_EQ(dc.font().faceName, "Canvas");
  EXPECT_EQ(dc.saveLevel(), 0);
  std::vector<std::string> lines;
  // Keeps only the text-output entries of the trace.
  for (const std::string& l : dc.lines())
    if (l.find("TEXT") != std::string::npos) lines.push_back(l);
  return lines;
}

TEST_F(NumberingDraw, LabelInTheStylesFontSizeAndColour) {
  TVoRTFNumberingStyle* e = numbers.FindBasicStyle(TVoNumberStyle::vo_1, 0);
  ASSERT_NE(e, nullptr);
  e->SetFont(u"Arial");
  e->SetSize(12);
  e->TextStyle().ASetColor(voat::CharColor, 0x0000FF);
  struct Case {
    int number, width, yres;
    std::string line;
  };
  // Size 12 gives height -16 at 96 dpi and -32 at 192 dpi. Each character advances half the
  // height, so "12." measures 24 at 96 dpi. A width of 12 halves that to -8, each character now 4
  // wide.
  const Case cases[] = {
      {3, 0, 96, "  TEXT 10 50 left|baseline \"Arial\" -16 #ff0000 \"3.\" dx[8 8]"},
      {12, 0, 192, "  TEXT 10 50 left|baseline \"Arial\" -32 #ff0000 \"12.\" dx[16 16 16]"},
      {12, 100, 96, "  TEXT 10 50 left|baseline \"Arial\" -16 #ff0000 \"12.\" dx[8 8 8]"},
      // Wider than 12 pixels: the font shrinks by 12 / 24.
      {12, 12, 96, "  TEXT 10 50 left|baseline \"Arial\" -8 #ff0000 \"12.\" dx[4 4 4]"},
  };
  for (const Case& c : cases) EXPECT_EQ(drawn(*e, c.number, c.width, c.yres), std::vector<std::string>{c.line});
}

TEST_F(NumberingDraw, WithoutFontOrColourTheCanvasFontAndWindowText) {
  TVoRTFNumberingStyle* e = numbers.FindBasicStyle(TVoNumberStyle::vo_lg_i, 0);
  ASSERT_NE(e, nullptr);
  // This style sets no font, so the label keeps the selected canvas font at its height -20, with
  // yres 0.
  const std::vector<std::string> lines = drawn(*e, 4, 0, 0);
  ASSERT_EQ(lines.size(), 1u);
  // Drawn inside one saved level (the trace indents it), in the system's window-text colour.
  EXPECT_EQ(lines[0], "  TEXT 10 50 left|baseline \"Canvas\" -20 sys8 \"IV.\" dx[10 10 10]");
}

TEST_F(NumberingDraw, HolderFunctionsForwardToTheCollection) {
  TVoGroupSlots g1;
  numbers.InitGroupArray(1, g1);
  TParagraph* viaHolder = block.Add();
  TParagraph* viaCollection = block.Add();
  auto same = [&](const char* step) {
    // Compares the two paragraphs' full attribute text after each step, so the holder call must
    // leave exactly the same attributes as the collection call.
    EXPECT_EQ(viaHolder->AGetVoSS(false, true, false, false, true), viaCollection->AGetVoSS(false, true, false, false, true))
        << step;
  };
  viaHolder->SetNumberLevel(2, 400);
  numbers.SetNumberLevel(*viaCollection, 2, 400);
  same("SetNumberLevel");
  EXPECT_EQ(viaHolder->AGetDef(voat::NumberStyle, 0), g1.Style[1]->FStyleID);
  EXPECT_EQ(viaHolder->NumberingLevel(), 2);
  EXPECT_FALSE(viaHolder->SetNumbering(999, 0, false));
  numbers.SetNumbering(*viaCollection, 999, 0, false);
  same("SetNumbering unknown");
  EXPECT_TRUE(viaHolder->SetNumbering(g1.Style[3]->FStyleID, 4, true));
  numbers.SetNumbering(*viaCollection, g1.Style[3]->FStyleID, 4, true);
  same("SetNumbering with indents");
  viaHolder->SetNumberingLevel(2);
  numbers.SetNumberingLevel(*viaCollection, 2);
  same("NumberingLevel");
  int level = 0, expectedLevel = 0;
  bool skip = false;
  TVoRTFNumberingStyle* ele = nullptr;
  // The collection's answer is taken first, then compared with the holder's overload that only
  // reports a level.
  TVoTextStyle* expected = numbers.GetNumberStyleEx(*viaCollection, expectedLevel, skip, ele);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(viaHolder->GetNumberStyleEx(level), expected);
  EXPECT_EQ(level, expectedLevel);
  // Level 0 removes the number style and the indent, and the level then reads 0.
  viaHolder->SetNumberLevel(0, 1);
  EXPECT_FALSE(viaHolder->AHasAttrib(voat::NumberStyle));
  EXPECT_FALSE(viaHolder->AHasAttrib(voat::IndentLeft));
  EXPECT_EQ(viaHolder->NumberingLevel(), 0);
}

}  // namespace
}  // namespace folion::wp::test
