#pragma once
// DrawLineBorders: the borders of one line record. Paragraph borders close around the run of
// consecutive paragraphs with equal borders (the formatter keeps them together); cell borders
// go around the cell record.

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TParagraph;

struct TVoBorderPaintOptions {
  std::int32_t PpiX = 96, PpiY = 96;
  bool PaintInGray = false;
  // On the desktop undefined border colours take the engine's standard border colour.
  bool Desktop = false;
  platform::gfx::ColorRef StdBorderColor = 0;
  // Table borders hidden on this destination (FHideTableBorders).
  bool HideTableBorders = false;
  // The line continues on the next page: no bottom border (normal layouts on the desktop).
  bool ContinuesOnNextPage = false;
  // A box broken by a page is closed at the page's bottom and opened again at the next page's
  // top (the line is the last before a page break / the first of its flow on the page).
  bool BeforePageBreak = false, FirstOnPage = false;
};

// `box` is the line's rectangle in logical units. For a text line, firstLine/lastLine say
// whether it is the paragraph's first/last; for a cell record (IsCell) all four sides belong to
// the cell.
void DrawLineBorders(platform::gfx::Device& dc, TParagraph& aPar, bool IsCell, const platform::gfx::Rect& box,
                     bool firstLine, bool lastLine, const TVoBorderPaintOptions& options);

// Gray of a colour for gray painting (luminance).
platform::gfx::ColorRef VoGrayColor(platform::gfx::ColorRef c);

}  // namespace folion::wp
