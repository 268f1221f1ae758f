#pragma once
// What the page painter asks of the line painter: one line record, the background and the
// borders of a cell record, a floating image, and the close of the PDF structure at the end of
// a page. The page painter decides what is painted in which order; this paints one thing.

#include "wp/layout/pages/PageRecords.h"
#include "wp/render/lines/PaintModes.h"

#include <cstdint>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TVoRTFDataBlock;
struct TVoPaintPageView;

struct TVoLinePaintContext {
  platform::gfx::Device& Canvas;
  TVoRTFDataBlock& Block;          // the block whose lines are painted (body or a frame's block)
  const TVoPaintPageView& Page;    // the page the records belong to
  std::int32_t OffsetX = 0, OffsetY = 0;  // where the records' origin lies on the page painted
  TVoPaintModes Modes;
  bool Gray = false;
  std::int32_t ClipY = -1, ClipH = -1;   // band in page pixels; -1 = none
  std::int32_t PageNr = 0;               // 0-based page of the body painted
  std::int32_t PageCount = 0;            // pages of the body; 0 = not known
  std::int32_t OverridePageOffset = 0, OverridePageCount = 0;  // what page fields show instead
};

class IVoPageLinePainter {
public:
  virtual ~IVoPageLinePainter() = default;
  virtual void PaintLine(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& line) = 0;
  virtual void PaintCellBackground(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) = 0;
  virtual void PaintCellBorders(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) = 0;
  // A floating image whose box lies at (x, y) on the page painted.
  virtual void PaintImage(const TVoLinePaintContext& ctx, const TVoVirtPageImage& image, std::int32_t x,
                          std::int32_t y) = 0;
  // The lines of a header or footer frame follow / have been painted (PDF: a layout artifact).
  virtual void BeginHeaderFooterFrame(const TVoLinePaintContext& ctx) { (void)ctx; }
  virtual void EndHeaderFooterFrame(const TVoLinePaintContext& ctx) { (void)ctx; }
  // The page is done: close what the PDF structure left open.
  virtual void EndPage(const TVoLinePaintContext& ctx) { (void)ctx; }
};

}  // namespace folion::wp
