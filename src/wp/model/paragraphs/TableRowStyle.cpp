/*
 * Builds one table row under FRowBand, which must be set before cells are added. InputCell creates
 * each cell from the builder's own attributes and tab stops and records it in FLastPar;
 * DeleteLastCell steps FLastPar back. EndRow frees a row without cells. Otherwise it inserts
 * continuation cells for vertical merges coming from FLastRow and then either copies percentage
 * widths from the row above or corrects them.
 */
#include "wp/model/paragraphs/TableRowStyle.h"

#include "wp/model/paragraphs/Paragraph.h"

#include <vector>

namespace folion::wp {

TParagraph* TVoTableRowStyle::InputCell() {
  VO_ASSERT(FRowBand != nullptr, "InputCell without a row");
  auto cell = std::make_unique<TParagraph>(RTFProps(), FRowBand->Block());
  cell->ACopy(*this);
  cell->TabstopAssign(*this);
  cell->prop.include(paprIsTable);
  TParagraph* raw = cell.get();
  // FLastPar is used only while it is still a child of this row. Otherwise the cell goes before
  // the row's first child, or becomes its only child.
  if (FLastPar && FLastPar->ParentPar() == FRowBand) FLastPar->SetNextPar(std::move(cell));
  else if (TParagraph* first = FRowBand->ChildPar()) first->SetPrevPar(std::move(cell));
  else FRowBand->SetChildPar(std::move(cell));
  FLastPar = raw;
  return raw;
}

bool TVoTableRowStyle::DeleteLastCell() {
  if (!FLastPar) return false;
  TParagraph* prev = FLastPar->PrevPar();
  FLastPar->DeleteParagraph();
  FLastPar = prev;
  return true;
}

TParagraph* TVoTableRowStyle::EndRow() {
  TParagraph* row = FRowBand;
  if (!row) return FLastRow;
  // An empty row is deleted and the builder forgets it, and the previous row is returned.
  if (!row->ChildPar()) {
    row->DeleteParagraph();
    FRowBand = FLastPar = nullptr;
    return FLastRow;
  }
  bool continued = false;
  if (FContinueRowSpan && FLastRow) {
    std::vector<TParagraph*> above;
    for (TParagraph* c = FLastRow->ChildPar(); c; c = c->NextPar()) above.push_back(c);
    for (std::size_t i = 0; i < above.size(); ++i) {
      // Each merged cell above at index i gets a continuation inserted at index i of this row. For
      // row [a,b] with merges above at 0 and 2, the row becomes [m,a,b] and then [m,a,m,b].
      if (!above[i]->prop.has(paprRowMergeFirst) && !above[i]->prop.has(paprRowMerge)) continue;
      auto merged = std::make_unique<TParagraph>(RTFProps(), row->Block());
      merged->ACopy(*above[i], 1, voat::CellRes2);
      merged->prop.include(paprRowMerge);
      merged->prop.include(paprIsTable);
      if (TParagraph* at = row->Children(static_cast<std::int32_t>(i))) at->SetPrevPar(std::move(merged));
      else row->AppendChild(std::move(merged));
      continued = true;
    }
    if (continued) FLastRow->ASet(voat::ParKeepN, 1);
  }
  // With equal cell counts, each cell takes the percentage width of the cell above when that cell
  // has one. The absolute width is removed in either case.
  if ((continued || FRowsUseSameWidthPC) && FLastRow && FLastRow->ChildrenCount() == row->ChildrenCount()) {
    TParagraph* up = FLastRow->ChildPar();
    for (TParagraph* c = row->ChildPar(); c && up; c = c->NextPar(), up = up->NextPar()) {
      int pc = 0;
      if (up->AGet(voat::COLWIDTH_PC, pc)) c->ASet(voat::COLWIDTH_PC, pc);
      c->ADel(voat::COLWIDTH);
    }
  } else {
    row->CorrectColWidthPC();
  }
  return row;
}

}  // namespace folion::wp
