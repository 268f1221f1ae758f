#pragma once
// The state of one page being painted, shared by the files of the page painter.

#include "wp/render/paint/EnginePaint.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/device/SavedDC.h"

#include <optional>

namespace folion::wp {

// Everything one PaintRTFPage call works with.
struct TVoRTFEnginePaint::PageRun {
  PageRun(platform::gfx::Device& d, TVoPaintModes m, TVoPaintPageModes pm) : dc(d), modes(m), pageModes(pm) {}
  platform::gfx::Device& dc;
  TVoPaintModes modes;
  TVoPaintPageModes pageModes;
  bool desktop = false;
  const TVoRTFEnginePaintPages* dpage = nullptr;  // the desktop page, unless painted directly
  std::int32_t paintPageNr = -1;
  std::int32_t x = 0, y = 0, pw = 0, ph = 0;       // destination
  std::int32_t xres = 96, yres = 96;
  std::int32_t clipY = -1, clipH = -1;
  double zoom = 1.0;
  platform::gfx::Rect pageRect;  // the paper on the destination (zoom applied)
  std::optional<TVoPaintPageView> ownView;
  const TVoPaintPageView* view = nullptr;
  TVoRTFDataBlock* block = nullptr;
  std::int32_t headerBottom = -1, footerTop = -1;  // for the section page border
  std::optional<platform::gfx::SavedDC> mappingSave;  // the page's mapping and clip
};

}  // namespace folion::wp
