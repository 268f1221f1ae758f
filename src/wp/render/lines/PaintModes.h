#pragma once
// The paint modes passed down through every paint call of the page and line painters. The
// ordinals are bit numbers that hooks see, so their order is fixed.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

enum class TVoPaintMode : std::uint8_t {
  vopPaintHGrid,
  vopPaintVGrid,
  vopNoImages,
  vopNoTextAtAll,
  vopNoParShading,
  vopNoParLines,
  vopAllFontsAreBlack,
  vopUsePrintPageNumberFromEnviroment,
  vopWhiteIsTransparent,
  vopGrayHeaderFooter,
  vopGrayAll,
  vopNoHeaderFooter,
  vopNoWatermarks,
  vopShowSelection,
  vopShowGridlines,
  vopShowTableRowIndicator,
  vopShowHotStyles,
  vopTextAsBlocks,
  vopShowMargins,
  vopPrintPageFrame,
  vopShowSpecialTextAreas,
  vopNoPageBackground,
  vopNoPageScaling,
  vopShowFocusOptional,
  vopShowSymbolsOptional,
  vopOutputToPrinter,
  vopInPaintDesktop,
  vopInPaintForLumo,
  vopInUseSaveDC,
  vopPaintAllParBackground,
  vopPaintAllCellBackground,
  vopMetafilesAsBitmaps,
  vopNoSaveDC,
};
// 33 flags: one more than 32 bits hold.
using TVoPaintModes = VoSet<TVoPaintMode, std::uint64_t>;

// Where table borders are hidden (FHideTableBorders).
enum class TVoHideTableBordersMode : std::uint8_t { voDontHide, voHideOnScreen, voHideOnPrinter, voHideAlways };

}  // namespace folion::wp
