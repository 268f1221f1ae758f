/*
 * Keeps the numbering styles of a document: simple list styles known by id, and outline groups
 * whose members each hold one level 1–9 in FGroup and FLevelInGroup. Every element is created by
 * NewElement as a TVoRTFNumberingStyle, which the static casts and NumItems rely on. Add(id)
 * reuses an existing id or appends and lifts the id counter. InitOutlineStyles rebuilds the
 * default basic, bullet and outline styles after ClearStyles. Paragraphs reach their style through
 * FindParNumberStyle or GetNumberStyleEx, which read the paragraph style chain and end in
 * FindNumberStyle.
 */
#include "wp/model/styles/NumberStyleCollection.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace folion::wp {
namespace {

constexpr std::string_view kBadName = "Numberstyle name does not start with NumSty_";

int parseNumber(std::u16string_view digits) {
  // Gives -1 when the text is empty, not wholly a number or too large for int; a leading minus is
  // read as a sign.
  digits = digits.substr(0, 20);
  std::string s(digits.begin(), digits.end());
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? v : -1;
}

// Number and group of a style-sheet name; false for a name of neither form.
bool parseNumberStyleName(std::u16string_view name, int& id, int& group) {
  // "NumSty_12" gives id 12, group 0; "OutSty12_7" gives group 12, id 7. The form alone decides
  // the result: "NumSty_x" still returns true with id -1, and an unreadable group reads as 0.
  group = 0;
  if (name.starts_with(u"NumSty_")) {
    id = parseNumber(name.substr(7));
    return true;
  }
  if (name.size() >= 8 && name.starts_with(u"OutSty") && name[6] >= u'0' && name[6] <= u'9') {
    std::size_t us = name.find(u'_', 6);
    if (us == std::u16string_view::npos) return false;
    group = std::max(0, parseNumber(name.substr(6, us - 6)));
    id = parseNumber(name.substr(us + 1));
    return true;
  }
  return false;
}

struct TDefaultLevel {
  int mode;
  const char16_t* textB;
  const char16_t* textA;
};
// Default nine outline levels as mode, text before and text after the number; level 5, for
// instance, is lower roman in parentheses.
constexpr TDefaultLevel kDefaultOutline[9] = {
    {vonm::UpperRoman, u"", u"."}, {vonm::UpperLetter, u"", u"."}, {vonm::Decimal, u"", u"."},
    {vonm::LowerLetter, u"", u")"}, {vonm::LowerRoman, u"(", u")"}, {vonm::LowerLetter, u"(", u")"},
    {vonm::Decimal, u"(", u")"},    {vonm::Decimal, u"(", u")"},    {vonm::Decimal, u"(", u")"},
};
// Number-text templates of the nine levels of a group made by NewOutlineGroup, in the same {k}
// form that legalTemplate builds.
constexpr std::pair<int, const char16_t*> kNewGroupLevels[9] = {
    {vonm::Decimal, u"{1})"},     {vonm::LowerLetter, u"{2})"},  {vonm::LowerRoman, u"{3})"},
    {vonm::Decimal, u"({4})"},    {vonm::LowerLetter, u"({5})"}, {vonm::LowerRoman, u"({6})"},
    {vonm::Decimal, u"{7}."},     {vonm::LowerLetter, u"{8}."},  {vonm::LowerRoman, u"{9}."},
};
struct TDefaultBullet {
  const char16_t* text;
  const char16_t* font;
};
// Text and font of the six bullet styles that InitOutlineStyles appends after the basic styles.
constexpr TDefaultBullet kDefaultBullets[6] = {{u"p", u"Wingdings"}, {u"n", u"Wingdings"}, {u"v", u"Wingdings"},
                                               {u"\u0178", u"Wingdings"}, {u"\u00B7", u"Symbol"},
                                               {u"\u00A7", u"Wingdings"}};

std::u16string legalTemplate(int level) {
  std::u16string t;
  // Level 3 gives "{1}.{2}.{3}."; the digit is formed as '0' + k, so it holds for levels up to 9.
  for (int k = 1; k <= level; ++k) t += u"{" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u"}.";
  return t;
}

// The code's value through AGetDef, 0 when not set.
int ownCode(const TVoTextStyle& h, int code) { return h.AGetDef(code, 0); }

}  // namespace

int TVoGroupSlots::Find(const TVoRTFNumberingStyle* e) const {
  for (int i = 0; i < 9; ++i)
    if (Style[i] == e) return i;
  return -1;
}

TVoRTFNumberStyleCollection::TVoRTFNumberStyleCollection(TVoRTFProps& props) : TVoRTFStyleCollection(props) {}
TVoRTFNumberStyleCollection::~TVoRTFNumberStyleCollection() = default;

std::unique_ptr<TVoRTFStyleElement> TVoRTFNumberStyleCollection::NewElement() {
  return std::make_unique<TVoRTFNumberingStyle>(*this);
}

void TVoRTFNumberStyleCollection::ValidateStyleSheetName(std::u16string_view name) const {
  int id = 0, group = 0;
  std::u16string trimmed(name);
  // An empty name passes; any other must have one of the two forms, though the number in it is not
  // checked.
  if (!trimmed.empty() && !parseNumberStyleName(trimmed, id, group)) throw EVoError(std::string(kBadName));
}

TVoRTFStyleElement* TVoRTFNumberStyleCollection::FindForMerge(std::u16string_view name) {
  int id = 0, group = 0;
  // Only the id decides: the group written in an OutSty name plays no part, and ids of 0 or less
  // find nothing.
  if (!parseNumberStyleName(name, id, group) || id <= 0) return nullptr;
  return GetStyle(id);
}

std::string TVoRTFNumberStyleCollection::StyleSheetLine(const TVoRTFStyleElement& e) const {
  // Writes the form parseNumberStyleName reads. Group 0, id 5 gives "NumSty_5="; group 2, id 120,
  // level 3 gives "OutSty2_120=LevelInGroup:3;". Either is followed by the style's properties.
  std::string line = e.FGroup < 1 ? "NumSty_" : "OutSty" + std::to_string(e.FGroup) + "_";
  line += std::to_string(e.FStyleID) + "=";
  if (e.FGroup >= 1) line += "LevelInGroup:" + std::to_string(e.FLevelInGroup) + ";";
  return line + e.TextStyle().AGetVoSS(false, true, false, false, false);
}

// ---------------------------------------------------------------- adding

TVoRTFStyleElement* TVoRTFNumberStyleCollection::Add(std::u16string_view StyleName, std::uint32_t UsedByMask) {
  std::u16string name(StyleName);
  int id = 0, group = 0;
  // An empty name takes the next counter number; a named one takes its id and group from the name,
  // and any other form throws EVoError.
  if (name.empty()) {
    id = NextNumber();
  } else if (!parseNumberStyleName(name, id, group)) {
    throw EVoError(std::string(kBadName));
  }
  // An id already in the collection returns that element, whose group and users are then
  // overwritten here.
  TVoRTFNumberingStyle* e = Add(id);
  e->FGroup = group;
  e->FUsedBy = UsedByMask;
  SetCurr(e->FStyleID, group);
  return e;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::Add(int id) {
  ForgetMisses();
  if (id > 0)
    if (auto* e = static_cast<TVoRTFNumberingStyle*>(GetStyle(id))) return e;
  auto& e = static_cast<TVoRTFNumberingStyle&>(AppendElement(id));
  // Later counter-numbered styles must not take a number a file gave.
  LiftCounter(id);
  Select(&e);
  return &e;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::newNumbered(int mode) {
  TVoRTFNumberingStyle* e = Add(NextNumber());
  // Mode 0 leaves the number mode code unset.
  if (mode != 0) e->TextStyle().ASet(voat::NumberMode, mode);
  return e;
}

int TVoRTFNumberStyleCollection::AddNumberStyle(TVoNumberStyle Style, std::u16string_view TextB,
                                                std::u16string_view TextA, std::u16string_view Font, int Indent,
                                                int FontSize, bool UsePrev, int Group, int LevelInGroup) {
  // Reuses the first style equal in every listed property; texts compare exactly and the font
  // without regard to case. Indent or FontSize below 1 match any value and are left unset on a new
  // style.
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    if (e->Style() == Style && e->UsePrev() == UsePrev && e->FGroup == Group && e->FLevelInGroup == LevelInGroup &&
        (Indent < 1 || e->Indent() == Indent) && (FontSize < 1 || e->Size() == FontSize) && e->TextA() == TextA &&
        e->TextB() == TextB && platform::equalsIgnoreCase(e->Font(), Font))
      return e->FStyleID;
  }
  TVoRTFNumberingStyle* e = Add(NextNumber());
  e->SetStyle(Style);
  if (!TextA.empty()) e->SetTextA(TextA);
  if (!TextB.empty()) e->SetTextB(TextB);
  if (!Font.empty()) e->SetFont(Font);
  if (Indent >= 1) e->SetIndent(Indent);
  if (FontSize >= 1) e->SetSize(FontSize);
  e->SetUsePrev(UsePrev);
  e->FGroup = Group;
  e->FLevelInGroup = LevelInGroup;
  return e->FStyleID;
}

TVoRTFStyleElement* TVoRTFNumberStyleCollection::FindEqual(const TVoRTFStyleElement& Like, int MaxIndex) const {
  // Other element kinds use the base comparison.
  if (Like.FKind != TVoRTFStyleElementKind::voIsNumberStyle) return TVoRTFStyleCollection::FindEqual(Like, MaxIndex);
  // MaxIndex is clamped to the last index; a negative one searches nothing.
  MaxIndex = std::min(MaxIndex, Count() - 1);
  for (int i = 0; i <= MaxIndex; ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    // Like itself and abstract elements never match; group, level, name without regard to case and
    // all text-style properties must agree.
    if (e != &Like && e->FGroup == Like.FGroup && e->FLevelInGroup == Like.FLevelInGroup && !e->IsAbstract() &&
        platform::equalsIgnoreCase(e->FFullName, Like.FFullName) && e->TextStyle().AIsEqual(Like.TextStyle()))
      return e;
  }
  return nullptr;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::AddOutlineStyle(int Group, int LevelInGroup) {
  // A level outside 1–9 becomes 9; group 0 or below gives nullptr.
  if (LevelInGroup < 1 || LevelInGroup > 9) LevelInGroup = 9;
  if (Group <= 0) return nullptr;
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    if (e->FGroup == Group && e->FLevelInGroup == LevelInGroup) return e;
  }
  TVoRTFNumberingStyle* e = Add(NextNumber());
  e->FGroup = Group;
  e->FLevelInGroup = LevelInGroup;
  // Here the NumberLevel code holds the level counted from 1.
  e->TextStyle().ASet(voat::NumberLevel, LevelInGroup);
  return e;
}

int TVoRTFNumberStyleCollection::nextGroupNumber() const {
  // One above the highest group, whatever the order of the groups in the collection.
  int g = 0;
  // Groups 1 and 3 give 4; no groups give 1.
  for (int i = 0; i < Count(); ++i) g = std::max(g, Items(i)->FGroup);
  return g + 1;
}

int TVoRTFNumberStyleCollection::AddOutlineGroup(std::span<TVoRTFNumberingStyle*> styles, int AbstractParentGroup) {
  // The number is taken once, before the loop adds members, so every new element shares it.
  const int group = nextGroupNumber();
  for (std::size_t i = 0; i < styles.size(); ++i) {
    TVoRTFNumberingStyle* e = Add(NextNumber());
    e->FGroup = group;
    e->FLevelInGroup = static_cast<int>(i) + 1;
    // FLevelInGroup counts from 1, while the NumberLevel code gets the zero-based slot index.
    e->TextStyle().ASet(voat::NumberLevel, static_cast<int>(i));
    // With a parent group the members point to it through Number_Abstract; without one they are
    // abstract themselves.
    if (AbstractParentGroup > 0)
      e->TextStyle().ASet(voat::Number_Abstract, AbstractParentGroup);
    else
      e->SetIsAbstract(true);
    styles[i] = e;
  }
  return group;
}

int TVoRTFNumberStyleCollection::NewOutlineGroup(TVoNewOutlineGroupModess Mode,
                                                 std::span<TVoRTFNumberingStyle*, 9> styles, int indentdiff) {
  std::array<TVoRTFNumberingStyle*, 9> abstractLevels{};
  // First an abstract group of nine decimal levels, then the real group linked to it. The real
  // group's number is one above, because nextGroupNumber already sees the abstract group, and it
  // becomes the default group.
  int abstractGroup = AddOutlineGroup(abstractLevels, 0);
  for (TVoRTFNumberingStyle* e : abstractLevels) e->SetStyle(TVoNumberStyle::vo_1);
  int group = AddOutlineGroup(styles, abstractGroup);
  _DefaultGroupNr = group;
  const bool legal = Mode.contains(TVoNewOutlineGroupMode::voNumLegal);
  for (int k = 0; k < 9; ++k) {
    TVoRTFNumberingStyle* e = styles[k];
    // Legal mode gives every level decimal text made of all levels down to it, level 2 reading
    // "{1}.{2}."; otherwise each level takes its kNewGroupLevels row.
    if (legal) {
      e->TextStyle().ASet(voat::NumberMode, vonm::Decimal);
      e->SetNumberText(legalTemplate(k + 1));
    } else {
      e->TextStyle().ASet(voat::NumberMode, kNewGroupLevels[k].first);
      e->SetNumberText(kNewGroupLevels[k].second);
    }
    // The same indent goes to every level; a value below 1 leaves the indent unset.
    if (indentdiff >= 1) e->SetIndent(indentdiff);
  }
  return group;
}

int TVoRTFNumberStyleCollection::GetOutlineList(std::vector<std::pair<std::u16string, int>>& StrList) const {
  std::vector<int> listed;
  int added = 0;
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* first = NumItems(i);
    const int g = first->FGroup;
    // A group is listed once, at its first non-abstract member in collection order.
    if (g <= 0 || first->IsAbstract() || std::find(listed.begin(), listed.end(), g) != listed.end()) continue;
    listed.push_back(g);
    TVoGroupSlots slots;
    InitGroupArray(g, slots);
    std::u16string text;
    for (TVoRTFNumberingStyle* e : slots.Style)
      if (e) text += e->GetNumberString(1) + u" ";
    // Entries are appended without clearing StrList, and the result counts only this call's
    // entries.
    StrList.emplace_back(std::move(text), g);
    ++added;
  }
  return added;
}

int TVoRTFNumberStyleCollection::GetOutlineGroupId(int numberStyle) const {
  const TVoRTFStyleElement* e = GetStyle(numberStyle);
  // -1 for an unknown id, 0 for a simple style.
  return e ? e->FGroup : -1;
}

// ---------------------------------------------------------------- finding

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::FindNumberStyle(int number_id, int numlevel) const {
  // With a level given, the group comes from the element with number_id; a negative number_id
  // picks group 1 when any member of it exists.
  int group = 0;
  if (numlevel > 0) {
    for (int i = 0; i < Count(); ++i) {
      const TVoRTFStyleElement* e = Items(i);
      if (e->FGroup == 1 && number_id < 0) {
        group = 1;
        break;
      }
      if (e->FStyleID == number_id) group = e->FGroup;
    }
  }
  bool restarted = false;
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    // Example: group 1 holds ids 120–128 on levels 1–9. (122, 0) restarts the scan at index 0 with
    // group 1 and level 1 and returns 120, while (122, 4) returns 123 through the group found
    // above.
    if (e->FStyleID == number_id && numlevel == 0 && !restarted) {
      // A group member asked for level 0 stands for its group's first level.
      group = e->FGroup;
      numlevel = 1;
      restarted = true;
      i = -1;
      continue;
    }
    // With group 0 the element with number_id is returned whatever its level.
    if (((group != 0 && e->FGroup == group) || e->FStyleID == number_id) &&
        (e->FLevelInGroup == numlevel || group == 0))
      return e;
  }
  return nullptr;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::FindBasicStyle(TVoNumberStyle Style, int Group) const {
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    // Group -1 matches any group; the first match in collection order wins.
    if (e->Style() == Style && (Group == -1 || e->FGroup == Group)) return e;
  }
  return nullptr;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::FindBulletStyle() {
  if (auto* e = FindBasicStyle(TVoNumberStyle::vo_bullet, -1)) return e;
  if (auto* e = FindBasicStyle(TVoNumberStyle::vo_circle, -1)) return e;
  // With neither a bullet nor a circle style, a new simple bullet style with the default indent is
  // created.
  int nr = AddNumberStyle(TVoNumberStyle::vo_bullet, u"p", u"", u"Wingdings", TVoNumberingDefaults::NumberIndent, 0,
                          false, 0, 0);
  return static_cast<TVoRTFNumberingStyle*>(GetStyle(nr));
}

TVoTextStyle* TVoRTFNumberStyleCollection::GetTextStyleGroup(int StyleNr, int LevelNr) {
  TVoRTFStyleElement* e = GetStyle(StyleNr);
  if (!e) return nullptr;
  // A grouped style gives its group's member at LevelNr; a simple style, or a group without that
  // level, gives its own text style. An unknown id gives nullptr.
  if (e->FGroup > 0)
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->FGroup == e->FGroup && Items(i)->FLevelInGroup == LevelNr) return &Items(i)->TextStyle();
  return &e->TextStyle();
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::FindParNumberStyle(const TVoTextStyle& Par, int& numlevel,
                                                                      bool& SkipNumber,
                                                                      const TVoNumberingOptions& options) const {
  SkipNumber = false;
  numlevel = 0;
  IVoParStyles* parStyles = RTFProps().ParStyles();
  const TVoTextStyle* B = nullptr;
  // B is the paragraph's own style; a paragraph that is itself that style entry is not read twice.
  if (!options.DisableNumberPropsInStyles && parStyles && Par.FStyle > 0) {
    B = parStyles->GetStyleElement(Par.FStyle);
    if (B == &Par) B = nullptr;
  }
  int id = 0, v = 0;
  // Used only where B is set: the paragraph's own level wins over B's, and 0 is given when neither
  // has one.
  auto ownLevel = [&]() {
    if (Par.AGet(voat::NumberLevel, v)) return v;
    if (B->AGet(voat::NumberLevel, v)) return v;
    return 0;
  };
  // The number style of B's parent C is read first, so B and then the paragraph can override it.
  if (B && B->FStyle > 0) {
    const TVoTextStyle* C = parStyles->GetStyleElement(B->FStyle);
    if (C && C != B && C->AGet(voat::NumberStyle, v)) {
      id = v;
      numlevel = ownLevel();
    }
  }
  if (B && B->AGet(voat::NumberStyle, v)) {
    id = v;
    numlevel = ownLevel();
    // The paragraph's own number style replaces B's id, but the level stays the one ownLevel
    // found.
    if (Par.AGet(voat::NumberStyle, v)) id = v;
  } else if (Par.AGet(voat::NumberStyle, v)) {
    id = v;
    numlevel = Par.AGetDefInherited(voat::NumberLevel, 0);
  } else {
    // Neither B nor the paragraph names a number style. An id found in C alone is kept with level
    // 0, which FindNumberStyle reads as the first level of that style's group.
    numlevel = 0;
  }
  // SkipNumber follows only the paragraph's own flag bit.
  if (ownCode(Par, voat::NumberFLAGS) & vonf::SkipNumber) SkipNumber = true;
  return id > 0 ? FindNumberStyle(id, numlevel) : nullptr;
}

TVoTextStyle* TVoRTFNumberStyleCollection::GetNumberStyleEx(const TVoTextStyle& holder, int& numlevel,
                                                            bool& SkipNumber, TVoRTFNumberingStyle*& ele,
                                                            const TVoNumberingOptions& options) const {
  ele = nullptr;
  const auto* par = dynamic_cast<const TParagraph*>(&holder);
  // Style-controlled numbering, or a non-paragraph holder when number props in styles are
  // disabled, walks from the holder up its style chain. The first entry with a number mode of its
  // own is returned; at most voMaxStyleDepth + 1 entries are read, and a self-referencing entry
  // ends the walk.
  if (options.NumberingControlledByStyles || (options.DisableNumberPropsInStyles && !par)) {
    IVoParStyles* parStyles = RTFProps().ParStyles();
    const TVoTextStyle* h = &holder;
    for (int depth = 0; h && depth <= TVoTextStyle::voMaxStyleDepth; ++depth) {
      if (ownCode(*h, voat::NumberMode) > 0) {
        numlevel = ownCode(*h, voat::NumberLevel);
        SkipNumber = false;
        return const_cast<TVoTextStyle*>(h);
      }
      const TVoTextStyle* next = h->FStyle > 0 && parStyles ? parStyles->GetStyleElement(h->FStyle) : nullptr;
      h = next == h ? nullptr : next;
    }
    // No entry has a mode: no style is returned and the number is skipped.
    numlevel = 0;
    SkipNumber = true;
    return nullptr;
  }
  ele = FindParNumberStyle(holder, numlevel, SkipNumber, options);
  // A found element gives its visual text style; a holder that is not a paragraph gives nullptr.
  if (ele || !par) return ele ? &ele->TextStyleVisual() : nullptr;
  // HTML lists: the list container's mode picks a basic style.
  const TParagraph* container = par->ParagraphType() == TVoParagraphType::voIsHTML_LI ? par->ParentPar() : par;
  int mode = 0;
  // Only a voIsHTML_UOL container with a mode from 0 to 24 picks a basic style.
  if (!container || container->ParagraphType() != TVoParagraphType::voIsHTML_UOL ||
      !container->AGet(voat::NumberMode, mode) || mode < 0 || mode > 24)
    return nullptr;
  // The basic style must be in group 0.
  TVoRTFNumberingStyle* basic = FindBasicStyle(ModeToNumberStyle(mode), 0);
  if (!basic) return nullptr;
  SkipNumber = false;
  if (mode == vonm::Bullet || mode == vonm::Circle) {
    numlevel = 0;
    return &basic->TextStyle();
  }
  // The container itself counts, so a list with no enclosing list asks for level 2, and each
  // enclosing list adds one.
  numlevel = 1;
  for (const TParagraph* p = container; p; p = p->ParentPar())
    if (p->ParagraphType() == TVoParagraphType::voIsHTML_UOL) ++numlevel;
  // Since basic is in group 0, FindNumberStyle returns basic itself; the level reaches the caller
  // only through numlevel.
  TVoRTFNumberingStyle* e = FindNumberStyle(basic->FStyleID, numlevel);
  return e ? &e->TextStyle() : nullptr;
}

// ---------------------------------------------------------------- groups

void TVoRTFNumberStyleCollection::ClearStyles() {
  // The cached slots are emptied before any element is erased.
  FGroupItems.fill(nullptr);
  if (!FLockMode.contains(TVoRTFStyleCollectionLockMode::voNeverClearStyles)) {
    // Erasing runs from the back so the indices still to visit stay valid; locked elements remain.
    for (int i = Count() - 1; i >= 0; --i)
      if (!Items(i)->Locked()) EraseAt(i);
  }
  int highest = 0;
  for (int i = 0; i < Count(); ++i) highest = std::max(highest, Items(i)->FStyleID);
  // New counter numbers start above the highest remaining id and at 100 at least. With locked ids
  // 5 and 130 left the counter restarts at 131, with none at 100, leaving ids 1–13 to the basic
  // styles InitOutlineStyles adds by number.
  ResetCounter(std::max(100, highest + 1));
}

int TVoRTFNumberStyleCollection::InitGroupArray(int GroupNr, TVoGroupSlots& slots) const {
  slots = TVoGroupSlots{};
  // -1 stands for the default group.
  if (GroupNr == -1) GroupNr = DefaultGroup();
  int filled = 0;
  for (int i = 0; i < Count(); ++i) {
    TVoRTFNumberingStyle* e = NumItems(i);
    const int k = e->FLevelInGroup;
    // Only the first member for each level is kept; levels outside 1–9 are ignored.
    if (e->FGroup != GroupNr || k < 1 || k > 9 || slots.Style[k - 1]) continue;
    slots.Style[k - 1] = e;
    int mode = e->Mode();
    // The slot text is number 1 in the member's mode, decimal for mode 0: lower roman gives "i",
    // upper letter "A" and a bullet mode an empty string.
    slots.Text[k - 1] = FormatNumber(mode ? mode : vonm::Decimal, 1);
    slots.Default[k - 1] = true;
    ++filled;
  }
  return filled;
}

int TVoRTFNumberStyleCollection::InitGroupArray(int GroupNr) {
  TVoGroupSlots slots;
  int n = InitGroupArray(GroupNr, slots);
  // All nine slots are copied, empty ones included, so the cache never keeps members of an earlier
  // group.
  for (int k = 0; k < 9; ++k) {
    FGroupItems[k] = slots.Style[k];
    if (slots.Style[k]) {
      slots.Style[k]->_TmpLevelText = slots.Text[k];
      slots.Style[k]->_TmpLevelTextDefault = true;
    }
  }
  return n;
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::GetGroupItem(int Index) const {
  if (Index < 1 || Index > 9) return nullptr;
  TVoRTFNumberingStyle* e = FGroupItems[Index - 1];
  // Slots may outlive a deleted style.
  return e && IndexOf(e) >= 0 ? e : nullptr;
}

void TVoRTFNumberStyleCollection::InitOutlineStyles(bool OnlyIfNoLocked) {
  ClearStyles();
  // With OnlyIfNoLocked, any locked style left by ClearStyles stops the rebuild.
  if (OnlyIfNoLocked && Count() > 0) return;
  const int indent = TVoNumberingDefaults::NumberIndent;
  // Ids 1–13 are the basic styles, each with the TVoNumberStyle of the same ordinal; an id already
  // present is kept as it is.
  for (int s = 1; s <= 13; ++s) {
    if (FindNumberStyle(s, 0)) continue;
    TVoRTFNumberingStyle* e = Add(s);
    const auto style = static_cast<TVoNumberStyle>(s);
    e->SetStyle(style);
    e->SetIndent(indent);
    switch (style) {
      case TVoNumberStyle::vo_bullet:
        e->SetTextB(TVoNumberingDefaults::BulletChar);
        e->SetFont(TVoNumberingDefaults::BulletFont);
        break;
      case TVoNumberStyle::vo_circle:
        e->SetTextB(TVoNumberingDefaults::CircleChar);
        e->SetFont(TVoNumberingDefaults::CircleFont);
        break;
      case TVoNumberStyle::vo_1:
      case TVoNumberStyle::vo_lg_i:
      case TVoNumberStyle::vo_i:
        e->SetTextA(u".");
        break;
      case TVoNumberStyle::vo_lg_a:
      case TVoNumberStyle::vo_a:
        e->SetTextA(u")");
        break;
      default:
        break;
    }
  }
  // The bullets take counter ids, at least 100 after ClearStyles, are appended without a lookup
  // and get the indent made positive.
  for (const TDefaultBullet& b : kDefaultBullets) {
    TVoRTFNumberingStyle* e = newNumbered(vonm::Bullet);
    e->SetIndent(std::abs(indent));
    e->SetTextB(b.text);
    e->SetFont(b.font);
  }
  TVoGroupSlots slots;
  // The default outline group 1 is built only when no member of it survived clearing.
  if (InitGroupArray(1, slots) == 0) {
    for (int k = 1; k <= 9; ++k) {
      TVoRTFNumberingStyle* e = AddOutlineStyle(1, k);
      if (FGenerateLegalOutlineAsDefault) {
        e->TextStyle().ASet(voat::NumberMode, vonm::Decimal);
        // Legal levels are decimal, carry the numbers of all levels down to their own and have no
        // indent.
        e->SetNumberText(legalTemplate(k));
        e->SetIndent(0);
      } else {
        e->TextStyle().ASet(voat::NumberMode, kDefaultOutline[k - 1].mode);
        // Levels with no text before keep that property unset.
        if (*kDefaultOutline[k - 1].textB) e->SetTextB(kDefaultOutline[k - 1].textB);
        e->SetTextA(kDefaultOutline[k - 1].textA);
        e->SetIndent(indent);
      }
    }
  }
}

// ---------------------------------------------------------------- numbering of holders

bool TVoRTFNumberStyleCollection::SetNumbering(TVoTextStyle& holder, int number_id, int numlevel,
                                               bool ApplyWithIndents) const {
  TVoRTFNumberingStyle* e = FindNumberStyle(number_id, numlevel);
  if (!e) {
    // Not found: both codes are written as 0 rather than removed, and false is returned.
    holder.ASet(voat::NumberStyle, 0);
    holder.ASet(voat::NumberLevel, 0);
    return false;
  }
  // The ids written are those of the element found, so level 0 on a group member stores the
  // group's first member with level 1.
  holder.ASet(voat::NumberStyle, e->FStyleID);
  holder.ASet(voat::NumberLevel, e->FLevelInGroup);
  if (ApplyWithIndents) e->ApplyIndents(&holder);
  return true;
}

void TVoRTFNumberStyleCollection::SetNumberLevel(TVoTextStyle& holder, int level, int indent) {
  if (level > 0) {
    holder.ASet(voat::NumberLevel, level);
    // Always outline group 1; the member for the level is created when missing, and a level above
    // 9 falls to level 9.
    holder.ASet(voat::NumberStyle, AddOutlineStyle(1, level)->FStyleID);
    if (indent > 0) {
      // Hanging indent: with indent 360 and level 3 the left indent is 1080 and the first line
      // -360. The product is capped.
      holder.ASet(voat::IndentLeft, static_cast<int>(std::min<long long>(1LL * indent * level, 0x7FFFFF)));
      holder.ASet(voat::IndentFirst, -indent);
    }
    return;
  }
  holder.ADel(voat::NumberStyle);
  holder.ADel(voat::NumberLevel);
  // Level 0 or below removes both codes; indents are removed only when a nonzero indent is passed.
  if (indent != 0) {
    holder.ADel(voat::IndentLeft);
    holder.ADel(voat::IndentFirst);
  }
}

int TVoRTFNumberStyleCollection::NumberingLevel(const TVoTextStyle& holder) const {
  int level = ownCode(holder, voat::NumberLevel);
  // Without a level of its own, a holder whose number style belongs to a group counts as level 1,
  // any other as 0.
  if (level != 0) return level;
  int id = ownCode(holder, voat::NumberStyle);
  const TVoRTFStyleElement* e = id != 0 ? GetStyle(id) : nullptr;
  return e && e->FGroup > 0 ? 1 : 0;
}

void TVoRTFNumberStyleCollection::SetNumberingLevel(TVoTextStyle& holder, int Value,
                                                    const TVoNumberingOptions& options) {
  const int old = ownCode(holder, voat::NumberLevel);
  // Unchanged values and values outside 0–9 are ignored. Setting 0 keeps the number style and only
  // writes level 0.
  if (Value == old || Value < 0 || Value > 9) return;
  // Only going from no level to a level switches the holder to the default group's member for that
  // level.
  if (old == 0 && Value > 0) {
    TVoGroupSlots slots;
    InitGroupArray(-1, slots);
    // A default outline without that level leaves the holder's list as it is.
    if (TVoRTFNumberingStyle* e = slots.Style[Value - 1]) holder.ASet(voat::NumberStyle, e->FStyleID);
  }
  holder.ASet(voat::NumberLevel, Value);
  if (auto* par = dynamic_cast<TParagraph*>(&holder)) {
    int lvl = 0;
    bool skip = false;
    // Unless styles control numbering, the paragraph takes the indents of the style it now
    // resolves to.
    if (!options.NumberingControlledByStyles)
      if (TVoRTFNumberingStyle* e = FindParNumberStyle(holder, lvl, skip, options)) e->ApplyIndents(&holder);
    par->prop.include(paprMustInit);
  }
}

// ---------------------------------------------------------------- IVoNumberStyles

TVoNumberingOptions TVoRTFNumberStyleCollection::HolderOptions(const TVoTextStyle& holder) {
  // The options of the document that owns the holder's data block; defaults when there is none.
  if (holder.FRTFDataBlock)
    if (const IVoRTFDocument* doc = holder.FRTFDataBlock->Document()) return doc->NumberingOptions();
  return {};
}

TVoRTFNumberingStyle* TVoRTFNumberStyleCollection::ElementOf(const TVoTextStyle& holder) const {
  // Matches by identity of the text-style object, not by equal contents.
  for (int i = 0; i < Count(); ++i)
    if (&Items(i)->TextStyle() == &holder) return NumItems(i);
  return nullptr;
}

TVoTextStyle* TVoRTFNumberStyleCollection::FindParNumberStyle(const TVoTextStyle& holder) {
  int level = 0;
  bool skip = false;
  // Level and skip flag are worked out but not passed on.
  TVoRTFNumberingStyle* e = FindParNumberStyle(holder, level, skip, HolderOptions(holder));
  return e ? &e->TextStyleVisual() : nullptr;
}

int TVoRTFNumberStyleCollection::GetGroup(const TVoTextStyle& numberStyle) {
  const TVoRTFNumberingStyle* e = ElementOf(numberStyle);
  return e ? e->FGroup : 0;
}

int TVoRTFNumberStyleCollection::FirstStyleOfOutlineGroup() {
  TVoGroupSlots slots;
  InitGroupArray(-1, slots);
  // Slots run from level 1, so this is the id of the lowest level present in the default group; 0
  // when it has none.
  for (TVoRTFNumberingStyle* e : slots.Style)
    if (e) return e->FStyleID;
  return 0;
}

void TVoRTFNumberStyleCollection::ApplyIndents(TVoTextStyle& holder) {
  int level = 0;
  bool skip = false;
  if (TVoRTFNumberingStyle* e = FindParNumberStyle(holder, level, skip, HolderOptions(holder))) {
    e->ApplyIndents(&holder);
  } else {
    // Without a numbering style the holder loses both indent codes.
    holder.ADel(voat::IndentLeft);
    holder.ADel(voat::IndentFirst);
  }
}

}  // namespace folion::wp
