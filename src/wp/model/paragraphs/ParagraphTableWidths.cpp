// Table widths: the width of a table in twips, the effective widths of a row's cells, and the
// operations that rewrite cell widths (percentages of a row summing to 100 %, explicit twips,
// moved column borders, the column grid). Percent widths are hundredths of a percent
// (10000 = the whole table), twips widths are 1/1440 inch.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/paragraphs/WidthMath.h"

#include <algorithm>
#include <cstdlib>

namespace folion::wp {

namespace {

// A whole row in hundredths of a percent (100 %).
constexpr std::int32_t kWholeRowPC = 10000;
// A column border given by its x position matches a cell edge within about one screen pixel.
constexpr std::int32_t kEdgeTolerance = 15;

TParagraph* rowOfPar(const TParagraph& p) {
  if (p.IsRow()) return const_cast<TParagraph*>(&p);
  TParagraph* cell = p.Cell();
  return (cell && cell->ParentPar() && cell->ParentPar()->IsRow()) ? cell->ParentPar() : nullptr;
}

std::vector<TParagraph*> cellsOf(const TParagraph& row) {
  std::vector<TParagraph*> cells;
  for (TParagraph* c = row.ChildPar(); c; c = c->NextPar()) cells.push_back(c);
  return cells;
}

std::vector<TParagraph*> rowsOf(const TParagraph& table) {
  std::vector<TParagraph*> rows;
  for (TParagraph* r = table.ChildPar(); r; r = r->NextPar())
    if (r->IsRow()) rows.push_back(r);
  return rows;
}

int own(const TParagraph& p, int code) {
  int v = 0;
  return p.AGet(code, v) ? v : 0;
}

// Writing twips drops any percentage, so each cell keeps one kind of width. w needs an entry for
// every cell.
void storeTwips(const std::vector<TParagraph*>& cells, const std::vector<std::int32_t>& w) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->ASet(voat::COLWIDTH, w[i]);
    cells[i]->ADel(voat::COLWIDTH_PC);
    cells[i]->prop.include(paprMustReformat);
  }
}

void storePercent(const std::vector<TParagraph*>& cells, const std::vector<std::int32_t>& pc) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->ASet(voat::COLWIDTH_PC, pc[i]);
    cells[i]->ADel(voat::COLWIDTH);
    cells[i]->prop.include(paprMustReformat);
  }
}

// True only when every cell already stores exactly w under code and none of the other kind.
// Callers use it to skip writes, so their results report real edits only.
bool sameWidths(const std::vector<TParagraph*>& cells, int code, const std::vector<std::int32_t>& w) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int v = 0;
    if (!cells[i]->AGet(code, v) || v != w[i]) return false;
    if (cells[i]->AHasAttrib(code == voat::COLWIDTH ? voat::COLWIDTH_PC : voat::COLWIDTH)) return false;
  }
  return true;
}

}  // namespace

std::int32_t TParagraph::TableWidthTw(std::int32_t AvailableWidth) const {
  const TParagraph* table = OwnTable();
  if (!table) return 0;
  // An explicit BoxWidth wins. Otherwise the available width comes from the argument, then the
  // enclosing cell for a nested table, then the block's text area.
  if (const int box = own(*table, voat::BoxWidth); box > 0) return box;
  std::int32_t avail = AvailableWidth;
  if (avail <= 0) {
    if (TParagraph* cell = table->GetParentCell()) avail = cell->CellWidthInTable();
    else if (table->FBlock) avail = table->FBlock->TextAreaWidth();
  }
  if (avail <= 0) return 0;
  if (const int pc = own(*table, voat::BoxWidth_PC); pc > 0)
    return static_cast<std::int32_t>(std::int64_t{avail} * std::min(pc, kWholeRowPC) / kWholeRowPC);
  // Negative margins are ignored, and the result never drops below 0.
  return std::max(avail - std::max(own(*table, voat::BoxMarginLeft), 0) - std::max(own(*table, voat::BoxMarginRight), 0), 0);
}

std::vector<std::int32_t> TParagraph::RowCellWidthsTw(std::int32_t TableWidth) const {
  TParagraph* row = rowOfPar(*this);
  if (!row) return {};
  if (TableWidth <= 0) TableWidth = row->TableWidthTw();
  const std::vector<TParagraph*> cells = cellsOf(*row);
  std::vector<std::int32_t> w(cells.size(), -1);
  std::int64_t fixed = 0;
  std::int32_t loose = 0;
  // Percentages are converted along their running sum, so that a row of 100 % fills the table
  // to the twip.
  std::int64_t pcSum = 0, pcEdge = 0;
  // Twips widths come first, then percentages. Cells with neither stay at -1 and share what is
  // left.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int tw = own(*cells[i], voat::COLWIDTH);
    const int pc = own(*cells[i], voat::COLWIDTH_PC);
    // A negative stored width means its absolute value.
    if (tw != 0) {
      w[i] = std::abs(tw);
    } else if (pc > 0 && TableWidth > 0) {
      pcSum += pc;
      // Example: a width of 9000 with 3333, 3333 and 3334 gives edges 3000, 5999 and 9000. The
      // widths 3000, 2999 and 3001 sum to exactly 9000.
      const std::int64_t edge = (pcSum * TableWidth + kWholeRowPC / 2) / kWholeRowPC;
      w[i] = static_cast<std::int32_t>(edge - pcEdge);
      pcEdge = edge;
    }
    if (w[i] >= 0) fixed += w[i];
    else ++loose;
  }
  if (loose > 0) {
    // Without a table width the percent cells stay loose too and receive 0, because rest is
    // clamped at 0.
    const auto rest = static_cast<std::int32_t>(std::max<std::int64_t>(TableWidth - fixed, 0));
    const std::int32_t share = rest / loose;
    std::int32_t left = rest - share * (loose - 1);  // the last loose cell takes the remainder
    // Example: rest 1000 for 3 loose cells gives 333, 333 and 334.
    for (auto& x : w)
      if (x < 0) x = --loose == 0 ? left : share;
  }
  return w;
}

std::int32_t TParagraph::CellWidthInTable() const {
  TParagraph* cell = Cell();
  TParagraph* row = cell ? rowOfPar(*cell) : nullptr;
  if (!row) return 0;
  const std::vector<std::int32_t> w = row->RowCellWidthsTw();
  const std::int32_t nr = cell->SiblingNr();
  // Widths are computed for the whole row. The cell's own entry, plus those of its continuation
  // cells, make up the result.
  std::int32_t width = (nr >= 0 && nr < static_cast<std::int32_t>(w.size())) ? w[static_cast<std::size_t>(nr)] : 0;
  // A horizontally merged range is as wide as all its columns.
  if (cell->prop.has(paprColMergeFirst))
    for (TParagraph* c = cell->FNextPar; c && c->prop.has(paprColMerge); c = c->FNextPar)
      width += w[static_cast<std::size_t>(c->SiblingNr())];
  return width;
}

std::int32_t TParagraph::AGetAllColWidth() const {
  // The sum of the row's effective widths, including shares given to cells without a width.
  return static_cast<std::int32_t>(widthmath::sum(RowCellWidthsTw()));
}

bool TParagraph::CorrectColWidthPC() {
  if (IsTable()) {
    bool changed = false;
    // On a table each row is corrected on its own; the result is true when any row changed.
    for (TParagraph* row : rowsOf(*this)) changed |= row->CorrectColWidthPC();
    return changed;
  }
  TParagraph* row = rowOfPar(*this);
  if (!row) return false;
  const std::vector<TParagraph*> cells = cellsOf(*row);
  std::vector<std::int32_t> pc(cells.size(), 0);
  bool any = false;
  for (std::size_t i = 0; i < cells.size(); ++i) any |= (pc[i] = std::max(own(*cells[i], voat::COLWIDTH_PC), 0)) > 0;
  // A row without percentages has twips or automatic widths: nothing to correct.
  if (!any) return false;
  const std::int32_t tableWidth = row->TableWidthTw();
  std::int64_t used = 0;
  std::int32_t loose = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Twips widths among percentages keep their share of the table when it is known.
    if (pc[i] == 0 && tableWidth > 0)
      if (const int tw = std::abs(own(*cells[i], voat::COLWIDTH)); tw > 0)
        pc[i] = std::max(1, static_cast<std::int32_t>(std::int64_t{tw} * kWholeRowPC / tableWidth));
    if (pc[i] > 0) used += pc[i];
    else ++loose;
  }
  // Example: 3000, 3000 and one cell without a width gives the rest, 4000, to that cell. When the
  // rest is smaller than the number of such cells, they each get 10000 divided by the cell count.
  if (loose > 0) {
    const std::int64_t rest = kWholeRowPC - used;
    // No room left: the cells without a width get an equal part of the whole row instead.
    const auto share = static_cast<std::int32_t>(rest >= loose ? rest / loose : kWholeRowPC / static_cast<std::int64_t>(cells.size()));
    for (auto& x : pc)
      if (x == 0) x = std::max(share, 1);
  }
  const std::vector<std::int32_t> fixed = widthmath::scaleTo(pc, kWholeRowPC);
  // Nothing is written when the rescaled values are already stored, and the result is false.
  if (sameWidths(cells, voat::COLWIDTH_PC, fixed)) return false;
  storePercent(cells, fixed);
  return true;
}

bool TParagraph::FixTableWidth() {
  TParagraph* table = OwnTable();
  if (!table) return false;
  const int box = own(*table, voat::BoxWidth);
  bool changed = false;
  for (TParagraph* row : rowsOf(*table)) {
    // A row whose percentages were corrected is not also rescaled in twips.
    if (row->CorrectColWidthPC()) {
      changed = true;
      continue;
    }
    const std::vector<TParagraph*> cells = cellsOf(*row);
    // Without an explicit BoxWidth only percentages are corrected. Rows mixing kinds of width, or
    // with automatic widths, are left alone.
    if (box <= 0 || cells.empty()) continue;
    bool allTwips = true;
    for (TParagraph* c : cells) allTwips &= own(*c, voat::COLWIDTH) != 0 && !c->AHasAttrib(voat::COLWIDTH_PC);
    if (!allTwips) continue;
    const std::vector<std::int32_t> w = widthmath::scaleTo(row->RowCellWidthsTw(box), box);
    if (sameWidths(cells, voat::COLWIDTH, w)) continue;
    storeTwips(cells, w);
    changed = true;
  }
  return changed;
}

bool TParagraph::FixAllCellWidths(std::int32_t SnapValue) {
  TParagraph* table = OwnTable();
  if (!table) return false;
  const std::int32_t tableWidth = table->TableWidthTw();
  bool changed = false;
  for (TParagraph* row : rowsOf(*table)) {
    const std::vector<TParagraph*> cells = cellsOf(*row);
    if (cells.empty()) continue;
    // Every row ends in twips. Percent widths are converted at the present table width and
    // replaced.
    const std::vector<std::int32_t> w = widthmath::snapEdges(row->RowCellWidthsTw(tableWidth), SnapValue);
    if (sameWidths(cells, voat::COLWIDTH, w)) continue;
    storeTwips(cells, w);
    changed = true;
  }
  return changed;
}

bool TParagraph::FixAllRightCellWidths(bool AdjustByPercent, std::int32_t TableDefWidth, bool ConvertToPercent) {
  TParagraph* table = OwnTable();
  if (!table) return false;
  const std::int32_t oldWidth = table->TableWidthTw();
  bool changed = false;
  for (TParagraph* row : rowsOf(*table)) {
    const std::vector<TParagraph*> cells = cellsOf(*row);
    if (cells.empty()) continue;
    std::vector<std::int32_t> w = row->RowCellWidthsTw(oldWidth);
    // Without TableDefWidth each row keeps its own present sum.
    const std::int32_t target = TableDefWidth > 0 ? TableDefWidth : static_cast<std::int32_t>(widthmath::sum(w));
    if (AdjustByPercent) {
      w = widthmath::scaleTo(w, target);
    } else {
      // The rightmost cell takes the change; when it would vanish, the cells before it give way.
      std::int64_t delta = target - widthmath::sum(w);
      // Example: 1000, 500 and 200 with delta -400 first take the last cell to 1, leaving -201.
      // The middle cell then drops to 299, giving 1000, 299 and 1.
      for (std::size_t i = w.size(); i-- > 0 && delta != 0;) {
        const std::int64_t next = std::max<std::int64_t>(std::int64_t{w[i]} + delta, 1);
        delta -= next - w[i];
        w[i] = static_cast<std::int32_t>(next);
      }
    }
    if (ConvertToPercent) {
      const std::vector<std::int32_t> pc = widthmath::scaleTo(w, kWholeRowPC);
      if (sameWidths(cells, voat::COLWIDTH_PC, pc)) continue;
      storePercent(cells, pc);
    } else {
      if (sameWidths(cells, voat::COLWIDTH, w)) continue;
      storeTwips(cells, w);
    }
    changed = true;
  }
  return changed;
}

std::int32_t TParagraph::ASetColumnWidthPC(std::int32_t WidthPC, bool DistributeToAll, bool OnlyThisRow) {
  TParagraph* cell = Cell();
  TParagraph* row = cell ? rowOfPar(*cell) : nullptr;
  TParagraph* table = row ? row->FParentPar : nullptr;
  if (!row || !table) return 0;
  const std::int32_t col = cell->SiblingNr();
  const std::vector<TParagraph*> rows = OnlyThisRow ? std::vector<TParagraph*>{row} : rowsOf(*table);
  const std::int32_t tableWidth = table->TableWidthTw();
  std::int32_t count = 0;
  for (TParagraph* r : rows) {
    const std::vector<TParagraph*> cells = cellsOf(*r);
    const auto n = static_cast<std::int32_t>(cells.size());
    if (col >= n) continue;
    // Start from the row's present widths as percentages.
    std::vector<std::int32_t> pc = widthmath::scaleTo(r->RowCellWidthsTw(tableWidth), kWholeRowPC);
    const auto k = static_cast<std::size_t>(col);
    // The cap leaves at least 1 hundredth for each other cell, so 4 cells allow at most 9997. A
    // single cell always gets the whole row.
    const std::int32_t wanted = n == 1 ? kWholeRowPC : std::clamp(WidthPC, 1, kWholeRowPC - (n - 1));
    if (DistributeToAll || n == 1) {
      std::vector<std::int32_t> others;
      for (std::int32_t i = 0; i < n; ++i)
        if (i != col) others.push_back(pc[static_cast<std::size_t>(i)]);
      others = widthmath::scaleTo(others, kWholeRowPC - wanted);
      for (std::int32_t i = 0, j = 0; i < n; ++i)
        pc[static_cast<std::size_t>(i)] = i == col ? wanted : others[static_cast<std::size_t>(j++)];
    } else {
      // The neighbour on the right (on the left for the last cell) gives or takes the change.
      const std::size_t nb = col + 1 < n ? k + 1 : k - 1;
      // Example: 3000 and 2000 with a wanted 6000 clamp to 4999 and 1, so the pair keeps its 5000.
      const std::int32_t pair = pc[k] + pc[nb];
      pc[k] = std::clamp(wanted, 1, std::max(pair - 1, 1));
      pc[nb] = pair - pc[k];
    }
    if (sameWidths(cells, voat::COLWIDTH_PC, pc)) continue;
    storePercent(cells, pc);
    ++count;
  }
  return count;
}

std::int32_t TParagraph::ASetColumnWidth(std::int32_t CurrValue, std::int32_t NewValue, bool OnlyThisRow) {
  TParagraph* table = OwnTable();
  if (!table) return 0;
  TParagraph* ownRow = rowOfPar(*this);
  if (OnlyThisRow && !ownRow) return 0;
  const std::vector<TParagraph*> rows = OnlyThisRow ? std::vector<TParagraph*>{ownRow} : rowsOf(*table);
  const std::int32_t tableWidth = table->TableWidthTw();
  const std::int64_t delta = std::int64_t{NewValue} - CurrValue;
  std::int32_t count = 0;
  for (TParagraph* r : rows) {
    const std::vector<TParagraph*> cells = cellsOf(*r);
    std::vector<std::int32_t> w = r->RowCellWidthsTw(tableWidth);
    std::int64_t edge = 0;
    std::size_t i = 0;
    for (; i < w.size(); ++i) {
      edge += w[i];
      // CurrValue is a border's x offset from the row's left edge, and the first cell edge within
      // tolerance is taken. Each row is matched on its own, and rows without such a border stay
      // unchanged.
      if (std::abs(edge - CurrValue) <= kEdgeTolerance) break;
    }
    if (i == w.size() || delta == 0) continue;
    // Example: 2000, 3000 and 4000 with CurrValue 5010 match the border after the second cell. A
    // NewValue of 5500 gives 2000, 3500 and 3500. Moving the last border resizes only the last
    // cell, and the row's width changes.
    if (i + 1 < w.size()) {
      // An inner border: the two cells beside it trade width, the row keeps its width.
      const std::int64_t d = std::clamp<std::int64_t>(delta, 1 - std::int64_t{w[i]}, std::int64_t{w[i + 1]} - 1);
      if (d == 0) continue;
      w[i] = static_cast<std::int32_t>(w[i] + d);
      w[i + 1] = static_cast<std::int32_t>(w[i + 1] - d);
    } else {
      w[i] = static_cast<std::int32_t>(std::max<std::int64_t>(w[i] + delta, 1));
    }
    storeTwips(cells, w);
    ++count;
  }
  return count;
}

std::int32_t TParagraph::ASetColumn(int VoAT_Code, int Value) {
  TParagraph* cell = Cell();
  TParagraph* row = cell ? rowOfPar(*cell) : nullptr;
  if (!row || !row->FParentPar) return 0;
  const std::int32_t col = cell->SiblingNr();
  std::int32_t count = 0;
  for (TParagraph* r : rowsOf(*row->FParentPar))
    if (TParagraph* c = r->Children(col)) {
      c->ASet(VoAT_Code, Value);
      c->prop.include(paprMustReformat);
      ++count;
    }
  return count;
}

std::int32_t TParagraph::ADelColumn(int VoAT_Code) {
  TParagraph* cell = Cell();
  TParagraph* row = cell ? rowOfPar(*cell) : nullptr;
  if (!row || !row->FParentPar) return 0;
  const std::int32_t col = cell->SiblingNr();
  std::int32_t count = 0;
  for (TParagraph* r : rowsOf(*row->FParentPar))
    if (TParagraph* c = r->Children(col); c && c->AHasAttrib(VoAT_Code)) {
      c->ADel(VoAT_Code);
      c->prop.include(paprMustReformat);
      ++count;
    }
  return count;
}

std::int32_t TParagraph::ASetRow(int VoAT_Code, int Value) {
  TParagraph* row = rowOfPar(*this);
  if (!row) return 0;
  std::int32_t count = 0;
  for (TParagraph* c : cellsOf(*row)) {
    c->ASet(VoAT_Code, Value);
    c->prop.include(paprMustReformat);
    ++count;
  }
  return count;
}

std::vector<std::int32_t> TParagraph::CalculateTableGrid() {
  TParagraph* table = OwnTable();
  if (!table) return {};
  const std::int32_t tableWidth = table->TableWidthTw();
  std::vector<std::int64_t> edges;
  const std::vector<TParagraph*> rows = rowsOf(*table);
  for (TParagraph* r : rows) {
    std::int64_t x = 0;
    // Right edges from every row are merged, sorted and deduplicated, then turned back into column
    // widths. Example: rows 3000, 6000 and 6000, 3000 give edges 3000, 6000 and 9000, so the grid
    // is 3000 each. Zero-width cells add no edge.
    for (std::int32_t w : r->RowCellWidthsTw(tableWidth)) {
      x += w;
      if (w > 0) edges.push_back(x);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<std::int32_t> grid;
  std::int64_t prev = 0;
  for (std::int64_t e : edges) {
    grid.push_back(static_cast<std::int32_t>(e - prev));
    prev = e;
  }
  // The frame's column count is the grid size, which can exceed any single row's cell count.
  table->FTableFrame.FNumCols = static_cast<std::int32_t>(grid.size());
  table->FTableFrame.FNumRows = static_cast<std::int32_t>(rows.size());
  return grid;
}

}  // namespace folion::wp
