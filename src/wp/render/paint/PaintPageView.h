#pragma once
// What the page painter reads of one laid-out page: its geometry and the records layout placed
// on it. The page list of a block hands out such views; tests build them from records directly.

#include "wp/layout/pages/PageRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace folion::wp {

class TVoRTFDataBlock;
class TVoVirtPage;

struct TVoPaintPageView {
  TVoVirtPage* Page = nullptr;          // the page behind the view, for hooks; may be nullptr
  TVoRTFDataBlock* Owner = nullptr;     // the block whose page this is
  std::int32_t PageIndex = 0;           // 0-based in the block's list
  std::int32_t Width = 0, Height = 0;   // paper, format pixels
  std::int32_t WidthTw = 0, HeightTw = 0;
  std::int32_t XPixelsPerInch = 96, YPixelsPerInch = 96;
  std::int32_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // format pixels
  std::int32_t MarginLeftTw = 0, MarginTopTw = 0, MarginRightTw = 0, MarginBottomTw = 0;
  std::int32_t LastPrintedYPos = 0;
  std::int32_t SectionID = 0;
  bool StartedWithFF = false;
  std::span<const TVoVirtPageImageLineRef> Lines;
  std::span<const TVoVirtPagePrintRect> PrintRects;
  std::span<const TVoVirtPageImage> Images;
  std::vector<TVoVirtPageRTFDataFrame_Record> Frames;
};

}  // namespace folion::wp
