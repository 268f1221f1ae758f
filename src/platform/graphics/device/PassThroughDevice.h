#pragma once
// A device that hands every operation on to other devices: the base of backends that watch or
// split drawing. On its own it is a tee (TeeDevice); a decorator derives from it and overrides
// only the primitives it looks at, calling the base to pass them on. It keeps the state machine;
// targets receive the same calls with the same arguments, text with the advances this device
// measured. Targets start at save level 0 and outlive the device; with none it draws nothing.

#include "platform/graphics/device/Device.h"

#include <vector>

namespace folion::platform::gfx {

class PassThroughDevice : public Device {
public:
  PassThroughDevice(const DeviceOptions& options, std::vector<Device*> targets, FontMetricsProvider* fonts = nullptr);

  const std::vector<Device*>& targets() const noexcept { return FTargets; }

protected:
  void doStateChanged(StateItem item) override;
  void doClipChanged() override;
  void doSave(int newLevel) override;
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
  void doGradientFill(const Rect& r, ColorRef from, ColorRef to, bool vertical) override;
  void doPath(PathOp op) override;
  void doText(const TextRun& run) override;
  void doDrawBitmap(const BitmapView& bitmap, const Rect& dest, const Rect& src,
                    const OriginalImageData* original) override;
  void doBitBlt(const Device& source, const Rect& srcRect, Point dest) override;
  void doComment(std::span<const std::uint8_t> data) override;

private:
  std::vector<Device*> FTargets;
};

}  // namespace folion::platform::gfx
