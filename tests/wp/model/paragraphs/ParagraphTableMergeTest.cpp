// Merging and splitting cells and rows, span requests turned into merged ranges, and table
// lookups by logical row number and cell name. Text, attributes and objects must survive every
// merge and split, and the tree must stay consistent.

#include "TableFixture.h"

#include <algorithm>
#include <random>

namespace folion::wp::test {
namespace {

// Each case merges the first cell of a one-row table with its right neighbour. With keep false the
// right cell is removed and its COLWIDTH_PC added to the first (3000 + 3000 = 6000). With keep
// true it stays as an empty continuation and no width changes. The right cell's text ends up as a
// further paragraph of the first cell ('a+b'), or as its only text when the first cell was empty.
TEST_F(TableTest, MergeCellKeepsEveryText) {
  struct Case {
    const char* name;
    RowSpec row;
    bool keep;
    const char* shape;
    const char* texts;
    std::vector<int> pc;
  };
  const Case cases[] = {
      {"right cell deleted, width added", {{u"a", 3000}, {u"b", 3000}, {u"c", 4000}}, false, "..", "a+b,c", {6000, 4000}},
      {"right cell kept as continuation", {{u"a", 3000}, {u"b", 3000}, {u"c", 4000}}, true, "FM.", "a+b,,c", {3000, 3000, 4000}},
      {"text moves into an empty cell", {{u"", 3000}, {u"b", 3000}, {u"c", 4000}}, false, "..", "b,c", {6000, 4000}},
      {"empty right cell", {{u"a", 3000}, {u"", 3000}, {u"c", 4000}}, true, "FM.", "a,,c", {3000, 3000, 4000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({c.row});
    EXPECT_TRUE(t->ChildPar()->ChildPar()->MergeCell(c.keep));
    EXPECT_EQ(shape(t), c.shape);
    EXPECT_EQ(texts(t), c.texts);
    EXPECT_EQ(widths(t->ChildPar(), voat::COLWIDTH_PC), c.pc);
    expectConsistent(block);
  }
}

TEST_F(TableTest, MergeCellExtendsARangeAndRefusesTheLastCell) {
  TParagraph* t = table({{{u"a"}, {u"b"}, {u"c"}, {u"d"}}});
  TParagraph* a = t->ChildPar()->ChildPar();
  // Merging from the start cell makes a and b one range, so a->NextPar() below is the continuation
  // b.
  ASSERT_TRUE(a->MergeCell(true));
  // From the continuation of the range: merges the cell after the range into the range.
  ASSERT_TRUE(a->NextPar()->MergeCell(true));
  EXPECT_EQ(shape(t), "FMM.");
  EXPECT_EQ(texts(t), "a+b+c,,,d");
  // The last cell has no right neighbour, so there is nothing to merge and MergeCell fails.
  EXPECT_FALSE(t->ChildPar()->LastChild()->MergeCell(false));
  EXPECT_FALSE(par(u"x")->MergeCell(false));  // not a cell
}

TEST_F(TableTest, MergeCellMovesAttributesAndObjects) {
  TParagraph* t = table({{{u"a"}, {u""}}});
  TParagraph* right = t->ChildPar()->Children(1);
  right->Insert(0, u"xy", 5);
  // The count is reset just before the object is inserted, so the check after the merge counts
  // only that object: still 1 means it was moved, not copied or destroyed.
  CountedObj::live = 0;
  right->Insert(1, std::make_unique<CountedObj>(u"o"), 6);
  ASSERT_TRUE(t->ChildPar()->ChildPar()->MergeCell(false));
  // The left cell keeps its own text 'a'; the right cell's content arrives as the first child
  // paragraph of the left cell.
  TParagraph* moved = t->ChildPar()->ChildPar()->ChildPar();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(dump(*moved), "x/5 @o/6 y/5");
  EXPECT_EQ(CountedObj::live, 1);
  // The object's parent pointer follows it to the paragraph it now lives in.
  EXPECT_EQ(moved->GetObjectRef(1)->ParentPar(), moved);
}

TEST_F(TableTest, SplitCellOfAPlainCell) {
  struct Case {
    const char* name;
    int pos;
    TVoSplitCellModes modes;
    const char* texts;
    int newIndex;
  };
  // Splitting 'hello' at 2: placed after, the created cell receives 'llo'; placed before (index
  // 0), it receives 'he'. So texts read 'he,llo,z' either way. Splitting at 5 after, or at 0
  // before, yields an empty new cell.
  const Case cases[] = {
      {"after, text from the position", 2, 0, "he,llo,z", 1},
      {"after at the end: empty cell", 5, 0, "hello,,z", 1},
      {"before, text up to the position", 2, splitCellMode(voSplitCreateBefore), "he,llo,z", 0},
      {"before at the start: empty cell", 0, splitCellMode(voSplitCreateBefore), ",hello,z", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({{{u"hello", 4000, 3001}, {u"z", 6000}}});
    TParagraph* cell = t->ChildPar()->ChildPar();
    cell->ASet(voat::VertAlignment, 1);
    cell->SetVoATName(u"price");
    TParagraph* created = cell->SplitCell(c.pos, c.modes);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(t->ChildPar()->Children(c.newIndex), created);
    EXPECT_EQ(texts(t), c.texts);
    EXPECT_EQ(shape(t), "...");
    // Attributes are copied, the width shared, the name stays with the original cell.
    EXPECT_EQ(created->AGetDef(voat::VertAlignment, 0), 1);
    EXPECT_EQ(created->VoATName(), u"");
    EXPECT_EQ(cell->AGetDef(voat::COLWIDTH_PC, 0) + created->AGetDef(voat::COLWIDTH_PC, 0), 4000);
    // Both widths are shared between the two cells; 3001 is odd, so only the sums are checked, not
    // the halves.
    EXPECT_EQ(cell->AGetDef(voat::COLWIDTH, 0) + created->AGetDef(voat::COLWIDTH, 0), 3001);
    expectConsistent(block);
  }
  TParagraph* t = table({{{u"a"}}});
  // voOnlySplitMergedCells makes SplitCell refuse a plain cell.
  EXPECT_EQ(t->ChildPar()->ChildPar()->SplitCell(0, splitCellMode(voOnlySplitMergedCells)), nullptr);
}

TEST_F(TableTest, SplitCellOfAMergedRange) {
  struct Case {
    const char* name;
    TVoSplitCellModes modes;
    const char* shape;
  };
  // Splitting the four-cell range at position 1 of 'ab' gives the created cell 'b'. By default the
  // range falls apart into single cells; with voSplitDontBreakUpInGroups it becomes two two-cell
  // ranges.
  const Case cases[] = {
      {"into single cells", 0, "....."},
      {"into two ranges", splitCellMode(voSplitDontBreakUpInGroups), "FMFM."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({{{u"ab"}, {u""}, {u""}, {u""}, {u"z"}}});
    TParagraph* a = t->ChildPar()->ChildPar();
    // Each merge from the start cell pulls the next cell into the range, so three merges cover the
    // cells up to 'z'.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(a->MergeCell(true));
    ASSERT_EQ(shape(t), "FMMM.");
    TParagraph* created = a->SplitCell(1, c.modes | splitCellMode(voOnlySplitMergedCells));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(shape(t), c.shape);
    EXPECT_EQ(narrow(created->Text()), "b");
  }
}

TEST_F(TableTest, MergeThenSplitRoundTripKeepsTextAndAttributes) {
  TParagraph* t = table({{{u""}, {u""}, {u"z"}}});
  TParagraph* a = t->ChildPar()->ChildPar();
  a->Insert(0, u"ab", 3);
  a->NextPar()->Insert(0, u"cd", 4);
  ASSERT_TRUE(a->MergeCell(true));
  // CharCount is the end of the first cell's own text 'ab', so the child paragraph 'cd' from the
  // merge stays with it.
  TParagraph* created = a->SplitCell(a->CharCount(), 0);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(shape(t), "...");
  // Nothing is lost: the merged text stays in the first cell as its own paragraph.
  EXPECT_EQ(texts(t), "ab+cd,,z");
  EXPECT_EQ(dump(*a), "a/3 b/3");
  // The attributes 3 and 4 stay with their characters through merge and split.
  EXPECT_EQ(dump(*a->ChildPar()), "c/4 d/4");
  expectConsistent(block);
}

TEST_F(TableTest, SplitRowAddsARowWhoseOtherCellsSpanBoth) {
  struct Case {
    const char* name;
    TVoSplitCellModes modes;
    const char* shape;
    const char* texts;
  };
  // Splitting 'bc' at 1 adds a row. The other two cells become vertical merges over both rows: V
  // in the upper row, R in the lower one, and their text stays in the original row. Below: 'c'
  // goes to the new row. Above: 'b' goes to the new upper row and 'c' stays.
  const Case cases[] = {
      {"below", 0, "V.V|R.R", "a,b,d|,c,"},
      {"above", splitCellMode(voSplitCreateBefore), "V.V|R.R", ",b,|a,c,d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* t = table({{{u"a"}, {u"bc"}, {u"d"}}});
    TParagraph* created = t->ChildPar()->Children(1)->SplitRow(1, c.modes);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(shape(t), c.shape);
    EXPECT_EQ(texts(t), c.texts);
    // The returned paragraph is a cell of the new row.
    EXPECT_TRUE(created->prop.has(paprIsTable));
    expectConsistent(block);
  }
}

TEST_F(TableTest, SplitRowContinuesAndUndoesVerticalMerges) {
  // Splitting a cell of a row whose other cell continues a merge keeps the merge going.
  TParagraph* t = table({{{u"a"}, {u"b"}}, {{u""}, {u"c"}}});
  // Column 0 is a vertical merge over both rows. Splitting 'c' in the second row adds a third row
  // whose column 0 continues that merge.
  t->ChildPar()->ChildPar()->prop.include(paprRowMergeFirst);
  t->ChildPar()->NextPar()->ChildPar()->prop.include(paprRowMerge);
  ASSERT_NE(t->ChildPar()->NextPar()->Children(1)->SplitRow(1), nullptr);
  EXPECT_EQ(shape(t), "V.|R.|R.");

  // On a vertically merged cell the merge comes apart below it.
  TParagraph* m = table({{{u"xy"}}, {{u""}}, {{u""}}});
  m->ChildPar()->ChildPar()->prop.include(paprRowMergeFirst);
  m->ChildPar()->NextPar()->ChildPar()->prop.include(paprRowMerge);
  m->ChildPar()->NextPar()->NextPar()->ChildPar()->prop.include(paprRowMerge);
  // Splitting 'xy' at 1 in the merge start leaves the top cell plain with 'x'. The next row's cell
  // starts a new merge holding 'y', and the third row still continues it.
  TParagraph* below = m->ChildPar()->ChildPar()->SplitRow(1, splitCellMode(voOnlySplitMergedCells));
  ASSERT_EQ(below, m->ChildPar()->NextPar()->ChildPar());
  EXPECT_EQ(shape(m), ".|V|R");
  EXPECT_EQ(texts(m), "x|y|");
  // The top cell is plain now, so a split restricted to merged cells returns nullptr.
  EXPECT_EQ(m->ChildPar()->ChildPar()->SplitRow(0, splitCellMode(voOnlySplitMergedCells)), nullptr);
  expectConsistent(block);
}

TEST_F(TableTest, CreateMergedCellsFromSpanRequests) {
  TParagraph* t = table({{{u"A", 0, 2000}, {u"B"}}, {{u"C"}, {u"D"}}, {{u"E"}, {u"F"}, {u"G"}}});
  // On A the request (1, 2) yields a two-cell horizontal range, and on B (2) a vertical merge over
  // two rows. CreateMergedCells inserts a continuation after A and a row continuation at column 2
  // of the second row: 2 created cells.
  t->ChildPar()->Children(0)->AddRowSpanProp(1, 2);
  t->ChildPar()->Children(1)->AddRowSpanProp(2);
  EXPECT_EQ(t->CreateMergedCells(), 2);
  EXPECT_EQ(shape(t), "FMV|..R|...");
  EXPECT_EQ(texts(t), "A,,B|C,D,|E,F,G");
  // A's 2000 twips are shared between A and its new continuation, 1000 each.
  EXPECT_EQ(widths(t->ChildPar(), voat::COLWIDTH), (std::vector<int>{1000, 1000, 0}));
  EXPECT_EQ(t->CreateMergedCells(), 0);  // requests are used once
  expectConsistent(block);
}

TEST_F(TableTest, CreateMergedCellsCoversBlocksAndClipsRowSpans) {
  TParagraph* t = table({{{u"A"}, {u"B"}}, {{u"C"}}, {{u"D"}, {u"E"}, {u"F"}}});
  // A's request covers columns 0–1 in every row. Row 0 gets one continuation; rows 1 and 2 each
  // get a start and a continuation in front of their cells: 1 + 2 + 2 = 5 created cells.
  t->ChildPar()->ChildPar()->AddRowSpanProp(9, 2);  // beyond the last row: clipped
  EXPECT_EQ(t->CreateMergedCells(), 5);
  EXPECT_EQ(shape(t), "FM.|FM.|FM...");
  EXPECT_EQ(texts(t), "A,,B|,,C|,,D,E,F");

  // Hostile spans are capped.
  TParagraph* wide = table({{{u"x"}}});
  wide->ChildPar()->ChildPar()->AddRowSpanProp(1, 1 << 30);
  // The start cell exists already, so only kMaxColSpanRequest - 1 continuations are created.
  EXPECT_EQ(wide->CreateMergedCells(), TParagraph::kMaxColSpanRequest - 1);
}

TEST_F(TableTest, RowLogNrAndColsByName) {
  TParagraph* t = table({{{u"h"}}, {{u"a"}, {u"b"}}, {{u"c"}}, {{u"f"}}});
  t->ChildPar()->prop.include(paprIsHeader);
  t->LastChild()->prop.include(paprIsFooter);
  // Header rows number -1, footer rows -2, and body rows count from 1.
  const int expected[] = {-1, 1, 2, -2};
  int i = 0;
  for (TParagraph* row = t->ChildPar(); row; row = row->NextPar(), ++i)
    EXPECT_EQ(row->ChildPar()->RowLogNr(), expected[i]) << i;
  // A paragraph outside any table gives 0.
  EXPECT_EQ(par(u"x")->RowLogNr(), 0);

  TParagraph* b = t->ChildPar()->NextPar()->Children(1);
  b->SetVoATName(u"Total");
  // ColsByName matches regardless of case. It can be called on the table or on a cell of the same
  // row.
  EXPECT_EQ(t->ColsByName(u"total"), b);
  EXPECT_EQ(b->PrevPar()->ColsByName(u"TOTAL"), b);
  EXPECT_EQ(t->ChildPar()->ColsByName(u"Total"), nullptr);  // another row
  EXPECT_EQ(t->ColsByName(u"none"), nullptr);
}

// Random merges and splits on a 4 × 4 table: no character is lost or doubled, the tree stays
// consistent, every cell stays a cell, and the width passes keep their sums.
TEST_F(TableTest, RandomMergesAndSplitsKeepTextAndShape) {
  // A fixed seed makes a failure reproduce at the same step.
  std::mt19937 rng(4711);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<RowSpec> rows;
  std::string all;
  for (int r = 0; r < 4; ++r) {
    RowSpec row;
    for (int c = 0; c < 4; ++c) {
      // Each of the 16 cells holds a distinct letter twice ('aa' to 'pp') with COLWIDTH_PC 2500,
      // so every row starts at 10000.
      const char ch = static_cast<char>('a' + r * 4 + c);
      row.push_back({std::u16string(2, static_cast<char16_t>(ch)), 2500});
      all += std::string(2, ch);
    }
    rows.push_back(row);
  }
  TParagraph* t = table(rows);
  // Sorting makes the check below compare the multiset of characters, whatever order the splits
  // put them in.
  std::sort(all.begin(), all.end());
  // Cells are collected afresh each step because merges and splits add and remove them.
  auto cells = [&] {
    std::vector<TParagraph*> out;
    for (TParagraph* r = t->ChildPar(); r; r = r->NextPar())
      for (TParagraph* c = r->ChildPar(); c; c = c->NextPar()) out.push_back(c);
    return out;
  };
  for (int step = 0; step < 400; ++step) {
    std::vector<TParagraph*> cs = cells();
    TParagraph* c = cs[static_cast<std::size_t>(pick(0, static_cast<int>(cs.size()) - 1))];
    // The position ranges over 0..CharCount inclusive, so splits at the very end are tried too.
    const std::int32_t pos = pick(0, c->CharCount());
    switch (pick(0, 4)) {
      // Calls may fail, for example on the last cell or a plain cell; only the invariants after
      // each step are checked.
      case 0: c->MergeCell(pick(0, 1) == 1); break;
      case 1: c->SplitCell(pos, static_cast<TVoSplitCellModes>(pick(0, 7))); break;
      case 2:
        // Rows are capped at 12 so repeated row splits cannot grow the table without bound.
        if (t->RowCount() < 12) c->SplitRow(pos, static_cast<TVoSplitCellModes>(pick(0, 7)));
        break;
      case 3: {
        t->CorrectColWidthPC();
        for (TParagraph* r = t->ChildPar(); r; r = r->NextPar()) EXPECT_EQ(sum(widths(r, voat::COLWIDTH_PC)), 10000);
        break;
      }
      default: {
        std::vector<int> before;
        for (TParagraph* r = t->ChildPar(); r; r = r->NextPar()) before.push_back(r->AGetAllColWidth());
        // A random snap from 0 to 200; each row's total twips must be the same as before.
        t->FixAllCellWidths(pick(0, 200));
        std::size_t i = 0;
        for (TParagraph* r = t->ChildPar(); r; r = r->NextPar(), ++i) EXPECT_EQ(r->AGetAllColWidth(), before[i]);
        // Back to percentages for the next steps.
        t->FixAllRightCellWidths(false, 0, true);
        break;
      }
    }
    // Cells are joined with spaces, which are then removed; no cell text contains a space.
    std::string now = narrow(t->GetAllText(u' '));
    now.erase(std::remove(now.begin(), now.end(), ' '), now.end());
    std::sort(now.begin(), now.end());
    ASSERT_EQ(now, all) << "step " << step;
    for (TParagraph* r = t->ChildPar(); r; r = r->NextPar()) {
      // Every row stays a row with at least one child, and each child is still a cell.
      ASSERT_TRUE(r->IsRow());
      ASSERT_NE(r->ChildPar(), nullptr);
      for (TParagraph* k = r->ChildPar(); k; k = k->NextPar()) ASSERT_TRUE(k->prop.has(paprIsTable));
    }
  }
  expectConsistent(block);
}

}  // namespace
}  // namespace folion::wp::test
