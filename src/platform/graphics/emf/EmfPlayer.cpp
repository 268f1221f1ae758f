/*
 * Plays an EMF metafile onto a Device. play() builds a playback transform that maps the metafile
 * frame onto the destination rectangle, saves the device, and dispatches each record after the
 * header until EOF to playRecord. The player keeps its own copy of the metafile's mapping (map
 * mode, window, viewport, world transform, arc direction, font decorations) in FMapping. Every
 * change to it recombines world, page, playback and the caller's world into one device world
 * transform. Objects created by records live in FObjects by handle and are selected on demand;
 * saveDC and restoreDC push the device level together with the mapping. Pictures that fail to
 * decode are logged and skipped so the rest still plays.
 */
#include "platform/graphics/emf/EmfPlayer.h"

#include "platform/core/ScopeGuard.h"
#include "platform/graphics/device/SavedDC.h"
#include "platform/graphics/emf/MetafileCommentSink.h"
#include "platform/graphics/images/ImageDecoder.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <cmath>
#include <numbers>

namespace folion::platform::gfx {

namespace {

using RT = EmfRecordType;

// The high bit of an object index marks a stock object; the low bits then give its stock number.
constexpr std::uint32_t kStockFlag = 0x80000000u;
// ExtTextOut option bits: no rectangle field, and one byte per character in small text records.
constexpr std::uint32_t kEtoNoRect = 0x0100, kEtoSmallChars = 0x0200;
// Only these option bits are handed to the device; any other bit in a record is dropped.
constexpr std::uint32_t kTextOptionsPassed = TextOutOption::opaque | TextOutOption::clipped |
                                             TextOutOption::glyphIndex | TextOutOption::rtlReading |
                                             TextOutOption::pdy;
// Raster operations acted on when a blit carries no source bitmap; any other one draws nothing.
constexpr std::uint32_t kRopPatCopy = 0x00F00021, kRopBlackness = 0x00000042, kRopWhiteness = 0x00FF0062;
// Only geometric pens carry a width in extCreatePen; cosmetic ones get width 0.
constexpr std::uint32_t kPsGeometric = 0x00010000;
// Framing a region costs the square of its pieces; larger regions are framed piece by piece.
constexpr std::size_t kMaxFramedRegionRects = 256;

// Used together with a non-zero determinant before any matrix reaches the device, so NaN, infinite
// or singular transforms are never set.
bool finite(const XForm& m) noexcept {
  return std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) && std::isfinite(m.m22) &&
         std::isfinite(m.dx) && std::isfinite(m.dy);
}

// Adds in 64 bits so the sum does not overflow before the narrowing cast. Example: x = 10 and cx =
// 5 give right = 15.
Rect rectFromExtent(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) {
  return {x, y, static_cast<std::int32_t>(std::int64_t(x) + cx), static_cast<std::int32_t>(std::int64_t(y) + cy)};
}

// Union of many pieces, merged pairwise: one by one, every piece would be cut against all the
// pieces before it. Stops at the region size limit with what was merged so far.
ClipRegion uniteAll(std::vector<ClipRegion> parts) {
  // Each round merges neighbours, so n pieces take about log2(n) rounds. Example with 5: {01, 23,
  // 4}, then {0123, 4}, then one region.
  while (parts.size() > 1) {
    std::vector<ClipRegion> next;
    next.reserve(parts.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
      if (!parts[i].unite(parts[i + 1])) return std::move(parts[i]);
      next.push_back(std::move(parts[i]));
    }
    // An odd last piece is carried unmerged into the next round.
    if (parts.size() % 2) next.push_back(std::move(parts.back()));
    parts = std::move(next);
  }
  // No pieces give an empty region.
  return parts.empty() ? ClipRegion{} : std::move(parts.front());
}

// Where the ray from the centre of box through p meets the ellipse inscribed in box.
Point onEllipse(const Rect& box, Point p) {
  // The ray is scaled so that (dx/a)² + (dy/b)² = 1. Example: box 0,0,100,50 with p = (150,25)
  // gives t = 0.5 and the point (100,25). A degenerate box, or p at the centre, gives the
  // rightmost point (cx + a, cy).
  const double cx = (double(box.left) + box.right) / 2, cy = (double(box.top) + box.bottom) / 2;
  const double a = std::fabs(double(box.right) - box.left) / 2, b = std::fabs(double(box.bottom) - box.top) / 2;
  const double dx = p.x - cx, dy = p.y - cy;
  if (a == 0 || b == 0 || (dx == 0 && dy == 0)) return {roundCoord(cx + a), roundCoord(cy)};
  const double t = 1 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
  return {roundCoord(cx + dx * t), roundCoord(cy + dy * t)};
}

PenStyle penStyle(std::uint32_t style) noexcept {
  // Only the low four bits hold the style; end-cap and join bits above them do not matter here.
  // Unknown values draw solid.
  switch (style & 0x0F) {
    case 1: return PenStyle::dash;
    case 2: return PenStyle::dot;
    case 3: return PenStyle::dashDot;
    case 4: return PenStyle::dashDotDot;
    case 5: return PenStyle::null;
    case 6: return PenStyle::insideFrame;
    case 8: return PenStyle::dot;  // alternate
    default: return PenStyle::solid;
  }
}

Brush brushFromLog(std::uint32_t style, ColorRef color, std::uint32_t hatch) noexcept {
  Brush b;
  b.color = color & 0x00FFFFFF;
  b.hatch = static_cast<std::int32_t>(hatch);
  // Style 1 is null and 2 hatched; every other style, pattern styles included, becomes solid in
  // the given colour.
  b.style = style == 1 ? BrushStyle::null : style == 2 ? BrushStyle::hatched : BrushStyle::solid;
  return b;
}

// Mean colour of a pattern, the closest a solid brush comes to it.
ColorRef averageColor(const Image& image) {
  // Channels are averaged over straight (unpremultiplied) pixels and alpha is ignored. An empty
  // image gives black.
  std::uint64_t r = 0, g = 0, b = 0, n = 0;
  for (std::int32_t y = 0; y < image.height(); ++y)
    for (std::int32_t x = 0; x < image.width(); ++x) {
      const std::uint32_t p = image.straightPixel(x, y);
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
      ++n;
    }
  if (n == 0) return 0;
  return rgb(std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n));
}

// A monochrome pattern paints its 0 bits in the text colour and its 1 bits in the background
// colour in force; those at creation stand in for those at each use.
ColorRef monoAverage(const Image& image, ColorRef zero, ColorRef one) {
  // Any pixel that is not black counts as a 1 bit. Example: 64 pixels with 16 ones, black for 0
  // and white for 1, mix to 255·16/64 = 63 per channel. An empty pattern gives the 0 colour.
  std::uint64_t ones = 0, n = 0;
  for (std::int32_t y = 0; y < image.height(); ++y)
    for (std::int32_t x = 0; x < image.width(); ++x, ++n)
      if (image.straightPixel(x, y) & 0x00FFFFFF) ++ones;
  if (n == 0) return zero;
  auto mix = [&](std::uint8_t a, std::uint8_t b) { return std::uint8_t((a * (n - ones) + b * ones) / n); };
  return rgb(mix(redOf(zero), redOf(one)), mix(greenOf(zero), greenOf(one)), mix(blueOf(zero), blueOf(one)));
}

}  // namespace

// Holds references only: the metafile and the device must outlive the player and any call to
// play().
EmfPlayer::EmfPlayer(const Metafile& metafile, Device& device) : FMetafile(metafile), FDevice(device) {}

void EmfPlayer::play(const Rect& dest) {
  const RectD frame = FMetafile.frameInDevicePixels();
  const double fw = frame.width(), fh = frame.height();
  // A zero-sized frame keeps scale 1 on that axis, so there is no division by zero and only the
  // offset places the picture.
  const double sx = fw != 0 ? dest.width() / fw : 1.0;
  const double sy = fh != 0 ? dest.height() / fh : 1.0;
  // Maps frame.left to dest.left and frame.top to dest.top. Example: a frame 0..200 wide onto dest
  // 100..200 gives sx = 0.5 and an x offset of 100.
  FPlayback = {sx, 0, 0, sy, dest.left - frame.left * sx, dest.top - frame.top * sy};
  // The caller's transform and clip are captured before anything changes, so every later transform
  // and clip is composed with what the caller set.
  FBaseWorld = FDevice.worldTransform();
  FBaseToDevice = FDevice.logicalToDeviceTransform();
  FInitialClip = FDevice.hasClip() ? FDevice.effectiveClip() : std::nullopt;
  // At least one slot, since index 0 stands for the metafile itself and is never filled.
  FObjects.assign(std::max<std::size_t>(FMetafile.header().handles, 1), NoObject{});
  FMapping = {};
  // A fresh budget for decoded bitmap bytes on each play; every decode below charges against it.
  FUnpacked.emplace(InputLimits::defaults());
  // Both stacks start empty: a restoreDC can only go back to saves made during this playback.
  FMappingStack.clear();
  FSaveLevels.clear();

  // Declared first so that it runs after the restore, as a path left open ends on the restored state.
  ScopeExit closePath([&] {
    if (FDevice.inPath()) FDevice.abortPath();
  });
  // Saved after the ScopeExit, so on any exit, exception included, the device returns to the
  // caller's state before the path guard runs.
  SavedDC saved(FDevice);
  // The whole mapping is expressed through the device's world transform, so advanced mode is set
  // here and again after each restore.
  FDevice.setGraphicsMode(GraphicsMode::advanced);
  applyTransform();
  const auto& records = FMetafile.records();
  // Record 0 is the header, which play() has already read through the metafile.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const EmfRecordView r(FMetafile.recordBytes(i), i, FMetafile.sourceName());
    // Records after EOF are never played.
    if (records[i].type == static_cast<std::uint32_t>(RT::eof)) break;
    playRecord(r);
  }
}

XForm EmfPlayer::pageTransform() const noexcept {
  const Mapping& m = FMapping;
  // windowExt is never zero once setFixedExtents, the extent records or scaling have set it.
  // Example: windowExt 1000, viewportExt 100, windowOrg 500, viewportOrg 0 give sx = 0.1 and dx =
  // −50, so x = 500 lands at 0.
  const double sx = double(m.viewportExt.cx) / m.windowExt.cx;
  const double sy = double(m.viewportExt.cy) / m.windowExt.cy;
  return {sx, 0, 0, sy, m.viewportOrg.x - m.windowOrg.x * sx, m.viewportOrg.y - m.windowOrg.y * sy};
}

void EmfPlayer::applyTransform() {
  // Applied in this order: the metafile's world transform, then its page mapping, then playback
  // onto dest, then the caller's world transform.
  const XForm m = FMapping.world.combined(pageTransform()).combined(FPlayback).combined(FBaseWorld);
  // A non-finite or singular product leaves the device with its previous transform, so drawing
  // goes on with the last usable mapping.
  if (finite(m) && m.determinant() != 0) FDevice.setWorldTransform(m);
}

void EmfPlayer::setFixedExtents() {
  // Header sizes that are zero or negative count as 1, so the extents stay non-zero.
  const Size dev = FMetafile.header().device, mm = FMetafile.header().millimeters;
  const std::int32_t dx = dev.cx > 0 ? dev.cx : 1, dy = dev.cy > 0 ? dev.cy : 1;
  const std::int64_t mx = mm.cx > 0 ? mm.cx : 1, my = mm.cy > 0 ? mm.cy : 1;
  // The window spans the reference size in the mode's logical units. The viewport spans it in
  // device pixels with y negated, since these modes count y upward. Example: himetric with 210×297
  // mm over 2480×3508 pixels gives windowExt 21000×29700 and viewportExt 2480×−3508.
  auto set = [&](double unitsPerMm) {
    FMapping.windowExt = {static_cast<std::int32_t>(std::llround(mx * unitsPerMm)),
                          static_cast<std::int32_t>(std::llround(my * unitsPerMm))};
    FMapping.viewportExt = {dx, -dy};
  };
  switch (FMapping.mode) {
    case MapMode::lometric: set(10); break;
    case MapMode::himetric: set(100); break;
    case MapMode::loenglish: set(100 / 25.4); break;
    case MapMode::hienglish: set(1000 / 25.4); break;
    case MapMode::twips: set(1440 / 25.4); break;
    case MapMode::text:
      // Text mode maps one logical unit to one device unit.
      FMapping.windowExt = FMapping.viewportExt = {1, 1};
      break;
    // Isotropic and anisotropic keep the extents set by records.
    case MapMode::isotropic: case MapMode::anisotropic: break;
  }
  if (FMapping.windowExt.cx == 0) FMapping.windowExt.cx = 1;
  if (FMapping.windowExt.cy == 0) FMapping.windowExt.cy = 1;
}

void EmfPlayer::adjustIsotropic() {
  if (FMapping.mode != MapMode::isotropic) return;
  Mapping& m = FMapping;
  // Example: windowExt 100×100 and viewportExt 200×−50 give xs = 2 and ys = 0.5, so cx becomes
  // 100·0.5 = 50 and the viewport is 50×−50.
  const double xs = std::fabs(double(m.viewportExt.cx) / m.windowExt.cx);
  const double ys = std::fabs(double(m.viewportExt.cy) / m.windowExt.cy);
  // The larger scale shrinks to the smaller one, keeping its sign.
  if (xs < ys) {
    const double v = std::fabs(double(m.windowExt.cy)) * xs;
    m.viewportExt.cy = static_cast<std::int32_t>(std::llround(m.viewportExt.cy < 0 ? -v : v));
  } else if (ys < xs) {
    const double v = std::fabs(double(m.windowExt.cx)) * ys;
    m.viewportExt.cx = static_cast<std::int32_t>(std::llround(m.viewportExt.cx < 0 ? -v : v));
  }
  // Rounding can reach 0; 1 keeps the page scale non-zero, so pageTransform stays invertible.
  if (m.viewportExt.cx == 0) m.viewportExt.cx = 1;
  if (m.viewportExt.cy == 0) m.viewportExt.cy = 1;
}

EmfPlayer::GdiObject& EmfPlayer::objectSlot(const EmfRecordView& r, std::uint32_t index) {
  // Handle 0 is the metafile itself; producers that understate the table size are common, so
  // the table grows up to the format's 16-bit handle range.
  if (index == 0 || index > 0xFFFF) r.fail("object index " + std::to_string(index) + " out of range");
  // New slots start empty, so selecting a handle that was never created changes nothing.
  if (index >= FObjects.size()) FObjects.resize(std::size_t(index) + 1, NoObject{});
  return FObjects[index];
}

void EmfPlayer::selectStock(std::uint32_t index) {
  // The number picks a stock object in GDI's order. 0 to 4 are solid brushes from white to black,
  // 5 the null brush, 6 to 8 white, black and null pens. The listed font numbers fall back to a
  // fixed face at height −13.
  switch (index & ~kStockFlag) {
    case 0: FDevice.selectBrush({BrushStyle::solid, 0xFFFFFF, 0}); break;
    case 1: FDevice.selectBrush({BrushStyle::solid, 0xC0C0C0, 0}); break;
    case 2: FDevice.selectBrush({BrushStyle::solid, 0x808080, 0}); break;
    case 3: FDevice.selectBrush({BrushStyle::solid, 0x404040, 0}); break;
    case 4: FDevice.selectBrush({BrushStyle::solid, 0x000000, 0}); break;
    case 5: FDevice.selectBrush({BrushStyle::null, 0, 0}); break;
    case 6: FDevice.selectPen({PenStyle::solid, 0, 0xFFFFFF}); break;
    case 7: FDevice.selectPen({PenStyle::solid, 0, 0x000000}); break;
    case 8: FDevice.selectPen({PenStyle::null, 0, 0}); break;
    case 10: case 11: case 16: {
      // Stock fonts have no decorations, and decorate() reads these flags, so selecting one clears
      // any underline from a previous font.
      FMapping.underline = FMapping.strikeOut = false;
      LogicalFont f;
      f.faceName = "Courier New";
      f.height = -13;
      FDevice.selectFont(f);
      break;
    }
    case 12: case 13: case 14: case 17: {
      FMapping.underline = FMapping.strikeOut = false;
      LogicalFont f;
      f.faceName = "Arial";
      f.height = -13;
      FDevice.selectFont(f);
      break;
    }
    default: break;  // palettes, DC pen and brush: nothing to select here
  }
}

void EmfPlayer::selectObject(std::uint32_t index) {
  if (index & kStockFlag) return selectStock(index);
  if (index >= FObjects.size()) return;  // GDI fails the call; drawing goes on
  // A slot holding no object (deleted, a palette, never created) selects nothing.
  const GdiObject& o = FObjects[index];
  if (const auto* p = std::get_if<Pen>(&o)) FDevice.selectPen(*p);
  else if (const auto* b = std::get_if<Brush>(&o)) FDevice.selectBrush(*b);
  else if (const auto* f = std::get_if<Font>(&o)) {
    FDevice.selectFont(f->font);
    // The decoration flags are kept in FMapping, so they are saved and restored with the mapping
    // and reach decorate().
    FMapping.underline = f->underline;
    FMapping.strikeOut = f->strikeOut;
  }
}

void EmfPlayer::save() {
  const int level = FDevice.save();
  if (level == 0) return;  // nesting limit of the device; the matching restore is ignored too
  // The device level and the mapping go into two stacks in step; restore() cuts both at the same
  // depth.
  FSaveLevels.push_back(level);
  FMappingStack.push_back(FMapping);
}

void EmfPlayer::restore(std::int32_t relative) {
  const auto depth = static_cast<std::int64_t>(FSaveLevels.size());
  // A negative value goes back that many saves. A positive one names a save by its number among
  // this playback's saves. Example with three saves: −1 and 3 both give back = 1 and restore the
  // third save's level; 2 gives back = 2 and restores the second.
  const std::int64_t back = relative < 0 ? -std::int64_t(relative) : depth - relative + 1;
  if (relative == 0 || back <= 0 || back > depth) return;
  const auto keep = static_cast<std::size_t>(depth - back);
  // Restoring the device to the level its save returned also drops every save above it in one
  // step.
  FDevice.restore(FSaveLevels[keep]);
  FMapping = FMappingStack[keep];
  FSaveLevels.resize(keep);
  FMappingStack.resize(keep);
  // The restored mapping is applied again, so the device transform matches the mapping popped
  // here.
  FDevice.setGraphicsMode(GraphicsMode::advanced);
  applyTransform();
}

std::vector<Point> EmfPlayer::points(const EmfRecordView& r, std::size_t at, std::uint32_t count, bool bits16) const {
  // 16-bit points take 4 bytes (two int16) and others 8. Checking first means a huge count fails
  // before reserve allocates.
  r.bytes(at, count, bits16 ? 4 : 8);  // checks the whole array before reading it
  std::vector<Point> pts;
  pts.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    pts.push_back(bits16 ? r.point16(at + std::size_t(i) * 4) : r.point(at + std::size_t(i) * 8));
  return pts;
}

void EmfPlayer::polyRecord(const EmfRecordView& r, bool bits16) {
  // After the 16-byte bounds come the point count (at 24) and the points (from 28).
  const std::uint32_t count = r.u32(24);
  const std::vector<Point> pts = points(r, 28, count, bits16);
  const auto type = static_cast<RT>(r.type());
  switch (type) {
    case RT::polyBezier: case RT::polyBezier16: FDevice.polyBezier(pts); break;
    case RT::polygon: case RT::polygon16: FDevice.polygon(pts); break;
    case RT::polyline: case RT::polyline16: FDevice.polyline(pts); break;
    case RT::polyBezierTo: case RT::polyBezierTo16: FDevice.polyBezierTo(pts); break;
    case RT::polylineTo: case RT::polylineTo16: FDevice.polylineTo(pts); break;
    default: break;
  }
}

void EmfPlayer::polyPolyRecord(const EmfRecordView& r, bool bits16) {
  // The figure count and the total point count follow the bounds. The per-figure counts come next,
  // then the points.
  const std::uint32_t polys = r.u32(24), total = r.u32(28);
  r.bytes(32, polys, 4);
  std::vector<std::uint32_t> counts(polys);
  std::uint64_t sum = 0;
  // Summed in 64 bits, so counts that wrap 32 bits cannot pass the comparison with total. Example:
  // counts 3 and 4 must come with a total of 7.
  for (std::uint32_t i = 0; i < polys; ++i) sum += counts[i] = r.u32(32 + std::size_t(i) * 4);
  if (sum != total) r.fail("figure sizes add up to " + std::to_string(sum) + ", not " + std::to_string(total));
  const std::vector<Point> pts = points(r, 32 + std::size_t(polys) * 4, total, bits16);
  const auto type = static_cast<RT>(r.type());
  if (type == RT::polyPolygon || type == RT::polyPolygon16) FDevice.polyPolygon(pts, counts);
  else FDevice.polyPolyline(pts, counts);
}

void EmfPlayer::polyDraw(const EmfRecordView& r, bool bits16) {
  const std::uint32_t count = r.u32(24);
  const std::vector<Point> pts = points(r, 28, count, bits16);
  // One type byte per point follows the point array.
  const std::string_view types = r.bytes(28 + std::size_t(count) * (bits16 ? 4 : 8), count);
  // A close flag before any move returns to the position held when the record began.
  Point figureStart = FDevice.currentPosition();
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto t = static_cast<std::uint8_t>(types[i]);
    // Bits 1 and 2 choose the operation: 6 move, 2 line, 4 Bézier. A Bézier takes this point and
    // the next two.
    switch (t & 0x06) {
      case 0x06:  // move
        FDevice.moveTo(pts[i]);
        figureStart = pts[i];
        break;
      case 0x02: FDevice.lineTo(pts[i]); break;
      case 0x04:
        // A Bézier without its full three points at the end of the array is skipped.
        if (i + 2 < count) {
          FDevice.polyBezierTo(std::span<const Point>(pts).subspan(i, 3));
          i += 2;
        }
        break;
      default: break;
    }
    // Bit 0 closes the figure with a line back to its start. Inside a path the figure is also
    // closed there.
    if ((t & 0x01) && i < count) {
      FDevice.lineTo(figureStart);
      if (FDevice.inPath()) FDevice.closeFigure();
    }
  }
}

std::u16string EmfPlayer::recordText(const EmfRecordView& r, std::size_t at, std::uint32_t count, bool wide,
                                     bool latin1) const {
  std::u16string text;
  // Wide text is little-endian UTF-16 read unit by unit; unpaired surrogates are kept as they are.
  if (wide) {
    const std::string_view raw = r.bytes(at, count, 2);
    text.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
      text += static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) | (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
    return text;
  }
  const std::string_view raw = r.bytes(at, count);
  if (latin1) return latin1ToUtf16(raw);
  // Narrow text is decoded in the code page of the selected font's charset, 1252 when the charset
  // names none. A conversion error falls back to Latin-1, so the text still draws.
  int codePage = codePageFromCharset(FDevice.font().charset);
  if (codePage <= 0) codePage = 1252;
  try {
    return codePageToUtf16(codePage, raw);
  } catch (const EVoError&) {
    return latin1ToUtf16(raw);
  }
}

// The EMRTEXT starts at 36, after the bounds, the graphics mode (1 = compatible) at 24 and two
// scale factors.
void EmfPlayer::textRecord(const EmfRecordView& r, bool wide) { emrText(r, 36, wide, r.u32(24) == 1, false); }

void EmfPlayer::emrText(const EmfRecordView& r, std::size_t at, bool wide, bool compatible, bool fixedLayout) {
  // EMRTEXT: reference point, count, string offset, options, [rectangle], advances offset.
  // Offsets count from the start of the record.
  const Point ref = r.point(at);
  const std::uint32_t count = r.u32(at + 8), offString = r.u32(at + 12), options = r.u32(at + 16);
  const bool hasRect = (options & kEtoNoRect) == 0;
  // The advances offset follows the 16-byte rectangle. With ETO_NO_RECT it moves up to at + 20,
  // except in fixed-layout entries, which keep it at 36. Example at = 36: 72 with a rectangle, 56
  // without.
  const std::uint32_t offDx = r.u32(at + (hasRect || fixedLayout ? 36 : 20));
  const std::optional<Rect> rect = hasRect ? std::optional(r.rect(at + 20)) : std::nullopt;
  // An empty string only paints its opaque rectangle, if it has one.
  if (count == 0) {
    if (rect && (options & TextOutOption::opaque)) FDevice.extTextOut(ref, options & kTextOptionsPassed, &*rect, u"");
    return;
  }
  const std::u16string text = recordText(r, offString, count, wide, false);
  std::vector<std::int32_t> advances;
  const std::uint32_t perUnit = (options & TextOutOption::pdy) ? 2 : 1;
  if (offDx != 0) {
    // The whole array, one or two 32-bit values per character, is checked before any read.
    r.bytes(offDx, count, 4 * perUnit);
    // Advances are taken only when the text decoded to exactly count units. Otherwise (for
    // instance multi-byte code-page text) the list stays empty and the device measures the text
    // itself.
    if (text.size() == count) {
      advances.reserve(std::size_t(count) * perUnit);
      for (std::uint32_t i = 0; i < count * perUnit; ++i) advances.push_back(r.i32(offDx + std::size_t(i) * 4));
    }
  }
  drawText(ref, options, rect, text, std::move(advances), compatible);
}

void EmfPlayer::smallTextRecord(const EmfRecordView& r) {
  // x, y, count, options, graphics mode, two scales, [rectangle], then the characters: bytes
  // with ETO_SMALL_CHARS, else 16-bit units. Small characters are UTF-16 units below 256 with
  // the high byte dropped, not code-page text.
  const Point ref{r.i32(8), r.i32(12)};
  const std::uint32_t count = r.u32(16), options = r.u32(20);
  const bool hasRect = (options & kEtoNoRect) == 0;
  const std::optional<Rect> rect = hasRect ? std::optional(r.rect(36)) : std::nullopt;
  // The characters start after the rectangle when one is present (52), else at 36.
  const std::u16string text = recordText(r, hasRect ? 52 : 36, count, (options & kEtoSmallChars) == 0, true);
  std::vector<std::int32_t> advances;
  if ((options & TextOutOption::glyphIndex) && !text.empty()) {
    // Glyph indices cannot be measured as text; the average width keeps the run in its place.
    advances.assign(text.size(), std::max(0, FDevice.textMetrics().aveCharWidth));
  }
  // This record has no advance array, so the pdy bit is cleared.
  drawText(ref, options & ~std::uint32_t(TextOutOption::pdy), rect, text, std::move(advances), r.u32(24) == 1);
}

void EmfPlayer::polyTextRecord(const EmfRecordView& r, bool wide) {
  // Bounds, graphics mode, two scales, string count, then EMRTEXT entries of 40 bytes each: the
  // array keeps its stride whether or not an entry's rectangle is used.
  const std::uint32_t strings = r.u32(36);
  // The whole entry array is checked once, so each emrText reads within the record.
  r.bytes(40, strings, 40);
  const bool compatible = r.u32(24) == 1;
  for (std::uint32_t i = 0; i < strings; ++i) emrText(r, 40 + std::size_t(i) * 40, wide, compatible, true);
}

void EmfPlayer::drawText(Point ref, std::uint32_t options, std::optional<Rect> rect, const std::u16string& text,
                         std::vector<std::int32_t> advances, bool compatible) {
  if (text.empty()) {
    if (rect && (options & TextOutOption::opaque)) FDevice.extTextOut(ref, options & kTextOptionsPassed, &*rect, u"");
    return;
  }
  // The rectangle means something only to the options that use it.
  const bool useRect = rect && (options & (TextOutOption::opaque | TextOutOption::clipped));
  Rect box = useRect ? *rect : Rect{};
  std::uint32_t passed = options & kTextOptionsPassed;
  // pdy describes the layout of the advances; with none, the flag is cleared.
  if (advances.empty()) passed &= ~TextOutOption::pdy;

  // Text recorded in compatible mode stands upright on the device whatever the mapping flips;
  // only its position follows the mapping. The flip is taken out of the transform for this
  // record, keeping the reference point (and the rectangle) where the full mapping puts them.
  const XForm full = FDevice.logicalToDeviceTransform();
  // Only axis-aligned mappings are made upright. A rotated or skewed transform draws the text as
  // mapped.
  const bool flipped = compatible && full.m12 == 0 && full.m21 == 0 && (full.m11 < 0 || full.m22 < 0);
  if (!flipped) {
    // Decorations are drawn only when the device reports the text as drawn.
    if (FDevice.extTextOut(ref, passed, useRect ? &box : nullptr, text, advances)) decorate(ref, text, advances);
    return;
  }
  const PointF anchor = full.apply({double(ref.x), double(ref.y)});
  // Keeps the scale magnitudes and places ref where the full mapping puts it. Example: m11 = 2,
  // m22 = −2, dy = 1000 and ref (10,100) map to (20,800); upright has m22 = 2 and dy = 600, which
  // sends ref to the same (20,800).
  XForm upright{std::fabs(full.m11), 0, 0, std::fabs(full.m22), 0, 0};
  upright.dx = anchor.x - ref.x * upright.m11;
  upright.dy = anchor.y - ref.y * upright.m22;
  if (useRect) {
    const PointF a = full.apply({double(box.left), double(box.top)}), b = full.apply({double(box.right), double(box.bottom)});
    const XForm back = inverted(upright);
    const PointF la = back.apply(a), lb = back.apply(b);
    // The corners are mapped through the full transform, then back through upright, then
    // normalised, since the flip swaps top and bottom.
    box = Rect{roundCoord(la.x), roundCoord(la.y), roundCoord(lb.x), roundCoord(lb.y)}.normalized();
  }
  const XForm world = FDevice.worldTransform();
  // World followed by the device's page transform then equals upright.
  FDevice.setWorldTransform(upright.combined(inverted(FDevice.state().pageTransform())));
  if (FDevice.extTextOut(ref, passed, useRect ? &box : nullptr, text, advances)) decorate(ref, text, advances);
  // The saved world transform is put back, so the next records draw with the full mapping.
  FDevice.setWorldTransform(world);
}

void EmfPlayer::decorate(Point ref, std::u16string_view text, std::span<const std::int32_t> advances) {
  if (!FMapping.underline && !FMapping.strikeOut) return;
  const LogicalFont& font = FDevice.font();
  // Lines are drawn in logical coordinates along x, so escaped text is left undecorated.
  if (font.escapement != 0 || text.empty()) return;  // rotated lines are left to the glyphs
  std::int64_t width = 0;
  // One advance per unit is summed as is; a list twice as long holds dx,dy pairs and only the dx
  // values count. Any other length falls back to measuring the text.
  if (advances.size() == text.size()) {
    for (std::int32_t a : advances) width += a;
  } else if (advances.size() == text.size() * 2) {
    for (std::size_t i = 0; i < advances.size(); i += 2) width += advances[i];
  } else {
    width = FDevice.textExtent(text).cx;
  }
  const TextMetrics m = FDevice.textMetrics();
  const std::int32_t em = m.height > 0 ? m.height - m.internalLeading : std::abs(font.height);
  // About a twentieth of the em, rounded, and at least 1. Example: em 13 gives 1, em 40 gives 2.
  const std::int32_t thickness = std::max(1, (em + 10) / 20);
  const std::uint32_t align = FDevice.textAlign();
  std::int64_t left = ref.x;
  // The alignment moves the left edge: right-aligned text ends at ref.x, centred text straddles
  // it.
  if ((align & TextAlign::horizontalMask) == TextAlign::right) left -= width;
  else if ((align & TextAlign::horizontalMask) == TextAlign::center) left -= width / 2;
  std::int64_t baseline = ref.y;
  // Top alignment puts the baseline one ascent below ref, bottom alignment one descent above.
  if ((align & TextAlign::verticalMask) == TextAlign::top) baseline += m.ascent;
  else if ((align & TextAlign::verticalMask) == TextAlign::bottom) baseline -= m.descent;
  auto line = [&](std::int64_t y) {
    FDevice.fillRect({static_cast<std::int32_t>(left), static_cast<std::int32_t>(y),
                      static_cast<std::int32_t>(left + width), static_cast<std::int32_t>(y + thickness)},
                     FDevice.textColor());
  };
  // The underline sits half the descent below the baseline and the strike-out a third of the
  // ascent above it. Example: ascent 12 and descent 3 put them at +1 and −4.
  if (FMapping.underline) line(baseline + std::max(1, m.descent / 2));
  if (FMapping.strikeOut) line(baseline - std::max(1, m.ascent / 3));
}

void EmfPlayer::bitmapRecord(const EmfRecordView& r) {
  const auto type = static_cast<RT>(r.type());
  Rect dest, src;
  // The default raster operation is SRCCOPY; the record types that carry none keep it.
  std::uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0, rop = 0xCC0020;
  bool bottomUpOrigin = false;
  DibAlpha alpha = DibAlpha::ignore;
  std::uint8_t constantAlpha = 255;
  std::optional<ColorRef> transparent;
  std::optional<MaskRef> mask;
  std::optional<XForm> parallelogram;  // unit source extent → destination, for PlgBlt
  if (type == RT::plgBlt) {
    // Three corners (upper left, upper right, lower left) of the destination parallelogram.
    const Point c0 = r.point(24), c1 = r.point(32), c2 = r.point(40);
    // The source extent divides the corner vectors below, so a zero width or height skips the
    // record.
    src = rectFromExtent(r.i32(48), r.i32(52), r.i32(56), r.i32(60));
    offBmi = r.u32(96), cbBmi = r.u32(100), offBits = r.u32(104), cbBits = r.u32(108);
    const double w = src.width(), h = src.height();
    if (w == 0 || h == 0) return;
    // Maps source pixel units onto the parallelogram. Example: src 100×50 with corners (10,10),
    // (110,10), (10,60) gives scale 1 and offset (10,10).
    const XForm m{(c1.x - c0.x) / w, (c1.y - c0.y) / w, (c2.x - c0.x) / h, (c2.y - c0.y) / h, double(c0.x), double(c0.y)};
    if (!finite(m) || m.determinant() == 0) return;
    parallelogram = m;
    // The destination is the source size at the origin; the parallelogram transform places it.
    dest = {0, 0, src.width(), src.height()};
    if (r.u32(128) != 0) mask = MaskRef{r.u32(124), r.u32(128), r.u32(132), r.u32(136), r.point(112)};
  } else if (type == RT::stretchDIBits || type == RT::setDIBitsToDevice) {
    const Point d = r.point(24), s = r.point(32);
    const Size srcSize = r.size(40);
    offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56), cbBits = r.u32(60);
    if (type == RT::stretchDIBits) {
      rop = r.u32(68);
      dest = rectFromExtent(d.x, d.y, r.i32(72), r.i32(76));
    } else {
      dest = rectFromExtent(d.x, d.y, srcSize.cx, srcSize.cy);
    }
    src = rectFromExtent(s.x, s.y, srcSize.cx, srcSize.cy);
    // The source origin of these records counts rows from the bottom of a bottom-up DIB.
    bottomUpOrigin = true;
  } else {
    // BitBlt, StretchBlt, AlphaBlend, TransparentBlt share the first 100 bytes.
    dest = rectFromExtent(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    rop = r.u32(40);
    offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92), cbBits = r.u32(96);
    Size srcSize{dest.width(), dest.height()};
    // BitBlt and MaskBlt have no source extent field; they copy a block of the destination's size.
    if (type != RT::bitBlt && type != RT::maskBlt) srcSize = r.size(100);
    src = rectFromExtent(r.i32(44), r.i32(48), srcSize.cx, srcSize.cy);
    if (type == RT::alphaBlend) {
      // The blend function is packed in the raster field: constant alpha in byte 2, and bit 0 of
      // byte 3 for a source with its own alpha.
      constantAlpha = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
      if ((rop >> 24) & 0x01) alpha = DibAlpha::premultiplied;
      rop = 0xCC0020;
    } else if (type == RT::transparentBlt) {
      // The raster field holds the colour key; the copy itself is a plain copy.
      transparent = rop & 0x00FFFFFF;
      rop = 0xCC0020;
    } else if (type == RT::maskBlt) {
      // A quaternary operation: the foreground one where the mask is 1, the background one
      // (its index in the top byte) where it is 0. Keeping the destination there is a cut-out,
      // which alpha expresses; other backgrounds are beyond a device without raster operations.
      const std::uint32_t background = rop >> 24, foreground = (rop >> 16) & 0xFF;
      rop &= 0x00FFFFFF;
      // A mask is read only when it has bits and the two operations differ; equal operations need
      // no mask.
      if (r.u32(116) != 0 && background != foreground) {
        if (background == 0xAA) {
          mask = MaskRef{r.u32(112), r.u32(116), r.u32(120), r.u32(124), r.point(100)};
        } else {
          debugOutput(emfRecordContext(FMetafile.sourceName(), r.index(), r.type()) + "mask with background operation " +
                      std::to_string(background) + " ignored");
        }
      }
    }
  }
  // cbBmi 0 means the record carries no bitmap header, so no source bitmap is drawn.
  if (cbBmi == 0) {
    // No source bitmap: a pattern or constant fill of the destination.
    if (rop == kRopPatCopy) {
      // The fill follows the selected brush and is skipped for a null brush.
      if (FDevice.brush().style != BrushStyle::null) FDevice.fillRect(dest.normalized(), FDevice.brush().color);
    } else if (rop == kRopBlackness) {
      FDevice.fillRect(dest.normalized(), 0x000000);
    } else if (rop == kRopWhiteness) {
      FDevice.fillRect(dest.normalized(), 0xFFFFFF);
    }
    return;
  }
  const std::string_view header = r.bytes(offBmi, cbBmi);
  const std::string_view bits = r.bytes(offBits, cbBits);
  Image image;
  try {
    image = decodeDib(header, bits, InputLimits::defaults(), emfRecordContext(FMetafile.sourceName(), r.index(), r.type()),
                      alpha);
  } catch (const EImageError& e) {
    // The record is sound; only its picture is not. The rest of the metafile still plays.
    debugOutput(e.what());
    return;
  }
  // Charged as four bytes per pixel, whatever the DIB's own depth.
  FUnpacked->consume(std::uint64_t(image.width()) * std::uint64_t(image.height()) * 4,
                     emfRecordContext(FMetafile.sourceName(), r.index(), r.type()) + "decoded bitmaps");
  if (constantAlpha != 255 || transparent) {
    // The key is compared with opaque pixels of that colour, and matches become fully transparent
    // 0.
    const std::uint32_t key = transparent ? (0xFF000000u | (redOf(*transparent) << 16) | (greenOf(*transparent) << 8) |
                                             blueOf(*transparent))
                                          : 0;
    for (std::int32_t y = 0; y < image.height(); ++y) {
      std::uint32_t* row = image.row(y);
      for (std::int32_t x = 0; x < image.width(); ++x) {
        std::uint32_t p = row[x];
        if (transparent && p == key) p = 0;
        if (constantAlpha != 255) {
          // Constant alpha scales all four channels, keeping the pixel premultiplied. Example: 128
          // maps 255 to (255·128 + 127)/255 = 128.
          auto mul = [constantAlpha](std::uint32_t c) { return (c * constantAlpha + 127) / 255; };
          p = (mul(p >> 24) << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
        }
        row[x] = p;
      }
    }
    image.setHasAlpha(true);
  }
  // Source rectangles of bottom-up DIBs count rows from the bottom.
  bool bottomUp = false;
  if (bottomUpOrigin && header.size() >= 12) {
    const EmfRecordView h(header, r.index(), FMetafile.sourceName());
    // A core header (size 12) is always bottom-up; an info header of 40 or more bytes is bottom-up
    // when its height is positive.
    bottomUp = h.u32(0) == 12 || (h.u32(0) >= 40 && h.i32(8) > 0);
  }
  src = src.normalized();
  // Rows are flipped within the image. Example: height 100 and source rows 10..30 become 70..90.
  if (bottomUp) src = {src.left, image.height() - src.bottom, src.right, image.height() - src.top};
  // An empty source or one reaching outside the image draws the whole image instead.
  if (src.isEmpty() || src.left < 0 || src.top < 0 || src.right > image.width() || src.bottom > image.height())
    src = {0, 0, image.width(), image.height()};
  // Applied after the source is settled, so mask rows line up with the rows drawn.
  if (mask) applyMask(r, *mask, image, src);
  // JPEG and PNG data inside the record pass through unchanged to backends that embed them.
  const std::uint32_t compression = header.size() >= 20 ? EmfRecordView(header, r.index(), "").u32(16) : 0;
  const bool whole = src == Rect{0, 0, image.width(), image.height()};
  if ((compression == 4 || compression == 5) && whole && header.size() >= 40 && !transparent && constantAlpha == 255) {
    FDevice.attachOriginalImageData(
        {compression == 4 ? "image/jpeg" : "image/png", std::vector<std::uint8_t>(bits.begin(), bits.end())});
  }
  if (!parallelogram) return FDevice.drawBitmap(viewOf(image), dest, src);
  const XForm world = FDevice.worldTransform();
  // The parallelogram applies before the current world transform.
  FDevice.setWorldTransform(parallelogram->combined(world));
  FDevice.drawBitmap(viewOf(image), dest, src);
  FDevice.setWorldTransform(world);
}

void EmfPlayer::applyMask(const EmfRecordView& r, const MaskRef& mask, Image& image, const Rect& src) {
  Image bits;
  const std::string context = emfRecordContext(FMetafile.sourceName(), r.index(), r.type());
  try {
    bits = decodeDib(r.bytes(mask.offBmi, mask.cbBmi), r.bytes(mask.offBits, mask.cbBits), InputLimits::defaults(), context);
  } catch (const EImageError& e) {
    debugOutput(std::string(e.what()) + " (mask ignored)");
    return;
  }
  FUnpacked->consume(std::uint64_t(bits.width()) * std::uint64_t(bits.height()) * 4, context + "decoded bitmaps");
  // Mask rows count from the top like the source's. A black mask pixel (bit 0 of a
  // monochrome mask) keeps the destination: the source pixel becomes transparent.
  for (std::int32_t y = src.top; y < src.bottom; ++y) {
    // Mask coordinates start at the record's mask origin and advance with the source. Positions
    // outside the mask leave the source pixel as it was.
    const std::int64_t my = std::int64_t(mask.origin.y) + (y - src.top);
    if (my < 0 || my >= bits.height()) continue;
    std::uint32_t* row = image.row(y);
    for (std::int32_t x = src.left; x < src.right; ++x) {
      const std::int64_t mx = std::int64_t(mask.origin.x) + (x - src.left);
      if (mx < 0 || mx >= bits.width()) continue;
      if ((bits.straightPixel(std::int32_t(mx), std::int32_t(my)) & 0x00FFFFFF) == 0) row[x] = 0;
    }
  }
  image.setHasAlpha(true);
}

std::vector<Rect> EmfPlayer::regionRects(const EmfRecordView& r, std::size_t at, std::uint32_t size) const {
  // RGNDATAHEADER: size (32), type (1), rectangle count, buffer size, bounds; then the rectangles.
  r.bytes(at, size);
  if (size < 32) r.fail("region data shorter than its header");
  const std::uint32_t count = r.u32(at + 8);
  // The count is checked in 64 bits against the bytes after the header. Example: size 64 allows
  // two rectangles.
  if (std::uint64_t(count) * 16 > size - 32) r.fail("region of " + std::to_string(count) + " rectangles exceeds its data");
  std::vector<Rect> rects;
  rects.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) rects.push_back(r.rect(at + 32 + std::size_t(i) * 16));
  return rects;
}

std::optional<ColorRef> EmfPlayer::brushColor(std::uint32_t ih) const {
  if (ih & kStockFlag) {
    // Stock brushes 0 to 4 give their grey level; the null stock brush and other stock objects
    // give no colour.
    static constexpr ColorRef kStock[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if ((ih & ~kStockFlag) < 5) return kStock[ih & ~kStockFlag];
  } else if (ih < FObjects.size()) {
    // A slot holding a pen, a font or nothing gives no colour, as does a null brush.
    if (const auto* b = std::get_if<Brush>(&FObjects[ih]); b && b->style != BrushStyle::null) return b->color;
  }
  return std::nullopt;
}

void EmfPlayer::regionFill(const EmfRecordView& r) {
  const auto type = static_cast<RT>(r.type());
  const std::uint32_t size = r.u32(24);
  std::optional<ColorRef> color;
  std::size_t at = 28;
  // FillRgn and FrameRgn carry a brush handle at 28; FrameRgn adds frame width and height, so its
  // data starts at 40. PaintRgn and InvertRgn start at 28, and PaintRgn paints with the selected
  // brush.
  if (type == RT::fillRgn) {
    at = 32;
    color = brushColor(r.u32(28));
  } else if (type == RT::frameRgn) {
    at = 40;
    color = brushColor(r.u32(28));
  } else if (type == RT::paintRgn && FDevice.brush().style != BrushStyle::null) {
    color = FDevice.brush().color;
  }
  const std::vector<Rect> rects = regionRects(r, at, size);
  if (type == RT::invertRgn) {
    // An xor with white inverts what lies below.
    SavedDC saved(FDevice);
    FDevice.setROP2(Rop2::xorPen);
    for (const Rect& rc : rects) FDevice.fillRect(rc, 0xFFFFFF);
    return;
  }
  if (!color) return;
  if (type != RT::frameRgn) {
    for (const Rect& rc : rects) FDevice.fillRect(rc, *color);
    return;
  }
  // Negative sizes become 0 and large ones are capped at 2^20, keeping the shifts below within
  // range.
  const std::int32_t w = std::clamp(r.i32(32), 0, 1 << 20), h = std::clamp(r.i32(36), 0, 1 << 20);
  if (rects.size() > kMaxFramedRegionRects) {
    // Region arithmetic grows with the square of the pieces; a hostile region is framed piece
    // by piece instead, which may show lines between touching pieces.
    debugOutput(emfRecordContext(FMetafile.sourceName(), r.index(), r.type()) + "region of " +
                std::to_string(rects.size()) + " rectangles framed piece by piece");
    for (const Rect& rc : rects) {
      const Rect n = rc.normalized();
      // Each side is limited to the piece's size. Example: piece 0,0,10,10 with w = 3 and h = 2
      // gives rows 0..2 and 8..10 and columns 0..3 and 7..10 between them.
      const auto fw = static_cast<std::int32_t>(std::min<std::int64_t>(w, std::int64_t(n.right) - n.left));
      const auto fh = static_cast<std::int32_t>(std::min<std::int64_t>(h, std::int64_t(n.bottom) - n.top));
      const Rect sides[] = {{n.left, n.top, n.right, n.top + fh},
                            {n.left, n.bottom - fh, n.right, n.bottom},
                            {n.left, n.top + fh, n.left + fw, n.bottom - fh},
                            {n.right - fw, n.top + fh, n.right, n.bottom - fh}};
      for (const Rect& side : sides)
        if (!side.isEmpty()) FDevice.fillRect(side, *color);
    }
    return;
  }
  // The frame is what the region loses when shrunk by the frame's width and height: the parts
  // that a shift by either in any direction moves outside.
  std::vector<ClipRegion> pieces;
  for (const Rect& rc : rects)
    if (!rc.normalized().isEmpty()) pieces.emplace_back(rc.normalized());
  const ClipRegion region = uniteAll(std::move(pieces));
  ClipRegion inner = region;
  // Inner is the region shifted four ways and intersected. Example: rect 0,0,10,10 with w = 3 and
  // h = 2 gives inner 3,2,7,8, and the frame is the ring around it.
  const Point shifts[] = {{w, 0}, {-w, 0}, {0, h}, {0, -h}};
  for (const Point d : shifts) {
    ClipRegion moved;
    for (const Rect& rc : region.rects()) {
      // Each coordinate is clamped to the 32-bit range, so a shift near the limit cannot overflow.
      const Rect m{static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(rc.left) + d.x, INT32_MIN, INT32_MAX)),
                   static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(rc.top) + d.y, INT32_MIN, INT32_MAX)),
                   static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(rc.right) + d.x, INT32_MIN, INT32_MAX)),
                   static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(rc.bottom) + d.y, INT32_MIN, INT32_MAX))};
      // A shift that reaches the region size limit keeps only the pieces moved so far, which
      // narrows inner and widens the frame.
      if (!m.isEmpty() && !moved.unite(ClipRegion(m))) break;
    }
    inner.intersect(moved);
  }
  ClipRegion frame = region;
  frame.subtract(inner);
  for (const Rect& rc : frame.rects()) FDevice.fillRect(rc, *color);
}

void EmfPlayer::selectClipRegion(const EmfRecordView& r) {
  const std::uint32_t size = r.u32(8);
  const auto mode = static_cast<RegionMode>(r.u32(12));
  // An empty region resets only in copy mode, back to the caller's clip; other modes without a
  // region are ignored.
  if (size == 0) {
    if (mode != RegionMode::copyMode) return;
    if (FInitialClip) FDevice.selectClipRegion(*FInitialClip, RegionMode::copyMode);
    else FDevice.resetClip();
    return;
  }
  // Region rectangles are in the metafile's device units: map them as playback maps the frame.
  const XForm toDevice = FPlayback.combined(FBaseToDevice);
  std::vector<ClipRegion> pieces;
  for (const Rect& rc : regionRects(r, 16, size)) {
    const PointF a = toDevice.apply({double(rc.left), double(rc.top)});
    const PointF b = toDevice.apply({double(rc.right), double(rc.bottom)});
    const Rect mapped = Rect{roundCoord(a.x), roundCoord(a.y), roundCoord(b.x), roundCoord(b.y)}.normalized();
    if (!mapped.isEmpty()) pieces.emplace_back(mapped);
  }
  ClipRegion region = uniteAll(std::move(pieces));
  // A replacing region is cut to the caller's clip, so copy mode cannot widen what the caller
  // allowed.
  if (mode == RegionMode::copyMode && FInitialClip) region.intersect(*FInitialClip);
  FDevice.selectClipRegion(region, mode);
}

void EmfPlayer::gradientFill(const EmfRecordView& r) {
  // Each vertex takes 16 bytes: x, y, then 16-bit red, green, blue and alpha. Only the high byte
  // of each colour is used. Mode 0 is horizontal rectangles, 1 vertical, 2 triangles.
  const std::uint32_t vertices = r.u32(24), parts = r.u32(28), mode = r.u32(32);
  r.bytes(36, vertices, 16);
  const std::size_t partsAt = 36 + std::size_t(vertices) * 16;
  auto vertex = [&](std::uint32_t i) {
    // Each referenced vertex is checked against the vertex count before it is read.
    if (i >= vertices) r.fail("gradient vertex " + std::to_string(i) + " out of range");
    const std::size_t at = 36 + std::size_t(i) * 16;
    return std::pair{r.point(at), rgb(static_cast<std::uint8_t>(r.u16(at + 8) >> 8), static_cast<std::uint8_t>(r.u16(at + 10) >> 8),
                                      static_cast<std::uint8_t>(r.u16(at + 12) >> 8))};
  };
  if (mode == 0 || mode == 1) {
    r.bytes(partsAt, parts, 8);
    for (std::uint32_t i = 0; i < parts; ++i) {
      const auto [p1, c1] = vertex(r.u32(partsAt + std::size_t(i) * 8));
      const auto [p2, c2] = vertex(r.u32(partsAt + std::size_t(i) * 8 + 4));
      // Each rectangle part spans its two vertices, normalised, with the first vertex's colour as
      // the start.
      FDevice.gradientFill(Rect{p1.x, p1.y, p2.x, p2.y}.normalized(), c1, c2, mode == 1);
    }
  } else if (mode == 2) {
    r.bytes(partsAt, parts, 12);
    // Triangles are filled flat with the mean of their three vertex colours. The null pen leaves
    // no outline, and the save brings back the pen and brush.
    SavedDC saved(FDevice);
    FDevice.selectPen({PenStyle::null, 0, 0});
    for (std::uint32_t i = 0; i < parts; ++i) {
      Point pts[3];
      unsigned sr = 0, sg = 0, sb = 0;
      for (int k = 0; k < 3; ++k) {
        const auto [p, c] = vertex(r.u32(partsAt + std::size_t(i) * 12 + std::size_t(k) * 4));
        pts[k] = p;
        sr += redOf(c), sg += greenOf(c), sb += blueOf(c);
      }
      FDevice.selectBrush({BrushStyle::solid, rgb(std::uint8_t(sr / 3), std::uint8_t(sg / 3), std::uint8_t(sb / 3)), 0});
      FDevice.polygon(pts);
    }
  }
}

void EmfPlayer::comment(const EmfRecordView& r) {
  const std::uint32_t size = r.u32(8);
  const std::string_view data = r.bytes(12, size);
  if (size >= 4) {
    const std::uint32_t id = r.u32(12);
    // EMF+ and public comments, recognised by their first 32-bit identifier, go neither to the
    // sink nor to the device.
    if (id == kEmfPlusCommentId || id == kPublicCommentId) return;
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  // The sink sees the record index with the data; forwarding to the device is a separate switch.
  if (FSink) FSink->onComment(r.index(), bytes);
  if (FForwardComments) FDevice.comment(bytes);
}

void EmfPlayer::patternBrush(const EmfRecordView& r) {
  GdiObject& slot = objectSlot(r, r.u32(8));
  const std::uint32_t offBmi = r.u32(16), cbBmi = r.u32(20), offBits = r.u32(24), cbBits = r.u32(28);
  // Mid grey stays when the pattern fails to decode, so selecting the brush still paints.
  ColorRef color = 0x808080;
  try {
    const Image pattern = decodeDib(r.bytes(offBmi, cbBmi), r.bytes(offBits, cbBits), InputLimits::defaults(),
                                    emfRecordContext(FMetafile.sourceName(), r.index(), r.type()));
    FUnpacked->consume(std::uint64_t(pattern.width()) * std::uint64_t(pattern.height()) * 4,
                       emfRecordContext(FMetafile.sourceName(), r.index(), r.type()) + "decoded bitmaps");
    // A monochrome brush fixes the text and background colours current at creation into its
    // average.
    color = static_cast<RT>(r.type()) == RT::createMonoBrush
                ? monoAverage(pattern, FDevice.textColor(), FDevice.bkColor())
                : averageColor(pattern);
  } catch (const EImageError& e) {
    debugOutput(e.what());
  }
  // Every pattern becomes a solid brush of the computed colour.
  slot = Brush{BrushStyle::solid, color, 0};
}

void EmfPlayer::playRecord(const EmfRecordView& r) {
  switch (static_cast<RT>(r.type())) {
    // --- Mapping ---
    case RT::setMapMode: {
      const std::uint32_t mode = r.u32(8);
      // Values outside the eight map modes leave the mapping unchanged.
      if (mode < 1 || mode > 8) return;
      FMapping.mode = static_cast<MapMode>(mode);
      setFixedExtents();
      return applyTransform();
    }
    case RT::setWindowExtEx: case RT::setViewportExtEx: {
      // Extents can change only in isotropic and anisotropic modes; zero extents are ignored,
      // which keeps the page scale finite.
      if (FMapping.mode != MapMode::isotropic && FMapping.mode != MapMode::anisotropic) return;
      const Size s = r.size(8);
      if (s.cx == 0 || s.cy == 0) return;
      (r.type() == std::uint32_t(RT::setWindowExtEx) ? FMapping.windowExt : FMapping.viewportExt) = s;
      adjustIsotropic();
      return applyTransform();
    }
    case RT::setWindowOrgEx: FMapping.windowOrg = r.point(8); return applyTransform();
    case RT::setViewportOrgEx: FMapping.viewportOrg = r.point(8); return applyTransform();
    case RT::scaleWindowExtEx: case RT::scaleViewportExtEx: {
      if (FMapping.mode != MapMode::isotropic && FMapping.mode != MapMode::anisotropic) return;
      const std::int64_t xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
      if (xd == 0 || yd == 0) return;
      Size& ext = r.type() == std::uint32_t(RT::scaleWindowExtEx) ? FMapping.windowExt : FMapping.viewportExt;
      // Computed in 64 bits. A result of 0 or one outside 32 bits is rejected, leaving the extent
      // as it was. Example: 1000 scaled by 3/4 gives 750.
      const std::int64_t cx = ext.cx * xn / xd, cy = ext.cy * yn / yd;
      if (cx == 0 || cy == 0 || cx != std::int32_t(cx) || cy != std::int32_t(cy)) return;
      ext = {std::int32_t(cx), std::int32_t(cy)};
      adjustIsotropic();
      return applyTransform();
    }
    case RT::setWorldTransform: case RT::modifyWorldTransform: {
      const XForm m{r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)};
      // SetWorldTransform acts as mode 4, replace. Mode 1 resets to identity and needs no valid
      // matrix. Modes 2 and 3 multiply on the left and on the right.
      const std::uint32_t mode = r.type() == std::uint32_t(RT::setWorldTransform) ? 4 : r.u32(32);
      if (mode != 1 && (!finite(m) || m.determinant() == 0)) return;
      switch (mode) {
        case 1: FMapping.world = {}; break;
        case 2: FMapping.world = m.combined(FMapping.world); break;
        case 3: FMapping.world = FMapping.world.combined(m); break;
        case 4: FMapping.world = m; break;
        default: return;
      }
      return applyTransform();
    }
    // --- State ---
    case RT::saveDC: return save();
    case RT::restoreDC: return restore(r.i32(8));
    case RT::setBkMode: {
      const std::uint32_t v = r.u32(8);
      // Only 1 (transparent) and 2 (opaque) are taken.
      if (v == 1 || v == 2) FDevice.setBkMode(static_cast<BkMode>(v));
      return;
    }
    case RT::setPolyFillMode: {
      const std::uint32_t v = r.u32(8);
      if (v == 1 || v == 2) FDevice.setPolyFillMode(static_cast<PolyFillMode>(v));
      return;
    }
    case RT::setRop2: {
      const std::uint32_t v = r.u32(8);
      // Only modes 7 and 10 are kept as they are.
      if (v == 7 || v == 10) FDevice.setROP2(static_cast<Rop2>(v));
      else FDevice.setROP2(Rop2::copyPen);  // other mixes draw as copies
      return;
    }
    case RT::setTextAlign: return FDevice.setTextAlign(r.u32(8));
    // The high byte is cleared, so any flag byte never reaches the device.
    case RT::setTextColor: return FDevice.setTextColor(r.u32(8) & 0x00FFFFFF);
    case RT::setBkColor: return FDevice.setBkColor(r.u32(8) & 0x00FFFFFF);
    case RT::setMiterLimit: return FDevice.setMiterLimit(r.i32(8));
    case RT::moveToEx: return FDevice.moveTo(r.point(8));
    // --- Clipping ---
    case RT::intersectClipRect: FDevice.intersectClipRect(r.rect(8).normalized()); return;
    case RT::excludeClipRect: FDevice.excludeClipRect(r.rect(8).normalized()); return;
    case RT::offsetClipRgn: FDevice.offsetClipRegion(r.i32(8), r.i32(12)); return;
    case RT::extSelectClipRgn: return selectClipRegion(r);
    case RT::selectClipPath: {
      const std::uint32_t mode = r.u32(8);
      // Modes 1 to 5 are the region combination modes; other values are ignored.
      if (mode >= 1 && mode <= 5) FDevice.selectClipPath(static_cast<RegionMode>(mode));
      return;
    }
    // --- Objects ---
    case RT::createPen: {
      GdiObject& slot = objectSlot(r, r.u32(8));
      // The width is the x of the pen's width point, taken as its magnitude.
      slot = Pen{penStyle(r.u32(12)), std::abs(r.i32(16)), r.u32(24) & 0x00FFFFFF};
      return;
    }
    case RT::extCreatePen: {
      GdiObject& slot = objectSlot(r, r.u32(8));
      const std::uint32_t style = r.u32(28), brushStyle = r.u32(36);
      Pen pen{penStyle(style), (style & kPsGeometric) ? std::abs(r.i32(32)) : 0, r.u32(40) & 0x00FFFFFF};
      // A pen whose brush style is null draws nothing.
      if (brushStyle == 1) pen.style = PenStyle::null;
      slot = pen;
      return;
    }
    case RT::createBrushIndirect: {
      GdiObject& slot = objectSlot(r, r.u32(8));
      slot = brushFromLog(r.u32(12), r.u32(16), r.u32(20));
      return;
    }
    case RT::createDIBPatternBrushPt: case RT::createMonoBrush: return patternBrush(r);
    case RT::extCreateFontIndirectW: {
      GdiObject& slot = objectSlot(r, r.u32(8));
      LogicalFont f;
      // The font fields follow the LOGFONTW layout. The face name is up to 32 UTF-16 units from
      // offset 40 and stops at the first 0.
      f.height = r.i32(12);
      f.width = r.i32(16);
      f.escapement = r.i32(20);
      f.orientation = r.i32(24);
      f.weight = r.i32(28);
      f.italic = r.u8(32) != 0;
      f.charset = r.u8(35);
      std::u16string face;
      for (std::size_t i = 0; i < 32; ++i) {
        const char16_t c = r.u16(40 + i * 2);
        if (c == 0) break;
        face += c;
      }
      f.faceName = utf16ToUtf8(face);
      // Underline and strike-out go with the font object and reach FMapping when it is selected.
      slot = Font{f, r.u8(33) != 0, r.u8(34) != 0};
      return;
    }
    case RT::createPalette: {
      // A palette takes its slot but is nothing to select.
      objectSlot(r, r.u32(8)) = NoObject{};
      return;
    }
    case RT::selectObject: return selectObject(r.u32(8));
    case RT::deleteObject: {
      const std::uint32_t ih = r.u32(8);
      // Stock objects, index 0 and handles beyond the table are ignored.
      if (!(ih & kStockFlag) && ih > 0 && ih < FObjects.size()) FObjects[ih] = NoObject{};
      return;
    }
    // --- Drawing ---
    case RT::setPixelV: return FDevice.setPixel(r.point(8), r.u32(16) & 0x00FFFFFF);
    case RT::lineTo: return FDevice.lineTo(r.point(8));
    case RT::rectangle: return FDevice.rectangle(r.rect(8));
    case RT::ellipse: return FDevice.ellipse(r.rect(8));
    case RT::roundRect: return FDevice.roundRect(r.rect(8), r.size(24));
    // Devices draw counter-clockwise; a clockwise figure is the same one from its end.
    case RT::setArcDirection: {
      const std::uint32_t v = r.u32(8);
      // 1 is counter-clockwise and 2 clockwise; other values leave the direction unchanged.
      if (v == 1 || v == 2) FMapping.clockwise = v == 2;
      return;
    }
    case RT::arc: case RT::chord: case RT::pie: {
      Point start = r.point(24), end = r.point(32);
      // A clockwise figure is drawn counter-clockwise from end to start, which covers the same
      // part of the ellipse.
      if (FMapping.clockwise) std::swap(start, end);
      const auto type = static_cast<RT>(r.type());
      if (type == RT::arc) return FDevice.arc(r.rect(8), start, end);
      if (type == RT::chord) return FDevice.chord(r.rect(8), start, end);
      return FDevice.pie(r.rect(8), start, end);
    }
    case RT::arcTo: {
      const Rect box = r.rect(8);
      if (!FMapping.clockwise) return FDevice.arcTo(box, r.point(24), r.point(32));
      // The line still leads to the start and the current position still ends at the end.
      const Point from = onEllipse(box, r.point(24)), to = onEllipse(box, r.point(32));
      FDevice.lineTo(from);
      FDevice.arc(box, r.point(32), r.point(24));
      return FDevice.moveTo(to);
    }
    case RT::angleArc: {
      const Point c = r.point(8);
      // Centre, radius, start angle and sweep in degrees. The radius limit keeps the box within
      // coordinate range.
      const double radius = r.u32(16), start = r.f32(20), sweep = r.f32(24);
      if (!std::isfinite(start) || !std::isfinite(sweep) || radius > 1e9) return;
      const double a0 = start * std::numbers::pi / 180, a1 = (start + sweep) * std::numbers::pi / 180;
      const Rect box{roundCoord(c.x - radius), roundCoord(c.y - radius), roundCoord(c.x + radius), roundCoord(c.y + radius)};
      // y is subtracted because angles count upward while device y grows downward. Example: centre
      // (0,0), radius 10, start 0 and sweep 90 give p0 (10,0) and p1 (0,−10).
      const Point p0{roundCoord(c.x + radius * std::cos(a0)), roundCoord(c.y - radius * std::sin(a0))};
      const Point p1{roundCoord(c.x + radius * std::cos(a1)), roundCoord(c.y - radius * std::sin(a1))};
      // A negative sweep runs clockwise and is emulated as in the clockwise ArcTo above.
      if (sweep >= 0) return FDevice.arcTo(box, p0, p1);
      FDevice.lineTo(p0);
      FDevice.arc(box, p1, p0);
      return FDevice.moveTo(p1);
    }
    case RT::polyBezier: case RT::polygon: case RT::polyline: case RT::polyBezierTo: case RT::polylineTo:
      return polyRecord(r, false);
    case RT::polyBezier16: case RT::polygon16: case RT::polyline16: case RT::polyBezierTo16: case RT::polylineTo16:
      return polyRecord(r, true);
    case RT::polyPolyline: case RT::polyPolygon: return polyPolyRecord(r, false);
    case RT::polyPolyline16: case RT::polyPolygon16: return polyPolyRecord(r, true);
    case RT::polyDraw: return polyDraw(r, false);
    case RT::polyDraw16: return polyDraw(r, true);
    case RT::fillRgn: case RT::paintRgn: case RT::frameRgn: case RT::invertRgn: return regionFill(r);
    case RT::gradientFill: return gradientFill(r);
    // --- Paths ---
    case RT::beginPath: return FDevice.beginPath();
    case RT::endPath: return FDevice.endPath();
    case RT::closeFigure: return FDevice.closeFigure();
    case RT::abortPath: return FDevice.abortPath();
    case RT::strokePath: return FDevice.strokePath();
    case RT::fillPath: return FDevice.fillPath();
    case RT::strokeAndFillPath: return FDevice.strokeAndFillPath();
    // --- Text, bitmaps, comments ---
    case RT::extTextOutW: return textRecord(r, true);
    case RT::extTextOutA: return textRecord(r, false);
    case RT::smallTextOut: return smallTextRecord(r);
    case RT::polyTextOutW: return polyTextRecord(r, true);
    case RT::polyTextOutA: return polyTextRecord(r, false);
    case RT::bitBlt: case RT::stretchBlt: case RT::stretchDIBits: case RT::setDIBitsToDevice:
    case RT::alphaBlend: case RT::transparentBlt: case RT::maskBlt: case RT::plgBlt:
      return bitmapRecord(r);
    case RT::gdiComment: return comment(r);
    default:
      // Palettes, colour management, layout, escapes, OpenGL and the rarer blits change nothing
      // this player draws.
      return;
  }
}

}  // namespace folion::platform::gfx
