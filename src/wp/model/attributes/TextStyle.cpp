/*
 * Keeps the attributes of one paragraph, style or text part as packed words, each holding an 8-bit
 * code over a 24-bit value, in FParAttrVal, and reads and writes them by code. Reads look in the
 * holder that target picks (the holder itself or its source template), then follow the
 * FOnTextStyleGetParent hook, and the inherited forms then walk the base-style chain by the FStyle
 * numbers. Writes go to the same target, call recordChange before they change anything and
 * ANeedUpdateProps after. Fonts, colours and strings are stored as indices into the shared
 * TVoRTFProps tables, and the character codes convert to and from TVoCharAttr entries of its
 * attribute table.
 */
#include "wp/model/attributes/TextStyle.h"

#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/ReaderSeams.h"
#include "platform/core/Assert.h"

#include <algorithm>
#include <atomic>

namespace folion::wp {
namespace {

// One process-wide switch for tab redirection, on at start. Relaxed ordering orders only the flag
// itself, not other data.
std::atomic<bool> gTabRedirection{true};

// Example: code 20 with value 5 gives 0x14000005. Bits of the value above the low 24 are dropped,
// so stored values must fit 24 bits.
constexpr std::uint32_t word(int code, int value) {
  return (static_cast<std::uint32_t>(code) << 24) | (static_cast<std::uint32_t>(value) & 0xFFFFFFu);
}
constexpr int codeOf(std::uint32_t w) { return static_cast<int>(w >> 24); }

// The code has to fit the 8 bits that word gives it.
bool validCode(int code) { return code >= 0 && code <= 255; }

}  // namespace

bool TVoTextStyle::TabRedirectionEnabled() noexcept { return gTabRedirection.load(std::memory_order_relaxed); }
void TVoTextStyle::SetTabRedirectionEnabled(bool on) noexcept { gTabRedirection.store(on, std::memory_order_relaxed); }

TVoTextStyle::TVoTextStyle(TVoRTFProps& props) : FRTFProps(&props) {}

TVoTextStyle::~TVoTextStyle() = default;

// ---------------------------------------------------------------- redirection

const TVoTextStyle& TVoTextStyle::target(int code) const {
  // The template is used only when there is one, the holder doesn't ignore templates and the code
  // is one that templates take over. Otherwise the holder itself is the target.
  TVoTextStyle* tpl = FSourceTemplate;
  if (!tpl || FStyleProps.contains(TVoTextStyleProps::vostyIgnoreTemplate) || !isTemplateRedirectedCode(code))
    return *this;
  // A holder that is its own template loses the link before the throw, so the next call reads the
  // holder itself instead of throwing again.
  if (tpl == this) {
    FSourceTemplate = nullptr;
    throw EVoTextStyleError("Textstructure problem");
  }
  // One level only: a template's own template is not followed, so template links cannot loop.
  return *tpl;
}

TVoTextStyle& TVoTextStyle::target(int code) {
  return const_cast<TVoTextStyle&>(static_cast<const TVoTextStyle*>(this)->target(code));
}

// Like target, but the global tab switch decides in place of the per-code test.
const TVoTextStyle& TVoTextStyle::tabTarget() const {
  TVoTextStyle* tpl = FSourceTemplate;
  if (!tpl || !TabRedirectionEnabled() || FStyleProps.contains(TVoTextStyleProps::vostyIgnoreTemplate)) return *this;
  if (tpl == this) {
    FSourceTemplate = nullptr;
    throw EVoTextStyleError("Textstructure problem");
  }
  return *tpl;
}

TVoTextStyle& TVoTextStyle::tabTarget() {
  return const_cast<TVoTextStyle&>(static_cast<const TVoTextStyle*>(this)->tabTarget());
}

int TVoTextStyle::findOwn(int code) const {
  // Searches from the end, so the last word with the code wins. Returns -1 when none has it, and
  // the cost grows with the number of words.
  for (std::size_t i = FParAttrVal.size(); i-- > 0;)
    if (codeOf(FParAttrVal[i]) == code) return static_cast<int>(i);
  return -1;
}

bool TVoTextStyle::getOwnNoRedirect(int code, int& value) const {
  // Looks only in this holder's own words: no template, no parent hook.
  int i = findOwn(code);
  if (i < 0) return false;
  value = voSignExtend24(FParAttrVal[static_cast<std::size_t>(i)]);
  return true;
}

void TVoTextStyle::recordChange() {
  // Undo is saved before the caller changes the words, so the buffer holds the old state. After
  // that the optional FDoRecordChange hook is told.
  if (IVoRTFDocument* doc = FRTFProps->UNDO_RTF_DATA)
    doc->UndoBufferSaveTo(this, AttrUndoType(), TVoUndoKind::voutChangeAttributes);
  if (FDoRecordChange) FDoRecordChange(*this);
}

// ---------------------------------------------------------------- read own

bool TVoTextStyle::AGet(int code, int& value) const {
  if (!validCode(code)) return false;
  const TVoTextStyle* holder = this;
  // Each holder is read through its own target. At most voMaxParentHookDepth + 1 holders are
  // tried, and the walk stops when a holder has no hook, the hook returns null or the holder
  // itself.
  for (int depth = 0; holder && depth <= voMaxParentHookDepth; ++depth) {
    if (holder->target(code).getOwnNoRedirect(code, value)) return true;
    if (!holder->FOnTextStyleGetParent) return false;
    const TVoTextStyle* parent = holder->FOnTextStyleGetParent(*holder, code);
    if (parent == holder) return false;
    holder = parent;
  }
  return false;
}

int TVoTextStyle::AGetDef(int code, int def) const {
  int v = 0;
  return AGet(code, v) ? v : def;
}

bool TVoTextStyle::AHasAttrib(int code) const {
  int v = 0;
  return AGet(code, v);
}

// Undefined gives tsIgnore. tsTRUE needs every bit of mask: mask 0x3 with value 0x1 gives tsFALSE.
TThreeState TVoTextStyle::AGetFlag(int code, std::uint32_t mask) const {
  int v = 0;
  if (!AGet(code, v)) return TThreeState::tsIgnore;
  return (static_cast<std::uint32_t>(v) & mask) == mask ? TThreeState::tsTRUE : TThreeState::tsFALSE;
}

// Raw access to this holder's own words, without template or hook.
int TVoTextStyle::_AGetVoAT_Count() const { return static_cast<int>(FParAttrVal.size()); }

bool TVoTextStyle::_AGetVoAT_GetValue(int index, int& code, int& value) const {
  if (index < 0 || index >= static_cast<int>(FParAttrVal.size())) return false;
  std::uint32_t w = FParAttrVal[static_cast<std::size_t>(index)];
  code = codeOf(w);
  value = voSignExtend24(w);
  return true;
}

// ---------------------------------------------------------------- read inherited

bool TVoTextStyle::AGetInheritedPlain(int code, int& value, int depth) const {
  // Own value first, then up to depth base styles by number. Depth 0 reads only the own value, and
  // a loop among other styles ends when depth runs out.
  if (AGet(code, value)) return true;
  IVoParStyles* styles = FRTFProps->ParStyles();
  if (!styles) return false;
  int nr = FStyle;
  // Stops at style number 0 or below, at a number the table doesn't know, or at a style that names
  // this holder.
  for (int i = 0; i < depth && nr > 0; ++i) {
    TVoTextStyle* style = styles->GetStyleElement(nr);
    if (!style || style == this) return false;
    if (style->AGet(code, value)) return true;
    nr = style->FStyle;
  }
  return false;
}

bool TVoTextStyle::AGetInherited(int code, int& value) const {
  return AGetInheritedPlain(code, value, voMaxStyleDepth);
}

bool TVoTextStyle::AGetInheritedSave(int code, int& value, int MaxDepth) const {
  // A negative MaxDepth becomes 0, so only the holder's own value is read.
  return AGetInheritedPlain(code, value, std::clamp(MaxDepth, 0, voMaxStyleDepth));
}

int TVoTextStyle::AGetDefInherited(int code, int def) const {
  int v = 0;
  return AGetInherited(code, v) ? v : def;
}

int TVoTextStyle::AGetDefOrStyle(int code, int def) const {
  int v = 0;
  if (AGet(code, v)) return v;
  // Reached only when the holder has no own value, so the mark is set just on values taken from a
  // base style. Example: a style's 0x0F comes back as 0x40000F.
  if (AGetInheritedPlain(code, v, voMaxStyleDepth)) {
    // Border flags from a style are marked so that the painter knows where the box comes from.
    if (code == voat::BorderFlags) v |= 0x400000;
    return v;
  }
  return def;
}

// ORs the value of the holder and of each base style that defines the code. Example: own 0x1 and
// base 0x4 give 0x5. When none defines it, value is 0 and the result is false.
bool TVoTextStyle::AGetAllInheritedFlags(int code, int& value) const {
  bool found = false;
  int result = 0;
  int v = 0;
  if (AGet(code, v)) {
    found = true;
    result = v;
  }
  if (IVoParStyles* styles = FRTFProps->ParStyles()) {
    int nr = FStyle;
    for (int i = 0; i < voMaxStyleDepth && nr > 0; ++i) {
      TVoTextStyle* style = styles->GetStyleElement(nr);
      if (!style || style == this) break;
      if (style->AGet(code, v)) {
        found = true;
        result |= v;
      }
      nr = style->FStyle;
    }
  }
  value = result;
  return found;
}

TThreeState TVoTextStyle::AGetFlagInherited(int code, std::uint32_t mask) const {
  int v = 0;
  if (!AGetInherited(code, v)) return TThreeState::tsIgnore;
  return (static_cast<std::uint32_t>(v) & mask) == mask ? TThreeState::tsTRUE : TThreeState::tsFALSE;
}

bool TVoTextStyle::AGetParKeep(bool N) const {
  // N picks ParKeepN, otherwise ParKeep. Undefined counts as off.
  return AGetDefInherited(N ? voat::ParKeepN : voat::ParKeep, 0) != 0;
}

// ---------------------------------------------------------------- write

int TVoTextStyle::ASet(int code, int value) {
  // An invalid code writes nothing and returns 0.
  if (!validCode(code)) return 0;
  TVoTextStyle& t = target(code);
  // Undo is recorded even when the value then turns out to be the same.
  t.recordChange();
  std::uint32_t w = word(code, value);
  int i = t.findOwn(code);
  int previous = 0;
  if (i >= 0) {
    std::uint32_t& slot = t.FParAttrVal[static_cast<std::size_t>(i)];
    // The same word again changes nothing and returns 0, without ANeedUpdateProps.
    if (slot == w) return 0;
    previous = voSignExtend24(slot);
    slot = w;
  } else {
    t.FParAttrVal.push_back(w);
  }
  t.ANeedUpdateProps();
  // The old value, or 0 when the code was new, so 0 doesn't tell "was 0" from "was undefined".
  return previous;
}

void TVoTextStyle::ASetNeutral(int code, int value) {
  // 0 means "no setting": the code is deleted, not stored as 0.
  if (value == 0)
    ADel(code);
  else
    ASet(code, value);
}

void TVoTextStyle::ASetAdd(int code, std::uint32_t bits) {
  if (!validCode(code)) return;
  TVoTextStyle& t = target(code);
  t.recordChange();
  int i = t.findOwn(code);
  // Existing bits stay and new ones are ORed in. A missing code is created with just these bits,
  // cut to 24 bits by word.
  if (i >= 0)
    t.FParAttrVal[static_cast<std::size_t>(i)] |= bits & 0xFFFFFFu;
  else
    t.FParAttrVal.push_back(word(code, static_cast<int>(bits)));
  t.ANeedUpdateProps();
}

void TVoTextStyle::ASetDel(int code, std::uint32_t bits) {
  if (!validCode(code)) return;
  TVoTextStyle& t = target(code);
  t.recordChange();
  int i = t.findOwn(code);
  // A missing code gets no word here. recordChange has already run by then.
  if (i < 0) return;
  // The word stays even when no bit is left: "defined as all off" differs from "undefined".
  t.FParAttrVal[static_cast<std::size_t>(i)] &= ~(bits & 0xFFFFFFu);
  t.ANeedUpdateProps();
}

void TVoTextStyle::AInc(int code, int Offset, int MinValue) {
  int v = 0;
  // Counts only the target's own value, with no hook or base style. Undefined starts at 0.
  // Example: 3 with Offset -5 and MinValue 0 stores 0.
  if (!target(code).getOwnNoRedirect(code, v)) v = 0;
  v += Offset;
  if (v < MinValue) v = MinValue;
  ASet(code, v);
}

void TVoTextStyle::ASetFlag(int code, std::uint32_t mask, TThreeState state) {
  switch (state) {
    case TThreeState::tsTRUE:
      ASetAdd(code, mask);
      break;
    case TThreeState::tsFALSE:
      // With no own word the code is defined as 0, so "all off" is stored even when there were no
      // bits to clear.
      if (target(code).findOwn(code) >= 0)
        ASetDel(code, mask);
      else
        ASet(code, 0);
      break;
    case TThreeState::tsIgnore:
      break;
  }
}

void TVoTextStyle::ASetColor(int VoAT_Code, std::uint32_t Value) {
  // The undefined colour removes the setting and doesn't add a palette entry.
  if (Value == voUndefinedColor) {
    ADel(VoAT_Code);
    return;
  }
  // AddColor gives the palette index of Value. For UnderlineColor index 3 is stored as 4.
  int nr = FRTFProps->AddColor(Value);
  // UnderlineColor stores palette index + 1 (0 = the text colour).
  ASet(VoAT_Code, VoAT_Code == voat::UnderlineColor ? nr + 1 : nr);
}

void TVoTextStyle::ASetColorString(int VoAT_Code, std::string_view ColorName) {
  ASetColor(VoAT_Code, ColorTextToColor(ColorName));
}

std::uint32_t TVoTextStyle::AGetColor(int code) const {
  int v = 0;
  if (!AGet(code, v)) return voUndefinedColor;
  if (code == voat::UnderlineColor) {
    // 0 or less means the text colour, which is returned as undefined. Other values go back one to
    // the palette index.
    if (v <= 0) return voUndefinedColor;
    --v;
  }
  return FRTFProps->GetColorTable(v);
}

void TVoTextStyle::ASetStringProp(int code, std::string_view text) { ASetStringPropW(code, fromSwitchedString(text)); }

void TVoTextStyle::ASetStringPropW(int code, std::u16string_view text) {
  // An empty text deletes the code. Any other text is stored as the number that AStringToNumber
  // gives it.
  if (text.empty())
    ADel(code);
  else
    ASet(code, FRTFProps->AStringToNumber(text));
}

// The wide form, turned into the narrow form by toSwitchedString.
std::string TVoTextStyle::AGetStringProp(int code) const { return toSwitchedString(AGetStringPropW(code)); }

std::u16string TVoTextStyle::AGetStringPropW(int code) const {
  int v = 0;
  if (!AGet(code, v)) return {};
  return FRTFProps->ANumberToString(v);
}

std::u16string TVoTextStyle::AGetDefStringProp(int code, std::u16string_view def) const {
  int v = 0;
  if (!AGet(code, v)) return std::u16string(def);
  return FRTFProps->ANumberToString(v);
}

void TVoTextStyle::ASetFontName(std::u16string_view FontName) {
  // Stores the font-table number that AddFontName returns for the name.
  ASet(voat::CharFont, FRTFProps->AddFontName(FontName));
}

std::u16string TVoTextStyle::AGetFontName() const {
  int v = 0;
  if (!AGet(voat::CharFont, v)) return {};
  return FRTFProps->GetFontName(v);
}

// Border flag value 0 deletes the code.
void TVoTextStyle::ASetBorderFlags(int VoBRD_DRAW_Value) { ASetNeutral(voat::BorderFlags, VoBRD_DRAW_Value); }

// ---------------------------------------------------------------- character styles

void TVoTextStyle::ASetAddCharStyle(std::uint32_t VoSTY_Value) {
  // The mask marks the bits as defined and ON switches them on. Both are needed for AGetCharStyle
  // to say tsTRUE.
  ASetAdd(voat::CharStyleMask, VoSTY_Value);
  ASetAdd(voat::CharStyleON, VoSTY_Value);
}

void TVoTextStyle::ASetDelCharStyle(std::uint32_t VoSTY_Value) {
  // Marks the bits as defined. With no ON word the bits are stored as off by defining ON as 0.
  ASetAdd(voat::CharStyleMask, VoSTY_Value);
  if (AHasAttrib(voat::CharStyleON))
    ASetDel(voat::CharStyleON, VoSTY_Value);
  else
    ASet(voat::CharStyleON, 0);
}

void TVoTextStyle::ASetCharStyle(TThreeState state, std::uint32_t VoSTY_Value) {
  switch (state) {
    case TThreeState::tsTRUE:
      ASetAddCharStyle(VoSTY_Value);
      break;
    case TThreeState::tsFALSE:
      ASetDelCharStyle(VoSTY_Value);
      break;
    case TThreeState::tsIgnore: {
      // Undefine the bits: out of the mask and out of the on-bits.
      ASetDel(voat::CharStyleMask, VoSTY_Value);
      ASetDel(voat::CharStyleON, VoSTY_Value);
      // When no bit is left defined, both words go, so the holder has no character style setting
      // left.
      if (AGetDef(voat::CharStyleMask, 0) == 0) {
        ADel(voat::CharStyleMask);
        ADel(voat::CharStyleON);
      }
      break;
    }
  }
}

TThreeState TVoTextStyle::AGetCharStyle(std::uint32_t VoSTY_Value) const {
  std::uint32_t on = 0, mask = 0;
  AGetStylesEx(on, mask);
  // A query of 0, or one with any bit outside the mask, is tsIgnore. Example: mask 0x3 and on 0x1
  // give tsFALSE for 0x3.
  if (VoSTY_Value == 0 || (mask & VoSTY_Value) != VoSTY_Value) return TThreeState::tsIgnore;
  return (on & VoSTY_Value) == VoSTY_Value ? TThreeState::tsTRUE : TThreeState::tsFALSE;
}

void TVoTextStyle::AGetStylesEx(std::uint32_t& styles_on, std::uint32_t& styles_mask) const {
  // An undefined code reads as 0. Both values keep only 24 bits.
  styles_mask = static_cast<std::uint32_t>(AGetDef(voat::CharStyleMask, 0)) & 0xFFFFFFu;
  styles_on = static_cast<std::uint32_t>(AGetDef(voat::CharStyleON, 0)) & 0xFFFFFFu;
}

void TVoTextStyle::ASetUnderlineMode(int mode) {
  // Modes 0 and 1 need no stored mode, since the underline bit alone says off or plain. Only
  // higher modes are stored beside the bit.
  if (mode <= 0) {
    ADel(voat::UnderlineMode);
    ASetDelCharStyle(styleBit(afsUnderline));
  } else if (mode == 1) {
    ADel(voat::UnderlineMode);
    ASetAddCharStyle(styleBit(afsUnderline));
  } else {
    ASet(voat::UnderlineMode, mode);
    ASetAddCharStyle(styleBit(afsUnderline));
  }
}

int TVoTextStyle::AGetUnderlineMode() const {
  int v = 0;
  // A stored mode wins. Otherwise the mode is 1 only when the underline bit is both defined and
  // on.
  if (AGet(voat::UnderlineMode, v)) return v;
  std::uint32_t on = 0, mask = 0;
  AGetStylesEx(on, mask);
  return (on & mask & styleBit(afsUnderline)) ? 1 : 0;
}

// ---------------------------------------------------------------- delete

void TVoTextStyle::ADel(int code) {
  if (!validCode(code)) return;
  TVoTextStyle& t = target(code);
  int i = t.findOwn(code);
  // No undo is recorded when the code is absent.
  if (i < 0) return;
  t.recordChange();
  t.FParAttrVal.erase(t.FParAttrVal.begin() + i);
  // The vector's memory is given back once the last word goes.
  if (t.FParAttrVal.empty()) t.FParAttrVal.shrink_to_fit();
  t.ANeedUpdateProps();
}

void TVoTextStyle::ADelAllIn(std::initializer_list<int> VoAT_Codes) {
  for (int code : VoAT_Codes) ADel(code);
}

void TVoTextStyle::ADelAllFromTo(int VoAT_CodeFrom, int VoAT_CodeTo) {
  // The range is clamped to 0–255, so wide bounds cost at most 256 steps.
  for (int code = std::max(0, VoAT_CodeFrom); code <= std::min(255, VoAT_CodeTo); ++code) {
    // Skip the per-code search for codes that neither this holder nor its template hold.
    if (target(code).findOwn(code) >= 0) ADel(code);
  }
}

void TVoTextStyle::ADelAllDefinedIn(const TVoTextStyle& Source) {
  // Works on a copy because Source may be this holder, whose vector ADel shrinks.
  std::vector<std::uint32_t> words = Source.FParAttrVal;
  for (std::uint32_t w : words) ADel(codeOf(w));
}

void TVoTextStyle::ADelAttr(bool par_attr, bool char_attr, bool border_attr) {
  if (par_attr) ADelAllFromTo(17, 94);
  if (char_attr) ADelAllFromTo(1, voatLastCharCode);
  if (border_attr) ADelAllFromTo(voat::BorderTypeL, voat::BorderFlags);
}

void TVoTextStyle::AClear() {
  // Works on this holder and not on its target. Tabs are cleared even when ProtectTabs is set.
  recordChange();
  FParAttrVal.clear();
  FParAttrVal.shrink_to_fit();
  FParTabs.clear();
  ANeedUpdateProps();
}

void TVoTextStyle::ClearCharAttributes(bool ClearParAttrToo) {
  // With ClearParAttrToo the range runs to 59 in place of the last character code.
  ADelAllFromTo(1, ClearParAttrToo ? 59 : voatLastCharCode);
}

void TVoTextStyle::Clear() {
  // Unlike AClear, no undo is recorded, and protected tabs stay.
  FParAttrVal.clear();
  FParAttrVal.shrink_to_fit();
  if (!FState.contains(TParOneParState::vostystateProtectTabs)) FParTabs.clear();
  ANeedUpdateProps();
}

// ---------------------------------------------------------------- combine, compare

void TVoTextStyle::ACopy(const TVoTextStyle& Source, int FromDef, int ToDef) {
  // Copied first because Source may be this holder. Each word is written through ASet, so it lands
  // in the target and counts for undo.
  std::vector<std::uint32_t> words = Source.FParAttrVal;
  for (std::uint32_t w : words) {
    int code = codeOf(w);
    if (code >= FromDef && code <= ToDef) ASet(code, voSignExtend24(w));
  }
}

void TVoTextStyle::AMerge(const TVoTextStyle& Source, bool Overwrite, int FromCode, int ToCode) {
  std::vector<std::uint32_t> words = Source.FParAttrVal;
  for (std::uint32_t w : words) {
    int code = codeOf(w);
    if (code < FromCode || code > ToCode) continue;
    // Without Overwrite, codes that the target already holds keep their value.
    if (Overwrite || target(code).findOwn(code) < 0) ASet(code, voSignExtend24(w));
  }
}

bool TVoTextStyle::AIsEqual(const TVoTextStyle& Style) const {
  // Compares only own words: same count and each word present with the same value. Tabs, base
  // style and template are not compared.
  if (FParAttrVal.size() != Style.FParAttrVal.size()) return false;
  for (std::uint32_t w : FParAttrVal) {
    int i = Style.findOwn(codeOf(w));
    if (i < 0 || Style.FParAttrVal[static_cast<std::size_t>(i)] != w) return false;
  }
  return true;
}

void TVoTextStyle::ADeleteEqualSettings(const TVoTextStyle& Style) {
  std::vector<std::uint32_t> words = FParAttrVal;
  for (std::uint32_t w : words) {
    int v = 0;
    // Compared with what Style reads through AGet, which includes its template and parent hooks.
    // Equal codes are deleted here.
    if (Style.AGet(codeOf(w), v) && v == voSignExtend24(w)) ADel(codeOf(w));
  }
}

void TVoTextStyle::ADeleteDifferentSettings(const TVoTextStyle& Style) {
  std::vector<std::uint32_t> words = FParAttrVal;
  for (std::uint32_t w : words) {
    int v = 0;
    // Keeps only codes that Style defines with the same value. All others go, also codes Style
    // lacks.
    if (!Style.AGet(codeOf(w), v) || v != voSignExtend24(w)) ADel(codeOf(w));
  }
}

void TVoTextStyle::ASetUndefinedParSettingsToNull(const TVoTextStyle& Style, int voat_from, int voat_to) {
  for (std::uint32_t w : Style.FParAttrVal) {
    int code = codeOf(w);
    // Codes that Style holds in the range and this holder can't read at all are defined as 0.
    if (code >= voat_from && code <= voat_to && !AHasAttrib(code)) ASet(code, 0);
  }
}

void TVoTextStyle::Assign(const TVoTextStyle& Source) {
  if (&Source == this) return;
  bool keepTabs = FState.contains(TParOneParState::vostystateProtectTabs);
  // With shared tables, indices mean the same thing, so the words are copied as they are.
  // Protected tabs stay.
  if (Source.FRTFProps == FRTFProps) {
    recordChange();
    FParAttrVal = Source.FParAttrVal;
    if (!keepTabs) FParTabs = Source.FParTabs;
    ANeedUpdateProps();
    return;
  }
  // Different tables: go through the text form so that font, colour and string indices are
  // remapped by name, value and text.
  std::string text = Source.AGetVoSS(false, true, !keepTabs, false, false);
  ASetVoSS(text, false, false, true);
}

std::unique_ptr<TVoTextStyle> TVoTextStyle::NewEmptyCopy() const { return std::make_unique<TVoTextStyle>(*FRTFProps); }

std::unique_ptr<TVoTextStyle> TVoTextStyle::CreateStyleCopy() const {
  // Shares the same TVoRTFProps. Only the words, tabs and style props set here are carried over,
  // and the copy is not marked DontFree.
  std::unique_ptr<TVoTextStyle> copy = NewEmptyCopy();
  copy->FParAttrVal = FParAttrVal;
  copy->FParTabs = FParTabs;
  copy->FStyleProps = FStyleProps;
  copy->FStyleProps.exclude(TVoTextStyleProps::vostyDontFree);
  return copy;
}

// ---------------------------------------------------------------- character part

namespace {

void applyHolderCharCodes(const TVoTextStyle& h, TVoCharAttr& ca, bool overwrite) {
  int v = 0;
  for (int code = 1; code <= voatLastCharCode; ++code) {
    // The two style codes are left out here because they merge bit by bit below.
    if (code == voat::CharStyleMask || code == voat::CharStyleON) continue;
    // A value outside the character range (a refused font is −1) cannot be a character value.
    if (h.AGet(code, v) && v >= 0 && v <= 0xFFFF && (overwrite || !ca.Has(code)))
      ca.Set(code, static_cast<std::uint16_t>(v));
  }
  int mask = 0, on = 0;
  bool hasMask = h.AGet(voat::CharStyleMask, mask);
  h.AGet(voat::CharStyleON, on);
  // Applied whenever the mask defines bits, also when every defined bit is off (a style that
  // switches bold off over a bold base style).
  if (!hasMask || (mask & 0xFFFF) == 0) return;
  std::uint32_t m = static_cast<std::uint32_t>(mask) & 0xFFFF;
  // Without overwrite, bits already defined in ca are kept. Example: mask 0x5 over a ca mask of
  // 0x1 leaves 0x4.
  if (!overwrite) m &= ~static_cast<std::uint32_t>(ca.Get(voat::CharStyleMask));
  if (m == 0) return;
  ca.SetCharStyles(m, static_cast<std::uint32_t>(on));
}

}  // namespace

void TVoTextStyle::AGetCharProps(TVoCharAttr& props, bool UseInherited, bool Overwrite) const {
  // Only this holder's own codes, read through AGet.
  if (!UseInherited) {
    applyHolderCharCodes(*this, props, Overwrite);
    return;
  }
  // Nearest first when not overwriting (what is taken first wins), root-most first otherwise.
  std::vector<const TVoTextStyle*> chain{this};
  if (IVoParStyles* styles = FRTFProps->ParStyles()) {
    int nr = FStyle;
    for (int i = 0; i < voMaxStyleDepth && nr > 0; ++i) {
      const TVoTextStyle* s = styles->GetStyleElement(nr);
      // A style met again ends the chain, so a loop of base styles can't repeat.
      if (!s || std::find(chain.begin(), chain.end(), s) != chain.end()) break;
      chain.push_back(s);
      nr = s->FStyle;
    }
  }
  if (Overwrite) {
    // Root first, each nearer one overwriting. The other order keeps what was set first. Both ways
    // the nearest holder wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) applyHolderCharCodes(**it, props, true);
  } else {
    for (const TVoTextStyle* h : chain) applyHolderCharCodes(*h, props, false);
  }
}

void TVoTextStyle::AGetStyleCharAttr(TVoCharAttr& baseca, bool UseInherited, bool ClearBaseCA) {
  if (ClearBaseCA) baseca.Clear();
  if (UseInherited) {
    std::vector<TVoTextStyle*> chain;
    if (IVoParStyles* styles = FRTFProps->ParStyles()) {
      TVoTextStyle* referrer = this;
      int nr = FStyle;
      // With no own base style, the block's style starts the chain.
      if (nr == 0 && FRTFDataBlock) {
        nr = FRTFDataBlock->BlockStyle();
        referrer = nullptr;  // the block's reference is not ours to clear
      }
      while (nr > 0) {
        TVoTextStyle* s = styles->GetStyleElement(nr);
        if (!s) break;
        if (s == referrer || s == this || std::find(chain.begin(), chain.end(), s) != chain.end()) {
          // A style met again: cut the cycle at the reference that closes it.
          if (referrer) referrer->FStyle = 0;
          break;
        }
        chain.push_back(s);
        referrer = s;
        nr = s->FStyle;
      }
    }
    // Root-most first, each nearer style overwriting. The holder's own codes go last and win.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) applyHolderCharCodes(**it, baseca, true);
  }
  applyHolderCharCodes(*this, baseca, true);
}

std::uint32_t TVoTextStyle::GetCharAttrEquivalent() const {
  TVoCharAttr ca;
  // Only own codes, not inherited ones. The result is the index of that entry in the shared
  // attribute table.
  applyHolderCharCodes(*this, ca, true);
  return FRTFProps->Attributes().GetIndex(ca);
}

void TVoTextStyle::SetCharAttrEquivalent(std::uint32_t index) {
  // The old character codes are deleted first, so an unknown index leaves the holder with none.
  ADelAllFromTo(1, voatLastCharCode);
  TVoCharAttr ca;
  if (!FRTFProps->Attributes().GetCharAttr(index, ca)) return;
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (ca.Has(code)) ASet(code, ca.Get(code));
}

// ---------------------------------------------------------------- base style

void TVoTextStyle::ASetBaseStyle(int aStyle) {
  // The same number does nothing and records no undo. A negative number is stored as 0.
  if (aStyle == FStyle) return;
  if (IVoRTFDocument* doc = FRTFProps->UNDO_RTF_DATA)
    doc->UndoBufferSaveTo(this, TVoUndoType::vouUpdateBaseStyle, TVoUndoKind::voutChangeStyleSheet);
  FStyle = aStyle < 0 ? 0 : aStyle;
  ANeedUpdateProps();
}

TVoTextStyle* TVoTextStyle::ABaseStyleElement() const {
  VO_ASSERT(FRTFProps != nullptr, "attribute holder without properties object");
  if (FStyle <= 0) return nullptr;
  IVoParStyles* styles = FRTFProps->ParStyles();
  if (!styles) return nullptr;
  TVoTextStyle* s = styles->GetStyleElement(FStyle);
  // Null for style 0, a missing table, an unknown number or a style that names itself.
  return s == this ? nullptr : s;
}

std::u16string TVoTextStyle::ABaseStyleName() const {
  if (FStyle <= 0 || !FRTFProps->ParStyles()) return {};
  return FRTFProps->ParStyles()->GetStyleName(FStyle);
}

void TVoTextStyle::SetStyle(int ParStyleNr, bool ClearParStyles, bool ClearCharStyles) {
  ASetBaseStyle(ParStyleNr);
  // Clears own codes 17–59. ClearCharStyles clears the character codes.
  if (ClearParStyles) ADelAllFromTo(17, 59);
  if (ClearCharStyles) ClearCharAttributes(false);
}

void TVoTextStyle::SetStyle(const TVoTextStyle* Element, bool ClearParStyles, bool ClearCharStyles) {
  if (!Element) {
    SetStyle(0, ClearParStyles, ClearCharStyles);
    return;
  }
  // Looks the style up by the element's name, so an element missing from the table changes
  // nothing.
  SetStyle(std::u16string_view(Element->FName), ClearParStyles, ClearCharStyles);
}

void TVoTextStyle::SetStyle(std::u16string_view StyleName, bool ClearParStyles, bool ClearCharStyles) {
  IVoParStyles* styles = FRTFProps->ParStyles();
  if (!styles) return;
  int nr = styles->FindStyleNr(StyleName);
  // An unknown name leaves the base style as it is, and no codes are cleared either.
  if (nr > 0) SetStyle(nr, ClearParStyles, ClearCharStyles);
}

TVoTextStyle* TVoTextStyle::GetNumberStyle() const {
  IVoNumberStyles* numbers = FRTFProps->NumStyles();
  return numbers ? numbers->FindParNumberStyle(*this) : nullptr;
}

TVoTextStyle* TVoTextStyle::GetNumberStyleEx(int& numlevel, bool SkipNumber) const {
  IVoNumberStyles* numbers = FRTFProps->NumStyles();
  // Without number styles the level is the inherited NumberLevel, or 0, and there is no style.
  if (!numbers) {
    numlevel = AGetDefInherited(voat::NumberLevel, 0);
    return nullptr;
  }
  bool skip = false;
  // HolderNumberStyleEx also reports whether the holder is marked to skip numbering.
  TVoTextStyle* style = numbers->HolderNumberStyleEx(*this, numlevel, skip);
  // A paragraph marked to get no number has none unless the caller asks past the mark.
  return skip && SkipNumber ? nullptr : style;
}

bool TVoTextStyle::IsNumbered() const { return GetNumberStyle() != nullptr; }

// ---------------------------------------------------------------- other

bool TVoTextStyle::BackgroundImageLoad(IVoBackgroundImageLoader& Reader, std::u16string_view LoadPath) {
  // Without a URL, or when loading fails, the old image stays.
  if (FBackgroundImageURL.empty()) return false;
  TVoObject* image = Reader.LoadBackgroundImage(FBackgroundImageURL, LoadPath);
  if (!image) return false;
  FBackgroundImage = image;
  return true;
}

void TVoTextStyle::AUpdateProps() {
  std::array<std::uint32_t, 4> words = ABorderHashWords();
  std::uint16_t h = 0;
  int flags = 0;
  // The hash is built only when the low 7 bits of the border flags are set. Otherwise it is 0.
  if (AGet(voat::BorderFlags, flags) && (flags & 0x7F) != 0) {
    for (std::uint32_t w : words)
      for (int b = 0; b < 4; ++b) h = voHashStep(h, static_cast<std::uint8_t>(w >> (8 * b)));
  }
  FBrdHash = h;
  // Clears the need-update mark once the hash is current.
  FStyleProps.exclude(TVoTextStyleProps::vostyNeedAUpdate);
}

// 0 when the holder belongs to no data block.
int TVoTextStyle::TextAreaWidth() const { return FRTFDataBlock ? FRTFDataBlock->TextAreaWidth() : 0; }

void TVoTextStyle::Frm_CalcIndent(int& indentfirst, int& indentleft) const {
  indentleft = AGetDefInherited(voat::IndentLeft, 0);
  // The first-line indent is relative to the left one. Example: left 500 and first -200 give
  // indentfirst 300.
  indentfirst = indentleft + AGetDefInherited(voat::IndentFirst, 0);
}

std::u16string TVoTextStyle::NameFirstPart() const {
  // The name up to the first comma or semicolon, or the whole name when it has neither. Example:
  // "Heading,H1" gives "Heading".
  std::size_t cut = FName.find_first_of(u",;");
  return FName.substr(0, cut);
}

// Both go straight to the shared properties, so numbers are shared by every holder using the same
// TVoRTFProps.
int TVoTextStyle::AStringToNumber(std::u16string_view Parameter) { return FRTFProps->AStringToNumber(Parameter); }
std::u16string TVoTextStyle::ANumberToString(int Number) const { return FRTFProps->ANumberToString(Number); }

}  // namespace folion::wp
