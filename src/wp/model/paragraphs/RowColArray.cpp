/*
 * Refresh walks a table's rows (its children) and their cells twice. The first pass sizes the grid
 * and notes whether rows have unequal cell counts. The second pass fills the entries row by row
 * and sets span flags from each cell's horizontal merge properties. All getters and setters go
 * through at, which checks bounds.
 */
#include "wp/model/paragraphs/RowColArray.h"

#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>

namespace folion::wp {

void TVoRowColArray::Refresh(TParagraph* table) {
  FParentTable = table;
  FAllCells.clear();
  FRowCount = FColCount = 0;
  FEqualColCount = true;
  if (!table) {
    FAllCellCount = 0;
    return;
  }
  std::int32_t first = -1;
  for (TParagraph* row = table->ChildPar(); row; row = row->NextPar()) {
    const std::int32_t n = row->ChildrenCount();
    if (first < 0) first = n;
    else if (n != first) FEqualColCount = false;
    FColCount = std::max(FColCount, n);
    ++FRowCount;
  }
  // The grid holds one entry beyond rows × columns. For example, rows of 2, 4 and 4 cells give 3 ×
  // 4 + 1 = 13 entries and FEqualColCount false. The short row's trailing entries keep a null
  // Cell.
  FAllCellCount = FRowCount * FColCount + 1;
  FAllCells.assign(static_cast<std::size_t>(FAllCellCount), Entry{});
  std::int32_t r = 0;
  for (TParagraph* row = table->ChildPar(); row; row = row->NextPar(), ++r) {
    std::int32_t c = 0;
    Entry* spanStart = nullptr;
    Entry* prevEntry = nullptr;
    for (TParagraph* cell = row->ChildPar(); cell; cell = cell->NextPar(), ++c) {
      Entry& e = FAllCells[static_cast<std::size_t>(r * FColCount + c)];
      e.Cell = cell;
      // A merge-first cell closes any span still open by marking the previous entry as last. With
      // cells First, Merge, plain, entry 0 gets First, entry 1 gets Span, and at the plain cell
      // entry 1 also gets Last.
      if (cell->prop.has(paprColMergeFirst)) {
        if (spanStart && prevEntry) prevEntry->Flags |= rowColFlag(voflIsColSpanLast);
        spanStart = &e;
        e.Flags |= rowColFlag(voflIsColSpanFirst);
      } else if (cell->prop.has(paprColMerge)) {
        if (!spanStart) {
          cell->prop.exclude(paprColMerge);  // a continuation without a start is no merge
        } else {
          e.Flags |= rowColFlag(voflIsColSpan);
        }
      } else if (spanStart) {
        if (prevEntry) prevEntry->Flags |= rowColFlag(voflIsColSpanLast);
        spanStart = nullptr;
      }
      prevEntry = &e;
    }
    // A span that runs to the end of the row is closed on its last cell.
    if (spanStart && prevEntry) prevEntry->Flags |= rowColFlag(voflIsColSpanLast);
  }
}

const TVoRowColArray::Entry* TVoRowColArray::at(std::int32_t row, std::int32_t col) const {
  // Entries sit at row × FColCount + col. Outside the grid this returns nullptr, so setters do
  // nothing and getters read null or 0.
  if (row < 0 || col < 0 || row >= FRowCount || col >= FColCount) return nullptr;
  return &FAllCells[static_cast<std::size_t>(row * FColCount + col)];
}

TParagraph* TVoRowColArray::GetCells(std::int32_t row, std::int32_t col) const {
  const Entry* e = at(row, col);
  return e ? e->Cell : nullptr;
}
std::uint16_t TVoRowColArray::GetFlags(std::int32_t row, std::int32_t col) const {
  const Entry* e = at(row, col);
  return e ? e->Flags : 0;
}
void TVoRowColArray::SetFlags(std::int32_t row, std::int32_t col, std::uint16_t flags) {
  if (Entry* e = at(row, col)) e->Flags = flags;
}
std::int32_t TVoRowColArray::GetA(std::int32_t row, std::int32_t col) const {
  const Entry* e = at(row, col);
  return e ? e->A : 0;
}
void TVoRowColArray::SetA(std::int32_t row, std::int32_t col, std::int32_t v) {
  if (Entry* e = at(row, col)) e->A = v;
}
std::int32_t TVoRowColArray::GetB(std::int32_t row, std::int32_t col) const {
  const Entry* e = at(row, col);
  return e ? e->B : 0;
}
void TVoRowColArray::SetB(std::int32_t row, std::int32_t col, std::int32_t v) {
  if (Entry* e = at(row, col)) e->B = v;
}

}  // namespace folion::wp
