#pragma once
// A device that keeps the bounding box, in device pixels, of everything that would leave ink:
// figures widened by the pen, text cells, gradients, bitmaps, pixels, each cut by the clip
// region. "Nothing is painted outside the page" becomes one comparison in a test. It draws
// nothing itself and passes everything on to its targets, if it has any (bounds while drawing).

#include "platform/graphics/device/PassThroughDevice.h"

#include <optional>
#include <vector>

namespace folion::platform::gfx {

class BoundsDevice : public PassThroughDevice {
public:
  explicit BoundsDevice(const DeviceOptions& options = {}, FontMetricsProvider* fonts = nullptr,
                        std::vector<Device*> targets = {});

  // Empty until something is drawn.
  std::optional<Rect> inkBounds() const noexcept { return FBounds; }
  void reset() noexcept { FBounds.reset(); }

protected:
  void doFillRect(const Rect& r, ColorRef color) override;
  void doRectangle(const Rect& r) override;
  void doRoundRect(const Rect& r, Size corner) override;
  void doEllipse(const Rect& r) override;
  void doArc(ArcKind kind, const Rect& box, Point start, Point end) override;
  void doLineTo(Point from, Point to) override;
  void doPoly(PolyKind kind, Point from, std::span<const Point> points, std::span<const std::uint32_t> counts) override;
  void doSetPixel(Point p, ColorRef color) override;
  void doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) override;
  void doPath(PathOp op) override;
  void doText(const TextRun& run) override;
  void doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                    const OriginalImageData* original) override;

private:
  // Device box of a logical box; `stroked` widens it by the pen.
  void addLogical(const Rect& logical, bool stroked);
  void addDevice(Rect device);

  std::optional<Rect> FBounds;
  std::optional<Rect> FPath;  // device box of the path being built, widened by the pen
};

}  // namespace folion::platform::gfx
