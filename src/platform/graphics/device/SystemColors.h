#pragma once
// The colours this platform shows for the system colours (0xFF0000nn): the classic light scheme,
// the same for every backend that draws pixels and for the editor's own widgets.

#include "platform/graphics/GraphicsTypes.h"

namespace folion::platform::gfx {

// A system colour as an RGB value; any other colour with its high byte cleared.
ColorRef resolveSystemColor(ColorRef c) noexcept;

}  // namespace folion::platform::gfx
