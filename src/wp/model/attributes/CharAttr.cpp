/*
 * Combines character style bits, kept as a mask of styles that are given plus the on/off state of
 * those, and merges one character attribute set over another.
 */
#include "wp/model/attributes/CharAttr.h"

#include "wp/model/attributes/AttrCodes.h"

namespace folion::wp {

void TVoCharAttr::SetCharStyles(std::uint32_t mask, std::uint32_t on) noexcept {
  // Only the low 16 bits are styles, and ON stays a subset of the mask; e.g. mask 0b11 with on
  // 0b01 sets style 0 and clears style 1.
  mask &= 0xFFFF;
  std::uint32_t newMask = Get(voat::CharStyleMask) | mask;
  std::uint32_t newOn = (Get(voat::CharStyleON) & ~mask) | (on & mask);
  if (newMask == 0) {
    Del(voat::CharStyleMask);
    Del(voat::CharStyleON);
    return;
  }
  Set(voat::CharStyleMask, static_cast<std::uint16_t>(newMask));
  Set(voat::CharStyleON, static_cast<std::uint16_t>(newOn & newMask));
}

void MergeCharAttrSets(TVoCharAttr& base, const TVoCharAttr& top) noexcept {
  for (int code = 1; code <= voatLastCharCode; ++code) {
    if (code == voat::CharStyleMask || code == voat::CharStyleON) continue;
    if (top.Has(code)) base.Set(code, top.Get(code));
  }
  std::uint32_t m = 0;
  if (top.Has(voat::CharStyleMask))
    m = top.Get(voat::CharStyleMask);
  else if (top.Has(voat::CharStyleON) && top.Get(voat::CharStyleON) > 0)
    m = top.Get(voat::CharStyleON);
  // Without a mask, a nonzero ON acts as its own mask. When only a mask is given, o is all ones,
  // so the masked styles are switched on.
  std::uint32_t o = top.Has(voat::CharStyleON) ? top.Get(voat::CharStyleON) : 0xFFFFu;
  if (m == 0) return;
  std::uint32_t on = base.Get(voat::CharStyleON);
  base.Set(voat::CharStyleMask, static_cast<std::uint16_t>(base.Get(voat::CharStyleMask) | m));
  base.Set(voat::CharStyleON, static_cast<std::uint16_t>((on & ~(m & ~o)) | (o & m)));
}

}  // namespace folion::wp
