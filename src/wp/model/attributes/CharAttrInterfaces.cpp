/*
 * Implements the shared character-attribute operations on top of the abstract get/set/delete
 * contract, followed by three concrete targets. The first writes through a pointer to a caller's
 * set. The second owns a set and caches its interned index. The third adds a change lock to the
 * second for document-owned sets. Whole-set operations read the current values by interning
 * through GetCharAttr and reading back from the attribute cache of GetRTFProps. They then write
 * code by code through ASet, so each target's own rules apply (refused codes, locking, index
 * invalidation); in those copies codes 6 and 7 go through SetCharStyles so they merge under the
 * mask.
 */
#include "wp/model/attributes/CharAttrInterfaces.h"

#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <cmath>

namespace folion::wp {

// ---------------------------------------------------------------- abstract

void TVoAbstractCharAttrInterface::ASet(int code, int value) {
  // Only character codes are range-checked here; any other code passes to SetIntValue unchanged
  // and the target decides.
  if (isCharAttrCode(code)) {
    if (value < 0) {
      DelIntValue(code);
      return;
    }
    // Values above 65535 are dropped rather than truncated into 16 bits.
    if (value > 0xFFFF) return;
  }
  SetIntValue(code, value);
}

void TVoAbstractCharAttrInterface::UndefineStyle(TOneWrtStyle s) {
  // Unlike ExcludeStyle this makes the bit undefined, not off. Example: mask 0b101 and on 0b100,
  // removing bit 0b100, leave mask 0b001 and on 0. Had the mask become 0, both codes would be
  // deleted, so the set carries no style entry at all.
  int mask = 0, on = 0;
  GetIntValue(voat::CharStyleMask, mask);
  GetIntValue(voat::CharStyleON, on);
  const int bit = static_cast<int>(styleBit(s));
  if (!(mask & bit)) return;
  mask &= ~bit;
  on &= ~bit;
  if (mask == 0) {
    DelIntValue(voat::CharStyleMask);
    DelIntValue(voat::CharStyleON);
  } else {
    SetIntValue(voat::CharStyleMask, mask);
    SetIntValue(voat::CharStyleON, on);
  }
}

TThreeState TVoAbstractCharAttrInterface::GetStyleState(std::uint32_t bits) {
  std::uint32_t on = 0, mask = 0;
  GetStylesEx(on, mask);
  // Zero bits, or any requested bit missing from the mask, give tsIgnore, so a style left
  // undefined never reads as off.
  if (bits == 0 || (mask & bits) != bits) return TThreeState::tsIgnore;
  return (on & bits) == bits ? TThreeState::tsTRUE : TThreeState::tsFALSE;
}

bool TVoAbstractCharAttrInterface::HasAStyle(std::uint32_t bits) {
  std::uint32_t on = 0, mask = 0;
  GetStylesEx(on, mask);
  // A bit counts only when it is both defined and on; an on bit outside the mask is ignored.
  return (on & mask & bits) != 0;
}

std::uint32_t TVoAbstractCharAttrInterface::GetStyles() {
  std::uint32_t on = 0, mask = 0;
  GetStylesEx(on, mask);
  return on & mask;
}

void TVoAbstractCharAttrInterface::GetStylesEx(std::uint32_t& on, std::uint32_t& mask) {
  mask = static_cast<std::uint32_t>(Get(voat::CharStyleMask, 0));
  on = static_cast<std::uint32_t>(Get(voat::CharStyleON, 0));
}

void TVoAbstractCharAttrInterface::SetFontName(std::u16string_view name) {
  int nr = GetRTFProps().AddFontName(name);
  // A negative number from the font table deletes the font code rather than storing it.
  if (nr < 0)
    DelIntValue(voat::CharFont);
  else
    ASet(voat::CharFont, nr);
}

std::u16string TVoAbstractCharAttrInterface::GetFontName() {
  int nr = 0;
  if (!GetIntValue(voat::CharFont, nr)) return {};
  return GetRTFProps().GetFontName(nr);
}

void TVoAbstractCharAttrInterface::SetFontSize(double points) {
  // Written as !(points > 0) so that a NaN size also deletes the code.
  if (!(points > 0)) {
    DelIntValue(voat::CharFontSize);
    return;
  }
  // Half away from zero; 65535 is kept free so that a size never equals the 16-bit maximum.
  double v = std::round(points * 100.0);
  // Example: 12.5 points store 1250, while 700 points round to 70000 and store 65534.
  ASet(voat::CharFontSize, v >= 65534.0 ? 65534 : static_cast<int>(v));
}

std::uint32_t TVoAbstractCharAttrInterface::GetColorValue(int code) {
  int nr = 0;
  if (!GetIntValue(code, nr)) return voUndefinedColor;
  if (code == voat::UnderlineColor) {
    // The underline colour is stored as palette number + 1, so 0 means no colour; a stored 3 reads
    // palette entry 2.
    if (nr <= 0) return voUndefinedColor;
    --nr;
  }
  return GetRTFProps().GetColorTable(nr);
}

void TVoAbstractCharAttrInterface::SetColorValue(int code, std::uint32_t color) {
  if (color == voUndefinedColor) {
    DelIntValue(code);
    return;
  }
  int nr = GetRTFProps().AddColor(color);
  // Matching GetColorValue, the underline colour stores the palette number + 1.
  ASet(code, code == voat::UnderlineColor ? nr + 1 : nr);
}

void TVoAbstractCharAttrInterface::SetColorStringValue(int code, std::string_view text) {
  SetColorValue(code, ColorTextToColor(text));
}

void TVoAbstractCharAttrInterface::SetUnderlineMode(int mode) {
  // Mode 0 or less turns the underline bit off explicitly instead of undefining it. Single
  // underline is carried by the style bit alone, so code 13 is removed for it.
  if (mode <= 0) {
    DelIntValue(voat::UnderlineMode);
    ExcludeStyle(afsUnderline);
  } else if (mode == 1) {
    DelIntValue(voat::UnderlineMode);
    IncludeStyle(afsUnderline);
  } else {
    ASet(voat::UnderlineMode, mode);
    IncludeStyle(afsUnderline);
  }
}

int TVoAbstractCharAttrInterface::GetUnderlineMode() {
  int v = 0;
  if (GetIntValue(voat::UnderlineMode, v)) return v;
  // Without code 13 the mode is derived from the style bit: 1 when underline is defined and on,
  // else 0.
  return HasStyle(afsUnderline) ? 1 : 0;
}

TVoCharAttr TVoAbstractCharAttrInterface::CurrentSet() {
  // Going through the interned index gives a plain set whatever the target stores; the copy is
  // also kept in FLastCharASet.
  FLastCharASet = GetRTFProps().Attributes().CharAttrAt(GetCharAttr());
  return FLastCharASet;
}

void TVoAbstractCharAttrInterface::Assign(TVoAbstractCharAttrInterface& source) {
  // The same props means the same attribute cache, so the index can be copied directly. An index
  // from another cache would name a different set.
  if (&source.GetRTFProps() == &GetRTFProps()) {
    SetCharAttr(source.GetCharAttr());
    return;
  }
  ASetVoSS(source.AGetVoSS(), false);  // other tables: remap through the text form
}

void TVoAbstractCharAttrInterface::AddTo(TVoAbstractCharAttrInterface& dest) {
  TVoCharAttr mine = CurrentSet();
  // Update brackets on both sides let targets hold back their notifications until every code is
  // written.
  BeginUpdate();
  dest.BeginUpdate();
  // Codes 6 and 7 are skipped here and merged through SetCharStyles below, so dest keeps its style
  // bits outside this mask.
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (code != voat::CharStyleMask && code != voat::CharStyleON && mine.Has(code)) dest.ASet(code, mine.Get(code));
  if (mine.Has(voat::CharStyleMask))
    dest.SetCharStyles(mine.Get(voat::CharStyleMask), mine.Get(voat::CharStyleON));
  dest.EndUpdate();
  EndUpdate();
}

bool TVoAbstractCharAttrInterface::Contains(TVoAbstractCharAttrInterface& other) {
  // Codes present only here do not matter, so an empty other is always contained.
  TVoCharAttr mine = CurrentSet();
  TVoCharAttr theirs = other.CurrentSet();
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (theirs.Has(code) && (!mine.Has(code) || mine.Get(code) != theirs.Get(code))) return false;
  return true;
}

void TVoAbstractCharAttrInterface::RemoveRedundantProps(const TVoCharAttr& base) {
  TVoCharAttr mine = CurrentSet();
  // Deletion goes through DelIntValue, so a stored target keeps any refused code even when it
  // equals the base.
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (mine.Has(code) && base.Has(code) && mine.Get(code) == base.Get(code)) DelIntValue(code);
}

std::string TVoAbstractCharAttrInterface::AGetVoSS(bool Abbreviated) {
  // A temporary text style holds the set so that its text formatter can produce the string.
  TVoTextStyle holder(GetRTFProps());
  holder.SetCharAttrEquivalent(GetCharAttr());
  return holder.AGetVoSS(false, true, false, false, Abbreviated);
}

std::string TVoAbstractCharAttrInterface::AGetVoSSNoCharSheets(bool Abbreviated) {
  TVoTextStyle holder(GetRTFProps());
  holder.SetCharAttrEquivalent(GetCharAttr());
  // The character style sheet code is removed from the holder only, before formatting.
  holder.ADel(voat::CharStyleSheet);
  return holder.AGetVoSS(false, true, false, false, Abbreviated);
}

void TVoAbstractCharAttrInterface::ASetVoSS(std::string_view text, bool Merge) {
  TVoTextStyle holder(GetRTFProps());
  // Parsing into the holder and reading back its interned set turns the text into plain code
  // values against this props' tables.
  holder.ASetVoSS(text, false, true, true);
  TVoCharAttr parsed = GetRTFProps().Attributes().CharAttrAt(holder.GetCharAttrEquivalent());
  BeginUpdate();
  // Without Merge the target is cleared first; for a stored target with a default set, this puts
  // the default under the parsed codes.
  if (!Merge) Clear();
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (code != voat::CharStyleMask && code != voat::CharStyleON && parsed.Has(code)) ASet(code, parsed.Get(code));
  if (parsed.Has(voat::CharStyleMask)) SetCharStyles(parsed.Get(voat::CharStyleMask), parsed.Get(voat::CharStyleON));
  EndUpdate();
}

// ---------------------------------------------------------------- caller's record

bool TVoCharAttrInterface::GetIntValue(int code, int& value) {
  // With no bound target every read reports the code as undefined and every write does nothing.
  if (!FTarget || !FTarget->Has(code)) return false;
  value = FTarget->Get(code);
  return true;
}

void TVoCharAttrInterface::SetIntValue(int code, int value) {
  if (FTarget && value >= 0 && value <= 0xFFFF) FTarget->Set(code, static_cast<std::uint16_t>(value));
}

void TVoCharAttrInterface::DelIntValue(int code) {
  if (FTarget) FTarget->Del(code);
}

std::uint32_t TVoCharAttrInterface::GetCharAttr() {
  // Index 0 is returned when no target is bound.
  return FTarget ? FRTFProps->Attributes().GetIndex(*FTarget) : 0;
}

void TVoCharAttrInterface::SetCharAttr(std::uint32_t index) {
  if (FTarget) FRTFProps->Attributes().GetCharAttr(index, *FTarget);
}

void TVoCharAttrInterface::SetCharStyles(std::uint32_t mask, std::uint32_t on) {
  if (FTarget) FTarget->SetCharStyles(mask, on);
}

void TVoCharAttrInterface::Clear() {
  if (FTarget) FTarget->Clear();
}

// ---------------------------------------------------------------- stored set

bool TVoStoredCharAttrInterface::GetIntValue(int code, int& value) {
  if (!ca.Has(code)) return false;
  value = ca.Get(code);
  return true;
}

void TVoStoredCharAttrInterface::SetIntValue(int code, int value) {
  // A code whose bit is set in FIgnoredAttr, or a value outside 0…65535, leaves both the set and
  // the cached index untouched.
  if (refuses(code) || value < 0 || value > 0xFFFF) return;
  ca.Set(code, static_cast<std::uint16_t>(value));
  // Changed marks the cached index stale, so the next GetACharAttr interns again.
  Changed();
}

void TVoStoredCharAttrInterface::DelIntValue(int code) {
  if (refuses(code)) return;
  ca.Del(code);
  Changed();
}

void TVoStoredCharAttrInterface::SetCharStyles(std::uint32_t mask, std::uint32_t on) {
  // Both style codes must be accepted, otherwise neither changes, keeping mask and on as a pair.
  if (refuses(voat::CharStyleMask) || refuses(voat::CharStyleON)) return;
  ca.SetCharStyles(mask, on);
  Changed();
}

void TVoStoredCharAttrInterface::Clear() {
  if (FHasDefaultCA) {
    // The default set replaces the whole set, refused codes included. Without a default, refused
    // codes keep their values.
    ca = FDefaultCA;
  } else {
    for (int code = 1; code <= voatLastCharCode; ++code)
      if (!refuses(code)) ca.Del(code);
  }
  Changed();
}

void TVoStoredCharAttrInterface::SetCA(const TVoCharAttr& set) {
  ca = set;
  Changed();
}

std::uint32_t TVoStoredCharAttrInterface::GetACharAttr() {
  // Interning runs at most once per change; later reads return the stored index.
  if (!FLastIndexValid) {
    FLastIndex = FRTFProps->Attributes().GetIndex(ca);
    FLastIndexValid = true;
  }
  return FLastIndex;
}

void TVoStoredCharAttrInterface::SetACharAttr(std::uint32_t index) {
  FRTFProps->Attributes().GetCharAttr(index, ca);
  // Flag bits 24–31 are dropped, so 0x05000003 stores 3. An index of 0 or below Count stays valid;
  // any larger index forces fresh interning on the next read.
  FLastIndex = index & 0xFFFFFF;
  FLastIndexValid = FLastIndex == 0 || FLastIndex < FRTFProps->Attributes().Count();
  if (!FLastIndexValid) Changed();
}

void TVoStoredCharAttrInterface::SetKnownCharAttr(std::uint32_t index, const TVoCharAttr& set) {
  // Changed is not called, so the given index becomes the cached index for ca with no lookup; the
  // caller must pass an index and set that match.
  ca = set;
  FLastIndex = index & 0xFFFFFF;
  FLastIndexValid = true;
}

// ---------------------------------------------------------------- owned set

void TVoOwnedCharAttrInterface::SetIntValue(int code, int value) {
  // While LockChanging is in effect, writes are dropped, not queued.
  if (!ChangingLocked()) TVoStoredCharAttrInterface::SetIntValue(code, value);
}

void TVoOwnedCharAttrInterface::DelIntValue(int code) {
  if (!ChangingLocked()) TVoStoredCharAttrInterface::DelIntValue(code);
}

void TVoOwnedCharAttrInterface::SetCharStyles(std::uint32_t mask, std::uint32_t on) {
  if (!ChangingLocked()) TVoStoredCharAttrInterface::SetCharStyles(mask, on);
}

void TVoOwnedCharAttrInterface::Add(std::uint32_t index) {
  if (ChangingLocked()) return;
  // Merges in place: ca is both the base and the result.
  FRTFProps->Attributes().MergeCharAttr(ca, index, ca);
  Changed();
}

void TVoOwnedCharAttrInterface::Apply() {
  if (FOnApply) FOnApply(*this);
}

void TVoOwnedCharAttrInterface::ToggleCharstyle(std::uint32_t bits) {
  // Mixed or undefined bits do not count as on, so toggling them turns every bit on.
  if (GetStyleState(bits) == TThreeState::tsTRUE)
    ExcludeStyles(bits);
  else
    IncludeStyles(bits);
}

}  // namespace folion::wp
