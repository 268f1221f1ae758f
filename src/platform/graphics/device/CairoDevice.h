#pragma once
// The device on cairo: raster images (PNG, and the ARGB buffer an editor window blits), PDF with
// a size per page, and SVG. Device units are pixels at the device resolution; on PDF and SVG
// surfaces a pixel is 72/dpi points. The platform's drawing conventions are emulated: cosmetic
// pens one device pixel wide on pixel centres, right/bottom-exclusive fills, no antialiasing of
// lines and fills on raster surfaces, text placed glyph by glyph from the advances the caller
// measured, with the Unicode text attached so that PDF text can be extracted.

#include "platform/graphics/device/Device.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace folion::platform::gfx {

class CairoDevice final : public Device {
public:
  enum class SurfaceKind { image, pdf, svg };

  // A white ARGB image of options.size (at least 1 × 1). Kind defaults to screen. Raises
  // ELimitExceeded beyond the image limits of InputLimits::defaults(); createCompatible answers
  // nullptr there.
  static std::unique_ptr<CairoDevice> createImage(const DeviceOptions& options, FontMetricsProvider* fonts = nullptr);
  // PDF written to `path` when finished, or kept in memory (pdfBytes()) when `path` is empty.
  // options.size is the first page in device pixels.
  static std::unique_ptr<CairoDevice> createPdf(const std::string& path, const DeviceOptions& options,
                                                FontMetricsProvider* fonts = nullptr);
  static std::unique_ptr<CairoDevice> createSvg(const std::string& path, const DeviceOptions& options,
                                                FontMetricsProvider* fonts = nullptr);
  ~CairoDevice() override;

  SurfaceKind surfaceKind() const noexcept { return FSurfaceKind; }

  // Raster: the pixels (premultiplied B, G, R, A bytes), valid until the next drawing call.
  std::optional<BitmapView> pixels() const override;
  // Raster: the colour of one device pixel (0x00BBGGRR), kNoColor outside.
  ColorRef pixelAt(std::int32_t x, std::int32_t y) const;
  // Raster: writes a PNG file; raises EFileError when it cannot.
  void writePng(const std::string& path) const;

  // PDF: ends the current page and starts one of `size` device pixels.
  void newPage(Size size);
  // PDF and SVG: completes the file. Returns false (and the device fails) when cairo reports an
  // error. Drawing afterwards does nothing. The destructor finishes too, ignoring errors.
  bool finish();
  // PDF kept in memory: the file after finish().
  const std::vector<std::uint8_t>& pdfBytes() const noexcept { return FBytes; }

  // Comments drawn on this device go to `hook` first (in call order with the drawing); when it
  // answers true the device does nothing more with them. An engine that reads the export records
  // itself sets one; an empty function removes it.
  using CommentHook = std::function<bool(std::span<const std::uint8_t> data)>;
  void setCommentHook(CommentHook hook) { FCommentHook = std::move(hook); }

  // PDF: a logical-structure element around the drawing that follows (cairo's tag calls; tags
  // nest strictly, so the caller ends them in reverse order). False where the surface takes no
  // tags or cairo refused the name; the device stays usable either way.
  bool beginStructure(const std::string& tag, const std::string& attributes);
  bool endStructure(const std::string& tag);

protected:
  void doStateChanged(StateItem item) override;
  void doClipChanged() override;
  void doRestore(int level) override;
  void doFlush() override;
  void doFillRect(const Rect& r, ColorRef color) override;
  void doRectangle(const Rect& r) override;
  void doRoundRect(const Rect& r, Size corner) override;
  void doEllipse(const Rect& r) override;
  void doArc(ArcKind kind, const Rect& box, Point start, Point end) override;
  void doMoveTo(Point p) override;
  void doLineTo(Point from, Point to) override;
  void doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) override;
  void doSetPixel(Point p, ColorRef color) override;
  void doPath(PathOp op) override;
  void doText(const TextRun& run) override;
  void doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                    const OriginalImageData* original) override;
  std::unique_ptr<Device> doCreateCompatible(Size size) const override;
  void doComment(std::span<const std::uint8_t> data) override;

private:
  CairoDevice(SurfaceKind kind, const DeviceOptions& options, FontMetricsProvider* fonts);
  void attach(cairo_surface_t* surface);
  bool checkStatus();
  // Device pixels → surface units (points on PDF and SVG).
  void setDeviceMatrix();
  void setLogicalMatrix();
  void applyClip();
  void prepare();
  void setSource(ColorRef color);
  void setHatchSource(const Brush& brush);
  // Fills the current path with the brush and strokes it with the pen, as a closed figure.
  void fillAndStroke(bool fill, bool stroke);
  void strokeCurrentPath();
  bool axisAligned() const noexcept;
  void figureRect(const Rect& r);
  void figureEllipse(const Rect& r);
  void figureRoundRect(const Rect& r, Size corner);
  void figureArc(ArcKind kind, const Rect& box, Point start, Point end);
  void appendPoints(PolyKind kind, Point from, std::span<const Point> points, bool newFigure);
  void releasePageImages();
  cairo_font_face_t* fontFace(const std::shared_ptr<const ResolvedFont>& font, std::size_t index);

  SurfaceKind FSurfaceKind;
  FontMetricsProvider* FFontsForCopies;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCr = nullptr;
  bool FClipDirty = true;
  bool FFinished = false;
  std::string FPath;
  std::vector<std::uint8_t> FBytes;
  // One cairo face per FreeType face and synthetic style (bit 0 bold, bit 1 oblique), with a
  // resolved font that keeps the FreeType face, and so the key, alive.
  using FaceKey = std::pair<FT_Face, unsigned>;
  std::map<FaceKey, std::pair<cairo_font_face_t*, std::shared_ptr<const ResolvedFont>>> FFaces;
  // JPEG sources of the current page, kept until the page is written.
  std::vector<cairo_surface_t*> FPageImages;
  CommentHook FCommentHook;
};

}  // namespace folion::platform::gfx
