#pragma once
// The document variables. Names are compared without regard to case, like block, style and
// bookmark names, so readers and writers agree on them.

#include "wp/model/settings/ExtraDataItem.h"
#include "wp/model/settings/SectionOwner.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoRTFExtraDataCollection {
public:
  explicit TVoRTFExtraDataCollection(IVoSectionOwner* Owner = nullptr) : FOwner(Owner) {}
  TVoRTFExtraDataCollection(const TVoRTFExtraDataCollection&) = delete;
  TVoRTFExtraDataCollection& operator=(const TVoRTFExtraDataCollection&) = delete;

  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  TVoRTFExtraDataItem& Items(int Index) const;
  void Delete(int Index);
  // Appends an empty variable without options.
  TVoRTFExtraDataItem& Add(std::u16string_view Name);

  // The first variable with that name and mode; nullptr when none.
  TVoRTFExtraDataItem* Find(std::u16string_view Name, TVoRTFExtraDataMode Mode) const;
  // The first variable with that name (of any mode), or whose name starts with it.
  TVoRTFExtraDataItem* FindVar(std::u16string_view Name, bool StartsWith = false) const;
  // The variable with that name, created as a text variable when missing.
  TVoRTFExtraDataItem& GetVarItem(std::u16string_view Name);

  // The text of the variable; "" when there is none.
  std::u16string GetString(std::u16string_view Name) const;
  void SetString(std::u16string_view Name, std::u16string_view Value) { AddString(Name, Value, false); }
  // Sets (or with AppendText appends to) the text of the variable, creating it when missing;
  // a data variable becomes a text variable.
  TVoRTFExtraDataItem& AddString(std::u16string_view Name, std::u16string_view Value, bool AppendText = false);
  // The data of the variable; nullptr when there is no data variable of that name.
  platform::MemoryStream* GetStream(std::u16string_view Name) const;
  // Copies the rest of Source into the variable's data (bounded by limits.maxPartBytes).
  TVoRTFExtraDataItem& AddStream(std::u16string_view Name, platform::ByteStream& Source,
                                 const InputLimits& limits = InputLimits::defaults());
  // The data variable of that name with its data emptied, created when missing.
  TVoRTFExtraDataItem& AddStreamItem(std::u16string_view Name);

  void Clear() noexcept { FItems.clear(); }
  void Assign(const TVoRTFExtraDataCollection& Source);
  // What clearing the document does to its variables: nothing while locked; otherwise variables
  // with voxDoNotClear stay, those with voxDoNotRemoveOnClear stay with an empty value, all
  // others go.
  void ClearForDocument();

  IVoSectionOwner* FOwner = nullptr;
  bool FLocked = false;

private:
  TVoRTFExtraDataItem& addNamed(std::u16string_view Name, TVoRTFExtraDataMode Mode);
  std::vector<std::unique_ptr<TVoRTFExtraDataItem>> FItems;
};

}  // namespace folion::wp
