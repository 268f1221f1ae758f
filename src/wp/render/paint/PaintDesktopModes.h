#pragma once
// The desktop side of painting: the modes PaintDesktop takes, the painter's state flags and
// switches, and how the paint modes of every desktop page follow from the engine's options.

#include "wp/model/attributes/VoSet.h"
#include "wp/render/engine/ViewOptions.h"
#include "wp/render/lines/PaintModes.h"

#include <cstdint>

namespace folion::wp {

enum class TVoPaintDesktopMode : std::uint8_t {
  voClearDoubleBuffer, voDontUseDoubleBuffer, voDontClearBackground, voDontPaintPageBackground,
  voDontPaintImages, voDrawFocusOptional,
};
using TVoPaintDesktopModes = VoSet<TVoPaintDesktopMode>;

enum class TVoPaintStateFlag : std::uint8_t {
  voLocked, voLockReformat, voLockPaint, voNotInitialized, voNotReordered, voNeedRefresh,
};
using TVoPaintState = VoSet<TVoPaintStateFlag>;

enum class TVoFrameLineMode : std::uint8_t { voNoFrameLine, voDisableFrameLine, voHorzFrameLine, voVertFrameLine };
enum class TVoPaintNumberMode : std::uint8_t { vonumPaintBackground, vonumHighlightNumGroup, vonumHighlightNumId };
using TVoPaintNumberModes = VoSet<TVoPaintNumberMode>;

// What the paint modes of desktop pages depend on.
struct TVoDesktopPaintInput {
  TVoPaintDesktopModes DesktopModes;
  TVoViewOptions ViewOptions;
  TVoViewOptionsEx ViewOptionsEx;
  TVoLayoutMode LayoutMode = TVoLayoutMode::volayFullLayout;
  bool TableRowIndicator = false;  // the document's format option voTableRowIndicator
  bool LabelMode = false;
};

// The paint modes of every desktop page (PaintDesktopPrepareExView).
TVoPaintModes PaintDesktopPrepareExView(const TVoDesktopPaintInput& in);

}  // namespace folion::wp
