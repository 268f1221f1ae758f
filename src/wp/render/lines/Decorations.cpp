/*
 * Draws text decorations as simple line calls on a device. DrawUnderline derives the pen width and
 * vertical position from the mode and context. It then either hands wave modes to DrawWave or
 * draws straight, doubled or patterned lines. A pattern becomes a device pen style or explicit
 * on/off segments from segments. Every drawing function selects its pen through PenScope, which
 * restores the previous pen when the function returns.
 */
#include "wp/render/lines/Decorations.h"

#include "wp/render/lines/PaintExtraParams.h"
#include "platform/graphics/device/Device.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace folion::wp {

namespace gfx = platform::gfx;

namespace {

// Keeps the device's pen as it was.
class PenScope {
public:
  // The current pen is captured before the new one is selected. Copying is deleted, so the old pen
  // is restored exactly once.
  PenScope(gfx::Device& dc, const gfx::Pen& pen) : FDc(dc), FOld(dc.pen()) { dc.selectPen(pen); }
  ~PenScope() { FDc.selectPen(FOld); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

private:
  gfx::Device& FDc;
  gfx::Pen FOld;
};

void line(gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y) {
  dc.moveTo({x1, y});
  dc.lineTo({x2, y});
}

// Segments on/off in units of `step`, starting with "on".
void segments(gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y, std::initializer_list<int> pattern,
              std::int32_t step) {
  std::int32_t x = x1;
  // Each pass walks the whole pattern. Segments are clipped at x2, and the loop stops as soon as x
  // reaches it. Example: pattern {4, 2} with step 2 from 0 to 10 draws 0–8 and skips 8–10.
  while (x < x2) {
    bool on = true;
    for (int len : pattern) {
      const std::int32_t end = std::min(x2, x + len * step);
      if (on && end > x) line(dc, x, end, y);
      x = end;
      on = !on;
      if (x >= x2) break;
    }
  }
}

}  // namespace

void DrawWave(gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y, const TVoWaveTable& table,
              gfx::ColorRef color, std::int32_t unit, std::int32_t penWidth) {
  if (x2 <= x1) return;
  // The end is capped at voMaxDecorationLength past x1. The sum is computed in 64 bits so it
  // cannot overflow.
  x2 = static_cast<std::int32_t>(std::min<std::int64_t>(x2, std::int64_t{x1} + voMaxDecorationLength));
  unit = std::max(unit, 1);
  std::vector<gfx::Point> pts;
  std::size_t k = 0;
  // One point is added per unit of x, offset by the table entry times unit, with the table
  // repeating modulo its size. A span shorter than one unit yields a single point, so the end
  // point is appended to form a line.
  for (std::int32_t x = x1; x <= x2; x += unit, ++k) pts.push_back({x, y + table[k % table.size()] * unit});
  if (pts.size() < 2) pts.push_back({x2, y});
  PenScope pen(dc, {gfx::PenStyle::solid, penWidth, color});
  dc.polyline(pts);
}

void DrawUnderline(gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t baseY, int mode, gfx::ColorRef color,
                   std::int32_t fontSize100, const TVoDecorationContext& ctx) {
  if (x2 <= x1 || mode <= 0) return;
  x2 = static_cast<std::int32_t>(std::min<std::int64_t>(x2, std::int64_t{x1} + voMaxDecorationLength));
  const std::int32_t unit = std::max(ctx.Unit, 1);
  std::int32_t penWidth = unit;
  // Plain underlines use the thinnest pen when fine underlines are on. A font of 15 pt or more
  // gets a width of size·ppi/86400 instead; for example, 2400 (24 pt) at 96 ppi gives 2.
  if (mode == voul::Single || mode == voul::Word || mode == voul::Double) {
    if (ctx.FineUnderlines) penWidth = 0;
    if (fontSize100 >= 1500) penWidth = std::max<std::int32_t>(1, fontSize100 * ctx.PpiY / 86400);
  }
  // Thick modes always use twice the unit, overriding the widths chosen above.
  const bool thick = mode == voul::Thick || (mode >= voul::ThickDotted && mode <= voul::ThickLongDash);
  if (thick) penWidth = 2 * unit;
  // The line sits one pen width plus one unit below the baseline. The waves below are placed
  // further down from there.
  const std::int32_t y = baseY + std::max(penWidth, 1) + unit;
  switch (mode) {
    case voul::HeavyWave:
      DrawWave(dc, x1, x2, y + 2 * unit, voWaveC, color, unit, unit);
      return;
    case voul::DoubleWave:
      DrawWave(dc, x1, x2, y + 2 * unit, voWaveA, color, unit);
      DrawWave(dc, x1, x2, y + 4 * unit, voWaveA, color, unit);
      return;
    case voul::Wave:
      DrawWave(dc, x1, x2, y + 2 * unit, voWaveA, color, unit);
      return;
    case voul::SmallWave:
      DrawWave(dc, x1, x2, y + unit, voWaveB, color, unit);
      return;
    default:
      break;
  }
  int pattern = mode;
  // Thick patterned modes map to their thin pattern by subtracting 8, and the thick long dash maps
  // to the long dash. The switch below then draws them with the wider pen.
  if (mode >= voul::ThickDotted && mode <= voul::ThickDashDotDot) pattern = mode - 8;
  if (mode == voul::ThickLongDash) pattern = voul::LongDash;
  // Pen styles are used only for the four short patterns, and only when not limited to segments.
  // kStyles is indexed by the distance from Dotted, so those four modes must stay consecutive and
  // in this order.
  const bool screenStyle = !ctx.SegmentsOnly && pattern >= voul::Dotted && pattern <= voul::DashDotDot;
  gfx::PenStyle style = gfx::PenStyle::solid;
  if (screenStyle) {
    static constexpr gfx::PenStyle kStyles[] = {gfx::PenStyle::dot, gfx::PenStyle::dash, gfx::PenStyle::dashDot,
                                                gfx::PenStyle::dashDotDot};
    style = kStyles[pattern - voul::Dotted];
  }
  PenScope pen(dc, {style, penWidth, color});
  // The segment step grows with the pen, so thick dashes keep their proportions.
  const std::int32_t step = std::max(penWidth, unit);
  switch (pattern) {
    case voul::Dotted:
      if (!screenStyle) segments(dc, x1, x2, y, {1, 1}, step);
      else line(dc, x1, x2, y);
      return;
    case voul::Dashed:
      if (!screenStyle) segments(dc, x1, x2, y, {4, 2}, step);
      else line(dc, x1, x2, y);
      return;
    case voul::DashDot:
      if (!screenStyle) segments(dc, x1, x2, y, {4, 2, 1, 2}, step);
      else line(dc, x1, x2, y);
      return;
    case voul::DashDotDot:
      if (!screenStyle) segments(dc, x1, x2, y, {4, 2, 1, 2, 1, 2}, step);
      else line(dc, x1, x2, y);
      return;
    case voul::LongDash:
      segments(dc, x1, x2, y, {8, 3}, step);
      return;
    case voul::Double:
      line(dc, x1, x2, y);
      // The second line of a double underline is drawn three units below the first.
      line(dc, x1, x2, y + 3 * unit);
      return;
    default:
      line(dc, x1, x2, y);
      return;
  }
}

void DrawStrikeOut(gfx::Device& dc, std::int32_t x1, std::int32_t x2, std::int32_t y, int mode, gfx::ColorRef color,
                   const TVoDecorationContext& ctx) {
  if (x2 <= x1 || mode <= 0) return;
  PenScope pen(dc, {gfx::PenStyle::solid, std::max(ctx.Unit, 1), color});
  line(dc, x1, x2, y);
  // A double strike-out adds a line ppiY/30 above, at least 1. At 96 ppi that is 3.
  if (mode == 2) line(dc, x1, x2, y - std::max(ctx.PpiY / 30, 1));
}

}  // namespace folion::wp
