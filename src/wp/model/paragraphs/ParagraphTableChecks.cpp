// Table repairs and row operations that need no layout: the shape check (readers and pasted
// fragments can leave text directly in a table or row), equal cell counts, appending rows and
// splitting a table before a row.

#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>

namespace folion::wp {

namespace {

void clearMergeBits(TParagraph& cell) {
  for (TParOneProp p : {paprColMerge, paprColMergeFirst, paprRowMerge, paprRowMergeFirst}) cell.prop.exclude(p);
}

void makeCell(TParagraph& p) {
  p.SetParagraphType(TVoParagraphType::voIsSTDPar);
  p.prop.include(paprIsTable);
}

}  // namespace

TParagraph* TParagraph::OwnTable() const {
  return IsTable() ? const_cast<TParagraph*>(this) : GetParentTable();
}

bool TParagraph::ValidateTable() {
  TParagraph* table = OwnTable();
  if (!table) return false;
  bool changed = false;
  // Anything directly in the table that is not a row gets a row of its own and becomes its cell.
  for (TParagraph* c = table->FChildPar; c;) {
    TParagraph* next = c->FNextPar;
    if (!c->IsRow()) {
      auto row = std::make_unique<TParagraph>(RTFProps(), FBlock);
      row->FParagraphType = TVoParagraphType::voIsTableRow;
      TParagraph* raw = row.get();
      c->SetPrevPar(std::move(row));
      raw->AppendChild(c);
      changed = true;
    }
    c = next;
  }
  if (!table->FChildPar) {
    table->AppendNewRow(true);
    changed = true;
  }
  for (TParagraph* row = table->FChildPar; row; row = row->FNextPar) {
    if (!row->FChildPar) {
      row->AppendNewCell(true);
      changed = true;
    }
    bool inRange = false;
    for (TParagraph* c = row->FChildPar; c; c = c->FNextPar) {
      if (!c->prop.has(paprIsTable) || c->FParagraphType != TVoParagraphType::voIsSTDPar) {
        if (c->IsTable() || c->IsRow()) {
          // A table or row in a row's cell list: wrap it into a new cell.
          auto cell = std::make_unique<TParagraph>(RTFProps(), FBlock);
          makeCell(*cell);
          TParagraph* raw = cell.get();
          c->SetPrevPar(std::move(cell));
          raw->AppendChild(c);
          c = raw;
        } else {
          makeCell(*c);
        }
        changed = true;
      }
      // A continuation needs a start (or another continuation) before it.
      if (c->prop.has(paprColMergeFirst)) inRange = true;
      else if (c->prop.has(paprColMerge) && !inRange) {
        c->prop.exclude(paprColMerge);
        changed = true;
      } else if (!c->prop.has(paprColMerge)) inRange = false;
    }
  }
  if (changed) table->prop.include(paprMustReformat);
  return changed;
}

std::int32_t TParagraph::AdjustTableRow() {
  TParagraph* table = OwnTable();
  if (!table) return 0;
  const std::int32_t cols = table->ColCount();
  std::int32_t added = 0;
  for (TParagraph* row = table->FChildPar; row; row = row->FNextPar) {
    if (!row->IsRow()) continue;
    for (std::int32_t n = row->ChildrenCount(); n < cols; ++n) {
      TParagraph* last = row->LastChild();
      auto cell = std::make_unique<TParagraph>(RTFProps(), FBlock);
      if (last) cell->CopyAttributesFrom(*last);
      clearMergeBits(*cell);
      makeCell(*cell);
      row->AppendChild(std::move(cell));
      ++added;
    }
  }
  if (added) table->prop.include(paprMustReformat);
  return added;
}

TParagraph* TParagraph::RowAppend() {
  TParagraph* table = OwnTable();
  if (!table) return nullptr;
  TParagraph* model = IsRow() ? this : GetParentRow();
  if (!model || model->FParentPar != table) model = table->LastChild();
  if (!model || !model->IsRow()) return table->AppendNewRow(true);
  TParagraph* row = model->AppendNewRow(false);
  // The same cells as the model row, with its attributes, empty and unmerged except for
  // horizontal ranges, which keep their shape.
  for (TParagraph* c = model->FChildPar; c; c = c->FNextPar) {
    auto cell = std::make_unique<TParagraph>(RTFProps(), FBlock);
    cell->CopyAttributesFrom(*c);
    cell->prop.exclude(paprRowMerge);
    cell->prop.exclude(paprRowMergeFirst);
    makeCell(*cell);
    cell->FLoadedCharAttr = c->GetCharAttr(0) & kCharAttrIndexMask;
    row->AppendChild(std::move(cell));
  }
  return row;
}

TParagraph* TParagraph::SplitTable(TParagraph* BeforeRow) {
  TParagraph* table = OwnTable();
  if (!table || !BeforeRow || BeforeRow->FParentPar != table || !BeforeRow->FPrevPar) return nullptr;
  auto copy = std::make_unique<TParagraph>(RTFProps(), FBlock);
  copy->CopyAttributesFrom(*table);
  copy->FParagraphType = TVoParagraphType::voIsTable;
  TParagraph* second = copy.get();
  table->SetNextPar(std::move(copy));
  // Cut the rows from BeforeRow on and hand them to the new table as one chain.
  BeforeRow->FPrevPar->FNextPar = nullptr;
  BeforeRow->FPrevPar = nullptr;
  for (TParagraph* r = BeforeRow; r; r = r->FNextPar) r->FParentPar = nullptr;
  second->LinkAsLastChild(BeforeRow);
  // A vertical merge cut by the split starts again in the new table.
  std::int32_t col = 0;
  for (TParagraph* c = BeforeRow->FChildPar; c; c = c->FNextPar, ++col) {
    if (!c->prop.has(paprRowMerge)) continue;
    c->prop.exclude(paprRowMerge);
    TParagraph* below = BeforeRow->FNextPar ? BeforeRow->FNextPar->Children(col) : nullptr;
    if (below && below->prop.has(paprRowMerge)) c->prop.include(paprRowMergeFirst);
  }
  table->prop.include(paprMustReformat);
  second->prop.include(paprMustReformat);
  return second;
}

void TParagraph::CheckTable(std::int32_t HeaderRow, std::int32_t FooterRow) {
  TParagraph* table = OwnTable();
  if (!table) return;
  table->ValidateTable();
  const std::int32_t rows = table->ChildrenCount();
  std::int32_t i = 0;
  for (TParagraph* row = table->FChildPar; row; row = row->FNextPar, ++i) {
    row->prop.set(paprIsHeader, i < HeaderRow);
    row->prop.set(paprIsFooter, i >= rows - std::max(FooterRow, 0) && i >= HeaderRow);
  }
}

}  // namespace folion::wp
