// Footnotes longer than the room below their reference: the footnote block is laid out on its
// own page list in pages of that room, its first page shown at the bottom of the reference's
// page and each further one at the bottom of the next body page, which then takes no new
// footnote (_NoFurtherFootnote) and keeps the part's height reserved (_ReservedAreaAtBottom).

#include "wp/layout/formatter/BlockFormatter.h"

#include <algorithm>

namespace folion::wp {

bool TVoSTDRTFBlockFormatter::ContinueFootnote(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t width,
                                               std::int32_t room, const TReformatProp& rp) {
  if (S.Special || room < MinFootnoteRoom()) return false;
  TVoSpecialReformatParams p;
  p.XPixelsPerInch = S.Ctx.XPixelsPerInch;
  p.YPixelsPerInch = S.Ctx.YPixelsPerInch;
  p.WidthTW = S.Ctx.PixToTwipsX(width);
  // Its first page takes the room left here; the others as much as a page without body text.
  const std::int32_t full = std::max(S.Pages->GetPages(rp.pagenr).TextAreaHeight() - S.Ctx.YPixelsPerInch / 20 - S.Ctx.YPixelsPerInch / 30, room);
  p.HeightTW = S.Ctx.YPixelsPerInch > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(full) * 1440 /
                                                                      S.Ctx.YPixelsPerInch)
                                        : 0;
  p.IgnoreTopOffsetFirstPage = true;
  FNextSpecialFirstPageLimit = room;
  ReformatSpecial(footnote, p);
  FNextSpecialFirstPageLimit = 0;
  const std::int32_t parts = std::max(FLastSpecialPageCount, 1);
  S.Pages->GetPages(rp.pagenr).InsertFootnotePart(footnote, anchor, 0);
  for (std::int32_t k = 1; k < parts; ++k) {
    S.FootnoteParts.push_back(FootnotePart{rp.pagenr + k, &footnote, anchor, k});
    // Pages already begun (the flow went on past them) show their part now.
    if (rp.pagenr + k <= S.Touched) ShowFootnotePart(S.FootnoteParts.back());
  }
  return true;
}

std::int32_t TVoSTDRTFBlockFormatter::UsedOnPage(const TReformatProp& rp) {
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  if (S.Special || page.ColumnCount() < 2) return rp.YOff;
  const std::int32_t top = Rect(rp).Y;
  std::int32_t used = rp.YOff;
  for (std::int32_t i = 0; i < page.LineCount(); ++i) {
    const TVoVirtPageImageLineRef& l = page.LineRef(i);
    used = std::max(used, l.Y + l.h - top);
  }
  return used;
}

void TVoSTDRTFBlockFormatter::ShowFootnoteParts(std::int32_t page) {
  for (const FootnotePart& f : S.FootnoteParts)
    if (f.Page == page) ShowFootnotePart(f);
}

void TVoSTDRTFBlockFormatter::ShowFootnotePart(const FootnotePart& f) {
  IVoFormatPage& p = S.Pages->GetPages(f.Page);
  const std::int32_t h = p.InsertFootnotePart(*f.Block, f.Anchor, f.Part);
  TVoFormatPageState& st = p.State();
  st._NoFurtherFootnote = true;
  st._ReservedAreaAtBottom += h;
}

}  // namespace folion::wp
