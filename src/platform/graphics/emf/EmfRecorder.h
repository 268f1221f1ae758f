#pragma once
// A device that writes an enhanced metafile: every state change and primitive becomes the record
// of the published format that the platform's own metafile device would write, so that the
// result plays back in this player and in any other reader (the PDF engine among them).
// Coordinates stay logical; the reference device is the recorder's surface. finish() ends the
// recording and returns the metafile with its header (bounds, frame, reference device) filled in.

#include "platform/graphics/device/Device.h"
#include "platform/graphics/emf/Metafile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folion::platform::gfx {

struct EmfRecorderOptions {
  Size size{816, 1056};  // reference device in pixels; must not be empty
  std::int32_t dpiX = 96;
  std::int32_t dpiY = 96;
  std::optional<Rect> frame;  // picture frame in 0.01 mm; the whole reference device by default
  std::u16string description;
};

class EmfRecorder final : public Device {
public:
  explicit EmfRecorder(const EmfRecorderOptions& options = {});
  ~EmfRecorder() override;

  // Writes the end-of-file record and returns the metafile; the device draws nothing afterwards.
  Metafile finish();

protected:
  void doStateChanged(StateItem item) override;
  void doClipChanged() override;
  void doSave(int newLevel) override;
  void doRestore(int level) override;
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
  void doComment(std::span<const std::uint8_t> data) override;

private:
  // Handles of the pen, brush and font selected at one save level (0 = the stock object).
  struct Selection {
    std::uint32_t pen = 0, brush = 0, font = 0;
  };

  std::size_t begin(EmfRecordType type);
  void end(std::size_t start);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void u16(std::uint16_t v);
  void f32(float v);
  void rect(const Rect& r);
  void point(Point p) { i32(p.x); i32(p.y); }
  void bytes(const void* data, std::size_t size);
  void pad();
  void simple(EmfRecordType type, std::initializer_list<std::int32_t> values);

  std::uint32_t newHandle();
  void select(std::uint32_t handle);
  void deleteHandle(std::uint32_t handle);
  void replaceSelected(std::uint32_t& slot, std::uint32_t handle, std::uint32_t stock);
  void writePen();
  void writeBrush();
  void writeFont();
  void touch(const Rect& logical);
  void touch(std::span<const Point> points);

  EmfRecorderOptions FRecOptions;
  std::string FBody;  // records after the header
  std::uint32_t FRecordCount = 0;
  std::vector<bool> FHandleUsed;  // index = handle
  std::uint32_t FMaxHandle = 0;
  Selection FSelected;
  std::vector<Selection> FSelectionStack;
  std::vector<std::uint32_t> FDeferredDeletes;  // replaced objects a saved level may still select
  std::optional<Rect> FBounds;   // device pixels, right/bottom exclusive
  bool FFinished = false;
};

}  // namespace folion::platform::gfx
