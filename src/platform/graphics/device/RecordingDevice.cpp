/*
 * Implements the trace device. Each do* hook formats one line from its arguments and the device
 * state and appends it to FLines through log(), which indents by the current save level. State and
 * clip hooks go through logState() and are dropped when state logging is off; drawing hooks always
 * log. The static text forms are public so that tests can build the same strings. Compatible
 * devices are fresh recorders that share the font provider but keep lines of their own.
 */
#include "platform/graphics/device/RecordingDevice.h"

#include "platform/graphics/device/ExportRecord.h"
#include "platform/text/Utf.h"

#include <cmath>
#include <cstdio>

namespace folion::platform::gfx {

namespace {

// Prints left top right bottom as given, without normalising, so a flipped rectangle shows up as
// flipped in the trace.
std::string rectText(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

std::string pointText(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Any value outside the listed modes prints as "?" instead of failing.
const char* mapModeName(MapMode m) {
  switch (m) {
    case MapMode::text: return "text";
    case MapMode::lometric: return "lometric";
    case MapMode::himetric: return "himetric";
    case MapMode::loenglish: return "loenglish";
    case MapMode::hienglish: return "hienglish";
    case MapMode::twips: return "twips";
    case MapMode::isotropic: return "isotropic";
    case MapMode::anisotropic: return "anisotropic";
  }
  return "?";
}

const char* penStyleName(PenStyle s) {
  switch (s) {
    case PenStyle::solid: return "solid";
    case PenStyle::dash: return "dash";
    case PenStyle::dot: return "dot";
    case PenStyle::dashDot: return "dashdot";
    case PenStyle::dashDotDot: return "dashdotdot";
    case PenStyle::null: return "null";
    case PenStyle::insideFrame: return "insideframe";
  }
  return "?";
}

// Hatched brushes print the hatch index before the colour. Solid and any unlisted style fall
// through to "solid" with the colour.
std::string brushText(const Brush& b) {
  switch (b.style) {
    case BrushStyle::null: return "null";
    case BrushStyle::hatched: return "hatched " + std::to_string(b.hatch) + " " + RecordingDevice::colorText(b.color);
    case BrushStyle::solid: break;
  }
  return "solid " + RecordingDevice::colorText(b.color);
}

// Space-separated decimals with no trailing space; an empty vector gives an empty string, so
// "dx[]" appears for a run without advances.
std::string intList(const std::vector<std::int32_t>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) s += ' ';
    s += std::to_string(v[i]);
  }
  return s;
}

}  // namespace

RecordingDevice::RecordingDevice(const DeviceOptions& options, FontMetricsProvider* fonts)
    : Device(options), FFontsForCopies(fonts) {
  setFontProvider(fonts);
}

std::string RecordingDevice::text() const {
  std::string s;
  for (const std::string& l : FLines) {
    s += l;
    s += '\n';
  }
  return s;
}

// kNoColor prints as "none". A system colour prints its index from the low byte, for example
// "sys5". Any other colour prints its three channels in red-green-blue order as "#rrggbb".
std::string RecordingDevice::colorText(ColorRef c) {
  if (c == kNoColor) return "none";
  char buf[16];
  if (isSystemColor(c)) {
    std::snprintf(buf, sizeof buf, "sys%u", unsigned(c & 0xFF));
  } else {
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", redOf(c), greenOf(c), blueOf(c));
  }
  return buf;
}

// The horizontal and vertical fields fall back to left and top when no other bit is set. The flags
// follow in a fixed order, for example "center|baseline|updatecp".
std::string RecordingDevice::alignText(std::uint32_t align) {
  std::string s;
  switch (align & TextAlign::horizontalMask) {
    case TextAlign::right: s = "right"; break;
    case TextAlign::center: s = "center"; break;
    default: s = "left"; break;
  }
  switch (align & TextAlign::verticalMask) {
    case TextAlign::bottom: s += "|bottom"; break;
    case TextAlign::baseline: s += "|baseline"; break;
    default: s += "|top"; break;
  }
  if (align & TextAlign::updateCP) s += "|updatecp";
  if (align & TextAlign::rtlReading) s += "|rtl";
  return s;
}

std::string RecordingDevice::quoted(std::u16string_view text) {
  std::string s = "\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20 || isSurrogate(c)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
      s += buf;
    } else {
      appendUtf8(s, c);
    }
  }
  return s + "\"";
}

// Bytes outside printable ASCII are written as \xNN, so face names and payloads in any encoding
// give a stable ASCII line.
std::string RecordingDevice::quotedBytes(std::string_view bytes) {
  std::string s = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(c));
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

// Rounds to four decimals and then strips trailing zeros and a bare point. Examples: 1.5 →
// "1.5000" → "1.5"; 2 → "2.0000" → "2"; −0.00001 → "-0.0000" → "-0" → "0", so a tiny negative
// never prints a signed zero.
std::string RecordingDevice::number(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void RecordingDevice::log(std::string line) {
  // Two spaces per level of saveLevel() at the time of logging.
  FLines.push_back(std::string(static_cast<std::size_t>(saveLevel()) * 2, ' ') + std::move(line));
}

void RecordingDevice::logState(std::string line) {
  // Only state and clip lines go through here; drawing lines are logged regardless of the switch.
  if (FLogState) log(std::move(line));
}

void RecordingDevice::doStateChanged(StateItem item) {
  const DeviceState& s = state();
  switch (item) {
    case StateItem::mapMode: logState(std::string("MAPMODE ") + mapModeName(s.mapMode)); break;
    case StateItem::windowOrg: logState("WINDOWORG " + pointText(s.windowOrg)); break;
    // Extents print as two integers, cx and cy, without a separator other than the space.
    case StateItem::windowExt: logState("WINDOWEXT " + std::to_string(s.windowExt.cx) + " " + std::to_string(s.windowExt.cy)); break;
    case StateItem::viewportOrg: logState("VIEWPORTORG " + pointText(s.viewportOrg)); break;
    case StateItem::viewportExt:
      logState("VIEWPORTEXT " + std::to_string(s.viewportExt.cx) + " " + std::to_string(s.viewportExt.cy));
      break;
    case StateItem::graphicsMode:
      logState(std::string("GRAPHICSMODE ") + (s.graphicsMode == GraphicsMode::advanced ? "advanced" : "compatible"));
      break;
    case StateItem::worldTransform:
      // Six numbers in the order m11 m12 m21 m22 dx dy, each through number(), so repeated runs
      // give identical text.
      logState("WORLD " + number(s.world.m11) + " " + number(s.world.m12) + " " + number(s.world.m21) + " " +
               number(s.world.m22) + " " + number(s.world.dx) + " " + number(s.world.dy));
      break;
    case StateItem::font:
      logState("FONT " + quotedBytes(s.font.faceName) + " h=" + std::to_string(s.font.height) + " w=" +
               std::to_string(s.font.width) + " esc=" + std::to_string(s.font.escapement) + " weight=" +
               std::to_string(s.font.weight) + " italic=" + (s.font.italic ? "1" : "0") + " charset=" +
               std::to_string(s.font.charset));
      break;
    case StateItem::pen:
      logState(std::string("PEN ") + penStyleName(s.pen.style) + " " + std::to_string(s.pen.width) + " " +
               colorText(s.pen.color));
      break;
    case StateItem::brush: logState("BRUSH " + brushText(s.brush)); break;
    case StateItem::textColor: logState("TEXTCOLOR " + colorText(s.textColor)); break;
    case StateItem::bkColor: logState("BKCOLOR " + colorText(s.bkColor)); break;
    case StateItem::bkMode:
      logState(std::string("BKMODE ") + (s.bkMode == BkMode::transparent ? "transparent" : "opaque"));
      break;
    case StateItem::rop2:
      // Any mode other than copy or xor prints as "notxor".
      logState(std::string("ROP2 ") + (s.rop2 == Rop2::copyPen ? "copy" : s.rop2 == Rop2::xorPen ? "xor" : "notxor"));
      break;
    case StateItem::textAlign: logState("TEXTALIGN " + alignText(s.textAlign)); break;
    case StateItem::polyFillMode:
      logState(std::string("POLYFILL ") + (s.polyFillMode == PolyFillMode::winding ? "winding" : "alternate"));
      break;
    case StateItem::miterLimit: logState("MITERLIMIT " + std::to_string(s.miterLimit)); break;
  }
}

void RecordingDevice::doClipChanged() {
  // Four cases: no clip, an empty region, a single rectangle (its bounds), and a complex region
  // (its bounds plus the count of its rectangles).
  const std::optional<ClipRegion>& clip = state().clip;
  if (!clip) {
    logState("CLIP none");
  } else if (clip->isEmpty()) {
    logState("CLIP empty");
  } else if (clip->isSimple()) {
    logState("CLIP " + rectText(clip->bounds()));
  } else {
    logState("CLIP " + rectText(clip->bounds()) + " rects=" + std::to_string(clip->rects().size()));
  }
}

void RecordingDevice::doSave(int newLevel) {
  // log() would indent by the new level already in force. The SAVE line sits at the enclosing
  // level instead, so SAVE 1 starts in column 0 and the lines inside it are indented two spaces,
  // as in the trace example.
  FLines.push_back(std::string(static_cast<std::size_t>(newLevel - 1) * 2, ' ') + "SAVE " + std::to_string(newLevel));
}

void RecordingDevice::doRestore(int level) { log("RESTORE " + std::to_string(level)); }

void RecordingDevice::doFlush() { log("FLUSH"); }

void RecordingDevice::doFillRect(const Rect& r, ColorRef color) { log("FILLRECT " + rectText(r) + " " + colorText(color)); }

void RecordingDevice::doRectangle(const Rect& r) { log("RECT " + rectText(r)); }

void RecordingDevice::doRoundRect(const Rect& r, Size corner) {
  log("ROUNDRECT " + rectText(r) + " " + std::to_string(corner.cx) + " " + std::to_string(corner.cy));
}

void RecordingDevice::doEllipse(const Rect& r) { log("ELLIPSE " + rectText(r)); }

void RecordingDevice::doArc(ArcKind kind, const Rect& box, Point start, Point end) {
  // Any kind other than the first three prints as PIE.
  const char* name = kind == ArcKind::arc ? "ARC" : kind == ArcKind::arcTo ? "ARCTO" : kind == ArcKind::chord ? "CHORD" : "PIE";
  log(std::string(name) + " " + rectText(box) + " " + pointText(start) + " " + pointText(end));
}

void RecordingDevice::doMoveTo(Point p) { log("MOVE " + pointText(p)); }

void RecordingDevice::doLineTo(Point from, Point to) { log("LINE " + pointText(from) + " " + pointText(to)); }

// Points are consumed in order as counts prescribes, and figures are separated by " |". The To
// forms first print the start point and a bar. Example: POLYLINE with counts {2, 1} and points
// (0,0) (1,1) (2,2) gives "POLYLINE 0,0 1,1 | 2,2". The sum of counts must not exceed the number
// of points.
void RecordingDevice::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  std::string s;
  switch (kind) {
    case PolyKind::polyline: s = "POLYLINE"; break;
    case PolyKind::polylineTo: s = "POLYLINETO " + pointText(from) + " |"; break;
    case PolyKind::polygon: s = "POLYGON"; break;
    case PolyKind::polyBezier: s = "BEZIER"; break;
    case PolyKind::polyBezierTo: s = "BEZIERTO " + pointText(from) + " |"; break;
  }
  std::size_t at = 0;
  for (std::size_t f = 0; f < counts.size(); ++f) {
    if (f) s += " |";
    for (std::uint32_t i = 0; i < counts[f]; ++i, ++at) {
      s += ' ';
      s += std::to_string(points[at].x);
      s += ',';
      s += std::to_string(points[at].y);
    }
  }
  log(std::move(s));
}

void RecordingDevice::doSetPixel(Point p, ColorRef color) { log("PIXEL " + pointText(p) + " " + colorText(color)); }

void RecordingDevice::doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) {
  log("GRADIENT " + rectText(r) + " " + colorText(from) + " " + colorText(to) + (vertical ? " v" : " h"));
}

void RecordingDevice::doPath(PathOp op) {
  // The name is looked up by PathOp's underlying value, so this array must follow the enum's
  // declaration order.
  static constexpr const char* names[] = {"begin", "end", "close", "abort", "stroke", "fill", "strokefill", "clip"};
  log(std::string("PATH ") + names[static_cast<int>(op)]);
}

void RecordingDevice::doText(const TextRun& run) {
  // The line records the font face, height and text colour in force, so a test sees a state change
  // in the text line even with state logging off.
  std::string s = "TEXT " + pointText(run.origin) + " " + alignText(run.align) + " " + quotedBytes(state().font.faceName) +
                  " " + std::to_string(state().font.height) + " " + colorText(state().textColor) + " ";
  // Glyph-index runs print their units as numbers, since they are not characters.
  if (run.options & TextOutOption::glyphIndex) {
    s += "glyphs[";
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      if (i) s += ' ';
      s += std::to_string(unsigned(run.text[i]));
    }
    s += "]";
  } else {
    s += quoted(run.text);
  }
  s += " dx[" + intList(run.advances) + "]";
  // dy appears only when the run has its own dy entries.
  if (!run.dy.empty()) s += " dy[" + intList(run.dy) + "]";
  if (run.rect) {
    // The rectangle is printed once per option that uses it, so a run both opaque and clipped
    // shows it twice.
    if (run.options & TextOutOption::opaque) s += " opaque=" + rectText(*run.rect);
    if (run.options & TextOutOption::clipped) s += " clipped=" + rectText(*run.rect);
  }
  if (run.options & TextOutOption::rtlReading) s += " rtl";
  log(std::move(s));
}

void RecordingDevice::doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                                   const OriginalImageData* original) {
  // "alpha" marks premultiplied BGRA sources; any other pixel format prints "opaque".
  std::string s = "BITMAP " + rectText(dest) + " src " + rectText(src) + " of " + std::to_string(bitmap.width) + "x" +
                  std::to_string(bitmap.height) + (bitmap.format == PixelFormat::bgra32Premultiplied ? " alpha" : " opaque");
  // Embedded original data prints its MIME type and byte count, not its content.
  if (original) s += " " + original->mimeType + " " + std::to_string(original->bytes.size());
  log(std::move(s));
}

std::unique_ptr<Device> RecordingDevice::doCreateCompatible(Size size) const {
  // A bitmap-kind recorder with this device's resolution and the requested size. Lines drawn into
  // it stay in that device; a later bitBlt from it logs only the rectangles.
  DeviceOptions o;
  o.kind = DeviceKind::bitmap;
  o.dpiX = dpiX();
  o.dpiY = dpiY();
  o.size = size;
  return std::make_unique<RecordingDevice>(o, FFontsForCopies);
}

void RecordingDevice::doBitBlt(const Device&, const Rect& srcRect, Point dest) {
  log("BITBLT " + rectText(srcRect) + " to " + pointText(dest));
}

void RecordingDevice::doDrawMetafile(const MetafileSource& metafile, const Rect& dest) {
  // The METAFILE line comes first, then the base implementation takes over the playing.
  log("METAFILE " + rectText(dest));
  Device::doDrawMetafile(metafile, dest);
}

void RecordingDevice::doComment(std::span<const std::uint8_t> data) {
  // Data that does not parse as an export record is logged by size only.
  const std::optional<ExportRecord> r = parseExportRecord(data);
  if (!r) {
    log("CMT " + std::to_string(data.size()) + " bytes");
    return;
  }
  std::string s = "CMT " + std::to_string(r->code);
  if (r->structure) {
    // Structure records print their tree fields; their payload is printed as the style string.
    s += " id=" + std::to_string(r->id) + " parent=" + std::to_string(r->parent) + " tag=" + r->tag +
         " kind=" + std::to_string(r->kind) + " style=" + quotedBytes(r->payload);
  } else {
    // An all-zero rectangle is left out of the line.
    if (r->rect != Rect{}) s += " rect=" + rectText(r->rect);
    // For these three codes only the payload size is logged; other codes print the payload bytes
    // quoted, labelled utf8 or text by the record's magic.
    if (r->code == 3021 || r->code == 3022 || r->code == 3001) {
      s += " data=" + std::to_string(r->payload.size());
    } else if (!r->payload.empty()) {
      s += (r->magic == kExportMagicUtf8 ? " utf8=" : " text=") + quotedBytes(r->payload);
    }
  }
  log(std::move(s));
}

}  // namespace folion::platform::gfx
