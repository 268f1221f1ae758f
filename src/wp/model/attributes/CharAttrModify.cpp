/*
 * Edits the interned character sets that per-character words refer to. Both entry points hand a
 * set-editing callback to perRun. For each run of adjacent words with the same index, perRun reads
 * the set from the attribute cache, edits it, interns the result and writes the new index back
 * with bits 24–31 kept. ApplyCharChanges splits a change list into operations on the words
 * themselves and runs of set operations, and processes them in list order.
 */
#include "wp/model/attributes/CharAttrModify.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <algorithm>

namespace folion::wp {
namespace {

using Op = TVoTextStyleApplyRecOp;

// Clamps to 0…65535: voAddValue 65000 + 1000 stores 65535, and voSubtractValue 5 − 7 stores 0.
std::uint16_t clamp16(long long v) { return static_cast<std::uint16_t>(std::clamp<long long>(v, 0, 0xFFFF)); }

void modifySet(TVoCharAttr& ca, int code, TVoCharAttrModifyMode mode, int value) {
  const long long old = ca.Get(code);  // undefined counts as 0
  switch (mode) {
    case TVoCharAttrModifyMode::voSetValue:
    case TVoCharAttrModifyMode::voSetColorValue:
      if (value < 0)
        ca.Del(code);
      else if (value <= 0xFFFF)
        ca.Set(code, static_cast<std::uint16_t>(value));
      break;
    case TVoCharAttrModifyMode::voDelete:
      ca.Del(code);
      break;
    // Because an undefined code counts as 0, the add, subtract, or and and-not modes also define
    // the code: adding 5 to an undefined code stores 5.
    case TVoCharAttrModifyMode::voAddValue:
      ca.Set(code, clamp16(old + value));
      break;
    case TVoCharAttrModifyMode::voSubtractValue:
      ca.Set(code, clamp16(old - value));
      break;
    case TVoCharAttrModifyMode::voOrValue:
      ca.Set(code, static_cast<std::uint16_t>(old | (value & 0xFFFF)));
      break;
    case TVoCharAttrModifyMode::voAndNotValue:
      ca.Set(code, static_cast<std::uint16_t>(old & ~(value & 0xFFFF)));
      break;
  }
}

// Runs `change` once per run of equal indices and stores the new index with the flags kept.
template <typename Change>
bool perRun(TVoAttrCache& cache, std::span<std::uint32_t> words, Change change) {
  bool changed = false;
  bool haveRun = false;
  std::uint32_t runIndex = 0, newIndex = 0;
  for (std::uint32_t& w : words) {
    const std::uint32_t index = w & 0xFFFFFF;
    // Only adjacent words share a lookup, so indices 4, 4, 4, 9, 4 cost three reads and three
    // interns.
    if (!haveRun || index != runIndex) {
      TVoCharAttr ca = cache.CharAttrAt(index);
      change(ca);
      runIndex = index;
      newIndex = cache.GetIndex(ca);
      haveRun = true;
    }
    // A word is rewritten only when its index differs, so unchanged words and all flag bits stay
    // as they are.
    if (newIndex != index) {
      w = (w & 0xFF000000u) | newIndex;
      changed = true;
    }
  }
  return changed;
}

}  // namespace

bool CharAttrModify(TVoRTFProps& props, std::span<std::uint32_t> words, int code, TVoCharAttrModifyMode mode,
                    int value) {
  // A code outside the character range changes nothing and reports no change.
  if (!isCharAttrCode(code)) return false;
  if (mode == TVoCharAttrModifyMode::voSetColorValue) {
    // The colour becomes a palette number once, up front, not once per run.
    if (static_cast<std::uint32_t>(value) == voUndefinedColor) {
      mode = TVoCharAttrModifyMode::voDelete;
    } else {
      int nr = props.AddColor(static_cast<std::uint32_t>(value));
      value = code == voat::UnderlineColor ? nr + 1 : nr;  // underline colour: index + 1
      mode = TVoCharAttrModifyMode::voSetValue;
    }
  }
  return perRun(props.Attributes(), words, [&](TVoCharAttr& ca) { modifySet(ca, code, mode, value); });
}

void ApplyCharChangesToSet(TVoCharAttr& ca, std::span<const TVoTextStyleApplyRec> changes, const TVoTextStyle* par) {
  for (const TVoTextStyleApplyRec& rec : changes) {
    const int c = rec.CValue;
    switch (rec.Op) {
      case Op::voCharAClear:
        ca.Clear();
        break;
      case Op::voCharASet:
        if (rec.AValue < 0)
          ca.Del(c);
        else if (rec.AValue <= 0xFFFF)
          ca.Set(c, static_cast<std::uint16_t>(rec.AValue));
        break;
      // Adding to CharStyleON also ORs the bits into the mask so they become defined and on.
      // Subtracting below likewise defines them, now off.
      case Op::voCharAAdd:
        ca.Set(c, static_cast<std::uint16_t>(ca.Get(c) | (rec.BValue & 0xFFFF)));
        if (c == voat::CharStyleON)
          ca.Set(voat::CharStyleMask, static_cast<std::uint16_t>(ca.Get(voat::CharStyleMask) | (rec.BValue & 0xFFFF)));
        break;
      case Op::voCharASub:
        ca.Set(c, static_cast<std::uint16_t>(ca.Get(c) & ~(rec.BValue & 0xFFFF)));
        if (c == voat::CharStyleON)
          ca.Set(voat::CharStyleMask, static_cast<std::uint16_t>(ca.Get(voat::CharStyleMask) | (rec.BValue & 0xFFFF)));
        break;
      case Op::voCharADel:
        ca.Del(c);
        break;
      case Op::voCharAMask:
        ca.SetCharStyles(static_cast<std::uint32_t>(rec.AValue), static_cast<std::uint32_t>(rec.CValue));
        break;
      case Op::voCharAIncrement: {
        if (!isCharAttrCode(c)) break;
        long long v = 0;
        int inherited = 0;
        // The start value is the set's own, else the value inherited through par, else 0. Example:
        // inherited 1200 with AValue 200 and BValue 100 gives 1400; AValue −1500 gives max(−300,
        // 100) = 100.
        if (ca.Has(c))
          v = ca.Get(c);
        else if (par && par->AGetInherited(c, inherited))
          v = inherited;
        v += rec.AValue;
        v = std::max<long long>(v, rec.BValue);
        ca.Set(c, clamp16(v));
        break;
      }
      case Op::voClearCharAttrOverride:
        // Codes that the base style defines are removed so the base shows through; with no par or
        // no base nothing happens.
        if (const TVoTextStyle* base = par ? par->ABaseStyleElement() : nullptr) {
          int v = 0;
          for (int code = 1; code < voatLastCharCode; ++code)
            if (base->AGet(code, v)) ca.Del(code);
        }
        break;
      default:
        break;
    }
  }
}

bool ApplyCharChanges(TVoRTFProps& props, std::span<std::uint32_t> words,
                      std::span<const TVoTextStyleApplyRec> changes, const TVoTextStyle* par) {
  bool changed = false;
  // Records run in order: a word operation between two set operations must see the first.
  for (std::size_t i = 0; i < changes.size();) {
    const Op op = changes[i].Op;
    // Word operations act on the words directly. voAddCAFS sets bits, voDelCAFS clears them, and
    // voClearCharAttr zeroes the index while keeping bits 24–31.
    if (op == Op::voAddCAFS || op == Op::voDelCAFS || op == Op::voClearCharAttr) {
      for (std::uint32_t& w : words) {
        const std::uint32_t before = w;
        if (op == Op::voAddCAFS)
          w |= static_cast<std::uint32_t>(changes[i].AValue);
        else if (op == Op::voDelCAFS)
          w &= ~static_cast<std::uint32_t>(changes[i].AValue);
        else
          w &= 0xFF000000u;
        changed = changed || w != before;
      }
      ++i;
      continue;
    }
    std::size_t j = i;
    // Gathers the longest run of set operations, so it is interned once per run of words rather
    // than once per record.
    while (j < changes.size() && changes[j].Op != Op::voAddCAFS && changes[j].Op != Op::voDelCAFS &&
           changes[j].Op != Op::voClearCharAttr)
      ++j;
    std::span<const TVoTextStyleApplyRec> run = changes.subspan(i, j - i);
    // perRun sits before || so it runs even when an earlier step already changed a word.
    changed = perRun(props.Attributes(), words, [&](TVoCharAttr& ca) { ApplyCharChangesToSet(ca, run, par); }) ||
              changed;
    i = j;
  }
  return changed;
}

}  // namespace folion::wp
