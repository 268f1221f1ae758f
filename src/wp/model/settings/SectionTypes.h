#pragma once
// Value types of the page settings: paper kinds, what a section defines itself, trays, page
// frames, page numbering, units, and the layout record that stores one set of page settings.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

// The paper kinds of the paper table; the ordinals are stored in files.
enum TVoPageSettings : std::uint8_t {
  vo_Custom,
  vo_Letter,
  vo_Legal,
  vo_Executive,
  vo_DinA1,
  vo_DinA2,
  vo_DinA3,
  vo_DinA4,
  vo_DinA5,
  vo_DinA6,
};

// Which settings a section defines itself; the others come from the document header.
enum TVoRTFSectionPropsSelect : std::uint8_t {
  vosec_PageSize,
  vosec_Margins,
  vosec_TabDefault,
  vosec_PageMirror,
  vosec_PageNumberingMode,
  vosec_SelectHeaderFooter,
  vosec_ResetOutlineNums,
  vosec_ResetPageNumber,
};
using TVoRTFSectionPropsSelects = VoSet<TVoRTFSectionPropsSelect>;

enum TVoRTFSectionTraySelect : std::uint8_t { voStandardTray, voPrimaryTray, voSecundaryTray };

// The frame drawn around the page and which parts it encloses.
enum TVoPageFrameFlag : std::uint8_t {
  vopag_Enabled,
  vopag_Header,
  vopag_Footer,
  vopag_Top,
  vopag_Bottom,
  vopag_Left,
  vopag_Right,
};
using TVoPageFrame = VoSet<TVoPageFrameFlag>;

enum TVoRTFSectionNumbering : std::uint8_t {
  voPageNumberDefault,
  voPageNumberArabic,
  voPageNumberRomanLowerCase,
  voPageNumberRomanUpperCase,
};

// The measuring unit the user works in (rulers, tab rounding).
enum TVoUnit : std::uint8_t { UnitCm, UnitIn, UnitPt, UnitPix };

// One set of page settings, lengths in twips (in a section's LayoutPIX: in pixels). The record
// always describes the portrait sheet: in landscape the page width is kept in paperh.
struct TVoLayout {
  int paperw = 12240;
  int paperh = 15840;
  int margl = 1880;
  int margr = 1880;
  int margt = 1440;
  int margb = 1440;
  int deftabstop = 720;
  int marg_header = 720;
  int marg_footer = 720;
  bool landscape = false;
  bool hasTitlePg = false;
  bool hasFacingP = false;
  bool marginmirror = false;
  TVoRTFSectionNumbering PageNumberingMode = voPageNumberDefault;

  bool operator==(const TVoLayout&) const = default;
};

}  // namespace folion::wp
