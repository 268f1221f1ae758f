/*
 * Builds and arranges the desktop of pages shown in a window. InitializePaintPagesFrom turns page
 * geometries and host-supplied pages into the _PaintPages list at screen resolution.
 * ReorderPaintPages then sizes each entry at the arrangement resolution, picks a column count and
 * a zoom, and writes each page's Left/Top/Right/Bottom and the desktop size. PageToWindow and
 * WindowToPage map page layout pixels through those rectangles, the zoom and the scroll offsets.
 * All steps share _PaintPages and FDesktopCurrentZoom, so the list is built, then reordered, then
 * used to map points.
 */
#include "wp/render/engine/EngineEdit.h"

#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/render/engine/EngineUnits.h"

#include <algorithm>
#include <cmath>

namespace folion::wp {

using platform::gfx::Point;

namespace {
// Truncates toward zero first, so voRoundScaled only clamps to the 32-bit range and turns NaN into
// 0; e.g. 2.9 gives 2 and -2.9 gives -2.
std::int32_t trunc32(double v) { return voRoundScaled(std::trunc(v)); }
}  // namespace

// Zoom is a percentage; 0 or below is stored as 1 so later scaling by FZooming / 100 never reaches
// zero.
void TVoRTFEngineEdit::SetZooming(std::int32_t Value) { FZooming = std::max(Value, 1); }

std::int32_t TVoRTFEngineEdit::GetCurrentXPixelsPerInch() const noexcept {
  // A stored value of 0 or below means none was set, and the format resolution is used instead.
  return FCurrentXPixelsPerInch > 0 ? FCurrentXPixelsPerInch : FormatXPixelsPerInch();
}

std::int32_t TVoRTFEngineEdit::GetCurrentYPixelsPerInch() const noexcept {
  return FCurrentYPixelsPerInch > 0 ? FCurrentYPixelsPerInch : FormatYPixelsPerInch();
}

std::int32_t TVoRTFEngineEdit::ArrangementPixelsPerInch() const noexcept {
  // The monitor resolution is used only when it is known (above 0) and the view option asks to
  // adapt zooming to it; otherwise ScreenPixelsPerInch is returned.
  if (FMonitorYPixelsPerInch > 0 && FViewOptionsEx2.contains(TVoViewOptionEx2::voAdaptZoomingToMonitorRes))
    return FMonitorYPixelsPerInch;
  return ScreenPixelsPerInch();
}

// Takes page size and margins from the document header, with HasPage false, for host and padding
// pages that have no document page; LastPrintedYPos stays 0, so such pages get no text height.
TVoPageGeometry TVoRTFEngineEdit::DefaultPageGeometry() {
  TTextHeader& h = RTFData().Header();
  TVoPageGeometry g;
  g.HasPage = false;
  g.WidthTw = h.PageWidth();
  g.HeightTw = h.PageHeight();
  g.MarginLeftTw = h.LeftMargin();
  g.MarginRightTw = h.RightMargin();
  g.MarginTopTw = h.TopMargin();
  g.MarginBottomTw = h.BottomMargin();
  g.YPixelsPerInch = FormatYPixelsPerInch();
  return g;
}

void TVoRTFEngineEdit::InitializePaintPages() { InitializePaintPagesFrom(PageGeometries()); }

// Makes one paint page per desktop slot, then pads with default pages until PageMinCount and
// PageMultiplicator are met, stopping at PageMaxCount; finally stacks the pages to set each Top.
void TVoRTFEngineEdit::InitializePaintPagesFrom(const std::vector<TVoPageGeometry>& pages) {
  _PaintPages.clear();
  PageOverflow = false;
  FTextHeight = FTextWidth = FPaintPagesHeight = 0;
  const std::int32_t count = static_cast<std::int32_t>(pages.size());
  std::int32_t first = 0, last = count;  // page indices shown, [first, last)
  // In single-page mode the page is FLastSetPageNumber, else when only one page is displayed it is
  // FDisplayOnlyPage; either is clamped into range, e.g. 7 with 3 pages shows index 2.
  if (count > 0 && (FSinglePageMode || FDisplayOnlyOnePage)) {
    first = std::clamp(FSinglePageMode ? FLastSetPageNumber : FDisplayOnlyPage, 0, count - 1);
    last = first + 1;
  }
  const std::int32_t S = ScreenPixelsPerInch();
  const TVoPageGeometry fallback = DefaultPageGeometry();
  // 0 and 1 both mean no rounding up; padding stops only once the page count is a multiple of
  // this.
  const std::int32_t multiple = std::max(PageMultiplicator, 1);
  // The sequence of the desktop: document pages with the host's pages placed by their rules.
  struct Slot {
    std::int32_t index = -1;  // page of `pages`, -1 for a host or padding page
    const TVoExternPageRef* host = nullptr;
  };
  std::vector<Slot> slots;
  // Calls add for each host page with the given rule, in FExternPageRefs order; a position below 0
  // matches any position.
  const auto hostsWith = [&](TVoExternPageRule rule, std::int32_t position, auto&& add) {
    for (const TVoExternPageRef& r : FExternPageRefs)
      if (r.Rule == rule && (position < 0 || r.Position == position)) add(r);
  };
  const auto addHost = [&](const TVoExternPageRef& r) { slots.push_back({-1, &r}); };
  // Order matters: before-first hosts, then each shown page wrapped by its before/after hosts
  // (Position compared with the one-based i + 1), then after-last hosts; at-position hosts go in
  // last so their index counts all these slots.
  hostsWith(TVoExternPageRule::voepBeforeFirst, -1, addHost);
  for (std::int32_t i = first; i < last; ++i) {
    hostsWith(TVoExternPageRule::voepBeforePage, i + 1, addHost);
    slots.push_back({i, nullptr});
    hostsWith(TVoExternPageRule::voepAfterPage, i + 1, addHost);
  }
  hostsWith(TVoExternPageRule::voepAfterLast, -1, addHost);
  hostsWith(TVoExternPageRule::voepAtPosition, -1, [&](const TVoExternPageRef& r) {
    // A position outside the list is clamped, so a negative one goes first and one past the end is
    // appended; e.g. position 9 into 4 slots lands at index 4.
    const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(r.Position, 0, static_cast<std::int32_t>(slots.size())));
    slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(at), Slot{-1, &r});
  });
  const TVoExternPageRef* onEvery = nullptr;
  // Only the last on-every-page host is kept; it is attached to each document page in the loop
  // below and gets no slot of its own.
  hostsWith(TVoExternPageRule::voepOnEveryPage, -1, [&](const TVoExternPageRef& r) { onEvery = &r; });

  // k runs past the slot list to add padding pages; once slots are used up the loop stops when at
  // least PageMinCount pages exist and the count is a multiple of multiple, e.g. 5 slots with
  // multiple 2 give 6 pages, the last a padding page.
  for (std::size_t k = 0;; ++k) {
    const bool listed = k < slots.size();
    const std::int32_t shown = static_cast<std::int32_t>(_PaintPages.size());
    if (!listed && shown >= PageMinCount && shown % multiple == 0) break;
    // The maximum is checked before adding a page; PageOverflow is set only when listed slots were
    // still left, so stopping during padding is not overflow.
    if (PageMaxCount > 0 && shown >= PageMaxCount) {
      PageOverflow = listed;
      break;
    }
    // A slot past the list is a default one, index -1 and no host, so it becomes a padding page
    // with the default geometry.
    const Slot slot = listed ? slots[k] : Slot{};
    const bool real = slot.index >= 0;
    TVoPageGeometry g = real ? pages[static_cast<std::size_t>(slot.index)] : fallback;
    TVoRTFEnginePaintPages p;
    // RTFPageNr is one-based for document pages and 0 for host and padding pages.
    p.RTFPageNr = real ? slot.index + 1 : 0;
    p.Color = FPaperColor;
    // A slot's own host wins, and a document page without one takes the on-every-page host if any;
    // only non-document pages take the host's size, and only when both its width and height are
    // positive.
    if (const TVoExternPageRef* host = slot.host ? slot.host : (real ? onEvery : nullptr)) {
      p.ExternPageRef = host->Ref;
      p.DontFreeExternPageRef = host->DontFree;
      if (!real && host->WidthTw > 0 && host->HeightTw > 0) {
        g.WidthTw = host->WidthTw;
        g.HeightTw = host->HeightTw;
      }
    }
    std::int32_t w = g.WidthTw, h = g.HeightTw, ml = g.MarginLeftTw, mt = g.MarginTopTw, mr = g.MarginRightTw,
                 mb = g.MarginBottomTw;
    // The callback works on twips copies and may change host, watermark, colour, size and margins
    // before they are converted to pixels at S.
    if (OnInitPage) OnInitPage(*this, shown, p.RTFPageNr, p.ExternPageRef, p.WatermarkRef, p.Color, w, h, ml, mt, mr, mb);
    p.WidthTw = w;
    p.HeightTw = h;
    p.Width = voTwipsToPixels(w, S);
    p.Height = voTwipsToPixels(h, S);
    p.MarginLeft = voTwipsToPixels(ml, S);
    p.MarginTop = voTwipsToPixels(mt, S);
    p.MarginRight = voTwipsToPixels(mr, S);
    p.MarginBottom = voTwipsToPixels(mb, S);
    if (real) {
      // The lowest line is converted from the page's own resolution (S when it has none) to screen
      // pixels; LastPrintedYPos then excludes the top margin and is at least 0.
      p.RTFTextHeight = voConvertRes(g.LastPrintedYPos, g.YPixelsPerInch > 0 ? g.YPixelsPerInch : S, S);
      p.LastPrintedYPos = std::max(p.RTFTextHeight - p.MarginTop, 0);
    }
    FTextHeight += p.RTFTextHeight;
    // FTextWidth is the widest text area over all pages, padding and host pages included.
    FTextWidth = std::max(FTextWidth, p.Width - p.MarginLeft - p.MarginRight);
    _PaintPages.push_back(p);
  }
  std::int32_t top = 0;
  const bool normal = voIsNormalLayout(FLayoutMode);
  // Pages are stacked with no gaps: in normal layout each takes only its LastPrintedYPos, else its
  // full height; FPaintPagesHeight ends equal to the last page's Top plus its height.
  for (auto& p : _PaintPages) {
    p.Top = top;
    const std::int32_t h = normal ? p.LastPrintedYPos : p.Height;
    top += h;
    FPaintPagesHeight += h;
  }
}

// Works in the arrangement resolution R: margins and text heights stored in screen pixels (S) are
// converted to R, page sizes from twips; then columns and zoom are chosen, pages placed, the
// desktop size stored and OnAfterReorder called.
std::int32_t TVoRTFEngineEdit::ReorderPaintPages() {
  using L = TVoLayoutMode;
  using AZ = TVoAutoZoom;
  const std::int32_t R = ArrangementPixelsPerInch();
  const std::int32_t S = ScreenPixelsPerInch();
  const auto px = [R](std::int32_t tw) { return voTwipsToPixels(tw, R); };
  const L mode = FLayoutMode;
  const bool normal = voIsNormalLayout(mode);
  const bool gapLayout = voIsPageGapLayout(mode);
  const bool body = DisplaysPlainBody();

  // 1. Gaps and offsets.
  std::int32_t gapY = gapLayout ? px(FYPageGapBetween) : px(FYBetween);
  const std::int32_t gapX = px(FXBetween);
  std::int32_t xoff = px(FXOffset);
  const std::int32_t yoff = px(FYOffset);
  // With page numbers drawn in the gap, or automatic thumbnails, the vertical gap is widened: gap
  // layouts to at least 19 pixels, others to 22 when below 32.
  if (FViewOptions.contains(TVoViewOption::voShowPageNRinGap) ||
      (mode == L::voThumbNailView && FViewOptionsEx.contains(TVoViewOptionEx::voAutoThumbnailMode))) {
    if (gapLayout) gapY = std::max(gapY, 19);
    else if (gapY < 32) gapY = 22;
  }

  // 2. Visible size and flags per page, at R.
  struct Visible {
    std::int32_t w = 0, h = 0, ml = 0, mt = 0;
  };
  std::vector<Visible> vis(_PaintPages.size());
  double widest = 0, tallest = 0;
  for (std::size_t i = 0; i < _PaintPages.size(); ++i) {
    TVoRTFEnginePaintPages& p = _PaintPages[i];
    const std::int32_t W = px(p.WidthTw), H = px(p.HeightTw);
    const std::int32_t ml = voConvertRes(p.MarginLeft, S, R), mr = voConvertRes(p.MarginRight, S, R);
    const std::int32_t mt = voConvertRes(p.MarginTop, S, R), mb = voConvertRes(p.MarginBottom, S, R);
    const std::int32_t textH = voConvertRes(p.RTFTextHeight, S, R);
    const std::int32_t lastY = voConvertRes(p.LastPrintedYPos, S, R);
    // The body height is the last printed line when known, else the page height without top and
    // bottom margins.
    const std::int32_t bodyH = lastY > 0 ? lastY : H - mt - mb;
    Visible& v = vis[i];
    v.ml = ml;
    v.mt = mt;
    // The three modes are cleared first so each pass sets them anew for the current layout mode.
    p.Modes.exclude(TVoPaintPageMode::voNoXMargins);
    p.Modes.exclude(TVoPaintPageMode::voNoYMargins);
    p.Modes.exclude(TVoPaintPageMode::voUseTextHeight);
    if (normal) {
      v.w = W - ml - mr;
      v.h = body ? bodyH : (textH > 0 ? textH : H);
      p.Modes.include(TVoPaintPageMode::voNoXMargins);
      if (body) p.Modes.include(TVoPaintPageMode::voNoYMargins);
      p.Modes.include(TVoPaintPageMode::voUseTextHeight);
    } else if (mode == L::volayPageGap) {
      v.w = W - ml - mr;
      v.h = textH > 0 ? textH : H;
      p.Modes.include(TVoPaintPageMode::voNoXMargins);
      p.Modes.include(TVoPaintPageMode::voUseTextHeight);
    } else if (mode == L::volayExtendedPageGap) {
      v.w = W;
      v.h = body ? bodyH : (textH > 0 ? textH : H);
      if (body) p.Modes.include(TVoPaintPageMode::voNoYMargins);
      p.Modes.include(TVoPaintPageMode::voUseTextHeight);
    } else if (mode == L::volayShrunkenLayout) {
      v.w = W;
      v.h = H - mt - mb;
      p.Modes.include(TVoPaintPageMode::voNoYMargins);
    } else {
      v.w = W;
      v.h = H;
    }
    // Each visible size is at least 1 pixel, so with any page widest and tallest are positive and
    // the zoom divisions below have nonzero divisors.
    v.w = std::max(v.w, 1);
    v.h = std::max(v.h, 1);
    widest = std::max<double>(widest, v.w);
    tallest = std::max<double>(tallest, v.h);
  }
  // Reached only with no pages; the header page size then stands in, at least 1 pixel.
  if (widest <= 0) widest = std::max(px(RTFData().Header().PageWidth()), 1);
  if (tallest <= 0) tallest = std::max(px(RTFData().Header().PageHeight()), 1);
  // An unknown window size (0) is treated as one page's size.
  const double winW = FWindowWidth > 0 ? FWindowWidth : widest;
  const double winH = FWindowHeight > 0 ? FWindowHeight : tallest;

  // 3. Columns.
  std::int32_t columns = std::max(FPageColumns, 1);
  const std::int32_t rows = std::max(FPageRows, 1);
  const AZ az = FAutoZoom;
  const double zoomPercent = std::max(FZooming, 1) / 100.0;
  // As-many-as-possible ignores the column count, since rows then break by width in step 6;
  // adjust-column-count fits zoomed widest pages into the window for modes of value 5 and above,
  // e.g. winW 1000, xoff 10, gapX 10, widest 300 at 100% gives trunc(990 / 310) = 3.
  if (az == AZ::voAutoZoomAsManyAsPossibleInRow) {
    columns = 1;
  } else if (az == AZ::voAutoZoomAdjustColumnCount) {
    columns = static_cast<int>(mode) >= 5 ? std::max(trunc32((winW - xoff) / (gapX + widest * zoomPercent)), 1) : 1;
  }

  // 4. Zoom.
  const double thumbW = px(FThumbWidth), thumbH = px(FThumbHeight);
  const double minZoom = std::max(FAutoZoomMin, 1) / 100.0;
  double z = 1.0;
  bool autoOff = false;
  // Dual view always uses two columns and a zoom fitting two widest pages, one gap and both side
  // offsets; full page also fits the tallest page's height.
  if (mode == L::voDualPageView) {
    columns = 2;
    z = (winW - 2.0 * xoff - gapX) / (2.0 * widest);
    if (az == AZ::voAutoZoomFullPage) z = std::min(z, (winH - 2.0 * yoff) / tallest);
  } else if (mode == L::voThumbNailView) {
    // Columns are how many thumbnail cells of thumbW plus gap fit, and zoom scales the widest page
    // to thumbW; if none fit, one column with a zoom fitting a whole page is used.
    columns = trunc32((winW - xoff) / (gapX + thumbW));
    z = thumbW / widest;
    if (columns < 1) {
      columns = 1;
      z = std::min((winW - xoff) / (gapX + widest), (winH - yoff) / (gapY + tallest));
    }
  } else if (mode == L::volayFullLayout && az == AZ::voAutoZoomFullPage) {
    columns = std::max(FPageColumns, 1);
    z = std::min((winW - 2.0 * xoff) / widest, (winH - 2.0 * yoff) / (tallest * rows));
  } else if (az == AZ::voAutoZoomWidth || az == AZ::voAutoZoomFullPage) {
    columns = mode == L::volayFullLayout ? std::max(FPageColumns, 1) : 1;
    // Fits columns pages with their gaps after three side offsets, e.g. winW 830, xoff 10, gapX
    // 10, widest 390, 2 columns gives 800 / 800 = 1.0; the result never drops below FAutoZoomMin
    // percent.
    z = (winW - 3.0 * xoff) / ((gapX + widest) * columns);
    if (az == AZ::voAutoZoomFullPage) z = std::min(z, (winH - yoff) / ((gapY + tallest) * columns));
    z = std::max(z, minZoom);
  } else {
    // Manual zoom of FZooming percent; only voAutoZoomOff resets the column count, other modes
    // keep what step 3 set.
    if (az == AZ::voAutoZoomOff) columns = mode == L::volayFullLayout ? std::max(FPageColumns, 1) : 1;
    z = zoomPercent;
    autoOff = true;
  }
  // Only a manual zoom is scaled by monitor over screen resolution, e.g. 100% with a 144 ppi
  // monitor and S 96 gives 1.5.
  if (autoOff && FMonitorYPixelsPerInch > 0 &&
      FViewOptionsEx2.contains(TVoViewOptionEx2::voAdaptZoomingToMonitorRes))
    z = z * FMonitorYPixelsPerInch / S;
  // A zero, negative or NaN zoom becomes 0.001; the value is then read back so placement uses what
  // SetDesktopCurrentZoom stored.
  if (!(z > 0)) z = 0.001;
  SetDesktopCurrentZoom(z);
  z = FDesktopCurrentZoom;

  // 5. Horizontal start.
  // Rows filled as pages fit are centred one by one when placed (step 6).
  if (FViewOptions.contains(TVoViewOption::voCenterPaintPages) && static_cast<int>(mode) >= 3 &&
      az != AZ::voAutoZoomAsManyAsPossibleInRow) {
    // The full row of columns widest pages is centred once, only when narrower than the window;
    // modes below value 3 and as-many-as-possible keep xoff.
    const double row = z * (widest * columns + gapX * (columns - 1));
    if (winW > row) xoff = trunc32((winW - row) / 2);
  }
  std::int32_t firstRowShift = 0;
  // Unless dual view starts left, the first page sits in the right column: x starts one zoomed
  // page width plus a gap in, and inRow starts at 1 so the row breaks after one page.
  if (mode == L::voDualPageView && !FViewOptionsEx.contains(TVoViewOptionEx::voDualPageViewStartsLeft))
    firstRowShift = trunc32(widest * z) + gapX;

  // 6. Placing.
  const bool pageLayout = static_cast<int>(mode) >= 5;
  // Normal and word-wrap views start at _NormalYOffset, all others at the Y offset.
  const std::int32_t startTop = (mode == L::volayNormal || mode == L::voWordWrapView) ? _NormalYOffset : yoff;
  // A first row that starts on the right holds one page less.
  std::int32_t x = xoff + firstRowShift, y = startTop, rowHeight = 0, inRow = firstRowShift > 0 ? 1 : 0;
  std::int32_t deskW = 0, deskH = 0;
  const std::int32_t n = static_cast<std::int32_t>(_PaintPages.size());
  std::size_t rowStart = 0;
  // Shifts pages from..to-1 right so the row's span is centred in the window; rows as wide as the
  // window, or already further right, stay.
  const auto centreRow = [&](std::size_t from, std::size_t to) {
    if (!FViewOptions.contains(TVoViewOption::voCenterPaintPages) || from >= to) return;
    const std::int32_t used = _PaintPages[to - 1].Right - _PaintPages[from].Left;
    const std::int32_t shift = (static_cast<std::int32_t>(winW) - used) / 2 - _PaintPages[from].Left;
    if (shift <= 0) return;
    for (std::size_t k = from; k < to; ++k) {
      _PaintPages[k].Left += shift;
      _PaintPages[k].Right += shift;
    }
  };
  for (std::int32_t i = 0; i < n; ++i) {
    TVoRTFEnginePaintPages& p = _PaintPages[static_cast<std::size_t>(i)];
    const Visible& v = vis[static_cast<std::size_t>(i)];
    // Visible size scaled by zoom and truncated; thumbnails are capped at the thumbnail cell.
    std::int32_t sw = trunc32(v.w * z), sh = trunc32(v.h * z);
    if (mode == L::voThumbNailView) {
      sw = std::min<std::int32_t>(sw, static_cast<std::int32_t>(thumbW));
      sh = std::min<std::int32_t>(sh, static_cast<std::int32_t>(thumbH));
    }
    // With margins hidden, the text origin moves left or up by the zoomed margin so text starts at
    // the rectangle's edge.
    p.RTFXOff = p.Modes.contains(TVoPaintPageMode::voNoXMargins) ? -trunc32(v.ml * z) : 0;
    p.RTFYOff = p.Modes.contains(TVoPaintPageMode::voNoYMargins) ? -trunc32(v.mt * z) : 0;
    // From here LastPrintedYPos is in zoomed arrangement pixels rather than screen pixels.
    p.LastPrintedYPos = trunc32(voConvertRes(p.LastPrintedYPos, S, R) * z);
    if (pageLayout) {
      bool newRow = false;
      // A page starts a new row only when the row already holds one: by width with
      // as-many-as-possible, by column count otherwise, never with horizontal tiles; the closed
      // row is centred and y moves down by its tallest page plus gapY.
      if (inRow > 0) {
        if (az == AZ::voAutoZoomAsManyAsPossibleInRow) newRow = x + sw > winW;
        else if (az != AZ::voAutoZoomHorizontalTiles) newRow = inRow >= columns;
      }
      if (newRow) {
        centreRow(rowStart, static_cast<std::size_t>(i));
        rowStart = static_cast<std::size_t>(i);
        y += rowHeight + gapY;
        x = xoff;
        rowHeight = inRow = 0;
      }
      p.Left = x;
      p.Top = y;
      x += sw + gapX;
      rowHeight = std::max(rowHeight, sh);
      ++inRow;
    } else {
      p.Left = xoff;
      p.Top = y;
      // Manual-page-break view leaves 1 pixel between stacked pages, gap layouts gapY, others
      // none.
      if (mode == L::volayShowManualPageBreaks) y += sh + 1;
      else if (gapLayout) y += sh + gapY;
      else y += sh;
    }
    p.Right = p.Left + sw;
    p.Bottom = p.Top + sh;
    // The desktop width keeps xoff to the right of the rightmost page.
    deskW = std::max(deskW, p.Right + xoff);
    deskH = std::max(deskH, p.Bottom);
  }
  // The last row is centred only with as-many-as-possible; in other modes the loop centres only
  // rows closed by a break.
  if (pageLayout && az == AZ::voAutoZoomAsManyAsPossibleInRow) centreRow(rowStart, _PaintPages.size());
  // Normal and word-wrap views add 20 pixels per page, and every desktop height ends with one more
  // gapY.
  if (mode == L::volayNormal || mode == L::voWordWrapView) deskH += 20 * n;
  FDeskWidth = deskW;
  FDeskHeight = deskH + gapY;

  // 7. Tell the host the arrangement changed.
  if (OnAfterReorder) OnAfterReorder(*this);
  return FDeskHeight;
}

// Scales page pixels by zoom times R over the page resolution (96 when none), then adds the page
// rectangle and text origin less the scroll; e.g. zoom 1, R 96, xppi 96, Left 10, RTFXOff -20, x
// 100, scroll 0 gives 90.
Point TVoRTFEngineEdit::PageToWindow(const TVoRTFEnginePaintPages& p, std::int32_t x, std::int32_t y,
                                     std::int32_t xppi, std::int32_t yppi) const noexcept {
  const double R = ArrangementPixelsPerInch();
  const double sx = FDesktopCurrentZoom * R / (xppi > 0 ? xppi : 96);
  const double sy = FDesktopCurrentZoom * R / (yppi > 0 ? yppi : 96);
  return {p.Left + p.RTFXOff + voRoundScaled(x * sx) - F_LeftOffset,
          p.Top + p.RTFYOff + voRoundScaled(y * sy) - F_TopOffset};
}

// Inverse of PageToWindow: adds the scroll back, takes the first page whose rectangle holds the
// point (right and bottom edges excluded) and divides by the same scale; no page gives PaintPageNr
// -1.
TVoDesktopHit TVoRTFEngineEdit::WindowToPage(Point pt, std::int32_t xppi, std::int32_t yppi) const noexcept {
  const std::int32_t dx = pt.x + F_LeftOffset, dy = pt.y + F_TopOffset;
  for (std::size_t i = 0; i < _PaintPages.size(); ++i) {
    const TVoRTFEnginePaintPages& p = _PaintPages[i];
    if (dx < p.Left || dx >= p.Right || dy < p.Top || dy >= p.Bottom) continue;
    const double R = ArrangementPixelsPerInch();
    const double sx = FDesktopCurrentZoom * R / (xppi > 0 ? xppi : 96);
    const double sy = FDesktopCurrentZoom * R / (yppi > 0 ? yppi : 96);
    return {static_cast<std::int32_t>(i), voRoundScaled((dx - p.Left - p.RTFXOff) / sx),
            voRoundScaled((dy - p.Top - p.RTFYOff) / sy)};
  }
  return {};
}

}  // namespace folion::wp
