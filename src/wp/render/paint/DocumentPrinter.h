#pragma once
// TVoDocumentPrinter: a loaded document laid out at a destination resolution and painted page
// by page — the road of the PDF engine's document command. While it lives, the document's
// properties object measures at that resolution (its previous reference device comes back
// afterwards).
//
//   TVoDocumentPrinter printer(doc, 72);            // lays the body out at 72 pixels per inch
//   for (int i = 0; i < printer.PageCount(); ++i) {
//     const TVoPaperSize paper = printer.PaperSize(i);   // twips: start a PDF page of this size
//     printer.PaintPage(i, pageDevice);                  // export records written (PDF engine)
//   }

#include "wp/render/paint/EnginePaint.h"

#include <cstdint>
#include <memory>

namespace folion::platform::gfx {
class Device;
class FontMetricsProvider;
}

namespace folion::wp {

struct TVoPaperSize {
  std::int32_t WidthTw = 0, HeightTw = 0;
};

class TVoDocumentPrinter {
public:
  // Lays `document` out at `ppi` pixels per inch (1 … 4800); the document outlives the printer.
  TVoDocumentPrinter(TVoRTFDataCollectionBase& document, std::int32_t ppi);
  ~TVoDocumentPrinter();
  TVoDocumentPrinter(const TVoDocumentPrinter&) = delete;
  TVoDocumentPrinter& operator=(const TVoDocumentPrinter&) = delete;

  std::int32_t PageCount();
  // Paper of page `index` (0-based); the document's default page when out of range.
  TVoPaperSize PaperSize(std::int32_t index);
  // Paints page `index` with its top-left corner at the device's origin, at the device's
  // resolution. False when there is no such page.
  bool PaintPage(std::int32_t index, platform::gfx::Device& dc,
                 TVoPaintModes modes = TVoPaintModes{TVoPaintMode::vopInPaintForLumo});

  TVoRTFEnginePaint& Engine() noexcept { return FEngine; }
  // The records written for the PDF engine: tagged output needs _LUMOParRun > 0 (and
  // _PDFTag_MapNames for mapped tags) before the first page is painted.
  TVoExportRecordWriter& Records() noexcept { return FEngine.OwnLinePainter().Painter().Records(); }

private:
  TVoRTFEnginePaint FEngine;
  std::shared_ptr<platform::gfx::FontMetricsProvider> FFonts;  // the reference device observes it
  std::unique_ptr<platform::gfx::Device> FRefDevice;
  platform::gfx::Device* FOldRefDevice = nullptr;
};

}  // namespace folion::wp
