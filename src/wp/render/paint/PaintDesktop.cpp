/*
 * Paints the scrolled desktop. PaintDesktop first settles layout and the page arrangement, then
 * fills the background and paints each page that meets the screen through PaintRTFPage, with a
 * clip band near the visible part. After each page, paintDesktopPageFrame adds its frame, shade,
 * number and hover mark, and an optional resize line comes last. Page rectangles in _PaintPages
 * are in desktop coordinates; both methods shift them by F_LeftOffset and F_TopOffset to reach the
 * screen. The flags in FPaintState order the work: building the pages also requests a reorder in
 * the same call.
 */
#include "wp/render/paint/EnginePaint.h"

#include "wp/model/document/DataCollection.h"
#include "wp/render/engine/EngineUnits.h"
#include "platform/graphics/device/Device.h"

#include <algorithm>
#include <string>

namespace folion::wp {

namespace gfx = platform::gfx;
using gfx::Point;
using gfx::Rect;

void TVoRTFEnginePaint::PaintDesktop(gfx::Device& DestCanvas, std::int32_t ScreenWidth, std::int32_t ScreenHeight,
                                     TVoPaintDesktopModes PaintDesktopModes) {
  // 8. Nothing to lay out with: say so instead of painting.
  if (!HasFormatter()) {
    DestCanvas.setTextColor(gfx::rgb(255, 0, 0));
    DestCanvas.setBkColor(gfx::rgb(255, 255, 0));
    DestCanvas.setBkMode(gfx::BkMode::opaque);
    DestCanvas.textOut({10, 10}, u" TVoRichText: Please link unit VoRTEFormatA or other formatter! ");
    return;
  }
  // 1.
  if (FLastTopOffset != F_TopOffset) {
    // The scroll hook fires once per change of the top offset. It fires before the lock check
    // below, so a locked paint still reports scrolling.
    FLastTopOffset = F_TopOffset;
    if (OnChangedTopOffset) OnChangedTopOffset(*this, ScreenWidth, ScreenHeight);
  }
  // The modes are stored without voClearDoubleBuffer, even when painting is locked, so
  // FLastDesktopModes never carries that flag.
  FLastDesktopModes = PaintDesktopModes;
  FLastDesktopModes.exclude(TVoPaintDesktopMode::voClearDoubleBuffer);
  // A locked paint returns before layout and before the background, leaving the canvas untouched.
  if (FPaintState.contains(TVoPaintStateFlag::voLockPaint)) return;
  // Layout is requested, not pushed: it runs before the paint that needs it.
  if (NeedsReformat() && RTFData().UpdateDataLock() == 0) ReformatAll(NeedsInitializeAll());
  // On the first paint, or with no pages yet, the desktop pages are built for the current window
  // size. voNotReordered is then set so the next step arranges them in this same call.
  if (FPaintState.contains(TVoPaintStateFlag::voNotInitialized) || _PaintPages.empty()) {
    FWindowWidth = ScreenWidth;
    FWindowHeight = ScreenHeight;
    InitializePaintPages();
    FPaintState.exclude(TVoPaintStateFlag::voNotInitialized);
    FPaintState.include(TVoPaintStateFlag::voNotReordered);
  }
  // Pages are rearranged when flagged or when the window size differs from the stored one, e.g.
  // after a resize from 800x600 to 1024x600.
  if (FPaintState.contains(TVoPaintStateFlag::voNotReordered) || FWindowWidth != ScreenWidth ||
      FWindowHeight != ScreenHeight) {
    FWindowWidth = ScreenWidth;
    FWindowHeight = ScreenHeight;
    ReorderPaintPages();
    FPaintState.exclude(TVoPaintStateFlag::voNotReordered);
  }

  // 3. Background.
  const Rect screen{0, 0, ScreenWidth, ScreenHeight};
  // Normal layout fills the whole screen with the paper colour. Other layouts use the hook if set,
  // else a gradient when FDeskColorTo is a colour, else FDeskColor alone.
  if (!FViewOptionsEx2.contains(TVoViewOptionEx2::voDontFillDesktop)) {
    if (voIsNormalLayout(FLayoutMode)) DestCanvas.fillRect(screen, FPaperColor);
    else if (OnPaintDesktopBackground) OnPaintDesktopBackground(*this, DestCanvas, screen);
    else if (FDeskColorTo != gfx::kNoColor)
      DestCanvas.gradientFill(screen, FDeskColor, FDeskColorTo, !FDeskGradientHorizontal);
    else DestCanvas.fillRect(screen, FDeskColor);
  }

  // 5. Visible pages.
  TVoDesktopPaintInput in;
  // The paint modes are computed once for all pages; LabelMode keeps its default of false here.
  in.DesktopModes = PaintDesktopModes;
  in.ViewOptions = FViewOptions;
  in.ViewOptionsEx = FViewOptionsEx;
  in.LayoutMode = FLayoutMode;
  in.TableRowIndicator = RTFData().FFormatOptions.contains(TVoFormatOption::voTableRowIndicator);
  TVoPaintModes modes = PaintDesktopPrepareExView(in);
  modes.include(TVoPaintMode::vopInPaintDesktop);
  modes.include(TVoPaintMode::vopShowSymbolsOptional);
  // S serves as both resolutions of every page painted; formatRes is the resolution the pages were
  // laid out in.
  const std::int32_t S = ScreenPixelsPerInch();
  const std::int32_t formatRes = GetCurrentYPixelsPerInch();
  for (std::size_t i = 0; i < _PaintPages.size(); ++i) {
    const TVoRTFEnginePaintPages& p = _PaintPages[i];
    // The page's desktop rectangle shifted by the scroll offsets; a page with no part on the
    // screen is skipped.
    const Rect onScreen{p.Left - F_LeftOffset, p.Top - F_TopOffset, p.Right - F_LeftOffset, p.Bottom - F_TopOffset};
    if (onScreen.intersected(screen).isEmpty()) continue;
    std::int32_t clipY = -1, clipH = -1;
    if (!_NoClipping) {
      // Page pixels per desktop pixel; the band reaches half an inch above, one inch below.
      const double s = FDesktopCurrentZoom * S / formatRes;
      // Example: zoom 1 with S and formatRes 96 gives s = 1. A page whose top lies 300 pixels
      // above the screen, with RTFYOff 0, gets visibleTop 300 and clipY 252. On a 600-pixel screen
      // clipH is 600 + 96 + 48 = 744. A page starting below the screen top counts from 0, so clipY
      // clamps to 0.
      const std::int32_t visibleTop = voRoundScaled((std::max(-onScreen.top, 0) - p.RTFYOff) / s);
      clipY = std::max(visibleTop - formatRes / 2, 0);
      clipH = voRoundScaled(ScreenHeight / s) + formatRes + formatRes / 2;
    }
    // Each page is painted at screen resolution with zero size arguments and its own page modes.
    // With _NoClipping set, both band values stay -1.
    PaintRTFPage(static_cast<std::int32_t>(i), onScreen.left, onScreen.top, 0, 0, DestCanvas, modes, S, S, clipY,
                 clipH, p.Modes);
    // 6.
    if (!FViewOptions.contains(TVoViewOption::voDontPaintPageFrame) ||
        FViewOptionsEx.contains(TVoViewOptionEx::voPaintPageShade) || FHooverPage == static_cast<std::int32_t>(i))
      paintDesktopPageFrame(DestCanvas, p, static_cast<std::int32_t>(i));
  }

  // 7. The resize line.
  if (FShowFrameLine == TVoFrameLineMode::voHorzFrameLine || FShowFrameLine == TVoFrameLineMode::voVertFrameLine) {
    // A dotted line across the whole screen at FShowFrameLinePos, horizontal or vertical by mode;
    // the other two modes draw nothing.
    DestCanvas.selectPen({gfx::PenStyle::dot, 0, 0});
    if (FShowFrameLine == TVoFrameLineMode::voHorzFrameLine) {
      DestCanvas.moveTo({0, FShowFrameLinePos});
      DestCanvas.lineTo({ScreenWidth, FShowFrameLinePos});
    } else {
      DestCanvas.moveTo({FShowFrameLinePos, 0});
      DestCanvas.lineTo({FShowFrameLinePos, ScreenHeight});
    }
  }
}

// The rectangle matches the one PaintDesktop computed for the page. A null brush is selected
// first, so every rectangle drawn here is an outline and leaves the page content visible.
void TVoRTFEnginePaint::paintDesktopPageFrame(gfx::Device& dc, const TVoRTFEnginePaintPages& p, std::int32_t index) {
  const Rect r{p.Left - F_LeftOffset, p.Top - F_TopOffset, p.Right - F_LeftOffset, p.Bottom - F_TopOffset};
  const int layout = static_cast<int>(FLayoutMode);
  dc.selectBrush({gfx::BrushStyle::null, 0, 0});
  // Layouts are compared by numeric value. From 5 up, a frame goes around the page; 3 and 4 get
  // only horizontal lines above and below it; below 3 no outline is drawn.
  if (layout >= 5) {
    if (!FViewOptions.contains(TVoViewOption::voDontPaintPageFrame)) {
      dc.selectPen({gfx::PenStyle::solid, 0, 0});
      dc.rectangle({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    }
    // The shade lies one pixel outside the frame and is skipped for pages narrower than six
    // pixels.
    if (r.width() >= 6 && FViewOptionsEx.contains(TVoViewOptionEx::voPaintPageShade)) {
      dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(169, 176, 184)});
      dc.rectangle({r.left - 2, r.top - 2, r.right + 3, r.bottom + 3});
    }
    // Thumbnails get an extra darker line along the right and bottom edges.
    if (FLayoutMode == TVoLayoutMode::voThumbNailView) {
      dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(80, 80, 80)});
      dc.moveTo({r.right + 1, r.top});
      dc.lineTo({r.right + 1, r.bottom + 1});
      dc.lineTo({r.left, r.bottom + 1});
    }
  } else if (layout >= 3) {
    dc.selectPen({gfx::PenStyle::solid, 0, 0});
    dc.moveTo({0, r.top - 1});
    // These lines start at x 0 and run 32 pixels past the stored window width.
    dc.lineTo({FWindowWidth + 32, r.top - 1});
    dc.moveTo({0, r.bottom + 1});
    dc.lineTo({FWindowWidth + 32, r.bottom + 1});
  }
  // Page numbers under the page.
  if ((FViewOptions.contains(TVoViewOption::voShowPageNRinGap) && layout > 1) ||
      (FLayoutMode == TVoLayoutMode::voThumbNailView && FViewOptionsEx.contains(TVoViewOptionEx::voAutoThumbnailMode))) {
    const bool gapLayout = voIsPageGapLayout(FLayoutMode);
    // Example: index 2 gives 3; in single page mode with FLastSetPageNumber 10 it gives 13.
    const std::int32_t number = index + 1 + (FSinglePageMode ? FLastSetPageNumber : 0);
    const std::string digits = std::to_string(number);
    std::u16string text(digits.begin(), digits.end());
    // A hook's text replaces the number entirely, so the gap prefix is never added to it.
    if (OnGetPageGapText) text = OnGetPageGapText(*this, index);
    else if (gapLayout) text = u"--- " + text;
    gfx::LogicalFont f;
    f.faceName = "Tahoma";
    f.height = -12;
    f.weight = gapLayout ? 700 : 400;
    dc.selectFont(f);
    dc.setTextColor(0);
    dc.setBkMode(gfx::BkMode::transparent);
    // Gap layouts place bold text right-aligned 7 pixels from the window's right edge; others
    // centre normal-weight text under the page.
    if (gapLayout) {
      dc.setTextAlign(gfx::TextAlign::right | gfx::TextAlign::top);
      dc.textOut({FWindowWidth - 7, r.bottom + 3}, text);
    } else {
      const std::int32_t cx = (r.left + r.right) / 2;
      if (FViewOptionsEx.contains(TVoViewOptionEx::voPaintPageShade)) {
        // With the shade on, a filled box sits behind the number, 5 pixels wider than the text on
        // each side and 16 pixels tall.
        const std::int32_t half = (dc.textExtent(text).cx + 10) / 2;
        dc.selectPen({gfx::PenStyle::solid, 0, 0});
        dc.selectBrush({gfx::BrushStyle::solid, 0xFFFFFF, 0});
        dc.rectangle({cx - half, r.bottom + 2, cx + half, r.bottom + 18});
        dc.selectBrush({gfx::BrushStyle::null, 0, 0});
      }
      dc.setTextAlign(gfx::TextAlign::center | gfx::TextAlign::top);
      dc.textOut({cx, r.bottom + 3}, text);
    }
    // The alignment goes back to left and top, so later text output on this device starts from the
    // usual anchor.
    dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::top);
  }
  // The hovered page gets a coloured rectangle one pixel inside its edge.
  if (FHooverPage == index) {
    dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(255, 227, 115)});
    dc.rectangle({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  }
}

}  // namespace folion::wp
