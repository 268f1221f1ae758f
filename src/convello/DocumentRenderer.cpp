/*
 * Wraps a document printer that lays the document out at one resolution, clamped to 1–4800.
 * pageSize converts each page's paper size from twips into device units at that same resolution,
 * and paintPage hands the painting to the printer. enableTagging installs, on the printer's export
 * record writer, a callback that maps paragraph style names to structure tag names. Pages painted
 * after that call carry those tags.
 */
#include "convello/DocumentRenderer.h"

#include "pdfengine/LumoContract.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/render/paint/DocumentPrinter.h"

#include <algorithm>

namespace folion::convello {

namespace {

// Rounds to the nearest unit by adding half of 1440 before dividing, and uses a 64-bit product so
// large paper sizes do not overflow. Example: 12240 twips at 96 dpi gives (1175040 + 720) / 1440 =
// 816.
std::int32_t twipsToUnits(std::int32_t twips, std::int32_t dpi) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(twips) * dpi + 720) / 1440);
}

}  // namespace

// The printer and FDpi get the same clamp, so pageSize measures at the resolution the layout used;
// a dpi of 0 becomes 1.
DocumentRenderer::DocumentRenderer(wp::TVoRTFDataCollectionBase& document, std::int32_t dpi)
    : FPrinter(std::make_unique<wp::TVoDocumentPrinter>(document, std::clamp(dpi, 1, 4800))),
      FDpi(std::clamp(dpi, 1, 4800)) {}

DocumentRenderer::~DocumentRenderer() = default;

void DocumentRenderer::enableTagging(const std::map<std::int32_t, std::u16string>& names) {
  // Tag names the host gave, else the standard ones.
  auto name = [&](std::int32_t id, std::string fallback) {
    const auto it = names.find(id);
    return it == names.end() || it->second.empty() ? fallback : platform::utf16ToUtf8(it->second);
  };
  auto listStyle = [&](std::int32_t id) {
    const auto it = names.find(id);
    return it == names.end() ? std::u16string() : platform::toLower(it->second);
  };
  std::map<std::u16string, std::pair<std::string, bool>> map;
  for (std::int32_t level = 1; level <= 7; ++level) {
    const std::string n = std::to_string(level);
    map[platform::utf8ToUtf16("heading " + n)] = {name(LUMO_SPROP_TAG_H1 + level - 1, "H" + n), false};
  }
  map[u"@@@image@@@"] = {name(LUMO_SPROP_TAG_FIGURE, "Figure"), false};
  for (std::int32_t id : {LUMO_SPROP_TAG_LISTBULLET, LUMO_SPROP_TAG_LISTNUMBER}) {
    // Each list style is keyed by its lowercased name with tag L and the mapped flag set; an unset
    // list style adds no entry.
    if (const std::u16string style = listStyle(id); !style.empty()) map[style] = {"L", true};
  }
  wp::TVoExportRecordWriter& records = FPrinter->Records();
  records._LUMOParRun = std::max(records._LUMOParRun, 1);
  // The map is moved into the callback, which outlives this call. The lookup lowercases the style,
  // so matching ignores case; a style not in the map leaves tag and mapped untouched.
  records._PDFTag_MapNames = [map = std::move(map)](std::string& tag, std::u16string_view style, bool& mapped) {
    const auto it = map.find(platform::toLower(style));
    if (it == map.end()) return;
    tag = it->second.first;
    mapped = it->second.second;
  };
}

std::int32_t DocumentRenderer::pageCount() { return FPrinter->PageCount(); }

platform::gfx::Size DocumentRenderer::pageSize(std::int32_t index) {
  const wp::TVoPaperSize paper = FPrinter->PaperSize(index);
  return {twipsToUnits(paper.WidthTw, FDpi), twipsToUnits(paper.HeightTw, FDpi)};
}

void DocumentRenderer::paintPage(std::int32_t index, platform::gfx::Device& device) {
  FPrinter->PaintPage(index, device);
}

}  // namespace folion::convello
