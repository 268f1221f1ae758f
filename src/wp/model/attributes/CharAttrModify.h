#pragma once
// Changes to the character attributes of a run of characters: each character carries a word
// whose bits 0–23 index the attribute cache and whose bits 24–31 are per-character flags.
// Both operations intern once per run of equal words, not once per character.

#include "wp/model/attributes/AttrTypes.h"
#include "wp/model/attributes/CharAttr.h"

#include <cstdint>
#include <span>

namespace folion::wp {

class TVoRTFProps;
class TVoTextStyle;

// Changes character code `code` (1–16) in every word of `words` by `mode`; flags are kept.
// voSetColorValue adds `value` (0x00BBGGRR) to the palette first. voSubtractValue stores
// max(0, old − value). Values outside 0…65535 for voSetValue are ignored; a negative value
// deletes the code. Returns true when any word changed: the caller must then re-measure the
// paragraph (every character code can change widths, not only font and size).
bool CharAttrModify(TVoRTFProps& props, std::span<std::uint32_t> words, int code, TVoCharAttrModifyMode mode,
                    int value);

// Applies the character operations of a change list (7–13, 19, 20, 25, 27) to every word.
// `par` gives inherited values (voCharAIncrement) and the base style (voClearCharAttrOverride);
// it may be null. Returns true when any word changed.
bool ApplyCharChanges(TVoRTFProps& props, std::span<std::uint32_t> words,
                      std::span<const TVoTextStyleApplyRec> changes, const TVoTextStyle* par);

// The same operations on one set (ops 19, 20 and 25 act on words and are skipped here).
void ApplyCharChangesToSet(TVoCharAttr& ca, std::span<const TVoTextStyleApplyRec> changes, const TVoTextStyle* par);

}  // namespace folion::wp
