#pragma once
// A device that draws nothing and writes one normalised line per operation: the trace that
// tests of layout and painting compare instead of pixels. Coordinates are logical integers,
// transforms have four decimals, colours are #rrggbb, lines are indented two spaces per save
// level. Metrics come from the injected font provider (a fixed-metrics one in tests).
//
//   SAVE 1
//     MAPMODE anisotropic
//     TEXT 10 20 left|top "Arial" -13 #000000 "abc" dx[7 7 7]
//     CMT 3014 id=5 parent=0 tag=P kind=8 style=""
//   RESTORE 0

#include "platform/graphics/device/Device.h"

#include <string>
#include <vector>

namespace folion::platform::gfx {

class RecordingDevice : public Device {
public:
  explicit RecordingDevice(const DeviceOptions& options = {}, FontMetricsProvider* fonts = nullptr);

  const std::vector<std::string>& lines() const noexcept { return FLines; }
  // All lines, each ended by '\n'.
  std::string text() const;
  void clear() { FLines.clear(); }
  // State changes (mapping, objects, colours, modes, clip) are logged unless switched off, for
  // tests that look at the drawing only.
  void setLogState(bool on) noexcept { FLogState = on; }

  // Text forms used in the trace, for tests that build expected lines.
  static std::string colorText(ColorRef c);
  static std::string alignText(std::uint32_t align);
  static std::string quoted(std::u16string_view text);
  static std::string quotedBytes(std::string_view bytes);
  static std::string number(double v);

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
  std::unique_ptr<Device> doCreateCompatible(Size size) const override;
  void doBitBlt(const Device& source, const Rect& srcRect, Point dest) override;
  void doDrawMetafile(const MetafileSource& metafile, const Rect& dest) override;
  void doComment(std::span<const std::uint8_t> data) override;

private:
  void log(std::string line);
  void logState(std::string line);

  FontMetricsProvider* FFontsForCopies;
  std::vector<std::string> FLines;
  bool FLogState = true;
};

}  // namespace folion::platform::gfx
