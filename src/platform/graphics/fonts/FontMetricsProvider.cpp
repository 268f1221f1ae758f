/*
 * Applies the header's height, width and weight rules, clamping sizes so the arithmetic that uses
 * them stays bounded.
 */
#include "platform/graphics/fonts/FontMetricsProvider.h"

#include <algorithm>

namespace folion::platform::gfx {

LogicalFont normalizedFont(const LogicalFont& font) {
  LogicalFont f = font;
  f.height = std::clamp(f.height, -kMaxFontExtent, kMaxFontExtent);
  if (f.height == 0) f.height = -kDefaultEmHeight;
  // Width becomes |width| capped at kMaxFontExtent, so −5 gives 5.
  f.width = std::min(f.width < 0 ? -std::max(f.width, -kMaxFontExtent) : f.width, kMaxFontExtent);
  if (f.weight <= 0) f.weight = 400;
  f.weight = std::min(f.weight, 1000);
  return f;
}

}  // namespace folion::platform::gfx
