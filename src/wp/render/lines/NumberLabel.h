#pragma once
// The list label of a numbered paragraph: its text from the numbering, the look of the
// paragraph's first visible character with the numbering's font, size and colour on top, and
// the gap to the text. The measurer and the line painter take the label from here.

#include "wp/render/lines/CanvasAttr.h"

#include <cstdint>
#include <string>

namespace folion::wp {

class TParagraph;
class TVoRTFDataCollectionBase;

struct TVoNumberLabel {
  std::u16string Text;
  TVoCharLook Look;
  std::int32_t GapPx = 0;  // Number_SPACE (default 50 twips) in pixels
};

// Default label gap in twips.
inline constexpr int voDefaultNumberSpace = 50;

// False when the paragraph shows no label.
bool PrepareNumberLabel(TVoRTFDataCollectionBase& doc, TParagraph& par, const TVoCanvasAttr& attr, int ppiX,
                        bool Printing, TVoNumberLabel& out);

}  // namespace folion::wp
