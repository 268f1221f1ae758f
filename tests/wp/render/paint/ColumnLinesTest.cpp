// The line between text columns, drawn from the page's print rectangles and line records.

#include "wp/render/paint/ColumnLines.h"

#include "platform/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;

// Every test column gets a height limit of 500; nr is stored in IsColumn and flags in columnflags.
TVoVirtPagePrintRect column(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t nr, std::int32_t flags) {
  TVoVirtPagePrintRect r;
  r.x = x;
  r.Y = y;
  r.w = w;
  r.maxh = r.maxhmax = 500;
  r.IsColumn = nr;
  r.columnflags = flags;
  return r;
}

// A line record tied to a print rectangle by its index in rectset_nr.
TVoVirtPageImageLineRef lineIn(std::uint16_t rect, std::int32_t y, std::int32_t h) {
  TVoVirtPageImageLineRef l;
  l.rectset_nr = rect;
  l.Y = y;
  l.h = h;
  return l;
}

// Keeps only the LINE entries of the trace, each cut to start at "LINE ".
std::vector<std::string> drawnLines(const gfx::RecordingDevice& dc) {
  std::vector<std::string> out;
  for (const std::string& l : dc.lines())
    if (l.find("LINE ") != std::string::npos) out.push_back(l.substr(l.find("LINE ")));
  return out;
}

TEST(ColumnLines, DrawnInTheGapsDownToTheLowestLine) {
  // A full-width rectangle, then three columns of 176 px with gaps of 48 px from y 116.
  const std::vector<TVoVirtPagePrintRect> withFlag = {
      column(96, 96, 624, 0, 0), column(96, 116, 176, 1, 1), column(320, 116, 176, 2, 1),
      column(544, 116, 176, 3, 1)};
  std::vector<TVoVirtPagePrintRect> noFlag = withFlag;
  for (auto& r : noFlag) r.columnflags = 0;
  const std::vector<TVoVirtPageImageLineRef> lines = {lineIn(0, 96, 20), lineIn(1, 116, 20), lineIn(2, 116, 40),
                                                      lineIn(3, 116, 20)};
  // The gaps lie between 272 and 320 and between 496 and 544, so the lines run at x 296 and 520;
  // they start at the columns' y 116 and end at 156, the bottom of the tallest line (116 + 40) in
  // column 2.
  const std::vector<std::string> both = {"LINE 296 116 296 156", "LINE 520 116 520 156"};
  struct Case {
    const std::vector<TVoVirtPagePrintRect>* rects;
    bool everySet;
    std::vector<TVoVirtPageImageLineRef> lines;
    std::vector<std::string> expected;
  } cases[] = {
      {&withFlag, false, lines, both},
      {&noFlag, false, lines, {}},
      {&noFlag, true, lines, both},  // the view's centre lines
      {&withFlag, false, {lineIn(0, 96, 20)}, {}},  // a set without text has no line
  };
  for (const Case& c : cases) {
    TVoPaintPageView view;
    view.PrintRects = *c.rects;
    view.Lines = c.lines;
    gfx::RecordingDevice dc;
    paintColumnLines(dc, view, c.everySet);
    EXPECT_EQ(drawnLines(dc), c.expected) << dc.text();
  }
}

}  // namespace
}  // namespace folion::wp
