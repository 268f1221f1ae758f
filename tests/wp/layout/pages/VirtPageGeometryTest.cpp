// Page geometry, line records and print rectangles of a virtual page.

#include "wp/layout/pages/VirtPage.h"
#include "wp/layout/pages/VirtPageList.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace folion::wp {
namespace {

// US Letter in twips: 8.5 × 11 inches at 1440 per inch.
constexpr std::int32_t kLetterW = 12240, kLetterH = 15840;

// A letter page at 96 ppi with 1-inch margins all round: 6.5 × 9 inch text area.
void initLetter(TVoVirtPage& page, std::int32_t cols = 1, std::int32_t gapTw = 720, std::int32_t colsY = 0) {
  // colsY is the height in twips still owed to a column set carried over from the previous page; 0
  // means none.
  page.Init(1, 96, 96, kLetterW, kLetterH, 1440, 1440, 1440, 1440, colsY, cols, 0, gapTw);
}

TEST(VirtPageInit, OneColumnTakesTheTextArea) {
  TVoVirtPage page;
  initLetter(page);
  // 12240 / 15 = 816 and 15840 / 15 = 1056 px at 96 ppi.
  EXPECT_EQ(page.FWidth, 816);
  EXPECT_EQ(page.FHeight, 1056);
  ASSERT_EQ(page.GetFreeRectCount(), 1);
  const auto& r = *page.FreeRect(0);
  EXPECT_EQ(r.x, 96);
  EXPECT_EQ(r.Y, 96);
  EXPECT_EQ(r.w, 624);
  EXPECT_EQ(r.maxh, 864);
  EXPECT_EQ(r.maxhmax, 864);
  EXPECT_EQ(r.IsColumn, 0);
  EXPECT_EQ(page.Fmaxy_on_page_possible, 864);
  EXPECT_EQ(page._Curr_Column_Set, 0);
}

TEST(VirtPageInit, ThreeColumnsOnSixInchesWithHalfInchGap) {
  TVoVirtPage page;
  // 6-inch text width: 8.5 in paper less 1.25 in each side.
  page.Init(1, 96, 96, kLetterW, kLetterH, 1800, 1440, 1800, 1440, 0, 3, 5, 720);
  // (12240 − 2 × 1800) / 15 = 576 px.
  ASSERT_EQ(page.TextWidth(), 576);
  ASSERT_EQ(page.GetFreeRectCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto& r = *page.FreeRect(i);
    // 576 − 2 × 48 = 480 = 3 × 160. The left margin of 1800 twips puts the first column at x 120.
    EXPECT_EQ(r.w, 160) << i;
    EXPECT_EQ(r.x, 120 + i * (160 + 48)) << i;
    EXPECT_EQ(r.IsColumn, i + 1);
    EXPECT_EQ(r.columnflags, 5);
    EXPECT_EQ(r.maxh, 864);
  }
  EXPECT_EQ(page._Curr_Column_Set, 1);
  EXPECT_EQ(page._LastColumnCount, 3);
}

TEST(VirtPageInit, CarriedColumnHeightLeavesAFullWidthRectangleBelow) {
  TVoVirtPage page;
  // 2880 twips are 192 px, so the carried set ends at y 288.
  initLetter(page, 2, 720, 2880);  // the set still has 2 inches
  ASSERT_EQ(page.GetFreeRectCount(), 3);
  EXPECT_EQ(page.FreeRect(0)->maxh, 192);
  EXPECT_EQ(page.FreeRect(1)->maxh, 192);
  const auto& below = *page.FreeRect(2);
  EXPECT_EQ(below.Y, 96 + 192);
  EXPECT_EQ(below.w, 624);
  EXPECT_EQ(below.maxh, 864 - 192);
  EXPECT_EQ(below.Flags & 1, 1);
}

TEST(VirtPageInit, HostileGeometryGivesEmptyRectanglesNotNegativeOnes) {
  TVoVirtPage page;
  // The margins exceed the paper and the column count is huge. Widths and heights must clamp at 0,
  // and the rectangle count must stay within 64.
  page.Init(1, 96, 96, 1000, 1000, 900, 900, 900, 900, 0, 100000, 0, 720);
  for (int i = 0; i < page.GetFreeRectCount(); ++i) {
    EXPECT_GE(page.FreeRect(i)->w, 0);
    EXPECT_GE(page.FreeRect(i)->maxh, 0);
  }
  EXPECT_LE(page.GetFreeRectCount(), 64);
}

TEST(VirtPageLines, AddLineStampsSetAndRectangleAndCountsIt) {
  TVoVirtPage page;
  initLetter(page, 2);
  TVoVirtPageImageLineRef l;
  l.x = 100;
  l.Y = 100;
  l.w = 50;
  l.h = 20;
  // The second argument picks rectangle 1, and the return value is the new line's index.
  EXPECT_EQ(page.AddLine(l, 1), 0);
  EXPECT_EQ(page.AddLine(l, 1), 1);
  EXPECT_EQ(page.FreeRect(1)->LineCount, 2);
  TVoVirtPageImageLineRef got;
  ASSERT_TRUE(page.GetLine(1, got));
  EXPECT_EQ(got.column_set, 1);
  EXPECT_EQ(got.rectset_nr, 1);
  EXPECT_FALSE(page.GetLine(2, got));
  EXPECT_FALSE(page.GetLine(-1, got));
  // The lowest line bottom seen so far: 100 + 20.
  EXPECT_EQ(page.FLastPrintedYPos, 120);
}

TEST(VirtPageLines, ManyLinesGrowTheArray) {
  TVoVirtPage page;
  initLetter(page);
  // Y starts at 1 because a line at Y 0 is rejected.
  for (int i = 0; i < 250; ++i) page.AddLine(0, nullptr, i, 10, 1 + i, 10, 1);
  EXPECT_EQ(page.LineCount(), 250);
  EXPECT_EQ(page.Line(249)->Y, 250);
  EXPECT_EQ(page.FreeRect(0)->LineCount, 250);
}

TEST(VirtPageLines, BuiltRecordRejectsCoordinatesOutOfRange) {
  struct Case {
    int x, y;
    bool ok;
  };
  // Accepted coordinates are x 0..31999 and y 1..31999.
  const Case cases[] = {{0, 1, true}, {31999, 31999, true}, {-1, 10, false},
                        {32000, 10, false}, {10, 0, false}, {10, 32000, false}};
  for (const Case& c : cases) {
    TVoVirtPage page;
    initLetter(page);
    if (c.ok) {
      EXPECT_NO_THROW(page.AddLine(0, nullptr, 0, c.x, c.y, 5, 5)) << c.x << "," << c.y;
      continue;
    }
    try {
      page.AddLine(0, nullptr, 0, c.x, c.y, 5, 5);
      ADD_FAILURE() << "accepted " << c.x << "," << c.y;
    } catch (const EAssertionFailed& e) {
      const std::string expected = "Wrong X or Y values:" + std::to_string(c.x) + ";" + std::to_string(c.y);
      EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    // A rejected line is not kept.
    EXPECT_EQ(page.LineCount(), 0);
  }
}

TEST(VirtPageLines, RollbackRestoresCountsAndLowestLine) {
  TVoVirtPage page;
  initLetter(page, 2);
  page.AddLine(0, nullptr, 0, 100, 100, 50, 20);
  page.AddLine(0, nullptr, 1, 100, 120, 50, 20);
  page.AddLine(1, nullptr, 2, 400, 100, 50, 60);
  page.SetLineCount(1);
  EXPECT_EQ(page.LineCount(), 1);
  EXPECT_EQ(page.FreeRect(0)->LineCount, 1);
  EXPECT_EQ(page.FreeRect(1)->LineCount, 0);
  // Rolling back recomputes the per-rectangle counts and the lowest bottom from the lines that
  // remain.
  EXPECT_EQ(page.FLastPrintedYPos, 120);
  page.SetLineCount(5);  // larger: nothing
  EXPECT_EQ(page.LineCount(), 1);
  page.SetLineCount(-3);
  EXPECT_EQ(page.LineCount(), 0);
  EXPECT_EQ(page.FreeRect(0)->LineCount, 0);
}

TEST(VirtPageLines, ReduceMaxYCutsOnlyLinesReachingBelow) {
  TVoVirtPage page;
  initLetter(page);
  page.AddLine(0, nullptr, 0, 100, 100, 50, 20);   // ends 120
  page.AddLine(0, nullptr, 1, 100, 120, 50, 20);   // ends 140: cut to 10
  page.AddLine(0, nullptr, 2, 100, 140, 50, 20);   // starts below: 0
  // True when at least one line was cut. The second call changes nothing, so it gives false.
  EXPECT_TRUE(page.ReduceMaxY(130));
  EXPECT_EQ(page.Line(0)->h, 20);
  EXPECT_EQ(page.Line(1)->h, 10);
  EXPECT_EQ(page.Line(2)->h, 0);
  EXPECT_FALSE(page.ReduceMaxY(130));
  page.SetLineCount(2);
  EXPECT_EQ(page.TextHeight(), 130);
  EXPECT_EQ(page.FLastPrintedYPos, 130);
}

TEST(VirtPageLines, LineNrFromParLinUsesThePlacedIndex) {
  TVoVirtPage page;
  initLetter(page);
  auto* parA = reinterpret_cast<TParagraph*>(0x1000);
  page.AddLine(0, parA, 0, 10, 10, 5, 5);
  page.AddLine(0, parA, 1, 10, 20, 5, 5);
  EXPECT_EQ(page.FindPar(parA), 0);
  EXPECT_EQ(page.FindPar(nullptr), -1);
}

TEST(VirtPageRects, GetFreeRectCreatesOnDemandAndBoundsTheIndex) {
  TVoVirtPage page;
  initLetter(page);
  EXPECT_EQ(page.GetFreeRect(-1), nullptr);
  // Missing rectangles up to the index are created with zero width.
  ASSERT_NE(page.GetFreeRect(3), nullptr);
  EXPECT_EQ(page.GetFreeRectCount(), 4);
  EXPECT_EQ(page.FreeRect(3)->w, 0);
  EXPECT_THROW(page.GetFreeRect(1'000'000), ELimitExceeded);
  page.SetFreeRectCount(1);
  EXPECT_EQ(page.GetFreeRectCount(), 1);
}

TEST(VirtPageList, CreatesPagesOnDemandAndKnowsTheLast) {
  TVoVirtPageList list;
  EXPECT_EQ(list.GetPageCount(), 0);
  // Pages 0 through 2 are created, and each is stamped with its index as FRTFPageNr.
  TVoVirtPage& p2 = list.GetPages(2);
  EXPECT_EQ(list.GetPageCount(), 3);
  EXPECT_EQ(p2.FRTFPageNr, 2);
  EXPECT_TRUE(p2.IsLastPage());
  EXPECT_FALSE(list.GetPages(0).IsLastPage());
  // Page only looks up and never creates, unlike GetPages.
  EXPECT_EQ(list.Page(7), nullptr);
  EXPECT_THROW(list.GetPages(-1), EAssertionFailed);
  EXPECT_THROW(list.GetPages(2'000'000), ELimitExceeded);
  // The failed calls added no pages.
  EXPECT_EQ(list.GetPageCount(), 3);
  list.Truncate(1);
  EXPECT_EQ(list.GetPageCount(), 1);
  EXPECT_TRUE(list.GetPages(0).IsLastPage());
  list.ClearVirtPages();
  EXPECT_EQ(list.GetPageCount(), 0);
}

}  // namespace
}  // namespace folion::wp
