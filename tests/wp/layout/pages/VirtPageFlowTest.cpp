// What the formatter asks of a page while text flows: column sets, balancing, images to flow
// around, footnotes at the bottom, hit testing and rolling back.

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/VirtPage.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace folion::wp {
namespace {

using M = TVoVirtPageImageMode;
// Passed as the height limit of a column set where no limit should bind. It is also expected back
// in rest when the whole set fits on the page.
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Letter at 96 ppi, 1-inch margins: text area x 96..720, y 96..960.
void initLetter(TVoVirtPage& page, std::int32_t cols = 1) {
  // The paper is 12240 × 15840 twips, which is 816 × 1056 px at 96 ppi. Margins of 1440 twips are
  // 96 px each, which leaves a 624 × 864 text area. The last argument, 720 twips, is a 48 px
  // column gap.
  page.Init(1, 96, 96, 12240, 15840, 1440, 1440, 1440, 1440, 0, cols, 0, 720);
}

TEST(VirtPageColumns, SameCountChangesNothing) {
  TVoVirtPage page;
  initLetter(page);
  std::int32_t rest = 0;
  // A count equal to the running one returns -1 and leaves the rectangle list unchanged.
  EXPECT_EQ(page.SetHorzColumns(200, 1, 720, kMaxInt, rest, 0), -1);
  EXPECT_EQ(page.SetHorzColumns(200, 0, 720, kMaxInt, rest, 0), -1);  // 0 means 1
  EXPECT_EQ(page.GetFreeRectCount(), 1);
}

TEST(VirtPageColumns, NewSetClosesTheRunningOneBelowItsLastLine) {
  TVoVirtPage page;
  initLetter(page);
  page.AddLine(0, nullptr, 0, 96, 96, 624, 150);  // ends at 246
  std::int32_t rest = 0;
  // The return value is the index of the first new column rectangle. Column flags 7 are copied
  // into each of the new columns.
  const std::int32_t first = page.SetHorzColumns(200, 3, 720, kMaxInt, rest, 7);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(rest, kMaxInt);
  // The running full-width rectangle is closed at the height its lines used, 246 − 96 = 150, and
  // its maxh shrinks to match.
  EXPECT_EQ(page.FreeRect(0)->h, 150);
  EXPECT_EQ(page.FreeRect(0)->maxh, 150);
  ASSERT_EQ(page.GetFreeRectCount(), 4);
  // 624 − 2 × 48 = 528 = 3 × 176.
  for (int i = 0; i < 3; ++i) {
    const auto& r = *page.FreeRect(1 + i);
    EXPECT_EQ(r.Y, 246);
    EXPECT_EQ(r.w, 176);
    EXPECT_EQ(r.x, 96 + i * (176 + 48));
    EXPECT_EQ(r.IsColumn, i + 1);
    EXPECT_EQ(r.columnflags, 7);
    // Each column may grow from the set's top at 246 to the bottom of the text area at 960.
    EXPECT_EQ(r.maxh, 960 - 246);
  }
  // The one-column start of the page is set 0, so the first new set becomes 1 and lines added from
  // now on are stamped with it.
  EXPECT_EQ(page._Curr_Column_Set, 1);
  page.AddLine(2, nullptr, 0, 320, 246, 176, 20);
  page.AddLine(3, nullptr, 0, 544, 246, 176, 45);
  EXPECT_EQ(page.Line(1)->column_set, 1);
  // A set's height is that of its tallest column: 20 px in one column and 45 px in the other give
  // 45. A set with no lines gives 0.
  EXPECT_EQ(page.GetColumnHeight(1), 45);
  EXPECT_EQ(page.GetColumnHeight(0), 150);
  EXPECT_EQ(page.GetColumnHeight(5), 0);
}

TEST(VirtPageColumns, LeftoverPixelsGoToTheFirstColumns) {
  TVoVirtPage page;
  initLetter(page);
  std::int32_t rest = 0;
  page.SetHorzColumns(96, 5, 0, kMaxInt, rest, 0);  // 624 / 5 = 124 rest 4
  std::vector<int> widths;
  for (int i = 1; i <= 5; ++i) widths.push_back(page.FreeRect(i)->w);
  // The 4 leftover pixels go one each to the first four columns, so the widths still add up to
  // 624.
  EXPECT_EQ(widths, (std::vector<int>{125, 125, 125, 125, 124}));
}

TEST(VirtPageColumns, HeightLimitLeavesAFullWidthRectangleOrCarriesTheRest) {
  struct Case {
    std::int32_t y;
    std::int32_t maxTw;
    std::int32_t colH;
    bool below;
    std::int32_t rest;
  };
  // Heights are in twips, 15 per pixel here: 1440 is 96 px and 12600 is 840 px. At y 480 only 480
  // px, or 7200 twips, are left on the page.
  const Case cases[] = {
      {96, 1440, 96, true, kMaxInt},       // 1 inch of 9: room below
      {96, 12600, 840, false, kMaxInt},    // leaves 24 px < half an inch: no rectangle below
      {480, 12960, 480, false, 12960 - 7200},  // does not fit: the rest goes on
      {96, 0, 864, false, kMaxInt},        // 0 = unlimited
  };
  for (const Case& c : cases) {
    TVoVirtPage page;
    initLetter(page);
    std::int32_t rest = 0;
    const std::int32_t first = page.SetHorzColumns(c.y, 2, 720, c.maxTw, rest, 2);
    EXPECT_EQ(page.FreeRect(first)->maxh, c.colH) << c.maxTw;
    EXPECT_EQ(rest, c.rest) << c.maxTw;
    // A third rectangle after the two columns means a full-width rectangle was opened below the
    // set.
    const bool below = page.GetFreeRectCount() == first + 3;
    EXPECT_EQ(below, c.below) << c.maxTw;
    if (below) {
      const auto& r = *page.FreeRect(first + 2);
      EXPECT_EQ(r.Y, c.y + c.colH);
      EXPECT_EQ(r.w, 624);
      EXPECT_EQ(r.IsColumn, 0);
      EXPECT_EQ(r.Flags & 1, 1);
      EXPECT_EQ(r.maxh, 960 - c.y - c.colH);
    }
  }
}

TEST(VirtPageColumns, BackToOneColumnEndsTheSet) {
  TVoVirtPage page;
  initLetter(page, 2);
  page.AddLine(0, nullptr, 0, 96, 96, 288, 100);
  std::int32_t rest = 0;
  // Going back to one column starts the new rectangle below the lowest line, at 96 + 100 = 196,
  // not at the requested y 150.
  const std::int32_t r = page.SetHorzColumns(150, 1, 720, kMaxInt, rest, 0);
  EXPECT_EQ(page._Curr_Column_Set, 0);
  EXPECT_EQ(page.FreeRect(r)->Y, 196);
  EXPECT_EQ(page.FreeRect(r)->w, 624);
  // Both columns of the closed set are cut to the set's height of 100 px.
  EXPECT_EQ(page.FreeRect(0)->maxh, 100);
  EXPECT_EQ(page.FreeRect(1)->maxh, 100);
}

// 20 lines of 20 px in the first of two columns of 864 px.
void fillFirstColumn(TVoVirtPage& page, int count = 20) {
  // Each line is 20 px, so the lines run from y 96 down to 476, all in rectangle 0.
  for (int i = 0; i < count; ++i) page.AddLine(0, nullptr, i, 96, 96 + i * 20, 288, 20);
}

TEST(VirtPageBalance, SplitsTheLinesEvenlyAndClosesTheColumns) {
  TVoVirtPage page;
  initLetter(page, 2);
  fillFirstColumn(page);
  std::int32_t y = 0;
  const std::int32_t h = page.BalanceColumns(y, true);
  // Target 200 px; a line counts 4 px of slack (ppiY / 20), so the tenth line (fill 204)
  // starts the second column, which takes the rest.
  EXPECT_EQ(h, 220);
  // y comes back as the top of the set plus the balanced height.
  EXPECT_EQ(y, 96 + 220);
  EXPECT_EQ(page.Line(8)->rectset_nr, 0);
  EXPECT_EQ(page.Line(9)->rectset_nr, 1);
  EXPECT_EQ(page.Line(9)->Y, 96);
  EXPECT_EQ(page.Line(9)->x, page.FreeRect(1)->x);
  EXPECT_EQ(page.Line(19)->Y, 96 + 200);
  EXPECT_EQ(page.FreeRect(0)->LineCount, 9);
  EXPECT_EQ(page.FreeRect(1)->LineCount, 11);
  // Both columns are closed at the taller column's height: 11 lines × 20 = 220.
  EXPECT_EQ(page.FreeRect(0)->maxh, 220);
  EXPECT_EQ(page.FreeRect(1)->h, 220);
  EXPECT_EQ(page.FLastPrintedYPos, 316);
}

TEST(VirtPageBalance, NotDoneWhenSwitchedOffOrNearlyFull) {
  struct Case {
    const char* what;
    int lines;
    int defcolmode;
    bool disabledSet;
    bool documentOption;
  };
  const Case cases[] = {
      {"column mode bit 0", 20, 1, false, false},
      {"set switched off", 20, 0, true, false},
      {"document option", 20, 0, false, true},
      // 82 lines = 1640 px: target 820 leaves the last column's 864 px within half an inch.
      {"nearly full", 82, 0, false, false},
  };
  for (const Case& c : cases) {
    TVoRTFDataCollectionBase doc;
    TVoRTFDataBlock& body = doc.SelectBody();
    if (c.documentOption) doc.FFormatOptionsEx2.include(TVoFormatOptionEx2::voDisableBalancedColumns);
    TVoVirtPage page(&body);
    initLetter(page, 2);
    page.defcolmode = c.defcolmode;
    // Marking the current set as excluded turns balancing off for that set alone.
    if (c.disabledSet) page._Curr_DisableBalanceForThisSet = page._Curr_Column_Set;
    // i % 40 keeps every Y inside the 864 px column; the lowest line starts at 876 and ends at
    // 896.
    for (int i = 0; i < c.lines; ++i) page.AddLine(0, nullptr, i, 96, 96 + (i % 40) * 20, 288, 20);
    // -1 is a sentinel: a declined balance must leave y untouched.
    std::int32_t y = -1;
    EXPECT_EQ(page.BalanceColumns(y, true), 0) << c.what;
    EXPECT_EQ(y, -1) << c.what;
    EXPECT_EQ(page.Line(c.lines - 1)->rectset_nr, 0) << c.what;
  }
}

TEST(VirtPageBalance, OneColumnIsNeverBalanced) {
  TVoVirtPage page;
  initLetter(page);
  fillFirstColumn(page);
  std::int32_t y = 0;
  // With a single column there is nothing to balance, and 0 is returned.
  EXPECT_EQ(page.BalanceColumns(y, true), 0);
}

// An image at x 300..400, y 100..200 on a letter page; a line band of 20 px.
struct FlowCase {
  const char* what;
  TVoVirtPageImageMode mode;
  // x..x1 is the span offered to the line, y is the top of the band, and w is the least width the
  // line needs at its start.
  std::int32_t x, x1, y, w;
  TVoFindPosResult start;
  std::int32_t startX;  // start after FindStartPos (or nospaceuntil for voNoSpaceAtAll)
  TVoFindPosResult end;
  std::int32_t endX1;
};

TEST(VirtPageImages, FindStartAndEndAroundImages) {
  // Gap ppiX / 25 = 3 px.
  const FlowCase cases[] = {
      {"band above the image", M::voImgLeftWrap, 96, 720, 50, 100, voNoChange, 96, voNoChange, 720},
      {"image far right of a short line", M::voImgRightWrap, 96, 720, 120, 100, voFoundY, 96, voFoundXY, 297},
      {"line starts on the image", M::voImgRightWrap, 320, 720, 120, 100, voFoundXY, 403, voFoundY, 720},
      {"left-wrap image, line from its left", M::voImgLeftWrap, 96, 720, 150, 250, voFoundXY, 403, voFoundXY, 297},
      {"no room right of the image", M::voImgRightWrap, 96, 450, 150, 250, voNoSpaceAtAll, 201, voFoundXY, 297},
      {"no-wrap image blocks the band", M::voImgNoWrap, 96, 720, 150, 50, voNoSpaceAtAll, 201, voFoundY, 720},
      {"under-page image does not count", M::voImageUnderPage, 96, 720, 150, 250, voNoChange, 96, voNoChange, 720},
      {"line right of the image", M::voImgRightWrap, 500, 720, 150, 100, voFoundY, 500, voFoundY, 720},
  };
  for (const FlowCase& c : cases) {
    TVoVirtPage page;
    initLetter(page);
    // The image covers x 300..400 and y 100..200. With the 3 px gap, text may end at 297 or start
    // at 403.
    page.AddImage(nullptr, 300, 100, 100, 100, TVoVirtPageImageModes{c.mode});
    std::int32_t x = c.x, until = -1;
    const TVoFindPosResult s = page.FindStartPos(96, x, c.x1, c.y, c.w, 20, until);
    EXPECT_EQ(s, c.start) << c.what;
    // For voNoSpaceAtAll the test checks the until out-parameter instead of x. The table expects
    // 201 for an image whose bottom edge is at 200.
    EXPECT_EQ(s == voNoSpaceAtAll ? until : x, c.startX) << c.what;
    std::int32_t x1 = c.x1;
    EXPECT_EQ(page.FindEndPos(c.x, x1, c.y, 20), c.end) << c.what;
    EXPECT_EQ(x1, c.endX1) << c.what;
  }
}

TEST(VirtPageImages, StartMovesPastImagesSideBySide) {
  TVoVirtPage page;
  initLetter(page);
  page.AddImage(nullptr, 96, 100, 100, 100, TVoVirtPageImageModes{M::voImgRightWrap});
  page.AddImage(nullptr, 210, 100, 100, 100, TVoVirtPageImageModes{M::voImgRightWrap});
  std::int32_t x = 96, until = 0;
  // The free gap between the two images, 199..207, is narrower than the 150 px asked for. So the
  // start moves past both, to 310 + 3 = 313.
  EXPECT_EQ(page.FindStartPos(96, x, 720, 120, 150, 20, until), voFoundXY);
  EXPECT_EQ(x, 313);
  // The nearest image ends the line.
  page.AddImage(nullptr, 600, 100, 50, 100, TVoVirtPageImageModes{M::voImgLeftWrap});
  std::int32_t x1 = 720;
  EXPECT_EQ(page.FindEndPos(313, x1, 120, 20), voFoundXY);
  // 600 − 3 = 597.
  EXPECT_EQ(x1, 597);
}

TEST(VirtPageImages, WrapSettingGivesTheFlowMode) {
  struct Case {
    TTextObjWrap wrap;
    bool underText;
    std::int32_t x;  // of a 100 px image on the letter page (text area 96..720)
    TVoVirtPageImageMode mode;
  };
  const Case cases[] = {
      {TTextObjWrap::vowrLeft, false, 96, M::voImgLeftWrap},
      {TTextObjWrap::vowrRight, false, 600, M::voImgRightWrap},
      {TTextObjWrap::vowrNone, false, 300, M::voImgNoWrap},
      {TTextObjWrap::vowrUseWholeLine, false, 300, M::voImgNoWrap},
      {TTextObjWrap::vowrAutomatic, false, 96, M::voImgRightWrap},  // text takes the wider side
      {TTextObjWrap::vowrBoth, false, 600, M::voImgLeftWrap},
      {TTextObjWrap::vowrLeft, true, 96, M::voImageUnderPage},
  };
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body = doc.SelectBody();
  for (const Case& c : cases) {
    auto obj = body.NewTextObj(TVoTextObjType::voobjImage);
    auto& ex = dynamic_cast<TVoTextObjEx&>(*obj);
    ex.SetWrap(c.wrap);
    // The under-text bit outranks the wrap setting: the last case, vowrLeft, yields
    // voImageUnderPage.
    ex.SetModeBit(voobjObjectUnderText, c.underText);
    TVoVirtPage page;
    initLetter(page);
    TVoVirtPageImage img;
    img.x = c.x;
    img.w = 100;
    // A mode bit already set on the image must survive in the result, so the expected set holds
    // both.
    img.Mode.include(M::voAlreadyMoved);
    const TVoVirtPageImageModes got = page.TXTObjImageMode(*obj, img);
    TVoVirtPageImageModes want{M::voAlreadyMoved, c.mode};
    // The bits are compared so that the whole mode set must match, not just one member.
    EXPECT_EQ(got.bits(), want.bits()) << static_cast<int>(c.wrap) << " " << c.underText;
  }
}

TEST(VirtPageImages, RollbackAndRemoval) {
  TVoVirtPage page;
  initLetter(page);
  auto* a = reinterpret_cast<TVoTextObj*>(0x10);
  auto* b = reinterpret_cast<TVoTextObj*>(0x20);
  // The same object is added twice, so removal by object can hit several entries.
  page.AddImage(a, 100, 100, 10, 10, {});
  page.AddImage(b, 100, 100, 10, 10, {});
  page.AddImage(a, 100, 300, 10, 10, {});
  EXPECT_EQ(page.FindImage(b), 1);
  // Keeps only the first two entries, so the second reference to a is dropped.
  page.DeleteImageRefsUntil(2);
  EXPECT_EQ(page.GetImageRefCount(), 2);
  // The count can only shrink; asking for 5 leaves 2.
  page.SetImageRefCount(5);
  EXPECT_EQ(page.GetImageRefCount(), 2);
  // Removes every entry for a, which leaves b at index 0.
  page.DeleteImageRefs(a);
  EXPECT_EQ(page.GetImageRefCount(), 1);
  EXPECT_EQ(page.GetImageRef(0)->textobj, b);
  EXPECT_EQ(page.GetImageRef(1), nullptr);
  // Moving an image marks it voAlreadyMoved.
  EXPECT_TRUE(page.MoveImage(b, 50, 60));
  EXPECT_TRUE(page.GetImageRef(0)->Mode.contains(M::voAlreadyMoved));
  page.FreeImages();
  EXPECT_EQ(page.GetImageRefCount(), 0);
}

class FootnoteTest : public ::testing::Test {
protected:
  FootnoteTest()
      : note1(doc.Append(TVoPagePropertyKind::voIsFootnote, TVoPagePropertyRange::voraIgnored, u"FOOT_1")),
        note2(doc.Append(TVoPagePropertyKind::voIsFootnote, TVoPagePropertyRange::voraIgnored, u"FOOT_2")) {
    initLetter(page);
    // The callback records every reformat request and reports a height of 60 px for note1 and 40
    // px for note2. CalculateFootnoteDataRef passes these heights on.
    reformat = [this](TVoRTFDataBlock& b, const TVoSpecialReformatParams& p) {
      calls.push_back(p);
      return &b == &note1 ? 60 : 40;
    };
  }
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& note1;
  TVoRTFDataBlock& note2;
  TVoVirtPage page;
  TVoReformatSpecial reformat;
  std::vector<TVoSpecialReformatParams> calls;
  // Two distinct addresses that the page uses to tell the footnotes' reference objects apart.
  TVoTextObj* ref1 = reinterpret_cast<TVoTextObj*>(0x100);
  TVoTextObj* ref2 = reinterpret_cast<TVoTextObj*>(0x200);
};

TEST_F(FootnoteTest, TwoFootnotesStackAboveTheBottomMarginInOrder) {
  TVoVirtPageRTFDataFrame_Record r1, r2;
  EXPECT_EQ(page.CalculateFootnoteDataRef(r1, note1, ref1, reformat), 60);
  // The first footnote also takes ppiY / 30 for the separator.
  EXPECT_EQ(page.FreeRect(0)->maxh, 864 - 60 - 3);
  EXPECT_EQ(page.FreeRect(0)->maxhmax, 864);
  // The frame sits above the reserved room: 96 + 864 − 63 = 897.
  EXPECT_EQ(r1.Y, 96 + 864 - 63);
  EXPECT_EQ(r1.zorder, 1000);
  EXPECT_EQ(r1.x, 96);
  EXPECT_EQ(r1.w, 624);
  ASSERT_FALSE(calls.empty());
  // The footnote is laid out at the text width in twips: 12240 − 2 × 1440 = 9360.
  EXPECT_EQ(calls[0].WidthTW, 12240 - 2880);
  page.InsertAtBottom(r1);
  page.CalculateFootnoteDataRef(r2, note2, ref2, reformat);
  // Only the first footnote pays for the separator, so the second takes just its 40 px.
  EXPECT_EQ(page.FreeRect(0)->maxh, 864 - 60 - 3 - 40);
  page.InsertAtBottom(r2);
  ASSERT_EQ(page.GetBottomLineCount(), 2);
  const auto* f1 = page.GetRTFData(0);
  const auto* f2 = page.GetRTFData(1);
  // Footnotes stack upward from the bottom of the text area in insertion order: the second sits at
  // 960 − 40, and the first sits 60 px above it.
  EXPECT_EQ(f1->Y, 960 - 100);
  EXPECT_EQ(f2->Y, 960 - 40);
  EXPECT_TRUE(f1->Flags & FrameFlagSeparator);
  EXPECT_FALSE(f2->Flags & FrameFlagSeparator);

  // The same footnote again replaces its frame.
  page.InsertAtBottom(r1);
  EXPECT_EQ(page.RTFDataCount(), 2);
  EXPECT_EQ(page.GetBottomLineCount(), 2);

  // Rolling back to one footnote gives the room of the other back.
  page.SetBottomLineCount(1);
  EXPECT_EQ(page.GetBottomLineCount(), 1);
  EXPECT_EQ(page.RTFDataCount(), 1);
  // The room of the dropped footnote, 40 px, is given back, but the separator's 3 px stay
  // reserved.
  EXPECT_EQ(page.FreeRect(0)->maxh, 864 - 60 - 3);
  // The remaining footnote drops down to the bottom edge.
  EXPECT_EQ(page.GetRTFData(0)->Y, 960 - 60);
  EXPECT_TRUE(page.GetRTFData(0)->Flags & FrameFlagSeparator);

  // Removing the first footnote's link makes nothing else lose its place.
  page.RemoveRTFDataLink(ref1);
  EXPECT_EQ(page.GetBottomLineCount(), 0);
  // With no footnotes left, the separator's room is returned too, and the full 864 px are free
  // again.
  EXPECT_EQ(page.FreeRect(0)->maxh, 864);
}

TEST_F(FootnoteTest, SecondFootnoteFirstLosesTheSeparatorOfTheOther) {
  TVoVirtPageRTFDataFrame_Record r1, r2;
  page.CalculateFootnoteDataRef(r1, note1, ref1, reformat);
  page.InsertAtBottom(r1);
  page.CalculateFootnoteDataRef(r2, note2, ref2, reformat);
  page.InsertAtBottom(r2);
  page.RemoveRTFDataLink(ref1);
  ASSERT_EQ(page.GetBottomLineCount(), 1);
  // After the first footnote is removed, the remaining one carries the separator and moves to the
  // bottom at 960 − 40.
  EXPECT_TRUE(page.GetRTFData(0)->Flags & FrameFlagSeparator);
  EXPECT_EQ(page.GetRTFData(0)->Y, 960 - 40);
}

TEST_F(FootnoteTest, FrameInsertedWithoutReservingFirstStillTakesItsRoom) {
  TVoVirtPageRTFDataFrame_Record r;
  r.RTFData = &note1;
  r.txtobj = ref1;
  r.h = 50;
  page.InsertAtBottom(r);
  // The height is taken from the record itself, plus the 3 px separator for the first footnote.
  EXPECT_EQ(page.FreeRect(0)->maxh, 864 - 50 - 3);
  EXPECT_EQ(page.GetRTFData(0)->Y, 960 - 50);
}

TEST_F(FootnoteTest, ShortFootnoteIsLaidOutAgainWithoutItsTopOffset) {
  TVoVirtPageRTFDataFrame_Record r;
  page.CalculateFootnoteDataRef(r, note2, ref2, reformat);
  // The 40 px note2 makes two reformat calls; only the second has IgnoreTopOffsetFirstPage set.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].IgnoreTopOffsetFirstPage);
  EXPECT_TRUE(calls[1].IgnoreTopOffsetFirstPage);
}

TEST_F(FootnoteTest, ContinuedPartTakesTheHeightOfItsOwnPage) {
  // Page 1 of note1's own page list holds a continued part of the footnote.
  TVoVirtPage& part = PagesOf(note1).GetPages(1);
  part.Init(2, 96, 96, 9360, 12000, 0, 0, 0, 0);
  part.AddLine(0, nullptr, 0, 0, 1, 100, 80);
  TVoVirtPageRTFDataFrame_Record r;
  // The height is the bottom of the part's lowest line, 1 + 80 = 81. It is read from that page
  // without calling reformat, and SelectedPage records which part was used.
  EXPECT_EQ(page.CalculateFootnoteDataRef(r, note1, ref1, reformat, 1), 81);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(r.SelectedPage, 1);
}

TEST(VirtPageFrames, ClearByKindAndFindByPoint) {
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& header = doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages);
  TVoRTFDataBlock& footer = doc.Append(TVoPagePropertyKind::voIsFooter, TVoPagePropertyRange::voraOnAllPages);
  TVoVirtPage page;
  initLetter(page);
  TVoVirtPageRTFDataFrame_Record h{&header, 0, 0, 816, 50, 48};
  TVoVirtPageRTFDataFrame_Record f{&footer, 0, 0, 816, 60, 990};
  page.AddRTFData(h);
  page.AddRTFData(f);
  // The header frame covers y 60 and the footer frame covers y 1000. y 500 lies in neither, which
  // gives -1.
  EXPECT_EQ(page.FindRTFDataXY(10, 60), 0);
  EXPECT_EQ(page.FindRTFDataXY(10, 1000), 1);
  EXPECT_EQ(page.FindRTFDataXY(10, 500), -1);
  EXPECT_EQ(page.FindRTFData(&footer), 1);
  // Only frames whose block is of a listed kind are cleared; an empty kind set clears all of them.
  page.ClearRTFData(TVoPagePropertyKinds{TVoPagePropertyKind::voIsHeader});
  ASSERT_EQ(page.RTFDataCount(), 1);
  EXPECT_EQ(page.GetRTFData(0)->RTFData, &footer);
  EXPECT_EQ(page.GetRTFData(1), nullptr);
  page.ClearRTFData({});
  EXPECT_EQ(page.RTFDataCount(), 0);
}

TEST(VirtPageFrames, ADeletedBlockLeavesNoFrameBehind) {
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body = doc.SelectBody();
  TVoRTFDataBlock* header = &doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages);
  for (int i = 0; i < 3; ++i) PagesOf(body).GetPages(i).AddRTFData(header);
  // The frames are removed while the block they point to still exists, before DeleteRTFData.
  RemoveFramesOfBlock(doc, *header);
  doc.DeleteRTFData(header);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PagesOf(body).GetPages(i).RTFDataCount(), 0);
}

class HitTest : public ::testing::Test {
protected:
  HitTest() {
    initLetter(page);
    doc.SelectBody();
    text = doc.FirstPar();
    page.AddLine(0, text, 0, 100, 100, 200, 20);   // 0
    page.AddLine(0, text, 1, 100, 120, 200, 20);   // 1
    TVoVirtPageImageLineRef cell;
    cell.x = 100, cell.Y = 200, cell.w = 300, cell.h = 50, cell.lineflags = lf::CellRecord;
    page.AddLine(cell, 0);                          // 2
    TVoVirtPageImageLineRef table = cell;
    table.lineflags = lf::TableRecord;
    page.AddLine(table, 0);                         // 3
    TVoVirtPageImageLineRef repeated;
    repeated.x = 100, repeated.Y = 300, repeated.w = 200, repeated.h = 20, repeated.lineflags = lf::lfInactive;
    page.AddLine(repeated, 0);                      // 4
  }
  TVoRTFDataCollectionBase doc;
  TParagraph* text = nullptr;
  TVoVirtPage page;
};

TEST_F(HitTest, FindLineXY) {
  struct Case {
    std::int32_t x, y;
    bool onlyText;
    std::int32_t line;
  };
  const Case cases[] = {
      {150, 105, false, 0}, {150, 125, false, 1},
      {50, 105, false, -1},   // left of the line
      {50, 105, true, 0},     // x ignored
      {150, 142, true, 1},    // just below the last line: nearest
      {150, 142, false, -1},
      {150, 220, false, 2},   // a cell record as fallback
      {150, 305, false, -1},  // repeated header row is skipped
  };
  for (const Case& c : cases) EXPECT_EQ(page.FindLineXY(c.x, c.y, c.onlyText), c.line) << c.x << "," << c.y;
  page.FindLineXY(150, 400, true);
  // With onlyText, a point below all lines sets _FindLineXYBelowText; a later hit on a text line
  // clears it.
  EXPECT_TRUE(page._FindLineXYBelowText);
  page.FindLineXY(150, 110, true);
  EXPECT_FALSE(page._FindLineXYBelowText);
}

TEST_F(HitTest, InactiveParagraphsAreSkipped) {
  text->prop.include(paprInActive);
  // Lines of a paragraph marked paprInActive are never hit, even where the point lies inside them.
  EXPECT_EQ(page.FindLineXY(150, 105, false), -1);
}

TEST_F(HitTest, TextLinesAndParagraphs) {
  EXPECT_EQ(page.FindFirstTextLine(), 0);
  // The inactive row at index 4 still counts as the last text line.
  EXPECT_EQ(page.FindLastTextLine(), 4);
  // FindPar gives the first line that belongs to the paragraph.
  EXPECT_EQ(page.FindPar(text), 0);
  text->MakeLine(0);
  text->MakeLine(1);
  // The hint points at the cell record, not a line of the paragraph. The lookup still finds the
  // placed index 1.
  text->Lines[1].PageLineNr = 2;
  EXPECT_EQ(page.LineNrFromParLin(text, 1), 1);
  text->Lines[1].PageLineNr = 7;  // a stale hint is not trusted
  EXPECT_EQ(page.LineNrFromParLin(text, 1), 1);
  EXPECT_EQ(page.LineNrFromParLin(text, 5), -1);
  std::vector<int> cells;
  page.LineCallback([&](TVoVirtPage&, std::int32_t i, const TVoVirtPageImageLineRef&) {
    cells.push_back(i);
    return true;
  }, true);
  EXPECT_EQ(cells, (std::vector<int>{2, 3}));
  int visited = 0;
  // Returning false stops the walk, so only two lines are visited.
  page.LineCallback([&](TVoVirtPage&, std::int32_t, const TVoVirtPageImageLineRef&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
}

TEST(VirtPageNumbers, BodyAndSpecialPages) {
  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body = doc.SelectBody();
  TVoRTFDataBlock& header = doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages);
  // Asking for index 4 creates body pages 0 through 4, five in all.
  PagesOf(body).GetPages(4);
  // Without a defined number, a page's number is its index plus 1.
  EXPECT_EQ(PagesOf(body).GetPages(2).GetPageNr(), 3);
  PagesOf(body).GetPages(2).FPagenrAsDefined = 9;
  EXPECT_EQ(PagesOf(body).GetPages(2).GetPageNr(), 9);
  TVoVirtPage& hp = PagesOf(header).GetPages(0);
  EXPECT_EQ(hp.GetPageNr(), 5);  // not painting: the body's page count
  doc.FCurrentPaintPage = 1;
  // While painting, a header page takes the number of the page being painted: index 1 gives 2.
  EXPECT_EQ(hp.GetPageNr(), 2);
}

}  // namespace
}  // namespace folion::wp
