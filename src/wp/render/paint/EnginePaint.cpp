/*
 * TVoRTFEnginePaint paints one page of laid-out text onto a device. PaintRTFPage takes either a
 * copied desktop entry from _PaintPages or a given page view. A ScopeExit restores the locked
 * flag, paint mode, all-black flag, gray flag and device save level on every exit. The page is
 * then painted in fixed steps: paper, frame, watermark, host page, mapping, grid, print rects,
 * frames, images, body lines, page border and the line painter's end of page. All steps share a
 * PageRun carrying destination, resolution, zoom, clip band, view, and the header and footer
 * bounds that paintFrames records for paintPageBorder.
 */
#include "wp/render/paint/EnginePaint.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/PageSetup.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/render/engine/EngineUnits.h"
#include "wp/render/paint/ColumnLines.h"
#include "wp/render/paint/PageViews.h"
#include "wp/render/paint/PageRun.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/SavedDC.h"
#include "platform/graphics/device/SystemColors.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace folion::wp {

namespace gfx = platform::gfx;
using gfx::Point;
using gfx::Rect;
using M = TVoPaintMode;
using PM = TVoPaintPageMode;

namespace {

// Code of the first export record of every page, written with the window size and the version
// text.
constexpr std::int32_t kStartPageRecord = 606;

// A device that reports no resolution is treated as 96 pixels per inch.
std::int32_t devicePpi(std::int32_t reported) { return reported > 0 ? reported : 96; }

// Pixels per inch of the device's current mapping: its resolution times window / viewport extent.
std::int32_t mappedPpi(const gfx::Device& dc, bool horizontal) {
  const std::int32_t ppi = devicePpi(horizontal ? dc.dpiX() : dc.dpiY());
  const auto mode = dc.mapMode();
  // Only the scaling map modes change the effective resolution; all other modes return the device
  // resolution.
  if (mode != gfx::MapMode::isotropic && mode != gfx::MapMode::anisotropic) return ppi;
  const std::int32_t w = horizontal ? dc.windowExt().cx : dc.windowExt().cy;
  const std::int32_t v = horizontal ? dc.viewportExt().cx : dc.viewportExt().cy;
  // Example: 300 pixels per inch with window extent 1000 and viewport extent 250 give 1200. A zero
  // viewport extent keeps the device resolution, and the absolute value drops the sign of flipped
  // axes.
  return v != 0 ? std::abs(voMulDiv(ppi, w, v)) : ppi;
}

bool isHeaderOrFooter(const TVoRTFDataBlock* b) {
  return b && (b->Kind() == TVoPagePropertyKind::voIsHeader || b->Kind() == TVoPagePropertyKind::voIsFooter);
}

bool isFooterOrFootnote(const TVoRTFDataBlock* b) {
  return b && (b->Kind() == TVoPagePropertyKind::voIsFooter || b->Kind() == TVoPagePropertyKind::voIsFootnote);
}

void writeRecord(gfx::Device& dc, const gfx::ExportRecord& r) {
  const std::vector<std::uint8_t> bytes = gfx::encodeExportRecord(r);
  // Records reach the output as device comments carrying the encoded bytes.
  dc.comment(bytes);
}

void writeSimpleRecord(gfx::Device& dc, std::int32_t code, const Rect& rect, std::string payload) {
  gfx::ExportRecord r;
  r.code = code;
  r.rect = rect;
  r.payload = std::move(payload);
  writeRecord(dc, r);
}


void line(gfx::Device& dc, Point a, Point b) {
  dc.moveTo(a);
  dc.lineTo(b);
}

}  // namespace


TVoRTFEnginePaint::TVoRTFEnginePaint() { wire(); }
// Both constructors wire the engine to its own measurer and line painter.
TVoRTFEnginePaint::TVoRTFEnginePaint(TVoRTFDataCollectionBase& document) : TVoRTFEngineEdit(document) { wire(); }

void TVoRTFEnginePaint::ReformatAll(bool InitializeAll, bool SpellcheckAll,
                                    const TVoReformatProcedure& ReformatProcedure) {
  TVoRTFEngineEdit::ReformatAll(InitializeAll, SpellcheckAll, ReformatProcedure);
  // The desktop list and its buffer describe the pages before this pass.
  FPaintState.include(TVoPaintStateFlag::voNotInitialized);
  InvalidateDoubleBuffer();
}

// Copies the engine's table-border, filter and view options into its own line painter.
// PaintRTFPage calls this on every page, so option changes take effect at the next page.
void TVoRTFEnginePaint::syncLinePainter() {
  TVoLinePainter& p = FOwnLinePainter.Painter();
  p.FHideTableBorders = FHideTableBorders;
  p._FilterPar = _FilterPar;
  p.voDrawFineUnderlines = FViewOptions.contains(TVoViewOption::voDrawFineUnderlines);
  p.voDisableMisspellMarkers = FViewOptions.contains(TVoViewOption::voDisableMisspellMarkers);
  p.voTraditionalMisspellMarkers = FViewOptions.contains(TVoViewOption::voTraditionalMisspellMarkers);
}

std::vector<TVoParagraphOnPage> TVoRTFEnginePaint::ParagraphsOnPage(std::int32_t RTFPageNo) {
  std::vector<TVoParagraphOnPage> out;
  TVoRTFDataBlock* body = RTFData().Body();
  const auto v = body ? BlockPageView(*body, RTFPageNo) : std::nullopt;
  if (!v) return out;
  for (const auto& l : v->Lines) {
    // Only the first line of each paragraph outside tables counts, so each paragraph appears once
    // per page with the top of its first line.
    if ((l.lineflags & lf::IsTableOrCell) != 0 || l.LineNr != 0 || l.Par == nullptr) continue;
    // Pixels to twips at the view's vertical resolution: Y 96 at 96 pixels per inch gives 1440.
    // The max keeps a zero resolution from dividing by zero.
    out.push_back({l.Par, static_cast<std::int32_t>(std::int64_t{l.Y} * 1440 / std::max(v->YPixelsPerInch, 1))});
  }
  return out;
}

void TVoRTFEnginePaint::wire() {
  SetMeasurer(&FOwnMeasurer);
  FLinePainter = &FOwnLinePainter;
}
TVoRTFEnginePaint::~TVoRTFEnginePaint() = default;

std::optional<TVoPaintPageView> TVoRTFEnginePaint::BlockPageView(TVoRTFDataBlock& block, std::int32_t index) {
  TVoVirtPageList* pages = FindPagesOf(block);
  // Unknown blocks, and indices outside 0 to count − 1, give no view.
  if (pages == nullptr || index < 0 || index >= pages->GetPageCount()) return {};
  TVoPaintPageView v = ViewOfPage(pages->GetPages(index));
  v.PageIndex = index;
  return v;
}

std::int32_t TVoRTFEnginePaint::BlockPageCount(TVoRTFDataBlock& block) {
  const TVoVirtPageList* pages = FindPagesOf(block);
  return pages ? pages->GetPageCount() : 0;
}

std::vector<TVoPageGeometry> TVoRTFEnginePaint::PageGeometries() {
  std::vector<TVoPageGeometry> out;
  TVoRTFDataBlock& block = DisplayedText();
  const std::int32_t n = BlockPageCount(block);
  for (std::int32_t i = 0; i < n; ++i) {
    const auto v = BlockPageView(block, i);
    // Stops at the first page without a view, so no gap is left in the list.
    if (!v) break;
    TVoPageGeometry g;
    g.WidthTw = v->WidthTw;
    g.HeightTw = v->HeightTw;
    g.MarginLeftTw = v->MarginLeftTw;
    g.MarginTopTw = v->MarginTopTw;
    g.MarginRightTw = v->MarginRightTw;
    g.MarginBottomTw = v->MarginBottomTw;
    g.LastPrintedYPos = v->LastPrintedYPos;
    g.YPixelsPerInch = v->YPixelsPerInch;
    out.push_back(g);
  }
  return out;
}

// With `rtfpage` null, PaintPageNr selects a desktop entry and the call returns false when it is
// out of range. Otherwise the given view is painted and PaintPageNr is only passed on. Every later
// return yields true, even when no document page follows the paper.
bool TVoRTFEnginePaint::PaintRTFPage(std::int32_t PaintPageNr, std::int32_t x, std::int32_t y, std::int32_t pw,
                                     std::int32_t ph, gfx::Device& DestCanvas, TVoPaintModes PaintMode,
                                     std::int32_t DestXRes, std::int32_t DestYRes, std::int32_t ClipY,
                                     std::int32_t ClipH, TVoPaintPageModes PaintPageMode,
                                     const TVoPaintPageView* rtfpage) {
  // A copy: hooks may rebuild the desktop list while the page is painted.
  std::optional<TVoRTFEnginePaintPages> dcopy;
  if (rtfpage == nullptr) {
    if (PaintPageNr < 0 || PaintPageNr >= static_cast<std::int32_t>(_PaintPages.size())) return false;
    dcopy = _PaintPages[static_cast<std::size_t>(PaintPageNr)];
  }
  const TVoRTFEnginePaintPages* dpage = dcopy ? &*dcopy : nullptr;

  // 1. Enter; everything here is put back on every way out, also when a hook raises.
  const bool wasLocked = FPaintState.contains(TVoPaintStateFlag::voLocked);
  FPaintState.include(TVoPaintStateFlag::voLocked);
  ++FInPaintRTFPage;
  const TVoPaintModes oldMode = _CurrentPaintMode;
  _CurrentPaintMode = PaintMode;
  // The save level on entry is the floor: the leave guard restores the device whenever it ends
  // deeper than this, and checkSaveLevel compares against it.
  const int outerSave = DestCanvas.saveLevel();
  TVoRTFProps& props = RTFProps();
  const bool wasAllBlack = props.FAllColorsAreBlack;
  ScopeExit leave([&] {
    if (DestCanvas.saveLevel() > outerSave) DestCanvas.restore(outerSave + 1);
    props.FAllColorsAreBlack = wasAllBlack;
    _CurrentPaintMode = oldMode;
    FPaintState.set(TVoPaintStateFlag::voLocked, wasLocked);
    --FInPaintRTFPage;
    // The gray flag is reset to false, not to its value on entry.
    fbPaintInGray = false;
  });

  PageRun run{DestCanvas, PaintMode, PaintPageMode};
  // Every return below goes through this, so the save level is checked on each way out after
  // setup.
  const auto done = [&] {
    checkSaveLevel(run, outerSave);
    return true;
  };
  run.desktop = PaintMode.contains(M::vopInPaintDesktop);
  run.dpage = dpage;
  run.paintPageNr = PaintPageNr;
  run.zoom = run.desktop ? FDesktopCurrentZoom : 1.0;
  run.clipY = ClipY;
  run.clipH = ClipH;
  // All-black output works through the properties object for this page only; the leave guard
  // restores the flag.
  if (PaintMode.contains(M::vopAllFontsAreBlack)) props.FAllColorsAreBlack = true;
  syncLinePainter();
  // Written before any mapping, so its rectangle is in the device's own coordinates.
  writeSimpleRecord(DestCanvas, kStartPageRecord, {0, 0, FWindowWidth, FWindowHeight}, FVersionText);

  // 2. Destination.
  run.xres = DestXRes > 0 ? DestXRes : mappedPpi(DestCanvas, true);
  run.yres = DestYRes > 0 ? DestYRes : mappedPpi(DestCanvas, false);
  run.block = &DisplayedText();
  if (dpage == nullptr) {
    run.view = rtfpage;
    // Sizes not given come from the view, converted from its resolution to the destination's.
    if (pw <= 0) pw = voConvertRes(rtfpage->Width, rtfpage->XPixelsPerInch, run.xres);
    if (ph <= 0) ph = voConvertRes(rtfpage->Height, rtfpage->YPixelsPerInch, run.yres);
    if (rtfpage->Owner) run.block = rtfpage->Owner;
  } else {
    // Desktop entries are in screen pixels, so their sizes convert from the screen resolution.
    const std::int32_t S = ScreenPixelsPerInch();
    if (pw <= 0) {
      std::int32_t w = dpage->Width;
      if (run.desktop && PaintPageMode.contains(PM::voNoXMargins)) w -= dpage->MarginLeft + dpage->MarginRight;
      pw = voConvertRes(w, S, run.xres);
    }
    if (ph <= 0) {
      std::int32_t h = dpage->Height;
      const bool noY = run.desktop && PaintPageMode.contains(PM::voNoYMargins);
      // With voUseTextHeight the text height replaces the page height, less the top margin when
      // that margin is hidden.
      if (PaintPageMode.contains(PM::voUseTextHeight) && dpage->RTFTextHeight > 0)
        h = dpage->RTFTextHeight - (noY ? dpage->MarginTop : 0);
      else if (noY) h -= dpage->MarginTop + dpage->MarginBottom;
      ph = voConvertRes(h, S, run.yres);
    }
  }
  run.x = x;
  run.y = y;
  run.pw = pw;
  run.ph = ph;
  // Zoom differs from 1 only on the desktop; the page rectangle is the scaled size placed at (x,
  // y).
  run.pageRect = {x, y, x + voRoundScaled(pw * run.zoom), y + voRoundScaled(ph * run.zoom)};

  paintPaper(run);        // 3
  paintPageFrame(run);    // 4, 5
  paintWatermark(run);    // 6
  // 7. Host page.
  if (dpage && dpage->ExternPageRef && OnPaintExternPage)
    OnPaintExternPage(*this, DestCanvas, dpage->RTFXOff, dpage->RTFYOff, run.pageRect, PaintPageNr,
                      dpage->ExternPageRef, run.xres, run.yres);
  // 8. The document page.
  if (dpage) {
    // Desktop entries number document pages from 1. Below 1, only paper, frame, watermark and host
    // page are painted.
    if (dpage->RTFPageNr < 1) return done();
    run.ownView = BlockPageView(*run.block, dpage->RTFPageNr - 1);
    if (!run.ownView) return done();
    run.view = &*run.ownView;
  }
  if (run.view == nullptr) return done();

  applyMapping(run);          // 9
  paintPageBreakLine(run);    // 10
  paintSectionBackground(run);  // 11
  paintGrid(run);             // 12
  // 13. Two passes: the images first, and the text kept off them.
  const bool twoPass = PaintMode.contains(M::vopPaintAllParBackground);
  if (twoPass) {
    // Both image layers go first, so the clip below can keep all later painting off them.
    paintImages(run, *run.view, true, 0, 0);
    paintImages(run, *run.view, false, 0, 0);
    // Images placed as characters stay paintable, since they belong to their lines.
    if (!PaintMode.contains(M::vopNoImages))
      for (const TVoVirtPageImage& img : run.view->Images)
        if (!img.Mode.contains(TVoVirtPageImageMode::voImagePositionedAsChar))
          DestCanvas.excludeClipRect({img.x, img.y, img.x + img.w, img.y + img.h});
  }
  paintPrintRects(run);       // 14
  // Zero-layer frames other than footers and footnotes are painted under the body; footer and
  // footnote frames, then raised frames, follow it.
  paintFrames(run, true, false);  // 15
  // Single pass: images under the page, then body lines, then images over it. Header and footer
  // views skip the top layer here.
  if (!twoPass) paintImages(run, *run.view, true, 0, 0);
  paintBodyLines(run);    // 16
  if (!twoPass && !isHeaderOrFooter(run.view->Owner)) paintImages(run, *run.view, false, 0, 0);  // 17
  paintFrames(run, true, true);
  paintFrames(run, false, false);
  // Runs after all frames, because it reads the header bottom and footer top they recorded.
  paintPageBorder(run);   // 19
  // 20. Leave: the PDF structure closes with the page.
  if (FLinePainter && PaintMode.contains(M::vopInPaintForLumo)) {
    // The line painter closes its page structure only when painting for the PDF engine.
    FLinePainter->EndPage(context(run, *run.block, *run.view, 0, 0));
  }
  return done();
}

void TVoRTFEnginePaint::checkSaveLevel(PageRun& run, int outerSave) {
  // Checked while the page's own save is still held: its restore would hide what a painter path
  // or a hook left open. The leave guard then puts the device back at `outerSave`, so that the
  // next page of a PDF starts from a clean state even when this one was faulty.
  const int expected = run.mappingSave && run.mappingSave->saved() ? run.mappingSave->level() : outerSave;
  const int found = run.dc.saveLevel();
  // A desktop repaints without anyone reading the list: a faulty hook must not grow it for ever.
  constexpr std::size_t kKeptErrors = 100;
  // At most 100 messages are kept. For example, a hook leaving one save open on page 3 adds
  // "unbalanced save level 1 at end of page 3".
  if (found == expected || PaintErrors.size() >= kKeptErrors) return;
  // One-based: taken from the view when present, otherwise from the desktop page number.
  const std::int32_t page = run.view ? run.view->PageIndex + 1 : run.paintPageNr + 1;
  PaintErrors.push_back("unbalanced save level " + std::to_string(found - expected) + " at end of page " +
                        std::to_string(page));
}

TVoLinePaintContext TVoRTFEnginePaint::context(PageRun& run, TVoRTFDataBlock& block, const TVoPaintPageView& page,
                                               std::int32_t dx, std::int32_t dy) {
  // The page index and page count always come from the shown page and block, even when a frame's
  // own page is passed as `page`.
  TVoLinePaintContext c{run.dc, block, page, dx, dy, run.modes, fbPaintInGray, run.clipY, run.clipH,
                        run.view->PageIndex};
  c.PageCount = BlockPageCount(*run.block);
  c.OverridePageOffset = FOverridePageOffset;
  c.OverridePageCount = FOverridePageCount;
  return c;
}

void TVoRTFEnginePaint::paintPaper(PageRun& run) {
  if (run.modes.contains(M::vopNoPageBackground)) return;
  // Desktop entries carry their own paper colour; views use FPaperColor.
  const gfx::ColorRef color = run.dpage ? run.dpage->Color : FPaperColor;
  const gfx::ColorRef rgbColor = gfx::resolveSystemColor(color);
  // Transparent and PDF output leave white paper, or paper in the system window colour, unpainted.
  if (run.modes.contains(M::vopWhiteIsTransparent) || run.modes.contains(M::vopInPaintForLumo)) {
    if (rgbColor == 0xFFFFFF || color == gfx::systemColor(gfx::SystemColor::window)) return;
  }
  if (run.desktop && OnFillPaperColorOnScreen) {
    bool handled = false;
    OnFillPaperColorOnScreen(*this, run.dc, run.pageRect, run.paintPageNr, run.modes, handled);
    // A desktop hook that sets `handled` replaces the fill.
    if (handled) return;
  }
  run.dc.fillRect(run.pageRect, color);
}

void TVoRTFEnginePaint::paintPageFrame(PageRun& run) {
  gfx::Device& dc = run.dc;
  const Rect& r = run.pageRect;
  // Printed frames only: a thin outline one pixel outside the page, plus a two-step shadow on the
  // right and bottom when the page is wider than 5 pixels.
  if (run.modes.contains(M::vopPrintPageFrame) && !run.desktop) {
    dc.selectPen({gfx::PenStyle::solid, 0, 0});
    dc.selectBrush({gfx::BrushStyle::null, 0, 0});
    dc.rectangle({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
    if (r.width() > 5) {
      dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(21, 21, 21)});
      line(dc, {r.right + 1, r.top + 1}, {r.right + 1, r.bottom + 1});
      line(dc, {r.left + 1, r.bottom + 1}, {r.right + 2, r.bottom + 1});
      dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(80, 80, 80)});
      line(dc, {r.right + 2, r.top + 2}, {r.right + 2, r.bottom + 2});
      line(dc, {r.left + 2, r.bottom + 2}, {r.right + 3, r.bottom + 2});
    }
  }
  // Margin guides need a desktop entry, whose margins are screen pixels converted to the
  // destination and zoomed.
  if (run.modes.contains(M::vopShowMargins) && run.dpage) {
    const TVoRTFEnginePaintPages& p = *run.dpage;
    const std::int32_t S = ScreenPixelsPerInch();
    const auto sx = [&](std::int32_t v) { return voRoundScaled(voConvertRes(v, S, run.xres) * run.zoom); };
    const auto sy = [&](std::int32_t v) { return voRoundScaled(voConvertRes(v, S, run.yres) * run.zoom); };
    dc.selectPen({gfx::PenStyle::dot, 0, gfx::systemColor(gfx::SystemColor::buttonShadow)});
    const bool noX = run.pageModes.contains(PM::voNoXMargins), noY = run.pageModes.contains(PM::voNoYMargins);
    // When x margins are hidden in a page-gap layout, both page edges are drawn instead of the
    // margins.
    const bool bothSides = noX && voIsPageGapLayout(FLayoutMode);
    if (!noX && p.MarginLeft > 0) line(dc, {r.left + sx(p.MarginLeft), r.top}, {r.left + sx(p.MarginLeft), r.bottom});
    if (!noX && p.MarginRight > 0) line(dc, {r.right - sx(p.MarginRight), r.top}, {r.right - sx(p.MarginRight), r.bottom});
    if (bothSides) {
      line(dc, {r.left, r.top}, {r.left, r.bottom});
      line(dc, {r.right - 1, r.top}, {r.right - 1, r.bottom});
    }
    if (!noY && p.MarginTop > 0) line(dc, {r.left, r.top + sy(p.MarginTop)}, {r.right, r.top + sy(p.MarginTop)});
    if (!noY && p.MarginBottom > 0)
      line(dc, {r.left, r.bottom - sy(p.MarginBottom)}, {r.right, r.bottom - sy(p.MarginBottom)});
  }
}

void TVoRTFEnginePaint::paintWatermark(PageRun& run) {
  // Needs a desktop entry and a hook, and is skipped when watermarks are turned off.
  if (run.dpage == nullptr || !OnPaintWatermark || run.modes.contains(M::vopNoWatermarks)) return;
  gfx::Device& dc = run.dc;
  // The save is skipped with vopNoSaveDC. The pen reset below is declared later, so it runs before
  // this SavedDC scope ends.
  gfx::SavedDC saved(dc, !run.modes.contains(M::vopNoSaveDC));
  ScopeExit resetPen([&] {
    dc.setROP2(gfx::Rop2::copyPen);
    dc.selectPen({gfx::PenStyle::solid, 0, 0});
  });
  dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::top);
  gfx::LogicalFont font;
  font.faceName = platform::utf16ToUtf8(RTFData().FDefaultFont);
  dc.selectFont(font);
  dc.setTextColor(0);
  const TVoRTFEnginePaintPages& p = *run.dpage;
  Rect pageRect = run.pageRect;
  std::int32_t xres = run.xres, yres = run.yres;
  // On the desktop, or with a provided size, the hook draws in the entry's screen-pixel page
  // coordinates, mapped into the page rectangle with zoom.
  if (run.desktop || run.pageModes.contains(PM::voUseProvidedWidthHeight)) {
    const std::int32_t S = ScreenPixelsPerInch();
    dc.setViewportOrg({run.x, run.y});
    dc.intersectClipRect({0, 0, run.pageRect.width(), run.pageRect.height()});
    dc.setMapMode(gfx::MapMode::anisotropic);
    dc.setWindowExt({std::max(p.Width, 1), std::max(p.Height, 1)});
    dc.setViewportExt({std::max(voRoundScaled(p.Width * double(run.xres) * run.zoom / S), 1),
                       std::max(voRoundScaled(p.Height * double(run.yres) * run.zoom / S), 1)});
    pageRect = {0, 0, p.Width, p.Height};
    if (run.desktop) xres = yres = S;
  }
  OnPaintWatermark(*this, dc, pageRect, run.paintPageNr, p.RTFPageNr, p.WatermarkRef, xres, yres, run.zoom, run.modes);
}

void TVoRTFEnginePaint::applyMapping(PageRun& run) {
  gfx::Device& dc = run.dc;
  const TVoPaintPageView& v = *run.view;
  // Held until the page is left (PaintRTFPage checks the level above it first).
  run.mappingSave.emplace(dc, !run.modes.contains(M::vopNoSaveDC));
  const std::int32_t W = std::max(v.Width, 1), H = std::max(v.Height, 1);
  const std::int32_t curX = v.XPixelsPerInch > 0 ? v.XPixelsPerInch : GetCurrentXPixelsPerInch();
  const std::int32_t curY = v.YPixelsPerInch > 0 ? v.YPixelsPerInch : GetCurrentYPixelsPerInch();
  // Margins can be hidden only for desktop entries.
  const bool hidden = run.desktop && run.dpage;
  const std::int32_t ox = run.x + (hidden && run.pageModes.contains(PM::voNoXMargins) ? run.dpage->RTFXOff : 0);
  const std::int32_t oy = run.y + (hidden && run.pageModes.contains(PM::voNoYMargins) ? run.dpage->RTFYOff : 0);
  double sx = 1, sy = 1;
  const bool provided = run.pageModes.contains(PM::voUseProvidedWidthHeight);
  if (provided) {
    // A uniform scale that fits the page into pw × ph: 800 × 1000 into 400 × 600 gives min(0.5,
    // 0.6) = 0.5.
    sx = sy = std::min(double(run.pw) / W, double(run.ph) / H);
  } else {
    // Example: 300 pixels per inch at zoom 1, onto a view laid out at 96, gives 3.125.
    sx = run.xres * run.zoom / curX;
    sy = run.yres * run.zoom / curY;
  }
  if (run.pageModes.contains(PM::voRTF2DestResConversion)) {
    // Maps view resolution straight to destination resolution; zoom and the computed scale are not
    // used in this branch.
    dc.setMapMode(gfx::MapMode::anisotropic);
    dc.setWindowExt({curX, curY});
    dc.setViewportExt({run.xres, run.yres});
    dc.setViewportOrg({ox, oy});
  } else if (run.pageModes.contains(PM::voUseWorldScaling)) {
    dc.setGraphicsMode(gfx::GraphicsMode::advanced);
    gfx::XForm m{sx, 0, 0, sy, double(ox), double(oy)};
    // Upside-down printing negates both scales and moves the origin to the far corner, turning the
    // page half a turn in place.
    if (run.pageModes.contains(PM::voUpsideDownPrinting)) m = {-sx, 0, 0, -sy, double(ox + run.pw), double(oy + run.ph)};
    dc.setWorldTransform(m);
  } else {
    const bool sameSize = std::abs(sx - 1) < 1e-9 && std::abs(sy - 1) < 1e-9;
    // At scale 1 no mapping mode is set, and the device keeps its own.
    if (!run.pageModes.contains(PM::voNoViewPortAPI) && !sameSize) {
      dc.setMapMode(gfx::MapMode::anisotropic);
      dc.setWindowExt({W, H});
      dc.setViewportExt({std::max(voRoundScaled(W * sx), 1), std::max(voRoundScaled(H * sy), 1)});
    }
    // The window origin moves by −offset / scale so the page origin lands at (ox, oy): ox 50 at
    // scale 2 gives −25.
    if (run.pageModes.contains(PM::voNoViewPortOrgAPI)) dc.setWindowOrg({voRoundScaled(-ox / sx), voRoundScaled(-oy / sy)});
    else dc.setViewportOrg({ox, oy});
  }
  // Only the horizontal scale is stored.
  FCurrentStretchValue = sx;
  // Clip to what the page shows: hidden margins are outside it.
  Rect clip{0, 0, W, H};
  if (hidden && run.pageModes.contains(PM::voNoXMargins)) {
    clip.left = v.MarginLeft;
    clip.right = W - v.MarginRight;
  }
  if (hidden && run.pageModes.contains(PM::voNoYMargins)) {
    clip.top = v.MarginTop;
    if (!run.pageModes.contains(PM::voUseTextHeight)) clip.bottom = H - v.MarginBottom;
  }
  if (!_NoClipping) dc.intersectClipRect(clip);
}

void TVoRTFEnginePaint::paintPrintRects(PageRun& run) {
  const TVoPaintPageView& v = *run.view;
  for (std::size_t i = 0; i < v.PrintRects.size(); ++i) {
    const TVoVirtPagePrintRect& r = v.PrintRects[i];
    bool done = false;
    if (OnPaintTextFrameRect)
      OnPaintTextFrameRect(*this, run.dc, v.PageIndex, static_cast<std::int32_t>(i), v, r.x, r.Y, r.x + r.w,
                           r.Y + r.maxh, r.Options, done);
    // Columns get a desktop outline only when no hook has claimed the rectangle.
    if (!done && run.desktop && r.IsColumn > 0 && FViewOptionsEx.contains(TVoViewOptionEx::voShowColumns)) {
      run.dc.selectPen({gfx::PenStyle::solid, 0, gfx::systemColor(gfx::SystemColor::buttonShadow)});
      run.dc.selectBrush({gfx::BrushStyle::null, 0, 0});
      run.dc.rectangle({r.x - 1, r.Y - 1, r.x + r.w + 1, r.Y + r.maxh + 1});
    }
  }
  // Every set gets a line only on the desktop with centre lines shown; otherwise only sets whose
  // flags ask for one.
  paintColumnLines(run.dc, v, run.desktop && FViewOptionsEx.contains(TVoViewOptionEx::voShowColumnCenterLine));
}

void TVoRTFEnginePaint::paintLineRecords(PageRun& run, TVoRTFDataBlock& block, const TVoPaintPageView& page,
                                         std::int32_t dx, std::int32_t dy) {
  const TVoLinePaintContext ctx = context(run, block, page, dx, dy);
  const auto inBand = [&](const TVoVirtPageImageLineRef& l) {
    // There is no band when either clip value is negative or clipping is off, so every line is
    // painted.
    if (run.clipY < 0 || run.clipH < 0 || _NoClipping) return true;
    // Example: for the band 100 to 150, a line at 140 of height 20 is painted and a line at 151 is
    // not.
    return l.Y + dy + l.h + l.extrah >= run.clipY && l.Y + dy <= run.clipY + run.clipH;
  };
  const auto filtered = [&](const TVoVirtPageImageLineRef& l) { return _FilterPar && l.Par != _FilterPar; };
  const auto n = page.Lines.size();
  // The before and after hooks see every line, whether in or out of the band or filter; the last
  // line is flagged.
  for (std::size_t i = 0; i < n; ++i)
    if (OnCustomLinePaintBefore) OnCustomLinePaintBefore(*this, page.Lines[i], dx, dy, i + 1 == n);
  bool anyCell = false;
  if (FLinePainter) {
    for (const auto& l : page.Lines) {
      // A record counts as a cell only when all CellRecord bits are set.
      if ((l.lineflags & lf::CellRecord) != lf::CellRecord) continue;
      anyCell = true;
      // Cell backgrounds go first, then the other lines over them, then cell borders on top.
      if (inBand(l) && !filtered(l)) FLinePainter->PaintCellBackground(ctx, l);
    }
    for (const auto& l : page.Lines) {
      if ((l.lineflags & lf::CellRecord) == lf::CellRecord) continue;
      if (inBand(l) && !filtered(l)) FLinePainter->PaintLine(ctx, l);
    }
    if (anyCell)
      for (const auto& l : page.Lines)
        if ((l.lineflags & lf::CellRecord) == lf::CellRecord && inBand(l) && !filtered(l))
          FLinePainter->PaintCellBorders(ctx, l);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (OnCustomLinePaintAfter) OnCustomLinePaintAfter(*this, page.Lines[i], dx, dy, i + 1 == n);
}

void TVoRTFEnginePaint::paintBodyLines(PageRun& run) {
  const bool wasGray = fbPaintInGray;
  const IVoDocumentCursor* cursor = RTFData().Cursor();
  // The body paints gray for vopGrayAll. It also paints gray on the desktop in header/footer gray
  // mode with focus shown, when the cursor is in another block.
  fbPaintInGray = run.modes.contains(M::vopGrayAll) ||
                  (run.desktop && run.modes.contains(M::vopGrayHeaderFooter) &&
                   run.modes.contains(M::vopShowFocusOptional) && cursor && cursor->CurrentBlock() &&
                   cursor->CurrentBlock() != run.block);
  paintLineRecords(run, *run.block, *run.view, 0, 0);
  fbPaintInGray = wasGray;
}

bool TVoRTFEnginePaint::frameBlockUsable(TVoRTFDataBlock* block) {
  // A block counts only while the collection still holds it and it has at least one page.
  return block && RTFData().IndexOf(block) >= 0 && BlockPageCount(*block) >= 1;
}

void TVoRTFEnginePaint::paintFrames(PageRun& run, bool zeroLayer, bool footersAndFootnotes) {
  const TVoPaintPageView& page = *run.view;
  const bool shownIsHF = isHeaderOrFooter(run.block);
  const bool pageOfBody = page.Owner == nullptr || page.Owner->Kind() == TVoPagePropertyKind::voIsBody;
  const IVoDocumentCursor* cursor = RTFData().Cursor();
  TVoRTFDataBlock* cursorBlock = cursor ? cursor->CurrentBlock() : nullptr;
  for (const TVoVirtPageRTFDataFrame_Record& f : page.Frames) {
    TVoRTFDataBlock* b = f.RTFData;
    // 1. Still there (checked before the block is touched: a page may outlive a block), and
    // shown here.
    if (!frameBlockUsable(b)) continue;
    if (zeroLayer) {
      // Zero-layer passes split frames by whether they are footers or footnotes; the raised pass
      // takes every frame with non-zero z-order.
      if (f.zorder != 0 || isFooterOrFootnote(b) != footersAndFootnotes) continue;
    } else if (f.zorder == 0) {
      continue;
    }
    // Headers and footers appear only on body pages, never while a header or footer is itself
    // shown, and never with vopNoHeaderFooter; footnotes also follow that mode.
    if (isHeaderOrFooter(b) && (shownIsHF || !pageOfBody || run.modes.contains(M::vopNoHeaderFooter))) continue;
    if (b->Kind() == TVoPagePropertyKind::voIsFootnote && run.modes.contains(M::vopNoHeaderFooter)) continue;
    // 2. Gray.
    const bool wasGray = fbPaintInGray;
    // A frame paints gray when the cursor sits in another block and one of the two blocks is a
    // header or footer.
    fbPaintInGray = run.modes.contains(M::vopGrayAll) ||
                    (run.desktop && run.modes.contains(M::vopGrayHeaderFooter) && cursorBlock && cursorBlock != b &&
                     (isHeaderOrFooter(cursorBlock) || isHeaderOrFooter(b)));
    // Puts the gray flag back on every continue below.
    ScopeExit gray([&] { fbPaintInGray = wasGray; });
    // 3. The header's own floating images, where the host wants them shown with every header.
    if (b->Kind() == TVoPagePropertyKind::voIsHeader &&
        FViewOptionsEx.contains(TVoViewOptionEx::voShowImagesLinkedByHeader)) {
      if (const auto first = BlockPageView(*b, 0)) {
        paintImages(run, *first, true, f.x, f.Y);
        paintImages(run, *first, false, f.x, f.Y);
      }
    }
    // 5. The frame's page, and what the host paints behind it.
    const auto framePage = BlockPageView(*b, f.SelectedPage);
    if (!framePage) continue;
    // One point at the page's resolution, and at least 1 pixel: 96 pixels per inch give 1, 300
    // give 4.
    const std::int32_t grow = std::max(page.YPixelsPerInch / 72, 1);
    if (_BeforePaintLayer) {
      // The hook finds a null pen and a light gray brush selected. It receives the frame grown on
      // each side, with its bottom kept within the page.
      run.dc.selectPen({gfx::PenStyle::null, 0, 0});
      run.dc.selectBrush({gfx::BrushStyle::solid, gfx::rgb(238, 238, 238), 0});
      Rect r{f.x - grow, f.Y - grow, f.x + f.w + grow, std::min(f.Y + f.h + grow, page.Height)};
      _BeforePaintLayer(*this, *b, run.dc, r, cursorBlock == b);
    }
    // 6. Header and footer areas bound the section page border.
    if (b->Kind() == TVoPagePropertyKind::voIsHeader) run.headerBottom = std::max(run.headerBottom, f.Y + f.h);
    if (b->Kind() == TVoPagePropertyKind::voIsFooter)
      run.footerTop = run.footerTop < 0 ? f.Y : std::min(run.footerTop, f.Y);
    // 7. The lines, marked as layout for the PDF engine.
    const bool layoutRecord = FLinePainter && run.modes.contains(M::vopInPaintForLumo) && isHeaderOrFooter(b);
    // Lines are offset to the frame position, with a negative x taken as 0; the header images
    // above use f.x unclamped.
    const TVoLinePaintContext ctx = context(run, *b, *framePage, std::max(f.x, 0), f.Y);
    // Header and footer lines are bracketed for the PDF engine so they are marked as layout.
    if (layoutRecord) FLinePainter->BeginHeaderFooterFrame(ctx);
    paintLineRecords(run, *b, *framePage, std::max(f.x, 0), f.Y);
    if (layoutRecord) FLinePainter->EndHeaderFooterFrame(ctx);
    // 8. The frame being edited.
    if (run.modes.contains(M::vopPrintPageFrame) && run.modes.contains(M::vopShowFocusOptional) && cursorBlock == b) {
      // The edited frame gets a dotted blue outline unless the option for its kind turns it off.
      const bool skip =
          (b->Kind() == TVoPagePropertyKind::voIsFootnote &&
           FViewOptionsEx.contains(TVoViewOptionEx::vopNoBlueRectsAroundFootnotesWhileEditing)) ||
          (isHeaderOrFooter(b) && FViewOptionsEx2.contains(TVoViewOptionEx2::voNoBlueRectsAroundHeaderFooterWhileEditing)) ||
          (b->Kind() == TVoPagePropertyKind::voIsOwnerSelected &&
           FViewOptionsEx2.contains(TVoViewOptionEx2::voNoBlueRectsAroundTextboxWhileEditing));
      if (!skip) {
        run.dc.selectPen({gfx::PenStyle::dot, 0, gfx::rgb(0, 0, 255)});
        run.dc.selectBrush({gfx::BrushStyle::null, 0, 0});
        run.dc.rectangle({f.x, f.Y, f.x + f.w, f.Y + f.h});
      }
    }
    // 9. The separator above the first footnote of the page.
    if (b->Kind() == TVoPagePropertyKind::voIsFootnote && (f.Flags & FrameFlagSeparator) != 0)
      paintFootnoteSeparator(run, f);
  }
}

void TVoRTFEnginePaint::paintFootnoteSeparator(PageRun& run, const TVoVirtPageRTFDataFrame_Record& f) {
  // A negative line height turns the separator off.
  if (_FootNoteLineHeight < 0) return;
  const TVoPaintPageView& page = *run.view;
  const std::int32_t xres = page.XPixelsPerInch, yres = page.YPixelsPerInch;
  // One thirtieth of an inch above the frame: 10 pixels at 300 pixels per inch.
  const std::int32_t yy = f.Y - yres / 30;
  run.dc.selectPen({gfx::PenStyle::solid, voTwipsToPixels(_FootNoteLineHeight, yres), 0});
  // The offsets, in twips, extend the line beyond the frame on each side.
  line(run.dc, {f.x - voTwipsToPixels(_FootNoteLineOffsetLeft, xres), yy},
       {f.x + f.w + voTwipsToPixels(_FootNoteLineOffsetRight, xres), yy});
}

void TVoRTFEnginePaint::paintImages(PageRun& run, const TVoPaintPageView& page, bool under, std::int32_t dx,
                                    std::int32_t dy) {
  if (run.modes.contains(M::vopNoImages) || FLinePainter == nullptr || page.Images.empty()) return;
  gfx::LogicalFont arial;
  arial.faceName = "Arial";
  // Arial is selected before any image is painted.
  run.dc.selectFont(arial);
  // The band test is skipped in PDF output, so every image is written.
  const bool band = run.clipY >= 0 && run.clipH >= 0 && !_NoClipping && !run.modes.contains(M::vopInPaintForLumo);
  const TVoLinePaintContext ctx = context(run, *run.block, page, dx, dy);
  for (const TVoVirtPageImage& img : page.Images) {
    if (img.Mode.contains(TVoVirtPageImageMode::voImageUnderPage) != under) continue;
    // Images placed as characters are painted with their line.
    if (img.Mode.contains(TVoVirtPageImageMode::voImagePositionedAsChar)) continue;
    // Images already moved, and all images of header and footer pages, keep their coordinates; all
    // others are shifted by the frame offset.
    const bool own = img.Mode.contains(TVoVirtPageImageMode::voAlreadyMoved) || isHeaderOrFooter(page.Owner);
    const std::int32_t ix = own ? img.x : img.x + dx, iy = own ? img.y : img.y + dy;
    // Example: the band 100 to 150 skips an image spanning 20 to 90 and one starting at 160.
    if (band && (iy + img.h < run.clipY || iy > run.clipY + run.clipH)) continue;
    FLinePainter->PaintImage(ctx, img, ix, iy);
  }
}

void TVoRTFEnginePaint::paintPageBorder(PageRun& run) {
  const TVoPaintPageView& v = *run.view;
  if (FViewOptionsEx2.contains(TVoViewOptionEx2::voHidePageFrames)) return;
  // Hidden vertical margins on the desktop leave no room for the page border.
  if (run.desktop && run.pageModes.contains(PM::voNoYMargins)) return;
  // Looked up, not made: painting never adds a section.
  const TVoPageFrame frame = SectionOrHeader(RTFData(), v.SectionID).FPageFrame;
  if (!frame.contains(vopag_Enabled)) return;
  // 60/254 of an inch at the page resolution: 96 × 60 / 254 ≈ 22.7 pixels at 96 pixels per inch.
  const std::int32_t inset = voMulDiv(v.XPixelsPerInch, 60, 254);  // 0.6 cm
  const std::int32_t insetY = voMulDiv(v.YPixelsPerInch, 60, 254);
  Rect r{inset, insetY, v.Width - inset, v.Height - insetY};
  // Unless the frame includes the header, its top moves to the header bottom that paintFrames
  // recorded; the footer is handled the same way at the bottom.
  if (!frame.contains(vopag_Header) && run.headerBottom >= 0) r.top = run.headerBottom;
  if (!frame.contains(vopag_Footer) && run.footerTop >= 0) r.bottom = run.footerTop;
  // Pen width is 1/45 inch, at least 1 pixel: 2 pixels at 96 pixels per inch.
  run.dc.selectPen({gfx::PenStyle::solid, std::max(v.XPixelsPerInch / 45, 1), 0});
  const bool t = frame.contains(vopag_Top), b = frame.contains(vopag_Bottom), l = frame.contains(vopag_Left),
             rt = frame.contains(vopag_Right);
  // All four sides are drawn as one rectangle with a null brush; fewer sides are drawn as separate
  // lines.
  if (t && b && l && rt) {
    run.dc.selectBrush({gfx::BrushStyle::null, 0, 0});
    run.dc.rectangle(r);
    return;
  }
  if (t) line(run.dc, {r.left, r.top}, {r.right, r.top});
  if (b) line(run.dc, {r.left, r.bottom}, {r.right, r.bottom});
  if (l) line(run.dc, {r.left, r.top}, {r.left, r.bottom});
  if (rt) line(run.dc, {r.right, r.top}, {r.right, r.bottom});
}

}  // namespace folion::wp
