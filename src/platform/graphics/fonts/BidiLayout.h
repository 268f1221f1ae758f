#pragma once
// Bidi analysis (ICU) and the assembly of a CharacterPlacement from shaped glyphs, shared by
// every font provider so that reordering, per-character advances and carets follow one rule.

#include "platform/graphics/fonts/FontTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {

struct BidiRun {
  std::int32_t start = 0;  // logical index of the first UTF-16 unit
  std::int32_t length = 0;
  bool rtl = false;
};

struct BidiAnalysis {
  std::vector<BidiRun> visualRuns;  // left to right
  std::vector<std::uint8_t> levels;   // per UTF-16 unit
};

// Runs of one direction in visual order. `rtlBase` makes the paragraph level 1, else the level
// is 0. Raises EConvertError when ICU rejects the text.
BidiAnalysis analyzeBidi(std::u16string_view text, bool rtlBase);

// One run laid out in logical order, left to right, at level 0.
BidiAnalysis singleRun(std::u16string_view text);

// Builds the placement of `text` from glyphs in visual order (clusters in UTF-16 units of
// `text`). The first unit of a cluster carries the cluster's width, the others 0; positions are
// rounded cumulatively from the left end.
CharacterPlacement assemblePlacement(std::size_t textLength, const BidiAnalysis& bidi, GlyphRun run);

}  // namespace folion::platform::gfx
