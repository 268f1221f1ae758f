// Table navigation beyond the basic row/cell walks: enclosing groups and bands, indexed rows
// and cells, horizontal and vertical spans, and cells found by their x offset in twips.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/text/CaseMapping.h"
#include "wp/model/attributes/AttrCodes.h"

#include <algorithm>
#include <vector>

namespace folion::wp {

namespace {

// Matches the three report band paragraph types; ParentBand passes it to ancestorOfType.
bool isBandType(TVoParagraphType t) {
  return t == TVoParagraphType::voIsReportHeaderBand || t == TVoParagraphType::voIsReportDataBand ||
         t == TVoParagraphType::voIsReportFooterBand;
}

// The row a paragraph belongs to: itself, or the row holding its cell.
TParagraph* rowOf(const TParagraph& p) {
  // A row answers itself. Any other paragraph goes through Cell(), and the result is null unless
  // that cell's parent is a row.
  if (p.IsRow()) return const_cast<TParagraph*>(&p);
  TParagraph* cell = p.Cell();
  return (cell && cell->ParentPar() && cell->ParentPar()->IsRow()) ? cell->ParentPar() : nullptr;
}

// The cell of a row nearest to column number col (the last cell when the row is shorter).
TParagraph* cellNear(const TParagraph* row, std::int32_t col) {
  if (!row || !row->ChildPar()) return nullptr;
  TParagraph* c = row->ChildPar();
  // The walk stops at the last cell, so a short row gives its last cell. Example: a row of 3 cells
  // with col 5 gives the third cell. A negative col gives the first cell.
  for (std::int32_t i = 0; i < col && c->NextPar(); ++i) c = c->NextPar();
  return c;
}

// Only the explicit twips COLWIDTH counts. A percent or missing width counts as 0, and so does a
// negative stored value.
std::int32_t ownWidthTw(const TParagraph& cell) {
  int w = 0;
  return cell.AGet(voat::COLWIDTH, w) ? std::max(w, 0) : 0;
}

// The cell of `row` whose twips range holds x; the last cell when x lies beyond the row.
TParagraph* cellAtX(const TParagraph* row, std::int32_t x) {
  if (!row) return nullptr;
  std::int32_t left = 0;
  TParagraph* c = row->ChildPar();
  for (; c; c = c->NextPar()) {
    const std::int32_t w = ownWidthTw(*c);
    // Cells without twips widths are 0 wide and can only be hit as the last cell. Example: widths
    // 1000, 2000 and 1500 with x 2500 fail the first test (2500 < 1000) and then pass 2500 < 3000,
    // giving the second cell. An x of 9000 gives the third cell. An empty row falls through to
    // null.
    if (x < left + w || !c->NextPar()) return c;
    left += w;
  }
  return nullptr;
}

TParagraph* ancestorOfType(const TParagraph& p, bool (*match)(TVoParagraphType)) {
  for (TParagraph* a = p.ParentPar(); a; a = a->ParentPar()) {
    // A text box ends the search, so a group or band outside the text box is not reported.
    if (a->ParagraphType() == TVoParagraphType::voIsTextBoxPar) return nullptr;
    if (match(a->ParagraphType())) return a;
  }
  return nullptr;
}

}  // namespace

TParagraph* TParagraph::ParentParentTable() const {
  TParagraph* t = GetParentTable();
  return t ? t->GetParentTable() : nullptr;
}

TParagraph* TParagraph::ParentParentRow() const {
  TParagraph* t = GetParentTable();
  return t ? t->GetParentRow() : nullptr;
}

TParagraph* TParagraph::ParentGroup() const {
  return ancestorOfType(*this, [](TVoParagraphType t) { return t == TVoParagraphType::voIsTableRowGroup; });
}

TParagraph* TParagraph::ParentBand() const { return ancestorOfType(*this, isBandType); }

TParagraph* TParagraph::ParentCellFromTable(const TParagraph* Table) const {
  if (!Table) return nullptr;
  // The walk starts at this paragraph itself. It returns the first ancestor whose parent is a row
  // of Table, so tables nested in between are skipped.
  for (const TParagraph* p = this; p; p = p->FParentPar)
    if (p->FParentPar && p->FParentPar->IsRow() && p->FParentPar->FParentPar == Table)
      return const_cast<TParagraph*>(p);
  return nullptr;
}

bool TParagraph::IsHeaderRow() const {
  TParagraph* row = rowOf(*this);
  return row && row->prop.has(paprIsHeader);
}

TParagraph* TParagraph::Tables(std::int32_t i) const {
  if (i < 0) return nullptr;
  for (TParagraph* c = FChildPar; c; c = c->FNextPar)
    if (c->IsTable() && i-- == 0) return c;
  return nullptr;
}

std::int32_t TParagraph::TableCount() const {
  std::int32_t n = 0;
  for (TParagraph* c = FChildPar; c; c = c->FNextPar)
    if (c->IsTable()) ++n;
  return n;
}

TParagraph* TParagraph::get_Rows(std::int32_t i) const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  return table ? table->Children(i) : nullptr;
}

TParagraph* TParagraph::template_rows(std::int32_t i) const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  if (!table || i < 0) return nullptr;
  // Template rows form their own chain, starting at FTemplatePar and linked through FNextPar.
  TParagraph* t = table->FTemplatePar;
  while (t && i-- > 0) t = t->FNextPar;
  return t;
}

TParagraph* TParagraph::get_Cols(std::int32_t i) const {
  TParagraph* row = rowOf(*this);
  return row ? row->Children(i) : nullptr;
}

TParagraph* TParagraph::ColPrior() const {
  TParagraph* cell = Cell();
  // These are plain neighbours that ignore merge flags. The result is null when the cell is not in
  // a row.
  return (cell && rowOf(*cell)) ? cell->FPrevPar : nullptr;
}

TParagraph* TParagraph::ColNext() const {
  TParagraph* cell = Cell();
  return (cell && rowOf(*cell)) ? cell->FNextPar : nullptr;
}

TParagraph* TParagraph::ColLeft() const {
  TParagraph* start = StartSpanH();
  TParagraph* left = start ? start->FPrevPar : nullptr;
  while (left && left->prop.has(paprColMerge) && left->FPrevPar) left = left->FPrevPar;
  return left;
}

TParagraph* TParagraph::ColRight() const {
  TParagraph* end = EndSpanH();
  return end ? end->FNextPar : nullptr;
}

std::int32_t TParagraph::ColXOffTw() const {
  TParagraph* cell = Cell();
  if (!cell || !rowOf(*cell)) return 0;
  std::int32_t x = 0;
  // Only explicit twips widths of the earlier cells are added, so percent-sized cells contribute
  // 0.
  for (TParagraph* c = cell->FPrevPar; c; c = c->FPrevPar) x += ownWidthTw(*c);
  return x;
}

TParagraph* TParagraph::ColsByXOff(std::int32_t x) const { return cellAtX(rowOf(*this), x); }

TParagraph* TParagraph::RowUp() const {
  TParagraph* row = rowOf(*this);
  if (!row || IsRow()) return row ? row->FPrevPar : nullptr;
  // For a cell, this is the cell with the same ColNr() index in the neighbouring row, matched by
  // index and not by position. For a row, it is the neighbouring row itself.
  return row->FPrevPar ? row->FPrevPar->Children(ColNr()) : nullptr;
}

TParagraph* TParagraph::RowDown() const {
  TParagraph* row = rowOf(*this);
  if (!row || IsRow()) return row ? row->FNextPar : nullptr;
  return row->FNextPar ? row->FNextPar->Children(ColNr()) : nullptr;
}

TParagraph* TParagraph::RowUpXLog() const {
  TParagraph* row = rowOf(*this);
  // Matches by x offset instead of index, so it follows the row above when the rows have different
  // cell counts.
  return row ? cellAtX(row->FPrevPar, ColXOffTw()) : nullptr;
}

TParagraph* TParagraph::RowDownXLog() const {
  TParagraph* row = rowOf(*this);
  return row ? cellAtX(row->FNextPar, ColXOffTw()) : nullptr;
}

TParagraph* TParagraph::GetRowNext(std::int32_t BestColNr) const {
  TParagraph* row = rowOf(*this);
  return row ? cellNear(row->FNextPar, BestColNr) : nullptr;
}

TParagraph* TParagraph::GetRowPrior(std::int32_t BestColNr) const {
  TParagraph* row = rowOf(*this);
  return row ? cellNear(row->FPrevPar, BestColNr) : nullptr;
}

bool TParagraph::RowMerge() const {
  TParagraph* cell = Cell();
  return cell && (cell->prop.has(paprRowMerge) || cell->prop.has(paprRowMergeFirst));
}

TParagraph* TParagraph::StartSpanH() const {
  TParagraph* cell = Cell();
  if (!cell || !rowOf(*cell)) return nullptr;
  // Walks left over continuation cells. If the walk ends on a cell that starts no range, the
  // original cell is returned.
  TParagraph* c = cell;
  while (c->prop.has(paprColMerge) && !c->prop.has(paprColMergeFirst) && c->FPrevPar) c = c->FPrevPar;
  // A continuation without a start is a cell of its own.
  return c->prop.has(paprColMergeFirst) ? c : cell;
}

TParagraph* TParagraph::StartSpan() const {
  TParagraph* c = StartSpanH();
  if (!c) return nullptr;
  // Up through the rows while the cell continues a vertical merge.
  const std::int32_t col = c->SiblingNr();
  // Each row above is searched at the column index of the horizontal start. The climb stops at a
  // cell flagged as a range start, or below a cell without row-merge flags.
  for (TParagraph* up = c; up && up->prop.has(paprRowMerge) && !up->prop.has(paprRowMergeFirst);) {
    TParagraph* row = up->FParentPar->FPrevPar;
    TParagraph* above = row ? row->Children(col) : nullptr;
    if (!above || !(above->prop.has(paprRowMerge) || above->prop.has(paprRowMergeFirst))) break;
    c = up = above;
  }
  return c;
}

TParagraph* TParagraph::EndSpanH() const {
  TParagraph* c = StartSpanH();
  if (!c || !c->prop.has(paprColMergeFirst)) return c;
  // Stops before a cell that starts its own range, so two adjacent ranges stay apart.
  while (c->FNextPar && c->FNextPar->prop.has(paprColMerge) && !c->FNextPar->prop.has(paprColMergeFirst))
    c = c->FNextPar;
  return c;
}

TParagraph* TParagraph::EndSpanV() const {
  TParagraph* c = Cell();
  if (!c || !rowOf(*c) || !(c->prop.has(paprRowMergeFirst) || c->prop.has(paprRowMerge))) return c;
  const std::int32_t col = c->SiblingNr();
  // Descends while the cell below continues the range; a new start flag below ends it.
  for (TParagraph* row = c->FParentPar->FNextPar; row; row = row->FNextPar) {
    TParagraph* below = row->Children(col);
    if (!below || !below->prop.has(paprRowMerge) || below->prop.has(paprRowMergeFirst)) break;
    c = below;
  }
  return c;
}

std::int32_t TParagraph::RowSpan() const {
  TParagraph* cell = Cell();
  // Only a start cell has a span. Continuations and plain cells report 1. Example: a start in row
  // 2 whose range ends in row 4 gives 4 - 2 + 1 = 3.
  if (!cell || !cell->prop.has(paprRowMergeFirst)) return 1;
  TParagraph* end = cell->EndSpanV();
  return end->rownr() - cell->rownr() + 1;
}

}  // namespace folion::wp

namespace folion::wp {

// Header rows give -1 and footer rows give -2. Body rows are numbered from 1, counting only the
// body rows before them. Example: header, header, body, body gives 2 for the second body row.
std::int32_t TParagraph::RowLogNr() const {
  TParagraph* row = rowOf(*this);
  if (!row || !row->FParentPar) return 0;
  if (row->prop.has(paprIsHeader)) return -1;
  if (row->prop.has(paprIsFooter)) return -2;
  std::int32_t nr = 1;
  for (TParagraph* r = row->FParentPar->FChildPar; r && r != row; r = r->FNextPar)
    if (r->IsRow() && !r->prop.has(paprIsHeader) && !r->prop.has(paprIsFooter)) ++nr;
  return nr;
}

TParagraph* TParagraph::ColsByName(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  // Names compare case-insensitively, and only cells carrying PAR_NAME can match. The first match
  // in row-then-cell order wins.
  auto named = [name](const TParagraph* c) {
    return c->AHasAttrib(voat::PAR_NAME) && platform::equalsIgnoreCase(c->VoATName(), name);
  };
  // In a table every row is searched; in a row or cell, that row.
  std::vector<TParagraph*> rows;
  if (IsTable()) {
    for (TParagraph* r = FChildPar; r; r = r->FNextPar) rows.push_back(r);
  } else if (TParagraph* row = rowOf(*this)) {
    rows.push_back(row);
  }
  for (TParagraph* r : rows)
    for (TParagraph* c = r->FChildPar; c; c = c->FNextPar)
      if (named(c)) return c;
  return nullptr;
}

}  // namespace folion::wp
