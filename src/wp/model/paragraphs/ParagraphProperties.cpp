// Paragraph-level setters and identity of TParagraph (properties that mark the paragraph for
// layout, protection, class name, custom parameters) and the character helpers that hand out
// attribute sets: the set for typing at a position, a stored interface, inserts and copies that
// keep whole attribute words.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharAttrInterfaces.h"
#include "wp/model/attributes/RTFProps.h"

#include <algorithm>

namespace folion::wp {

// Every property change needs a reformat. Codes 1..`voatLastCharCode` also change text
// measurements, so they need init as well.
void TParagraph::PropertyChanged(int code) {
  prop.include(paprMustReformat);
  // Character codes on the paragraph change the measurements of its text.
  if (code >= 1 && code <= voatLastCharCode) prop.include(paprMustInit);
}

void TParagraph::SetProperty(int VoAT_Code, int value) {
  ASet(VoAT_Code, value);
  PropertyChanged(VoAT_Code);
}

void TParagraph::SetColorProperty(int VoAT_Code, std::uint32_t Color) {
  ASetColor(VoAT_Code, Color);
  PropertyChanged(VoAT_Code);
}

void TParagraph::SetStringProperty(int VoAT_Code, std::u16string_view Value) {
  ASetStringPropW(VoAT_Code, Value);
  PropertyChanged(VoAT_Code);
}

// Reads only the paragraph's own value, with a default of 0. `IsParProtected` follows inheritance
// instead.
bool TParagraph::ParProtected() const { return AGetDef(voat::ParProtected, 0) != 0; }

// Switching off deletes the code rather than storing 0, so protection inherited from a parent
// still shows through `IsParProtected`.
void TParagraph::SetParProtected(bool on) {
  if (on) ASet(voat::ParProtected, 1);
  else ADel(voat::ParProtected);
}

bool TParagraph::IsParProtected() const {
  int v = 0;
  return AGetInherited(voat::ParProtected, v) && v != 0;
}

// Bit n of `Flags` maps to `TParOneProp` n. The result is true when any included property changed.
bool TParagraph::IncludeProps(std::uint64_t Flags) {
  bool changed = false;
  for (unsigned bit = 0; bit < 64; ++bit)
    if (Flags >> bit & 1u) changed |= IncludeProp(static_cast<TParOneProp>(bit));
  return changed;
}

bool TParagraph::ExcludeProps(std::uint64_t Flags) {
  bool changed = false;
  for (unsigned bit = 0; bit < 64; ++bit)
    if (Flags >> bit & 1u) changed |= ExcludeProp(static_cast<TParOneProp>(bit));
  return changed;
}

// `FAClassNr` is a number from the `RTFProps` string table, and 0 means no class; an empty name
// sets 0.
std::u16string TParagraph::AClass() const { return FAClassNr > 0 ? RTFProps().ANumberToString(FAClassNr) : std::u16string(); }

void TParagraph::SetAClass(std::u16string_view ClassName) {
  FAClassNr = ClassName.empty() ? 0 : RTFProps().AStringToNumber(ClassName);
}

// The list is created on first access.
TVoParameterList& TParagraph::CustomParameters() {
  if (!FCustomParameters) FCustomParameters = std::make_unique<TVoParameterList>();
  return *FCustomParameters;
}

// Class numbers belong to one `RTFProps` table. A source with other props is therefore converted
// by name into this paragraph's table, while the same props copy the number as it is. Custom
// parameters are deep-copied.
void TParagraph::CopyIdentityFrom(const TParagraph& source) {
  FAClassNr = source.FRTFProps == FRTFProps ? source.FAClassNr
              : source.FAClassNr > 0       ? RTFProps().AStringToNumber(source.AClass())
                                           : 0;
  if (source.FCustomParameters) FCustomParameters = std::make_unique<TVoParameterList>(*source.FCustomParameters);
  else FCustomParameters.reset();
}

// ---------------------------------------------------------------------------------------------
// Character attribute helpers

std::uint32_t TParagraph::GetCharAttrIndexAt(std::int32_t posinpar, bool CheckProtection,
                                             bool DontReadAttributeBeforeSpace) const {
  // An empty paragraph uses the loaded set. With `DontReadAttributeBeforeSpace`, typing after a
  // space takes the set of the following character: in "ab c" at position 3, the space at 2 gives
  // way to 'c'. With `CheckProtection`, a protected side gives way to an unprotected neighbour. At
  // position 0 or at the end there is no other side, so nothing changes.
  const std::int32_t n = CharCount();
  if (n == 0) return FLoadedCharAttr & kCharAttrIndexMask;
  posinpar = std::clamp(posinpar, 0, n);
  // Typing continues the character before the position; at the start, the first one.
  std::int32_t at = posinpar > 0 ? posinpar - 1 : 0;
  const std::int32_t after = posinpar < n ? posinpar : -1;
  if (DontReadAttributeBeforeSpace && after >= 0 && at != after && FChars.Char(at) == u' ') at = after;
  if (CheckProtection) {
    const std::uint32_t protectedBit = 1u << afsProtected;
    const std::int32_t other = at == after ? (posinpar > 0 ? posinpar - 1 : -1) : after;
    if (IsCharStyle(at, protectedBit) && other >= 0 && !IsCharStyle(other, protectedBit)) at = other;
  }
  return GetCharAttr(at) & kCharAttrIndexMask;
}

bool TParagraph::GetCharAttrAt(std::int32_t posinpar, TVoCharAttr& ca, bool CheckProtection,
                               bool DontReadAttributeBeforeSpace) const {
  return RTFProps().Attributes().GetCharAttr(GetCharAttrIndexAt(posinpar, CheckProtection, DontReadAttributeBeforeSpace), ca);
}

// The interface is seeded with both the index and its decoded set.
std::unique_ptr<TVoStoredCharAttrInterface> TParagraph::GetCharAttrInterface(std::int32_t posinpar) const {
  auto intf = std::make_unique<TVoStoredCharAttrInterface>(RTFProps());
  const std::uint32_t index = GetCharAttr(posinpar) & kCharAttrIndexMask;
  TVoCharAttr ca;
  RTFProps().Attributes().GetCharAttr(index, ca);
  intf->SetKnownCharAttr(index, ca);
  return intf;
}

// `Insert` returns the end index. When an attribute array exists and the word has flag bits, the
// full word, flags included, is written over each inserted character.
std::int32_t TParagraph::InsertEx(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrWord) {
  const std::int32_t end = Insert(Index, text, CharAttrWord);
  if (!FChars.HasAttrArray() || (CharAttrWord & kCharAttrFlagMask) == 0) return end;
  for (std::int32_t i = end - static_cast<std::int32_t>(text.size()); i < end; ++i) FChars.SetAttr(i, CharAttrWord);
  return end;
}

// Both arguments are clamped to the paragraph. When the destination is this paragraph, the tail is
// deleted before the head, because deleting the head first would shift the tail's indices. Any
// other destination is emptied and then receives the range at 0.
void TParagraph::CopyCharAndClear(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar) {
  SourceIndex = std::clamp(SourceIndex, 0, CharCount());
  Count = std::clamp(Count, 0, CharCount() - SourceIndex);
  if (&DestPar == this) {
    // Only the range stays.
    DeleteChars(SourceIndex + Count, CharCount());
    DeleteChars(0, SourceIndex);
    return;
  }
  DestPar.DeleteChars(0, DestPar.CharCount());
  CopyChar(SourceIndex, Count, DestPar, 0);
}

// Copies every character into `DestPar`, starting at `DestIndex`.
void TParagraph::CopyText(TParagraph& DestPar, std::int32_t DestIndex) const {
  CopyChar(0, CharCount(), DestPar, DestIndex);
}

}  // namespace folion::wp
