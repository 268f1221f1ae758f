// Building tables (rows, cells, merges) and the rectangular view of a table.

#include "ParagraphFixture.h"

#include "wp/model/paragraphs/ParagraphErrors.h"
#include "wp/model/paragraphs/RowColArray.h"
#include "wp/model/paragraphs/TableRowStyle.h"

namespace folion::wp::test {
namespace {

// After an ordinary paragraph the table becomes its next sibling. Inside a cell or an XML
// sub-level paragraph it becomes a child instead.
TEST_F(ParagraphTest, CreateTablePlacement) {
  TParagraph* p = par(u"p");
  TParagraph* t = TParagraph::CreateTable(p);
  EXPECT_EQ(p->NextPar(), t);
  EXPECT_TRUE(t->IsTable());
  TParagraph* cell = t->AppendNewRow(true)->AppendNewCell(true);
  TParagraph* inner = TParagraph::CreateTable(cell);
  EXPECT_EQ(cell->ChildPar(), inner);
  TParagraph* xml = par();
  xml->SetParagraphType(TVoParagraphType::voIsXMLSubLevel);
  EXPECT_EQ(TParagraph::CreateTable(xml)->ParentPar(), xml);
  EXPECT_EQ(TParagraph::CreateTable(t->ChildPar()), nullptr);  // a row is refused
  // A null paragraph is not a refusal but an error: EVoParagraphError with this exact message.
  try {
    TParagraph::CreateTable(nullptr);
    ADD_FAILURE();
  } catch (const EVoParagraphError& e) {
    EXPECT_STREQ(e.what(), "CreateTable - AfterPar may not be nil");
  }
}

TEST_F(ParagraphTest, BuilderErrors) {
  TParagraph* p = par(u"p");
  struct Case {
    std::function<void()> op;
    const char* message;
  };
  // Each builder call on a plain paragraph must throw with its message.
  const Case cases[] = {
      {[&] { p->CreateRow(); }, "Execute BeginRow only for paragraphs created by CreateTable"},
      {[&] { p->AppendNewRow(); }, "AppendNewRow requires a table or row paragraph!"},
      {[&] { p->AppendNewCell(); }, "AppendNewCell requires a cell or row paragraph!"},
  };
  for (const auto& c : cases) {
    try {
      c.op();
      ADD_FAILURE() << c.message;
    } catch (const EVoParagraphError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(ParagraphTest, AppendNewCellWithColspanAndAfterAMergedRange) {
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  TParagraph* row = t->AppendNewRow(true);
  // A colspan of 3 creates the start cell and two continuations at once.
  TParagraph* first = row->AppendNewCell(true, 3);
  EXPECT_EQ(shape(t), "FMM");
  EXPECT_EQ(first->ColSpan(), 3);
  // From inside the merged start cell: the new cell goes after the whole range.
  TParagraph* content = first->AppendNewPar(true);
  TParagraph* after = content->AppendNewCell(true);
  EXPECT_EQ(shape(t), "FMM.");
  // The new cell follows the second continuation, the end of the range.
  EXPECT_EQ(after->PrevPar(), first->NextPar()->NextPar());
  EXPECT_EQ(first->ChildPar(), content);
  TParagraph* row2 = row->AppendNewRow(true);
  EXPECT_EQ(row->NextPar(), row2);
  // With a row argument, AppendNewRow inserts right after that row, before row2.
  TParagraph* between = t->AppendNewRow(true, row);
  EXPECT_EQ(row->NextPar(), between);
  EXPECT_EQ(between->NextPar(), row2);
}

TEST_F(ParagraphTest, RowBuilderClearsAutoFitAndFreesEmptyRows) {
  TParagraph* outer = TParagraph::CreateTable(par(u"p"));
  // The outer table gets a row with one cell so that a table can be nested in that cell.
  auto orow = outer->CreateRow();
  TParagraph* cell = orow->InputCell();
  orow->EndRow();
  TParagraph* inner = TParagraph::CreateTable(cell);
  outer->prop.include(paprDisableAutoFit);
  inner->prop.include(paprDisableAutoFit);
  // Starting a row clears paprDisableAutoFit both on the table and on the table around it.
  auto r1 = inner->CreateRow();
  EXPECT_FALSE(inner->prop.has(paprDisableAutoFit));
  EXPECT_FALSE(outer->prop.has(paprDisableAutoFit));
  r1->InputCell();
  TParagraph* row1 = r1->EndRow();
  auto r2 = inner->CreateRow();
  // FLastRow is the row the new one follows.
  EXPECT_EQ(r2->FLastRow, row1);
  EXPECT_EQ(r2->EndRow(), row1);  // no cells: freed, previous row returned
  // The empty row is gone; only row1 remains.
  EXPECT_EQ(inner->ChildrenCount(), 1);
  // Rows can also go first or after a given row.
  auto r3 = inner->CreateRow(nullptr, false);
  // With false the new row, FRowBand, is placed as the first child of the table.
  EXPECT_EQ(inner->ChildPar(), r3->FRowBand);
  r3->InputCell();
  r3->EndRow();
}

TEST_F(ParagraphTest, EndRowContinuesVerticalMerges) {
  struct Case {
    const char* above;  // cells of the row above: V = merge start, R = continued, . = plain
    int inputCells;
    const char* expected;
  };
  const Case cases[] = {
      {"V.", 1, "R."},    // merge in column 0: a merged cell goes first
      {".V", 1, ".R"},    // the new row is shorter: appended
      {"VRV", 1, "RRR."},  // every merged column first, the input cell after them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.above);
    TParagraph* t = TParagraph::CreateTable(par(u"p"));
    auto r0 = t->CreateRow();
    for (const char* k = c.above; *k; ++k) {
      TParagraph* cell = r0->InputCell();
      if (*k == 'V') cell->prop.include(paprRowMergeFirst);
      if (*k == 'R') cell->prop.include(paprRowMerge);
      cell->ASet(voat::COLWIDTH_PC, 10 * static_cast<int>(k - c.above + 1));
    }
    TParagraph* row0 = r0->EndRow();
    auto r1 = t->CreateRow();
    // FContinueRowSpan makes EndRow add a continuation cell for every column whose cell above
    // starts or continues a vertical merge.
    r1->FContinueRowSpan = true;
    for (int i = 0; i < c.inputCells; ++i) r1->InputCell()->ASet(voat::COLWIDTH, 999);
    r1->EndRow();
    const std::string s = shape(t);
    EXPECT_EQ(s.substr(s.find('|') + 1), c.expected);
    // EndRow also sets ParKeepN to 1 on the row above.
    EXPECT_EQ(row0->AGetDef(voat::ParKeepN, 0), 1);
  }
  // Equal shapes take the percentages from the cells above and drop twips widths.
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  auto r0 = t->CreateRow();
  r0->InputCell()->ASet(voat::COLWIDTH_PC, 3000);
  r0->InputCell()->ASet(voat::COLWIDTH_PC, 7000);
  r0->EndRow();
  auto r1 = t->CreateRow();
  r1->FRowsUseSameWidthPC = true;
  r1->InputCell()->ASet(voat::COLWIDTH, 500);
  r1->InputCell();
  TParagraph* row1 = r1->EndRow();
  EXPECT_EQ(row1->Children(0)->AGetDef(voat::COLWIDTH_PC, 0), 3000);
  EXPECT_EQ(row1->Children(1)->AGetDef(voat::COLWIDTH_PC, 0), 7000);
  EXPECT_FALSE(row1->Children(0)->AHasAttrib(voat::COLWIDTH));
}

TEST_F(ParagraphTest, RowColArrayGrid) {
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  TParagraph* r0 = t->AppendNewRow(true);
  r0->AppendNewCell(true);
  TParagraph* stray = r0->AppendNewCell(true);
  stray->prop.include(paprColMerge);  // a continuation without a start
  TParagraph* r1 = t->AppendNewRow(true);
  r1->AppendNewCell(true, 3);
  // Row 0 has two cells and row 1 three, so the grid has 3 columns and FEqualColCount is false.
  TVoRowColArray grid(t);
  EXPECT_EQ(grid.FRowCount, 2);
  EXPECT_EQ(grid.FColCount, 3);
  EXPECT_EQ(grid.FAllCellCount, 7);
  EXPECT_FALSE(grid.FEqualColCount);
  EXPECT_EQ(grid.GetCells(0, 2), nullptr);  // the missing cell
  EXPECT_EQ(grid.GetCells(0, 1), stray);
  // Building the grid clears the continuation flag of a cell that has no start before it.
  EXPECT_FALSE(stray->prop.has(paprColMerge));
  // In row 1's range the first, inner and last positions are flagged; row 0's plain cell has no
  // flags.
  EXPECT_EQ(grid.GetFlags(1, 0), rowColFlag(voflIsColSpanFirst));
  EXPECT_EQ(grid.GetFlags(1, 1), rowColFlag(voflIsColSpan));
  EXPECT_EQ(grid.GetFlags(1, 2), rowColFlag(voflIsColSpan) | rowColFlag(voflIsColSpanLast));
  EXPECT_EQ(grid.GetFlags(0, 0), 0);
  grid.SetA(1, 1, 5);
  // (9, 9) lies outside the 2 × 3 grid: the write is dropped and the read gives 0.
  grid.SetB(9, 9, 5);
  EXPECT_EQ(grid.GetA(1, 1), 5);
  EXPECT_EQ(grid.GetB(9, 9), 0);
  EXPECT_EQ(grid.GetCells(-1, 0), nullptr);
}

}  // namespace
}  // namespace folion::wp::test
