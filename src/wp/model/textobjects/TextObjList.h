#pragma once
// A list of text objects as readers and writers collect them: each entry an object (the opening
// one of a pair), its closing object and a tag. The list observes the objects, never owns them.

#include "platform/core/Errors.h"
#include "wp/model/paragraphs/TextObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp {

class TVoTextObjEx;

class EVoTextObjListError : public EVoError {
public:
  using EVoError::EVoError;
};

class TVoTextObjList {
public:
  static constexpr int voInitialCapacity = 20;
  static constexpr int voCapacityGrowth = 50;

  TVoTextObjList() { FItems.reserve(voInitialCapacity); }

  void Clear() { FItems.clear(); }
  int Add(TVoTextObjEx* Single) { return Add(Single, nullptr); }
  int Add(TVoTextObjEx* Opening, TVoTextObjEx* Closing);
  void Delete(int Index);
  // Removes the last entry; whether entries remain.
  bool DeleteLast();
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  int Capacity() const noexcept { return static_cast<int>(FItems.capacity()); }

  int IndexOf(const TVoTextObj* obj) const;
  int IndexOfClosing(const TVoTextObj* obj) const;
  int IndexOfName(std::u16string_view Name) const;  // without regard to case
  int IndexOfSource(std::u16string_view Source, bool StartWith) const;
  int IndexOfTag(std::int32_t tag) const;
  int IndexOfTagBackwards(std::int32_t tag) const;

  TVoTextObjEx* First() const { return FItems.empty() ? nullptr : FItems.front().Obj; }
  TVoTextObjEx* Last() const { return FItems.empty() ? nullptr : FItems.back().Obj; }
  TVoTextObjEx* FirstClosing() const { return FItems.empty() ? nullptr : FItems.front().Closing; }
  TVoTextObjEx* LastClosing() const { return FItems.empty() ? nullptr : FItems.back().Closing; }
  // Names with their objects.
  std::vector<std::pair<std::u16string, TVoTextObjEx*>> AssignTo() const;

  TVoTextObjEx* AItem(int Index) const { return At(Index).Obj; }
  TVoTextObjEx* AClosing(int Index) const { return At(Index).Closing; }
  std::int32_t ATag(int Index) const { return At(Index).Tag; }
  void SetATag(int Index, std::int32_t tag) { At(Index).Tag = tag; }
  std::u16string AName(int Index) const;
  std::u16string ASource(int Index) const;
  // Set on both objects of the entry.
  void SetAName(int Index, std::u16string_view Name);
  void SetASource(int Index, std::u16string_view Source);

  // Filter parameters of the document's enumerations.
  std::u16string _StringParam;
  std::int32_t _IntParam = 0;
  TVoTextObjTypes _Mask = 0;
  TVoTextObj* _ObjParam = nullptr;

private:
  struct TEntry {
    TVoTextObjEx* Obj = nullptr;
    TVoTextObjEx* Closing = nullptr;
    std::int32_t Tag = 0;
  };
  const TEntry& At(int Index) const;
  TEntry& At(int Index) { return const_cast<TEntry&>(static_cast<const TVoTextObjList&>(*this).At(Index)); }

  std::vector<TEntry> FItems;
};

}  // namespace folion::wp
