// Table widths: effective cell widths, percentages that sum to the whole row, explicit twips
// with snapped edges, moved column borders and the column grid.

#include "TableFixture.h"

#include "wp/model/paragraphs/TableRowStyle.h"

namespace folion::wp::test {
namespace {

TEST_F(TableTest, EffectiveWidthsShareWhatIsLeft) {
  // The block's text area is 9000 twips.
  TParagraph* t = table({{{u"a", 0, 3000}, {u"b", 2500}, {u"c"}, {u"d"}}});
  EXPECT_EQ(t->TableWidthTw(), 9000);
  const std::vector<std::int32_t> w = t->ChildPar()->RowCellWidthsTw();
  // a has 3000 twips and b 25 % of 9000 = 2250. c and d share the remaining 3750 as 1875 each.
  EXPECT_EQ(w, (std::vector<std::int32_t>{3000, 2250, 1875, 1875}));
  // AGetAllColWidth sums the whole row: 9000.
  EXPECT_EQ(t->ChildPar()->ChildPar()->AGetAllColWidth(), 9000);

  t->ASet(voat::BoxWidth_PC, 5000);
  // BoxWidth_PC 5000 is half of 9000; a BoxWidth in twips then takes precedence over it.
  EXPECT_EQ(t->TableWidthTw(), 4500);
  t->ASet(voat::BoxWidth, 6000);
  EXPECT_EQ(t->TableWidthTw(), 6000);
}

TEST_F(TableTest, NestedTableTakesTheWidthOfItsCell) {
  TParagraph* t = table({{{u"a", 0, 3000}, {u"b", 0, 6000}}});
  TParagraph* cell = t->ChildPar()->ChildPar()->NextPar();
  TParagraph* inner = TParagraph::CreateTable(cell);
  inner->AppendNewRow(true)->AppendNewCell(true);
  // The inner table takes the width of its cell, 6000 twips.
  EXPECT_EQ(inner->TableWidthTw(), 6000);
}

TEST_F(TableTest, CorrectColWidthPCSumsToTheWholeRow) {
  struct Case {
    const char* name;
    RowSpec row;
    std::vector<int> expected;
  };
  // Thirds: 3333 each leaves 1, which goes to the middle cell. No room: the cell without width
  // counts as 3333, and 8000 : 4000 : 3333 scaled to 10000 gives 5218, 2608, 2174. Twips among
  // percentages: 2250 of the 9000 table is 2500, so 5000 : 2500 becomes 6667 : 3333.
  const Case cases[] = {
      {"already whole", {{u"", 5000}, {u"", 5000}}, {5000, 5000}},
      {"too wide", {{u"", 6000}, {u"", 6000}}, {5000, 5000}},
      {"too narrow, thirds", {{u"", 1000}, {u"", 1000}, {u"", 1000}}, {3333, 3334, 3333}},
      {"a cell without width takes the rest", {{u"", 3000}, {u""}, {u"", 2000}}, {3000, 5000, 2000}},
      {"no room: the cell without width counts as a third", {{u"", 8000}, {u"", 4000}, {u""}}, {5218, 2608, 2174}},
      {"twips among percentages keep their share", {{u"", 5000}, {u"", 0, 2250}}, {6667, 3333}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({c.row});
    TParagraph* row = t->ChildPar();
    row->CorrectColWidthPC();
    EXPECT_EQ(widths(row, voat::COLWIDTH_PC), c.expected);
    EXPECT_EQ(sum(widths(row, voat::COLWIDTH_PC)), 10000);
    // Correction replaces twips widths by percentages.
    EXPECT_EQ(sum(widths(row, voat::COLWIDTH)), 0);
    // A second call finds nothing to change and returns false.
    EXPECT_FALSE(row->CorrectColWidthPC());  // stable once corrected
  }
}

TEST_F(TableTest, RowsWithoutPercentagesAreLeftAlone) {
  TParagraph* t = table({{{u"", 0, 2000}, {u""}}});
  // With no percentage in the row nothing is corrected, and the twips stay as they were.
  EXPECT_FALSE(t->CorrectColWidthPC());
  EXPECT_EQ(widths(t->ChildPar(), voat::COLWIDTH), (std::vector<int>{2000, 0}));
}

TEST_F(TableTest, EndRowCorrectsARowOfAnotherShape) {
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  auto b1 = t->CreateRow();
  b1->InputCell()->ASet(voat::COLWIDTH_PC, 5000);
  b1->InputCell()->ASet(voat::COLWIDTH_PC, 5000);
  b1->EndRow();
  auto b2 = t->CreateRow();
  for (int i = 0; i < 3; ++i) b2->InputCell()->ASet(voat::COLWIDTH_PC, 5000);
  TParagraph* row = b2->EndRow();
  // The second row has three cells, not two, so EndRow corrects 3 × 5000 down to thirds.
  EXPECT_EQ(widths(row, voat::COLWIDTH_PC), (std::vector<int>{3333, 3334, 3333}));
}

TEST_F(TableTest, FixAllCellWidthsMakesTwipsExplicitAndSnaps) {
  TParagraph* t = table({{{u"", 3333}, {u"", 3333}, {u"", 3334}}, {{u""}, {u"", 0, 1000}}});
  // Row 1: each third of 9000 is about 3000 twips and snaps to 3000 with a step of 100; the
  // percentages are cleared. Row 2: the cell without width gets the rest, 9000 - 1000 = 8000.
  EXPECT_TRUE(t->FixAllCellWidths(100));
  TParagraph* r1 = t->ChildPar();
  TParagraph* r2 = r1->NextPar();
  EXPECT_EQ(widths(r1, voat::COLWIDTH), (std::vector<int>{3000, 3000, 3000}));
  EXPECT_EQ(widths(r1, voat::COLWIDTH_PC), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(widths(r2, voat::COLWIDTH), (std::vector<int>{8000, 1000}));
  // Everything is explicit and snapped already, so the second call changes nothing.
  EXPECT_FALSE(t->FixAllCellWidths(100));

  TParagraph* odd = table({{{u"", 0, 1234}, {u"", 0, 1111}, {u"", 0, 10}}});
  odd->FixAllCellWidths(500);
  const std::vector<int> w = widths(odd->ChildPar(), voat::COLWIDTH);
  EXPECT_EQ(sum(w), 2355);  // the row keeps its width
  EXPECT_EQ(w[0], 1000);
  // Snapping may shrink a cell, but none drops below one twip.
  for (int x : w) EXPECT_GE(x, 1);
}

TEST_F(TableTest, FixAllRightCellWidths) {
  struct Case {
    const char* name;
    bool byPercent;
    int width;
    bool toPercent;
    std::vector<int> twips, percent;
  };
  // The row is 2000 + 3000 + 2000 = 7000 twips. Growing to 9000 gives the rightmost cell the extra
  // 2000. Proportional growth to 12000 scales each cell by 12/7 (3428.6 → 3429, 5142.9 → 5142).
  // Shrinking to 2000 leaves the right two cells one twip each and 1998 for the first. toPercent
  // stores the 10000-twip result (2000, 3000, 5000) as percentages of that width.
  const Case cases[] = {
      {"rightmost cell grows", false, 9000, false, {2000, 3000, 4000}, {0, 0, 0}},
      {"proportional", true, 12000, false, {3429, 5142, 3429}, {0, 0, 0}},
      {"rightmost shrinks, then its neighbours", false, 2000, false, {1998, 1, 1}, {0, 0, 0}},
      {"stored as percentages", false, 10000, true, {0, 0, 0}, {2000, 3000, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({{{u"", 0, 2000}, {u"", 0, 3000}, {u"", 0, 2000}}});
    t->FixAllRightCellWidths(c.byPercent, c.width, c.toPercent);
    EXPECT_EQ(widths(t->ChildPar(), voat::COLWIDTH), c.twips);
    EXPECT_EQ(widths(t->ChildPar(), voat::COLWIDTH_PC), c.percent);
  }
}

TEST_F(TableTest, ASetColumnWidthPC) {
  struct Case {
    const char* name;
    int col, width;
    bool toAll, onlyThisRow;
    std::vector<int> row1, row2;
  };
  // Row 1 is 3333, 3333, 3334. Setting cell 0 to 4000 takes 667 from its right neighbour. The last
  // cell, set to 5000, takes 1666 from its left one. toAll shares the remaining 5000 among the
  // others, and 20000 is clamped to leave 1 for each other cell.
  const Case cases[] = {
      {"neighbour gives", 0, 4000, false, true, {4000, 2666, 3334}, {5000, 5000}},
      {"last cell takes from the left", 2, 5000, false, false, {3333, 1667, 5000}, {5000, 5000}},
      {"all others give", 0, 5000, true, false, {5000, 2500, 2500}, {5000, 5000}},
      {"clamped to leave one for the rest", 0, 20000, true, true, {9998, 1, 1}, {5000, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({{{u"", 3333}, {u"", 3333}, {u"", 3334}}, {{u"", 5000}, {u"", 5000}}});
    TParagraph* r1 = t->ChildPar();
    r1->Children(c.col)->ASetColumnWidthPC(c.width, c.toAll, c.onlyThisRow);
    EXPECT_EQ(widths(r1, voat::COLWIDTH_PC), c.row1);
    EXPECT_EQ(sum(widths(r1, voat::COLWIDTH_PC)), 10000);
    // The two-cell row is unchanged in every case.
    EXPECT_EQ(widths(r1->NextPar(), voat::COLWIDTH_PC), c.row2);
  }
}

TEST_F(TableTest, ASetColumnWidthMovesABorderInEveryRow) {
  TParagraph* t = table({{{u"", 0, 2000}, {u"", 0, 3000}, {u"", 0, 4000}},
                         {{u"", 0, 2000}, {u"", 0, 7000}},
                         {{u"", 0, 4500}, {u"", 0, 4500}}});
  // 2005 lies within tolerance of the 2000 edge, so that edge moves by 2500 - 2005 = 495 to 2495
  // in rows 1 and 2. Row 3 has no edge near it, and 2 rows change.
  EXPECT_EQ(t->ASetColumnWidth(2005, 2500, false), 2);  // within the edge tolerance
  TParagraph* r1 = t->ChildPar();
  EXPECT_EQ(widths(r1, voat::COLWIDTH), (std::vector<int>{2495, 2505, 4000}));
  EXPECT_EQ(widths(r1->NextPar(), voat::COLWIDTH), (std::vector<int>{2495, 6505}));
  EXPECT_EQ(widths(r1->NextPar()->NextPar(), voat::COLWIDTH), (std::vector<int>{4500, 4500}));
  // A border cannot pass the next one: each cell keeps one twip.
  t->ASetColumnWidth(2495, 99999, true);
  EXPECT_EQ(widths(r1, voat::COLWIDTH), (std::vector<int>{2495, 2505, 4000}));  // not this row
  // Called from a cell of row 1, the border moves only up to the next border at 5000, leaving the
  // middle cell 1 twip.
  r1->ChildPar()->ASetColumnWidth(2495, 99999, true);
  EXPECT_EQ(widths(r1, voat::COLWIDTH), (std::vector<int>{4999, 1, 4000}));
  // The outer border changes the last cell only.
  r1->ChildPar()->ASetColumnWidth(9000, 9500, true);
  EXPECT_EQ(widths(r1, voat::COLWIDTH), (std::vector<int>{4999, 1, 4500}));
}

TEST_F(TableTest, ColumnAndRowAttributes) {
  TParagraph* t = table({{{u"a"}, {u"b"}}, {{u"c"}, {u"d"}}, {{u"e"}}});
  TParagraph* b = t->ChildPar()->Children(1);
  // Column 1 exists in rows 0 and 1 only, so two cells are set.
  EXPECT_EQ(b->ASetColumn(voat::CELLFlags, 4), 2);
  EXPECT_EQ(t->ChildPar()->NextPar()->Children(1)->AGetDef(voat::CELLFlags, 0), 4);
  EXPECT_EQ(b->ADelColumn(voat::CELLFlags), 2);
  // ASetRow sets both cells of b's row.
  EXPECT_EQ(b->ASetRow(voat::VertAlignment, 1), 2);
  EXPECT_EQ(t->ChildPar()->ChildPar()->AGetDef(voat::VertAlignment, 0), 1);
  EXPECT_EQ(t->ASetColumn(voat::CELLFlags, 1), 0);  // not a cell
}

TEST_F(TableTest, CalculateTableGridUnitesTheEdgesOfAllRows) {
  TParagraph* t = table({{{u"", 0, 2000}, {u"", 0, 7000}}, {{u"", 0, 4500}, {u"", 0, 4500}}, {{u""}}});
  // Row 1 has edges at 2000 and 9000, row 2 at 4500 and 9000, and the row without width adds none.
  // Their union 2000, 4500, 9000 gives column widths 2000, 2500, 4500.
  EXPECT_EQ(t->CalculateTableGrid(), (std::vector<std::int32_t>{2000, 2500, 4500}));
  EXPECT_EQ(t->FTableFrame.FNumCols, 3);
  EXPECT_EQ(t->FTableFrame.FNumRows, 3);
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

// Content measure of the tests: 100 twips per character; the widest word is the minimum.
void measureBy100(const TParagraph& p, std::int32_t& minW, std::int32_t& maxW) {
  // For 'ab cdef' the runs of 2 and 4 characters give a min of 400, while the max, 700, counts the
  // space too.
  const std::u16string text = p.Text();
  std::int32_t word = 0;
  minW = 0;
  for (char16_t c : text) {
    word = c == u' ' ? 0 : word + 100;
    minW = std::max(minW, word);
  }
  maxW = static_cast<std::int32_t>(text.size()) * 100;
}

TEST_F(TableTest, AutoFitGathersMinimumAndMaximumWidths) {
  TParagraph* t = table({{{u"ab cdef"}, {u"x", 0, 1500}}, {{u"abc"}, {u"wide text here"}}});
  TParagraph* first = t->ChildPar()->ChildPar();
  first->set_indentleft(50);
  first->AppendNewPar(true)->Insert(0, u"abcdefghij", 0);  // a longer paragraph inside the cell
  // Column 0 is 1000 and column 1 is 1500, 2500 in all.
  EXPECT_EQ(t->UpdateTableMinMaxWidth(0, measureBy100), 2500);
  // Column 0: min = max(ab cdef → 400 + 50, abcdefghij → 1000, abc → 300) = 1000, max = 1000.
  // Column 1: fixed 1500 (content "x" narrower) and "wide text here": min 400, max 1400.
  EXPECT_EQ(t->FTableFrame.FMinWidths, (std::vector<std::int32_t>{1000, 1500}));
  EXPECT_EQ(t->FTableFrame.FMaxWidths, (std::vector<std::int32_t>{1000, 1500}));
  EXPECT_EQ(t->FMinWidth, 2500);
  EXPECT_EQ(t->FMaxWidth, 2500);
  EXPECT_EQ(t->FIsWidth, 2500);
}

TEST_F(TableTest, AutoFitNaturalWidthStaysWithinThePage) {
  TParagraph* t = table({{{u"a long line of text"}, {u"b"}}});
  // 19 characters give a max of 1900, plus 100 for 'b'. The min is 400 ('long', 'line', 'text')
  // plus 100.
  EXPECT_EQ(t->UpdateTableMinMaxWidth(0, measureBy100), 2000);
  // A limit of 1200 caps the natural width of 2000.
  EXPECT_EQ(t->UpdateTableMinMaxWidth(1200, measureBy100), 1200);
  EXPECT_EQ(t->UpdateTableMinMaxWidth(100, measureBy100), 500);  // never below the minimum
  // A nested table widens the cell that holds it.
  TParagraph* cell = t->ChildPar()->Children(1);
  TParagraph* inner = TParagraph::CreateTable(cell);
  inner->AppendNewRow(true)->AppendNewCell(true)->Insert(0, u"nested words", 0);
  t->UpdateMinMaxWidth(measureBy100);
  // 'nested words' gives a max of 1200 and a min of 600 ('nested'), which the cell holding the
  // table takes over.
  EXPECT_EQ(cell->FMaxWidth, 1200);
  EXPECT_EQ(cell->FMinWidth, 600);
}

}  // namespace
}  // namespace folion::wp::test
