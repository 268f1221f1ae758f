#pragma once
// The text that a field object shows: page numbers, counts, dates, symbols. Measuring and
// painting ask the same function, so the box the formatter made holds what is painted.

#include "wp/render/lines/FontValues.h"

#include <cstdint>
#include <functional>
#include <string>

namespace folion::wp {

class TParagraph;
class TVoTextObjEx;

// What the caller knows about the page being measured or painted.
struct TVoFieldContext {
  std::int32_t PageIndex = -1;   // 0-based page of the block; -1 outside a page
  std::int32_t PageCount = 0;    // pages of the displayed block; 0 while not known
  std::int32_t FOverridePageOffset = 0;  // added to page numbers when not 0
  std::int32_t FOverridePageCount = 0;   // shown instead of the page count when not 0
  bool InFootnoteBlock = false;
  // OnTextObjGetText: the text of other objects (empty = the object has none).
  std::function<std::u16string(const TVoTextObjEx&)> OnTextObjGetText;
  // OnCalcPageNr: may change the page number a page field shows.
  std::function<void(const TVoTextObjEx&, std::int32_t& PageNr)> OnCalcPageNr;
  // OnMakeFootnoteNr: the text of a footnote number (empty = the number itself).
  std::function<std::u16string(const TVoTextObjEx&, std::int32_t Number)> OnMakeFootnoteNr;
};

// The text of a field or text object; empty for objects that show none.
std::u16string VoFieldText(const TVoTextObjEx& obj, const TParagraph& par, const TVoFieldContext& ctx);

// A field that names its own font ("SYMBOL 183 \f "Symbol""): that font replaces the text's.
void VoApplyFieldFont(const TVoTextObjEx& obj, TVoFontCacheInput& font);

}  // namespace folion::wp
