/*
 * Installs a bounds device of the PDF-engine kind at the requested resolution as the properties
 * object's special reference device, refreshes the reference resolution and reformats everything,
 * so layout is done at that resolution. The destructor puts the previous device back and refreshes
 * again. Page count, paper size and painting all read the engine's pages of the displayed text.
 */
#include "wp/render/paint/DocumentPrinter.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/TextHeader.h"
#include "platform/core/Assert.h"
#include "platform/graphics/device/BoundsDevice.h"

#include <algorithm>

namespace folion::wp {

namespace gfx = platform::gfx;

TVoDocumentPrinter::TVoDocumentPrinter(TVoRTFDataCollectionBase& document, std::int32_t ppi) : FEngine(document) {
  VO_ASSERT(ppi >= 1 && ppi <= 4800, "resolution out of range");
  TVoRTFProps& props = document.RTFProps();
  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  o.dpiX = o.dpiY = ppi;
  FFonts = props.FontCache().Provider();
  FRefDevice = std::make_unique<gfx::BoundsDevice>(o, FFonts.get());
  FOldRefDevice = props.SpecialRefCanvas;
  // The device is owned here; the properties object only points to it while the printer lives.
  props.SpecialRefCanvas = FRefDevice.get();
  props.UpdateReferenceResolution();
  FEngine.ReformatAll(true);
}

TVoDocumentPrinter::~TVoDocumentPrinter() {
  TVoRTFProps& props = FEngine.RTFProps();
  props.SpecialRefCanvas = FOldRefDevice;
  props.UpdateReferenceResolution();
}

std::int32_t TVoDocumentPrinter::PageCount() { return FEngine.BlockPageCount(FEngine.DisplayedText()); }

TVoPaperSize TVoDocumentPrinter::PaperSize(std::int32_t index) {
  if (const auto v = FEngine.BlockPageView(FEngine.DisplayedText(), index)) return {v->WidthTw, v->HeightTw};
  TTextHeader& h = FEngine.RTFData().Header();
  return {h.PageWidth(), h.PageHeight()};
}

bool TVoDocumentPrinter::PaintPage(std::int32_t index, gfx::Device& dc, TVoPaintModes modes) {
  const auto v = FEngine.BlockPageView(FEngine.DisplayedText(), index);
  if (!v) return false;
  // The current page is set only for this paint and reset to -1 afterwards.
  FEngine.RTFData().FCurrentPaintPage = index;
  // Page number -1 and a zero width and height make the engine paint from the view, sized from it,
  // at the device's resolution.
  const bool ok = FEngine.PaintRTFPage(-1, 0, 0, 0, 0, dc, modes, dc.dpiX(), dc.dpiY(), -1, -1, {}, &*v);
  FEngine.RTFData().FCurrentPaintPage = -1;
  return ok;
}

}  // namespace folion::wp
