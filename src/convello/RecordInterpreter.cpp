#include "convello/RecordInterpreter.h"

#include "convello/ConvelloEngine.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/emf/Metafile.h"

#include <algorithm>
#include <cmath>

namespace folion::convello {

using platform::gfx::Rect;

RecordInterpreter::RecordInterpreter(ConvelloEngine& engine, const platform::gfx::Metafile& metafile, const Rect& dest)
    : FEngine(engine) {
  const platform::gfx::RectD frame = metafile.frameInDevicePixels();
  const double fw = frame.width() != 0 ? frame.width() : 1, fh = frame.height() != 0 ? frame.height() : 1;
  FMap.m11 = dest.width() / fw;
  FMap.m22 = dest.height() / fh;
  FMap.dx = dest.left - frame.left * FMap.m11;
  FMap.dy = dest.top - frame.top * FMap.m22;
  const platform::gfx::MetafileHeader& h = metafile.header();
  if (h.millimeters.cx > 0 && h.millimeters.cy > 0) {
    FPointsToPixelsX = h.device.cx / (h.millimeters.cx / 25.4) / 72.0;
    FPointsToPixelsY = h.device.cy / (h.millimeters.cy / 25.4) / 72.0;
  }
}

Rect RecordInterpreter::toPage(double left, double top, double right, double bottom) const noexcept {
  const platform::gfx::PointF a = FMap.apply({left, top}), b = FMap.apply({right, bottom});
  return Rect{static_cast<std::int32_t>(std::lround(std::min(a.x, b.x))),
              static_cast<std::int32_t>(std::lround(std::min(a.y, b.y))),
              static_cast<std::int32_t>(std::lround(std::max(a.x, b.x))),
              static_cast<std::int32_t>(std::lround(std::max(a.y, b.y)))};
}

void RecordInterpreter::onComment(std::size_t, std::span<const std::uint8_t> data) {
  const std::optional<platform::gfx::ExportRecord> r = platform::gfx::parseExportRecord(data);
  if (!r) return;
  const Rect box = r->rect.normalized();
  switch (r->code) {
    case 2501:  // link area in points: independent of the recording device
      if (r->payload.empty()) return;
      FEngine.addLink(toPage(box.left * FPointsToPixelsX, box.top * FPointsToPixelsY, box.right * FPointsToPixelsX,
                             box.bottom * FPointsToPixelsY),
                      r->payload);
      FLastPointLink = r->payload;
      return;
    case 501:  // the same area in device units; the twin of a 2501 just read is not a second link
      if (r->payload.empty()) return;
      if (FLastPointLink == r->payload) {
        FLastPointLink.clear();
        return;
      }
      FEngine.addLink(toPage(box.left, box.top, box.right, box.bottom), r->payload);
      return;
    case 502:
    case 507: {
      if (r->payload.empty()) return;
      const Rect at = toPage(box.left, box.top, box.left, box.top);
      FEngine.addDestination(r->payload, {at.left, at.top});
      return;
    }
    default:
      // Clip notes (520/521), spacing notes (604/605), page starts (606), structure (3013-3019),
      // image originals (3021/3022, 2001, 3001) and form fields (515-519, 530, 3009, 3011) carry
      // nothing this engine writes.
      FLastPointLink.clear();
      return;
  }
}

}  // namespace folion::convello
