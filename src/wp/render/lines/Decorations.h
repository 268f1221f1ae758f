#pragma once
// The lines drawn under, through and beside text: underlines of every shape, waves of spelling
// marks, strike-out. For printers and the PDF engine patterns are explicit segments, never pen
// styles, so that every destination shows the same dashes.

#include "platform/graphics/GraphicsTypes.h"

#include <array>
#include <cstdint>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

// A decoration never runs longer than this many logical units (218 inches at 600 pixels per
// inch): corrupted advances must not turn one underline into millions of segments.
inline constexpr std::int32_t voMaxDecorationLength = 1 << 17;

struct TVoDecorationContext {
  std::int32_t Unit = 1;       // X resolution / screen resolution, at least 1
  std::int32_t PpiY = 96;
  bool SegmentsOnly = false;   // printer or PDF engine: no pen styles
  bool FineUnderlines = false; // voDrawFineUnderlines: the thinnest pen for single underlines
};

// Vertical offsets in units, one step per unit of x, repeating every 12 steps.
using TVoWaveTable = std::array<std::int8_t, 12>;
inline constexpr TVoWaveTable voWaveA = {0, -1, -2, -2, -2, -1, 0, 1, 2, 2, 2, 1};
inline constexpr TVoWaveTable voWaveB = {0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0};
inline constexpr TVoWaveTable voWaveC = {0, -2, -4, -4, -4, -2, 0, 2, 4, 4, 4, 2};

// An underline of `mode` (1–18) from x1 to x2 under the baseline baseY. fontSize100 is the
// text's size in 1/100 pt (15 pt and more get a pen of a twelfth of the size).
void DrawUnderline(platform::gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t baseY, int mode,
                   platform::gfx::ColorRef color, std::int32_t fontSize100, const TVoDecorationContext& ctx);

void DrawWave(platform::gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y, const TVoWaveTable& table,
              platform::gfx::ColorRef color, std::int32_t unit, std::int32_t penWidth = 0);

// Strike-out at y (one third of the font height above the baseline); mode 2 adds a line
// ppiY / 30 above it.
void DrawStrikeOut(platform::gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y, int mode,
                   platform::gfx::ColorRef color, const TVoDecorationContext& ctx);

}  // namespace folion::wp
