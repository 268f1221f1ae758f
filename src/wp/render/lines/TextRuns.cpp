/*
 * Turns stored characters into the ones drawn and measures one run's per-character advances. Runs
 * that are right-to-left, or that hold a character from the listed ranges, go through character
 * placement with reordering. Other runs, and runs whose placement arrays have the wrong size, use
 * partial extents. Any other failure leaves the width vector empty so the caller can fall back.
 */
#include "wp/render/lines/TextRuns.h"

#include "wp/render/lines/CanvasAttr.h"
#include "platform/graphics/device/Device.h"

namespace folion::wp {

namespace gfx = platform::gfx;

char16_t VoDisplayChar(char16_t c, int capitalisation, bool rightToLeft) {
  if (c < 32) return u' ';
  if (capitalisation > 0) return TVoCanvasAttr::Capitalised(c, capitalisation);
  // Reached only with capitalisation 0, so these characters are passed on with mode 0.
  if (!rightToLeft && c >= 0x80 && c <= 0x9F) return TVoCanvasAttr::Capitalised(c, 0);
  return c;
}

bool VoNeedsShaping(std::u16string_view text) {
  for (char16_t c : text) {
    // Surrogates lie outside every range, so characters beyond the basic plane never ask for
    // shaping.
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0x0900 && c <= 0x0DFF) || (c >= 0x0E00 && c <= 0x0FFF) ||
        (c >= 0x1000 && c <= 0x109F) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return true;
  }
  return false;
}

void MeasureRunWidths(gfx::Device& dc, std::u16string_view text, bool rightToLeft, std::vector<std::int32_t>& widths) {
  widths.clear();
  if (text.empty()) return;
  if (rightToLeft || VoNeedsShaping(text)) {
    std::uint32_t flags = gfx::PlacementFlags::reorder;
    if (rightToLeft) flags |= gfx::PlacementFlags::rtlReading;
    const gfx::CharacterPlacement cp = dc.characterPlacement(text, flags);
    if (cp.order.size() == text.size() && cp.advances.size() == text.size()) {
      widths.resize(text.size());
      for (std::size_t k = 0; k < text.size(); ++k) {
        const std::int32_t v = cp.order[k];
        if (v < 0 || static_cast<std::size_t>(v) >= text.size()) {
          widths.clear();
          return;
        }
        // Logical position k takes the advance stored at order[k].
        widths[k] = cp.advances[static_cast<std::size_t>(v)];
      }
      return;
    }
  }
  const std::vector<std::int32_t> ext = dc.partialExtents(text);
  if (ext.size() != text.size()) return;
  widths.resize(text.size());
  std::int32_t prev = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Partial extents are cumulative: 7, 14, 22 give widths 7, 7, 8.
    widths[k] = ext[k] - prev;
    prev = ext[k];
  }
}

}  // namespace folion::wp
