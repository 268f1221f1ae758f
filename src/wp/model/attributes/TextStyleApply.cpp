// Change lists applied to an attribute holder (the selection interfaces collect their writes so).
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <climits>

namespace folion::wp {
namespace {

using Op = TVoTextStyleApplyRecOp;

// Font size a holder without any size is incremented from: 12 pt.
constexpr int kBaseFontSize = 1200;

}  // namespace

// Each record goes through the virtual ApplyChange, so paragraph overrides add their own cases.
// Records run in list order, and each one sees the result of the records before it.
void TVoTextStyle::ApplyChanges(std::span<const TVoTextStyleApplyRec> changes, bool ApplyCharOps) {
  for (const TVoTextStyleApplyRec& rec : changes) ApplyChange(rec, ApplyCharOps);
}

void TVoTextStyle::ApplyChange(const TVoTextStyleApplyRec& rec, bool ApplyCharOps) {
  // D is the step used for indents and default tab stops. It falls back to 360 when DefaultTabStep
  // returns zero or a negative value.
  const int D = DefaultTabStep() < 1 ? 360 : DefaultTabStep();
  const bool numberIndents = UsesNumberIndents();
  switch (rec.Op) {
    case Op::voStyleAClear: {
      // The tab words are saved around AClear and put back afterwards, so clearing the attributes
      // leaves the tab stops as they were.
      std::vector<std::uint32_t> tabs = FParTabs;
      AClear();
      FParTabs = std::move(tabs);
      break;
    }
    case Op::voStyleASetBaseStyle:
      ASetBaseStyle(rec.AValue);
      break;
    case Op::voStyleASet:
      ASet(rec.CValue, rec.AValue);
      break;
    case Op::voStyleADel:
      ADel(rec.CValue);
      break;
    case Op::voStyleAAdd:
      ASetAdd(rec.CValue, rec.BValue);
      break;
    case Op::voStyleASub:
      ASetDel(rec.CValue, rec.BValue);
      break;
    case Op::voStyleAInc: {
      const int code = static_cast<int>(rec.BValue);
      // The number level is changed relative to the inherited level and clamped up to CValue.
      // Example: level 2 with AValue −3 and CValue 0 gives 0, which is below 1, so the level and
      // the number style are removed. Results above 9 change nothing.
      if (code == voat::NumberLevel) {
        int v = AGetDefInherited(voat::NumberLevel, 0) + rec.AValue;
        if (v < rec.CValue) v = rec.CValue;
        if (v < 1) {
          ADel(voat::NumberLevel);
          ADel(voat::NumberStyle);
          if (numberIndents) ADel(voat::IndentFirst);
        } else if (v <= 9) {
          IVoNumberStyles* numbers = FRTFProps->NumStyles();
          TVoTextStyle* ns = GetNumberStyle();
          // When the current number style is in group 0 of the numbering collection, the holder
          // switches to the first style of the outline group, but only if that number is positive.
          if (numbers && ns && numbers->GetGroup(*ns) == 0) {
            int first = numbers->FirstStyleOfOutlineGroup();
            if (first > 0) ASet(voat::NumberStyle, first);
          }
          ASet(voat::NumberLevel, v);
        }
      } else {
        // A missing font size is first written as the inherited size, or 1200 if there is none.
        // This makes AInc step from the size in effect rather than from an absent code.
        if (code == voat::CharFontSize && !AHasAttrib(voat::CharFontSize))
          ASet(voat::CharFontSize, AGetDefInherited(voat::CharFontSize, kBaseFontSize));
        AInc(code, rec.AValue, rec.CValue);
      }
      break;
    }
    case Op::voCharAClear:
      if (ApplyCharOps) ADelAllFromTo(1, voatLastCharCode);
      break;
    case Op::voCharASet:
      if (ApplyCharOps) ASet(rec.CValue, rec.AValue);
      break;
    case Op::voCharAAdd:
      if (ApplyCharOps) {
        ASetAdd(rec.CValue, rec.BValue);
        // Bits added to the on-word are also added to the mask, so they count as set explicitly.
        if (rec.CValue == voat::CharStyleON) ASetAdd(voat::CharStyleMask, rec.BValue);
      }
      break;
    case Op::voCharASub:
      if (ApplyCharOps) {
        // If there is no on-word yet, removing bits writes it as 0. Either way, the mask gains the
        // bits, so they read as explicitly off.
        if (AHasAttrib(rec.CValue))
          ASetDel(rec.CValue, rec.BValue);
        else if (rec.CValue == voat::CharStyleON)
          ASet(rec.CValue, 0);
        if (rec.CValue == voat::CharStyleON) ASetAdd(voat::CharStyleMask, rec.BValue);
      }
      break;
    case Op::voCharADel:
      if (ApplyCharOps) ADel(rec.CValue);
      break;
    case Op::voCharAMask:
      if (ApplyCharOps) {
        // AValue is the mask and CValue is the set of bits that are on.
        ASet(voat::CharStyleMask, rec.AValue);
        ASet(voat::CharStyleON, rec.CValue);
      }
      break;
    case Op::voTabClear:
      TabstopClear();
      break;
    case Op::voTabSet:
      TabstopSet(rec.AValue, rec.BValue);
      break;
    case Op::voTabMove:
      TabstopMove(rec.AValue, rec.CValue);
      break;
    case Op::voTabDel:
      TabstopDelete(rec.AValue);
      break;
    case Op::voSetStyle:
      // Bit 1 of BValue clears paragraph styles and bit 2 clears character styles.
      SetStyle(rec.AValue, (rec.BValue & 1) != 0, (rec.BValue & 2) != 0);
      break;
    case Op::voSetNumberIndent:
      if (IVoNumberStyles* numbers = FRTFProps->NumStyles()) numbers->ApplyIndents(*this);
      break;
    case Op::voIncIndent: {
      TVoTextStyle* ns = numberIndents ? GetNumberStyle() : nullptr;
      IVoNumberStyles* numbers = FRTFProps->NumStyles();
      int nl = 0, nf = 0;
      // With number indents, a number style in a non-zero group that defines both indents supplies
      // them directly, and the tab-stop stepping is skipped.
      if (ns && numbers && numbers->GetGroup(*ns) != 0 && ns->AGet(voat::IndentLeft, nl) &&
          ns->AGet(voat::IndentFirst, nf)) {
        ASetNeutral(voat::IndentLeft, nl);
        ASetNeutral(voat::IndentFirst, nf);
        break;
      }
      const int L = AGetDef(voat::IndentLeft, 0);
      int n = 0;
      TTabKind kind;
      // Example: L 2000, D 360, previous stop 200. The jump of 1800 is more than 3·D, so n becomes
      // 1640. If n is below 1, the left indent is deleted and the first-line reconciliation below
      // is skipped.
      if (rec.AValue < 0) {
        TabstopGetPrev(L, n, kind, D);
        if (L - n > 3 * D) n = L - D;
        if (n < 1) {
          ADel(voat::IndentLeft);
          break;
        }
        ASet(voat::IndentLeft, n);
      } else {
        // The next stop is used, limited to L + D if it is more than 3·D away. A target past the
        // text width minus the right indent minus 360 leaves the indent at L.
        TabstopGetNext(L, INT_MAX, n, kind, D);
        if (n - L > 3 * D) n = L + D;
        const int limit = TextAreaWidth() - AGetDefInherited(voat::IndentRight, 0) - 360;
        if (n > limit) n = L;
        if (n < 1)
          ADel(voat::IndentLeft);
        else
          ASet(voat::IndentLeft, n);
      }
      // Reconcile the first-line indent with the new left indent.
      int li = AGetDef(voat::IndentLeft, 0);
      const int fi = AGetDef(voat::IndentFirst, 0);
      // Example: first indent −360 with left 0 gives left 360, so the hanging first line stays in
      // place. Otherwise a larger left indent from the number style wins, and the first line hangs
      // back to 0.
      if (fi < 0 && li == 0) {
        li = -fi;
      } else if (ns) {
        const int nsLeft = ns->AGetDef(voat::IndentLeft, D);
        if (nsLeft > li) {
          li = nsLeft;
          ASet(voat::IndentFirst, -li);
        }
      }
      if (li < 0) li = 0;
      ASetNeutral(voat::IndentLeft, li);
      const int fiNow = AGetDef(voat::IndentFirst, 0);
      // Keeps the first line from starting left of 0. Example: left 300 with first −500 becomes
      // first −300.
      if (fiNow < 0 && li + fiNow < 0) ASet(voat::IndentFirst, -li);
      break;
    }
    case Op::voAutoIndent: {
      const int step = rec.AValue > 0 ? rec.AValue : D;
      TVoTextStyle* ns = numberIndents ? GetNumberStyle() : nullptr;
      int nl = 0, nf = 0;
      if (ns && ns->AGet(voat::IndentLeft, nl) && ns->AGet(voat::IndentFirst, nf)) {
        ASetNeutral(voat::IndentLeft, nl);
        ASetNeutral(voat::IndentFirst, nf);
        break;
      }
      const int L = AGetDef(voat::IndentLeft, 0);
      int P = 0;
      TTabKind kind;
      // A previous stop (default 0, so none gives 0) makes the first line start there. Otherwise
      // the left indent moves to the next stop, limited to L + 4·step, and the first line stays at
      // the old L. Example: L 0, N 360 gives left 360 and first −360.
      TabstopGetPrev(L, P, kind, 0);
      if (P != 0) {
        ASet(voat::IndentFirst, L - P);
      } else {
        int N = 0;
        TabstopGetNext(L, INT_MAX, N, kind, step);
        if (N - L > 4 * step) N = L + step;
        ASet(voat::IndentLeft, N);
        ASet(voat::IndentFirst, L - N);
      }
      break;
    }
    case Op::voClearParAttr:
      // Only codes 17–59 are cleared; the paragraph codes 91–94 are kept.
      ADelAllFromTo(17, 59);
      break;
    case Op::voClearCharAttr:
      if (ApplyCharOps) ADelAllFromTo(1, voatLastCharCode);
      break;
    case Op::voClearParAttrOverride:
      // Codes that the base style also defines are removed, so the base style's values show
      // through.
      if (const TVoTextStyle* base = ABaseStyleElement()) ADelAllDefinedIn(*base);
      break;
    case Op::voParSetVoCSS:
      // The props' current style-sheet string is merged in, overriding existing values.
      ASetVoSS(FRTFProps->FCurrentVoCSS, true, false, true);
      break;
    case Op::voCharAIncrement:
    case Op::voAddCAFS:
    case Op::voDelCAFS:
    case Op::voClearCharAttrOverride:
      // These operations only apply to character sets and do nothing here.
      break;  // character sets only
  }
}

}  // namespace folion::wp
