/*
 * Keeps the document variables as an ordered vector of owned items and finds them by a linear scan
 * that ignores case. Setters find a variable through FindVar, which ignores the mode, and create a
 * missing one through addNamed, which marks it for saving to and loading from RTF. Getters use
 * Find, which also requires the mode, so a variable of the other mode reads as absent. Items are
 * held by unique_ptr, so references stay valid while the vector grows, until the item is deleted
 * or the set is cleared or assigned.
 */
#include "wp/model/settings/ExtraDataCollection.h"

#include "platform/core/Assert.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>

namespace folion::wp {

namespace {

bool startsWithIgnoreCase(std::u16string_view s, std::u16string_view prefix) {
  // A name shorter than the prefix fails before any comparison.
  return s.size() >= prefix.size() && platform::equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::Items(int Index) const {
  VO_ASSERT(Index >= 0 && Index < Count(), "variable index out of range");
  return *FItems[static_cast<std::size_t>(Index)];
}

void TVoRTFExtraDataCollection::Delete(int Index) {
  VO_ASSERT(Index >= 0 && Index < Count(), "variable index out of range");
  // Erasing destroys the item, so references and pointers handed out for it dangle.
  FItems.erase(FItems.begin() + Index);
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::Add(std::u16string_view Name) {
  FItems.push_back(std::make_unique<TVoRTFExtraDataItem>(Name));
  return *FItems.back();
}

TVoRTFExtraDataItem* TVoRTFExtraDataCollection::Find(std::u16string_view Name, TVoRTFExtraDataMode Mode) const {
  // The first match in insertion order wins; Add does not check names, so a duplicate hides the
  // later ones.
  for (const auto& item : FItems)
    if (item->FMode == Mode && platform::equalsIgnoreCase(item->FName, Name)) return item.get();
  return nullptr;
}

TVoRTFExtraDataItem* TVoRTFExtraDataCollection::FindVar(std::u16string_view Name, bool StartsWith) const {
  for (const auto& item : FItems) {
    // With StartsWith, Name works as a prefix: "Au" finds a variable named "Author".
    if (StartsWith ? startsWithIgnoreCase(item->FName, Name) : platform::equalsIgnoreCase(item->FName, Name))
      return item.get();
  }
  return nullptr;
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::addNamed(std::u16string_view Name, TVoRTFExtraDataMode Mode) {
  TVoRTFExtraDataItem& item = Add(Name);
  item.FMode = Mode;
  // The options are replaced as a whole: a new variable has only the two RTF flags.
  item.FOptions = {voxSaveToRTF, voxLoadFromRTF};
  return item;
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::GetVarItem(std::u16string_view Name) {
  // An existing variable is returned whatever its mode, so this can be a data variable.
  if (TVoRTFExtraDataItem* item = FindVar(Name)) return *item;
  return addNamed(Name, voxText);
}

std::u16string TVoRTFExtraDataCollection::GetString(std::u16string_view Name) const {
  const TVoRTFExtraDataItem* item = Find(Name, voxText);
  return item ? item->FText : std::u16string();
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::AddString(std::u16string_view Name, std::u16string_view Value,
                                                          bool AppendText) {
  TVoRTFExtraDataItem* item = FindVar(Name);
  if (item == nullptr) item = &addNamed(Name, voxText);
  // Clear empties the old bytes before the mode turns to text, so no stale data stays.
  if (item->FMode != voxText) {
    item->Clear();
    item->FMode = voxText;
  }
  if (AppendText)
    item->FText += Value;
  else
    item->FText = Value;
  return *item;
}

platform::MemoryStream* TVoRTFExtraDataCollection::GetStream(std::u16string_view Name) const {
  TVoRTFExtraDataItem* item = Find(Name, voxData);
  // The pointer refers to the item's own stream and lives as long as the item.
  return item ? &item->FData : nullptr;
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::AddStream(std::u16string_view Name, platform::ByteStream& Source,
                                                          const InputLimits& limits) {
  // The size is checked before anything is read or created, so an oversized source raises and
  // leaves the set unchanged.
  limits.checkPartBytes(Source.remaining(), "document variable");
  // The bytes are read before the variable is looked up or made, so a failing read adds nothing.
  std::string bytes = Source.readBytes();
  TVoRTFExtraDataItem& item = AddStreamItem(Name);
  item.FData = platform::MemoryStream(std::move(bytes));
  return item;
}

TVoRTFExtraDataItem& TVoRTFExtraDataCollection::AddStreamItem(std::u16string_view Name) {
  TVoRTFExtraDataItem* item = FindVar(Name);
  if (item == nullptr) item = &addNamed(Name, voxData);
  // An existing text variable loses its text here before it becomes a data variable.
  item->Clear();
  item->FMode = voxData;
  return *item;
}

void TVoRTFExtraDataCollection::Assign(const TVoRTFExtraDataCollection& Source) {
  if (&Source == this) return;
  // The copies are built in a local vector and moved in only at the end, so a throwing copy leaves
  // this set as it was.
  std::vector<std::unique_ptr<TVoRTFExtraDataItem>> items;
  items.reserve(Source.FItems.size());
  for (const auto& s : Source.FItems) {
    auto item = std::make_unique<TVoRTFExtraDataItem>();
    item->Assign(*s);
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}

void TVoRTFExtraDataCollection::ClearForDocument() {
  if (FLocked) return;
  // The first pass removes every variable that has neither of the two keep options.
  std::erase_if(FItems, [](const std::unique_ptr<TVoRTFExtraDataItem>& item) {
    return !item->FOptions.contains(voxDoNotClear) && !item->FOptions.contains(voxDoNotRemoveOnClear);
  });
  // The second pass empties the variables that only voxDoNotRemoveOnClear kept; voxDoNotClear
  // keeps the value even when both options are set.
  for (const auto& item : FItems)
    if (!item->FOptions.contains(voxDoNotClear)) item->Clear();
}

}  // namespace folion::wp
