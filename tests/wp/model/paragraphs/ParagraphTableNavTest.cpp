// Table navigation over one 3 × 3 fixture with a horizontal and a vertical merge:
//   row 0:  A(500)  B(1000, merge first)  C(1000, merge)     — a header row
//   row 1:  D(1000, row-merge first)  E(1000)  F(1000)
//   row 2:  G(1000, row-merge)  H  I

#include "ParagraphFixture.h"

#include "wp/model/attributes/AttrCodes.h"

namespace folion::wp::test {
namespace {

// The constructor builds the table described above after a paragraph 'p' and stores each cell
// under its text in cells. Only once every cell exists does it set A's width, the merge flags and
// the header flag.
class TableNavTest : public ParagraphTest {
protected:
  TableNavTest() {
    TParagraph* before = par(u"p");
    table = TParagraph::CreateTable(before);
    const char16_t* names[3][3] = {{u"A", u"B", u"C"}, {u"D", u"E", u"F"}, {u"G", u"H", u"I"}};
    for (auto& rowNames : names) {
      TParagraph* row = table->AppendNewRow(true);
      for (const char16_t* n : rowNames) {
        TParagraph* c = row->AppendNewCell(true);
        c->Append(n, 0);
        c->ASet(voat::COLWIDTH, 1000);
        cells[narrow(n)] = c;
      }
    }
    cell("A")->ASet(voat::COLWIDTH, 500);
    cell("B")->prop.include(paprColMergeFirst);
    cell("C")->prop.include(paprColMerge);
    cell("D")->prop.include(paprRowMergeFirst);
    cell("G")->prop.include(paprRowMerge);
    table->ChildPar()->prop.include(paprIsHeader);
  }
  TParagraph* cell(const std::string& n) { return cells.at(n); }
  // A missing result becomes '-' so the case tables can name it.
  std::string name(const TParagraph* p) { return p ? narrow(p->Text()) : "-"; }

  TParagraph* table = nullptr;
  std::map<std::string, TParagraph*> cells;
};

TEST_F(TableNavTest, NeighboursAndSpans) {
  struct Case {
    const char* from;
    TParagraph* (TParagraph::*op)() const;
    const char* expected;
  };
  // ColLeft from C skips B because C belongs to the range that B starts. ColRight from B finds
  // nothing since that range ends at the last cell. F starts at 2000 (D and E are 1000 each),
  // which lies in C (1500–2500) of the header row.
  const Case cases[] = {
      {"A", &TParagraph::ColPrior, "-"},    {"B", &TParagraph::ColPrior, "A"},
      {"C", &TParagraph::ColNext, "-"},     {"C", &TParagraph::ColLeft, "A"},
      {"A", &TParagraph::ColRight, "B"},    {"B", &TParagraph::ColRight, "-"},
      {"C", &TParagraph::StartSpan, "B"},   {"B", &TParagraph::EndSpanH, "C"},
      {"G", &TParagraph::StartSpan, "D"},   {"D", &TParagraph::EndSpanV, "G"},
      {"E", &TParagraph::StartSpan, "E"},   {"E", &TParagraph::EndSpanV, "E"},
      {"E", &TParagraph::RowUp, "B"},       {"E", &TParagraph::RowDown, "H"},
      {"I", &TParagraph::RowDown, "-"},
      // By twips: B starts at 500, which lies in D of the row below; by number it is E.
      {"B", &TParagraph::RowDownXLog, "D"}, {"F", &TParagraph::RowUpXLog, "C"},
  };
  for (const Case& c : cases) EXPECT_EQ(name((cell(c.from)->*c.op)()), c.expected) << c.from;

  EXPECT_EQ(cell("D")->RowSpan(), 2);
  EXPECT_EQ(cell("A")->RowSpan(), 1);
  EXPECT_TRUE(cell("G")->RowMerge());
  EXPECT_FALSE(cell("E")->RowMerge());
  // 500 for A plus 1000 for B.
  EXPECT_EQ(cell("C")->ColXOffTw(), 1500);
  // B covers 500–1500, so 1499 is still B; an offset past the row gives its last cell.
  EXPECT_EQ(name(cell("A")->ColsByXOff(1499)), "B");
  EXPECT_EQ(name(cell("A")->ColsByXOff(99999)), "C");
  EXPECT_EQ(name(cell("A")->GetRowNext(7)), "F");  // the row is shorter: its last cell
  EXPECT_EQ(name(cell("I")->GetRowPrior(0)), "D");
  // G is in the last row, so there is no next row.
  EXPECT_EQ(cell("G")->GetRowNext(0), nullptr);
}

TEST_F(TableNavTest, IndexedAccessAndHeaderRows) {
  EXPECT_EQ(name(table->Rows(1)->Cols(2)), "F");
  // Cols on a cell indexes within that cell's row.
  EXPECT_EQ(name(cell("H")->Cols(0)), "G");
  // Only rows 0–2 exist.
  EXPECT_EQ(cell("H")->Rows(3), nullptr);
  EXPECT_EQ(table->Cols(-1), nullptr);
  // IsHeaderRow holds for any cell of the row flagged paprIsHeader.
  EXPECT_TRUE(cell("B")->IsHeaderRow());
  EXPECT_FALSE(cell("E")->IsHeaderRow());
  EXPECT_EQ(table->template_rows(0), nullptr);
}

TEST_F(TableNavTest, StrayContinuationIsAPlainCell) {
  cell("F")->prop.include(paprColMerge);  // no merge start in its row
  // Without a start before it in its row, the continuation flag is ignored by the span lookups.
  EXPECT_EQ(cell("F")->StartSpan(), cell("F"));
  EXPECT_EQ(cell("F")->EndSpanH(), cell("F"));
  EXPECT_EQ(name(cell("F")->ColLeft()), "E");
}

TEST_F(TableNavTest, NestedTablesAndEnclosingParagraphs) {
  TParagraph* inner = TParagraph::CreateTable(cell("E"));
  TParagraph* innerCell = inner->AppendNewRow(true)->AppendNewCell(true);
  TParagraph* text = innerCell->AppendNewPar(true);
  // ParentParentTable and ParentParentRow look past the inner table to the table and row around
  // it.
  EXPECT_EQ(text->ParentParentTable(), table);
  EXPECT_EQ(text->ParentParentRow(), table->Rows(1));
  // ParentCellFromTable finds the cell of the given table that contains the paragraph at any
  // depth, or nullptr when the paragraph is outside that table.
  EXPECT_EQ(text->ParentCellFromTable(table), cell("E"));
  EXPECT_EQ(text->ParentCellFromTable(inner), innerCell);
  EXPECT_EQ(cell("A")->ParentCellFromTable(inner), nullptr);
  // E holds one nested table; Tables(1) is out of range.
  EXPECT_EQ(cell("E")->TableCount(), 1);
  EXPECT_EQ(cell("E")->Tables(0), inner);
  EXPECT_EQ(cell("E")->Tables(1), nullptr);

  TParagraph* band = par();
  band->SetParagraphType(TVoParagraphType::voIsReportDataBand);
  TParagraph* group = band->AppendChild();
  group->SetParagraphType(TVoParagraphType::voIsTableRowGroup);
  TParagraph* inside = group->AppendChild();
  // ParentBand and ParentGroup find ancestors by paragraph type; text has no band above it.
  EXPECT_EQ(inside->ParentBand(), band);
  EXPECT_EQ(inside->ParentGroup(), group);
  EXPECT_EQ(text->ParentBand(), nullptr);
}

}  // namespace
}  // namespace folion::wp::test
