/*
 * Maps a colour to the RGB this platform draws. Plain colours pass through with the flag byte
 * cleared, and a system colour's index in its low byte picks a fixed light-scheme value.
 */
#include "platform/graphics/device/SystemColors.h"

namespace folion::platform::gfx {

ColorRef resolveSystemColor(ColorRef c) noexcept {
  if (!isSystemColor(c)) return c & 0x00FFFFFF;
  switch (static_cast<SystemColor>(c & 0xFF)) {
    case SystemColor::window: return rgb(255, 255, 255);
    case SystemColor::windowText: return rgb(0, 0, 0);
    case SystemColor::highlight: return rgb(0, 120, 215);
    case SystemColor::highlightText: return rgb(255, 255, 255);
    case SystemColor::buttonFace: return rgb(240, 240, 240);
    case SystemColor::buttonShadow: return rgb(160, 160, 160);
    case SystemColor::grayText: return rgb(109, 109, 109);
    case SystemColor::buttonHighlight: return rgb(255, 255, 255);
  }
  // A system index not listed above resolves to 0, black.
  return 0;
}

}  // namespace folion::platform::gfx
