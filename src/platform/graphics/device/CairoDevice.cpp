/*
 * Draws the device's calls with cairo onto one of three surfaces: an ARGB raster image, a PDF file
 * or byte stream, or an SVG file. The create functions pick the surface, and attach ties it to one
 * cairo context. Before each figure, prepare applies any clip change marked by FClipDirty and sets
 * the operator and antialiasing. Geometry is built under the logical matrix, then fillAndStroke
 * fills it and strokeCurrentPath outlines it; thin pens are moved onto device pixel centres.
 * Inside a path, figures are only appended, and doPath paints them later. checkStatus turns cairo
 * errors into the device's failed state, and finish completes vector files.
 */
#include "platform/graphics/device/CairoDevice.h"

#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/SystemColors.h"
#include "platform/text/Utf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace folion::platform::gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Write callback of the PDF stream surface: the closure is the device's FBytes, which grows by
// each chunk cairo writes, and success is always reported.
cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo's matrix computes x' = xx·x + xy·y + x0 and y' = yx·x + yy·y + y0, so m11, m12, m21, m22,
// dx, dy map onto xx, yx, xy, yy, x0, y0 in that order.
cairo_matrix_t toCairo(const XForm& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
  return c;
}

// Dash patterns of the thinnest pens, in device pixels, as the platform draws them.
std::vector<double> dashesOf(PenStyle style) {
  // Lengths alternate between on and off, starting with a dash; strokeCurrentPath multiplies them
  // by the pen width for pens that are not thin.
  switch (style) {
    case PenStyle::dash: return {18, 6};
    case PenStyle::dot: return {3, 3};
    case PenStyle::dashDot: return {9, 6, 3, 6};
    case PenStyle::dashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Value for a link attribute of a cairo tag: single quotes and backslashes escaped.
std::string tagString(const std::string& s) {
  // Example: O'Brien becomes O\'Brien, so the quote cannot end the single-quoted attribute value
  // that doComment builds.
  std::string out;
  for (char c : s) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

CairoDevice::CairoDevice(SurfaceKind kind, const DeviceOptions& options, FontMetricsProvider* fonts)
    : Device(options), FSurfaceKind(kind), FFontsForCopies(fonts) {
  // FFontsForCopies keeps the provider for the raster devices that doCreateCompatible makes.
  setFontProvider(fonts);
}

void CairoDevice::attach(cairo_surface_t* surface) {
  // The device owns both the surface and the context, and the destructor destroys them. A surface
  // cairo failed to create still arrives here in an error state, which checkStatus turns into the
  // device's failure.
  FSurface = surface;
  FCr = cairo_create(surface);
  checkStatus();
  // A new raster surface is transparent; painting it white makes undrawn pixels read as white in
  // pixelAt and in PNG output.
  if (FSurfaceKind == SurfaceKind::image && !failed()) {
    cairo_set_source_rgb(FCr, 1, 1, 1);
    cairo_paint(FCr);
  }
}

namespace {
// cairo cannot make a surface of zero or negative size, so each side is raised to at least one
// pixel.
DeviceOptions withSize(DeviceOptions o) {
  o.size.cx = std::max(1, o.size.cx);
  o.size.cy = std::max(1, o.size.cy);
  return o;
}
}  // namespace

std::unique_ptr<CairoDevice> CairoDevice::createImage(const DeviceOptions& options, FontMetricsProvider* fonts) {
  // checkImage raises ELimitExceeded before any surface is allocated; doCreateCompatible catches
  // it and returns nullptr.
  const DeviceOptions o = withSize(options);
  // The size often comes from a file (a metafile's frame): bound the pixels like a decoded image.
  InputLimits::defaults().checkImage(std::uint64_t(o.size.cx), std::uint64_t(o.size.cy), "raster device");
  std::unique_ptr<CairoDevice> d(new CairoDevice(SurfaceKind::image, o, fonts));
  d->attach(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.size.cx, o.size.cy));
  return d;
}

std::unique_ptr<CairoDevice> CairoDevice::createPdf(const std::string& path, const DeviceOptions& options,
                                                    FontMetricsProvider* fonts) {
  DeviceOptions o = withSize(options);
  std::unique_ptr<CairoDevice> d(new CairoDevice(SurfaceKind::pdf, o, fonts));
  // With an empty path the PDF goes to FBytes through appendToVector instead of to a file.
  d->FPath = path;
  // Vector surfaces are sized in points. Example: 4960 pixels at 600 dpi give 4960 × 72 / 600 =
  // 595.2 points.
  const double w = o.size.cx * 72.0 / d->dpiX(), h = o.size.cy * 72.0 / d->dpiY();
  d->attach(path.empty() ? cairo_pdf_surface_create_for_stream(appendToVector, &d->FBytes, w, h)
                         : cairo_pdf_surface_create(path.c_str(), w, h));
  return d;
}

std::unique_ptr<CairoDevice> CairoDevice::createSvg(const std::string& path, const DeviceOptions& options,
                                                    FontMetricsProvider* fonts) {
  const DeviceOptions o = withSize(options);
  std::unique_ptr<CairoDevice> d(new CairoDevice(SurfaceKind::svg, o, fonts));
  d->FPath = path;
  d->attach(cairo_svg_surface_create(path.c_str(), o.size.cx * 72.0 / d->dpiX(), o.size.cy * 72.0 / d->dpiY()));
  return d;
}

CairoDevice::~CairoDevice() {
  // Vector surfaces write their output in finish, so the file is completed before the context and
  // the surface are destroyed.
  if (FSurfaceKind != SurfaceKind::image) finish();
  if (FCr) cairo_destroy(FCr);
  if (FSurface) cairo_surface_destroy(FSurface);
  releasePageImages();
  // Each cached face holds the one reference made in fontFace, released here once.
  for (auto& [key, entry] : FFaces) cairo_font_face_destroy(entry.first);
}

bool CairoDevice::checkStatus() {
  // The first failure stays, so later checks never replace its message.
  if (failed()) return false;
  const cairo_status_t s = FCr ? cairo_status(FCr) : CAIRO_STATUS_NULL_POINTER;
  const cairo_status_t ss = FSurface ? cairo_surface_status(FSurface) : CAIRO_STATUS_NULL_POINTER;
  if (s == CAIRO_STATUS_SUCCESS && ss == CAIRO_STATUS_SUCCESS) return true;
  // When both the context and the surface are in error, the context's error is the one reported.
  setFailed(std::string("cairo: ") + cairo_status_to_string(s != CAIRO_STATUS_SUCCESS ? s : ss));
  return false;
}

void CairoDevice::releasePageImages() {
  for (cairo_surface_t* image : FPageImages) cairo_surface_destroy(image);
  FPageImages.clear();
}

bool CairoDevice::finish() {
  // Raster devices have nothing to complete and only report their state.
  if (FFinished || FSurfaceKind == SurfaceKind::image) return !failed();
  FFinished = true;
  // cairo_surface_finish writes the last page and closes the file or stream.
  if (FCr) cairo_surface_finish(FSurface);
  releasePageImages();
  const bool ok = checkStatus();
  // ok was taken from cairo's status before this marker is set, so a real error is still reported
  // as false.
  if (!failed()) setFailed("finished");  // nothing is drawn after the file is complete
  return ok;
}

// --- Raster access ----------------------------------------------------------------------------

std::optional<BitmapView> CairoDevice::pixels() const {
  if (FSurfaceKind != SurfaceKind::image || !FSurface) return std::nullopt;
  // The view points into the surface's own memory rather than into a copy, so pending drawing is
  // flushed into it first.
  cairo_surface_flush(FSurface);
  BitmapView v;
  v.width = cairo_image_surface_get_width(FSurface);
  v.height = cairo_image_surface_get_height(FSurface);
  v.stride = cairo_image_surface_get_stride(FSurface);
  // cairo's ARGB32 is premultiplied and native-endian, which on little-endian machines puts the
  // bytes in B, G, R, A order.
  v.format = PixelFormat::bgra32Premultiplied;
  v.pixels = cairo_image_surface_get_data(FSurface);
  if (!v.isValid()) return std::nullopt;
  return v;
}

ColorRef CairoDevice::pixelAt(std::int32_t x, std::int32_t y) const {
  const std::optional<BitmapView> v = pixels();
  if (!v || x < 0 || y < 0 || x >= v->width || y >= v->height) return kNoColor;
  std::uint32_t p;
  // memcpy reads the 32-bit pixel without alignment assumptions; alpha is its top byte.
  std::memcpy(&p, v->pixels + std::size_t(y) * std::size_t(v->stride) + std::size_t(x) * 4, 4);
  const std::uint32_t a = p >> 24;
  auto channel = [&](int shift) -> std::uint8_t {
    const std::uint32_t c = (p >> shift) & 0xFF;
    // Premultiplied channels are divided back by alpha with rounding. Example: red 64 at alpha 128
    // gives (64·255 + 64) / 128 = 128. A fully transparent pixel reads as black.
    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  };
  return rgb(channel(16), channel(8), channel(0));
}

void CairoDevice::writePng(const std::string& path) const {
  // Vector devices, and a device without a surface, hold no pixels and raise EVoError.
  if (FSurfaceKind != SurfaceKind::image || !FSurface) throw EVoError("not a raster device: " + path);
  cairo_surface_flush(FSurface);
  const cairo_status_t s = cairo_surface_write_to_png(FSurface, path.c_str());
  if (s != CAIRO_STATUS_SUCCESS) throw EFileError("cannot write PNG file " + path + ": " + cairo_status_to_string(s), 0);
}

void CairoDevice::newPage(Size size) {
  // Pages exist only on PDF surfaces; raster and SVG devices ignore a new page, and so does a
  // failed device.
  if (FSurfaceKind != SurfaceKind::pdf || failed()) return;
  cairo_show_page(FCr);
  // The PDF surface writes a page's images when the page is shown, so the references kept for them
  // can now go.
  releasePageImages();
  // A size that is not positive keeps the previous page size.
  if (size.cx > 0 && size.cy > 0) {
    cairo_pdf_surface_set_size(FSurface, size.cx * 72.0 / dpiX(), size.cy * 72.0 / dpiY());
  }
  // The clip is set again before the first figure of the new page.
  FClipDirty = true;
  checkStatus();
}

// --- State ------------------------------------------------------------------------------------

void CairoDevice::setDeviceMatrix() {
  // Raster pixels map one to one onto cairo units. Vector surfaces measure in points, so device
  // pixels are scaled by 72/dpi.
  cairo_identity_matrix(FCr);
  if (FSurfaceKind != SurfaceKind::image) cairo_scale(FCr, 72.0 / dpiX(), 72.0 / dpiY());
}

void CairoDevice::setLogicalMatrix() {
  // The logical transform comes after the device scale, so logical coordinates map to device
  // pixels first and then to points.
  setDeviceMatrix();
  const cairo_matrix_t m = toCairo(logicalToDeviceTransform());
  cairo_transform(FCr, &m);
}

// Figures read the pen, brush and other state from state() when they are drawn, so a change needs
// no work here.
void CairoDevice::doStateChanged(StateItem) {}

void CairoDevice::doClipChanged() { FClipDirty = true; }

// A restore may bring back an earlier clip, so the clip is applied again before the next figure.
void CairoDevice::doRestore(int) { FClipDirty = true; }

void CairoDevice::doFlush() {
  cairo_surface_flush(FSurface);
  checkStatus();
}

void CairoDevice::applyClip() {
  // The clip is rebuilt at most once per change, lazily, before the next figure that needs it.
  if (!FClipDirty) return;
  FClipDirty = false;
  // cairo_clip consumes the current path: keep a path under construction.
  setDeviceMatrix();
  // The path is copied and put back under the same device matrix, so its place on the surface does
  // not change while the clip is rebuilt.
  cairo_path_t* path = inPath() ? cairo_copy_path(FCr) : nullptr;
  cairo_new_path(FCr);
  cairo_reset_clip(FCr);
  if (const std::optional<ClipRegion>& clip = state().clip) {
    for (const Rect& r : clip->rects()) cairo_rectangle(FCr, r.left, r.top, r.width(), r.height());
    // An empty region still gets a clip, made of one zero-size rectangle, so that nothing shows
    // rather than everything.
    if (clip->isEmpty()) cairo_rectangle(FCr, 0, 0, 0, 0);
    // The winding rule makes the union of the pieces, even where they overlap.
    cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_WINDING);
    // Without a clip in the state, cairo stays unclipped after the reset above.
    cairo_clip(FCr);
  }
  if (path) {
    cairo_append_path(FCr, path);
    cairo_path_destroy(path);
  }
}

void CairoDevice::prepare() {
  applyClip();
  const bool raster = FSurfaceKind == SurfaceKind::image;
  // The platform has bitwise pen modes; on pixels "difference" inverts like an xor with white and
  // undoes itself when drawn twice, which is what the resize line needs. Vector output ignores it.
  cairo_set_operator(FCr, raster && state().rop2 != Rop2::copyPen ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
  // The raster operator applies only to raster output. Raster figures are drawn without
  // antialiasing so edges fall on whole pixels; vector output keeps cairo's default.
  cairo_set_antialias(FCr, raster ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
}

void CairoDevice::setSource(ColorRef color) {
  // System colours are resolved to RGB first, then each channel is scaled to 0..1.
  const ColorRef c = resolveSystemColor(color);
  cairo_set_source_rgb(FCr, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0);
}

bool CairoDevice::axisAligned() const noexcept {
  // Without rotation or shear, a logical rectangle maps to a device rectangle, which the one-pixel
  // outlines of box figures rely on.
  const XForm m = logicalToDeviceTransform();
  return m.m12 == 0 && m.m21 == 0;
}

// --- Figures ----------------------------------------------------------------------------------

namespace {
using Shape = std::function<void(cairo_t*, double l, double t, double r, double b)>;

// Shapes take left, top, right and bottom in the user space current at the call.
void rectShape(cairo_t* cr, double l, double t, double r, double b) { cairo_rectangle(cr, l, t, r - l, b - t); }

void ellipseShape(cairo_t* cr, double l, double t, double r, double b) {
  const double rx = (r - l) / 2, ry = (b - t) / 2;
  // A box of no width or height becomes a line from corner to corner, because scaling by zero
  // would give cairo a singular matrix.
  if (rx == 0 || ry == 0) {
    cairo_move_to(cr, l, t);
    cairo_line_to(cr, r, b);
    return;
  }
  // A unit circle under the scale traces the ellipse; save and restore undo the scale while the
  // path keeps its place.
  cairo_save(cr);
  cairo_translate(cr, l + rx, t + ry);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_close_path(cr);
}

Shape roundRectShape(double cx, double cy) {
  return [cx, cy](cairo_t* cr, double l, double t, double r, double b) {
    // Corner radii are half the given corner size, capped at half the box. Example: a 40 × 20
    // corner on a box 30 wide gives rx = min(20, 15) = 15 and ry = 10.
    const double rx = std::min(std::fabs(cx) / 2, (r - l) / 2), ry = std::min(std::fabs(cy) / 2, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
      rectShape(cr, l, t, r, b);
      return;
    }
    // Each corner is a quarter ellipse starting at a0, with angles growing clockwise on cairo's
    // y-down space; cairo joins consecutive arcs with straight edges.
    auto corner = [&](double x, double y, double a0) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, a0, a0 + kPi / 2);
      cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // The corners run top-right, bottom-right, bottom-left, top-left, so the straight sides come
    // in between them.
    corner(r - rx, t + ry, -kPi / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, kPi / 2);
    corner(l + rx, t + ry, kPi);
    cairo_close_path(cr);
  };
}
}  // namespace

void CairoDevice::strokeCurrentPath() {
  const Pen& pen = state().pen;
  // A null pen draws nothing, but the path is cleared as a stroke would clear it.
  if (pen.style == PenStyle::null) {
    cairo_new_path(FCr);
    return;
  }
  const XForm m = logicalToDeviceTransform();
  // Pen width in device pixels uses the mapping's mean scale. Example: width 2 at half a device
  // pixel per unit gives 1, below 1.5, so the pen is drawn as a one-pixel line.
  const double deviceWidth = pen.width * std::sqrt(std::fabs(m.determinant()));
  const bool cosmetic = deviceWidth < 1.5;
  // Wide pens of the platform are solid whatever style they were asked for.
  std::vector<double> dashes = cosmetic || pen.width <= 1 ? dashesOf(pen.style) : std::vector<double>{};
  cairo_set_line_join(FCr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(FCr, state().miterLimit);
  if (cosmetic) {
    // One device pixel on pixel centres: the path moves half a pixel right and down.
    setDeviceMatrix();
    // The path was built in logical space; copying it under the device matrix returns device
    // coordinates, which are re-added after the half-pixel translation.
    cairo_path_t* path = cairo_copy_path(FCr);
    cairo_new_path(FCr);
    cairo_translate(FCr, 0.5, 0.5);
    cairo_append_path(FCr, path);
    cairo_path_destroy(path);
    cairo_set_line_width(FCr, 1);
    // Butt caps keep one-pixel lines ending where their path ends.
    cairo_set_line_cap(FCr, CAIRO_LINE_CAP_BUTT);
  } else {
    // Wider pens stroke in logical units, so their width follows the mapping, unevenly on an
    // anisotropic one.
    setLogicalMatrix();
    cairo_set_line_width(FCr, pen.width);
    cairo_set_line_cap(FCr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(FCr, CAIRO_LINE_JOIN_ROUND);
    // Dash lengths become logical units times the pen width, so they grow with the mapping as the
    // line does.
    for (double& d : dashes) d *= pen.width;
  }
  if (!dashes.empty() && state().bkMode == BkMode::opaque) {
    // Gaps of styled lines show the background colour in opaque mode.
    setSource(state().bkColor);
    // The background pass is solid, and stroke_preserve keeps the path for the dashed pass drawn
    // on top of it.
    cairo_set_dash(FCr, nullptr, 0, 0);
    cairo_stroke_preserve(FCr);
  }
  cairo_set_dash(FCr, dashes.data(), static_cast<int>(dashes.size()), 0);
  setSource(pen.color);
  cairo_stroke(FCr);
  // The dash is cleared so a later stroke starts solid.
  cairo_set_dash(FCr, nullptr, 0, 0);
}

void CairoDevice::setHatchSource(const Brush& brush) {
  // The platform's hatches: 8 × 8 device pixels, lines in the brush colour, the gaps in the
  // background colour when the background mode is opaque.
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  // A new surface is flushed before its data is written directly, and marked dirty afterwards, as
  // cairo requires for direct pixel access.
  cairo_surface_flush(tile);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  auto argb = [](ColorRef c) {
    const ColorRef r = resolveSystemColor(c);
    // Tile pixels are written as opaque ARGB words; a gap of 0 is fully transparent, so the figure
    // underneath shows unless the background is opaque.
    return 0xFF000000u | (std::uint32_t(redOf(r)) << 16) | (std::uint32_t(greenOf(r)) << 8) | blueOf(r);
  };
  const std::uint32_t ink = argb(brush.color);
  const std::uint32_t gap = state().bkMode == BkMode::opaque && state().bkColor != kNoColor ? argb(state().bkColor) : 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      // Hatch numbers outside 0 to 5 fill the tile solid with the brush colour.
      switch (brush.hatch) {
        case 0: on = y == 7; break;                      // horizontal
        case 1: on = x == 7; break;                      // vertical
        case 2: on = x == y; break;                      // forward diagonal
        case 3: on = x + y == 7; break;                  // backward diagonal
        case 4: on = x == 7 || y == 7; break;            // cross
        case 5: on = x == y || x + y == 7; break;        // diagonal cross
        default: on = true; break;
      }
      const std::uint32_t v = on ? ink : gap;
      std::memcpy(data + y * stride + x * 4, &v, 4);
    }
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // cairo locks a source pattern to the user space in effect when the source is set, which is why
  // the device matrix is set before cairo_set_source.
  setDeviceMatrix();  // the tile lies in device pixels whatever the mapping
  cairo_set_source(FCr, pattern);
  // The context keeps its own references to the pattern and the tile, so both local references are
  // released here.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void CairoDevice::fillAndStroke(bool fill, bool stroke) {
  const Brush& brush = state().brush;
  if (fill && brush.style != BrushStyle::null) {
    // The alternate fill mode maps onto cairo's even-odd rule.
    cairo_set_fill_rule(FCr, state().polyFillMode == PolyFillMode::winding ? CAIRO_FILL_RULE_WINDING
                                                                           : CAIRO_FILL_RULE_EVEN_ODD);
    if (brush.style == BrushStyle::hatched) {
      setHatchSource(brush);
    } else {
      setSource(brush.color);
    }
    // The path is preserved so the stroke can follow the fill.
    cairo_fill_preserve(FCr);
  }
  if (stroke) strokeCurrentPath();
  // The path is cleared in every case, so the next figure starts from nothing.
  cairo_new_path(FCr);
}

void CairoDevice::doFillRect(const Rect& r, ColorRef color) {
  // kNoColor fills nothing.
  if (color == kNoColor) return;
  prepare();
  setLogicalMatrix();
  cairo_new_path(FCr);
  // Right and bottom are exclusive, so width and height give exactly the filled area.
  cairo_rectangle(FCr, r.left, r.top, r.width(), r.height());
  setSource(color);
  cairo_fill(FCr);
  checkStatus();
}

void CairoDevice::figureRect(const Rect& r) { rectShape(FCr, r.left, r.top, r.right, r.bottom); }

// Box figures: the brush fills [l, r) × [t, b); a thin pen on an axis-aligned mapping outlines
// the pixels l … r−1 and t … b−1, as the platform does.
void CairoDevice::doRectangle(const Rect& r) {
  // Inside a path the figure only joins the path: the clip, the fill and the stroke all wait for
  // doPath.
  if (inPath()) {
    setLogicalMatrix();
    figureRect(r.normalized());
    return;
  }
  prepare();
  const Rect n = r.normalized();
  cairo_new_path(FCr);
  setLogicalMatrix();
  rectShape(FCr, n.left, n.top, n.right, n.bottom);
  // Fill and outline use separate paths because a thin outline is built in different coordinates
  // from the fill.
  fillAndStroke(true, false);
  const Pen& pen = state().pen;
  if (pen.style != PenStyle::null) {
    // With a thin pen on an axis-aligned mapping the outline is drawn one pixel in. Example: a
    // device box from 0 to 10 is stroked at 0.5 and 9.5 after the half-pixel shift, which covers
    // pixels 0 and 9 and stays inside the fill.
    if (pen.width == 0 && axisAligned()) {
      const Rect d = logicalToDevice(n);
      setDeviceMatrix();
      rectShape(FCr, d.left, d.top, d.right - 1, d.bottom - 1);
    } else {
      setLogicalMatrix();
      rectShape(FCr, n.left, n.top, n.right, n.bottom);
    }
    strokeCurrentPath();
  }
  checkStatus();
}

void CairoDevice::figureEllipse(const Rect& r) { ellipseShape(FCr, r.left, r.top, r.right, r.bottom); }

void CairoDevice::figureRoundRect(const Rect& r, Size corner) {
  roundRectShape(corner.cx, corner.cy)(FCr, r.left, r.top, r.right, r.bottom);
}

void CairoDevice::doEllipse(const Rect& r) {
  const Rect n = r.normalized();
  if (inPath()) {
    setLogicalMatrix();
    figureEllipse(n);
    return;
  }
  prepare();
  cairo_new_path(FCr);
  setLogicalMatrix();
  figureEllipse(n);
  fillAndStroke(true, false);
  if (state().pen.style != PenStyle::null) {
    if (state().pen.width == 0 && axisAligned()) {
      const Rect d = logicalToDevice(n);
      setDeviceMatrix();
      // The same inward outline as in doRectangle, so the thin outline stays inside the filled
      // ellipse.
      ellipseShape(FCr, d.left, d.top, d.right - 1, d.bottom - 1);
    } else {
      setLogicalMatrix();
      figureEllipse(n);
    }
    strokeCurrentPath();
  }
  checkStatus();
}

void CairoDevice::doRoundRect(const Rect& r, Size corner) {
  const Rect n = r.normalized();
  if (inPath()) {
    setLogicalMatrix();
    figureRoundRect(n, corner);
    return;
  }
  prepare();
  cairo_new_path(FCr);
  setLogicalMatrix();
  figureRoundRect(n, corner);
  fillAndStroke(true, false);
  if (state().pen.style != PenStyle::null) {
    if (state().pen.width == 0 && axisAligned()) {
      const Rect d = logicalToDevice(n);
      const XForm m = logicalToDeviceTransform();
      setDeviceMatrix();
      // Corner sizes are logical units. On an axis-aligned mapping, m11 and m22 are the whole
      // scale of each axis, so multiplying by them gives the corner size in device pixels.
      roundRectShape(corner.cx * std::fabs(m.m11), corner.cy * std::fabs(m.m22))(FCr, d.left, d.top, d.right - 1,
                                                                                 d.bottom - 1);
    } else {
      setLogicalMatrix();
      figureRoundRect(n, corner);
    }
    strokeCurrentPath();
  }
  checkStatus();
}

void CairoDevice::figureArc(ArcKind kind, const Rect& box, Point start, Point end) {
  const Rect n = box.normalized();
  const double rx = n.width() / 2.0, ry = n.height() / 2.0;
  // A box of no width or height draws no arc.
  if (rx <= 0 || ry <= 0) return;
  const double cx = n.left + rx, cy = n.top + ry;
  // Angles are taken on the unit circle that the ellipse is scaled from: each point's direction
  // from the centre, divided by the radii. The points need not lie on the ellipse.
  const double a0 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
  double a1 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
  // Counter-clockwise on a y-down page: decreasing angles; equal points make a full ellipse.
  if (a1 >= a0) a1 -= 2 * kPi;
  // Example: a start at angle 0 and an end at π/2 give a1 = π/2 − 2π = −3π/2, so the arc runs from
  // 0 down to −3π/2, three quarters of the way round.
  cairo_save(FCr);
  cairo_translate(FCr, cx, cy);
  cairo_scale(FCr, rx, ry);
  if (kind == ArcKind::pie) {
    // A pie starts at the centre, so a line joins the centre to the arc, and closing the path adds
    // the second radius.
    cairo_move_to(FCr, 0, 0);
  } else if (kind == ArcKind::arc || kind == ArcKind::chord) {
    // A new subpath starts the arc at its own start point, with no line joining it to an earlier
    // point.
    cairo_new_sub_path(FCr);
  }
  // arcTo continues from the current position with a line to the arc's start.
  cairo_arc_negative(FCr, 0, 0, 1, a0, a1);
  // A chord closes with the straight line between the arc's ends.
  if (kind == ArcKind::pie || kind == ArcKind::chord) cairo_close_path(FCr);
  // restore undoes the scale, while the arc stays in the path where it was drawn.
  cairo_restore(FCr);
}

void CairoDevice::doArc(ArcKind kind, const Rect& box, Point start, Point end) {
  if (inPath()) {
    setLogicalMatrix();
    figureArc(kind, box, start, end);
    return;
  }
  prepare();
  cairo_new_path(FCr);
  setLogicalMatrix();
  if (kind == ArcKind::arcTo) {
    // Outside a path, the path has just been cleared, so arcTo starts from the device's current
    // position itself.
    const Point cp = currentPosition();
    cairo_move_to(FCr, cp.x, cp.y);
  }
  figureArc(kind, box, start, end);
  // Chords and pies are filled and stroked; arc and arcTo are only stroked.
  fillAndStroke(kind == ArcKind::chord || kind == ArcKind::pie, true);
  checkStatus();
}

void CairoDevice::doMoveTo(Point p) {
  // Outside a path there is no cairo path to move within.
  if (!inPath()) return;
  setLogicalMatrix();
  cairo_move_to(FCr, p.x, p.y);
}

void CairoDevice::doLineTo(Point from, Point to) {
  setLogicalMatrix();
  if (inPath()) {
    // A line starts a new figure at its start point when the path has no current point; otherwise
    // it continues from cairo's current point.
    if (!cairo_has_current_point(FCr)) cairo_move_to(FCr, from.x, from.y);
    cairo_line_to(FCr, to.x, to.y);
    return;
  }
  prepare();
  setLogicalMatrix();
  cairo_new_path(FCr);
  cairo_move_to(FCr, from.x, from.y);
  cairo_line_to(FCr, to.x, to.y);
  strokeCurrentPath();
  checkStatus();
}

void CairoDevice::appendPoints(PolyKind kind, Point from, std::span<const Point> points, bool newFigure) {
  const bool continues = kind == PolyKind::polylineTo || kind == PolyKind::polyBezierTo;
  std::size_t i = 0;
  if (continues) {
    // The -To forms continue from the current point; at a new figure, or when there is no current
    // point, they start at from.
    if (newFigure || !cairo_has_current_point(FCr)) cairo_move_to(FCr, from.x, from.y);
  } else {
    // The other forms start at their first point, so the loops below begin at the second one.
    cairo_move_to(FCr, points[0].x, points[0].y);
    i = 1;
  }
  if (kind == PolyKind::polyBezier || kind == PolyKind::polyBezierTo) {
    // Each Bézier segment takes the three points after its start, and points that do not complete
    // a segment are skipped. Example: 6 points of a polyBezier draw one curve and leave the last
    // two unused.
    for (; i + 2 < points.size(); i += 3) {
      cairo_curve_to(FCr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    }
  } else {
    for (; i < points.size(); ++i) cairo_line_to(FCr, points[i].x, points[i].y);
  }
  if (kind == PolyKind::polygon) cairo_close_path(FCr);
}

void CairoDevice::doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) {
  setLogicalMatrix();
  if (inPath()) {
    std::size_t at = 0;
    // counts splits the points into figures: counts {3, 4} make points 0 to 2 one figure and
    // points 3 to 6 another. Inside a path, the -To forms keep going from the current point.
    for (std::uint32_t c : counts) {
      appendPoints(kind, from, points.subspan(at, c), false);
      at += c;
    }
    return;
  }
  prepare();
  setLogicalMatrix();
  cairo_new_path(FCr);
  std::size_t at = 0;
  for (std::uint32_t c : counts) {
    // Outside a path, each figure of a -To form starts again at from.
    appendPoints(kind, from, points.subspan(at, c), true);
    at += c;
  }
  // Only polygons are filled; every form is stroked.
  fillAndStroke(kind == PolyKind::polygon, true);
  checkStatus();
}

void CairoDevice::doSetPixel(Point p, ColorRef color) {
  if (color == kNoColor) return;
  prepare();
  const Point d = logicalToDevice(p);
  // A pixel is one device pixel, whatever the mapping and the pen.
  setDeviceMatrix();
  cairo_new_path(FCr);
  cairo_rectangle(FCr, d.x, d.y, 1, 1);
  setSource(color);
  cairo_fill(FCr);
}

void CairoDevice::doPath(PathOp op) {
  switch (op) {
    case PathOp::begin:
      // The clip is applied before the path starts, while there is no path under construction that
      // applyClip would have to carry over.
      applyClip();
      cairo_new_path(FCr);
      break;
    case PathOp::end: break;
    case PathOp::closeFigure: cairo_close_path(FCr); break;
    case PathOp::abort:
    // An aborted path and one turned into a clip leave no ink, so cairo's path is dropped.
    case PathOp::selectClip: cairo_new_path(FCr); break;
    case PathOp::stroke:
      prepare();
      strokeCurrentPath();
      break;
    case PathOp::fill:
      prepare();
      fillAndStroke(true, false);
      break;
    case PathOp::strokeAndFill:
      prepare();
      fillAndStroke(true, true);
      break;
  }
  checkStatus();
}

// --- Text -------------------------------------------------------------------------------------

cairo_font_face_t* CairoDevice::fontFace(const std::shared_ptr<const ResolvedFont>& font, std::size_t index) {
  // Each face index of a resolved font has its own FT face; an index whose face is missing yields
  // no cairo face, and doText skips its glyphs.
  FT_Face face = font->ftFace(index);
  if (!face) return nullptr;
  const bool bold = font->syntheticBold(), oblique = font->syntheticItalic();
  // The key combines the FT face with the synthetic bold and oblique bits, so the same face with
  // different synthesis gets separate cairo faces.
  const FaceKey key{face, (bold ? 1u : 0u) | (oblique ? 2u : 0u)};
  auto it = FFaces.find(key);
  if (it == FFaces.end()) {
    // cairo keeps its font faces, scaled fonts and glyph metrics in process-wide caches that
    // outlive this device and the fonts that measured the text (and the engine library itself,
    // which may be unloaded while cairo stays). Caches keyed by our FT_Face would hand a face
    // loaded later at a freed face's address the glyphs of whatever font lived there before, so
    // cairo opens the file itself and keys everything on the file and face index.
    const std::string file = font->fontFile(index);
    // Without a file cairo cannot open the face. Nothing is cached, so the next call tries again.
    if (file.empty()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, font->fontFileIndex(index));
    // Emboldening is part of the face cairo looks up, never set on a face it may share.
    if (bold) FcPatternAddBool(pattern, FC_EMBOLDEN, FcTrue);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(cf) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(cf);
      return nullptr;
    }
    // Slant is synthesised by cairo at draw time.
    if (oblique) cairo_ft_font_face_set_synthesize(cf, CAIRO_FT_SYNTHESIZE_OBLIQUE);
    // The entry keeps the ResolvedFont alive together with the cairo face, so the FT face used as
    // the key stays allocated while the entry exists.
    it = FFaces.emplace(key, std::make_pair(cf, font)).first;
  }
  return it->second.first;
}

void CairoDevice::doText(const TextRun& run) {
  prepare();
  setLogicalMatrix();
  const DeviceState& s = state();
  // When the page transform's m22 is negative, glyph cells extend towards larger y, so the ascent,
  // the height and the glyphs' down direction change sign.
  const double ySign = s.pageTransform().m22 < 0 ? -1.0 : 1.0;
  const TextMetrics& m = run.metrics;
  if (!inPath()) {
    // An opaque run rectangle is filled with the background colour; otherwise the opaque
    // background mode fills the text cell. Example: baseline 100, ascent 80 and height 100 give
    // the band from 20 to 120. The cell fill is skipped for rotated or empty text.
    if (run.rect && (run.options & TextOutOption::opaque) && s.bkColor != kNoColor) {
      cairo_new_path(FCr);
      cairo_rectangle(FCr, run.rect->left, run.rect->top, run.rect->width(), run.rect->height());
      setSource(s.bkColor);
      cairo_fill(FCr);
    } else if (s.bkMode == BkMode::opaque && s.bkColor != kNoColor && s.font.escapement == 0 && !run.text.empty()) {
      cairo_new_path(FCr);
      cairo_rectangle(FCr, run.baseline.x, run.baseline.y - ySign * m.ascent, run.width, ySign * m.height);
      setSource(s.bkColor);
      cairo_fill(FCr);
    }
  }
  const std::shared_ptr<const ResolvedFont> font = resolvedFont();
  // The background above is painted even when no usable font is found and no glyph is drawn.
  if (!font || run.text.empty() || font->faceCount() == 0 || !font->ftFace(0)) return;

  cairo_save(FCr);
  // The clip is set inside save and restore, so it ends with the run.
  if (run.rect && (run.options & TextOutOption::clipped) && !inPath()) {
    cairo_new_path(FCr);
    cairo_rectangle(FCr, run.rect->left, run.rect->top, run.rect->width(), run.rect->height());
    cairo_clip(FCr);
  }
  // Baseline direction and "down" of the glyphs in logical units; a y-up mapping keeps glyphs
  // upright on the device.
  const double angle = s.font.escapement / 10.0 * kPi / 180.0;
  // Example: escapement 900 (90°) on a y-down mapping gives a baseline direction of (0, −1), up
  // the page, and a down direction of (1, 0), to the right.
  const double dirX = std::cos(angle), dirY = -ySign * std::sin(angle);
  const double downX = std::sin(angle), downY = ySign * std::cos(angle);
  const double em = font->emSize();
  const double stretch = font->horizontalScale();  // a font width other than the face's own
  cairo_matrix_t fm;
  // The font matrix maps glyph space to logical units: x runs along the baseline, scaled by the em
  // and the width stretch; y runs down the glyph, scaled by the em only.
  cairo_matrix_init(&fm, dirX * em * stretch, dirY * em * stretch, downX * em, downY * em, 0, 0);

  // Pen position of each unit from the caller's advances.
  std::vector<double> unitX(run.text.size() + 1, 0);
  // unitX[i] is the sum of the advances of the units before i. Example: advances {10, 12} give 0,
  // 10, 22.
  for (std::size_t i = 0; i < run.text.size(); ++i) unitX[i + 1] = unitX[i] + run.advances[i];
  std::vector<double> unitY(run.text.size() + 1, 0);
  for (std::size_t i = 0; i < run.dy.size(); ++i) unitY[i + 1] = unitY[i] + run.dy[i];

  struct Placed {
    std::uint32_t glyph;
    std::uint32_t cluster;
    std::uint16_t face;
    double u, v;  // along the baseline, downwards
  };
  std::vector<Placed> placed;
  const bool glyphIndices = (run.options & TextOutOption::glyphIndex) != 0;
  if (glyphIndices) {
    // With glyph indices, each UTF-16 unit already is a glyph of face 0, placed at its unit's pen
    // position.
    for (std::size_t i = 0; i < run.text.size(); ++i) placed.push_back({run.text[i], std::uint32_t(i), 0, unitX[i], unitY[i]});
  } else {
    const GlyphRun gr = font->glyphRun(run.text);
    std::uint32_t lastCluster = UINT32_MAX;
    double within = 0;
    for (const ShapedGlyph& g : gr.glyphs) {
      // A cluster index past the text is held to the last unit. Glyphs of one cluster follow each
      // other by their own advances from the cluster's pen position. Example: glyphs with advances
      // 6 and 4 in a cluster at 30 sit at 30 and 36.
      const std::uint32_t c = std::min<std::uint32_t>(g.cluster, std::uint32_t(run.text.size() - 1));
      if (c != lastCluster) within = 0;
      placed.push_back({g.glyph, c, g.face, unitX[c] + within + g.xOffset, unitY[c] + g.yOffset});
      within += g.advance;
      lastCluster = c;
    }
  }

  setSource(s.textColor);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting is off so outlines are not snapped to the device grid and glyphs stay at the computed
  // positions.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, FSurfaceKind == SurfaceKind::image ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_font_options(FCr, options);
  cairo_font_options_destroy(options);

  // One show call per run of glyphs from the same face, with its share of the text.
  std::size_t begin = 0;
  while (begin < placed.size()) {
    // Glyphs are grouped into runs of consecutive glyphs from the same face, each drawn with that
    // face's cairo face.
    std::size_t end = begin + 1;
    while (end < placed.size() && placed[end].face == placed[begin].face) ++end;
    // A face cairo cannot open leaves its run undrawn, and the following runs are still drawn.
    cairo_font_face_t* face = fontFace(font, placed[begin].face);
    if (face) {
      std::vector<cairo_glyph_t> glyphs;
      glyphs.reserve(end - begin);
      for (std::size_t i = begin; i < end; ++i) {
        const Placed& p = placed[i];
        glyphs.push_back({p.glyph, run.baseline.x + dirX * p.u + downX * p.v, run.baseline.y + dirY * p.u + downY * p.v});
      }
      cairo_set_font_face(FCr, face);
      cairo_set_font_matrix(FCr, &fm);
      if (inPath()) {
        // Inside a path, the glyph outlines join the path to be filled or stroked later.
        cairo_glyph_path(FCr, glyphs.data(), static_cast<int>(glyphs.size()));
      } else {
        // Clusters tie the glyphs to their UTF-16 units, so a PDF reader extracts the text.
        bool monotonic = !glyphIndices;
        // Text clusters need glyphs whose cluster indices never go back in the text; glyph-index
        // runs carry no text to map.
        for (std::size_t i = begin + 1; i < end && monotonic; ++i) monotonic = placed[i].cluster >= placed[i - 1].cluster;
        // This run's text ends where the next face run begins, or at the end of the text.
        const std::size_t textEnd = end < placed.size() ? placed[end].cluster : run.text.size();
        if (monotonic && textEnd > placed[begin].cluster) {
          std::string utf8;
          std::vector<cairo_text_cluster_t> clusters;
          for (std::size_t i = begin; i < end;) {
            std::size_t j = i;
            while (j < end && placed[j].cluster == placed[i].cluster) ++j;
            // Example: clusters 0, 0, 1 over three units give glyphs 0 and 1 unit 0, and glyph 2
            // units 1 to 2; each cairo cluster records its UTF-8 byte count and its glyph count.
            const std::size_t unitsEnd = j < end ? placed[j].cluster : textEnd;
            const std::string piece = utf16ToUtf8(std::u16string_view(run.text).substr(placed[i].cluster, unitsEnd - placed[i].cluster));
            utf8 += piece;
            clusters.push_back({static_cast<int>(piece.size()), static_cast<int>(j - i)});
            i = j;
          }
          cairo_show_text_glyphs(FCr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                                 clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
        } else {
          // Otherwise the glyphs are shown without text attached.
          cairo_show_glyphs(FCr, glyphs.data(), static_cast<int>(glyphs.size()));
        }
      }
    }
    begin = end;
  }
  cairo_restore(FCr);
  checkStatus();
}

// --- Images, comments -------------------------------------------------------------------------

void CairoDevice::doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                               const OriginalImageData* original) {
  // Bitmaps add nothing to a path.
  if (inPath()) return;
  prepare();
  const bool alpha = bitmap.format == PixelFormat::bgra32Premultiplied;
  // Only the source part is copied, at four bytes per pixel. Formats without alpha become RGB24,
  // whose top byte cairo ignores.
  cairo_surface_t* img = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, src.width(), src.height());
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(img);
    return;  // too large for one surface: drawn as nothing, the device goes on
  }
  cairo_surface_flush(img);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  for (std::int32_t y = 0; y < src.height(); ++y) {
    // Rows are copied one by one because the bitmap's stride and the surface's stride may differ.
    std::memcpy(data + std::size_t(y) * std::size_t(stride),
                bitmap.pixels + std::size_t(src.top + y) * std::size_t(bitmap.stride) + std::size_t(src.left) * 4,
                std::size_t(src.width()) * 4);
  }
  cairo_surface_mark_dirty(img);
  // A PDF embeds the original JPEG bytes in place of the decoded pixels. cairo frees its copy
  // through the callback when the surface goes.
  if (original && FSurfaceKind == SurfaceKind::pdf && original->mimeType == "image/jpeg") {
    auto* copy = new std::vector<std::uint8_t>(original->bytes);
    cairo_surface_set_mime_data(img, CAIRO_MIME_TYPE_JPEG, copy->data(), copy->size(),
                                [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, copy);
    // The PDF surface writes the page's images when the page ends; a source freed before then
    // lost its file there as soon as another picture followed on the page.
    FPageImages.push_back(cairo_surface_reference(img));
  }
  setLogicalMatrix();
  cairo_translate(FCr, dest.left, dest.top);
  // The source part's pixel grid is scaled onto the destination. Example: 100 source pixels onto a
  // destination 200 units wide give a factor of 2.
  cairo_scale(FCr, double(dest.width()) / src.width(), double(dest.height()) / src.height());
  cairo_set_source_surface(FCr, img, 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(FCr);
  // Pad repeats the edge pixels, so filtering does not fade the border into transparency.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_new_path(FCr);
  cairo_rectangle(FCr, 0, 0, src.width(), src.height());
  cairo_fill(FCr);
  // The context's source holds its own reference, so the local one is released.
  cairo_surface_destroy(img);
  checkStatus();
}

std::unique_ptr<Device> CairoDevice::doCreateCompatible(Size size) const {
  // A compatible device is a raster device at this device's resolution; a size beyond the image
  // limits yields nullptr.
  DeviceOptions o;
  o.kind = DeviceKind::bitmap;
  o.dpiX = dpiX();
  o.dpiY = dpiY();
  o.size = size;
  try {
    return createImage(o, FFontsForCopies);
  } catch (const ELimitExceeded&) {
    return nullptr;
  }
}

bool CairoDevice::beginStructure(const std::string& tag, const std::string& attributes) {
  // Tags are written only to open, error-free PDF surfaces with a tag name; false tells the caller
  // that no tag was written.
  if (FSurfaceKind != SurfaceKind::pdf || FFinished || FCr == nullptr || tag.empty()) return false;
  if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS) return false;
  cairo_tag_begin(FCr, tag.c_str(), attributes.empty() ? nullptr : attributes.c_str());
  return checkStatus();
}

bool CairoDevice::endStructure(const std::string& tag) {
  if (FSurfaceKind != SurfaceKind::pdf || FFinished || FCr == nullptr || tag.empty()) return false;
  if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS) return false;
  cairo_tag_end(FCr, tag.c_str());
  return checkStatus();
}

void CairoDevice::doComment(std::span<const std::uint8_t> data) {
  // A hook that returns true takes the comment over. Otherwise PDF surfaces turn export records
  // into link annotations and named destinations, and other surfaces drop the comment.
  if (FCommentHook && FCommentHook(data)) return;
  if (FSurfaceKind != SurfaceKind::pdf) return;
  const std::optional<ExportRecord> r = parseExportRecord(data);
  // Data that does not parse as an export record, and structure records, add nothing here.
  if (!r || r->structure) return;
  // Hyperlink areas (device units) become link annotations, bookmarks named destinations.
  const double sx = 72.0 / dpiX(), sy = 72.0 / dpiY();
  const Rect box = r->rect.normalized();
  char geometry[160];
  // The link is given as x, y, width and height in points, and its URI is escaped with tagString.
  if (r->code == 501 && !r->payload.empty()) {
    std::snprintf(geometry, sizeof geometry, "rect=[%.2f %.2f %.2f %.2f] ", box.left * sx, box.top * sy, box.width() * sx,
                  box.height() * sy);
    const std::string attrs = std::string(geometry) + "uri='" + tagString(r->payload) + "'";
    cairo_tag_begin(FCr, CAIRO_TAG_LINK, attrs.c_str());
    cairo_tag_end(FCr, CAIRO_TAG_LINK);
  } else if ((r->code == 502 || r->code == 507) && !r->payload.empty()) {
    // The destination is named by the payload and placed at the box's top-left corner.
    std::snprintf(geometry, sizeof geometry, " x=%.2f y=%.2f", box.left * sx, box.top * sy);
    const std::string attrs = "name='" + tagString(r->payload) + "'" + geometry;
    cairo_tag_begin(FCr, CAIRO_TAG_DEST, attrs.c_str());
    cairo_tag_end(FCr, CAIRO_TAG_DEST);
  }
  // Errors raised by the tags become the device's failure state.
  checkStatus();
}

}  // namespace folion::platform::gfx
