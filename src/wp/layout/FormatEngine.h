#pragma once
// What the formatter asks of the engine that will paint the text: measurements taken with the
// fonts painting uses. The painter engine implements it; formatter tests use box metrics.

#include <cstdint>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoVirtPage;

// Where an inline object is measured: the page and the area the text flows in.
struct TVoObjectMeasureArea {
  TVoVirtPage* Page = nullptr;     // observed; nullptr outside a page
  std::int32_t AreaX = 0, AreaW = 0, AreaH = 0;
  std::int32_t Y = 0;
};

struct TVoObjectExtent {
  std::int32_t Width = 0, Height = 0;
};

class IVoFormatEngine {
public:
  virtual ~IVoFormatEngine() = default;
  // Fills the paragraph's CharPos (Height, Width, BASE; xoff left to layout) and its
  // DefaultHeight, DefaultBase and DefaultWidth, in format pixels of the document.
  virtual void InitializePar(TVoRTFDataBlock& block, TParagraph& par) = 0;
  // Width of the paragraph's list label including the label gap (nothing else is measured).
  virtual std::int32_t MeasureNumberLabel(TVoRTFDataBlock& block, TParagraph& par) = 0;
  // Fills FPaddingL/T/R/B from borders and paddings.
  virtual void InitParPadding(TVoRTFDataBlock& block, TParagraph& par) = 0;
  // The box of the inline object at `posinpar`.
  virtual TVoObjectExtent MeasureObject(TVoRTFDataBlock& block, TParagraph& par, std::int32_t posinpar,
                                        const TVoObjectMeasureArea& area) = 0;
};

}  // namespace folion::wp
