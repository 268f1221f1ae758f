// Tables as paragraph trees: creation, row building, table navigation.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/paragraphs/ParagraphErrors.h"
#include "wp/model/paragraphs/TableRowStyle.h"

#include <algorithm>

namespace folion::wp {

// Tables are paragraph trees with three levels: a table paragraph holds rows as children, and each
// row holds cells, which are paragraphs flagged paprIsTable. The creation methods build new nodes
// from the caller's RTF props and block, then link them with AppendChild, SetNextPar or
// SetChildPar. Navigation climbs FParentPar and stops at the first text box paragraph, so content
// inside a text box never counts as part of the table around it. Cell() underlies most row and
// column queries. Merged columns are a ColMergeFirst cell followed by the ColMerge cells of its
// range.
TParagraph* TParagraph::CreateTable(TParagraph* AfterPar) {
  if (!AfterPar) throw EVoParagraphError(parerr::kCreateTableNil);
  if (AfterPar->IsRow()) return nullptr;
  auto table = std::make_unique<TParagraph>(AfterPar->RTFProps(), AfterPar->FBlock);
  table->FParagraphType = TVoParagraphType::voIsTable;
  TParagraph* raw = table.get();
  const TVoParagraphType t = AfterPar->FParagraphType;
  if (AfterPar->prop.has(paprIsTable) || t == TVoParagraphType::voIsXMLTopLevel ||
      t == TVoParagraphType::voIsXMLSubLevel || t == TVoParagraphType::voIsReportGroup)
    AfterPar->AppendChild(std::move(table));
  else
    AfterPar->SetNextPar(std::move(table));
  return raw;
}

// Throws unless called on a table. The new row is appended when AppendAtEnd is set, follows
// AfterRow only when AfterRow is a row of this table, and otherwise goes through SetChildPar. The
// row builder that is returned holds this table, the new row, and the row now before it. Auto-fit
// is re-enabled on this table and on the table that encloses it.
std::unique_ptr<TVoTableRowStyle> TParagraph::CreateRow(TParagraph* AfterRow, bool AppendAtEnd) {
  if (!IsTable()) throw EVoParagraphError(parerr::kBeginRowNotTable);
  auto builder = std::make_unique<TVoTableRowStyle>(RTFProps());
  auto row = std::make_unique<TParagraph>(RTFProps(), FBlock);
  row->FParagraphType = TVoParagraphType::voIsTableRow;
  TParagraph* raw = row.get();
  if (AppendAtEnd) AppendChild(std::move(row));
  else if (AfterRow && AfterRow->FParentPar == this) AfterRow->SetNextPar(std::move(row));
  else SetChildPar(std::move(row));
  builder->FParentTable = this;
  builder->FRowBand = raw;
  // Read after linking, so this is the row that now precedes the new one, or null if no row does.
  builder->FLastRow = raw->FPrevPar;
  prop.exclude(paprDisableAutoFit);
  if (TParagraph* outer = GetParentTable()) outer->prop.exclude(paprDisableAutoFit);
  return builder;
}

// The new table becomes the next sibling of this paragraph and, unless DontCopyStyle is set, takes
// its attributes.
TParagraph* TParagraph::AppendNewTable(bool DontCopyStyle) {
  auto table = std::make_unique<TParagraph>(RTFProps(), FBlock);
  if (!DontCopyStyle) table->CopyAttributesFrom(*this);
  table->FParagraphType = TVoParagraphType::voIsTable;
  // Attributes copied from a cell carry paprIsTable; leaving it would make IsCell true for the
  // table and make Cell() return the table itself.
  table->prop.exclude(paprIsTable);
  TParagraph* raw = table.get();
  SetNextPar(std::move(table));
  return raw;
}

// Works on a table or on one of its rows and throws on any other paragraph. On a table, LastRow is
// used only if it is a child of this table, otherwise the last row is used. On a row, the new row
// follows this row. The style is copied from the row the new one follows.
TParagraph* TParagraph::AppendNewRow(bool DontCopyStyle, TParagraph* LastRow) {
  TParagraph* after = nullptr;
  TParagraph* table = nullptr;
  if (IsTable()) {
    table = this;
    after = (LastRow && LastRow->FParentPar == this) ? LastRow : LastChild();
  } else if (IsRow()) {
    table = FParentPar;
    after = this;
  } else {
    throw EVoParagraphError(parerr::kAppendNewRow);
  }
  auto row = std::make_unique<TParagraph>(RTFProps(), FBlock);
  if (!DontCopyStyle && after) row->CopyAttributesFrom(*after);
  row->FParagraphType = TVoParagraphType::voIsTableRow;
  TParagraph* raw = row.get();
  // A table with no rows has no row to follow, so the new row is added as its child.
  if (after) after->SetNextPar(std::move(row));
  else if (table) table->AppendChild(std::move(row));
  return raw;
}

// Works on a row, where new cells go after the last cell, or on a paragraph inside a cell, where
// they go after that cell's merged range. Colspan values below 1 become 1. With colspan 3 the
// cells are flagged ColMergeFirst, ColMerge, ColMerge. Returns the first new cell.
TParagraph* TParagraph::AppendNewCell(bool DontCopyStyle, std::int32_t colspan) {
  TParagraph* row = nullptr;
  TParagraph* after = nullptr;
  if (IsRow()) {
    row = this;
    after = LastChild();
  } else if (TParagraph* cell = Cell(); cell && cell->FParentPar && cell->FParentPar->IsRow()) {
    row = cell->FParentPar;
    after = cell;
    // A cell that starts a merged range is followed by the whole range.
    if (after->prop.has(paprColMergeFirst))
      while (after->FNextPar && after->FNextPar->prop.has(paprColMerge)) after = after->FNextPar;
  } else {
    throw EVoParagraphError(parerr::kAppendNewCell);
  }
  TParagraph* first = nullptr;
  colspan = std::max(colspan, 1);
  for (std::int32_t k = 0; k < colspan; ++k) {
    auto cell = std::make_unique<TParagraph>(RTFProps(), FBlock);
    if (!DontCopyStyle && after) cell->CopyAttributesFrom(*after);
    // Copied merge flags are cleared so a new cell does not join the merged range of the cell it
    // copied from.
    for (TParOneProp p : {paprColMerge, paprColMergeFirst, paprRowMerge, paprRowMergeFirst}) cell->prop.exclude(p);
    cell->FParagraphType = TVoParagraphType::voIsSTDPar;
    cell->prop.include(paprIsTable);
    if (colspan > 1) cell->prop.include(k == 0 ? paprColMergeFirst : paprColMerge);
    TParagraph* raw = cell.get();
    if (after) after->SetNextPar(std::move(cell));
    else row->SetChildPar(std::move(cell));
    after = raw;
    if (!first) first = raw;
  }
  return first;
}

// True for the cell itself, and also for a standard paragraph directly under a paragraph flagged
// as a cell.
bool TParagraph::IsCell() const {
  return prop.has(paprIsTable) ||
         (FParagraphType == TVoParagraphType::voIsSTDPar && FParentPar && FParentPar->prop.has(paprIsTable));
}

// Returns the nearest ancestor table, or null once a text box paragraph is reached.
TParagraph* TParagraph::GetParentTable() const {
  for (TParagraph* p = FParentPar; p; p = p->FParentPar) {
    if (p->FParagraphType == TVoParagraphType::voIsTextBoxPar) return nullptr;
    if (p->IsTable()) return p;
  }
  return nullptr;
}

// Same climb as GetParentTable, but returns the nearest row.
TParagraph* TParagraph::GetParentRow() const {
  for (TParagraph* p = FParentPar; p; p = p->FParentPar) {
    if (p->FParagraphType == TVoParagraphType::voIsTextBoxPar) return nullptr;
    if (p->IsRow()) return p;
  }
  return nullptr;
}

// Returns the cell that contains this table, or the table this paragraph is in. That is the outer
// cell for a nested table, and null for a top-level table.
TParagraph* TParagraph::GetParentCell() const {
  TParagraph* table = IsTable() ? const_cast<TParagraph*>(this) : GetParentTable();
  if (!table) return nullptr;
  for (TParagraph* p = table->FParentPar; p; p = p->FParentPar) {
    if (p->FParagraphType == TVoParagraphType::voIsTextBoxPar) return nullptr;
    if (p->prop.has(paprIsTable)) return p;
  }
  return nullptr;
}

// Starts with this paragraph itself. Stops at the first table, row or text box, so a paragraph in
// a nested table finds its inner cell and a row finds none.
TParagraph* TParagraph::Cell() const {
  for (const TParagraph* p = this; p; p = p->FParentPar) {
    if (p->prop.has(paprIsTable)) return const_cast<TParagraph*>(p);
    if (p->IsTable() || p->IsRow() || p->FParagraphType == TVoParagraphType::voIsTextBoxPar) return nullptr;
  }
  return nullptr;
}

bool TParagraph::IsNestedTable() const { return IsTable() && GetParentTable() != nullptr; }

// Indices go unchanged to Children on the table and then on the row; null when no table or no such
// row is found.
TParagraph* TParagraph::GetCell(std::int32_t rownr, std::int32_t colnr) const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  if (!table) return nullptr;
  TParagraph* row = table->Children(rownr);
  return row ? row->Children(colnr) : nullptr;
}

// 0 outside any table.
std::int32_t TParagraph::RowCount() const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  return table ? table->ChildrenCount() : 0;
}

// A table reports its widest row: rows of 3, 5 and 2 cells give 5. A row reports its own cell
// count. Any other paragraph reports the cell count of its cell's row, and 0 outside a cell.
std::int32_t TParagraph::ColCount() const {
  if (IsTable()) {
    std::int32_t n = 0;
    for (TParagraph* r = FChildPar; r; r = r->FNextPar) n = std::max(n, r->ChildrenCount());
    return n;
  }
  if (IsRow()) return ChildrenCount();
  TParagraph* cell = Cell();
  return (cell && cell->FParentPar) ? cell->FParentPar->ChildrenCount() : 0;
}

// -1 unless a row is found, either this paragraph or the parent of its cell.
std::int32_t TParagraph::rownr() const {
  const TParagraph* row = IsRow() ? this : nullptr;
  if (!row)
    if (TParagraph* cell = Cell()) row = cell->FParentPar;
  return (row && row->IsRow()) ? row->SiblingNr() : -1;
}

// Each cell of a merged range counts separately, so the cell after a 3-wide range has a number 3
// higher than the range's first cell.
std::int32_t TParagraph::ColNr() const {
  TParagraph* cell = Cell();
  return cell ? cell->SiblingNr() : -1;
}

// A ColMergeFirst cell followed by ColMerge, ColMerge and then a plain cell gives 3. Any cell not
// flagged ColMergeFirst gives 1.
std::int32_t TParagraph::ColSpan() const {
  TParagraph* cell = Cell();
  if (!cell || !cell->prop.has(paprColMergeFirst)) return 1;
  std::int32_t n = 1;
  for (TParagraph* c = cell->FNextPar; c && c->prop.has(paprColMerge); c = c->FNextPar) ++n;
  return n;
}

// Moves to the next sibling cell. At the end of a row it moves to the first cell of the next row
// that has cells, skipping empty rows. Returns null after the table's last cell.
TParagraph* TParagraph::nextcell() const {
  TParagraph* cell = Cell();
  if (!cell) return nullptr;
  if (cell->FNextPar) return cell->FNextPar;
  for (TParagraph* row = cell->FParentPar ? cell->FParentPar->FNextPar : nullptr; row; row = row->FNextPar)
    if (row->FChildPar) return row->FChildPar;
  return nullptr;
}

// Mirror of nextcell, moving back to the last cell of the nearest earlier row that has cells.
TParagraph* TParagraph::prevcell() const {
  TParagraph* cell = Cell();
  if (!cell) return nullptr;
  if (cell->FPrevPar) return cell->FPrevPar;
  for (TParagraph* row = cell->FParentPar ? cell->FParentPar->FPrevPar : nullptr; row; row = row->FPrevPar)
    if (TParagraph* last = row->LastChild()) return last;
  return nullptr;
}

namespace {
// Returns this paragraph if it is a row, otherwise the row holding its cell, and null when the
// cell's parent is not a row.
TParagraph* ownRow(const TParagraph& p) {
  if (p.IsRow()) return const_cast<TParagraph*>(&p);
  TParagraph* cell = p.Cell();
  return (cell && cell->ParentPar() && cell->ParentPar()->IsRow()) ? cell->ParentPar() : nullptr;
}
}  // namespace

// First row of the table this paragraph is, or is in.
TParagraph* TParagraph::RowFirst() const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  return table ? table->FChildPar : nullptr;
}

// Last row of the table this paragraph is, or is in.
TParagraph* TParagraph::RowLast() const {
  const TParagraph* table = IsTable() ? this : GetParentTable();
  return table ? table->LastChild() : nullptr;
}

// Row after the row this paragraph is, or is in.
TParagraph* TParagraph::RowNext() const {
  TParagraph* row = ownRow(*this);
  return row ? row->FNextPar : nullptr;
}

// Row before the row this paragraph is, or is in.
TParagraph* TParagraph::RowPrior() const {
  TParagraph* row = ownRow(*this);
  return row ? row->FPrevPar : nullptr;
}

// First cell of the row this paragraph is, or is in.
TParagraph* TParagraph::ColFirst() const {
  TParagraph* row = ownRow(*this);
  return row ? row->FChildPar : nullptr;
}

// Last cell of the row this paragraph is, or is in.
TParagraph* TParagraph::ColLast() const {
  TParagraph* row = ownRow(*this);
  return row ? row->LastChild() : nullptr;
}

}  // namespace folion::wp
