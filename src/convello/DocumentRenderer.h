#pragma once
// Lays a document out at the PDF page resolution and paints its pages, one at a time, into the
// page device of the open PDF, with the export records the record interpreter turns into links,
// destinations and structure.

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <memory>

namespace folion::platform::gfx {
class Device;
class FontMetricsProvider;
}  // namespace folion::platform::gfx

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::convello {

class DocumentRenderer {
public:
  DocumentRenderer(wp::TVoRTFDataCollectionBase& document, std::int32_t dpiX, std::int32_t dpiY);
  ~DocumentRenderer();
  DocumentRenderer(const DocumentRenderer&) = delete;
  DocumentRenderer& operator=(const DocumentRenderer&) = delete;

  // Lays the whole document out; returns the number of pages.
  std::int32_t layout();
  // Paper size of page `index` (0-based) in device units at the renderer's resolution.
  platform::gfx::Size pageSize(std::int32_t index) const;
  // Paints page `index` into `device`, which is sized to pageSize(index). With `tagged`, the
  // structure records for tagged PDF are written too.
  void paintPage(std::int32_t index, platform::gfx::Device& device, bool tagged);

private:
  struct State;
  std::unique_ptr<State> FState;
};

}  // namespace folion::convello
