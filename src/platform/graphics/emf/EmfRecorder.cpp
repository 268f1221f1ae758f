/*
 * Records Device drawing calls as enhanced metafile records appended to FBody. The Device calls
 * the do* hooks, which write each record between begin and end; end pads the record, patches in
 * its size and counts it. Pens, brushes and fonts get handles from a table that reuses freed
 * slots. A selection stack follows what each saved level selects, so an object is deleted only
 * once no level can select it again. FBounds collects the device-pixel box of everything drawn.
 * finish may run only once; it writes EOF and the header and returns the bytes as a Metafile.
 */
#include "platform/graphics/emf/EmfRecorder.h"

#include "platform/core/Assert.h"
#include "platform/graphics/device/DeviceState.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace folion::platform::gfx {

namespace {

using RT = EmfRecordType;
// GDI stock object indices: the high bit plus the stock number (white brush 0, black pen 7, device
// default font 14). They are selected when no object of that kind is current.
constexpr std::uint32_t kStockWhiteBrush = 0x80000000u, kStockBlackPen = 0x80000007u,
                        kStockDeviceDefaultFont = 0x8000000Eu;
// Ternary raster operations: PATCOPY paints with the selected brush, SRCCOPY copies the source
// bits.
constexpr std::uint32_t kRopPatCopy = 0x00F00021, kRopSrcCopy = 0x00CC0020;

DeviceOptions deviceOptions(const EmfRecorderOptions& o) {
  DeviceOptions d;
  d.kind = DeviceKind::metafile;
  // A resolution of zero or below falls back to 96 dpi.
  d.dpiX = o.dpiX > 0 ? o.dpiX : 96;
  d.dpiY = o.dpiY > 0 ? o.dpiY : 96;
  d.size = o.size;
  return d;
}

// True when every coordinate fits int16, which allows the 16-bit record variants; an empty span
// gives true.
bool fits16(std::span<const Point> points) {
  constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
  return std::all_of(points.begin(), points.end(),
                     [](Point p) { return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi; });
}

// Record bounds are inclusive device pixels; an empty box is written as (0, 0, -1, -1).
Rect inclusive(const std::optional<Rect>& r) {
  // Rects are exclusive on the right and bottom, so {0, 0, 10, 5} is written as {0, 0, 9, 4}.
  if (!r || r->isEmpty()) return {0, 0, -1, -1};
  return {r->left, r->top, r->right - 1, r->bottom - 1};
}

}  // namespace

EmfRecorder::EmfRecorder(const EmfRecorderOptions& options) : Device(deviceOptions(options)), FRecOptions(options) {
  // The recorder is still built, but the device is put into its failed state with this message.
  if (options.size.cx <= 0 || options.size.cy <= 0) setFailed("metafile recorder: empty reference device");
  // Slot 0 stays taken so that newHandle searches from index 1.
  FHandleUsed.assign(1, true);  // handle 0 is the metafile itself
}

EmfRecorder::~EmfRecorder() = default;

// --- Record writing ---------------------------------------------------------------------------

std::size_t EmfRecorder::begin(RT type) {
  // Writes the type and a zero size placeholder and returns the record's offset; every begin must
  // be matched by end(start).
  const std::size_t start = FBody.size();
  u32(static_cast<std::uint32_t>(type));
  u32(0);
  return start;
}

void EmfRecorder::end(std::size_t start) {
  // Padding comes first so that the stored size includes it and the next record starts on a 4-byte
  // boundary.
  pad();
  const auto size = static_cast<std::uint32_t>(FBody.size() - start);
  // Little-endian patch of the size field: a 100-byte record gets 64 00 00 00 at start + 4.
  for (int i = 0; i < 4; ++i) FBody[start + 4 + std::size_t(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
  ++FRecordCount;
}

void EmfRecorder::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) FBody += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void EmfRecorder::u16(std::uint16_t v) {
  FBody += static_cast<char>(v & 0xFF);
  FBody += static_cast<char>(v >> 8);
}

void EmfRecorder::f32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  u32(bits);
}

void EmfRecorder::rect(const Rect& r) {
  i32(r.left);
  i32(r.top);
  i32(r.right);
  i32(r.bottom);
}

void EmfRecorder::bytes(const void* data, std::size_t size) { FBody.append(static_cast<const char*>(data), size); }

void EmfRecorder::pad() {
  while (FBody.size() % 4) FBody += '\0';
}

// Record of 32-bit values only: size 8 + 4n, e.g. 16 bytes for SetWindowOrgEx with x and y.
void EmfRecorder::simple(RT type, std::initializer_list<std::int32_t> values) {
  const std::size_t start = begin(type);
  for (std::int32_t v : values) i32(v);
  end(start);
}

// --- Objects ----------------------------------------------------------------------------------

std::uint32_t EmfRecorder::newHandle() {
  // Reuses the lowest freed slot: with handles 1 and 2 in use and 1 deleted, the next call returns
  // 1. FMaxHandle only grows and sizes the header's handle count.
  const auto it = std::find(FHandleUsed.begin() + 1, FHandleUsed.end(), false);
  const auto handle = static_cast<std::uint32_t>(it - FHandleUsed.begin());
  if (it == FHandleUsed.end()) FHandleUsed.push_back(true);
  else *it = true;
  FMaxHandle = std::max(FMaxHandle, handle);
  return handle;
}

void EmfRecorder::select(std::uint32_t handle) { simple(RT::selectObject, {static_cast<std::int32_t>(handle)}); }

void EmfRecorder::deleteHandle(std::uint32_t handle) {
  // Handle 0 and anything outside the table are ignored; stock indices have the high bit set, so
  // they are always beyond the table and never deleted.
  if (handle == 0 || handle >= FHandleUsed.size()) return;
  simple(RT::deleteObject, {static_cast<std::int32_t>(handle)});
  FHandleUsed[handle] = false;
}

void EmfRecorder::replaceSelected(std::uint32_t& slot, std::uint32_t handle, std::uint32_t stock) {
  // Handle 0 means nothing of this kind is chosen, so the stock object is selected instead.
  select(handle ? handle : stock);
  const std::uint32_t old = slot;
  slot = handle;
  if (old == 0) return;
  // A saved level may select the old object again when it is restored; it goes when the last
  // level is gone.
  if (FSelectionStack.empty()) deleteHandle(old);
  else FDeferredDeletes.push_back(old);
}

void EmfRecorder::writePen() {
  const Pen& p = pen();
  const std::uint32_t h = newHandle();
  const std::size_t start = begin(RT::createPen);
  u32(h);
  i32(static_cast<std::int32_t>(p.style));
  i32(p.width);
  // The unused y part of the LOGPEN width.
  i32(0);
  u32(p.color);
  end(start);
  replaceSelected(FSelected.pen, h, kStockBlackPen);
}

void EmfRecorder::writeBrush() {
  const Brush& b = brush();
  const std::uint32_t h = newHandle();
  const std::size_t start = begin(RT::createBrushIndirect);
  u32(h);
  // LOGBRUSH fields: style, colour, hatch.
  i32(static_cast<std::int32_t>(b.style));
  u32(b.color);
  i32(b.hatch);
  end(start);
  replaceSelected(FSelected.brush, h, kStockWhiteBrush);
}

void EmfRecorder::writeFont() {
  const LogicalFont& f = font();
  const std::uint32_t h = newHandle();
  const std::size_t start = begin(RT::extCreateFontIndirectW);
  u32(h);
  i32(f.height);
  i32(f.width);
  i32(f.escapement);
  i32(f.orientation);
  i32(f.weight);
  FBody += static_cast<char>(f.italic ? 1 : 0);
  FBody += '\0';  // underline: never a font attribute here
  FBody += '\0';  // strike-out
  FBody += static_cast<char>(f.charset);
  FBody.append(4, '\0');  // precisions, quality, pitch and family
  std::u16string face = utf8ToUtf16(f.faceName);
  // The face name field is fixed at 32 UTF-16 units. Longer names are cut to 31 units and the last
  // unit is always NUL.
  face.resize(32, u'\0');
  face[31] = u'\0';
  for (char16_t c : face) u16(static_cast<std::uint16_t>(c));
  end(start);
  replaceSelected(FSelected.font, h, kStockDeviceDefaultFont);
}

// --- State ------------------------------------------------------------------------------------

void EmfRecorder::doStateChanged(StateItem item) {
  const DeviceState& s = state();
  // Each state change becomes one record carrying the value already stored in the device state.
  switch (item) {
    case StateItem::mapMode: simple(RT::setMapMode, {static_cast<std::int32_t>(s.mapMode)}); break;
    case StateItem::windowOrg: simple(RT::setWindowOrgEx, {s.windowOrg.x, s.windowOrg.y}); break;
    case StateItem::windowExt: simple(RT::setWindowExtEx, {s.windowExt.cx, s.windowExt.cy}); break;
    case StateItem::viewportOrg: simple(RT::setViewportOrgEx, {s.viewportOrg.x, s.viewportOrg.y}); break;
    case StateItem::viewportExt: simple(RT::setViewportExtEx, {s.viewportExt.cx, s.viewportExt.cy}); break;
    case StateItem::graphicsMode:
      // The format has no graphics-mode record; leaving advanced mode resets the transform.
      if (s.graphicsMode == GraphicsMode::compatible) {
        const std::size_t start = begin(RT::modifyWorldTransform);
        // Mode 1 resets to identity, so the six floats written before it carry no meaning.
        for (float v : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) f32(v);
        u32(1);
        end(start);
      }
      break;
    case StateItem::worldTransform: {
      const std::size_t start = begin(RT::setWorldTransform);
      // The record stores floats, so the double matrix entries are narrowed.
      for (double v : {s.world.m11, s.world.m12, s.world.m21, s.world.m22, s.world.dx, s.world.dy})
        f32(static_cast<float>(v));
      end(start);
      break;
    }
    case StateItem::font: writeFont(); break;
    case StateItem::pen: writePen(); break;
    case StateItem::brush: writeBrush(); break;
    case StateItem::textColor: simple(RT::setTextColor, {static_cast<std::int32_t>(s.textColor)}); break;
    case StateItem::bkColor: simple(RT::setBkColor, {static_cast<std::int32_t>(s.bkColor)}); break;
    case StateItem::bkMode: simple(RT::setBkMode, {static_cast<std::int32_t>(s.bkMode)}); break;
    case StateItem::rop2: simple(RT::setRop2, {static_cast<std::int32_t>(s.rop2)}); break;
    case StateItem::textAlign: simple(RT::setTextAlign, {static_cast<std::int32_t>(s.textAlign)}); break;
    case StateItem::polyFillMode: simple(RT::setPolyFillMode, {static_cast<std::int32_t>(s.polyFillMode)}); break;
    case StateItem::miterLimit: simple(RT::setMiterLimit, {s.miterLimit}); break;
  }
}

void EmfRecorder::doClipChanged() {
  // The state machine keeps the clip as a device region; one region record states it exactly.
  const std::optional<ClipRegion>& clip = state().clip;
  const std::size_t start = begin(RT::extSelectClipRgn);
  if (!clip) {
    // A region size of 0 with copy mode selects the default clip, i.e. no clip.
    u32(0);
    u32(static_cast<std::uint32_t>(RegionMode::copyMode));
    return end(start);
  }
  const auto& rects = clip->rects();
  // RGNDATA size: a 32-byte header plus 16 bytes per rect; three rects give 80.
  u32(static_cast<std::uint32_t>(32 + rects.size() * 16));
  u32(static_cast<std::uint32_t>(RegionMode::copyMode));
  // RGNDATAHEADER: header size 32, type 1 (rectangles), rect count, rect bytes, then the bounds.
  u32(32);
  u32(1);
  u32(static_cast<std::uint32_t>(rects.size()));
  u32(static_cast<std::uint32_t>(rects.size() * 16));
  rect(clip->bounds());
  for (const Rect& r : rects) rect(r);
  end(start);
}

void EmfRecorder::doSave(int) {
  simple(RT::saveDC, {});
  // The selection at save time is pushed so that restore knows what that level selects again.
  FSelectionStack.push_back(FSelected);
}

void EmfRecorder::doRestore(int level) {
  const auto depth = static_cast<std::int32_t>(FSelectionStack.size());
  // level is the absolute depth to return to; a level at or beyond the current depth has nothing
  // to restore and writes nothing.
  if (level >= depth) return;
  // The record stores a relative level: depth 3 restoring to level 1 writes -2.
  simple(RT::restoreDC, {level - depth});
  const Selection popped = FSelected;
  // The selection saved at that level becomes current, and the stack keeps only the `level`
  // entries below it.
  FSelected = FSelectionStack[static_cast<std::size_t>(level)];
  FSelectionStack.resize(static_cast<std::size_t>(level));
  // Objects no level selects any more go now; the others wait for a later restore.
  std::vector<std::uint32_t> candidates = FDeferredDeletes;
  for (std::uint32_t h : {popped.pen, popped.brush, popped.font})
    if (h != 0 && std::find(candidates.begin(), candidates.end(), h) == candidates.end()) candidates.push_back(h);
  auto selected = [](const Selection& s, std::uint32_t h) { return s.pen == h || s.brush == h || s.font == h; };
  FDeferredDeletes.clear();
  for (std::uint32_t h : candidates) {
    const bool inUse = selected(FSelected, h) || std::any_of(FSelectionStack.begin(), FSelectionStack.end(),
                                                             [&](const Selection& s) { return selected(s, h); });
    // A handle only the current selection uses is neither deleted nor deferred; replaceSelected
    // disposes of it when it is replaced.
    if (!inUse) deleteHandle(h);
    else if (!selected(FSelected, h)) FDeferredDeletes.push_back(h);
  }
}

// --- Bounds -----------------------------------------------------------------------------------

void EmfRecorder::touch(const Rect& logical) {
  // Each side is at least one device pixel, so a horizontal line from (0, 5) to (10, 5) under
  // identity mapping still adds the box 0, 5, 10, 6.
  const Rect d = logicalToDevice(logical.normalized());
  const Rect box{d.left, d.top, std::max(d.right, d.left + 1), std::max(d.bottom, d.top + 1)};
  if (!FBounds) FBounds = box;
  else FBounds = FBounds->united(box);
}

void EmfRecorder::touch(std::span<const Point> points) {
  // An empty point list leaves the bounds untouched.
  if (points.empty()) return;
  touch(boundsOf(points));
}

// --- Primitives -------------------------------------------------------------------------------

void EmfRecorder::doFillRect(const Rect& r, ColorRef color) {
  // What the platform records for a brush fill: a pattern blit with a brush of that colour.
  touch(r);
  // A temporary solid brush (style 0) in the fill colour, selected only for this blit.
  const std::uint32_t h = newHandle();
  const std::size_t create = begin(RT::createBrushIndirect);
  u32(h);
  u32(0);
  u32(color);
  u32(0);
  end(create);
  select(h);
  const std::size_t start = begin(RT::bitBlt);
  // Bounds go in inclusive device pixels; destination position and size go in logical units.
  rect(inclusive(logicalToDevice(r)));
  i32(r.left);
  i32(r.top);
  i32(r.width());
  i32(r.height());
  u32(kRopPatCopy);
  // A BitBlt record is 100 bytes and 44 have been written so far (8 header, 16 bounds, 16
  // destination, 4 rop).
  FBody.append(100 - 44, '\0');  // no source: position, transform, colour, usage, bitmap all 0
  end(start);
  // The brush the caller had selected is put back, or the stock white brush if none, before the
  // temporary handle is deleted.
  select(FSelected.brush ? FSelected.brush : kStockWhiteBrush);
  deleteHandle(h);
}

void EmfRecorder::doRectangle(const Rect& r) {
  touch(r);
  simple(RT::rectangle, {r.left, r.top, r.right, r.bottom});
}

void EmfRecorder::doRoundRect(const Rect& r, Size corner) {
  touch(r);
  simple(RT::roundRect, {r.left, r.top, r.right, r.bottom, corner.cx, corner.cy});
}

void EmfRecorder::doEllipse(const Rect& r) {
  touch(r);
  simple(RT::ellipse, {r.left, r.top, r.right, r.bottom});
}

void EmfRecorder::doArc(ArcKind kind, const Rect& box, Point start, Point endPoint) {
  touch(box);
  const RT type = kind == ArcKind::arc ? RT::arc : kind == ArcKind::arcTo ? RT::arcTo : kind == ArcKind::chord ? RT::chord : RT::pie;
  simple(type, {box.left, box.top, box.right, box.bottom, start.x, start.y, endPoint.x, endPoint.y});
}

void EmfRecorder::doMoveTo(Point p) { simple(RT::moveToEx, {p.x, p.y}); }

void EmfRecorder::doLineTo(Point from, Point to) {
  // touch normalizes the box, so a line drawn right to left or upward counts the same.
  touch(Rect{from.x, from.y, to.x, to.y});
  simple(RT::lineTo, {to.x, to.y});
}

void EmfRecorder::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  // Bounds are widened before the record is written. Its bounds field is the accumulated FBounds
  // of everything drawn so far, not just this shape.
  touch(points);
  // The To variants start at the current position, so `from` counts towards the bounds too.
  if (kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo) touch(std::span<const Point>(&from, 1));
  // One point outside int16 switches the whole record to 32-bit coordinates.
  const bool small = fits16(points);
  auto writePoints = [&] {
    for (Point p : points) {
      if (small) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(p.x)));
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(p.y)));
      } else {
        point(p);
      }
    }
  };
  // The poly-poly records are used only for polygons and polylines of more than one figure; other
  // kinds write all points as one figure and ignore counts.
  if (counts.size() > 1 && (kind == PolyKind::polygon || kind == PolyKind::polyline)) {
    const RT type = kind == PolyKind::polygon ? (small ? RT::polyPolygon16 : RT::polyPolygon)
                                              : (small ? RT::polyPolyline16 : RT::polyPolyline);
    const std::size_t start = begin(type);
    rect(inclusive(FBounds));
    // Layout: figure count, total point count, each figure's point count, then the points.
    u32(static_cast<std::uint32_t>(counts.size()));
    u32(static_cast<std::uint32_t>(points.size()));
    for (std::uint32_t c : counts) u32(c);
    writePoints();
    return end(start);
  }
  RT type = RT::polyline;
  switch (kind) {
    case PolyKind::polyline: type = small ? RT::polyline16 : RT::polyline; break;
    case PolyKind::polylineTo: type = small ? RT::polylineTo16 : RT::polylineTo; break;
    case PolyKind::polygon: type = small ? RT::polygon16 : RT::polygon; break;
    case PolyKind::polyBezier: type = small ? RT::polyBezier16 : RT::polyBezier; break;
    case PolyKind::polyBezierTo: type = small ? RT::polyBezierTo16 : RT::polyBezierTo; break;
  }
  const std::size_t start = begin(type);
  rect(inclusive(FBounds));
  u32(static_cast<std::uint32_t>(points.size()));
  writePoints();
  end(start);
}

void EmfRecorder::doSetPixel(Point p, ColorRef color) {
  touch(Rect{p.x, p.y, p.x + 1, p.y + 1});
  simple(RT::setPixelV, {p.x, p.y, static_cast<std::int32_t>(color)});
}

void EmfRecorder::doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  touch(r);
  const std::size_t start = begin(RT::gradientFill);
  rect(inclusive(logicalToDevice(r)));
  // Two vertices and one rect mesh; mode 1 fills vertically, 0 horizontally.
  u32(2);
  u32(1);
  u32(vertical ? 1 : 0);
  for (const auto& [p, c] : {std::pair{Point{r.left, r.top}, from}, std::pair{Point{r.right, r.bottom}, to}}) {
    point(p);
    // 8-bit channels become the record's 16-bit ones by shifting, so 0xFF is stored as 0xFF00.
    u16(static_cast<std::uint16_t>(redOf(c) << 8));
    u16(static_cast<std::uint16_t>(greenOf(c) << 8));
    u16(static_cast<std::uint16_t>(blueOf(c) << 8));
    u16(0);
  }
  // The mesh rectangle joins vertex 0 to vertex 1.
  u32(0);
  u32(1);
  end(start);
}

void EmfRecorder::doPath(PathOp op) {
  switch (op) {
    case PathOp::begin: return simple(RT::beginPath, {});
    case PathOp::end: return simple(RT::endPath, {});
    case PathOp::closeFigure: return simple(RT::closeFigure, {});
    // The clip that a path selects arrives as a region record; the path itself is discarded.
    case PathOp::abort: case PathOp::selectClip: return simple(RT::abortPath, {});
    case PathOp::stroke: case PathOp::fill: case PathOp::strokeAndFill: {
      const RT type = op == PathOp::stroke ? RT::strokePath : op == PathOp::fill ? RT::fillPath : RT::strokeAndFillPath;
      const std::size_t start = begin(type);
      // Fill and stroke records carry only the accumulated bounds.
      rect(inclusive(FBounds));
      return end(start);
    }
  }
}

void EmfRecorder::doText(const TextRun& run) {
  constexpr std::uint32_t kEtoNoRect = 0x0100;
  // The box spans ascent above and descent below the rounded baseline, and the run's width to the
  // right.
  const std::int32_t top = roundCoord(run.baseline.y) - run.metrics.ascent;
  touch(Rect{roundCoord(run.baseline.x), top, roundCoord(run.baseline.x) + run.width,
             roundCoord(run.baseline.y) + run.metrics.descent});
  const auto count = static_cast<std::uint32_t>(run.text.size());
  // Per-glyph dy is written only when the option is set and there is one dy per character.
  // Otherwise the flag is cleared so that the record matches its data.
  const bool pdy = (run.options & TextOutOption::pdy) != 0 && run.dy.size() == run.text.size();
  std::uint32_t options = pdy ? run.options : run.options & ~TextOutOption::pdy;
  if (!run.rect) options |= kEtoNoRect;  // the rectangle field is left out altogether
  const std::size_t start = begin(RT::extTextOutW);
  rect(inclusive(FBounds));
  // Graphics mode 2 (advanced) or 1 (compatible), followed by the two scale factors, left at 0.
  u32(graphicsMode() == GraphicsMode::advanced ? 2 : 1);
  f32(0);
  f32(0);
  point(run.origin);
  u32(count);
  // Offsets count from the record start. The fixed part is 8 header + 16 bounds + 4 mode + 8
  // scales + 40 EMRTEXT = 76 bytes, or 60 without the rectangle.
  const std::uint32_t offString = run.rect ? 76 : 60;
  // The string is padded to 4 bytes: five characters take 10 bytes rounded to 12, so offDx = 76 +
  // 12 = 88.
  const std::uint32_t offDx = offString + ((count * 2 + 3) & ~3u);
  u32(offString);
  u32(options);
  if (run.rect) rect(*run.rect);
  u32(offDx);
  for (char16_t c : run.text) u16(static_cast<std::uint16_t>(c));
  pad();
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    // Missing advances are written as 0; with pdy each character gets a dx, dy pair.
    i32(i < run.advances.size() ? run.advances[i] : 0);
    if (pdy) i32(run.dy[i]);
  }
  end(start);
}

void EmfRecorder::doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& srcIn, const OriginalImageData*) {
  // The source is clipped to the bitmap; nothing inside means nothing is recorded, not even
  // bounds.
  const Rect src = srcIn.intersected({0, 0, bitmap.width, bitmap.height});
  if (src.isEmpty()) return;
  touch(dest);
  const bool alpha = bitmap.format == PixelFormat::bgra32Premultiplied;
  const auto w = static_cast<std::uint32_t>(src.width()), h = static_cast<std::uint32_t>(src.height());
  // 4 bytes per pixel; a 10 × 3 source gives 120 bytes of bits.
  const std::uint32_t cbBits = w * h * 4;
  // Only the source part is stored, as a top-down 32-bit DIB.
  const RT type = alpha ? RT::alphaBlend : RT::stretchDIBits;
  // Size of the fixed part of each record. The 40-byte BITMAPINFOHEADER follows it directly, then
  // the bits, which is where the offsets below point.
  const std::uint32_t fixed = alpha ? 108 : 80;
  const std::size_t start = begin(type);
  rect(inclusive(logicalToDevice(dest)));
  i32(dest.left);
  i32(dest.top);
  if (alpha) {
    i32(dest.width());
    i32(dest.height());
    u32(0x01FF0000u);  // blend: source over, constant alpha 255, per-pixel premultiplied alpha
    // Source origin 0, 0, because only the clipped source part is stored.
    i32(0);
    i32(0);
    for (float v : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) f32(v);
    u32(0);  // background colour
    u32(0);  // usage: RGB colours
    u32(fixed);
    u32(40);
    u32(fixed + 40);
    u32(cbBits);
    i32(src.width());
    i32(src.height());
  } else {
    i32(0);
    i32(0);
    i32(src.width());
    i32(src.height());
    u32(fixed);
    u32(40);
    u32(fixed + 40);
    u32(cbBits);
    u32(0);
    u32(kRopSrcCopy);
    i32(dest.width());
    i32(dest.height());
  }
  // BITMAPINFOHEADER
  u32(40);
  i32(src.width());
  // A negative height marks the rows as top-down.
  i32(-src.height());
  u16(1);
  u16(32);
  u32(0);
  u32(cbBits);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  // Each source row is copied from column src.left, w × 4 bytes, using the bitmap's stride.
  for (std::int32_t y = src.top; y < src.bottom; ++y)
    bytes(bitmap.pixels + std::size_t(y) * std::size_t(bitmap.stride) + std::size_t(src.left) * 4, std::size_t(w) * 4);
  end(start);
}

void EmfRecorder::doComment(std::span<const std::uint8_t> data) {
  const std::size_t start = begin(RT::gdiComment);
  // Byte count, then the data; end pads to 4 bytes.
  u32(static_cast<std::uint32_t>(data.size()));
  bytes(data.data(), data.size());
  end(start);
}

// --- Result -----------------------------------------------------------------------------------

Metafile EmfRecorder::finish() {
  VO_ASSERT(!FFinished, "metafile recording finished twice");
  FFinished = true;
  // EMR_EOF: no palette entries, palette offset 16, and nSizeLast 20, the size of this record.
  const std::size_t eof = begin(RT::eof);
  u32(0);
  u32(16);
  u32(20);
  end(eof);
  // Puts the device into its failed state with this message once the body is complete.
  setFailed("metafile recording finished");

  const Size dev = FRecOptions.size;
  const std::int32_t dpiX = this->dpiX() > 0 ? this->dpiX() : 96, dpiY = this->dpiY() > 0 ? this->dpiY() : 96;
  // The default frame is in 0.01 mm: 800 px at 96 dpi gives 800 × 2540 / 96 ≈ 21167.
  const Rect frame = FRecOptions.frame.value_or(
      Rect{0, 0, roundCoord(dev.cx * 2540.0 / dpiX), roundCoord(dev.cy * 2540.0 / dpiY)});
  std::u16string description = FRecOptions.description;
  // A non-empty description ends in two NULs; an empty one is left out entirely.
  if (!description.empty()) description.append(2, u'\0');

  std::string header;
  auto put = [&header](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // Description bytes rounded up to 4: "ab" plus two NULs is 4 units, 8 bytes.
  const std::uint32_t descriptionBytes = static_cast<std::uint32_t>((description.size() * 2 + 3) & ~std::size_t(3));
  const std::uint32_t headerSize = 108 + descriptionBytes;
  const Rect bounds = inclusive(FBounds);
  put(static_cast<std::uint32_t>(RT::header));
  put(headerSize);
  for (std::int32_t v : {bounds.left, bounds.top, bounds.right, bounds.bottom, frame.left, frame.top, frame.right, frame.bottom})
    put(static_cast<std::uint32_t>(v));
  put(kEmfSignature);
  put(0x10000);
  // Size of the whole file: header plus body.
  put(static_cast<std::uint32_t>(headerSize + FBody.size()));
  // Counts the header record as well.
  put(FRecordCount + 1);
  put(FMaxHandle + 1);  // handles (16 bits) and the reserved word
  put(static_cast<std::uint32_t>(description.size()));
  // The description sits right after the 108-byte fixed header.
  put(description.empty() ? 0 : 108);
  put(0);  // palette entries
  // Reference device size in pixels, then in millimetres, e.g. 800 px at 96 dpi → 212 mm.
  put(static_cast<std::uint32_t>(dev.cx));
  put(static_cast<std::uint32_t>(dev.cy));
  put(static_cast<std::uint32_t>(roundCoord(dev.cx * 25.4 / dpiX)));
  put(static_cast<std::uint32_t>(roundCoord(dev.cy * 25.4 / dpiY)));
  // No pixel format (size and offset 0) and no OpenGL records.
  put(0);
  put(0);
  put(0);
  // The same size in micrometres: 800 px at 96 dpi → 211667.
  put(static_cast<std::uint32_t>(roundCoord(dev.cx * 25400.0 / dpiX)));
  put(static_cast<std::uint32_t>(roundCoord(dev.cy * 25400.0 / dpiY)));
  for (char16_t c : description) {
    header += static_cast<char>(c & 0xFF);
    header += static_cast<char>(c >> 8);
  }
  while (header.size() % 4) header += '\0';
  header += FBody;
  FBody.clear();
  // The header is placed in front of the body, which is emptied by the move.
  return Metafile::fromBytes(std::move(header), "recorded metafile");
}

}  // namespace folion::platform::gfx
