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

RecordInterpreter::RecordInterpreter(ConvelloEngine& engine, std::int32_t dpiX, std::int32_t dpiY)
    : FEngine(engine), FPointsToPixelsX(dpiX / 72.0), FPointsToPixelsY(dpiY / 72.0) {}

Rect RecordInterpreter::toPage(double left, double top, double right, double bottom) const noexcept {
  const platform::gfx::PointF a = FMap.apply({left, top}), b = FMap.apply({right, bottom});
  return Rect{static_cast<std::int32_t>(std::lround(std::min(a.x, b.x))),
              static_cast<std::int32_t>(std::lround(std::min(a.y, b.y))),
              static_cast<std::int32_t>(std::lround(std::max(a.x, b.x))),
              static_cast<std::int32_t>(std::lround(std::max(a.y, b.y)))};
}

void RecordInterpreter::onComment(std::size_t recordIndex, std::span<const std::uint8_t> data) {
  interpret(data, recordIndex);
}

bool RecordInterpreter::interpret(std::span<const std::uint8_t> data, std::optional<std::size_t> recordIndex) {
  const std::optional<platform::gfx::ExportRecord> r = platform::gfx::parseExportRecord(data);
  if (!r) return false;
  const Rect box = r->rect.normalized();
  if (r->code != 501) FLastPointLink.clear();
  switch (r->code) {
    case 2001: {
      // Written before and after an image that reuses a numbered JPEG definition. When the
      // image drew its own bitmap in between, that is the picture; with nothing in between (the
      // two records one after the other in a metafile) the definition is drawn into the box.
      static constexpr std::string_view prefix = "QuilletJIF_";
      if (r->payload != FReuseName || FReuseName.empty()) {
        FReuseName = r->payload;
        FReuseIndex = recordIndex;
        return true;
      }
      const bool adjacent = FReuseIndex && recordIndex && *recordIndex == *FReuseIndex + 1;
      FReuseName.clear();
      FReuseIndex.reset();
      if (!adjacent || r->payload.size() <= prefix.size() || r->payload.compare(0, prefix.size(), prefix) != 0) {
        return true;
      }
      const std::string digits = r->payload.substr(prefix.size());
      if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
      }
      FEngine.drawImageDefinition(std::stoi(digits), toPage(box.left, box.top, box.right, box.bottom));
      return true;
    }
    case 2501:  // link area in points: independent of the recording device
      if (r->payload.empty()) return true;
      FEngine.addLink(toPage(box.left * FPointsToPixelsX, box.top * FPointsToPixelsY, box.right * FPointsToPixelsX,
                             box.bottom * FPointsToPixelsY),
                      r->payload);
      FLastPointLink = r->payload;
      return true;
    case 501:  // the same area in device units; the twin of a 2501 just read is not a second link
      if (r->payload.empty()) return true;
      if (FLastPointLink == r->payload) {
        FLastPointLink.clear();
        return true;
      }
      FLastPointLink.clear();
      FEngine.addLink(toPage(box.left, box.top, box.right, box.bottom), r->payload);
      return true;
    case 502:
    case 507: {
      if (r->payload.empty()) return true;
      const Rect at = toPage(box.left, box.top, box.left, box.top);
      FEngine.addDestination(r->payload, {at.left, at.top});
      return true;
    }
    case 3013:
    case 3014:
    case 3015:
    case 3018:
    case 3019:
      FEngine.structureRecord(*r);
      return true;
    case 515:
    case 516:
    case 517:
    case 518:
    case 519:
    case 530:
      FEngine.formRecord(*r, toPage(box.left, box.top, box.right, box.bottom));
      return true;
    case 3001:
      // The rectangle carries the image number (then colour kind, width, height).
      FEngine.defineImage(r->rect.left, r->payload);
      return true;
    case 3009:
    case 3011:
      FEngine.noteOnce("exportfields", u"export field records are not written into the PDF");
      return true;
    default:
      // Clip notes (520/521): the device saves its own state. Spacing notes (604/605): text is
      // placed glyph by glyph anyway. Page starts (606): a note only. Image originals
      // (3021/3022): the image draws its own bitmap, whose JPEG bytes pass through unchanged,
      // and identical images are stored once by the finishing pass.
      return true;
  }
}

}  // namespace folion::convello
