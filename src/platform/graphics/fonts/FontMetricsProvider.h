#pragma once
// Resolves logical fonts for measuring (layout) and painting (the device and its backends).
//
// Height rules, as the original platform applies them: height < 0 asks for an em height of
// −height logical units; height > 0 for a cell height (ascent + descent) of height; height 0
// for the default size, an em height of kDefaultEmHeight. Width 0 keeps the face's proportions;
// a width w ≠ 0 stretches the glyphs horizontally so that the average character width is |w|.
// Weight 0 counts as 400; 600 and more is bold.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/fonts/ResolvedFont.h"

#include <cstdint>
#include <memory>

namespace folion::platform::gfx {

// 12 points at 96 pixels per inch.
inline constexpr std::int32_t kDefaultEmHeight = 16;
// Heights and widths beyond this many logical units are clamped: a corrupted size in a document
// must not overflow the arithmetic (no page holds a glyph that large).
inline constexpr std::int32_t kMaxFontExtent = 1'000'000;

// The font with weight, height and width normalised as the rules above say; the key of caches.
LogicalFont normalizedFont(const LogicalFont& font);

class FontMetricsProvider {
public:
  virtual ~FontMetricsProvider() = default;

  // Never fails for a name that is not installed: a substitute is used. The result is cached
  // by (face name, height, weight class, italic, charset); thread-safe.
  virtual std::shared_ptr<const ResolvedFont> resolve(const LogicalFont& font) = 0;
};

}  // namespace folion::platform::gfx
