#pragma once
// A device that draws nothing and keeps the bounding box, in device pixels, of everything that
// would leave ink: figures widened by the pen, text cells, bitmaps, pixels, each cut by the clip
// region. "Nothing is painted outside the page" becomes one comparison in a test.

#include "platform/graphics/device/Device.h"

#include <optional>

namespace folion::platform::gfx {

class BoundsDevice : public Device {
public:
  explicit BoundsDevice(const DeviceOptions& options = {}, FontMetricsProvider* fonts = nullptr);

  // Empty until something is drawn.
  std::optional<Rect> inkBounds() const noexcept { return FBounds; }
  void reset() noexcept { FBounds.reset(); }

protected:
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
  void doComment(std::span<const std::uint8_t> data) override;

private:
  // Device box of a logical box; `stroked` widens it by the pen.
  void addLogical(const Rect& logical, bool stroked);
  void addDevice(Rect device);
  Rect pointsBox(std::span<const Point> points) const;

  std::optional<Rect> FBounds;
  std::optional<Rect> FPath;  // device box of the path being built, widened by the pen
};

}  // namespace folion::platform::gfx
