#pragma once
// A device that draws onto several devices at once: record a trace and draw (a --trace switch
// of a renderer), or draw one page onto two surfaces. Everything it does is the pass-through's.

#include "platform/graphics/device/PassThroughDevice.h"

namespace folion::platform::gfx {

class TeeDevice final : public PassThroughDevice {
public:
  using PassThroughDevice::PassThroughDevice;
};

}  // namespace folion::platform::gfx
