/*
 * Keeps an ordered list of owned style elements, each with a number and a full name, and finds
 * them by number, by case-folded full name, or by a lowercase name key plus CSS class. Adding by
 * name goes through FindOrAppend, which reuses a style of that name or appends one numbered from a
 * counter that Clear resets to 100, so the first new style gets 101. FindStyle sets the current ID
 * and group on every call and, while optimized search is on, remembers misses in FMissIndex and
 * FNotAvailableStyles; Clear, Assign and FindOrAppend drop those misses. Base styles are stored as
 * numbers and are checked against circles before they are kept.
 */
#include "wp/model/styles/StyleCollection.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "platform/core/Assert.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>
#include <unordered_set>

namespace folion::wp {
namespace {

// Strips spaces, tabs, CR and LF from both ends; an empty or all-blank input gives an empty
// string, e.g. u"  Heading 1 " becomes u"Heading 1".
std::u16string trim(std::u16string_view s) {
  std::size_t b = s.find_first_not_of(u" \t\r\n");
  if (b == std::u16string_view::npos) return {};
  std::size_t e = s.find_last_not_of(u" \t\r\n");
  return std::u16string(s.substr(b, e - b + 1));
}

// The stored length is compared first, so most mismatches are rejected without a string compare;
// FLowercaseName is the part before the first blank, lowercased, with a leading dot removed by
// SetName.
bool keyEquals(const TVoRTFStyleElement& e, std::u16string_view key) {
  return e.FLowercaseNameLen == static_cast<std::int32_t>(key.size()) && e.FLowercaseName == key;
}

}  // namespace

TVoRTFStyleCollection::TVoRTFStyleCollection(TVoRTFProps& props) : FStyleRTFProps(&props) {}

// The selection is dropped before the elements it may point into are destroyed.
TVoRTFStyleCollection::~TVoRTFStyleCollection() {
  FSelectedStyle = nullptr;
  FItems.clear();
}

// Linear search by pointer identity; gives -1 for a pointer not owned here, null included.
int TVoRTFStyleCollection::IndexOf(const TVoRTFStyleElement* e) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i].get() == e) return i;
  return -1;
}

// Turning optimized search off discards remembered misses, so entries recorded earlier cannot
// answer lookups once it is turned on again.
void TVoRTFStyleCollection::SetOptimizedSearch(bool on) {
  FOptimizedSearch = on;
  if (!on) {
    FNotAvailableStyles.clear();
    FMissIndex.clear();
  }
}

// Virtual factory so descendant collections can create their own element type; AppendElement goes
// through it.
std::unique_ptr<TVoRTFStyleElement> TVoRTFStyleCollection::NewElement() {
  return std::make_unique<TVoRTFStyleElement>(*this);
}

// Appends without checking that the id or the name is unique; callers pass a number from
// NextNumber or one copied from another collection.
TVoRTFStyleElement& TVoRTFStyleCollection::AppendElement(std::int32_t id) {
  FItems.push_back(NewElement());
  TVoRTFStyleElement& e = *FItems.back();
  e.FStyleID = id;
  return e;
}

// The selection is cleared first when it points at the element being erased, because erasing
// destroys it.
void TVoRTFStyleCollection::EraseAt(int i) {
  if (FItems[i].get() == FSelectedStyle) FSelectedStyle = nullptr;
  FItems.erase(FItems.begin() + i);
}

// FInClearStyles blocks re-entry, so a listener that clears again does not fire a second
// notification; the flag is reset on both normal return and exception, so a throwing listener does
// not leave later notifications silenced.
void TVoRTFStyleCollection::FireCleared() {
  if (FInClearStyles) return;
  FInClearStyles = true;
  try {
    if (FOnClearedStyles) FOnClearedStyles(*this);
  } catch (...) {
    FInClearStyles = false;
    throw;
  }
  FInClearStyles = false;
}

std::int32_t TVoRTFStyleCollection::NextNumber() {
  // With FStyleNr already at 0x7FFFFF this throws before incrementing, so no number above that
  // limit is ever issued.
  if (FStyleNr >= voMaxReferableStyleNr) throw ELimitExceeded("voMaxReferableStyleNr", "style numbers exhausted");
  return ++FStyleNr;
}

// ---------------------------------------------------------------- bulk

void TVoRTFStyleCollection::Clear() {
  // Under the voNeverClearStyles lock nothing changes and no listener is told.
  if (FLockMode.contains(TVoRTFStyleCollectionLockMode::voNeverClearStyles)) return;
  FSelectedStyle = nullptr;
  FItems.clear();
  FStyleNr = 100;
  ForgetMisses();
  FMissIndex.clear();
  FireCleared();
}

// Walks from the back so that erasing does not shift indices still to be visited; a style is
// deleted when its FUsedBy shares a bit with UsedByMask and it lacks the voClearDoesNotDelete
// lock.
void TVoRTFStyleCollection::ClearStyles(std::uint32_t UsedByMask) {
  if (!FLockMode.contains(TVoRTFStyleCollectionLockMode::voNeverClearStyles)) {
    for (int i = Count() - 1; i >= 0; --i) {
      TVoRTFStyleElement& e = *FItems[i];
      if (e.FLock.contains(TVoRTFStyleElementLock::voClearDoesNotDelete) || (e.FUsedBy & UsedByMask) == 0) continue;
      // Deleting the default style leaves the collection with no default (-1) instead of a number
      // that no longer exists.
      if (e.IsDefault()) FDefaultID = -1;
      EraseAt(i);
    }
  }
  // Styles that were not deleted still notify: listeners refresh style lists either way.
  bool wasIn = FInClearStyles;
  // Forces the notification even when called from inside a cleared-styles listener, then restores
  // the caller's flag.
  FInClearStyles = false;
  FireCleared();
  FInClearStyles = wasIn;
}

// A pointer that is not owned here is ignored.
void TVoRTFStyleCollection::DeleteItem(TVoRTFStyleElement* item) {
  int i = IndexOf(item);
  if (i >= 0) EraseAt(i);
}

// Works in two modes. Under voNeverClearStyles, only existing styles whose name matches a source
// style ignoring case are updated, and unmatched source styles are skipped. Otherwise the
// collection is cleared and rebuilt as a copy that keeps the source numbers.
void TVoRTFStyleCollection::Assign(const TVoRTFStyleCollection& Source) {
  ForgetMisses();
  FMissIndex.clear();
  if (&Source == this) return;
  if (FLockMode.contains(TVoRTFStyleCollectionLockMode::voNeverClearStyles)) {
    for (const auto& src : Source.FItems) {
      TVoRTFStyleElement* e = GetStyle(std::u16string_view(src->FFullName));
      if (!e) continue;
      e->FLock = src->FLock;
      e->FKind = src->FKind;
      e->FGroup = src->FGroup;
      e->FLevelInGroup = src->FLevelInGroup;
      e->FUsed = src->FUsed;
      e->SetName(src->FFullName);
      e->FCSSClassName = src->FCSSClassName;
      e->FUsedBy = src->FUsedBy;
      // This collection's own base-style number is kept, because the source's number refers to the
      // source's styles.
      int base = e->TextStyle().FStyle;
      e->Assign(*src);
      e->TextStyle().FStyle = base;
    }
    return;
  }
  Clear();
  for (const auto& src : Source.FItems) {
    TVoRTFStyleElement& e = AppendElement(src->FStyleID);
    e.FLock = src->FLock;
    e.FKind = src->FKind;
    e.FGroup = src->FGroup;
    e.FLevelInGroup = src->FLevelInGroup;
    e.FUsed = src->FUsed;
    e.SetName(src->FFullName);
    e.FCSSClassName = src->FCSSClassName;
    e.FUsedBy = src->FUsedBy;
    e.FHidden = src->FHidden;
    e._RTF_ID = src->_RTF_ID;
    e.Assign(*src);
    // Base and next-style links are emptied here and rebuilt in the second loop.
    e.TextStyle().FStyle = 0;
    e.TextStyle().ADel(voatNextStyleName);
  }
  // Base styles by name once every copy exists: numbers of another collection mean nothing here.
  for (int i = 0; i < Count(); ++i) {
    // Indices line up because Clear emptied the list and the first loop appended one element per
    // source item, in order.
    const TVoRTFStyleElement& src = *Source.FItems[i];
    TVoRTFStyleElement& e = *FItems[i];
    // A base that the source cannot resolve leaves FStyle at 0; a resolved one is mapped by full
    // name to this collection's number and then checked by SetBaseStyle.
    if (const TVoRTFStyleElement* base = Source.GetStyle(src.TextStyle().FStyle))
      SetBaseStyle(e.TextStyle(), GetID(std::u16string_view(base->FFullName)));
    e.SetNextStyleName(src.NextStyleName());
  }
  FStyleNr = Source.FStyleNr;
  FCurrID = Source.FCurrID;
  FCurrGroup = Source.FCurrGroup;
  FDefaultID = Source.FDefaultID;
  // The GetStyle cache refers to the old item list, so it is reset.
  FLastStyleNr = 0;
  FLastStyleI = -1;
  FSelectedStyle = nullptr;
}

// Unnamed styles are left out, so the list can be shorter than Count().
void TVoRTFStyleCollection::AssignNamesTo(std::vector<std::u16string>& list) const {
  list.clear();
  for (const auto& e : FItems)
    if (!e->FFullName.empty()) list.push_back(e->FFullName);
}

// ---------------------------------------------------------------- adding

// The one way a style comes into being by name: an existing style of that name is returned
// unchanged; `created` tells whether a new one was appended.
TVoRTFStyleElement* TVoRTFStyleCollection::FindOrAppend(std::u16string_view StyleName, std::uint32_t UsedByMask,
                                                        bool& created) {
  // Blanks at either end are not part of the key; an empty trimmed name always appends a new
  // unnamed style.
  std::u16string name = trim(StyleName);
  ForgetMisses();
  FMissIndex.clear();
  TVoRTFStyleElement* e = name.empty() ? nullptr : FindStyle(name);
  created = e == nullptr;
  if (created) {
    e = &AppendElement(NextNumber());
    // A new style becomes the current ID with group 0.
    SetCurr(e->FStyleID, 0);
    e->FUsedBy = UsedByMask;
    e->SetName(name);
    // The lookup above noted the name as missing.
    ForgetMisses();
    FMissIndex.clear();
  }
  // Both a found style and a new one become the selection.
  FSelectedStyle = e;
  return e;
}

// Engines are notified only when a style was created, not when an existing one is returned.
TVoRTFStyleElement* TVoRTFStyleCollection::Add(std::u16string_view StyleName, std::uint32_t UsedByMask) {
  bool created = false;
  TVoRTFStyleElement* e = FindOrAppend(StyleName, UsedByMask, created);
  if (created) FStyleRTFProps->BroadcastToEngines(voMsgStyleListChanged, 0);
  return e;
}

// Unlike Add, this sends no style-list broadcast even when a style is created.
TVoTextStyle* TVoRTFStyleCollection::AddStyle(std::u16string_view StyleName, std::uint32_t UsedByMask) {
  bool created = false;
  return &FindOrAppend(StyleName, UsedByMask, created)->TextStyle();
}

int TVoRTFStyleCollection::AddCopy(const TVoRTFStyleElement* SourceStyle) { return addCopy(SourceStyle, 0); }

// Copies src and its chain of base styles into this collection, bases first, so that each copy can
// be based on the copy of its base; gives this collection's number for the style, or 0 for null.
int TVoRTFStyleCollection::addCopy(const TVoRTFStyleElement* src, int depth) {
  if (!src) return 0;
  // A style already owned here needs no copy.
  if (&src->Collection() == this) return src->FStyleID;
  // A cyclic source chain ends here instead of recursing without end.
  if (depth > TVoTextStyle::voMaxStyleDepth) return GetID(std::u16string_view(src->FFullName));
  // The base is resolved in the source's own collection; srcBase == src is excluded so that a
  // style based on itself does not recurse.
  const TVoRTFStyleElement* srcBase = src->Collection().GetStyle(src->TextStyle().FStyle);
  int baseHere = srcBase && srcBase != src ? addCopy(srcBase, depth + 1) : 0;
  // A style of the same name that already exists here is reused without being overwritten; only
  // base copies made above may have been added.
  int id = GetID(std::u16string_view(src->FFullName));
  if (id < 1) {
    TVoRTFStyleElement* e = Add(src->FFullName, voAllStyleUsers);
    e->Assign(*src);
    e->FLock = src->FLock;
    e->FKind = src->FKind;
    e->FGroup = src->FGroup;
    e->FLevelInGroup = src->FLevelInGroup;
    SetBaseStyle(e->TextStyle(), baseHere);
    // The default flag carries over only when the source was the default of its own collection.
    if (src->IsDefault()) FDefaultID = e->FStyleID;
    id = e->FStyleID;
  }
  return id;
}

// ---------------------------------------------------------------- finding

TVoRTFStyleElement* TVoRTFStyleCollection::findByKey(std::u16string_view name, std::u16string_view cls,
                                                     std::uint32_t mask) const {
  // Looks a name up in up to three passes over the styles whose FUsedBy shares a bit with mask; a
  // leading dot is dropped from the name and the name is lowercased for the first two passes.
  std::u16string n(name);
  if (!n.empty() && n.front() == u'.') n.erase(0, 1);
  n = platform::toLower(n);
  const std::u16string lowerCls = platform::toLower(cls);
  auto candidates = [&](std::u16string_view key, auto&& visit) {
    for (const auto& e : FItems)
      if ((e->FUsedBy & mask) != 0 && keyEquals(*e, key))
        if (visit(*e)) return;
  };
  TVoRTFStyleElement* found = nullptr;
  TVoRTFStyleElement* lastWithoutClass = nullptr;
  // Pass 1
  if (!cls.empty()) {
    // The key is "class.name": cls "P" with name ".Intro" gives "p.intro", and the first style
    // with that key wins.
    candidates(lowerCls + u"." + n, [&](TVoRTFStyleElement& e) {
      found = &e;
      return true;
    });
  } else {
    // Without a class the visitor never stops, so the last classless style with that key wins.
    candidates(n, [&](TVoRTFStyleElement& e) {
      if (e.FCSSClassName.empty()) found = &e;
      return false;
    });
  }
  if (found) return found;
  // Pass 2
  if (!cls.empty()) {
    lastWithoutClass = nullptr;
    candidates(n + u"." + lowerCls, [&](TVoRTFStyleElement& e) {
      // FCSSClassName holds the uppercased part after the first blank (see SetName), while cls is
      // compared exactly as passed.
      if (e.FCSSClassName == cls) {
        found = &e;
        return true;
      }
      if (e.FCSSClassName.empty()) lastWithoutClass = &e;
      return false;
    });
    if (!found) found = lastWithoutClass;
    if (found) return found;
  }
  // Pass 3
  lastWithoutClass = nullptr;
  // This pass keys on the original name lowercased, with any leading dot kept, and otherwise
  // prefers the same way as pass 2.
  candidates(platform::toLower(name), [&](TVoRTFStyleElement& e) {
    if (e.FCSSClassName == cls) {
      found = &e;
      return true;
    }
    if (e.FCSSClassName.empty()) lastWithoutClass = &e;
    return false;
  });
  return found ? found : lastWithoutClass;
}

// A name that contains a blank is matched on the whole folded full name, and StyleClass and
// UsedByMask are ignored; any other name goes through the key search.
TVoRTFStyleElement* TVoRTFStyleCollection::FindStyle(std::u16string_view StyleName, std::u16string_view StyleClass,
                                                     std::uint32_t UsedByMask) {
  std::u16string missKey;
  if (FOptimizedSearch) {
    // The miss key is name, "&", class, e.g. "Title&H1"; a known miss returns at once without
    // searching.
    missKey = std::u16string(StyleName) + u"&" + std::u16string(StyleClass);
    if (FMissIndex.contains(missKey)) {
      SetCurr(0, 0);
      return nullptr;
    }
  }
  TVoRTFStyleElement* found = nullptr;
  if (!StyleName.empty()) {
    if (StyleName.find(u' ') != std::u16string_view::npos) {
      const std::u16string folded = platform::foldCase(StyleName);
      for (const auto& e : FItems)
        if (e->FFoldedFullName.size() == folded.size() && e->FFoldedFullName == folded) {
          found = e.get();
          break;
        }
    } else {
      found = findByKey(StyleName, StyleClass, UsedByMask);
    }
  }
  if (found) {
    SetCurr(found->FStyleID, found->FGroup);
  } else {
    SetCurr(0, 0);
    // Each miss is listed only once in FNotAvailableStyles, in first-seen order, because inserting
    // a repeat into the set fails.
    if (FOptimizedSearch && FMissIndex.insert(missKey).second) FNotAvailableStyles.push_back(missKey);
  }
  return found;
}

TVoTextStyle* TVoRTFStyleCollection::FindTextStyle(std::u16string_view StyleName, std::u16string_view StyleClass,
                                                   std::uint32_t UsedByMask) {
  TVoRTFStyleElement* e = FindStyle(StyleName, StyleClass, UsedByMask);
  return e ? &e->GetTextStyle() : nullptr;
}

TVoRTFStyleElement* TVoRTFStyleCollection::GetStyle(int StyleNr) const {
  // Number 0 means no style.
  if (StyleNr == 0) return nullptr;
  // Paragraphs of a run usually share one style.
  if (FLastStyleNr == StyleNr && FLastStyleI >= 0 && FLastStyleI < Count() &&
      FItems[FLastStyleI]->FStyleID == StyleNr)
    return FItems[FLastStyleI].get();
  // The cached index is used only after the item there is checked to still carry the number, so an
  // erase cannot make it return the wrong style; the cache is mutable so that this const lookup
  // can update it.
  for (int i = 0; i < Count(); ++i)
    if (FItems[i]->FStyleID == StyleNr) {
      FLastStyleNr = StyleNr;
      FLastStyleI = i;
      return FItems[i].get();
    }
  return nullptr;
}

// Matches the full name ignoring case, and the first match in list order wins.
TVoRTFStyleElement* TVoRTFStyleCollection::GetStyle(std::u16string_view StyleName) const {
  if (StyleName.empty()) return nullptr;
  for (const auto& e : FItems)
    if (platform::equalsIgnoreCase(e->FFullName, StyleName)) return e.get();
  return nullptr;
}

TVoTextStyle* TVoRTFStyleCollection::GetTextStyle(int StyleNr) {
  TVoRTFStyleElement* e = GetStyle(StyleNr);
  return e ? &e->GetTextStyle() : nullptr;
}

// Finds the style by holder identity, not by equal content.
int TVoRTFStyleCollection::GetID(const TVoTextStyle* Style) const {
  if (!Style) return 0;
  for (const auto& e : FItems)
    if (&e->TextStyle() == Style) return e->FStyleID;
  return 0;
}

int TVoRTFStyleCollection::GetID(std::u16string_view StyleName) const {
  const TVoRTFStyleElement* e = GetStyle(StyleName);
  return e ? e->FStyleID : 0;
}

TVoRTFStyleElement* TVoRTFStyleCollection::FindEqual(const TVoRTFStyleElement& LikeThisStyle, int MaxIndex) const {
  // MaxIndex is clamped to the last index, and the style itself is skipped, so only another style
  // with equal attributes is returned.
  MaxIndex = std::min(MaxIndex, Count() - 1);
  for (int i = 0; i <= MaxIndex; ++i) {
    TVoRTFStyleElement* e = FItems[i].get();
    if (e != &LikeThisStyle && e->TextStyle().AIsEqual(LikeThisStyle.TextStyle())) return e;
  }
  return nullptr;
}

// Walks the base chain from StyleNr. Gives ok for StyleNr 0, or when the chain ends at a number
// below 1 or an unknown number. Gives unknown only when StyleNr itself is unknown. Gives circular
// when the chain reaches First or repeats a style. Example: A is based on B and B on A; checking
// First=A with StyleNr=B steps to A's holder and reports a circle.
TWCheckStyleIntegrityResult TVoRTFStyleCollection::CheckStyleIntegrity(const TVoTextStyle* First, int StyleNr) const {
  if (StyleNr == 0) return TWCheckStyleIntegrityResult::voStyleOk;
  const TVoRTFStyleElement* e = GetStyle(StyleNr);
  if (!e) return TWCheckStyleIntegrityResult::voStyleUnknown;
  if (&e->TextStyle() == First) return TWCheckStyleIntegrityResult::voStyleCircularReference;
  std::unordered_set<const TVoRTFStyleElement*> seen{e};
  for (;;) {
    int nr = e->TextStyle().FStyle;
    if (nr < 1) return TWCheckStyleIntegrityResult::voStyleOk;
    const TVoRTFStyleElement* next = GetStyle(nr);
    if (!next) return TWCheckStyleIntegrityResult::voStyleOk;
    if (next == e || !seen.insert(next).second || &next->TextStyle() == First)
      return TWCheckStyleIntegrityResult::voStyleCircularReference;
    e = next;
  }
}

void TVoRTFStyleCollection::SetBaseStyle(TVoTextStyle& holder, int StyleNr) {
  holder.ASetBaseStyle(StyleNr);
  if (CheckStyleIntegrity(&holder, StyleNr) != TWCheckStyleIntegrityResult::voStyleOk) holder.ASetBaseStyle(0);
  // A paragraph holder is marked paprMustInit whether the number was kept or refused.
  if (auto* par = dynamic_cast<TParagraph*>(&holder)) par->prop.include(paprMustInit);
}

// The class is chosen by holder kind. A table tries the plain name, then class "table". A row
// tries the plain name, then "tr". Any other paragraph tries the name only with "td" (inside a
// cell or as a cell) or "p" otherwise. An empty or unfound name sets base 0.
void TVoRTFStyleCollection::SetBaseStyleName(TVoTextStyle& holder, std::u16string_view name) {
  int nr = 0;
  if (!name.empty()) {
    TVoRTFStyleElement* e = nullptr;
    if (auto* par = dynamic_cast<TParagraph*>(&holder)) {
      if (par->IsTable()) {
        e = FindStyle(name);
        if (!e) e = FindStyle(name, u"table");
      } else if (par->IsRow()) {
        e = FindStyle(name);
        if (!e) e = FindStyle(name, u"tr");
      } else {
        e = FindStyle(name, par->GetParentCell() || par->IsCell() ? u"td" : u"p");
      }
    } else {
      e = FindStyle(name);
    }
    nr = e ? e->FStyleID : 0;
  }
  SetBaseStyle(holder, nr);
}

// An exact, case-sensitive full-name match is tried first, then a case-insensitive one through
// GetID; gives 0 when neither finds the name.
int TVoRTFStyleCollection::FindStyleNr(std::u16string_view name) {
  for (const auto& e : FItems)
    if (e->FFullName == name) return e->FStyleID;
  return GetID(name);
}

std::u16string TVoRTFStyleCollection::GetStyleName(int nr) {
  const TVoRTFStyleElement* e = GetStyle(nr);
  return e ? e->FFullName : std::u16string();
}

// With AddDefault, three placeholder entries come first, and an empty ThisName gives 0, the
// "<default>" entry. Otherwise gives the index of ThisName in the finished list, ignoring case, or
// -1. Names are sorted by code-unit value, so case affects their order.
int TVoRTFStyleCollection::GetStringList(std::vector<std::u16string>& list, bool AddDefault,
                                         std::u16string_view ThisName) const {
  list.clear();
  if (AddDefault) list.insert(list.end(), {u"<default>", u"<Edit Style...>", u"<New Style...>"});
  std::vector<std::u16string> names;
  AssignNamesTo(names);
  std::sort(names.begin(), names.end());
  list.insert(list.end(), names.begin(), names.end());
  if (AddDefault && ThisName.empty()) return 0;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (platform::equalsIgnoreCase(list[i], ThisName)) return i;
  return -1;
}

}  // namespace folion::wp
