#pragma once
// The flow state the formatter carries while it lays out a block: where text flows (page,
// print rectangle, area inside it, vertical position) and what the enclosing table asks for.
// Nested tables and cells work on copies and hand back what they changed.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>
#include <vector>

namespace folion::wp {

class TParagraph;

enum class TVoFormatMode : std::uint8_t {
  vofrmParentHasHeader,
  vofrmParentHasFooter,
  vofrmMustKeepRowTogether,
  vofrmIsKeepRowTogether,
  vofrmHasNewPage,
  vofrmHasDynamic,
  vofrmHasFooterRows,
  vofrmForceNewPageAtStart,
};
using TVoFormatModes = VoSet<TVoFormatMode>;

struct TReformatProp {
  TParagraph* Par = nullptr;
  std::int32_t pagenr = 0;
  std::int32_t rectnr = 0;
  std::int32_t tblarea_x = 0, tblarea_w = 0;
  std::int32_t table_col = 0;
  std::int32_t area_x = 0, area_w = 0;  // relative to the print rectangle
  std::int32_t YOff = 0;                // relative to the print rectangle's top
  std::int32_t footerheight = 0;
  std::int32_t headerheight = 0;
  std::int32_t TableXoff = 0, TableX1off = 0;
  std::int32_t parminheight = 0, parmaxheight = 0;
  bool OnlyThis = false;
  bool IsNewPage = false;
  bool DisableAutoFit = false;
  std::int32_t Flags = 0;  // bit 0: the table has header rows; bit 1: footer rows
  std::int32_t colwidth = 0;
  std::int32_t padding_par = 0;
  std::int32_t extra_paddl = 0, extra_paddr = 0, extra_paddt = 0, extra_paddb = 0;
  std::int32_t LastLinePage = -1;
  TVoFormatModes Mode;
  std::int32_t CellStartLineNr = -1;
  std::int32_t LastLineNr = -1;  // record of the flow's last line on LastLinePage
  bool IgnoreMaxHeight = false;
  std::int32_t InheritedParFlags = 0;
  std::int32_t StartLineNr = -1;
};

// The header and footer rows of a table, collected while it is laid out.
struct TReformatWorkObjects {
  std::vector<TParagraph*> HeaderList;
  std::vector<TParagraph*> FooterList;
};

// Lays out one row or paragraph on its own (Format's rowparams).
struct TVoReformatOneParProps {
  TParagraph* startpar = nullptr;
  TReformatProp startprop;
  TReformatProp table_startprop;
  std::int32_t frmlevel = 0;
  TReformatWorkObjects* format_objects = nullptr;  // observed
};

}  // namespace folion::wp
