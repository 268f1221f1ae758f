// Placing loaded text: replacing the body or a header, inserting at the cursor, tables into
// cells, and a failed read.

#include "DocumentFixture.h"

#include "wp/model/document/LoadPlacement.h"

#include <stdexcept>

namespace folion::wp::test {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;

// A table of rows × cols appended to a block, cell texts "r<row>c<col>".
TParagraph* AddTable(TVoRTFDataBlock& block, int rows, int cols, std::u16string_view prefix = u"") {
  // Rows are children of the table paragraph and cells are children of each row, which is why the
  // tests reach a cell through ChildPar()->ChildPar(). Each cell text is the prefix plus "r", the
  // row digit, "c" and the column digit, so prefix "L" at row 1, column 2 gives "Lr1c2". The digit
  // is u'0' plus the index, so it reads as a digit only for indices 0 to 9.
  TParagraph* table = block.AppendNewPar();
  table->SetParagraphType(TVoParagraphType::voIsTable);
  for (int r = 0; r < rows; ++r) {
    TParagraph* row = table->AppendNewRow();
    for (int c = 0; c < cols; ++c) {
      TParagraph* cell = row->AppendNewCell();
      std::u16string t(prefix);
      t += u"r";
      t += static_cast<char16_t>(u'0' + r);
      t += u"c";
      t += static_cast<char16_t>(u'0' + c);
      cell->InsertQuickly(0, t, 0);
    }
  }
  return table;
}

std::vector<std::u16string> TopTexts(const TVoRTFDataBlock& b) {
  std::vector<std::u16string> t;
  // Only top-level paragraphs are walked through NextPar, so a table contributes its own Text()
  // once and its rows and cells are not listed.
  for (TParagraph* p = b.FirstPar(); p; p = p->NextPar()) t.push_back(p->Text());
  return t;
}

class PlacementTest : public DocumentTest {
protected:
  // Loads through LoadAndPlace with a reader that builds the loaded text.
  void Load(const std::function<void(TVoRTFDataBlock&)>& build, TVoPlacementOptions o) {
    // The build callback plays the file reader: anything it appends to the loaded block or to doc
    // happens while the load is in progress.
    LoadAndPlace(doc, build, o);
  }
  static TVoPlacementOptions Insert() {
    TVoPlacementOptions o;
    o.InsertText = true;
    return o;
  }
};

TEST_F(PlacementTest, ReplacingTheBodyKeepsNewHeadersAndDropsOldOnes) {
  AddPar(doc.SelectBody(), u"old body");
  // This header exists before the load, so replacing the body must drop it.
  doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  TVoRTFDataBlock* oldBody = doc.Body();
  Load(
      [&](TVoRTFDataBlock& loaded) {
        AddPar(loaded, u"new body");
        // A header created by the reader during the load is the one expected to survive.
        AddPar(doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0), u"new header");
      },
      {});
  ASSERT_NE(doc.Body(), nullptr);
  // Replacing puts a different block in the body slot rather than refilling the old one.
  EXPECT_NE(doc.Body(), oldBody);
  EXPECT_EQ(TopTexts(*doc.Body()), std::vector<std::u16string>{u"new body"});
  TVoRTFDataBlock* header = doc.Find(K::voIsHeader, R::voraOnAllPages, u"*", 0);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->FirstPar()->Text(), u"new header");
  // Two blocks means the new body plus the header created during the load; the header from before
  // the load is gone.
  EXPECT_EQ(doc.Count(), 2);
  // Placement must close its transaction whether it replaces or inserts.
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(PlacementTest, ReplacingIntoAHeaderLeavesTheBodyAndDropsNewHeaders) {
  AddPar(doc.SelectBody(), u"body");
  TVoRTFDataBlock& header = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  AddPar(header, u"old");
  // With the cursor inside the header, the header becomes the target, so the loaded paragraphs
  // replace its text and the body stays as it was.
  cursor.MoveTo(header, header.FirstPar(), 0);
  Load(
      [&](TVoRTFDataBlock& loaded) {
        AddPar(loaded, u"one");
        AddPar(loaded, u"two");
        // A footer appended during the load counts among the loaded blocks, which are discarded
        // when the target is a header.
        doc.Append(K::voIsFooter, R::voraOnAllPages, u"", 0);
      },
      {});
  EXPECT_EQ(TopTexts(header), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_EQ(TopTexts(*doc.Body()), std::vector<std::u16string>{u"body"});
  EXPECT_EQ(doc.Count(), 2);  // body and header: the loaded footer and block are gone
}

TEST_F(PlacementTest, FailedReadRollsBackEveryNewBlock) {
  AddPar(doc.SelectBody(), u"body");
  const int before = doc.Count();
  EXPECT_THROW(Load(
                   [&](TVoRTFDataBlock& loaded) {
                     AddPar(loaded, u"partial");
                     // The header is created before the throw so the rollback has to undo a new
                     // block as well as loaded text.
                     doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
                     throw std::runtime_error("broken file");
                   },
                   {}),
               std::runtime_error);
  // The exception leaves the load, yet the block count returns to its value from before the call.
  EXPECT_EQ(doc.Count(), before);
  EXPECT_EQ(TopTexts(*doc.Body()), std::vector<std::u16string>{u"body"});
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(PlacementTest, InsertSplitsTheCursorParagraph) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p = AddPar(body, u"HeadTail");
  // Position 4 lies between "Head" and "Tail", so the paragraph is split there and the loaded
  // paragraphs go in between the halves.
  cursor.MoveTo(body, p, 4);
  // The comma operator runs both AddPar calls in order, giving two loaded paragraphs.
  Load([&](TVoRTFDataBlock& loaded) { AddPar(loaded, u"mid1"), AddPar(loaded, u"mid2"); }, Insert());
  EXPECT_EQ(TopTexts(body), (std::vector<std::u16string>{u"Head", u"mid1", u"mid2", u"Tail"}));
  EXPECT_EQ(cursor.par->Text(), u"mid2");
  // The cursor ends after the last inserted paragraph: "mid2" has 4 characters, so pos is 4.
  EXPECT_EQ(cursor.pos, 4);
  // Inserting keeps the single body block and adds no blocks from the load.
  EXPECT_EQ(doc.Count(), 1);
}

TEST_F(PlacementTest, OneByOneTableIntoEmptyCellInsertsItsParagraphs) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* table = AddTable(body, 1, 2);
  // Row 0, second cell (ChildPar is the row, its ChildPar is cell 0, NextPar is cell 1).
  TParagraph* cell = table->ChildPar()->ChildPar()->NextPar();
  // Emptying the cell is the precondition under which a one-by-one table gives up its content
  // instead of being nested.
  cell->ClearText(true);
  cursor.MoveTo(body, cell, 0);
  Load(
      [&](TVoRTFDataBlock& loaded) {
        TParagraph* t = AddTable(loaded, 1, 1, u"in");
        TParagraph* innerCell = t->ChildPar()->ChildPar();
        auto extra = std::make_unique<TParagraph>(doc.RTFProps());
        extra->InsertQuickly(0, u"second", 0);
        // The single loaded cell now holds "inr0c0" followed by a child paragraph "second", so
        // unwrapping has to carry more than one paragraph.
        innerCell->AppendChild(std::move(extra));
      },
      Insert());
  EXPECT_EQ(cell->Text(), u"inr0c0");
  ASSERT_NE(cell->ChildPar(), nullptr);
  EXPECT_EQ(cell->ChildPar()->Text(), u"second");
  EXPECT_EQ(cursor.par, cell->ChildPar());
  // The cursor ends after "second", which is 6 characters long.
  EXPECT_EQ(cursor.pos, 6);
  EXPECT_EQ(table->ChildrenCount(), 1);  // no nested table
}

TEST_F(PlacementTest, WiderTableIsInsertedAtTheCursor) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* table = AddTable(body, 1, 1);
  TParagraph* cell = table->ChildPar()->ChildPar();
  // The cursor sits at the end of the non-empty text "r0c0", and the loaded table is 2×3, so the
  // one-by-one unwrapping does not apply.
  cursor.MoveTo(body, cell, cell->CharCount());
  Load([&](TVoRTFDataBlock& loaded) { AddTable(loaded, 2, 3, u"L"); }, Insert());
  // The three-column table went in as paragraphs of the cell, not merged into its row.
  EXPECT_EQ(table->ChildrenCount(), 1);
  ASSERT_NE(cell->ChildPar(), nullptr);
  EXPECT_TRUE(cell->ChildPar()->IsTable());
  // The nested table keeps both loaded rows.
  EXPECT_EQ(cell->ChildPar()->ChildrenCount(), 2);
}

TEST_F(PlacementTest, DontNestTableMergesCellsAndAddsMissingRows) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* table = AddTable(body, 2, 3);
  // Starting at column 1 leaves two target columns per row for the three loaded columns.
  TParagraph* start = table->ChildPar()->ChildPar()->NextPar();  // row 0, column 1
  cursor.MoveTo(body, start, 0);
  TVoPlacementOptions o = Insert();
  o.DontNestTable = true;
  Load(
      [&](TVoRTFDataBlock& loaded) {
        TParagraph* t = AddTable(loaded, 3, 3, u"L");
        // Row 0: a horizontal merge of cells 0 and 1: the continuation is skipped.
        TParagraph* r0 = t->ChildPar();
        r0->ChildPar()->prop.include(paprColMergeFirst);
        // With cells 0 and 1 of loaded row 0 merged, that row supplies only "Lr0c0" and "Lr0c2" to
        // the target's columns 1 and 2.
        r0->ChildPar()->NextPar()->prop.include(paprColMerge);
      },
      o);
  // Three loaded rows starting at target row 0 need three rows; the target had two, so one is
  // added.
  ASSERT_EQ(table->ChildrenCount(), 3);  // one row added as a copy of the last
  auto text = [&](int r, int c) { return table->Rows(r)->Cols(c)->Text(); };
  EXPECT_EQ(text(0, 0), u"r0c0");
  EXPECT_EQ(text(0, 1), u"Lr0c0");
  EXPECT_EQ(text(0, 2), u"Lr0c2");
  EXPECT_EQ(text(1, 0), u"r1c0");
  EXPECT_EQ(text(1, 1), u"Lr1c0");
  EXPECT_EQ(text(1, 2), u"Lr1c1");  // the third loaded column has no target cell
  // The added row copies the last row's shape, but its cells start out without text.
  EXPECT_EQ(text(2, 0), u"");
  EXPECT_EQ(text(2, 1), u"Lr2c0");
  // The cursor ends in the last cell that received loaded text, in the added row.
  EXPECT_EQ(cursor.par, table->Rows(2)->Cols(2));
  EXPECT_EQ(doc.Count(), 1);
}

TEST_F(PlacementTest, DontNestTableInFirstColumnInsertsRowsBeforeCursorRow) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* table = AddTable(body, 1, 2);
  TParagraph* cell = table->ChildPar()->ChildPar();
  // With the cursor in column 0, DontNestTable puts the loaded table in as whole rows ahead of the
  // cursor row instead of filling cells.
  cursor.MoveTo(body, cell, 0);
  TVoPlacementOptions o = Insert();
  o.DontNestTable = true;
  Load([&](TVoRTFDataBlock& loaded) { AddTable(loaded, 2, 2, u"L"); }, o);
  ASSERT_EQ(table->ChildrenCount(), 3);
  EXPECT_EQ(table->Rows(0)->Cols(0)->Text(), u"Lr0c0");
  // The original row 0 is pushed down past the two inserted rows to index 2.
  EXPECT_EQ(table->Rows(2)->Cols(0)->Text(), u"r0c0");
  EXPECT_EQ(cursor.par, table->Rows(0)->Cols(0));
}

}  // namespace
}  // namespace folion::wp::test
