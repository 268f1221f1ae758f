#pragma once
// The line between text columns: a column set whose flags ask for it (bit 0, from the section's
// "line between columns"), or every set when the view shows column centre lines, gets a
// vertical line in the middle of each gap, from the set's top to its lowest line.

#include "wp/render/paint/PaintPageView.h"

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

inline constexpr std::int32_t kColumnFlagLineBetween = 1;

void paintColumnLines(platform::gfx::Device& dc, const TVoPaintPageView& page, bool everySet);

}  // namespace folion::wp
