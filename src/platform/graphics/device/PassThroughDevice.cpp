/*
 * Implements the forwarding hooks of the pass-through device. Each do* hook, called by the Device
 * base after it has updated its own state, replays the same operation on every target in the order
 * the targets were given. State items are sent from this device's resolved state, not from the
 * caller's arguments. The clip arrives already resolved. Primitives that continue from a current
 * position first move each target to the point this device had, so every target draws the same
 * segments even if its own position drifted.
 */
#include "platform/graphics/device/PassThroughDevice.h"

namespace folion::platform::gfx {

PassThroughDevice::PassThroughDevice(const DeviceOptions& options, std::vector<Device*> targets, FontMetricsProvider* fonts)
    : Device(options), FTargets(std::move(targets)) {
  // Null targets are dropped once here, so every loop below dereferences each entry without a
  // check; with an empty list every hook does nothing.
  std::erase(FTargets, nullptr);
  // The provider is set on this device only; targets keep whatever provider they were built with.
  setFontProvider(fonts);
}

// state() already holds the new value when this hook runs. Each case copies that single item to
// every target.
void PassThroughDevice::doStateChanged(StateItem item) {
  const DeviceState& s = state();
  for (Device* t : FTargets) {
    switch (item) {
      case StateItem::mapMode: t->setMapMode(s.mapMode); break;
      case StateItem::windowOrg: t->setWindowOrg(s.windowOrg); break;
      case StateItem::windowExt: t->setWindowExt(s.windowExt); break;
      case StateItem::viewportOrg: t->setViewportOrg(s.viewportOrg); break;
      case StateItem::viewportExt: t->setViewportExt(s.viewportExt); break;
      case StateItem::graphicsMode: t->setGraphicsMode(s.graphicsMode); break;
      // The matrix goes out in set mode, so each target ends with the same world transform
      // whatever it had before.
      case StateItem::worldTransform: t->modifyWorldTransform(s.world, WorldTransformMode::set); break;
      case StateItem::font: t->selectFont(s.font); break;
      case StateItem::pen: t->selectPen(s.pen); break;
      case StateItem::brush: t->selectBrush(s.brush); break;
      case StateItem::textColor: t->setTextColor(s.textColor); break;
      case StateItem::bkColor: t->setBkColor(s.bkColor); break;
      case StateItem::bkMode: t->setBkMode(s.bkMode); break;
      case StateItem::rop2: t->setROP2(s.rop2); break;
      case StateItem::textAlign: t->setTextAlign(s.textAlign); break;
      case StateItem::polyFillMode: t->setPolyFillMode(s.polyFillMode); break;
      case StateItem::miterLimit: t->setMiterLimit(s.miterLimit); break;
    }
  }
}

void PassThroughDevice::doClipChanged() {
  // The region is already resolved here: targets take it as it is.
  for (Device* t : FTargets) {
    // An absent clip resets each target. A present one replaces the target's clip whole in copy
    // mode and is never combined with what the target had.
    if (state().clip) {
      t->selectClipRegion(*state().clip, RegionMode::copyMode);
    } else {
      t->resetClip();
    }
  }
}

// The new level is not passed on: each target takes its own save and numbers it from its own
// count.
void PassThroughDevice::doSave(int) {
  for (Device* t : FTargets) t->save();
}

void PassThroughDevice::doRestore(int level) {
  for (Device* t : FTargets) t->restore(level + 1);
}

void PassThroughDevice::doFlush() {
  for (Device* t : FTargets) t->flush();
}

void PassThroughDevice::doFillRect(const Rect& r, ColorRef color) {
  for (Device* t : FTargets) t->fillRect(r, color);
}

void PassThroughDevice::doRectangle(const Rect& r) {
  for (Device* t : FTargets) t->rectangle(r);
}

void PassThroughDevice::doRoundRect(const Rect& r, Size corner) {
  for (Device* t : FTargets) t->roundRect(r, corner);
}

void PassThroughDevice::doEllipse(const Rect& r) {
  for (Device* t : FTargets) t->ellipse(r);
}

void PassThroughDevice::doArc(ArcKind kind, const Rect& box, Point start, Point end) {
  for (Device* t : FTargets) {
    switch (kind) {
      case ArcKind::arc: t->arc(box, start, end); break;
      case ArcKind::arcTo: t->arcTo(box, start, end); break;
      case ArcKind::chord: t->chord(box, start, end); break;
      case ArcKind::pie: t->pie(box, start, end); break;
    }
  }
}

void PassThroughDevice::doMoveTo(Point p) {
  for (Device* t : FTargets) t->moveTo(p);
}

// `from` is where this device's line starts. A target whose current position differs is moved
// there first, so each target draws the same segment.
void PassThroughDevice::doLineTo(Point from, Point to) {
  for (Device* t : FTargets) {
    if (t->currentPosition() != from) t->moveTo(from);
    t->lineTo(to);
  }
}

void PassThroughDevice::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  for (Device* t : FTargets) {
    switch (kind) {
      // Polylines, polygons and plain Béziers carry all their points and need no position; counts
      // split the points into figures for the first two.
      case PolyKind::polyline: t->polyPolyline(points, counts); break;
      case PolyKind::polygon: t->polyPolygon(points, counts); break;
      case PolyKind::polyBezier: t->polyBezier(points); break;
      // The To variants continue from the current position, so each target is aligned to `from`
      // first, as in doLineTo.
      case PolyKind::polylineTo:
      case PolyKind::polyBezierTo:
        if (t->currentPosition() != from) t->moveTo(from);
        if (kind == PolyKind::polylineTo) t->polylineTo(points);
        else t->polyBezierTo(points);
        break;
    }
  }
}

void PassThroughDevice::doSetPixel(Point p, ColorRef color) {
  for (Device* t : FTargets) t->setPixel(p, color);
}

void PassThroughDevice::doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  for (Device* t : FTargets) t->gradientFill(r, from, to, vertical);
}

void PassThroughDevice::doPath(PathOp op) {
  for (Device* t : FTargets) {
    switch (op) {
      case PathOp::begin: t->beginPath(); break;
      case PathOp::end: t->endPath(); break;
      case PathOp::closeFigure: t->closeFigure(); break;
      // The clip of a path arrives through doClipChanged; the target only drops its path.
      case PathOp::abort:
      case PathOp::selectClip: t->abortPath(); break;
      case PathOp::stroke: t->strokePath(); break;
      case PathOp::fill: t->fillPath(); break;
      case PathOp::strokeAndFill: t->strokeAndFillPath(); break;
    }
  }
}

void PassThroughDevice::doText(const TextRun& run) {
  // The advances this device measured travel along, so every target places the same glyphs.
  std::vector<std::int32_t> advances;
  // With pdy a target expects dx and dy interleaved per character, and a missing dy entry becomes
  // 0. Example: advances {7, 8} and dy {1} give {7, 1, 8, 0}.
  const bool pdy = (run.options & TextOutOption::pdy) != 0;
  advances.reserve(run.advances.size() * (pdy ? 2 : 1));
  for (std::size_t i = 0; i < run.advances.size(); ++i) {
    advances.push_back(run.advances[i]);
    if (pdy) advances.push_back(i < run.dy.size() ? run.dy[i] : 0);
  }
  // The optional rectangle is handed on as a pointer, or as nullptr when the run has none.
  const Rect* rect = run.rect ? &*run.rect : nullptr;
  for (Device* t : FTargets) {
    // Under update-CP alignment a target draws at its own current position, so it is first moved
    // to the run's origin.
    if ((state().textAlign & TextAlign::updateCP) && t->currentPosition() != run.origin) t->moveTo(run.origin);
    t->extTextOut(run.origin, run.options, rect, run.text, advances);
  }
}

void PassThroughDevice::doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                             const OriginalImageData* original) {
  for (Device* t : FTargets) {
    // The original image data is attached to each target right before that target's drawBitmap, so
    // every target receives it with its own bitmap call.
    if (original) t->attachOriginalImageData(*original);
    t->drawBitmap(bitmap, dest, src);
  }
}

void PassThroughDevice::doBitBlt(const Device& source, const Rect& srcRect, Point dest) {
  for (Device* t : FTargets) t->bitBlt(source, srcRect, dest);
}

void PassThroughDevice::doComment(std::span<const std::uint8_t> data) {
  for (Device* t : FTargets) t->comment(data);
}

}  // namespace folion::platform::gfx
