#pragma once
// Resolves logical fonts for measuring (layout) and painting (the device and its backends).
//
// Height rules, as the original platform applies them: height < 0 asks for an em height of
// −height logical units; height > 0 for a cell height (ascent + descent) of height; height 0
// for the default size, an em height of kDefaultEmHeight. Weight 0 counts as 400; 600 and more
// is bold.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/fonts/ResolvedFont.h"

#include <cstdint>
#include <memory>

namespace folion::platform::gfx {

// 12 points at 96 pixels per inch.
inline constexpr std::int32_t kDefaultEmHeight = 16;

class FontMetricsProvider {
public:
  virtual ~FontMetricsProvider() = default;

  // Never fails for a name that is not installed: a substitute is used. The result is cached
  // by (face name, height, weight class, italic, charset); thread-safe.
  virtual std::shared_ptr<const ResolvedFont> resolve(const LogicalFont& font) = 0;
};

}  // namespace folion::platform::gfx
