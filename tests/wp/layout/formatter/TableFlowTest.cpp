// Tables: cell areas from the model's widths, row and cell records, row heights, vertical
// alignment, rows moved to the next page with the header row repeated there.

#include "FormatterFixture.h"

#include "wp/model/attributes/AttrCodes.h"

#include <string>

namespace folion::wp::fmttest {
namespace {

class TableFlowTest : public FormatterFixture {
protected:
  TableFlowTest() : FormatterFixture(PageGeometry{0, 0, 400, 100}) {}

  // A table of rows with two cells of 1500 and 3000 twips (100 and 200 px at 96 dpi).
  static std::string TableRtf(int rows, bool header, const std::string& rowExtra = "") {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    for (int r = 0; r < rows; ++r) {
      rtf += "\\trowd";
      if (header && r == 0) rtf += "\\trhdr";
      rtf += rowExtra + "\\cellx1500\\cellx4500";
      rtf += "\\pard\\intbl A" + std::to_string(r) + "\\cell B" + std::to_string(r) + "\\cell\\row";
    }
    rtf += "\\pard after\\par}";
    return rtf;
  }
  TParagraph* Table() {
    for (TParagraph* p = Body->FirstPar(); p; p = p->NextPar())
      if (p->IsTable()) return p;
    return nullptr;
  }
};

TEST_F(TableFlowTest, CellsSideBySideWithRecords) {
  LoadRtf(TableRtf(2, false));
  Format();
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  FakePage& page = Pages().Page(0);
  ASSERT_GE(page.LineCount(), 1);
  EXPECT_EQ(page.Lines[0].Par, table);
  EXPECT_EQ(page.Lines[0].lineflags & lf::TableRecord, lf::TableRecord);
  // Row record, cell record, cell text, cell record, cell text.
  const auto& rowRec = page.Lines[1];
  EXPECT_EQ(rowRec.lineflags & 0xFF, lf::TableRecord);
  EXPECT_EQ(page.Lines[2].lineflags & 0xFF, lf::CellRecord);
  EXPECT_EQ(page.Lines[2].x, 0);
  EXPECT_EQ(page.Lines[2].w, 100);
  EXPECT_EQ(page.Lines[4].lineflags & 0xFF, lf::CellRecord);
  EXPECT_EQ(page.Lines[4].x, 100);
  EXPECT_EQ(page.Lines[4].w, 200);
  // Text of the second cell starts after its one-pixel minimum padding.
  EXPECT_EQ(page.Lines[5].x, 101);
  EXPECT_EQ(page.Lines[3].Y, page.Lines[5].Y);
  // The row is as high as its cells: padding 1 + line 20.
  EXPECT_EQ(rowRec.h, 21);
  EXPECT_EQ(page.Lines[2].h, 21);
  EXPECT_EQ(page.Lines[6].Y, 21);  // the second row
  // The table record covers both rows; the paragraph after the table follows it.
  EXPECT_EQ(page.Lines[0].h, 42);
  const auto text = page.TextLines();
  EXPECT_EQ(text.back()->Y, 42);
}

// A print rectangle 50 px from the page's left edge, so that a table may reach into the margin.
class TableIndentTest : public FormatterFixture {
protected:
  TableIndentTest() : FormatterFixture(PageGeometry{50, 0, 400, 100}) {}
};

// "\\trleft" moves the table: right and narrower when positive; left into the margin when
// negative (Word's "\\trleft-108" puts the cell text on the margin), never off the page.
TEST_F(TableIndentTest, RowIndentMovesTheTable) {
  struct Case {
    const char* row;
    std::int32_t tableX;
  };
  const Case cases[] = {
      {"", 50},
      {"\\trleft300", 70},     // 300 twips = 20 px
      {"\\trleft-150", 40},    // 150 twips = 10 px
      {"\\trleft-1500", 0},    // 100 px: only as far as the page's edge
      {"\\trleft-150\\trqr", 339},    // a right-aligned table keeps its alignment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    LoadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd" + std::string(c.row) +
            "\\cellx1500\\pard\\intbl A\\cell\\row\\pard after\\par}");
    Format();
    FakePage& page = Pages().Page(0);
    ASSERT_GE(page.LineCount(), 3);
    EXPECT_EQ(page.Lines[0].lineflags & lf::TableRecord, lf::TableRecord);
    EXPECT_EQ(page.Lines[0].x, c.tableX);
    EXPECT_EQ(page.Lines[2].x, c.tableX);  // the cell
  }
}

TEST_F(TableFlowTest, RowMovesToTheNextPageAfterTheRepeatedHeader) {
  LoadRtf(TableRtf(6, true));  // rows of 21 px: four fit in 100
  Format();
  ASSERT_GE(Pages().GetPageCount(), 2);
  FakePage& p1 = Pages().Page(1);
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* header = table->ChildPar();
  // The new page has a table record and starts with the header row again, inactive.
  const TVoVirtPageImageLineRef* tableRec = nullptr;
  const TVoVirtPageImageLineRef* headerRec = nullptr;
  for (const auto& l : p1.Lines) {
    if (l.Par == table && !tableRec) tableRec = &l;
    if (l.Par == header && !headerRec) headerRec = &l;
  }
  ASSERT_NE(tableRec, nullptr);
  ASSERT_NE(headerRec, nullptr);
  EXPECT_EQ(tableRec->Y, 0);
  EXPECT_EQ(headerRec->Y, 0);
  EXPECT_TRUE(headerRec->lineflags & lf::lfInactive);
  EXPECT_EQ(headerRec->lineflags & 0xFF, lf::TableRecord);
  // The fifth row (index 4) starts below the repeated header.
  TParagraph* row4 = table->get_Rows(4);
  ASSERT_NE(row4, nullptr);
  const TParagraph* cell = row4->ChildPar();
  ASSERT_FALSE(cell->Lines.empty());
  EXPECT_EQ(cell->Lines[0].PageNum, 1);
  bool found = false;
  for (const auto& l : p1.Lines)
    if (l.Par == row4) {
      EXPECT_EQ(l.Y, 21);
      EXPECT_FALSE(l.lineflags & lf::lfInactive);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(TableFlowTest, MinimumAndExactRowHeights) {
  // \trrh300 = at least 20 px; \trrh-150 = exactly 10 px with overflow lines hidden.
  LoadRtf(TableRtf(1, false, "\\trrh600"));
  Format();
  EXPECT_EQ(Pages().Page(0).Lines[1].h, 40);
  LoadRtf(TableRtf(1, false, "\\trrh-150"));
  Format();
  FakePage& page = Pages().Page(0);
  EXPECT_EQ(page.Lines[1].h, 10);
  EXPECT_TRUE(page.Lines[3].lineflags & lf::lfFixedRowHeight);
}

TEST_F(TableFlowTest, VerticalAlignmentMovesCellLines) {
  LoadRtf("{\\rtf1\\ansi\\trowd\\trrh900\\clvertalc\\cellx1500\\clvertalb\\cellx3000"
          "\\pard\\intbl a\\cell b\\cell\\row\\pard\\par}");
  Format();
  FakePage& page = Pages().Page(0);
  // Row 60 px; cell content 21 px (padding and line): centred 19 px lower, bottom 39 px lower.
  EXPECT_EQ(page.Lines[1].h, 60);
  EXPECT_EQ(page.Lines[3].Y, 19);
  EXPECT_EQ(page.Lines[5].Y, 39);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, RowTallerThanAPageSplitsAcrossPages) {
  // Cell A holds seven one-line paragraphs (7 x 20 px + padding); pages are 100 px high.
  LoadRtf("{\\rtf1\\ansi\\trowd\\cellx1500\\cellx3000\\pard\\intbl a1\\par a2\\par a3\\par a4\\par a5\\par "
          "a6\\par a7\\cell b\\cell\\row\\pard after\\par}");
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 2);
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* cellA = table->ChildPar()->ChildPar();
  EXPECT_EQ(cellA->Lines[0].PageNum, 0);
  // The paragraph after the table follows the row's end on the second page.
  TParagraph* after = table->NextPar();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Lines[0].PageNum, 1);
  EXPECT_EQ(Pages().Page(1).TextLines().back()->Par, after);
  EXPECT_GT(Pages().Page(1).TextLines().back()->Y, 0);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, KeptTableRunningBeyondTheNextPageStartsOnANewPage) {
  // Twelve rows of 21 px from y = 20 end on page 2; kept together, the table starts on page 1.
  std::string rtf = "{\\rtf1\\ansi\\pard first\\par";
  for (int r = 0; r < 12; ++r) rtf += "\\trowd\\trkeep\\cellx1500\\pard\\intbl r\\cell\\row";
  rtf += "\\pard after\\par}";
  LoadRtf(rtf);
  bool asked = false;
  Formatter.BeforeFormatTable = [&](TVoRTFDataBlock&, TParagraph& t, bool& keep) {
    asked = true;
    t.ASet(voat::ParKeep, 1);
    keep = true;
  };
  Format();
  EXPECT_TRUE(asked);
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ChildPar()->ChildPar()->Lines[0].PageNum, 1);
  Formatter.BeforeFormatTable = [](TVoRTFDataBlock&, TParagraph&, bool& keep) { keep = false; };
  Format();
  EXPECT_EQ(table->ChildPar()->ChildPar()->Lines[0].PageNum, 0);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, RowBrokenInsideContinuesBelowTheRepeatedHeader) {
  LoadRtf("{\\rtf1\\ansi\\trowd\\trhdr\\cellx1500\\pard\\intbl head\\cell\\row"
          "\\trowd\\cellx1500\\pard\\intbl a1\\par a2\\par a3\\par a4\\par a5\\par a6\\cell\\row\\pard\\par}");
  Format();
  ASSERT_GE(Pages().GetPageCount(), 2);
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* header = table->ChildPar();
  FakePage& p1 = Pages().Page(1);
  const TVoVirtPageImageLineRef* headerRec = nullptr;
  const TVoVirtPageImageLineRef* firstText = nullptr;
  for (const auto& l : p1.Lines) {
    if (l.Par == header && !headerRec) headerRec = &l;
    if (!(l.lineflags & lf::IsTableOrCell) && !(l.lineflags & lf::lfInactive) && !firstText) firstText = &l;
  }
  ASSERT_NE(headerRec, nullptr);
  ASSERT_NE(firstText, nullptr);
  EXPECT_EQ(headerRec->Y, 0);
  EXPECT_EQ(firstText->Y, 21);  // below the 21 px header row
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, EmptyCellTakesTheLowestDefaultHeightOfTheRow) {
  LoadRtf("{\\rtf1\\ansi\\trowd\\cellx1500\\cellx3000\\pard\\intbl a\\cell\\cell\\row\\pard\\par}");
  // The empty cell's own font would give 30 px; the other cell's default line is 20 px.
  Engine.Adjust = [](TParagraph& p) {
    if (p.CharCount() == 0 && p.IsCell()) {
      p.DefaultHeight = 30;
      p.DefaultBase = 24;
    }
  };
  Format();
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* empty = table->ChildPar()->ChildPar()->NextPar();
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->Lines.size(), 1u);
  EXPECT_EQ(empty->Lines[0].Height, 20);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, FooterRowsCloseEveryPageTheTableSpans) {
  LoadRtf(TableRtf(8, false));
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* footer = table->get_Rows(7);
  ASSERT_NE(footer, nullptr);
  footer->prop.include(paprIsFooter);
  Format();
  ASSERT_GE(Pages().GetPageCount(), 2);
  // Page 0: three rows (63 px) leave no room for a fourth above the 21 px footer room; the
  // footer row follows them, inactive.
  const TVoVirtPageImageLineRef* repeated = nullptr;
  for (const auto& l : Pages().Page(0).Lines)
    if (l.Par == footer) repeated = &l;
  ASSERT_NE(repeated, nullptr);
  EXPECT_EQ(repeated->Y, 63);
  EXPECT_TRUE(repeated->lineflags & lf::lfInactive);
  // The table's end: the footer row once more, active, after the last data row.
  FakePage& last = Pages().Page(Pages().GetPageCount() - 1);
  const TVoVirtPageImageLineRef* closing = nullptr;
  for (const auto& l : last.Lines)
    if (l.Par == footer) closing = &l;
  ASSERT_NE(closing, nullptr);
  EXPECT_FALSE(closing->lineflags & lf::lfInactive);
  TParagraph* row6 = table->get_Rows(6);
  EXPECT_EQ(row6->ChildPar()->Lines[0].PageNum, Pages().GetPageCount() - 1);
  EXPECT_LT(row6->ChildPar()->Lines[0].PageLineNr, footer->ChildPar()->Lines[0].PageLineNr);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(TableFlowTest, VerticallyMergedCellSpansItsRows) {
  // The merged cell holds three lines (1 + 60 px); each row's other cell one line (21 px).
  LoadRtf("{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1500\\cellx3000\\pard\\intbl m1\\par m2\\par m3\\cell x\\cell\\row"
          "\\trowd\\clvmrg\\cellx1500\\cellx3000\\pard\\intbl\\cell y\\cell\\row\\pard\\par}");
  Format();
  TParagraph* table = Table();
  ASSERT_NE(table, nullptr);
  TParagraph* row0 = table->get_Rows(0);
  TParagraph* row1 = table->get_Rows(1);
  TParagraph* merged = row0->ChildPar();
  ASSERT_TRUE(merged->prop.has(paprRowMergeFirst));
  const TVoVirtPageImageLineRef *r0 = nullptr, *r1 = nullptr, *cell = nullptr;
  for (const auto& l : Pages().Page(0).Lines) {
    if (l.Par == row0) r0 = &l;
    if (l.Par == row1) r1 = &l;
    if (l.Par == merged && (l.lineflags & 0xFF) == lf::CellRecord) cell = &l;
  }
  ASSERT_TRUE(r0 && r1 && cell);
  EXPECT_EQ(r0->h, 21);
  EXPECT_EQ(r1->Y, 21);
  EXPECT_EQ(r1->h, 40);
  EXPECT_EQ(cell->h, 61);
}

}  // namespace
}  // namespace folion::wp::fmttest
