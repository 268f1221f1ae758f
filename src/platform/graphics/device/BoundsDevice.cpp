#include "platform/graphics/device/BoundsDevice.h"

#include <algorithm>
#include <cmath>

namespace folion::platform::gfx {

namespace {
Rect unite(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  return {std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right), std::max(a->bottom, b.bottom)};
}
}  // namespace

BoundsDevice::BoundsDevice(const DeviceOptions& options, FontMetricsProvider* fonts) : Device(options) {
  setFontProvider(fonts);
}

void BoundsDevice::addDevice(Rect device) {
  if (inPath()) {
    FPath = unite(FPath, device);
    return;
  }
  if (const std::optional<ClipRegion> clip = effectiveClip()) device = device.intersected(clip->bounds());
  if (device.isEmpty()) return;
  FBounds = unite(FBounds, device);
}

void BoundsDevice::addLogical(const Rect& logical, bool stroked) {
  Rect d = logicalToDevice(logical.normalized());
  if (stroked && state().pen.style != PenStyle::null) {
    // Half the pen on either side, at least the one pixel of a thin pen.
    const double scale = std::sqrt(std::fabs(logicalToDeviceTransform().determinant()));
    const std::int32_t half = static_cast<std::int32_t>(std::ceil(state().pen.width * scale / 2));
    // A thin outline stays inside a box (right/bottom exclusive); a line of no height still
    // covers one row.
    d = {d.left - half, d.top - half, std::max(d.right + half, d.left - half + 1), std::max(d.bottom + half, d.top - half + 1)};
  }
  addDevice(d);
}

Rect BoundsDevice::pointsBox(std::span<const Point> points) const {
  Rect b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) b = unite(b, Rect{p.x, p.y, p.x, p.y});
  return b;
}

void BoundsDevice::doFillRect(const Rect& r, ColorRef) { addLogical(r, false); }
void BoundsDevice::doRectangle(const Rect& r) { addLogical(r, true); }
void BoundsDevice::doRoundRect(const Rect& r, Size) { addLogical(r, true); }
void BoundsDevice::doEllipse(const Rect& r) { addLogical(r, true); }
void BoundsDevice::doArc(ArcKind, const Rect& box, Point, Point) { addLogical(box, true); }
void BoundsDevice::doMoveTo(Point) {}

void BoundsDevice::doLineTo(Point from, Point to) {
  const Point pts[] = {from, to};
  addLogical(pointsBox(pts), true);
}

void BoundsDevice::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t>) {
  Rect b = pointsBox(points);
  if (kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo) b = unite(b, Rect{from.x, from.y, from.x, from.y});
  addLogical(b, true);  // control points of curves bound the curve
}

void BoundsDevice::doSetPixel(Point p, ColorRef) {
  const Point d = logicalToDevice(p);
  addDevice({d.x, d.y, d.x + 1, d.y + 1});
}

void BoundsDevice::doPath(PathOp op) {
  switch (op) {
    case PathOp::begin:
    case PathOp::abort:
    case PathOp::selectClip: FPath.reset(); break;
    case PathOp::stroke:
    case PathOp::fill:
    case PathOp::strokeAndFill:
      if (FPath) addDevice(*FPath);
      FPath.reset();
      break;
    case PathOp::end:
    case PathOp::closeFigure: break;
  }
}

void BoundsDevice::doText(const TextRun& run) {
  const double ySign = state().pageTransform().m22 < 0 ? -1.0 : 1.0;
  const double top = run.baseline.y - ySign * run.metrics.ascent;
  const double bottom = run.baseline.y + ySign * run.metrics.descent;
  std::int32_t dyTotal = 0;
  for (std::int32_t v : run.dy) dyTotal += v;
  Rect cell{roundCoord(run.baseline.x), roundCoord(std::min(top, bottom) + std::min(0, dyTotal)),
            roundCoord(run.baseline.x + run.width), roundCoord(std::max(top, bottom) + std::max(0, dyTotal))};
  if (run.rect && (run.options & TextOutOption::opaque)) addLogical(*run.rect, false);
  if (run.rect && (run.options & TextOutOption::clipped)) cell = cell.normalized().intersected(run.rect->normalized());
  if (!cell.isEmpty()) addLogical(cell, false);
}

void BoundsDevice::doDrawBitmap(const BitmapView&, const Rect& dest, const Rect&, const OriginalImageData*) {
  addLogical(dest, false);
}

void BoundsDevice::doComment(std::span<const std::uint8_t>) {}

}  // namespace folion::platform::gfx
