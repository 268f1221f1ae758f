#pragma once
// TVoRTFEnginePaint: the page painter. It paints laid-out pages — one page onto any device
// (printer, PDF page, metafile), the visible part of the desktop into a window, or the text
// flowing into an area — reading the page records of layout and never changing them. Stages of
// one page, in order: paper, page frame, margin lines, watermark, host page, mapping, page-break
// line, section background, measuring grid, print rectangles, frames behind the body, images
// under the text, body lines (cell backgrounds, text, cell borders), images over the text, the
// other frames, page border.
//
// Painting page i of a document into a device of the page's size (see TVoDocumentPrinter for the
// whole road): lay out (ReformatAll), then
//   PaintRTFPage(-1, 0, 0, 0, 0, dc, {vopInPaintForLumo}, dc.dpiX(), dc.dpiY(), -1, -1, {}, &view)
// with `view` = BlockPageView(DisplayedText(), i).

#include "wp/render/engine/EngineEdit.h"
#include "wp/render/lines/ParMeasurer.h"
#include "wp/render/paint/LineRecordPainter.h"
#include "wp/render/paint/PageLinePainter.h"
#include "wp/render/paint/PaintDesktopModes.h"
#include "wp/render/paint/PaintPageView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

struct TVoParagraphOnPage {
  TParagraph* Par = nullptr;
  std::int32_t TopTw = 0;  // top of its first line, twips from the paper's top (truncated)
};

class TVoRTFEnginePaint : public TVoRTFEngineEdit {
public:
  TVoRTFEnginePaint();
  explicit TVoRTFEnginePaint(TVoRTFDataCollectionBase& document);
  ~TVoRTFEnginePaint() override;

  // --- what painting reads ---
  // The line painter (observed); the engine's own one by default; nullptr paints no lines.
  void SetLinePainter(IVoPageLinePainter* painter) noexcept { FLinePainter = painter; }
  // The engine's own measurer and line painter: measuring and painting share their fonts.
  TVoParMeasurer& OwnMeasurer() noexcept { return FOwnMeasurer; }
  TVoLineRecordPainter& OwnLinePainter() noexcept { return FOwnLinePainter; }
  IVoPageLinePainter* LinePainter() const noexcept { return FLinePainter; }
  // Page `index` (0-based) of a block's page list; nothing when the block has no such page.
  virtual std::optional<TVoPaintPageView> BlockPageView(TVoRTFDataBlock& block, std::int32_t index);
  virtual std::int32_t BlockPageCount(TVoRTFDataBlock& block);

  // Lays out as the basis does; the desktop page list is rebuilt before the next desktop paint.
  void ReformatAll(bool InitializeAll = false, bool SpellcheckAll = false,
                   const TVoReformatProcedure& ReformatProcedure = {}) override;

  // The paragraphs whose first line lies on page `RTFPageNo` (0-based) of the body, tables and
  // cells left out, in page order.
  std::vector<TVoParagraphOnPage> ParagraphsOnPage(std::int32_t RTFPageNo);

  // --- painting ---
  // Paints one page (see the class comment). Returns false when nothing was painted (index out
  // of range).
  bool PaintRTFPage(std::int32_t PaintPageNr, std::int32_t x, std::int32_t y, std::int32_t pw, std::int32_t ph,
                    platform::gfx::Device& DestCanvas, TVoPaintModes PaintMode, std::int32_t DestXRes,
                    std::int32_t DestYRes, std::int32_t ClipY, std::int32_t ClipH,
                    TVoPaintPageModes PaintPageMode, const TVoPaintPageView* rtfpage = nullptr);
  // Paints the body as continuous text without paper from document position `starty` (page
  // pixels of text, margins left out) into the area from (x, y), h high; resolution 0 = the
  // device's. Returns where the next call continues: the bottom of the last whole line, or the
  // start of a page that begins with a hard page break (HandlePageBreaks); −1 when all fitted.
  std::int32_t Draw(platform::gfx::Device& outDC, std::int32_t x, std::int32_t y, std::int32_t h, std::int32_t xres,
                    std::int32_t yres, std::int32_t starty, bool HandlePageBreaks);
  // Paints the visible part of the desktop into a window canvas of the given size.
  void PaintDesktop(platform::gfx::Device& DestCanvas, std::int32_t ScreenWidth, std::int32_t ScreenHeight,
                    TVoPaintDesktopModes PaintDesktopModes);

  // Faults of painting, one line each, oldest first: a page that left the device at another save
  // level than it found it ("unbalanced save level 2 at end of page 3"; the number is the levels
  // left open, negative for levels restored too many). The page is still put back in order;
  // whoever paints decides whether a fault is fatal and clears the list (the first 100 are kept).
  std::vector<std::string> PaintErrors;

  // --- state ---
  TVoPaintState FPaintState;
  std::int32_t FInPaintRTFPage = 0;
  bool fbPaintInGray = false;
  double FCurrentStretchValue = 1.0;
  TVoPaintModes _CurrentPaintMode;
  TParagraph* _FilterPar = nullptr;
  TVoHideTableBordersMode FHideTableBorders = TVoHideTableBordersMode::voDontHide;
  TVoFrameLineMode FShowFrameLine = TVoFrameLineMode::voNoFrameLine;
  std::int32_t FShowFrameLinePos = 0;
  bool FNoTextBackgroundOnBWPrinter = false;
  platform::gfx::ColorRef FStdTextColor = 0, FHighLightColor = 0xFF00000D, FHighLightTextColor = 0xFF00000E;
  platform::gfx::ColorRef FDeskColor = 0x808080, FDeskColorTo = platform::gfx::kNoColor;
  bool FDeskGradientHorizontal = false;
  bool _NoClipping = false, _DisableClippingInDrawFunction = false;
  TVoPaintNumberModes _PaintNumberMode;
  std::int32_t _PaintNumberID = 0, _PaintNumberGroup = 0;
  std::int32_t FOverridePageCount = 0, FOverridePageOffset = 0;
  std::int32_t _FootNoteLineHeight = 0;  // twips; negative = no separator
  std::int32_t _FootNoteLineOffsetLeft = 0, _FootNoteLineOffsetRight = 0;  // twips
  std::int32_t FHooverPage = -1;
  // The desktop double buffer and the desktop position it starts at; valid until the next
  // arrangement, layout or change of what is shown.
  std::unique_ptr<platform::gfx::Device> dbuffer;
  std::int32_t dbuffer_xoff = 0, dbuffer_yoff = 0;
  bool FNoDoubleBuffer = false;  // the engine's own switch
  void InvalidateDoubleBuffer() noexcept { FBufferValid = false; }
  std::string FVersionText = "Folion 1";  // carried by the page start record
  double FGridStepCm = 1.0;               // the measuring grid (vopPaintHGrid, vopPaintVGrid)

  // --- hooks ---
  std::function<void(TVoRTFEnginePaint& Sender, platform::gfx::Device& toCanvas, const platform::gfx::Rect& PageRect,
                     std::int32_t PaintPageNr, std::int32_t RTFPageNr, void* WaterMarkRef, std::int32_t XRes,
                     std::int32_t YRes, double CurrentZoom, TVoPaintModes PaintMode)>
      OnPaintWatermark;
  std::function<void(TVoRTFEnginePaint& Sender, platform::gfx::Device& prCanvas, std::int32_t xoff,
                     std::int32_t yoff, const platform::gfx::Rect& r, std::int32_t PaintPageNr, void* ExternPageRef,
                     std::int32_t DestXRes, std::int32_t DestYRes)>
      OnPaintExternPage;
  std::function<void(TVoRTFEnginePaint& Sender, platform::gfx::Device& Canvas, const platform::gfx::Rect& R)>
      OnPaintDesktopBackground;
  std::function<void(TVoRTFEnginePaint& Sender, platform::gfx::Device& Canvas, const platform::gfx::Rect& r,
                     std::int32_t PaintPageNr, TVoPaintModes PaintMode, bool& Handled)>
      OnFillPaperColorOnScreen;
  // Per line record of the page and of every frame on it, before and after the text; (dx, dy)
  // is the frame offset.
  using TVoLinePaintEvent = std::function<void(TVoRTFEnginePaint& Sender, const TVoVirtPageImageLineRef& line,
                                               std::int32_t dx, std::int32_t dy, bool EndOfPageRun)>;
  TVoLinePaintEvent OnCustomLinePaintBefore, OnCustomLinePaintAfter;
  std::function<void(TVoRTFEnginePaint& Sender, platform::gfx::Device& Canvas, std::int32_t PageNr,
                     std::int32_t FrameNr, const TVoPaintPageView& Page, std::int32_t x1, std::int32_t y1,
                     std::int32_t x2, std::int32_t y2, std::int32_t Options, bool& Done)>
      OnPaintTextFrameRect;
  std::function<std::u16string(TVoRTFEnginePaint& Sender, std::int32_t PageNumber)> OnGetPageGapText;
  std::function<void(TVoRTFEnginePaint& Sender, std::int32_t ScreenWidth, std::int32_t ScreenHeight)>
      OnChangedTopOffset;
  std::function<void(TVoRTFEnginePaint& Sender, TVoRTFDataBlock& RTFData, platform::gfx::Device& Canvas,
                     const platform::gfx::Rect& R, bool IsEditing)>
      _BeforePaintLayer;

protected:
  std::vector<TVoPageGeometry> PageGeometries() override;
  void AfterReorder() override { InvalidateDoubleBuffer(); }
  void RequestRepaint() override {
    InvalidateDoubleBuffer();
    TVoRTFEngineEdit::RequestRepaint();
  }

private:
  struct PageRun;
  TVoLinePaintContext context(PageRun& run, TVoRTFDataBlock& block, const TVoPaintPageView& page, std::int32_t dx,
                              std::int32_t dy);
  void paintPaper(PageRun& run);
  void paintPageFrame(PageRun& run);
  void checkSaveLevel(PageRun& run, int outerSave);
  void paintWatermark(PageRun& run);
  void applyMapping(PageRun& run);
  void paintPageBreakLine(PageRun& run);
  void paintSectionBackground(PageRun& run);
  void paintGrid(PageRun& run);
  void paintPrintRects(PageRun& run);
  void paintBodyLines(PageRun& run);
  void paintLineRecords(PageRun& run, TVoRTFDataBlock& block, const TVoPaintPageView& page, std::int32_t dx,
                        std::int32_t dy);
  // Frames of one layer: z-order 0 (`zeroLayer`) with or without the footer and footnote kinds,
  // or every frame with another z-order.
  void paintFrames(PageRun& run, bool zeroLayer, bool footersAndFootnotes);
  void paintFootnoteSeparator(PageRun& run, const TVoVirtPageRTFDataFrame_Record& frame);
  void paintImages(PageRun& run, const TVoPaintPageView& page, bool under, std::int32_t dx, std::int32_t dy);
  void paintPageBorder(PageRun& run);
  // Background, pages and their frames of the desktop area at the scroll position.
  void paintDesktopArea(platform::gfx::Device& dc, std::int32_t AreaWidth, std::int32_t AreaHeight,
                        TVoPaintDesktopModes PaintDesktopModes);
  void paintDesktopPageFrame(platform::gfx::Device& dc, const TVoRTFEnginePaintPages& p, std::int32_t index);
  bool frameBlockUsable(TVoRTFDataBlock* block);

  void wire();
  // The engine's switches that the own line painter paints with.
  void syncLinePainter();

  TVoParMeasurer FOwnMeasurer;
  TVoLineRecordPainter FOwnLinePainter;
  IVoPageLinePainter* FLinePainter = nullptr;
  bool FBufferValid = false;
  std::int32_t FLastTopOffset = 0;
  TVoPaintDesktopModes FLastDesktopModes;
};

}  // namespace folion::wp
