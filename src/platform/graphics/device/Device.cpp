/*
 * Keeps a device's graphics state (mapping, world transform, clip, selected objects, text settings
 * and a stack of saved states) and forwards work to virtual do* hooks. Public methods first check
 * their input against coordinate limits, then update FState, then notify the backend, which
 * happens only while drawing() is true, so state stays correct even when nothing is rendered.
 * Saving copies the whole DeviceState onto FStack, bounded by nesting depth and by the total
 * number of saved clip rectangles. While a path is open, primitives grow a device-space bounding
 * box that selectClipPath later turns into a clip region. drawMetafile brackets playback with a
 * saved state and a restore floor, so played records cannot undo the caller's levels.
 */
#include "platform/graphics/device/Device.h"

#include "platform/core/InputLimits.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/device/SavedDC.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace folion::platform::gfx {

namespace {

// All six components must be finite, so NaN or infinite values from a metafile never reach the
// world transform.
bool finite(const XForm& m) {
  return std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) && std::isfinite(m.m22) &&
         std::isfinite(m.dx) && std::isfinite(m.dy);
}

// Computed in double so v * num cannot overflow 32 bits; callers check that denom is not zero
// before calling.
std::int32_t mulDiv(std::int32_t v, std::int32_t num, std::int32_t denom) {
  return roundCoord(double(v) * double(num) / double(denom));
}

// All four corners are mapped because a rotation or a negative scale can make any of them the
// extreme one. For example, a y-flip sends top to the larger y, and the min/max pass restores left
// < right and top < bottom. The result is the axis-aligned box around the mapped corners.
Rect boundsOf(const XForm& m, const Rect& r) {
  const PointF c[4] = {m.apply({double(r.left), double(r.top)}), m.apply({double(r.right), double(r.top)}),
                       m.apply({double(r.left), double(r.bottom)}), m.apply({double(r.right), double(r.bottom)})};
  double l = c[0].x, t = c[0].y, rr = c[0].x, b = c[0].y;
  for (const PointF& p : c) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    rr = std::max(rr, p.x);
    b = std::max(b, p.y);
  }
  return {roundCoord(l), roundCoord(t), roundCoord(rr), roundCoord(b)};
}

}  // namespace

// The stride is width * 4, so rows are taken as packed 4-byte pixels with no padding. The view
// holds a raw pointer into the image's pixel storage and does not own it.
BitmapView viewOf(const Image& image) noexcept {
  BitmapView view;
  view.width = image.width();
  view.height = image.height();
  view.stride = image.width() * 4;
  view.format = image.hasAlpha() ? PixelFormat::bgra32Premultiplied : PixelFormat::bgrx32;
  view.pixels = reinterpret_cast<const std::uint8_t*>(image.pixels().data());
  return view;
}

bool BitmapView::isValid() const noexcept {
  // stride / 4 >= width means each row has room for width 4-byte pixels.
  return pixels != nullptr && width > 0 && height > 0 && stride / 4 >= width;
}

// A non-positive DPI falls back to 96 and negative sizes clamp to 0; a zero size leaves
// effectiveClip with no surface bounds.
Device::Device(const DeviceOptions& options) : FOptions(options) {
  if (FOptions.dpiX <= 0) FOptions.dpiX = 96;
  if (FOptions.dpiY <= 0) FOptions.dpiY = 96;
  FOptions.size.cx = std::max(0, FOptions.size.cx);
  FOptions.size.cy = std::max(0, FOptions.size.cy);
  // Metafiles drive save levels: bound them like any nesting in input.
  FMaxSaveDepth = InputLimits::defaults().maxNestingDepth;
}

Device::~Device() = default;

void Device::setFailed(std::string message) {
  // Only the first error is kept; later failures do not overwrite it, and an empty message is
  // replaced with a generic text.
  if (FError.empty()) FError = message.empty() ? std::string("device failed") : std::move(message);
}

void Device::flush() {
  if (drawing()) doFlush();
}

// Callers change FState before this call; only the backend notification depends on drawing().
void Device::changed(StateItem item) {
  if (drawing()) doStateChanged(item);
}

// --- Save levels ------------------------------------------------------------------------------

namespace {
// A state with no clip region counts as zero rectangles.
std::size_t clipRects(const DeviceState& s) { return s.clip ? s.clip->rects().size() : 0; }
}  // namespace

int Device::save() {
  // A refused save returns 0, which restore also rejects as a level.
  if (FStack.size() >= FMaxSaveDepth) return 0;
  // Each level copies the clip region: deep saves of a complex region must not add up to
  // gigabytes.
  if (FSavedClipRects + clipRects(FState) > kMaxSavedClipRects) return 0;
  // FSavedClipRects is the running total over every entry of FStack; restore subtracts the entries
  // it drops.
  FSavedClipRects += clipRects(FState);
  FStack.push_back(FState);
  const int level = saveLevel();
  if (drawing()) doSave(level);
  return level;
}

bool Device::restore(int level) {
  const int depth = saveLevel();
  // A positive level is absolute: with 5 saved states, restore(3) loads FStack[2] and keeps 2
  // entries. A negative level is relative: restore(-1) loads FStack[4], the most recent save, and
  // keeps 4 entries. Zero or a level beyond the depth is rejected.
  int target;  // number of saved states that remain
  if (level > 0) {
    if (level > depth) return false;
    target = level - 1;
  } else if (level < 0) {
    if (-level > depth) return false;
    target = depth + level;
  } else {
    return false;
  }
  // A metafile being played cannot restore the levels of the device it plays on.
  if (target < FRestoreFloor) return false;
  FState = FStack[static_cast<std::size_t>(target)];
  // Every removed entry is subtracted, including the one just loaded into FState, before resize
  // drops them.
  for (std::size_t i = static_cast<std::size_t>(target); i < FStack.size(); ++i) FSavedClipRects -= clipRects(FStack[i]);
  FStack.resize(static_cast<std::size_t>(target));
  if (drawing()) doRestore(target);
  return true;
}

// --- Mapping ----------------------------------------------------------------------------------

void Device::setExtentsForMode() {
  // Logical units per inch of each fixed mode; y grows upwards in all of them.
  int perInch = 0;
  // For the fixed modes the scale is device pixels per inch over logical units per inch. With dpiX
  // 96 in twips mode this gives window 1440 and viewport 96, so 15 logical units per pixel. The
  // negated dpiY turns y upwards.
  switch (FState.mapMode) {
    // One logical unit per device pixel, with y growing downwards.
    case MapMode::text: FState.windowExt = {1, 1}; FState.viewportExt = {1, 1}; return;
    case MapMode::lometric: perInch = 254; break;
    case MapMode::himetric: perInch = 2540; break;
    case MapMode::loenglish: perInch = 100; break;
    case MapMode::hienglish: perInch = 1000; break;
    case MapMode::twips: perInch = 1440; break;
    case MapMode::isotropic:
    // Both keep the extents already in force, which setWindowExt and setViewportExt then change.
    case MapMode::anisotropic: return;
  }
  FState.windowExt = {perInch, perInch};
  FState.viewportExt = {FOptions.dpiX, -FOptions.dpiY};
}

void Device::setMapMode(MapMode mode) {
  switch (mode) {
    case MapMode::text: case MapMode::lometric: case MapMode::himetric: case MapMode::loenglish:
    case MapMode::hienglish: case MapMode::twips: case MapMode::isotropic: case MapMode::anisotropic: break;
    // Unknown values leave the map mode and the extents unchanged and send no notification.
    default: return;  // unknown value from a metafile
  }
  FState.mapMode = mode;
  if (mode == MapMode::isotropic) {
    // Entering isotropic keeps the extents in force (a fixed mode's scale) made uniform.
    adjustIsotropic();
  } else if (mode != MapMode::anisotropic) {
    setExtentsForMode();
  }
  changed(StateItem::mapMode);
}

// Example: window 1000x1000 and viewport 96x-48 give sx 0.096 and sy 0.048. Since sy is smaller,
// cx becomes round(1000 * 0.048) = 48, so the viewport is 48x-48. The division relies on non-zero
// window extents, and setWindowExt refuses zero.
void Device::adjustIsotropic() {
  // Same unit size in x and y: the larger scale shrinks to the smaller one, signs kept.
  Size& w = FState.windowExt;
  Size& v = FState.viewportExt;
  const double sx = std::fabs(double(v.cx) / double(w.cx));
  const double sy = std::fabs(double(v.cy) / double(w.cy));
  if (sx < sy) {
    const std::int32_t cy = roundCoord(double(w.cy) * sx);
    // std::max keeps the extent at least 1 in magnitude, so a tiny scale cannot produce a zero
    // extent.
    v.cy = (v.cy < 0 ? -1 : 1) * std::max(1, std::abs(cy));
  } else if (sy < sx) {
    const std::int32_t cx = roundCoord(double(w.cx) * sy);
    v.cx = (v.cx < 0 ? -1 : 1) * std::max(1, std::abs(cx));
  }
}

void Device::setWindowOrg(Point p) {
  // Out-of-range origins are ignored silently and nothing is notified.
  if (!inCoordRange(p)) return;
  FState.windowOrg = p;
  changed(StateItem::windowOrg);
}

void Device::setViewportOrg(Point p) {
  if (!inCoordRange(p)) return;
  FState.viewportOrg = p;
  changed(StateItem::viewportOrg);
}

bool Device::setWindowExt(Size s) {
  if (s.cx == 0 || s.cy == 0 || !inCoordRange(s.cx) || !inCoordRange(s.cy)) return false;
  // In a fixed mode the call reports success but keeps the mode's extents.
  if (FState.mapMode != MapMode::isotropic && FState.mapMode != MapMode::anisotropic) return true;
  FState.windowExt = s;
  if (FState.mapMode == MapMode::isotropic) adjustIsotropic();
  changed(StateItem::windowExt);
  return true;
}

bool Device::setViewportExt(Size s) {
  if (s.cx == 0 || s.cy == 0 || !inCoordRange(s.cx) || !inCoordRange(s.cy)) return false;
  if (FState.mapMode != MapMode::isotropic && FState.mapMode != MapMode::anisotropic) return true;
  FState.viewportExt = s;
  if (FState.mapMode == MapMode::isotropic) adjustIsotropic();
  changed(StateItem::viewportExt);
  return true;
}

void Device::offsetWindowOrg(std::int32_t dx, std::int32_t dy) {
  if (!inCoordRange(dx) || !inCoordRange(dy)) return;
  // The sum is checked again by setWindowOrg, so an origin pushed out of range is dropped.
  setWindowOrg({FState.windowOrg.x + dx, FState.windowOrg.y + dy});
}

void Device::offsetViewportOrg(std::int32_t dx, std::int32_t dy) {
  if (!inCoordRange(dx) || !inCoordRange(dy)) return;
  setViewportOrg({FState.viewportOrg.x + dx, FState.viewportOrg.y + dy});
}

bool Device::scaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum, std::int32_t yDenom) {
  if (xDenom == 0 || yDenom == 0) return false;
  // The result goes through setWindowExt, so a zero result (numerator 0) is refused, and in fixed
  // modes nothing changes.
  return setWindowExt({mulDiv(FState.windowExt.cx, xNum, xDenom), mulDiv(FState.windowExt.cy, yNum, yDenom)});
}

bool Device::scaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum, std::int32_t yDenom) {
  if (xDenom == 0 || yDenom == 0) return false;
  return setViewportExt({mulDiv(FState.viewportExt.cx, xNum, xDenom), mulDiv(FState.viewportExt.cy, yNum, yDenom)});
}

bool Device::setGraphicsMode(GraphicsMode mode) {
  if (mode != GraphicsMode::compatible && mode != GraphicsMode::advanced) return false;
  if (mode == FState.graphicsMode) return true;
  FState.graphicsMode = mode;
  changed(StateItem::graphicsMode);
  // Leaving advanced mode drops any non-identity world transform, with a second notification for
  // it.
  if (mode == GraphicsMode::compatible && !FState.world.isIdentity()) {
    FState.world = {};
    changed(StateItem::worldTransform);
  }
  return true;
}

bool Device::setWorldTransform(const XForm& m) {
  if (FState.graphicsMode != GraphicsMode::advanced) return false;
  // A zero determinant is refused so that the mapping can still be inverted for deviceToLogical
  // and clipBox.
  if (!finite(m) || m.determinant() == 0) return false;
  FState.world = m;
  changed(StateItem::worldTransform);
  return true;
}

bool Device::modifyWorldTransform(const XForm& m, WorldTransformMode mode) {
  if (FState.graphicsMode != GraphicsMode::advanced) return false;
  switch (mode) {
    case WorldTransformMode::identity:
      FState.world = {};
      changed(StateItem::worldTransform);
      return true;
    // Both products pass through setWorldTransform, so a combination that is not finite or is
    // singular leaves the old transform.
    case WorldTransformMode::leftMultiply: return setWorldTransform(m.combined(FState.world));
    case WorldTransformMode::rightMultiply: return setWorldTransform(FState.world.combined(m));
    case WorldTransformMode::set: return setWorldTransform(m);
  }
  return false;
}

PointF Device::logicalToDevice(PointF p) const noexcept { return FState.logicalToDevice().apply(p); }

Point Device::logicalToDevice(Point p) const noexcept {
  const PointF d = FState.logicalToDevice().apply({double(p.x), double(p.y)});
  return {roundCoord(d.x), roundCoord(d.y)};
}

Point Device::deviceToLogical(Point p) const noexcept {
  // Uses the inverse of the full logical-to-device mapping, page and world together, then rounds.
  const PointF l = inverted(FState.logicalToDevice()).apply({double(p.x), double(p.y)});
  return {roundCoord(l.x), roundCoord(l.y)};
}

Rect Device::logicalToDevice(const Rect& r) const noexcept { return boundsOf(FState.logicalToDevice(), r); }

Rect Device::deviceToLogical(const Rect& r) const noexcept {
  return boundsOf(inverted(FState.logicalToDevice()), r);
}

// --- Clipping ---------------------------------------------------------------------------------

ClipRegion Device::deviceRegion(const Rect& logical) const { return ClipRegion(logicalToDevice(logical.normalized())); }

// An explicit clip wins. Otherwise a surface with positive size clips to its own rectangle.
// nullopt means an unbounded surface.
std::optional<ClipRegion> Device::effectiveClip() const {
  if (FState.clip) return FState.clip;
  if (FOptions.size.cx > 0 && FOptions.size.cy > 0) return ClipRegion(Rect{0, 0, FOptions.size.cx, FOptions.size.cy});
  return std::nullopt;
}

bool Device::combineClip(const ClipRegion& region, RegionMode mode) {
  std::optional<ClipRegion> next;
  // copyMode replaces the clip outright, whatever was there.
  if (mode == RegionMode::copyMode) {
    next = region;
  } else {
    ClipRegion current;
    if (FState.clip) {
      current = *FState.clip;
    } else if (auto whole = effectiveClip()) {
      current = *whole;
    } else if (mode == RegionMode::andMode) {
      // Intersecting an unbounded surface with a region leaves just that region.
      next = region;  // unbounded surface: the region itself
    } else {
      // An unbounded surface minus or plus a region is no finite region: use a surface that
      // covers every coordinate a device can reach.
      constexpr std::int32_t big = 1 << 27;
      current = ClipRegion(Rect{-big, -big, big, big});
    }
    if (!next) {
      // combine leaves current as it was on refusal, but FState.clip is untouched either way, so a
      // refused combination changes nothing.
      if (!current.combine(region, mode)) return false;
      next = std::move(current);
    }
  }
  FState.clip = std::move(next);
  if (drawing()) doClipChanged();
  return true;
}

bool Device::intersectClipRect(const Rect& r) {
  return inCoordRange(r) && combineClip(deviceRegion(r), RegionMode::andMode);
}

bool Device::excludeClipRect(const Rect& r) {
  return inCoordRange(r) && combineClip(deviceRegion(r), RegionMode::diffMode);
}

bool Device::setClipRect(const Rect& r) { return inCoordRange(r) && combineClip(deviceRegion(r), RegionMode::copyMode); }

// With no clip, effectiveClip falls back to the surface rectangle again.
void Device::resetClip() {
  FState.clip.reset();
  if (drawing()) doClipChanged();
}

bool Device::selectClipRegion(const ClipRegion& deviceRegion, RegionMode mode) {
  switch (mode) {
    case RegionMode::andMode: case RegionMode::orMode: case RegionMode::xorMode: case RegionMode::diffMode:
    case RegionMode::copyMode: break;
    default: return false;
  }
  // The region is already in device pixels; any out-of-range rectangle refuses the whole
  // selection.
  for (const Rect& r : deviceRegion.rects()) {
    if (!inCoordRange(r)) return false;
  }
  return combineClip(deviceRegion, mode);
}

bool Device::offsetClipRegion(std::int32_t dx, std::int32_t dy) {
  if (!inCoordRange(dx) || !inCoordRange(dy)) return false;
  // With no clip there is nothing to move, which counts as success.
  if (!FState.clip) return true;
  // The offset is logical; the region is in device pixels.
  const XForm m = FState.logicalToDevice();
  // Only the linear part of the mapping is used, because an offset is a displacement and not a
  // position. With 15 logical units per pixel and no rotation, dx 30 moves the region by 2 pixels.
  const double ddx = dx * m.m11 + dy * m.m21;
  const double ddy = dx * m.m12 + dy * m.m22;
  ClipRegion moved;
  for (const Rect& r : FState.clip->rects()) {
    const Rect shifted{roundCoord(r.left + ddx), roundCoord(r.top + ddy), roundCoord(r.right + ddx), roundCoord(r.bottom + ddy)};
    // Uniting each shifted piece keeps the list disjoint even if rounding makes pieces touch; the
    // only failure is the kMaxRects limit, which leaves the old clip in place.
    if (!moved.unite(ClipRegion(shifted))) return false;
  }
  FState.clip = std::move(moved);
  if (drawing()) doClipChanged();
  return true;
}

Rect Device::clipBox() const noexcept {
  const std::optional<ClipRegion> clip = effectiveClip();
  // No bounds or an empty region gives an empty rectangle; otherwise the device bounds are mapped
  // back to logical units.
  if (!clip || clip->isEmpty()) return {};
  return deviceToLogical(clip->bounds());
}

// --- Objects, colours, modes ------------------------------------------------------------------

void Device::selectPen(const Pen& pen) {
  FState.pen = pen;
  // A negative pen width is stored as 0.
  if (FState.pen.width < 0) FState.pen.width = 0;
  changed(StateItem::pen);
}

void Device::selectBrush(const Brush& brush) {
  FState.brush = brush;
  changed(StateItem::brush);
}

void Device::selectFont(const LogicalFont& font) {
  FState.font = font;
  changed(StateItem::font);
}

void Device::setTextColor(ColorRef c) {
  FState.textColor = c;
  changed(StateItem::textColor);
}

void Device::setBkColor(ColorRef c) {
  FState.bkColor = c;
  changed(StateItem::bkColor);
}

void Device::setBkMode(BkMode m) {
  if (m != BkMode::transparent && m != BkMode::opaque) return;
  FState.bkMode = m;
  changed(StateItem::bkMode);
}

void Device::setROP2(Rop2 r) {
  // Only these three raster operations are accepted; any other value keeps the current one.
  if (r != Rop2::copyPen && r != Rop2::xorPen && r != Rop2::notXorPen) return;
  FState.rop2 = r;
  changed(StateItem::rop2);
}

void Device::setTextAlign(std::uint32_t align) {
  FState.textAlign = align;
  changed(StateItem::textAlign);
}

void Device::setPolyFillMode(PolyFillMode m) {
  if (m != PolyFillMode::alternate && m != PolyFillMode::winding) return;
  FState.polyFillMode = m;
  changed(StateItem::polyFillMode);
}

void Device::setMiterLimit(std::int32_t limit) {
  // Limits below 1 are ignored.
  if (limit < 1) return;
  FState.miterLimit = limit;
  changed(StateItem::miterLimit);
}

// --- Primitives -------------------------------------------------------------------------------

void Device::growPathBounds(const Rect& logical) {
  // Bounds grow only while a path is open, and they are stored in device pixels so selectClipPath
  // can use them directly.
  if (!FInPath) return;
  const Rect d = logicalToDevice(logical.normalized());
  if (!FPathBounds) {
    FPathBounds = d;
  } else {
    FPathBounds = FPathBounds->united(d);
  }
}

void Device::growPathBounds(std::span<const Point> points) {
  if (!FInPath || points.empty()) return;
  growPathBounds(boundsOf(points));
}

void Device::fillRect(const Rect& r, ColorRef color) {
  // An empty rectangle or an undrawn device makes this a no-op.
  if (!drawing() || r.isEmpty() || !inCoordRange(r)) return;
  doFillRect(r, color);
}

void Device::rectangle(const Rect& r) {
  if (!drawing() || !inCoordRange(r)) return;
  growPathBounds(r);
  doRectangle(r);
}

void Device::roundRect(const Rect& r, Size corner) {
  if (!drawing() || !inCoordRange(r) || !inCoordRange(corner.cx) || !inCoordRange(corner.cy)) return;
  growPathBounds(r);
  doRoundRect(r, corner);
}

void Device::ellipse(const Rect& r) {
  if (!drawing() || !inCoordRange(r)) return;
  growPathBounds(r);
  doEllipse(r);
}

void Device::arcFigure(ArcKind kind, const Rect& box, Point start, Point end) {
  if (!drawing() || !inCoordRange(box) || !inCoordRange(start) || !inCoordRange(end)) return;
  growPathBounds(box);
  doArc(kind, box, start, end);
}

void Device::arc(const Rect& box, Point start, Point end) { arcFigure(ArcKind::arc, box, start, end); }
void Device::chord(const Rect& box, Point start, Point end) { arcFigure(ArcKind::chord, box, start, end); }
void Device::pie(const Rect& box, Point start, Point end) { arcFigure(ArcKind::pie, box, start, end); }

void Device::arcTo(const Rect& box, Point start, Point end) {
  // The checks repeat those in arcFigure because arcFigure returns early when not drawing, while
  // the current position below must still move.
  if (!inCoordRange(box) || !inCoordRange(start) || !inCoordRange(end)) return;
  arcFigure(ArcKind::arcTo, box, start, end);
  // The current position moves to the end of the arc: the point where the radial to `end`
  // meets the ellipse.
  const Rect n = box.normalized();
  // Example: box {0,0,100,50} and end (100,25) give centre (50,25) and angle 0, so the current
  // position becomes (100,25).
  const double cx = (n.left + n.right) / 2.0, cy = (n.top + n.bottom) / 2.0;
  const double rx = n.width() / 2.0, ry = n.height() / 2.0;
  const double a = std::atan2(end.y - cy, end.x - cx);
  FState.currentPosition = {roundCoord(cx + rx * std::cos(a)), roundCoord(cy + ry * std::sin(a))};
}

void Device::moveTo(Point p) {
  if (!inCoordRange(p)) return;
  // The current position changes even when nothing is drawn, so later line and text calls start
  // from it.
  FState.currentPosition = p;
  if (drawing()) doMoveTo(p);
}

void Device::lineTo(Point p) {
  if (!inCoordRange(p)) return;
  // The start point is captured before the current position moves to p.
  const Point from = FState.currentPosition;
  FState.currentPosition = p;
  if (!drawing()) return;
  growPathBounds(std::array<Point, 2>{from, p});
  doLineTo(from, p);
}

void Device::poly(PolyKind kind, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  // A single out-of-range point drops the whole call, before the current position changes.
  for (const Point& p : points) {
    if (!inCoordRange(p)) return;
  }
  const Point from = FState.currentPosition;
  // Only the To kinds move the current position, to their last point; their implicit start at the
  // old position also joins the path bounds.
  if (kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo) FState.currentPosition = points.back();
  if (!drawing()) return;
  growPathBounds(points);
  if (kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo) growPathBounds(std::array<Point, 1>{from});
  doPoly(kind, from, points, counts);
}

void Device::polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  const std::uint32_t n = static_cast<std::uint32_t>(points.size());
  poly(PolyKind::polyline, points, std::span<const std::uint32_t>(&n, 1));
}

void Device::polylineTo(std::span<const Point> points) {
  if (points.empty()) return;
  const std::uint32_t n = static_cast<std::uint32_t>(points.size());
  poly(PolyKind::polylineTo, points, std::span<const std::uint32_t>(&n, 1));
}

void Device::polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  const std::uint32_t n = static_cast<std::uint32_t>(points.size());
  poly(PolyKind::polygon, points, std::span<const std::uint32_t>(&n, 1));
}

void Device::polyBezier(std::span<const Point> points) {
  // polyBezier needs 1 + 3n points (4, 7, 10, …); polyBezierTo needs 3n, because its start is the
  // current position.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
  const std::uint32_t n = static_cast<std::uint32_t>(points.size());
  poly(PolyKind::polyBezier, points, std::span<const std::uint32_t>(&n, 1));
}

void Device::polyBezierTo(std::span<const Point> points) {
  if (points.empty() || points.size() % 3 != 0) return;
  const std::uint32_t n = static_cast<std::uint32_t>(points.size());
  poly(PolyKind::polyBezierTo, points, std::span<const std::uint32_t>(&n, 1));
}

namespace {
// Every count must reach minimum and the counts must add up to exactly the number of points. The
// sum is 64-bit so large counts cannot wrap. For example, counts {3,2} fit 5 points, and {3,1}
// fails for minimum 2.
bool countsMatch(std::span<const Point> points, std::span<const std::uint32_t> counts, std::uint32_t minimum) {
  if (counts.empty()) return false;
  std::uint64_t sum = 0;
  for (std::uint32_t c : counts) {
    if (c < minimum) return false;
    sum += c;
  }
  return sum == points.size();
}
}  // namespace

void Device::polyPolygon(std::span<const Point> points, std::span<const std::uint32_t> counts) {
  if (!countsMatch(points, counts, 2)) return;
  poly(PolyKind::polygon, points, counts);
}

void Device::polyPolyline(std::span<const Point> points, std::span<const std::uint32_t> counts) {
  if (!countsMatch(points, counts, 2)) return;
  poly(PolyKind::polyline, points, counts);
}

void Device::setPixel(Point p, ColorRef color) {
  if (drawing() && inCoordRange(p)) doSetPixel(p, color);
}

void Device::gradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  if (!drawing() || r.isEmpty() || !inCoordRange(r)) return;
  doGradientFill(r, from, to, vertical);
}

void Device::doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  // Bands of at most 256 steps, each at least one logical unit.
  const std::int32_t length = vertical ? r.height() : r.width();
  // Example: length 10 gives 10 bands of one unit; length 1000 gives 256 bands of 3 or 4 units,
  // from the integer division below.
  const std::int32_t steps = std::min<std::int32_t>(length, 256);
  auto mix = [&](std::uint8_t a, std::uint8_t b, std::int32_t i) {
    // Band steps - 1 gets exactly the end colour. With a single step, max(1, 0) avoids a division
    // by zero and the band gets the start colour.
    return static_cast<std::uint8_t>(a + (int(b) - int(a)) * i / std::max(1, steps - 1));
  };
  for (std::int32_t i = 0; i < steps; ++i) {
    const std::int32_t a = static_cast<std::int32_t>(std::int64_t(length) * i / steps);
    const std::int32_t b = static_cast<std::int32_t>(std::int64_t(length) * (i + 1) / steps);
    const ColorRef c = rgb(mix(redOf(from), redOf(to), i), mix(greenOf(from), greenOf(to), i), mix(blueOf(from), blueOf(to), i));
    const Rect band = vertical ? Rect{r.left, r.top + a, r.right, r.top + b} : Rect{r.left + a, r.top, r.left + b, r.bottom};
    doFillRect(band, c);
  }
}

// --- Paths ------------------------------------------------------------------------------------

void Device::beginPath() {
  // Any bounds from an earlier path are dropped, even if a path was already open.
  FInPath = true;
  FPathBounds.reset();
  if (drawing()) doPath(PathOp::begin);
}

void Device::endPath() {
  if (!FInPath) return;
  // Closing keeps FPathBounds for a later stroke, fill or selectClipPath.
  FInPath = false;
  if (drawing()) doPath(PathOp::end);
}

void Device::closeFigure() {
  if (FInPath && drawing()) doPath(PathOp::closeFigure);
}

void Device::abortPath() {
  FInPath = false;
  FPathBounds.reset();
  if (drawing()) doPath(PathOp::abort);
}

void Device::strokePath() {
  // After stroking, the bounds are cleared, so the same path cannot be used again as a clip.
  if (FInPath) return;  // the path must be closed first
  if (drawing()) doPath(PathOp::stroke);
  FPathBounds.reset();
}

void Device::fillPath() {
  if (FInPath) return;
  if (drawing()) doPath(PathOp::fill);
  FPathBounds.reset();
}

void Device::strokeAndFillPath() {
  if (FInPath) return;
  if (drawing()) doPath(PathOp::strokeAndFill);
  FPathBounds.reset();
}

bool Device::selectClipPath(RegionMode mode) {
  if (FInPath) return false;
  // The bounds are copied before the reset. An empty path gives an empty region, so with andMode
  // the clip becomes empty.
  const std::optional<Rect> bounds = FPathBounds;
  FPathBounds.reset();
  if (drawing()) doPath(PathOp::selectClip);
  // The clip is the path's bounding box, not its shape.
  return combineClip(bounds ? ClipRegion(*bounds) : ClipRegion(), mode);
}

// --- Text -------------------------------------------------------------------------------------

void Device::textOut(Point p, std::u16string_view text) { extTextOut(p, 0, nullptr, text, {}); }

bool Device::extTextOut(Point p, std::uint32_t options, const Rect* rect, std::u16string_view text,
                        std::span<const std::int32_t> advances) {
  if (!drawing()) return false;
  if (text.size() > kMaxTextUnits || !inCoordRange(p) || (rect && !inCoordRange(*rect))) return false;
  const bool pdy = (options & TextOutOption::pdy) != 0;
  const std::size_t perUnit = pdy ? 2 : 1;
  // Advances must give one value per code unit, or an x/y pair per unit when pdy is set.
  if (!advances.empty() && advances.size() != text.size() * perUnit) return false;
  // Empty text returns success without drawing unless an opaque rectangle still has to be painted.
  if (text.empty() && !(rect && (options & TextOutOption::opaque))) return true;

  TextRun run;
  run.align = FState.textAlign;
  run.options = options;
  // The rectangle is passed on only when it is to be painted or used for clipping.
  if (rect && (options & (TextOutOption::opaque | TextOutOption::clipped))) run.rect = *rect;
  run.text.assign(text);
  run.metrics = textMetrics();
  if (advances.empty()) {
    if (options & TextOutOption::glyphIndex) {
      // Without explicit advances, glyph-index text has no widths, so the call fails.
      return false;  // glyph indices cannot be measured as text
    } else {
      const std::vector<std::int32_t> cumulative = partialExtents(text);
      run.advances.resize(text.size());
      std::int32_t previous = 0;
      for (std::size_t i = 0; i < text.size(); ++i) {
        // Cumulative extents are turned into per-unit advances: {5,12,20} gives {5,7,8}.
        run.advances[i] = cumulative[i] - previous;
        previous = cumulative[i];
      }
    }
  } else {
    run.advances.resize(text.size());
    if (pdy) run.dy.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      run.advances[i] = advances[i * perUnit];
      if (pdy) run.dy[i] = advances[i * perUnit + 1];
    }
  }
  std::int64_t width = 0;
  for (std::int32_t a : run.advances) width += a;
  // Summed in 64 bits and clamped so many large advances cannot overflow the run width.
  run.width = static_cast<std::int32_t>(std::clamp<std::int64_t>(width, INT32_MIN, INT32_MAX));

  const bool updateCP = (FState.textAlign & TextAlign::updateCP) != 0;
  // With updateCP the point p is ignored and the text starts at the current position.
  run.origin = updateCP ? FState.currentPosition : p;
  // Ascent points away from the baseline towards the top of the page whatever the mapping: in a
  // y-up mapping the top of the cell lies at larger y.
  const double ySign = FState.pageTransform().m22 < 0 ? -1.0 : 1.0;
  // Alignment moves along the (rotated) baseline and across it: `along` runs in reading
  // direction, `down` from the ascent towards the descent.
  const double angle = FState.font.escapement / 10.0 * 3.14159265358979323846 / 180.0;
  // Escapement is in tenths of a degree. At 900 (90°) in a y-down mapping, along is (0,-1), so
  // text reads up the page, and down is (1,0).
  const double alongX = std::cos(angle), alongY = -ySign * std::sin(angle);
  const double downX = std::sin(angle), downY = ySign * std::cos(angle);
  double back = 0, drop = 0;
  switch (FState.textAlign & TextAlign::horizontalMask) {
    case TextAlign::right: back = run.width; break;
    case TextAlign::center: back = run.width / 2.0; break;
    default: break;
  }
  // Top, the default, drops by the ascent so the given point is the top of the cell. Bottom moves
  // up by the descent. Baseline uses the point as is. For example, left/top with ascent 12 and no
  // rotation in a y-down mapping puts the baseline at origin.y + 12.
  switch (FState.textAlign & TextAlign::verticalMask) {
    case TextAlign::bottom: drop = -run.metrics.descent; break;
    case TextAlign::baseline: break;
    default: drop = run.metrics.ascent; break;
  }
  const double x = run.origin.x - alongX * back + downX * drop;
  const double y = run.origin.y - alongY * back + downY * drop;
  // Whole units where the rotation leaves them whole (sin and cos of 90° are not exact zeros).
  run.baseline = {std::round(x * 1e9) / 1e9, std::round(y * 1e9) / 1e9};
  if (updateCP) {
    // The current position moves past the text (left alignment) or stays at its start (right).
    const std::uint32_t h = FState.textAlign & TextAlign::horizontalMask;
    // Only x changes; centred text leaves the current position where it was.
    if (h == TextAlign::left) FState.currentPosition.x = roundCoord(run.origin.x + double(run.width));
    else if (h == TextAlign::right) FState.currentPosition.x = roundCoord(run.origin.x - double(run.width));
  }
  if (FInPath) {
    // Path bounds use the unrotated cell from x to x + width, spanning ascent and descent on
    // either side of the baseline.
    growPathBounds(Rect{roundCoord(x), roundCoord(y - ySign * run.metrics.ascent), roundCoord(x + run.width),
                        roundCoord(y + ySign * run.metrics.descent)});
  }
  doText(run);
  return true;
}

std::shared_ptr<const ResolvedFont> Device::resolvedFont() const {
  if (!FFonts) return nullptr;
  // The font is resolved again when nothing is cached, when the font source has changed, or when
  // the selected logical font differs from the cached key.
  if (!FResolved || FResolvedBy != FFonts || !(FResolvedKey == FState.font)) {
    FResolved = FFonts->resolve(FState.font);
    FResolvedKey = FState.font;
    FResolvedBy = FFonts;
  }
  return FResolved;
}

TextMetrics Device::textMetrics() const {
  const std::shared_ptr<const ResolvedFont> f = resolvedFont();
  return f ? f->metrics() : TextMetrics{};
}

CharacterPlacement Device::characterPlacement(std::u16string_view text, std::uint32_t flags) const {
  if (text.size() > kMaxTextUnits) text = text.substr(0, kMaxTextUnits);
  const std::shared_ptr<const ResolvedFont> f = resolvedFont();
  // With no font source, the placement has identity order and all advances, carets and levels are
  // zero.
  if (!f) {
    CharacterPlacement p;
    p.order.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) p.order[i] = static_cast<std::int32_t>(i);
    p.advances.assign(text.size(), 0);
    p.caretPositions.assign(text.size(), 0);
    p.levels.assign(text.size(), 0);
    return p;
  }
  return f->characterPlacement(text, flags);
}

Size Device::textExtent(std::u16string_view text) const {
  if (text.size() > kMaxTextUnits) text = text.substr(0, kMaxTextUnits);
  const std::vector<std::int32_t> cumulative = partialExtents(text);
  return {cumulative.empty() ? 0 : cumulative.back(), textMetrics().height};
}

std::vector<std::int32_t> Device::partialExtents(std::u16string_view text) const {
  if (text.size() > kMaxTextUnits) text = text.substr(0, kMaxTextUnits);
  std::vector<std::int32_t> out;
  if (const std::shared_ptr<const ResolvedFont> f = resolvedFont()) f->partialExtents(text, out);
  // Pads with the last value (or 0), or trims, to exactly one entry per code unit, so callers can
  // index by unit.
  out.resize(text.size(), out.empty() ? 0 : out.back());
  return out;
}

// --- Images, metafiles, comments --------------------------------------------------------------

void Device::attachOriginalImageData(OriginalImageData data) { FOriginal = std::move(data); }

void Device::drawBitmap(const BitmapView& bitmap, const Rect& dest) {
  drawBitmap(bitmap, dest, Rect{0, 0, bitmap.width, bitmap.height});
}

void Device::drawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src) {
  // The pending original data is taken by this draw whatever happens next. The reset is needed
  // because moving from an optional leaves it engaged.
  std::optional<OriginalImageData> original = std::move(FOriginal);
  FOriginal.reset();
  if (!drawing() || !bitmap.isValid() || !inCoordRange(dest) || !inCoordRange(src) || dest.width() == 0 ||
      dest.height() == 0) {
    return;
  }
  const Rect clipped = src.normalized().intersected(Rect{0, 0, bitmap.width, bitmap.height});
  if (clipped.isEmpty()) return;
  // Keep the scale of the requested source: shrink dest by what was clipped off src.
  Rect d = dest;
  // Example: dest 200 wide and src from -50 to 100 (150 wide) give fx 4/3; clipped runs from 0 to
  // 100, so d spans dest.left + 67 to dest.left + 200.
  if (clipped != src.normalized()) {
    const Rect s = src.normalized();
    const double fx = double(dest.width()) / s.width(), fy = double(dest.height()) / s.height();
    d = Rect{roundCoord(dest.left + (clipped.left - s.left) * fx), roundCoord(dest.top + (clipped.top - s.top) * fy),
             roundCoord(dest.left + (clipped.right - s.left) * fx), roundCoord(dest.top + (clipped.bottom - s.top) * fy)};
  }
  // The encoded file stands for the whole bitmap only.
  if (clipped != Rect{0, 0, bitmap.width, bitmap.height}) original.reset();
  doDrawBitmap(bitmap, d, clipped, original ? &*original : nullptr);
}

void Device::drawImage(const Image& image, const Rect& dest) {
  drawImage(image, dest, Rect{0, 0, image.width(), image.height()});
}

void Device::drawImage(const Image& image, const Rect& dest, const Rect& src) {
  if (image.isEmpty()) {
    // An empty image also drops any pending original data, so it cannot attach to a later draw.
    FOriginal.reset();
    return;
  }
  const ImageFormat f = image.sourceFormat();
  // JPEG or PNG source bytes are attached with their MIME type, and the drawBitmap call below
  // takes them.
  if ((f == ImageFormat::jpeg || f == ImageFormat::png) && !image.originalBytes().empty()) {
    const std::string& bytes = image.originalBytes();
    attachOriginalImageData({f == ImageFormat::jpeg ? "image/jpeg" : "image/png",
                             std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  }
  drawBitmap(viewOf(image), dest, src);
}

std::unique_ptr<Device> Device::createCompatible(Size size) const {
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  return doCreateCompatible(size);
}

void Device::bitBlt(const Device& source, const Rect& srcRect, Point dest) {
  if (!drawing() || srcRect.isEmpty() || !inCoordRange(srcRect) || !inCoordRange(dest)) return;
  // A source that exposes pixels is drawn through drawBitmap at 1:1; otherwise it goes to
  // doBitBlt, whose base version draws nothing.
  if (std::optional<BitmapView> px = source.pixels()) {
    drawBitmap(*px, Rect{dest.x, dest.y, dest.x + srcRect.width(), dest.y + srcRect.height()}, srcRect);
  } else {
    doBitBlt(source, srcRect, dest);
  }
}

void Device::doBitBlt(const Device&, const Rect&, Point) {}

void Device::drawMetafile(const MetafileSource& metafile, const Rect& dest) {
  if (!drawing() || !inCoordRange(dest) || dest.width() == 0 || dest.height() == 0) return;
  doDrawMetafile(metafile, dest);
}

void Device::doDrawMetafile(const MetafileSource& metafile, const Rect& dest) {
  // A player that throws on a corrupted record still leaves the state as it found it, and one
  // that left a path open must not turn later drawing into path building.
  SavedDC saved(*this);
  // If the save is refused because of depth or clip limits, the metafile is not played at all.
  if (!saved) return;
  // Runs on normal exit and on exception, restoring the saved state and ending any path the player
  // left open.
  ScopeExit restoreState([&] {
    saved.restore();
    FInPath = false;
  });
  // Declared after restoreState, so it is destroyed first and the floor is back at its old value
  // before saved.restore() runs.
  ValueRestorer restoreFloor(FRestoreFloor, saved.level());
  metafile.playInto(*this, dest);
}

void Device::comment(std::span<const std::uint8_t> data) {
  if (drawing()) doComment(data);
}

}  // namespace folion::platform::gfx
