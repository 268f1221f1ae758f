#pragma once
// The effective character formatting of one character, as the formatter and the painter see it.

#include "wp/model/attributes/CharAttr.h"

#include <cstdint>
#include <span>

namespace folion::wp {

class TVoTextStyle;

// In this order: the document's default set (when the holder's block names a document), the
// holder's base style chain and its own character codes, the styles of enclosing SPAN objects
// (innermost last; skipped when the document has voDontUseSPANStyles), and the character's own
// interned set (bits 0–23 of `charWord`) on top.
TVoCharAttr VoEffectiveCharAttr(TVoTextStyle& par, std::uint32_t charWord,
                                std::span<const TVoCharAttr> spanStyles = {});

}  // namespace folion::wp
