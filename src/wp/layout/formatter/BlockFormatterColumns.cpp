// Column sets of the body: a paragraph that changes the column count closes the running set
// (balanced, so a continuous section break leaves even columns) and opens the new one below.

#include "wp/layout/formatter/BlockFormatter.h"

#include "wp/layout/pages/PageLimits.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>

namespace folion::wp {

void TVoSTDRTFBlockFormatter::ApplyColumns(TParagraph& par, TReformatProp& rp) {
  if (S.TableDepth > 0 || S.Special) return;
  int count = 0;
  if (!par.AGet(voat::COLUMNS, count)) return;
  count = std::clamp(count, 1, pagelimits::kMaxColumns);
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  if (count == page.ColumnCount()) return;
  const int gap = std::max(par.AGetDef(voat::COLUMN_X, 0), 0);
  const int flags = par.AGetDef(voat::COLFLAGS, 0);
  const int maxH = std::max(par.AGetDef(voat::COLRES3, 0), 0);
  std::int32_t y = Rect(rp).Y + rp.YOff;
  if (!AtTop(rp)) {
    std::int32_t balanced = y;
    if (page.BalanceColumns(balanced) > 0) y = balanced;
  }
  // Pages begun from here on open with the new columns.
  S.Pages->SetColumns(count, gap, flags);
  const std::int32_t first = page.SetHorzColumns(y, count, gap > 0 ? gap : 720, maxH, flags);
  if (first < 0) return;
  if (maxH > 0) page.DisableBalance();
  rp.rectnr = first;
  rp.YOff = 0;
  rp.area_x = 0;
  rp.area_w = Rect(rp).w;
}

}  // namespace folion::wp
