/*
 * Collects attribute changes for a selected range as TVoTextStyleApplyRec records and hands them
 * to FRange->ApplyChangesRec in batches. Outside a BeginUpdate/EndUpdate pair each change is
 * applied at once. Inside, changes queue until the outermost EndUpdate. Apply instead keeps the
 * list after applying it. The common character attributes of the range are cached until the next
 * flush. The writing-mode subclass ignores border codes while its lock is held. The cursor variant
 * stores one attribute index at a text position and writes it back on change, deferring the write
 * while an update is open.
 */
#include "wp/model/attributes/SelectionAttrInterfaces.h"

#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

namespace folion::wp {
namespace {
using Op = TVoTextStyleApplyRecOp;
}  // namespace

// Computed on first read after a flush and reused until the next flush invalidates it.
const TVoCharAttr& TVoSelectedTextAttrInterface::common() {
  if (!FCommonValid) {
    FCommon = FRange->CommonCharAttr();
    FCommonValid = true;
  }
  return FCommon;
}

// Applied at once unless an update is open or Apply has put the interface in keep-list mode.
void TVoSelectedTextAttrInterface::add(const TVoTextStyleApplyRec& rec) {
  FStyleChanges.push_back(rec);
  if (FUpdateCount == 0 && !FKeepList) flush();
}

void TVoSelectedTextAttrInterface::flush() {
  // Pending style bit additions and removals go last, so they act after every queued record, and
  // they are reset before anything is applied.
  if (AddStyles) FStyleChanges.push_back({0, AddStyles, voat::CharStyleON, Op::voCharAAdd});
  if (DelStyles) FStyleChanges.push_back({0, DelStyles, voat::CharStyleON, Op::voCharASub});
  AddStyles = DelStyles = 0;
  if (FStyleChanges.empty()) return;
  FRange->ApplyChangesRec(FStyleChanges, true, true);
  // In keep-list mode the records survive, so each further Apply applies the whole list again.
  if (!FKeepList) FStyleChanges.clear();
  FCommonValid = false;
  // Reformat is broadcast before repaint so the paint sees the new layout.
  if (!FReformatNotRequired) {
    if (IVoRTFDocument* doc = FRange->Document()) {
      doc->BroadcastToEngines(voMsgReformat, 0);
      doc->BroadcastToEngines(VoBROADCAST_REPAINT, 0);
    }
  }
}

bool TVoSelectedTextAttrInterface::GetIntValue(int code, int& value) {
  if (isCharAttrCode(code)) {
    if (!common().Has(code)) return false;
    value = common().Get(code);
    return true;
  }
  TVoTextStyle* par = FRange->CurrentParagraph();
  return par && par->AGet(code, value);
}

void TVoSelectedTextAttrInterface::SetIntValue(int code, int value) {
  if (isCharAttrCode(code)) {
    // A negative value deletes the character attribute. Paragraph codes are always set, even when
    // negative.
    if (value < 0)
      add({0, 0, code, Op::voCharADel});
    else
      add({value, 0, code, Op::voCharASet});
  } else {
    add({value, 0, code, Op::voStyleASet});
  }
}

void TVoSelectedTextAttrInterface::DelIntValue(int code) {
  add({0, 0, code, isCharAttrCode(code) ? Op::voCharADel : Op::voStyleADel});
}

std::uint32_t TVoSelectedTextAttrInterface::GetCharAttr() { return GetRTFProps().Attributes().GetIndex(common()); }

void TVoSelectedTextAttrInterface::SetCharAttr(std::uint32_t index) {
  // The stored set is copied first. Then, inside one update, all character attributes are cleared
  // and each stored code is set, and the style mask and on bits come last as one mask record. The
  // whole change is applied in one flush.
  TVoCharAttr ca = GetRTFProps().Attributes().CharAttrAt(index);
  BeginUpdate();
  add({0, 0, 0, Op::voCharAClear});
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (code != voat::CharStyleMask && code != voat::CharStyleON && ca.Has(code))
      add({ca.Get(code), 0, code, Op::voCharASet});
  if (ca.Has(voat::CharStyleMask))
    add({ca.Get(voat::CharStyleMask), 0, ca.Get(voat::CharStyleON), Op::voCharAMask});
  EndUpdate();
}

void TVoSelectedTextAttrInterface::SetCharStyles(std::uint32_t mask, std::uint32_t on) {
  // The mask goes in the value field and the on bits in the code field, the same layout
  // SetCharAttr uses.
  add({static_cast<int>(mask), 0, static_cast<int>(on), Op::voCharAMask});
}

void TVoSelectedTextAttrInterface::IncludeStyles(std::uint32_t bits) {
  // Removing the bits from the opposite set makes the last call win for each bit.
  AddStyles |= bits;
  DelStyles &= ~bits;
  if (FUpdateCount == 0 && !FKeepList) flush();
}

void TVoSelectedTextAttrInterface::ExcludeStyles(std::uint32_t bits) {
  DelStyles |= bits;
  AddStyles &= ~bits;
  if (FUpdateCount == 0 && !FKeepList) flush();
}

void TVoSelectedTextAttrInterface::BeginUpdate() {
  // An open update drops any list kept by Apply, so the new batch starts empty.
  if (FKeepList) {
    FKeepList = false;
    FStyleChanges.clear();
  }
  ++FUpdateCount;
}

void TVoSelectedTextAttrInterface::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) flush();
}

void TVoSelectedTextAttrInterface::Clear() {
  FStyleChanges.clear();
  AddStyles = DelStyles = 0;
  FKeepList = false;
  FCommonValid = false;
}

void TVoSelectedTextAttrInterface::Apply() {
  FKeepList = true;
  flush();
}

int TVoSelectedTextAttrInterface::AGetBaseStyle() {
  TVoTextStyle* par = FRange->CurrentParagraph();
  return par ? par->ABaseStyle() : 0;
}

void TVoSelectedTextAttrInterface::ASetBaseStyle(int nr) { add({nr, 0, 0, Op::voStyleASetBaseStyle}); }

int TVoSelectedTextAttrInterface::GetNumbering() {
  TVoTextStyle* par = FRange->CurrentParagraph();
  return par ? par->NumberingLevel() : 0;
}

void TVoSelectedTextAttrInterface::AInc(int code, int offset, int minValue) {
  // For this operation the record carries the code in its bits field and the lower limit in its
  // code field.
  add({offset, static_cast<std::uint32_t>(code), minValue, Op::voStyleAInc});
}

void TVoSelectedTextAttrInterface::ASetColor(int code, std::uint32_t color) { SetColorValue(code, color); }

void TVoSelectedTextAttrInterface::ASetAdd(int code, std::uint32_t bits) {
  add({0, bits, code, isCharAttrCode(code) ? Op::voCharAAdd : Op::voStyleAAdd});
}

void TVoSelectedTextAttrInterface::ASetDel(int code, std::uint32_t bits) {
  add({0, bits, code, isCharAttrCode(code) ? Op::voCharASub : Op::voStyleASub});
}

void TVoSelectedTextAttrInterface::ASetNeutral(int code, int value) {
  // A value of 0 removes the attribute instead of storing it.
  if (value == 0)
    DelIntValue(code);
  else
    SetIntValue(code, value);
}

int TVoSelectedTextAttrInterface::TabstopCount() {
  TVoTextStyle* par = FRange->CurrentParagraph();
  return par ? par->TabstopCount() : 0;
}

bool TVoSelectedTextAttrInterface::TabstopGet(int nr, int& value, TTabKind& kind, TTabFill& fill, int& color) {
  TVoTextStyle* par = FRange->CurrentParagraph();
  if (!par) return false;
  return par->TabstopGet(nr, value, kind, fill, color);
}

void TVoSelectedTextAttrInterface::TabstopAdd(int value, TTabKind kind, TTabFill fill, int color) {
  // The kind, fill and colour are packed with position 0 and only the low 14 bits are kept; the
  // position itself travels as the record's value.
  add({value, TVoTextStyle::TabstopPack(0, kind, fill, color) & 0x3FFF, 0, Op::voTabSet});
}

void TVoSelectedTextAttrInterface::TabstopDelete(int value) { add({value, 0, 0, Op::voTabDel}); }
void TVoSelectedTextAttrInterface::TabstopMove(int oldValue, int newValue) {
  add({oldValue, 0, newValue, Op::voTabMove});
}
void TVoSelectedTextAttrInterface::TabstopClear() { add({0, 0, 0, Op::voTabClear}); }

void TVoSelectedTextAttrInterface::SetStyle(int nr, bool clearParStyles, bool clearCharStyles) {
  // Bit 1 asks for paragraph styles to be cleared, bit 2 for character styles.
  add({nr, (clearParStyles ? 1u : 0u) | (clearCharStyles ? 2u : 0u), 0, Op::voSetStyle});
}

void TVoSelectedTextAttrInterface::ToggleCharstyle(std::uint32_t bits) {
  // Only fully set bits are switched off; mixed or unset bits are switched on.
  if (GetStyleState(bits) == TThreeState::tsTRUE)
    ExcludeStyles(bits);
  else
    IncludeStyles(bits);
}

void TVoSelectedTextAttrInterface::SetCAFSStyle(std::uint32_t flags, bool on) {
  add({static_cast<int>(flags), 0, 0, on ? Op::voAddCAFS : Op::voDelCAFS});
}

void TVoSelectedTextAttrInterface::ClearAttr(bool ParAttr, bool CharAttr) {
  BeginUpdate();
  if (ParAttr) add({0, 0, 0, Op::voClearParAttr});
  if (CharAttr) add({0, 0, 0, Op::voClearCharAttr});
  EndUpdate();
}

void TVoSelectedTextAttrInterface::ClearAttrOverride() {
  BeginUpdate();
  add({0, 0, 0, Op::voClearParAttrOverride});
  add({0, 0, 0, Op::voClearCharAttrOverride});
  EndUpdate();
}

void TVoSelectedTextAttrInterface::AutoIndentFirst(int step) { add({step, 0, 0, Op::voAutoIndent}); }
void TVoSelectedTextAttrInterface::SetNumberIndent() { add({0, 0, 0, Op::voSetNumberIndent}); }
void TVoSelectedTextAttrInterface::IncNumberingLevel() {
  add({1, static_cast<std::uint32_t>(voat::NumberLevel), 0, Op::voStyleAInc});
}
void TVoSelectedTextAttrInterface::DecNumberingLevel() {
  add({-1, static_cast<std::uint32_t>(voat::NumberLevel), 0, Op::voStyleAInc});
}
void TVoSelectedTextAttrInterface::IncIndent() { add({1, 0, 0, Op::voIncIndent}); }
void TVoSelectedTextAttrInterface::DecIndent() { add({-1, 0, 0, Op::voIncIndent}); }

void TVoSelectedTextAttrInterface::SelParSetVoSS(std::string_view text) {
  // The text is placed in the shared props before the record is queued, because the voParSetVoCSS
  // operation reads FCurrentVoCSS.
  GetRTFProps().FCurrentVoCSS = std::string(text);
  add({0, 0, 0, Op::voParSetVoCSS});
}

int TVoSelectedTextAttrInterface::TabstopDiffCount() { return static_cast<int>(FRange->TabstopDiff().size()); }

std::uint32_t TVoSelectedTextAttrInterface::TabstopDiffGet(int nr) {
  // The whole difference list is rebuilt on every call, and an out-of-range number gives 0.
  std::vector<std::uint32_t> diff = FRange->TabstopDiff();
  return nr >= 0 && nr < static_cast<int>(diff.size()) ? diff[static_cast<std::size_t>(nr)] : 0;
}

bool TVoSelectedTextAttrInterface::AGetInherited(int code, int& value) {
  TVoTextStyle* par = FRange->CurrentParagraph();
  return par && par->AGetInherited(code, value);
}

// ---------------------------------------------------------------- writing mode

namespace {
// Covers every code from BorderTypeL to BorderFlags inclusive.
bool isBorderCode(int code) { return code >= voat::BorderTypeL && code <= voat::BorderFlags; }
}  // namespace

void TVoCurrentWritingmodeAttrInterface::SetIntValue(int code, int value) {
  // While the border lock is held, border changes are dropped silently; all other codes pass
  // through.
  if (FBorderLock > 0 && isBorderCode(code)) return;
  TVoSelectedTextAttrInterface::SetIntValue(code, value);
}

void TVoCurrentWritingmodeAttrInterface::DelIntValue(int code) {
  if (FBorderLock > 0 && isBorderCode(code)) return;
  TVoSelectedTextAttrInterface::DelIntValue(code);
}

// ---------------------------------------------------------------- cursor position

TVoCursorCharAttrInterface::TVoCursorCharAttrInterface(IVoAttrTextPosition& pos)
    : TVoStoredCharAttrInterface(pos.Props()), FCursor(&pos) {
  Reload();
}

void TVoCursorCharAttrInterface::Reload() {
  // Only the low 24 bits of the stored value are used as the cache index. The stored state matches
  // the cursor afterwards, so nothing is pending.
  std::uint32_t index = FCursor->CharAttrIndexAt() & 0xFFFFFF;
  SetKnownCharAttr(index, FRTFProps->Attributes().CharAttrAt(index));
  FUpdateCA = false;
}

void TVoCursorCharAttrInterface::Changed() {
  TVoStoredCharAttrInterface::Changed();
  FUpdateCA = true;
  // Outside an update the new index is written back to the cursor at once; otherwise EndUpdate
  // writes it.
  if (FUpdateCount == 0) {
    FCursor->SetCharAttrIndexAt(GetACharAttr());
    FUpdateCA = false;
  }
}

void TVoCursorCharAttrInterface::BeginUpdate() { ++FUpdateCount; }

void TVoCursorCharAttrInterface::EndUpdate() {
  if (FUpdateCount == 0) return;
  // Writes back only when a change happened while the update was open.
  if (--FUpdateCount == 0 && FUpdateCA) {
    FCursor->SetCharAttrIndexAt(GetACharAttr());
    FUpdateCA = false;
  }
}

}  // namespace folion::wp
