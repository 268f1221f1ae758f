// Page geometry, line records and print rectangles.

#include "wp/layout/pages/VirtPage.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/PageLimits.h"
#include "wp/layout/pages/VirtPageList.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "platform/core/Assert.h"
#include "platform/core/InputLimits.h"

#include <algorithm>
#include <limits>
#include <string>

namespace folion::wp {

namespace {

using pagelimits::kMaxColumns;
using pagelimits::kMaxFreeRects;

// Multiplies in 64 bits and divides, truncating toward zero, then clamps to the int32 range; a
// zero divisor gives 0 rather than trapping. For example, 1440 twips at 96 ppi gives 1440 * 96 /
// 1440 = 96 pixels.
std::int32_t mulDiv(std::int64_t v, std::int64_t mul, std::int64_t div) noexcept {
  if (div == 0) return 0;
  const std::int64_t r = v * mul / div;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TVoVirtPage::TVoVirtPage(TVoRTFDataBlock* owner, TVoVirtPageList* list) : FOwner(owner), FList(list) {}

std::int32_t TVoVirtPage::TwipsToPixX(std::int64_t tw) const noexcept { return mulDiv(tw, FXPixelsPerInch, 1440); }
std::int32_t TVoVirtPage::TwipsToPixY(std::int64_t tw) const noexcept { return mulDiv(tw, FYPixelsPerInch, 1440); }
std::int32_t TVoVirtPage::PixToTwipsX(std::int64_t px) const noexcept { return mulDiv(px, 1440, FXPixelsPerInch); }
std::int32_t TVoVirtPage::PixToTwipsY(std::int64_t px) const noexcept { return mulDiv(px, 1440, FYPixelsPerInch); }

void TVoVirtPage::Init(std::int32_t logPageNr, std::int32_t XPixelsPerInch, std::int32_t YPixelsPerInch,
                       std::int32_t WidthTW, std::int32_t HeightTW, std::int32_t marginleft, std::int32_t margintop,
                       std::int32_t marginright, std::int32_t marginbottom, std::int32_t frmColumns_y,
                       std::int32_t ColCount, std::int32_t colflags, std::int32_t columnGapTW) {
  (void)logPageNr;
  // Resolutions are fixed before any conversion below, because the TwipsToPix helpers read them; a
  // zero or negative resolution falls back to 96.
  FXPixelsPerInch = XPixelsPerInch > 0 ? XPixelsPerInch : 96;
  FYPixelsPerInch = YPixelsPerInch > 0 ? YPixelsPerInch : 96;
  FPageWidth = std::max(0, WidthTW);
  FPageHeight = std::max(0, HeightTW);
  FPageMarginLeft = std::max(0, marginleft);
  FPageMarginTop = std::max(0, margintop);
  FPageMarginRight = std::max(0, marginright);
  FPageMarginBottom = std::max(0, marginbottom);
  // Pixel sizes come from the clamped twips, so a US-letter width of 12240 twips at 96 ppi becomes
  // 816 pixels.
  FWidth = TwipsToPixX(FPageWidth);
  FHeight = TwipsToPixY(FPageHeight);
  FMarginLeft = TwipsToPixX(FPageMarginLeft);
  FMarginRight = TwipsToPixX(FPageMarginRight);
  FMarginTop = TwipsToPixY(FPageMarginTop);
  FMarginBottom = TwipsToPixY(FPageMarginBottom);

  // Margins larger than the paper would make the text area negative; it is clamped to 0, so the
  // rectangles built below are empty rather than inverted.
  const std::int32_t textW = std::max(0, TextWidth());
  const std::int32_t textH = std::max(0, TextAreaHeight());
  FFreePageRects.clear();
  _Curr_Column_Set = 0;
  _Curr_Column_Set_Max = 0;
  FCurSetFirstRect = 0;
  // A column count of zero or less gives one text area, and counts above kMaxColumns are capped.
  const std::int32_t n = std::clamp(ColCount, 1, kMaxColumns);
  _LastColumnCount = n;
  // The single-area case leaves the column set at 0 and IsColumn unset, so lines added later are
  // stamped with set 0.
  if (n == 1) {
    TVoVirtPagePrintRect r;
    r.x = FMarginLeft;
    r.Y = FMarginTop;
    r.w = textW;
    r.maxh = r.maxhmax = textH;
    FFreePageRects.push_back(r);
  } else {
    // The set counters were reset above, so the first multi-column set on a fresh page is numbered
    // 1.
    _Curr_Column_Set = ++_Curr_Column_Set_Max;
    const std::int32_t gap = std::max(0, GapTwipsToPix(columnGapTW));
    // Example: textW 600 px, gap 720 twips = 48 px at 96 ppi, and n = 2 give colW (600 - 48) / 2 =
    // 276. The columns then start at FMarginLeft and at FMarginLeft + 324.
    const std::int32_t colW = std::max(0, (textW - gap * (n - 1)) / n);
    // A limited set carried over from the page before: its columns take what it has left and
    // the rest of the text area lies below them at full width.
    std::int32_t colH = textH;
    // The int32 maximum acts like zero here: neither limits the columns, so they span the whole
    // text height.
    if (frmColumns_y > 0 && frmColumns_y != std::numeric_limits<std::int32_t>::max())
      colH = std::min(textH, TwipsToPixY(frmColumns_y));
    for (std::int32_t i = 1; i <= n; ++i) {
      TVoVirtPagePrintRect r;
      r.x = FMarginLeft + (i - 1) * (colW + gap);
      r.Y = FMarginTop;
      r.w = colW;
      r.maxh = r.maxhmax = colH;
      r.IsColumn = i;
      r.columnflags = colflags;
      FFreePageRects.push_back(r);
    }
    // The leftover band below a limited set is marked with Flags = 1 and has no column number.
    if (colH < textH) {
      TVoVirtPagePrintRect r;
      r.x = FMarginLeft;
      r.Y = FMarginTop + colH;
      r.w = textW;
      r.maxh = r.maxhmax = textH - colH;
      r.Flags = 1;
      FFreePageRects.push_back(r);
    }
  }
  Fmaxy_on_page_possible = textH;
  Fmaxy_on_page = 0;
  fLineRes.clear();
  iLineResCount = 0;
  FLastPrintedYPos = 0;
  FLastPrintedXPos = 0;
}

// --- lines ---

std::int32_t TVoVirtPage::AddLine(const TVoVirtPageImageLineRef& lineData, std::int32_t rectnr) {
  // Records beyond iLineResCount are stale leftovers from earlier passes or rollbacks. They are
  // overwritten in place, and the vector only grows when every slot is in use.
  if (static_cast<std::size_t>(iLineResCount) >= fLineRes.size()) {
    // The page's records are not chained by index from outside, so they may move.
    fLineRes.resize(fLineRes.size() + LineGrowStep);
  }
  TVoVirtPageImageLineRef& rec = fLineRes[static_cast<std::size_t>(iLineResCount)];
  rec = lineData;
  rec.column_set = static_cast<std::uint16_t>(_Curr_Column_Set);
  // A negative rectangle number is stored as 0 but counted against no rectangle.
  rec.rectset_nr = static_cast<std::uint16_t>(std::max(0, rectnr));
  if (rectnr >= 0 && rectnr < GetFreeRectCount()) ++FFreePageRects[static_cast<std::size_t>(rectnr)].LineCount;
  FLastPrintedYPos = std::max(FLastPrintedYPos, rec.Y + rec.h);
  FLastPrintedXPos = std::max(FLastPrintedXPos, rec.x + rec.w);
  // Returns the new record's index, then advances the count.
  return iLineResCount++;
}

std::int32_t TVoVirtPage::AddLine(std::int32_t RectNr, TParagraph* aPar, std::int32_t aLinNr, std::int32_t x,
                                  std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t txoff) {
  if (!(x >= 0 && x < MaxLineCoordinate && y > 0 && y < MaxLineCoordinate)) {
    const std::string msg = "Wrong X or Y values:" + std::to_string(x) + ";" + std::to_string(y);
    raiseAssertion("0 <= x < 32000 && 0 < y < 32000", msg.c_str(), __FILE__, __LINE__);
  }
  TVoVirtPageImageLineRef rec;
  rec.Par = aPar;
  // The line number is clamped to fit the 16-bit LineNr field.
  rec.LineNr = static_cast<std::uint16_t>(std::clamp(aLinNr, 0, 0xFFFF));
  rec.x = x;
  rec.Y = y;
  rec.w = w;
  rec.h = h;
  rec.txoff = txoff;
  return AddLine(rec, RectNr);
}

bool TVoVirtPage::GetLine(std::int32_t index, TVoVirtPageImageLineRef& lineData) const {
  const TVoVirtPageImageLineRef* l = Line(index);
  if (!l) return false;
  lineData = *l;
  return true;
}

// The bounds come from iLineResCount, not from the vector size, so stale spare records are never
// handed out.
const TVoVirtPageImageLineRef* TVoVirtPage::Line(std::int32_t index) const {
  if (index < 0 || index >= iLineResCount) return nullptr;
  return &fLineRes[static_cast<std::size_t>(index)];
}

TVoVirtPageImageLineRef* TVoVirtPage::LineMutable(std::int32_t index) {
  if (index < 0 || index >= iLineResCount) return nullptr;
  return &fLineRes[static_cast<std::size_t>(index)];
}

std::int32_t TVoVirtPage::GetLineTotalHeight() const {
  std::int32_t total = 0;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    // Records flagged IsTableOrCell are left out of the sum.
    if ((l.lineflags & lf::IsTableOrCell) == 0) total += l.h;
  }
  return total;
}

// Rollback runs in two steps. First, each dropped record's rectangle loses one from its line
// count; the code skips rectangles no longer present and never goes below zero. Second, the last
// printed positions are rebuilt from the records that remain, because a dropped record may have
// set them.
void TVoVirtPage::SetLineCount(std::int32_t n) {
  n = std::max(0, n);
  if (n >= iLineResCount) return;
  for (std::int32_t i = n; i < iLineResCount; ++i) {
    const std::int32_t r = fLineRes[static_cast<std::size_t>(i)].rectset_nr;
    if (r < GetFreeRectCount() && FFreePageRects[static_cast<std::size_t>(r)].LineCount > 0)
      --FFreePageRects[static_cast<std::size_t>(r)].LineCount;
  }
  iLineResCount = n;
  FLastPrintedYPos = 0;
  FLastPrintedXPos = 0;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    FLastPrintedYPos = std::max(FLastPrintedYPos, l.Y + l.h);
    FLastPrintedXPos = std::max(FLastPrintedXPos, l.x + l.w);
  }
}

std::int32_t TVoVirtPage::LineNrFromParLin(const TParagraph* par, std::int32_t line) const {
  if (!par) return -1;
  // The paragraph remembers where its line went; check that before scanning.
  if (line >= 0 && line < par->LineCount()) {
    // PageLineNr is stored one-based; a stored 0 becomes -1, which Line rejects. The hint may be
    // stale or from another page, so it is used only when the record really belongs to this
    // paragraph and line.
    const std::int32_t hint = par->Lines[static_cast<std::size_t>(line)].PageLineNr - 1;
    if (const auto* l = Line(hint); l && l->Par == par && l->LineNr == line) return hint;
  }
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    if (l.Par == par && l.LineNr == line) return i;
  }
  return -1;
}

// This rescans every record and overwrites FLastPrintedYPos, replacing any value set through
// SetLastPrintedYPos.
std::int32_t TVoVirtPage::TextHeight() {
  std::int32_t y = 0;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    y = std::max(y, l.Y + l.h);
  }
  FLastPrintedYPos = y;
  return y;
}

bool TVoVirtPage::ReduceMaxY(std::int32_t maxy) {
  bool cut = false;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    auto& l = fLineRes[static_cast<std::size_t>(i)];
    // A line straddling maxy is shortened, for example Y 90, h 20, maxy 100 gives h 10. A line
    // starting at or below maxy gets height 0. Lines already of height 0 are skipped.
    if (l.h > 0 && l.Y + l.h > maxy) {
      l.h = l.Y < maxy ? maxy - l.Y : 0;
      cut = true;
    }
  }
  return cut;
}

// --- print rectangles ---

TVoVirtPagePrintRect* TVoVirtPage::GetFreeRect(std::int32_t index) {
  if (index < 0) return nullptr;
  // The limit is checked against index + 1 before the vector grows, so the resize never exceeds
  // kMaxFreeRects entries.
  InputLimits::check(static_cast<std::uint64_t>(index) + 1, kMaxFreeRects, "kMaxFreeRects", "print rectangles of a page");
  if (index >= GetFreeRectCount()) FFreePageRects.resize(static_cast<std::size_t>(index) + 1);
  return &FFreePageRects[static_cast<std::size_t>(index)];
}

const TVoVirtPagePrintRect* TVoVirtPage::FreeRect(std::int32_t index) const {
  if (index < 0 || index >= GetFreeRectCount()) return nullptr;
  return &FFreePageRects[static_cast<std::size_t>(index)];
}

void TVoVirtPage::SetFreeRectCount(std::int32_t n) {
  n = std::clamp(n, 0, kMaxFreeRects);
  FFreePageRects.resize(static_cast<std::size_t>(n));
  // Keeps the running set's first rectangle inside the new range; with n = 0 it becomes 0.
  FCurSetFirstRect = std::min(FCurSetFirstRect, std::max(0, n - 1));
}

std::int32_t TVoVirtPage::AddFrameRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  InputLimits::check(static_cast<std::uint64_t>(GetFreeRectCount()) + 1, kMaxFreeRects, "kMaxFreeRects",
                     "print rectangles of a page");
  // Frame rectangles get zero-clamped width and height, with maxh and maxhmax both set to the
  // height; they carry no column number.
  TVoVirtPagePrintRect r;
  r.x = x;
  r.Y = y;
  r.w = std::max(0, w);
  r.maxh = r.maxhmax = std::max(0, h);
  FFreePageRects.push_back(r);
  return GetFreeRectCount() - 1;
}

// --- queries ---

std::int32_t TVoVirtPage::FindFirstTextLine() const {
  for (std::int32_t i = 0; i < iLineResCount; ++i)
    if ((fLineRes[static_cast<std::size_t>(i)].lineflags & lf::IsTableOrCell) == 0) return i;
  return -1;
}

std::int32_t TVoVirtPage::FindLastTextLine() const {
  for (std::int32_t i = iLineResCount - 1; i >= 0; --i)
    if ((fLineRes[static_cast<std::size_t>(i)].lineflags & lf::IsTableOrCell) == 0) return i;
  return -1;
}

std::int32_t TVoVirtPage::FindPar(const TParagraph* par) const {
  if (!par) return -1;
  for (std::int32_t i = 0; i < iLineResCount; ++i)
    if (fLineRes[static_cast<std::size_t>(i)].Par == par) return i;
  return -1;
}

std::int32_t TVoVirtPage::FindLineXY(std::int32_t x, std::int32_t Y, bool OnlyTextIgnoreX) {
  // The snapping distance is ppi / 25 pixels, for example 3 at 96 ppi.
  const std::int32_t near = FYPixelsPerInch / 25;
  std::int32_t cell = -1, nearest = -1, nearestDist = std::numeric_limits<std::int32_t>::max();
  std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  for (std::int32_t i = 0; i < iLineResCount; ++i)
    lowest = std::max(lowest, fLineRes[static_cast<std::size_t>(i)].Y + fLineRes[static_cast<std::size_t>(i)].h);
  // The lowest bottom is taken over all records, inactive ones included.
  _FindLineXYBelowText = iLineResCount > 0 && Y >= lowest;
  // The scan runs backwards, so among overlapping records the later one wins. Precedence is: a
  // text line containing Y returns at once, then the first cell met containing Y, then, only with
  // OnlyTextIgnoreX, the nearest text line within the snapping distance.
  for (std::int32_t i = iLineResCount - 1; i >= 0; --i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    if (l.lineflags & lf::lfInactive) continue;
    if (l.Par && l.Par->prop.has(paprInActive)) continue;
    const bool tableRec = (l.lineflags & lf::IsTableOrCell) != 0;
    const bool cellRec = tableRec && (l.lineflags & lf::IsCell) != 0;
    if (tableRec && !cellRec) continue;
    if (!OnlyTextIgnoreX && (x < l.x || x > l.x + l.w)) continue;
    if (Y >= l.Y && Y < l.Y + l.h) {
      if (!cellRec) return i;
      if (cell < 0) cell = i;
      continue;
    }
    // The distance below a line counts from its bottom plus one. For a line with Y 80, h 20, a
    // point at Y 100 is at distance 1.
    const std::int32_t dist = Y < l.Y ? l.Y - Y : Y - (l.Y + l.h) + 1;
    if (!cellRec && dist <= near && dist < nearestDist) {
      nearest = i;
      nearestDist = dist;
    }
  }
  if (cell >= 0) return cell;
  if (OnlyTextIgnoreX) return nearest;
  return -1;
}

std::int32_t TVoVirtPage::GetPageNr() const {
  // An explicit page number overrides everything else.
  if (FPagenrAsDefined != 0) return FPagenrAsDefined;
  // Body pages and ownerless pages number themselves from FRTFPageNr.
  if (!FOwner || FOwner->Kind() == TVoPagePropertyKind::voIsBody) return FRTFPageNr + 1;
  const TVoRTFDataCollectionBase& doc = FOwner->DataCollection();
  // Other blocks, such as headers, take the number of the body page being painted. When nothing is
  // being painted, they take the body's page count, and failing that their own number.
  if (doc.FCurrentPaintPage >= 0) return doc.FCurrentPaintPage + 1;
  if (TVoRTFDataBlock* body = doc.Body())
    if (const TVoVirtPageList* pages = FindPagesOf(*body)) return pages->GetPageCount();
  return FRTFPageNr + 1;
}

bool TVoVirtPage::IsLastPage() const {
  // A page with no list, or not found in its list, counts as the last page.
  if (!FList) return true;
  const std::int32_t i = FList->IndexOf(this);
  return i < 0 || i == FList->GetPageCount() - 1;
}

void TVoVirtPage::LineCallback(const TLineCallback& CallBack, bool CellsOnly) {
  if (!CallBack) return;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    // The callback receives a copy of the record, so changes made through the page during the call
    // do not alter the line it is given.
    const TVoVirtPageImageLineRef line = fLineRes[static_cast<std::size_t>(i)];
    if (CellsOnly && (line.lineflags & lf::IsTableOrCell) == 0) continue;
    if (!CallBack(*this, i, line)) return;
  }
}

}  // namespace folion::wp
