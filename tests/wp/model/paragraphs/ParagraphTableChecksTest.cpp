// Table repairs and row operations: shape validation, header and footer rows, equal cell
// counts, appended rows and splitting a table.

#include "ParagraphFixture.h"

#include "wp/model/attributes/AttrCodes.h"

namespace folion::wp::test {
namespace {

// A table after a paragraph "p", with rows of the given cell counts; cells are named "r.c".
TParagraph* makeTable(ParagraphTest& t, TParagraph* before, std::initializer_list<int> rows) {
  TParagraph* table = TParagraph::CreateTable(before);
  int r = 0;
  for (int n : rows) {
    TParagraph* row = table->AppendNewRow(true);
    for (int c = 0; c < n; ++c) {
      std::string name = std::to_string(r) + "." + std::to_string(c);
      row->AppendNewCell(true)->Append(std::u16string(name.begin(), name.end()), 0);
    }
    ++r;
  }
  (void)t;
  return table;
}

TEST_F(ParagraphTest, ValidateTableRepairsTheShape) {
  TParagraph* table = makeTable(*this, par(u"p"), {2, 2});
  EXPECT_FALSE(table->ValidateTable());  // a sound table stays as it is

  // Text directly in the table, a row without cells, a plain paragraph among the cells and a
  // continuation without a start.
  TParagraph* stray = table->AppendChild();
  stray->Append(u"s", 0);
  table->AppendNewRow(true);
  TParagraph* row0 = table->ChildPar();
  TParagraph* plain = row0->AppendChild();
  row0->ChildPar()->prop.include(paprColMerge);
  EXPECT_TRUE(table->ValidateTable());
  EXPECT_EQ(shape(table), "...|..|.|.");
  EXPECT_TRUE(plain->prop.has(paprIsTable));
  EXPECT_TRUE(stray->ParentPar()->IsRow());
  EXPECT_EQ(stray->ParentPar()->ParentPar(), table);
  expectConsistent(block);

  TParagraph* empty = TParagraph::CreateTable(par(u"q"));
  EXPECT_TRUE(empty->ValidateTable());
  EXPECT_EQ(shape(empty), ".");
}

TEST_F(ParagraphTest, CheckTableMarksHeaderAndFooterRows) {
  struct Case {
    int header, footer;
    const char* marks;  // per row: H header, F footer, . none
  };
  const Case cases[] = {{1, 1, "H..F"}, {0, 2, "..FF"}, {3, 3, "HHHF"}, {0, 0, "...."}};
  TParagraph* table = makeTable(*this, par(u"p"), {1, 1, 1, 1});
  for (const Case& c : cases) {
    table->CheckTable(c.header, c.footer);
    std::string marks;
    for (TParagraph* r = table->ChildPar(); r; r = r->NextPar())
      marks += r->prop.has(paprIsHeader) ? (r->prop.has(paprIsFooter) ? '!' : 'H') : r->prop.has(paprIsFooter) ? 'F' : '.';
    EXPECT_EQ(marks, c.marks) << c.header << "/" << c.footer;
  }
}

TEST_F(ParagraphTest, AdjustTableRowAndRowAppend) {
  TParagraph* table = makeTable(*this, par(u"p"), {3, 1, 2});
  TParagraph* shortRow = table->Rows(1);
  shortRow->ChildPar()->ASet(voat::COLWIDTH, 700);
  shortRow->ChildPar()->prop.include(paprRowMergeFirst);
  EXPECT_EQ(table->AdjustTableRow(), 3);
  EXPECT_EQ(shape(table), "...|V..|...");
  EXPECT_EQ(shortRow->LastChild()->AGetDef(voat::COLWIDTH, 0), 700);  // attributes of the row's last cell
  EXPECT_EQ(table->AdjustTableRow(), 0);

  TParagraph* row0 = table->ChildPar();
  row0->ChildPar()->prop.include(paprColMergeFirst);
  row0->Children(1)->prop.include(paprColMerge);
  TParagraph* added = row0->Children(2)->RowAppend();
  EXPECT_EQ(added->PrevPar(), row0);
  EXPECT_EQ(shape(table), "FM.|FM.|V..|...");  // horizontal ranges keep their shape
  EXPECT_TRUE(added->ChildPar()->IsEmpty());
  TParagraph* last = table->RowLast();
  EXPECT_EQ(table->RowAppend()->PrevPar(), last);
  EXPECT_EQ(table->RowCount(), 5);
}

TEST_F(ParagraphTest, SplitTableMovesTheRowsAndRestartsCutMerges) {
  TParagraph* table = makeTable(*this, par(u"p"), {2, 2, 2, 2});
  for (int r = 0; r < 4; ++r) table->Rows(r)->ChildPar()->prop.include(r == 0 ? paprRowMergeFirst : paprRowMerge);
  table->Rows(3)->ChildPar()->prop.exclude(paprRowMerge);

  EXPECT_EQ(table->SplitTable(table->Rows(0)), nullptr);  // nothing would stay
  EXPECT_EQ(table->SplitTable(nullptr), nullptr);
  TParagraph* second = table->SplitTable(table->Rows(2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(table->NextPar(), second);
  EXPECT_TRUE(second->IsTable());
  EXPECT_EQ(shape(table), "V.|R.");
  EXPECT_EQ(shape(second), "..|..");  // the cut continuation had nothing below it
  EXPECT_EQ(narrow(second->GetCell(0, 1)->Text()), "2.1");
  expectConsistent(block);

  TParagraph* merged = makeTable(*this, par(u"q"), {1, 1, 1});
  for (int r = 0; r < 3; ++r) merged->Rows(r)->ChildPar()->prop.include(r == 0 ? paprRowMergeFirst : paprRowMerge);
  EXPECT_EQ(shape(merged->SplitTable(merged->Rows(1))), "V|R");
}

}  // namespace
}  // namespace folion::wp::test
