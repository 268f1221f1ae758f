/*
 * Computes the text shown in front of a numbered paragraph, and renumbers a run of paragraphs.
 * GetNumberText finds the paragraph's number style in one of three ways: the style chain under
 * style-controlled numbering, FindParNumberStyle, or GetNumberStyleEx for HTML list items. It then
 * fills per-call level slots from the group and from earlier paragraphs and composes the template.
 * Last, it puts the texts of shallower paragraphs in front by calling itself with IgnoreUsePrev
 * set. RenumberText passes each paragraph's NumberInputOf to one counter and writes Number and
 * NumGroup back; GetNumberText only reads those numbers, so it shows the result of the last
 * renumbering.
 */
#include "wp/model/styles/NumberText.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/NumberFormat.h"

#include <array>

namespace folion::wp {
namespace {

// The style's own mode wins even when it is 0; the paragraph's mode (default 0) applies only when
// the style lacks the attribute.
int modeOf(const TVoTextStyle* style, const TParagraph& par) {
  int m = 0;
  if (style && style->AGet(voat::NumberMode, m)) return m;
  return par.AGetDef(voat::NumberMode, 0);
}

// First holder of the style chain (the paragraph included) with a numbering mode.
const TVoTextStyle* styleControlledHolder(const TParagraph& par) {
  IVoParStyles* parStyles = par.RTFProps().ParStyles();
  const TVoTextStyle* h = &par;
  // Visits at most voMaxStyleDepth + 1 holders; a style that names itself, a style number of 0 or
  // less, or a missing paragraph-style list ends the chain.
  for (int depth = 0; h && depth <= TVoTextStyle::voMaxStyleDepth; ++depth) {
    if (h->AGetDef(voat::NumberMode, 0) >= 1) return h;
    const TVoTextStyle* next = h->FStyle > 0 && parStyles ? parStyles->GetStyleElement(h->FStyle) : nullptr;
    h = next == h ? nullptr : next;
  }
  return nullptr;
}

// The paragraph after p and all its descendants.
TParagraph* nextSkipChildren(const TParagraph* p) {
  if (const TParagraph* inner = p->LastInnerChild()) return inner->Next();
  return p->Next();
}

int inheritedLevel(const TParagraph& p) { return p.AGetDefInherited(voat::NumberLevel, 0); }

}  // namespace

std::u16string GetNumberText(const TVoRTFNumberStyleCollection& numbers, const TParagraph& par,
                             TVoTextStyle*& NumberStyle, bool IgnoreUsePrev, const TVoNumberingOptions& options) {
  NumberStyle = nullptr;
  TVoRTFNumberingStyle* E = nullptr;
  int L = -1;
  int level = 0;
  bool skip = false;
  const bool styleControlled = options.NumberingControlledByStyles;
  // HTML list items without their own numbering mode go through GetNumberStyleEx; every other
  // paragraph uses the style chain or FindParNumberStyle, depending on the options.
  if (par.ParagraphType() != TVoParagraphType::voIsHTML_LI || par.AHasAttrib(voat::NumberMode)) {
    if (styleControlled) {
      const TVoTextStyle* h = styleControlledHolder(par);
      NumberStyle = const_cast<TVoTextStyle*>(h);
      // Under style control, level stays 0 and E stays nullptr, so the slot filling below does
      // nothing and only L drives the prefix.
      L = h ? h->AGetDef(voat::NumberLevel, -1) : -1;
    } else {
      E = numbers.FindParNumberStyle(par, level, skip, options);
      NumberStyle = E ? &E->TextStyleVisual() : nullptr;
    }
  } else {
    NumberStyle = numbers.GetNumberStyleEx(par, level, skip, E, options);
  }
  if (skip || !NumberStyle) return {};

  const int mode = modeOf(NumberStyle, par);
  std::u16string text;
  const std::u16string tpl = RawNumberTemplate(*NumberStyle);
  if (!tpl.empty()) {
    // Level texts of this one computation; the collection's shared slots are not touched.
    TVoGroupSlots slots;
    int ownLevel = level;
    if (E) {
      if (E->FGroup > 0) numbers.InitGroupArray(E->FGroup, slots);
      // An ungrouped style gets a single level-1 slot holding 1 in its own mode (decimal when the
      // mode is 0), so placeholder 0 still shows a number.
      if (E->FGroup <= 0 && !slots.Style[0]) {
        slots.Style[0] = E;
        slots.Text[0] = FormatNumber(E->Mode() ? E->Mode() : vonm::Decimal, 1);
        slots.Default[0] = true;
      }
      // With Number 0 the group's default text stays in E's slot.
      if (par.Number > 0) {
        int k = slots.Find(E);
        if (k >= 0) {
          slots.Text[k] = FormatNumber(E->Mode() ? E->Mode() : vonm::Decimal, par.Number);
          slots.Default[k] = false;
        }
      }
      // A grouped paragraph without a level shows as level 1 (not written back: this is a read).
      if (E->FGroup > 0 && ownLevel == 0) ownLevel = 1;
    }
    // Legal numbering shows every level's number in decimal, whatever the levels' modes.
    const bool legal = (NumberStyle->AGetDef(voat::NumberFLAGS, 0) & vonf::Legal) != 0;
    auto slotMode = [&](int k) {
      const int m = slots.Style[k]->Mode();
      return legal || !m ? vonm::Decimal : m;
    };
    // Default slots show 1 and E's slot shows the paragraph's number.
    if (legal)
      for (int k = 0; k < 9; ++k)
        if (slots.Style[k] && (slots.Default[k] || slots.Style[k] == E))
          slots.Text[k] = FormatNumber(vonm::Decimal, slots.Default[k] ? 1 : par.Number);
    int b = level;
    // Only levels 1–9 have slots: once b is below 1 nothing more can fill one.
    for (const TParagraph* P = &par; P && b >= 1; P = P->prev()) {
      if (P->Number == 0) continue;
      const int v = inheritedLevel(*P);
      // Deeper paragraphs belong to earlier sublists and fill nothing.
      if (v > b) continue;
      if (v >= 1 && v <= 9 && slots.Style[v - 1]) {
        const int m = slotMode(v - 1);
        slots.Text[v - 1] = FormatNumber(m, P->Number);
        slots.Default[v - 1] = false;
      }
      // b drops below v, so only a shallower paragraph can fill the next slot; a level-0 paragraph
      // ends the walk.
      b = v - 1;
    }
    (void)ownLevel;
    std::u16string composed;
    bool filled = false;
    for (char16_t c : tpl) {
      // Characters 0–8 are placeholders for levels 1–9; a placeholder with no slot style or with
      // an empty text is dropped.
      if (c > 8) {
        composed += c;
      } else if (slots.Style[c] && !slots.Text[c].empty()) {
        composed += slots.Text[c];
        filled = true;
      }
    }
    // When no placeholder was filled, the paragraph's own number in its mode goes in front of the
    // literal characters.
    text = filled ? composed : FormatNumber(mode, par.Number) + composed;
  } else {
    text = NumberStyle->AGetStringPropW(voat::NumberTEXTB) + FormatNumber(mode, par.Number) +
           NumberStyle->AGetStringPropW(voat::NumberTEXTA);
  }

  // Recursive calls set IgnoreUsePrev, so each earlier paragraph adds only its own text and the
  // loops below build the chain one level at a time.
  if (IgnoreUsePrev) return text;
  std::u16string prefix;
  if (styleControlled && L > 0) {
    // Paragraph styles stand for the levels.
    std::array<bool, 10> hasLevel{};
    // hasLevel[v] is set for each level 1–9 that some paragraph style carries.
    if (auto* parStyles = dynamic_cast<TVoRTFStyleCollection*>(par.RTFProps().ParStyles()))
      for (int i = 0; i < parStyles->Count(); ++i) {
        int v = parStyles->Items(i)->TextStyle().AGetDef(voat::NumberLevel, 0);
        if (v >= 1 && v <= 9) hasLevel[v] = true;
      }
    int f = std::min(L, 9);
    const TParagraph* P = par.prev();
    while (P && f >= 1) {
      // f drops without moving P, so the same paragraph is tested against the next lower level.
      if (!hasLevel[f]) {
        --f;
        continue;
      }
      const TVoTextStyle* ps = P->ABaseStyleElement();
      int c = ps ? ps->AGetDefInherited(voat::NumberLevel, 0) : 0;
      // Only a numbered paragraph at a strictly shallower level that has a style contributes; f
      // becomes its level, so each level adds at most one text.
      if (c > 0 && c < f && P->Number != 0 && hasLevel[c]) {
        TVoTextStyle* ignored = nullptr;
        prefix = GetNumberText(numbers, *P, ignored, true, options) + prefix;
        f = c;
      }
      P = P->prev();
    }
  } else if (E && E->FGroup > 0 && level > 0 && E->UsePrev()) {
    TVoGroupSlots slots;
    numbers.InitGroupArray(E->FGroup, slots);
    int m = std::min(level, 9);
    const TParagraph* P = par.prev();
    while (P && m > 0) {
      if (!slots.Style[m - 1]) {
        --m;
        continue;
      }
      int c = inheritedLevel(*P);
      if (c > 0 && c < m && P->Number != 0 && slots.Style[c - 1]) {
        TVoTextStyle* ignored = nullptr;
        prefix = GetNumberText(numbers, *P, ignored, true, options) + prefix;
        m = c;
      }
      P = P->prev();
    }
  }
  return prefix + text;
}

TVoNumberInput NumberInputOf(const TVoRTFNumberStyleCollection& numbers, const TParagraph& par,
                             const TVoNumberingOptions& options) {
  TVoNumberInput in;
  int level = 0;
  bool skip = false;
  TVoRTFNumberingStyle* E = nullptr;
  TVoTextStyle* ns = numbers.GetNumberStyleEx(par, level, skip, E, options);
  // A skipped paragraph, or one without a number style, gives a default input.
  if (skip || !ns) return in;
  in.Style = ns;
  in.Mode = ns->AGetDef(voat::NumberMode, 0);
  in.Level = level;
  in.Group = E ? E->FGroup : 0;
  int v = 0;
  // NumberStart comes only from the paragraph's own attribute; StartAt comes from the number
  // style, default 0.
  if (par.AGet(voat::NumberStart, v)) in.NumberStart = v;
  in.StartAt = ns->AGetDef(voat::Number_STARTAT, 0);
  return in;
}

void RenumberText(const TVoRTFNumberStyleCollection& numbers, TParagraph* blockFirst, TParagraph* startpar,
                  const TVoNumberingOptions& options) {
  TParagraph* p = startpar ? startpar->FirstLevelPar() : blockFirst;
  // The counter is created fresh here, so counting begins at the first paragraph visited.
  TVoNumberCounter counter({options.AutoRestartSimpleNumbering, options.SimpleNumberingPriorityOverOutlines});
  while (p) {
    // Tables and rows keep their Number and are stepped over.
    if (p->IsTable() || p->IsRow()) {
      p = p->Next();
      continue;
    }
    TVoNumberResult r = counter.Next(NumberInputOf(numbers, *p, options));
    p->Number = r.Number;
    // NumGroup is written only when the counter reports one.
    if (r.NumGroup) p->NumGroup = *r.NumGroup;
    // A cell's content paragraphs follow it; other paragraphs' children are not numbered.
    p = p->prop.has(paprIsTable) ? p->Next() : nextSkipChildren(p);
  }
}

}  // namespace folion::wp
