#pragma once
// TVoLineRecordPainter: the page painter's line painting on the line painter of the lines
// folder: lines, the shading and the borders of cells as separate passes, floating images (the
// image object's bytes, with its records for the PDF engine) and the PDF structure of frames
// and page ends.

#include "wp/render/lines/LinePainter.h"
#include "wp/render/paint/PageLinePainter.h"

namespace folion::wp {

class TVoLineRecordPainter final : public IVoPageLinePainter {
public:
  explicit TVoLineRecordPainter(TVoTextPaintSettings settings = {}) : FPainter(std::move(settings)) {}

  TVoLinePainter& Painter() noexcept { return FPainter; }

  void PaintLine(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& line) override;
  void PaintCellBackground(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) override;
  void PaintCellBorders(const TVoLinePaintContext& ctx, const TVoVirtPageImageLineRef& cell) override;
  void PaintImage(const TVoLinePaintContext& ctx, const TVoVirtPageImage& image, std::int32_t x,
                  std::int32_t y) override;
  void BeginHeaderFooterFrame(const TVoLinePaintContext& ctx) override;
  void EndHeaderFooterFrame(const TVoLinePaintContext& ctx) override;
  void EndPage(const TVoLinePaintContext& ctx) override;

private:
  TVoLinePaintParams params(const TVoLinePaintContext& ctx, TVoPaintModes modes) const;
  TVoLinePainter FPainter;
};

}  // namespace folion::wp
