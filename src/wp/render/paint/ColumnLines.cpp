/*
 * Draws a black line in each gap of a column set whose flags ask for it, or of every set when
 * everySet is true. A set starts at a print rect with IsColumn 1 and takes the following rects
 * numbered 2, 3 and on. The line runs down to the lowest bottom among the lines whose rectset_nr
 * indexes one of the set's rects.
 */
#include "wp/render/paint/ColumnLines.h"

#include "platform/graphics/device/Device.h"

#include <algorithm>

namespace folion::wp {

namespace gfx = platform::gfx;

void paintColumnLines(gfx::Device& dc, const TVoPaintPageView& page, bool everySet) {
  const auto& rects = page.PrintRects;
  std::size_t i = 0;
  while (i < rects.size()) {
    if (rects[i].IsColumn != 1) {
      ++i;
      continue;
    }
    // A set: its columns follow each other, numbered from 1.
    std::size_t end = i + 1;
    while (end < rects.size() && rects[end].IsColumn == rects[end - 1].IsColumn + 1) ++end;
    const bool wanted = everySet || (rects[i].columnflags & kColumnFlagLineBetween) != 0;
    std::int32_t bottom = rects[i].Y;
    for (const TVoVirtPageImageLineRef& l : page.Lines)
      if (l.rectset_nr >= i && l.rectset_nr < end) bottom = std::max(bottom, l.Y + l.h);
    if (wanted && end - i > 1 && bottom > rects[i].Y) {
      // Half a point, as the line is printed.
      const std::int32_t width = std::max(page.XPixelsPerInch / 144, 1);
      dc.selectPen({gfx::PenStyle::solid, width, gfx::rgb(0, 0, 0)});
      for (std::size_t c = i + 1; c < end; ++c) {
        // Midway between one column's right edge and the next column's left edge: 300 and 340 give
        // 320.
        const std::int32_t x = (rects[c - 1].x + rects[c - 1].w + rects[c].x) / 2;
        dc.moveTo({x, rects[c].Y});
        dc.lineTo({x, bottom});
      }
    }
    i = end;
  }
}

}  // namespace folion::wp
