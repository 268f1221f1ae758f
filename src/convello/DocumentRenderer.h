#pragma once
// Lays a document out at the PDF page resolution and paints its pages, one at a time, into the
// page device of the open PDF, with the export records the record interpreter turns into links,
// destinations and structure.

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {
class TVoRTFDataCollectionBase;
class TVoDocumentPrinter;
}  // namespace folion::wp

namespace folion::convello {

class DocumentRenderer {
public:
  // Lays `document` out at `dpi` pixels per inch; the document outlives the renderer.
  DocumentRenderer(wp::TVoRTFDataCollectionBase& document, std::int32_t dpi);
  ~DocumentRenderer();
  DocumentRenderer(const DocumentRenderer&) = delete;
  DocumentRenderer& operator=(const DocumentRenderer&) = delete;

  // Structure records for tagged PDF from now on; `names` are the host's string properties by
  // number (21-27 heading tags, 30 figure tag, 32/33 the list style names).
  void enableTagging(const std::map<std::int32_t, std::u16string>& names);

  std::int32_t pageCount();
  // Paper size of page `index` (0-based) in device units at the renderer's resolution.
  platform::gfx::Size pageSize(std::int32_t index);
  // Paints page `index` into `device`, which is sized to pageSize(index).
  void paintPage(std::int32_t index, platform::gfx::Device& device);

private:
  std::unique_ptr<wp::TVoDocumentPrinter> FPrinter;
  std::int32_t FDpi;
};

}  // namespace folion::convello
