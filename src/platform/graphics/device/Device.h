#pragma once
// The device context: one backend-neutral state machine (mapping, world transform, clip, selected
// objects, colours, modes, save levels) in front of a backend that draws. The public calls are
// non-virtual: they check arguments and state once for every backend, keep the state, and hand
// the backend primitives in logical units together with the resolved state (logical → device
// transform, device clip region). Drawing calls never throw for bad arguments: like the
// platform calls they stand in for, they refuse them (return false or draw nothing), among them
// every coordinate beyond ±kMaxLogicalCoord.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/device/ClipRegion.h"
#include "platform/graphics/device/DeviceState.h"
#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/fonts/FontMetricsProvider.h"
#include "platform/graphics/images/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {

class Device;

// Options of extTextOut; values of the metafile format.
namespace TextOutOption {
inline constexpr std::uint32_t opaque = 0x0002;
inline constexpr std::uint32_t clipped = 0x0004;
inline constexpr std::uint32_t glyphIndex = 0x0010;
inline constexpr std::uint32_t rtlReading = 0x0080;
inline constexpr std::uint32_t pdy = 0x2000;  // advances come as (dx, dy) pairs
}  // namespace TextOutOption

// modifyWorldTransform modes; values of the metafile format.
enum class WorldTransformMode : std::int32_t { identity = 1, leftMultiply = 2, rightMultiply = 3, set = 4 };

// What changed in the state; the backend reads the new value from state().
enum class StateItem {
  mapMode, windowOrg, windowExt, viewportOrg, viewportExt, graphicsMode, worldTransform,
  font, pen, brush, textColor, bkColor, bkMode, rop2, textAlign, polyFillMode, miterLimit,
};

enum class ArcKind { arc, arcTo, chord, pie };
enum class PolyKind { polyline, polylineTo, polygon, polyBezier, polyBezierTo };
enum class PathOp { begin, end, closeFigure, abort, stroke, fill, strokeAndFill, selectClip };

// 32 bits per pixel, bytes B, G, R, A in memory (the native ARGB word of a little-endian machine).
enum class PixelFormat { bgra32Premultiplied, bgrx32 };

// Pixels owned by someone else, valid for the duration of a call.
struct BitmapView {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;  // bytes from one row to the next, top row first
  PixelFormat format = PixelFormat::bgrx32;
  const std::uint8_t* pixels = nullptr;
  bool isValid() const noexcept;
};

// The pixels of a decoded image (valid while the image lives unchanged).
BitmapView viewOf(const Image& image) noexcept;

// The encoded file an image was decoded from, so that a PDF backend can embed it unchanged.
struct OriginalImageData {
  std::string mimeType;  // "image/jpeg" or "image/png"
  std::vector<std::uint8_t> bytes;
};

// One text output as the backend receives it. Coordinates are logical.
struct TextRun {
  Point origin;                          // as given (or the current position with updateCP)
  PointF baseline;                       // left end of the baseline after alignment
  std::uint32_t align = 0;               // the text alignment in force
  std::uint32_t options = 0;             // TextOutOption flags
  std::optional<Rect> rect;              // opaque or clip rectangle
  std::u16string text;                   // UTF-16 units, or glyph indices with glyphIndex
  std::vector<std::int32_t> advances;    // one per unit
  std::vector<std::int32_t> dy;          // one per unit with pdy, else empty
  std::int32_t width = 0;                // sum of advances
  TextMetrics metrics;                   // of the selected font
};

// Something that plays itself onto a device (an enhanced metafile). Kept abstract here so that
// the metafile library builds on the device and not the other way round.
class MetafileSource {
public:
  virtual ~MetafileSource() = default;
  // Plays into dest (logical units of `device`); the device state is saved around the call.
  virtual void playInto(Device& device, const Rect& dest) const = 0;
};

struct DeviceOptions {
  DeviceKind kind = DeviceKind::screen;
  std::int32_t dpiX = 96;  // 0 = 96
  std::int32_t dpiY = 96;  // 0 = 96
  Size size;               // surface in device pixels; 0 = unbounded
};

class Device {
public:
  virtual ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // --- Destination ----------------------------------------------------------------------------
  DeviceKind kind() const noexcept { return FOptions.kind; }
  std::int32_t dpiX() const noexcept { return FOptions.dpiX; }
  std::int32_t dpiY() const noexcept { return FOptions.dpiY; }
  // Surface size in device pixels (0 = unbounded).
  Size size() const noexcept { return FOptions.size; }
  // Draws what is pending. A device that failed stays failed: it draws nothing more.
  void flush();
  bool failed() const noexcept { return !FError.empty(); }
  // The handle that crosses the library boundary, and the device behind such a handle
  // (nullptr for anything that is not a live device handle).
  FolionDeviceHandle handle() const noexcept { return FHandle.handle(); }
  static Device* fromHandle(const void* handle) noexcept { return DeviceAnchor::fromHandle(handle); }
  const std::string& error() const noexcept { return FError; }

  // Text measuring (selectFont, textMetrics, extents, placement) asks this provider; without one
  // metrics are zero. The provider outlives the device.
  void setFontProvider(FontMetricsProvider* provider) noexcept { FFonts = provider; }
  FontMetricsProvider* fontProvider() const noexcept { return FFonts; }

  // --- Save levels ----------------------------------------------------------------------------
  // Returns the new level (1 for the first save), 0 when the nesting limit is reached or the
  // saved levels together would hold more than kMaxSavedClipRects clip rectangles.
  static constexpr std::size_t kMaxSavedClipRects = 1 << 20;
  int save();
  // level > 0: back to the state saved by the save that returned `level`; level < 0: that many
  // levels back. Refuses 0, levels that do not exist and, while a metafile plays, the levels
  // saved before it started.
  bool restore(int level = -1);
  int saveLevel() const noexcept { return static_cast<int>(FStack.size()); }
  const DeviceState& state() const noexcept { return FState; }

  // --- Mapping --------------------------------------------------------------------------------
  // Fixed modes (text, lometric, …) set both extents; isotropic and anisotropic keep them.
  void setMapMode(MapMode mode);
  MapMode mapMode() const noexcept { return FState.mapMode; }
  void setWindowOrg(Point p);
  void setViewportOrg(Point p);
  // Ignored outside isotropic/anisotropic; a zero extent is refused.
  bool setWindowExt(Size s);
  bool setViewportExt(Size s);
  void offsetWindowOrg(std::int32_t dx, std::int32_t dy);
  void offsetViewportOrg(std::int32_t dx, std::int32_t dy);
  bool scaleWindowExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum, std::int32_t yDenom);
  bool scaleViewportExt(std::int32_t xNum, std::int32_t xDenom, std::int32_t yNum, std::int32_t yDenom);
  Point windowOrg() const noexcept { return FState.windowOrg; }
  Size windowExt() const noexcept { return FState.windowExt; }
  Point viewportOrg() const noexcept { return FState.viewportOrg; }
  Size viewportExt() const noexcept { return FState.viewportExt; }

  // Compatible mode refuses a world transform; going back to compatible resets it to identity.
  bool setGraphicsMode(GraphicsMode mode);
  GraphicsMode graphicsMode() const noexcept { return FState.graphicsMode; }
  // Refused in compatible mode and for singular or non-finite transforms.
  bool setWorldTransform(const XForm& m);
  bool modifyWorldTransform(const XForm& m, WorldTransformMode mode);
  XForm worldTransform() const noexcept { return FState.world; }

  XForm logicalToDeviceTransform() const noexcept { return FState.logicalToDevice(); }
  Point logicalToDevice(Point p) const noexcept;
  Point deviceToLogical(Point p) const noexcept;
  PointF logicalToDevice(PointF p) const noexcept;
  // Bounding box of the mapped rectangle (normalised).
  Rect logicalToDevice(const Rect& r) const noexcept;
  Rect deviceToLogical(const Rect& r) const noexcept;

  // --- Clipping -------------------------------------------------------------------------------
  // Rectangles are logical; the region is kept in device pixels. Each returns false when the
  // region would grow beyond ClipRegion::kMaxRects (the region stays as it was).
  bool intersectClipRect(const Rect& r);
  bool excludeClipRect(const Rect& r);
  bool setClipRect(const Rect& r);
  void resetClip();
  // Region in device pixels, combined with the current one (metafile clip records).
  bool selectClipRegion(const ClipRegion& deviceRegion, RegionMode mode);
  bool offsetClipRegion(std::int32_t dx, std::int32_t dy);
  // Logical bounding box of the clip region; the surface (or an empty rect when unbounded)
  // without one.
  Rect clipBox() const noexcept;
  bool hasClip() const noexcept { return FState.clip.has_value(); }
  // Device region in force: the clip region, else the surface.
  std::optional<ClipRegion> effectiveClip() const;

  // --- Objects, colours, modes ----------------------------------------------------------------
  void selectPen(const Pen& pen);
  void selectBrush(const Brush& brush);
  // Takes effect for text measuring and output; the font provider resolves it.
  void selectFont(const LogicalFont& font);
  const Pen& pen() const noexcept { return FState.pen; }
  const Brush& brush() const noexcept { return FState.brush; }
  const LogicalFont& font() const noexcept { return FState.font; }
  void setTextColor(ColorRef c);
  void setBkColor(ColorRef c);
  void setBkMode(BkMode m);
  void setROP2(Rop2 r);
  void setTextAlign(std::uint32_t align);
  void setPolyFillMode(PolyFillMode m);
  void setMiterLimit(std::int32_t limit);
  ColorRef textColor() const noexcept { return FState.textColor; }
  ColorRef bkColor() const noexcept { return FState.bkColor; }
  BkMode bkMode() const noexcept { return FState.bkMode; }
  Rop2 rop2() const noexcept { return FState.rop2; }
  std::uint32_t textAlign() const noexcept { return FState.textAlign; }
  PolyFillMode polyFillMode() const noexcept { return FState.polyFillMode; }

  // --- Primitives (logical units) -------------------------------------------------------------
  // Right/bottom exclusive; an empty rectangle draws nothing.
  void fillRect(const Rect& r, ColorRef color);
  // Outline with the pen, inside with the brush.
  void rectangle(const Rect& r);
  void roundRect(const Rect& r, Size corner);
  void ellipse(const Rect& r);
  void arc(const Rect& box, Point start, Point end);
  void arcTo(const Rect& box, Point start, Point end);
  void chord(const Rect& box, Point start, Point end);
  void pie(const Rect& box, Point start, Point end);
  void moveTo(Point p);
  void lineTo(Point p);
  Point currentPosition() const noexcept { return FState.currentPosition; }
  // Each refuses fewer points than the figure needs.
  void polyline(std::span<const Point> points);
  void polylineTo(std::span<const Point> points);
  void polygon(std::span<const Point> points);
  // 3n + 1 points (polyBezier) or 3n points continuing from the current position (polyBezierTo).
  void polyBezier(std::span<const Point> points);
  void polyBezierTo(std::span<const Point> points);
  // counts[i] points per figure; refused when the counts do not add up to points.size().
  void polyPolygon(std::span<const Point> points, std::span<const std::uint32_t> counts);
  void polyPolyline(std::span<const Point> points, std::span<const std::uint32_t> counts);
  void setPixel(Point p, ColorRef color);
  // Bands of colour from `from` to `to`, left → right or top → bottom.
  void gradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical);

  // Paths: between beginPath and endPath the figures above build the path instead of drawing.
  void beginPath();
  void endPath();
  void closeFigure();
  void abortPath();
  void strokePath();
  void fillPath();
  void strokeAndFillPath();
  // Clips to the bounding box of the path (combined with `mode`) and discards the path.
  bool selectClipPath(RegionMode mode);
  bool inPath() const noexcept { return FInPath; }

  // --- Text -----------------------------------------------------------------------------------
  // Text of at most kMaxTextUnits units per call; longer runs are refused.
  static constexpr std::size_t kMaxTextUnits = 10000;
  void textOut(Point p, std::u16string_view text);
  // advances: one per unit (two per unit with TextOutOption::pdy), logical; empty = measured.
  // With TextOutOption::glyphIndex, `text` holds glyph indices and advances must be given.
  bool extTextOut(Point p, std::uint32_t options, const Rect* rect, std::u16string_view text,
                  std::span<const std::int32_t> advances = {});
  TextMetrics textMetrics() const;
  Size textExtent(std::u16string_view text) const;
  // Cumulative x after each unit (extent of text[0..i]); size = text.size(). Measuring calls
  // look at the first kMaxTextUnits units only.
  std::vector<std::int32_t> partialExtents(std::u16string_view text) const;
  // Visual order, advances, glyphs and carets of one run (PlacementFlags).
  CharacterPlacement characterPlacement(std::u16string_view text, std::uint32_t flags) const;
  // The selected font as the provider resolved it; nullptr without a provider.
  std::shared_ptr<const ResolvedFont> resolvedFont() const;

  // --- Images, metafiles, comments ------------------------------------------------------------
  // The encoded bytes of the image drawn next (pass-through into PDF); cleared by drawBitmap.
  void attachOriginalImageData(OriginalImageData data);
  // StretchDIBits semantics: src (clipped to the bitmap) scaled into dest; alpha blended when the
  // format carries it.
  void drawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src);
  void drawBitmap(const BitmapView& bitmap, const Rect& dest);
  // A decoded image; its PNG or JPEG file travels along for pass-through.
  void drawImage(const Image& image, const Rect& dest, const Rect& src);
  void drawImage(const Image& image, const Rect& dest);
  // A device of the same backend for double buffering; nullptr when the backend has none.
  std::unique_ptr<Device> createCompatible(Size size) const;
  // Pixels of a raster device; none for vector and recording devices.
  virtual std::optional<BitmapView> pixels() const { return std::nullopt; }
  // Copies srcRect (device pixels of `source`) to dest at its size.
  void bitBlt(const Device& source, const Rect& srcRect, Point dest);
  void drawMetafile(const MetafileSource& metafile, const Rect& dest);
  // A metafile comment: opaque bytes the destination may interpret (export records, see
  // ExportRecord.h).
  void comment(std::span<const std::uint8_t> data);

protected:
  explicit Device(const DeviceOptions& options);

  // A backend that cannot go on (surface error, full disk) calls this; later calls draw nothing.
  void setFailed(std::string message);

  // Every primitive below arrives only while the device has not failed, with arguments checked.
  // In a path (inPath()) figures add to the path instead of drawing.
  virtual void doStateChanged(StateItem) {}
  virtual void doClipChanged() {}
  virtual void doSave(int /*newLevel*/) {}
  // After the state was restored; `level` is the level now in force.
  virtual void doRestore(int /*level*/) {}
  virtual void doFlush() {}
  virtual void doFillRect(const Rect& r, ColorRef color) = 0;
  virtual void doRectangle(const Rect& r) = 0;
  virtual void doRoundRect(const Rect& r, Size corner) = 0;
  virtual void doEllipse(const Rect& r) = 0;
  virtual void doArc(ArcKind kind, const Rect& box, Point start, Point end) = 0;
  virtual void doMoveTo(Point p) = 0;
  virtual void doLineTo(Point from, Point to) = 0;
  // counts has one entry per figure; for the "To" kinds the figure starts at `from`.
  virtual void doPoly(PolyKind kind, Point from, std::span<const Point> points,
                      std::span<const std::uint32_t> counts) = 0;
  virtual void doSetPixel(Point p, ColorRef color) = 0;
  virtual void doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical);
  virtual void doPath(PathOp op) = 0;
  virtual void doText(const TextRun& run) = 0;
  virtual void doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                            const OriginalImageData* original) = 0;
  virtual std::unique_ptr<Device> doCreateCompatible(Size) const { return nullptr; }
  // Called when `source` has no pixels of its own; the default draws nothing.
  virtual void doBitBlt(const Device& source, const Rect& srcRect, Point dest);
  // The default saves, plays the metafile and restores.
  virtual void doDrawMetafile(const MetafileSource& metafile, const Rect& dest);
  virtual void doComment(std::span<const std::uint8_t> data) = 0;

private:
  using DeviceAnchor = HandleAnchor<Device, FOLION_HANDLE_MAGIC_DEVICE>;
  bool drawing() const noexcept { return FError.empty(); }
  void changed(StateItem item);
  void setExtentsForMode();
  void adjustIsotropic();
  bool combineClip(const ClipRegion& region, RegionMode mode);
  ClipRegion deviceRegion(const Rect& logical) const;
  void growPathBounds(const Rect& logical);
  void growPathBounds(std::span<const Point> points);
  void poly(PolyKind kind, std::span<const Point> points, std::span<const std::uint32_t> counts);
  void arcFigure(ArcKind kind, const Rect& box, Point start, Point end);

  DeviceOptions FOptions;
  DeviceState FState;
  std::vector<DeviceState> FStack;
  std::uint32_t FMaxSaveDepth;
  std::size_t FSavedClipRects = 0;
  int FRestoreFloor = 0;  // saved states below this index stay (a metafile plays above them)
  FontMetricsProvider* FFonts = nullptr;
  std::string FError;
  bool FInPath = false;
  std::optional<Rect> FPathBounds;  // device pixels
  std::optional<OriginalImageData> FOriginal;
  mutable std::shared_ptr<const ResolvedFont> FResolved;
  mutable LogicalFont FResolvedKey;
  mutable const FontMetricsProvider* FResolvedBy = nullptr;
  DeviceAnchor FHandle{this};
};

}  // namespace folion::platform::gfx
