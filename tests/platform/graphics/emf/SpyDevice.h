/*
 * Logs each drawing call that reaches a device backend, after the player's mapping, as one text
 * line in lines. Rectangles, ellipses, fills, polygon points and bitmap destinations are converted
 * with logicalToDevice before printing, while rounded rectangles, arcs, lines and pixels log only
 * their name. Rectangles also keep the pen and brush current at that moment. Text keeps the full
 * logical-to-device transform, because its origin and advances are logged unmapped. Tests read the
 * public vectors directly after playback.
 */
#pragma once
// A device that logs what reaches the backend in device pixels, so that tests see the mapping
// the player set up rather than the logical coordinates it passed on.

#include "platform/graphics/device/Device.h"

#include <string>
#include <vector>

namespace folion::platform::gfx::test {

class SpyDevice final : public Device {
public:
  // A 96 dpi screen device with a size of 1000 × 1000.
  SpyDevice() : Device(DeviceOptions{DeviceKind::screen, 96, 96, {1000, 1000}}) {}

  std::vector<std::string> lines;
  std::vector<std::pair<Pen, Brush>> objectsAtRect;  // what each rectangle was drawn with
  std::vector<XForm> textTransforms;                 // logical → device at each text output

  static std::string text(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
  }

protected:
  void doFillRect(const Rect& r, ColorRef c) override { lines.push_back("FILL " + text(logicalToDevice(r)) + " " + std::to_string(c)); }
  void doRectangle(const Rect& r) override {
    objectsAtRect.emplace_back(pen(), brush());
    std::string line = "RECT " + text(logicalToDevice(r));
    // The clip is appended in its own coordinates, as stored in the state.
    if (state().clip) line += " clip " + text(state().clip->bounds());
    lines.push_back(line);
  }
  void doRoundRect(const Rect&, Size) override { lines.push_back("ROUNDRECT"); }
  void doEllipse(const Rect& r) override { lines.push_back("ELLIPSE " + text(logicalToDevice(r))); }
  void doArc(ArcKind, const Rect&, Point, Point) override { lines.push_back("ARC"); }
  void doMoveTo(Point) override {}
  void doLineTo(Point, Point) override { lines.push_back("LINE"); }
  void doPoly(PolyKind kind, Point, std::span<const Point> pts, std::span<const std::uint32_t> counts) override {
    std::string line = "POLY " + std::to_string(static_cast<int>(kind)) + " n=" + std::to_string(pts.size()) +
                       " figures=" + std::to_string(counts.size());
    for (Point p : pts) {
      const Point d = logicalToDevice(p);
      line += " " + std::to_string(d.x) + "," + std::to_string(d.y);
    }
    lines.push_back(line);
  }
  void doSetPixel(Point, ColorRef) override { lines.push_back("PIXEL"); }
  void doPath(PathOp op) override { lines.push_back("PATH " + std::to_string(static_cast<int>(op))); }
  void doText(const TextRun& run) override {
    textTransforms.push_back(logicalToDeviceTransform());
    std::string line = "TEXT ";
    // Characters outside ASCII become '?' so the line stays plain text.
    for (char16_t c : run.text) line += static_cast<char>(c < 128 ? c : '?');
    line += " at " + std::to_string(run.origin.x) + "," + std::to_string(run.origin.y) + " dx";
    for (std::int32_t a : run.advances) line += " " + std::to_string(a);
    line += " font " + font().faceName + " " + std::to_string(font().height);
    lines.push_back(line);
  }
  void doDrawBitmap(const BitmapView& b, const Rect& dest, const Rect& src, const OriginalImageData*) override {
    std::uint32_t first = 0;
    // Reads the first source pixel as four bytes at its row and column, with the last byte in
    // memory as the highest: bytes 33 22 11 FF give 0xFF112233, which is printed in decimal.
    for (int i = 3; i >= 0; --i) first = (first << 8) | b.pixels[std::size_t(src.top) * std::size_t(b.stride) + std::size_t(src.left) * 4 + std::size_t(i)];
    lines.push_back("BITMAP " + std::to_string(b.width) + "x" + std::to_string(b.height) + " dest " +
                    text(logicalToDevice(dest)) + " src " + text(src) + " first " + std::to_string(first));
  }
  void doComment(std::span<const std::uint8_t> data) override {
    // The comment payload is logged as raw characters.
    lines.push_back("COMMENT " + std::string(reinterpret_cast<const char*>(data.data()), data.size()));
  }
};

}  // namespace folion::platform::gfx::test
