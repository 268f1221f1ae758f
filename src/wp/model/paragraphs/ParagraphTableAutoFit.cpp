// The paragraph side of table auto-fit: minimum and maximum widths of content, gathered from the
// innermost paragraphs outwards. The formatter measures text (the widest unbreakable piece and
// the whole text on one line); this code adds indents, fixed cell widths, rows and columns.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/attributes/AttrCodes.h"

#include <algorithm>
#include <vector>

namespace folion::wp {

namespace {

std::int32_t clampTw(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, INT32_MAX)); }

}  // namespace

void TParagraph::UpdateOwnMinMax(const TVoContentMeasure& measure) {
  std::int64_t minW = 0, maxW = 0;
  if (IsTable()) {
    // Columns: the widest minimum and maximum of the cells in each column.
    std::vector<std::int64_t> colMin, colMax;
    std::int32_t rows = 0;
    for (TParagraph* r = FChildPar; r; r = r->FNextPar, ++rows) {
      std::size_t k = 0;
      for (TParagraph* c = r->FChildPar; c; c = c->FNextPar, ++k) {
        if (colMin.size() <= k) colMin.resize(k + 1), colMax.resize(k + 1);
        colMin[k] = std::max<std::int64_t>(colMin[k], c->FMinWidth);
        colMax[k] = std::max<std::int64_t>(colMax[k], c->FMaxWidth);
      }
    }
    FTableFrame.FNumCols = static_cast<std::int32_t>(colMin.size());
    FTableFrame.FNumRows = rows;
    FTableFrame.FMinWidths.assign(colMin.size(), 0);
    FTableFrame.FMaxWidths.assign(colMax.size(), 0);
    for (std::size_t k = 0; k < colMin.size(); ++k) {
      FTableFrame.FMinWidths[k] = clampTw(colMin[k]);
      FTableFrame.FMaxWidths[k] = clampTw(colMax[k]);
      minW += colMin[k];
      maxW += colMax[k];
    }
  } else if (IsRow()) {
    for (TParagraph* c = FChildPar; c; c = c->FNextPar) {
      minW += c->FMinWidth;
      maxW += c->FMaxWidth;
    }
  } else {
    std::int32_t textMin = 0, textMax = 0;
    if (CharCount() > 0 && measure) measure(*this, textMin, textMax);
    const std::int64_t indents = std::max(indentleft(), 0) + std::max(indentright(), 0);
    minW = textMin > 0 ? textMin + indents : 0;
    maxW = textMax > 0 ? textMax + indents : 0;
    // Children (the further paragraphs of a cell, nested tables) widen their parent.
    for (TParagraph* c = FChildPar; c; c = c->FNextPar) {
      minW = std::max<std::int64_t>(minW, c->FMinWidth);
      maxW = std::max<std::int64_t>(maxW, c->FMaxWidth);
    }
    // A cell of fixed width is that wide unless its content cannot get as narrow.
    if (prop.has(paprIsTable))
      if (const int fixed = std::abs(AGetDef(voat::COLWIDTH, 0)); fixed > 0) minW = maxW = std::max<std::int64_t>(fixed, minW);
  }
  FMinWidth = clampTw(minW);
  FMaxWidth = clampTw(std::max(minW, maxW));
}

void TParagraph::UpdateMinMaxWidth(const TVoContentMeasure& measure) {
  // Post-order without recursion: nested tables may be deep.
  std::vector<std::pair<TParagraph*, bool>> stack{{this, false}};
  while (!stack.empty()) {
    auto [p, childrenDone] = stack.back();
    stack.pop_back();
    if (childrenDone || !p->FChildPar) {
      p->UpdateOwnMinMax(measure);
      continue;
    }
    stack.emplace_back(p, true);
    for (TParagraph* c = p->FChildPar; c; c = c->FNextPar) stack.emplace_back(c, false);
  }
}

std::int32_t TParagraph::UpdateTableMinMaxWidth(std::int32_t PageWidth, const TVoContentMeasure& measure) {
  TParagraph* table = OwnTable();
  if (!table) return 0;
  table->UpdateMinMaxWidth(measure);
  // The natural width: everything on one line when it fits, never below the minimum.
  std::int32_t width = table->FMaxWidth;
  if (PageWidth > 0) width = std::min(width, PageWidth);
  table->FIsWidth = std::max(width, table->FMinWidth);
  return table->FIsWidth;
}

}  // namespace folion::wp
