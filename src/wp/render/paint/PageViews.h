#pragma once
// The painter's view of a laid-out page of the page list.

#include "wp/render/paint/PaintPageView.h"

namespace folion::wp {

TVoPaintPageView ViewOfPage(TVoVirtPage& page);

}  // namespace folion::wp
