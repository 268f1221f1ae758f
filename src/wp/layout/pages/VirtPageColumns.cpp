// Column sets within a page and balancing them.

#include "wp/layout/pages/VirtPage.h"

#include "wp/layout/pages/PageLimits.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"

#include <algorithm>
#include <limits>

namespace folion::wp {

namespace {
using pagelimits::kMaxColumns;
// The int32 maximum stands for "no limit", both for a height given in twips and for the rest
// handed back in frmColumns_y_rest.
constexpr std::int32_t kUnlimited = std::numeric_limits<std::int32_t>::max();
}  // namespace

// Closes the running column set at its lowest placed line, trims the set's trailing rectangles
// that stayed empty, then appends n column rectangles side by side across the text width. Returns
// the index of the first new rectangle, or -1 when the column count would not change.
std::int32_t TVoVirtPage::SetHorzColumns(std::int32_t Y, std::int32_t ColumnCount, std::int32_t columnGapTW,
                                         std::int32_t MaxHTw, std::int32_t& frmColumns_y_rest, std::int32_t Flags) {
  // This stays unlimited unless a height limit exceeds the room left on this page; in that case it
  // receives the twips that carry over.
  frmColumns_y_rest = kUnlimited;
  // Requests of 0 or less become one column, so asking again for the running count returns -1 and
  // no rectangle changes.
  const std::int32_t n = std::clamp(ColumnCount, 1, kMaxColumns);
  if (ColumnCount <= 0 && _LastColumnCount == 1) return -1;
  if (n == _LastColumnCount) return -1;

  // Close the running set where the new one starts, never above a line already placed.
  std::int32_t closeY = Y;
  // Every placed line on the page is scanned, so closeY ends at the lowest line bottom, or at Y if
  // Y is lower.
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    closeY = std::max(closeY, l.Y + l.h);
  }
  // Clamping keeps a stale set start from indexing past the rectangle list.
  const std::int32_t first = std::clamp(FCurSetFirstRect, 0, GetFreeRectCount());
  // Room below: the text area's bottom less the footnotes. Not the running set's bottom: a
  // balanced set is closed at its text, and the room under it is the new set's.
  std::int32_t reserve = 0;
  // The sum matches ReserveFootnoteRoom: footnote heights plus a gap of a thirtieth of an inch
  // when any exist, e.g. 3 px at 96 pixels per inch.
  for (std::int32_t i : _BottomLines)
    if (const auto* f = GetRTFData(i)) reserve += f->h;
  if (!_BottomLines.empty()) reserve += FYPixelsPerInch / 30;
  const std::int32_t bottom = FMarginTop + Fmaxy_on_page_possible - reserve;
  // Rectangles below the closing line that received nothing are not reached any more.
  while (GetFreeRectCount() > first + 1) {
    const auto& r = FFreePageRects.back();
    if (r.Y < closeY || r.LineCount > 0) break;
    FFreePageRects.pop_back();
  }
  for (std::int32_t i = first; i < GetFreeRectCount(); ++i) {
    auto& r = FFreePageRects[static_cast<std::size_t>(i)];
    // Each rectangle of the closed set is cut to end at closeY, never taller than before. Setting
    // maxhmax too stops a later ReserveFootnoteRoom from growing it back.
    const std::int32_t h = std::clamp(closeY - r.Y, 0, std::max(0, r.maxh));
    r.h = r.maxh = r.maxhmax = h;
  }

  const std::int32_t textW = std::max(0, TextWidth());
  const std::int32_t gap = std::max(0, GapTwipsToPix(columnGapTW));
  // Example: width 600, gap 20, n 3 gives usable 560, colW 186 and leftover 2, so the columns get
  // 187, 187 and 186 and add up to usable.
  const std::int32_t usable = std::max(0, textW - gap * (n - 1));
  const std::int32_t colW = usable / n;
  std::int32_t leftover = usable - colW * n;

  const std::int32_t room = std::max(0, bottom - closeY);
  std::int32_t colH = room;
  bool limited = false;
  if (MaxHTw > 0 && MaxHTw != kUnlimited) {
    const std::int32_t hpx = TwipsToPixY(MaxHTw);
    if (hpx < room) {
      colH = hpx;
      limited = true;
    } else {
      // The sum is taken in 64 bits so a limit near the int32 maximum cannot overflow. Only a
      // positive rest is reported; otherwise the limit counts as unlimited.
      const std::int64_t restTw = static_cast<std::int64_t>(MaxHTw) - PixToTwipsY(room);
      frmColumns_y_rest = restTw > 0 ? static_cast<std::int32_t>(restTw) : kUnlimited;
    }
  }

  // Each multi-column set gets a new id from the running maximum. A one-column set is set 0, which
  // BalanceColumns skips.
  if (n > 1) _Curr_Column_Set = ++_Curr_Column_Set_Max;
  else _Curr_Column_Set = 0;
  _LastColumnCount = n;

  // This is the index the first new column rectangle will get.
  const std::int32_t result = GetFreeRectCount();
  std::int32_t x = FMarginLeft;
  for (std::int32_t i = 1; i <= n; ++i) {
    TVoVirtPagePrintRect r;
    r.x = x;
    r.Y = closeY;
    r.w = colW + (leftover > 0 ? 1 : 0);
    if (leftover > 0) --leftover;
    r.maxh = colH;
    // ReserveFootnoteRoom sets maxh to maxhmax less the reserve, so it gives back colH.
    r.maxhmax = colH + reserve;  // footnotes added later reduce it again from here
    // Columns are numbered from 1 within the set; 0 marks a single-column set.
    r.IsColumn = n > 1 ? i : 0;
    r.columnflags = Flags;
    x += r.w + gap;
    // The call appends an entry, and r then replaces it whole.
    AddFrameRect(0, 0, 0, 0);
    FFreePageRects.back() = r;
  }
  // A capped set with at least half an inch of room below it gets a full-width rectangle for that
  // room, flagged with bit 1 added to Flags.
  if (limited && room - colH >= FYPixelsPerInch / 2) {
    const std::int32_t idx = AddFrameRect(FMarginLeft, closeY + colH, textW, room - colH);
    FFreePageRects[static_cast<std::size_t>(idx)].Flags = Flags | 1;
  }
  // The next SetHorzColumns and BalanceColumns read the set's start from here.
  FCurSetFirstRect = result;
  return result;
}

// Moves the current set's lines so each column holds about an equal share of their height, then
// cuts every column to the tallest result. Returns that height and sets y to the set's new bottom;
// returns 0 and changes nothing when balancing is off or not worth it.
std::int32_t TVoVirtPage::BalanceColumns(std::int32_t& y, bool end_of_page) {
  (void)end_of_page;
  if (defcolmode & 1) return 0;
  if (FOwner &&
      FOwner->DataCollection().FFormatOptionsEx2.contains(TVoFormatOptionEx2::voDisableBalancedColumns))
    return 0;
  if (_Curr_Column_Set == 0 || _Curr_Column_Set == _Curr_DisableBalanceForThisSet || _LastColumnCount < 2) return 0;

  // The set's columns: the rectangles from the set's first on that are columns.
  std::vector<std::int32_t> cols;
  // Non-column rectangles in the set's range are skipped. colOf gives a rectangle's position in
  // cols, or -1 when it is not one of them.
  for (std::int32_t i = std::max(0, FCurSetFirstRect); i < GetFreeRectCount(); ++i)
    if (FFreePageRects[static_cast<std::size_t>(i)].IsColumn > 0) cols.push_back(i);
  if (cols.size() < 2) return 0;
  const auto colOf = [&](std::int32_t rect) -> std::int32_t {
    for (std::size_t c = 0; c < cols.size(); ++c)
      if (cols[c] == rect) return static_cast<std::int32_t>(c);
    return -1;
  };

  std::vector<std::int32_t> lines;
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    if (l.column_set != _Curr_Column_Set || colOf(l.rectset_nr) < 0) continue;
    lines.push_back(i);
    sum += l.h;
  }
  if (lines.empty()) return 0;
  // target is the mean height per column; e.g. 900 px of lines in 3 columns gives 300.
  const std::int32_t target = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(cols.size()));

  const auto& last = FFreePageRects[static_cast<std::size_t>(cols.back())];
  std::int32_t lastUsed = 0;
  for (std::int32_t i : lines) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    // lastUsed is how far the last column's lines reach below its top.
    if (l.rectset_nr == cols.back()) lastUsed = std::max(lastUsed, l.Y + l.h - last.Y);
  }
  // Balancing needs more than half an inch to spare. Example at 96 pixels per inch: maxh 800,
  // lastUsed 100 and target 300 leave 400, more than 48, so it goes on.
  if ((last.maxh - lastUsed) - target <= FYPixelsPerInch / 2) return 0;

  // Adding this twentieth of an inch to each fill makes a column break a little before it reaches
  // target.
  const std::int32_t slack = FYPixelsPerInch / 20;
  std::size_t col = 0;
  std::int32_t delta = 0;  // vertical shift of the lines in the current column
  bool firstInCol = true;
  std::int32_t maxFill = 0;
  for (std::int32_t i : lines) {
    auto& l = fLineRes[static_cast<std::size_t>(i)];
    const auto& colRect = FFreePageRects[static_cast<std::size_t>(cols[col])];
    std::int32_t newY = l.Y + delta;
    // The first line of a column goes to the column's top, and delta shifts the lines after it by
    // the same amount, so their spacing stays.
    if (firstInCol) {
      delta = colRect.Y - l.Y;
      newY = colRect.Y;
    }
    const std::int32_t fill = newY - colRect.Y + l.h + l.extrah + slack;
    // Table records stay with the line before them; the last column takes whatever is left.
    const bool mayBreak = !firstInCol && (l.lineflags & lf::IsTableOrCell) == 0 && col + 1 < cols.size();
    if (mayBreak && fill > target) {
      ++col;
      const auto& next = FFreePageRects[static_cast<std::size_t>(cols[col])];
      delta = next.Y - l.Y;
      newY = next.Y;
    }
    const auto& dest = FFreePageRects[static_cast<std::size_t>(cols[col])];
    const std::int32_t oldRect = l.rectset_nr;
    // A line that changes column keeps its offset within the column: x moves by the distance
    // between the columns, and the line count moves with it.
    if (oldRect != cols[col]) {
      l.x += dest.x - FFreePageRects[static_cast<std::size_t>(oldRect)].x;
      --FFreePageRects[static_cast<std::size_t>(oldRect)].LineCount;
      ++FFreePageRects[static_cast<std::size_t>(cols[col])].LineCount;
      l.rectset_nr = static_cast<std::uint16_t>(cols[col]);
    }
    l.Y = newY;
    firstInCol = false;
    // maxFill is measured from each column's own top, so columns with different tops compare
    // fairly.
    maxFill = std::max(maxFill, l.Y + l.h + l.extrah - dest.Y);
  }
  std::int32_t top = FFreePageRects[static_cast<std::size_t>(cols.front())].Y;
  for (std::int32_t c : cols) {
    auto& r = FFreePageRects[static_cast<std::size_t>(c)];
    r.h = r.maxh = r.maxhmax = maxFill;
    top = std::min(top, r.Y);
  }
  // The last printed position can only move up here, to the set's new bottom.
  FLastPrintedYPos = std::min(FLastPrintedYPos, top + maxFill);
  y = top + maxFill;
  return maxFill;
}

// Height from the top of the highest rectangle holding a line of the set down to the lowest line
// bottom. Returns 0 when no such line has a rectangle.
std::int32_t TVoVirtPage::GetColumnHeight(std::int32_t ColumnSet) const {
  std::int32_t top = std::numeric_limits<std::int32_t>::max(), bottom = 0;
  for (std::int32_t i = 0; i < iLineResCount; ++i) {
    const auto& l = fLineRes[static_cast<std::size_t>(i)];
    if (l.column_set != ColumnSet) continue;
    if (const auto* r = FreeRect(l.rectset_nr)) top = std::min(top, r->Y);
    bottom = std::max(bottom, l.Y + l.h);
  }
  return top == std::numeric_limits<std::int32_t>::max() ? 0 : std::max(0, bottom - top);
}

}  // namespace folion::wp
