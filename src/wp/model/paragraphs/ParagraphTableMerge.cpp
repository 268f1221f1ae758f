// Cell merging and splitting: merging a cell with its right neighbour, splitting a cell into
// two side by side or a row into two, and turning the span requests that readers record on
// cells into merged ranges. Merged cells keep their text; new cells copy the attributes of the
// cell they come from; widths are shared so that every row keeps its width.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/attributes/AttrCodes.h"

#include <algorithm>
#include <vector>

namespace folion::wp {

namespace {

constexpr TParOneProp kMergeFlags[] = {paprColMerge, paprColMergeFirst, paprRowMerge, paprRowMergeFirst};

TParagraph* rowOfCell(const TParagraph* cell) {
  return (cell && cell->ParentPar() && cell->ParentPar()->IsRow()) ? cell->ParentPar() : nullptr;
}

int own(const TParagraph& p, int code) {
  int v = 0;
  return p.AGet(code, v) ? v : 0;
}

// Halves a width code between a cell and its new neighbour; false when the cell has none.
void shareWidth(TParagraph& from, TParagraph& to, int code) {
  const int w = own(from, code);
  if (w <= 0) {
    to.ADel(code);
    return;
  }
  const int moved = std::max(w / 2, 1);
  from.ASet(code, std::max(w - moved, 1));
  to.ASet(code, moved);
}

// Adds the width of a removed cell to the cell that takes its column over.
void addWidth(TParagraph& to, const TParagraph& from) {
  if (const int pc = own(from, voat::COLWIDTH_PC); pc > 0 && !from.AHasAttrib(voat::COLWIDTH)) {
    if (to.AHasAttrib(voat::COLWIDTH_PC) && !to.AHasAttrib(voat::COLWIDTH)) to.ASet(voat::COLWIDTH_PC, own(to, voat::COLWIDTH_PC) + pc);
    else to.ASet(voat::COLWIDTH, to.CellWidthInTable() + from.CellWidthInTable()), to.ADel(voat::COLWIDTH_PC);
    return;
  }
  if (own(from, voat::COLWIDTH) != 0) {
    to.ASet(voat::COLWIDTH, to.CellWidthInTable() + from.CellWidthInTable());
    to.ADel(voat::COLWIDTH_PC);
  }
}

std::unique_ptr<TParagraph> newCellLike(const TParagraph& model) {
  auto cell = std::make_unique<TParagraph>(model.RTFProps(), model.Block());
  cell->ACopy(model);
  cell->TabstopAssign(model);
  cell->FStyle = model.FStyle;
  cell->prop = TParProps(model.prop.bits() & ~kParPropsNotCopied);
  for (TParOneProp f : kMergeFlags) cell->prop.exclude(f);
  // A name or formula belongs to one cell only.
  cell->ADel(voat::PAR_NAME);
  cell->ADel(voat::PAR_COMMAND);
  cell->prop.include(paprIsTable);
  cell->prop.include(paprMustInit);
  cell->prop.include(paprMustReformat);
  cell->SetLoadedCharAttr(model.GetCharAttr(model.CharCount()));
  return cell;
}

}  // namespace

void TParagraph::MoveCellContent(TParagraph& source, TParagraph& dest) {
  if (&source == &dest || (source.CharCount() == 0 && !source.FChildPar)) return;
  if (dest.CharCount() == 0 && !dest.FChildPar) {
    if (source.CharCount() > 0) source.MoveChar(0, source.CharCount(), dest, 0);
    else dest.FLoadedCharAttr = source.FLoadedCharAttr;
  } else if (source.CharCount() > 0) {
    // The moved text becomes a paragraph of its own at the end of the cell.
    auto p = std::make_unique<TParagraph>(source.RTFProps(), dest.FBlock);
    p->ACopy(source);
    p->TabstopAssign(source);
    p->FStyle = source.FStyle;
    p->FLoadedCharAttr = source.FLoadedCharAttr;
    TParagraph* raw = dest.AppendChild(std::move(p));
    source.MoveChar(0, source.CharCount(), *raw, 0);
  }
  if (source.FChildPar) dest.AppendChildren(source);
}

bool TParagraph::MergeCell(bool KeepMergedColumn) {
  TParagraph* cell = Cell();
  if (!rowOfCell(cell)) return false;
  TParagraph* start = cell->StartSpanH();
  TParagraph* last = cell->EndSpanH();
  TParagraph* right = last->FNextPar;
  if (!right) return false;
  TParagraph* rightLast = right->EndSpanH();
  const bool rightHasRange = rightLast != right;
  MoveCellContent(*right, *start);
  if (KeepMergedColumn) {
    // The columns stay; the right cell (with its own range) continues ours.
    right->prop.exclude(paprColMergeFirst);
    right->prop.include(paprColMerge);
  } else {
    addWidth(*last, *right);
    right->DeleteParagraph();
  }
  if (KeepMergedColumn || rightHasRange) start->prop.include(paprColMergeFirst);
  start->prop.include(paprMustInit);
  start->prop.include(paprMustReformat);
  return true;
}

TParagraph* TParagraph::SplitCell(std::int32_t posinpar, TVoSplitCellModes modes) {
  TParagraph* cell = Cell();
  if (!rowOfCell(cell)) return nullptr;
  TParagraph* start = cell->StartSpanH();
  TParagraph* last = cell->EndSpanH();
  posinpar = std::clamp(posinpar, 0, start->CharCount());
  TParagraph* created = nullptr;
  if (start != last) {
    // A merged range comes apart: into single cells, or into two ranges.
    std::vector<TParagraph*> members;
    for (TParagraph* c = start;; c = c->FNextPar) {
      members.push_back(c);
      if (c == last) break;
    }
    const std::size_t n = members.size();
    const std::size_t cut = (modes & splitCellMode(voSplitDontBreakUpInGroups)) ? (n + 1) / 2 : 1;
    for (std::size_t i = 0; i < n; ++i) {
      TParagraph* c = members[i];
      const std::size_t groupStart = i < cut ? 0 : cut;
      const std::size_t groupSize = i < cut ? cut : n - cut;
      c->prop.exclude(paprColMerge);
      c->prop.exclude(paprColMergeFirst);
      if (cut == 1 && !(modes & splitCellMode(voSplitDontBreakUpInGroups))) continue;
      if (groupSize > 1) c->prop.include(i == groupStart ? paprColMergeFirst : paprColMerge);
    }
    created = members[cut];
    if (posinpar < start->CharCount()) start->MoveChar(posinpar, start->CharCount() - posinpar, *created, 0);
  } else {
    if (modes & splitCellMode(voOnlySplitMergedCells)) return nullptr;
    auto fresh = newCellLike(*cell);
    created = fresh.get();
    shareWidth(*cell, *created, voat::COLWIDTH_PC);
    shareWidth(*cell, *created, voat::COLWIDTH);
    const bool before = modes & splitCellMode(voSplitCreateBefore);
    if (before) cell->SetPrevPar(std::move(fresh));
    else cell->SetNextPar(std::move(fresh));
    if (before && posinpar > 0) cell->MoveChar(0, posinpar, *created, 0);
    if (!before && posinpar < cell->CharCount()) cell->MoveChar(posinpar, cell->CharCount() - posinpar, *created, 0);
  }
  for (TParagraph* c : {start, created}) {
    c->prop.include(paprMustInit);
    c->prop.include(paprMustReformat);
  }
  return created;
}

TParagraph* TParagraph::SplitRow(std::int32_t posinpar, TVoSplitCellModes modes) {
  TParagraph* cell = Cell();
  TParagraph* row = rowOfCell(cell);
  if (!row) return nullptr;
  cell = cell->StartSpanH();
  posinpar = std::clamp(posinpar, 0, cell->CharCount());
  const bool merged = cell->prop.has(paprRowMergeFirst) || cell->prop.has(paprRowMerge);
  TParagraph* below = cell->RowDown();
  if (merged && below && below->prop.has(paprRowMerge)) {
    // A vertical merge comes apart below this cell: the cell below starts a range of its own.
    TParagraph* further = below->RowDown();
    const bool continues = further && further->prop.has(paprRowMerge);
    below->prop.exclude(paprRowMerge);
    below->prop.set(paprRowMergeFirst, continues);
    if (cell->prop.has(paprRowMergeFirst)) cell->prop.exclude(paprRowMergeFirst);
    if (posinpar < cell->CharCount()) cell->MoveChar(posinpar, cell->CharCount() - posinpar, *below, 0);
    for (TParagraph* c : {cell, below}) c->prop.include(paprMustReformat);
    return below;
  }
  if (modes & splitCellMode(voOnlySplitMergedCells)) return nullptr;
  // A new row of the same shape; every other cell now spans both rows.
  const bool before = modes & splitCellMode(voSplitCreateBefore);
  auto newRow = std::make_unique<TParagraph>(row->RTFProps(), row->FBlock);
  newRow->CopyAttributesFrom(*row);
  newRow->prop.exclude(paprIsHeader);
  newRow->prop.exclude(paprIsFooter);
  TParagraph* fresh = newRow.get();
  if (before) row->SetPrevPar(std::move(newRow));
  else row->SetNextPar(std::move(newRow));
  const TParagraph* splitEnd = cell->EndSpanH();
  bool inSplit = false;
  TParagraph* created = nullptr;
  for (TParagraph* c = row->FChildPar; c; c = c->FNextPar) {
    if (c == cell) inSplit = true;
    auto nc = newCellLike(*c);
    if (c->prop.has(paprColMergeFirst)) nc->prop.include(paprColMergeFirst);
    if (c->prop.has(paprColMerge)) nc->prop.include(paprColMerge);
    if (!inSplit) {
      // The upper cell of the pair starts (or continues) the vertical range.
      TParagraph& upper = before ? *nc : *c;
      TParagraph& lower = before ? *c : *nc;
      const bool continued = c->prop.has(paprRowMerge) && !c->prop.has(paprRowMergeFirst);
      upper.prop.exclude(paprRowMergeFirst);
      upper.prop.set(continued ? paprRowMerge : paprRowMergeFirst, true);
      lower.prop.exclude(paprRowMergeFirst);
      lower.prop.include(paprRowMerge);
    }
    if (c == cell) created = nc.get();
    fresh->AppendChild(std::move(nc));
    if (c == splitEnd) inSplit = false;
  }
  if (before && posinpar > 0) cell->MoveChar(0, posinpar, *created, 0);
  if (!before && posinpar < cell->CharCount()) cell->MoveChar(posinpar, cell->CharCount() - posinpar, *created, 0);
  return created;
}

void TParagraph::AddRowSpanProp(std::int32_t RowSpan, std::int32_t ColSpan) {
  FRowSpanRequest = std::clamp(RowSpan, 1, kMaxRowSpanRequest);
  FColSpanRequest = std::clamp(ColSpan, 1, kMaxColSpanRequest);
}

std::int32_t TParagraph::CreateMergedCells() {
  TParagraph* table = IsTable() ? this : GetParentTable();
  if (!table) return 0;
  std::vector<TParagraph*> rows;
  for (TParagraph* r = table->FChildPar; r; r = r->FNextPar)
    if (r->IsRow()) rows.push_back(r);
  // pending[r][g]: the start cell whose vertical span covers grid column g of row r.
  struct Cover {
    TParagraph* start = nullptr;
    bool firstCol = false;
    bool lastCol = false;
  };
  std::vector<std::vector<Cover>> pending(rows.size());
  std::int32_t created = 0;
  auto makeCell = [&](TParagraph& model, TParagraph* row, TParagraph* before) {
    auto c = newCellLike(model);
    c->ADel(voat::COLWIDTH);
    c->ADel(voat::COLWIDTH_PC);
    TParagraph* raw = c.get();
    if (before) before->SetPrevPar(std::move(c));
    else row->AppendChild(std::move(c));
    ++created;
    return raw;
  };
  auto fillCovered = [&](std::size_t r, std::size_t& g, TParagraph* before) {
    while (g < pending[r].size() && pending[r][g].start) {
      const Cover& cv = pending[r][g];
      TParagraph* c = makeCell(*cv.start, rows[r], before);
      c->prop.include(paprRowMerge);
      if (!(cv.firstCol && cv.lastCol)) c->prop.include(cv.firstCol ? paprColMergeFirst : paprColMerge);
      if (const int w = own(*cv.start, voat::COLWIDTH)) c->ASet(voat::COLWIDTH, w);
      if (const int w = own(*cv.start, voat::COLWIDTH_PC)) c->ASet(voat::COLWIDTH_PC, w);
      ++g;
    }
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<TParagraph*> cells;
    for (TParagraph* c = rows[r]->FChildPar; c; c = c->FNextPar) cells.push_back(c);
    std::size_t g = 0;
    for (TParagraph* c : cells) {
      fillCovered(r, g, c);
      const auto cs = static_cast<std::size_t>(c->FColSpanRequest);
      const auto rs = static_cast<std::size_t>(c->FRowSpanRequest);
      c->FColSpanRequest = c->FRowSpanRequest = 1;
      if (cs > 1) {
        // The range shares the cell's width; the new cells follow it.
        const int tw = own(*c, voat::COLWIDTH), pc = own(*c, voat::COLWIDTH_PC);
        c->prop.include(paprColMergeFirst);
        TParagraph* after = c->FNextPar;
        for (std::size_t k = 1; k < cs; ++k) makeCell(*c, rows[r], after)->prop.include(paprColMerge);
        TParagraph* m = c;
        for (std::size_t k = 0; k < cs; ++k, m = m->FNextPar) {
          const auto part = [&](int w) { return static_cast<int>(w / static_cast<int>(cs) + (k + 1 == cs ? w % static_cast<int>(cs) : 0)); };
          if (tw > 0) m->ASet(voat::COLWIDTH, part(tw));
          if (pc > 0) m->ASet(voat::COLWIDTH_PC, part(pc));
        }
      }
      if (rs > 1) {
        c->prop.include(paprRowMergeFirst);
        for (std::size_t rr = r + 1; rr < std::min(r + rs, rows.size()); ++rr) {
          if (pending[rr].size() < g + cs) pending[rr].resize(g + cs);
          for (std::size_t k = 0; k < cs; ++k) pending[rr][g + k] = {c, k == 0, k + 1 == cs};
        }
      }
      g += cs;
    }
    // Covered columns after the row's own cells; holes before them get empty cells.
    for (; g < pending[r].size(); ++g) {
      if (pending[r][g].start) fillCovered(r, g, nullptr), --g;
      else if (TParagraph* model = rows[r]->LastChild()) makeCell(*model, rows[r], nullptr);
    }
  }
  return created;
}

}  // namespace folion::wp
