/*
 * Records where drawing would leave ink without painting anything itself. Each drawing override
 * turns its figure into a logical box and calls addLogical, which maps the box to device pixels
 * and widens stroked figures by half the pen. addDevice then cuts the box by the clip and unites
 * it into FBounds, and only after that is the call passed on to the targets. While a path is being
 * built, boxes gather in FPath instead. doPath hands FPath on when the path is stroked or filled,
 * and drops it when the path is begun anew, aborted or turned into a clip.
 */
#include "platform/graphics/device/BoundsDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace folion::platform::gfx {

namespace {
// An absent box means nothing recorded yet, so the first box is taken as it is; uniting it with
// Rect{} would stretch the result to the origin.
Rect unite(const std::optional<Rect>& a, const Rect& b) { return a ? a->united(b) : b; }
}  // namespace

BoundsDevice::BoundsDevice(const DeviceOptions& options, FontMetricsProvider* fonts, std::vector<Device*> targets)
    : PassThroughDevice(options, std::move(targets), fonts) {}

void BoundsDevice::addDevice(Rect device) {
  // Inside a path nothing is painted yet, so the box is kept apart from FBounds and is not clipped
  // here; doPath passes the whole path box on once the path is painted.
  if (inPath()) {
    FPath = unite(FPath, device);
    return;
  }
  // Only the clip's bounding box cuts the figure, so a box lying over a gap between the pieces of
  // a many-piece clip still counts. Without a clip the figure counts in full.
  if (const std::optional<ClipRegion> clip = effectiveClip()) device = device.intersected(clip->bounds());
  // intersected returns Rect{} when nothing overlaps, so a figure entirely outside the clip, or
  // one of no area, adds nothing.
  if (device.isEmpty()) return;
  FBounds = unite(FBounds, device);
}

void BoundsDevice::addLogical(const Rect& logical, bool stroked) {
  Rect d = logicalToDevice(logical.normalized());
  if (stroked && state().pen.style != PenStyle::null) {
    // Half the pen on either side, at least the one pixel of a thin pen.
    const double scale = std::sqrt(std::fabs(logicalToDeviceTransform().determinant()));
    // The square root of the determinant is the mapping's mean linear scale. Example: pen width 3
    // at 2 device pixels per unit gives ceil(3·2/2) = 3; width 1 at scale 1 gives ceil(0.5) = 1;
    // width 0 gives 0 and relies on the one-row minimum below.
    const std::int32_t half = static_cast<std::int32_t>(std::ceil(state().pen.width * scale / 2));
    // A thin outline stays inside a box (right/bottom exclusive); a line of no height still
    // covers one row.
    d = {d.left - half, d.top - half, std::max(d.right + half, d.left - half + 1), std::max(d.bottom + half, d.top - half + 1)};
  }
  addDevice(d);
}

// Fills cover their rectangle exactly, so the pen never widens them.
void BoundsDevice::doFillRect(const Rect& r, ColorRef color) {
  addLogical(r, false);
  PassThroughDevice::doFillRect(r, color);
}

void BoundsDevice::doRectangle(const Rect& r) {
  addLogical(r, true);
  PassThroughDevice::doRectangle(r);
}

void BoundsDevice::doRoundRect(const Rect& r, Size corner) {
  addLogical(r, true);
  PassThroughDevice::doRoundRect(r, corner);
}

void BoundsDevice::doEllipse(const Rect& r) {
  addLogical(r, true);
  PassThroughDevice::doEllipse(r);
}

void BoundsDevice::doArc(ArcKind kind, const Rect& box, Point start, Point end) {
  // The whole box of the ellipse counts for every arc kind, even when the arc covers only part of
  // it, so the recorded box may be larger than the ink.
  addLogical(box, true);
  PassThroughDevice::doArc(kind, box, start, end);
}

void BoundsDevice::doLineTo(Point from, Point to) {
  const Point pts[] = {from, to};
  // boundsOf keeps inclusive extremes. Example: a line from (0,5) to (10,5) with a thin pen gives
  // {0,5,10,5}, which addLogical's one-row minimum turns into {0,5,10,6}.
  addLogical(boundsOf(pts), true);
  PassThroughDevice::doLineTo(from, to);
}

void BoundsDevice::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  Rect b = boundsOf(points);
  // The -To forms start at the current position, which is not among the points, so that position
  // joins the box.
  if (kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo) b = unite(b, Rect{from.x, from.y, from.x, from.y});
  addLogical(b, true);  // control points of curves bound the curve
  PassThroughDevice::doPoly(kind, from, points, counts);
}

void BoundsDevice::doSetPixel(Point p, ColorRef color) {
  const Point d = logicalToDevice(p);
  // A pixel is one device pixel whatever the mapping, so its box is built in device units
  // directly.
  addDevice({d.x, d.y, d.x + 1, d.y + 1});
  PassThroughDevice::doSetPixel(p, color);
}

// Gradient bands cover the whole rectangle, so the rectangle is recorded unwidened like a fill.
void BoundsDevice::doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  // The bands cover the whole rectangle.
  addLogical(r, false);
  PassThroughDevice::doGradientFill(r, from, to, vertical);
}

void BoundsDevice::doPath(PathOp op) {
  PassThroughDevice::doPath(op);
  switch (op) {
    case PathOp::begin:
    case PathOp::abort:
    // A new, abandoned or clip-turned path leaves no ink, so the box gathered for it is dropped.
    case PathOp::selectClip: FPath.reset(); break;
    case PathOp::stroke:
    case PathOp::fill:
    case PathOp::strokeAndFill:
      // Stroke and fill paint the gathered path once; the box is then cleared so the next path
      // starts empty.
      if (FPath) addDevice(*FPath);
      FPath.reset();
      break;
    // Ending or closing a figure keeps the gathering going.
    case PathOp::end:
    case PathOp::closeFigure: break;
  }
}

void BoundsDevice::doText(const TextRun& run) {
  // When the page transform's m22 is negative, the ascent lies towards larger logical y, so the
  // signs flip; the min and max below order the edges either way.
  const double ySign = state().pageTransform().m22 < 0 ? -1.0 : 1.0;
  const double top = run.baseline.y - ySign * run.metrics.ascent;
  const double bottom = run.baseline.y + ySign * run.metrics.descent;
  std::int32_t dyTotal = 0;
  // The vertical offsets of the units shift glyphs, and their sum widens the cell. Example:
  // baseline y 100, ascent 80, descent 20, ySign 1 and dy {5, 5} give top 20, bottom 120 and
  // dyTotal 10, so the cell runs from 20 to 130.
  for (std::int32_t v : run.dy) dyTotal += v;
  Rect cell{roundCoord(run.baseline.x), roundCoord(std::min(top, bottom) + std::min(0, dyTotal)),
            roundCoord(run.baseline.x + run.width), roundCoord(std::max(top, bottom) + std::max(0, dyTotal))};
  // An opaque background rectangle is painted in full, whether or not the glyphs reach it.
  if (run.rect && (run.options & TextOutOption::opaque)) addLogical(*run.rect, false);
  // A clipped run shows ink only inside its rectangle, so the cell is cut to it; an empty result
  // adds nothing.
  if (run.rect && (run.options & TextOutOption::clipped)) cell = cell.normalized().intersected(run.rect->normalized());
  if (!cell.isEmpty()) addLogical(cell, false);
  PassThroughDevice::doText(run);
}

void BoundsDevice::doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                                const OriginalImageData* original) {
  // The destination rectangle is what the bitmap covers; which source part is shown does not
  // change where ink lands.
  addLogical(dest, false);
  PassThroughDevice::doDrawBitmap(bitmap, dest, src, original);
}

}  // namespace folion::platform::gfx
