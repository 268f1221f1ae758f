#include "wp/render/paint/EnginePaint.h"

#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/engine/EngineUnits.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/SavedDC.h"

#include <algorithm>

namespace folion::wp {

namespace gfx = platform::gfx;
using PM = TVoPaintPageMode;

namespace {

// The page begins with a paragraph (or a table whose paragraph) asks for a new page.
bool beginsWithNewPage(const TVoPaintPageView& v) {
  if (v.StartedWithFF) return true;
  if (v.Lines.empty() || v.Lines.front().Par == nullptr || v.Lines.front().LineNr != 0) return false;
  const TParagraph* p = v.Lines.front().Par;
  while (p->ParentPar()) p = p->ParentPar();
  return p->IsNewPage();
}

}  // namespace

std::int32_t TVoRTFEnginePaint::Draw(gfx::Device& outDC, std::int32_t x, std::int32_t y, std::int32_t h,
                                     std::int32_t xres, std::int32_t yres, std::int32_t starty, bool HandlePageBreaks) {
  // 1. The area, at the device's resolution unless told.
  gfx::SavedDC saved(outDC);
  if (!_DisableClippingInDrawFunction) outDC.intersectClipRect({x - 1, y - 1, 32000, y + h});
  if (xres <= 0) xres = outDC.dpiX() > 0 ? outDC.dpiX() : 96;
  if (yres <= 0) yres = outDC.dpiY() > 0 ? outDC.dpiY() : 96;
  starty = std::max(starty, 0);

  TVoRTFDataBlock& block = DisplayedText();
  const std::int32_t count = BlockPageCount(block);
  const std::int32_t cur = GetCurrentYPixelsPerInch();
  const std::int32_t areaDoc = voMulDiv(h, cur, yres);  // the area's height in document pixels
  std::int32_t pageStart = 0;                           // document position of the page's text top
  std::int32_t bottom = -1;
  bool painted = false;
  const TVoPaintModes modes{TVoPaintMode::vopWhiteIsTransparent, TVoPaintMode::vopNoHeaderFooter};
  const TVoPaintPageModes pageModes{PM::voNoXMargins, PM::voNoYMargins, PM::voDrawFunctionMode};
  for (std::int32_t i = 0; i < count; ++i) {
    const auto v = BlockPageView(block, i);
    if (!v) break;
    // 2. The page's text height; pages ending above the start are skipped.
    const std::int32_t textH = std::max(v->Height - v->MarginTop - v->MarginBottom, 0);
    const std::int32_t pageEnd = pageStart + textH;
    if (pageEnd <= starty) {
      pageStart = pageEnd;
      continue;
    }
    // 3. A hard page break ends the area before the page.
    if (HandlePageBreaks && painted && beginsWithNewPage(*v)) return pageStart;
    if (pageStart >= starty + areaDoc) return pageStart;
    // 4. Document position `starty` lands at y.
    const double sx = double(xres) / std::max(v->XPixelsPerInch, 1), sy = double(yres) / std::max(v->YPixelsPerInch, 1);
    const std::int32_t dx = x - voRoundScaled(v->MarginLeft * sx);
    const std::int32_t dy = y + voRoundScaled((pageStart - starty - v->MarginTop) * sy);
    const std::int32_t clipY = v->MarginTop + std::max(starty - pageStart, 0);
    const std::int32_t clipH = starty + areaDoc - std::max(pageStart, starty);
    PaintRTFPage(-1, dx, dy, 0, 0, outDC, modes, xres, yres, clipY, clipH, pageModes, &*v);
    painted = true;
    // 5. The lowest line that fits wholly.
    for (const auto& l : v->Lines) {
      if (l.lineflags & lf::IsTableOrCell) continue;
      const std::int32_t lineBottom = pageStart + (l.Y + l.h - v->MarginTop);
      if (lineBottom <= starty + areaDoc) bottom = std::max(bottom, lineBottom);
    }
    if (pageEnd > starty + areaDoc) return bottom >= 0 ? bottom : starty + areaDoc;
    pageStart = pageEnd;
  }
  return -1;
}

}  // namespace folion::wp
