/*
 * Builds one character's effective set from the document default upward, merging paragraph, SPAN
 * and per-character layers, each overriding the codes it defines.
 */
#include "wp/model/attributes/CharFormatting.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

namespace folion::wp {

TVoCharAttr VoEffectiveCharAttr(TVoTextStyle& par, std::uint32_t charWord, std::span<const TVoCharAttr> spanStyles) {
  TVoRTFProps& props = par.RTFProps();
  TVoCharAttr ca;
  IVoRTFDocument* doc = par.FRTFDataBlock ? par.FRTFDataBlock->Document() : nullptr;
  if (doc) props.Attributes().GetCharAttr(doc->DefaultCharAttrIndex(), ca);
  par.AGetStyleCharAttr(ca, true, false);
  if (!doc || !doc->HasOption(TVoModelOption::voDontUseSPANStyles))
    for (const TVoCharAttr& span : spanStyles) MergeCharAttrSets(ca, span);
  // Masking off the flag bits leaves the cache index; ca is both base and result.
  props.Attributes().MergeCharAttr(ca, charWord & 0xFFFFFF, ca);
  return ca;
}

}  // namespace folion::wp
