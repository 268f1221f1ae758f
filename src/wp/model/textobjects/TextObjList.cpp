/*
 * Keeps an ordered vector of entries, each an object, its closing partner and a tag. Lookups scan
 * linearly and return the first index matching, the last for `IndexOfTagBackwards`, or -1. Indexed
 * access goes through `At`, which throws `EVoTextObjListError` on a bad index. Name and source
 * setters write both objects of a pair.
 */
#include "wp/model/textobjects/TextObjList.h"

#include "platform/text/CaseMapping.h"
#include "wp/model/textobjects/TextObj.h"

namespace folion::wp {

const TVoTextObjList::TEntry& TVoTextObjList::At(int Index) const {
  // For example, index 5 on a list of 3 throws "Index value 5 for this TVoTextObjList is
  // incorrect".
  if (Index < 0 || Index >= Count())
    throw EVoTextObjListError("Index value " + std::to_string(Index) + " for this TVoTextObjList is incorrect");
  return FItems[static_cast<std::size_t>(Index)];
}

int TVoTextObjList::Add(TVoTextObjEx* Opening, TVoTextObjEx* Closing) {
  // Capacity grows by a fixed step of 50 rather than doubling, for example 20 then 70 then 120.
  if (FItems.size() == FItems.capacity()) FItems.reserve(FItems.capacity() + voCapacityGrowth);
  FItems.push_back({Opening, Closing, 0});
  return Count() - 1;
}

void TVoTextObjList::Delete(int Index) {
  // Called only for its range check, so a bad index throws before `erase`.
  At(Index);
  FItems.erase(FItems.begin() + Index);
}

bool TVoTextObjList::DeleteLast() {
  // On an empty list nothing happens and the result is false.
  if (!FItems.empty()) FItems.pop_back();
  return !FItems.empty();
}

int TVoTextObjList::IndexOf(const TVoTextObj* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].Obj == obj) return i;
  return -1;
}

int TVoTextObjList::IndexOfClosing(const TVoTextObj* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].Closing == obj) return i;
  return -1;
}

int TVoTextObjList::IndexOfName(std::u16string_view Name) const {
  for (int i = 0; i < Count(); ++i)
    if (const TVoTextObjEx* o = FItems[static_cast<std::size_t>(i)].Obj; o && platform::equalsIgnoreCase(o->Name(), Name))
      return i;
  return -1;
}

int TVoTextObjList::IndexOfSource(std::u16string_view Source, bool StartWith) const {
  // Both sides are case-folded. `Source()` is used, so a source read from the embedded text is
  // what gets compared.
  const std::u16string want = platform::foldCase(Source);
  for (int i = 0; i < Count(); ++i) {
    const TVoTextObjEx* o = FItems[static_cast<std::size_t>(i)].Obj;
    if (!o) continue;
    const std::u16string s = platform::foldCase(o->Source());
    if (StartWith ? s.starts_with(want) : s == want) return i;
  }
  return -1;
}

int TVoTextObjList::IndexOfTag(std::int32_t tag) const {
  for (int i = 0; i < Count(); ++i)
    if (const TVoTextObjEx* o = FItems[static_cast<std::size_t>(i)].Obj; o && o->Tag() == tag) return i;
  return -1;
}

int TVoTextObjList::IndexOfTagBackwards(std::int32_t tag) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (const TVoTextObjEx* o = FItems[static_cast<std::size_t>(i)].Obj; o && o->Tag() == tag) return i;
  return -1;
}

std::vector<std::pair<std::u16string, TVoTextObjEx*>> TVoTextObjList::AssignTo() const {
  std::vector<std::pair<std::u16string, TVoTextObjEx*>> out;
  // An entry without an object yields an empty name.
  for (const TEntry& e : FItems) out.emplace_back(e.Obj ? e.Obj->Name() : std::u16string(), e.Obj);
  return out;
}

std::u16string TVoTextObjList::AName(int Index) const {
  const TEntry& e = At(Index);
  return e.Obj ? e.Obj->Name() : std::u16string();
}

std::u16string TVoTextObjList::ASource(int Index) const {
  const TEntry& e = At(Index);
  return e.Obj ? e.Obj->Source() : std::u16string();
}

void TVoTextObjList::SetAName(int Index, std::u16string_view Name) {
  TEntry& e = At(Index);
  if (e.Obj) e.Obj->SetName(std::u16string(Name));
  // The closing object gets the same name, keeping a pair consistent.
  if (e.Closing) e.Closing->SetName(std::u16string(Name));
}

void TVoTextObjList::SetASource(int Index, std::u16string_view Source) {
  TEntry& e = At(Index);
  if (e.Obj) e.Obj->SetSource(std::u16string(Source));
  if (e.Closing) e.Closing->SetSource(std::u16string(Source));
}

}  // namespace folion::wp
