#pragma once
// TVoRTFNumberStyleCollection: numbering styles, outline groups, the default numbering styles and
// the numbering of holders. Holds no working state of number computations.
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/VoSet.h"
#include "wp/model/styles/NumberingStyle.h"
#include "wp/model/styles/StyleCollection.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp {

class TParagraph;

enum class TVoNewOutlineGroupMode : std::uint8_t { voNumLegal, voNumIncIndent };
using TVoNewOutlineGroupModess = VoSet<TVoNewOutlineGroupMode>;

// The nine level styles of one group (index 0 = level 1) with their current level texts.
struct TVoGroupSlots {
  std::array<TVoRTFNumberingStyle*, 9> Style{};
  std::array<std::u16string, 9> Text{};
  std::array<bool, 9> Default{};
  int Find(const TVoRTFNumberingStyle* e) const;
};

class TVoRTFNumberStyleCollection : public TVoRTFStyleCollection, public IVoNumberStyles {
public:
  explicit TVoRTFNumberStyleCollection(TVoRTFProps& props);
  ~TVoRTFNumberStyleCollection() override;

  bool FGenerateLegalOutlineAsDefault = false;
  std::int32_t _DefaultGroupNr = 0;

  TVoRTFNumberingStyle* NumItems(int i) const { return static_cast<TVoRTFNumberingStyle*>(Items(i)); }

  // "NumSty_<n>", "OutSty<g>_<n>" or "" (a new number); anything else raises.
  TVoRTFStyleElement* Add(std::u16string_view StyleName, std::uint32_t UsedByMask = voAllStyleUsers) override;
  TVoRTFNumberingStyle* Add(int id);
  int AddNumberStyle(TVoNumberStyle Style, std::u16string_view TextB, std::u16string_view TextA,
                     std::u16string_view Font, int Indent, int FontSize, bool UsePrev, int Group, int LevelInGroup);
  TVoRTFStyleElement* FindEqual(const TVoRTFStyleElement& LikeThisStyle, int MaxIndex) const override;
  TVoRTFNumberingStyle* AddOutlineStyle(int Group, int LevelInGroup);
  int AddOutlineGroup(std::span<TVoRTFNumberingStyle*> styles, int AbstractParentGroup);
  int NewOutlineGroup(TVoNewOutlineGroupModess Mode, std::span<TVoRTFNumberingStyle*, 9> styles, int indentdiff);
  // Entries: level texts of each group and the group number.
  int GetOutlineList(std::vector<std::pair<std::u16string, int>>& StrList) const;
  int GetOutlineGroupId(int numberStyle) const;

  TVoRTFNumberingStyle* FindNumberStyle(int number_id, int numlevel) const;
  TVoRTFNumberingStyle* FindBasicStyle(TVoNumberStyle Style, int Group) const;
  TVoRTFNumberingStyle* FindBulletStyle();
  TVoTextStyle* GetTextStyleGroup(int StyleNr, int LevelNr);
  TVoRTFNumberingStyle* FindParNumberStyle(const TVoTextStyle& Par, int& numlevel, bool& SkipNumber,
                                           const TVoNumberingOptions& options = {}) const;
  // The number style of a holder (GetNumberStyleEx), HTML lists included; ele is nullptr under
  // style-controlled numbering.
  TVoTextStyle* GetNumberStyleEx(const TVoTextStyle& holder, int& numlevel, bool& SkipNumber,
                                 TVoRTFNumberingStyle*& ele, const TVoNumberingOptions& options = {}) const;

  using TVoRTFStyleCollection::ClearStyles;
  void ClearStyles();
  // Fills the shared slots (GroupItems) and level texts; prefer the slots form.
  int InitGroupArray(int GroupNr);
  int InitGroupArray(int GroupNr, TVoGroupSlots& slots) const;
  TVoRTFNumberingStyle* GetGroupItem(int Index) const;
  void InitOutlineStyles(bool OnlyIfNoLocked);

  // ---- numbering of holders ----
  bool SetNumbering(TVoTextStyle& holder, int number_id, int numlevel, bool ApplyWithIndents) const;
  void SetNumberLevel(TVoTextStyle& holder, int level, int indent);
  int NumberingLevel(const TVoTextStyle& holder) const;
  void SetNumberingLevel(TVoTextStyle& holder, int Value, const TVoNumberingOptions& options = {});

  // ---- IVoNumberStyles ----
  TVoTextStyle* FindParNumberStyle(const TVoTextStyle& holder) override;
  int GetGroup(const TVoTextStyle& numberStyle) override;
  int FirstStyleOfOutlineGroup() override;
  void ApplyIndents(TVoTextStyle& holder) override;
  void CreateDefaultOutlines() override { InitOutlineStyles(true); }
  bool HolderSetNumbering(TVoTextStyle& holder, int number_id, int numlevel, bool ApplyWithIndents) override {
    return SetNumbering(holder, number_id, numlevel, ApplyWithIndents);
  }
  void HolderSetNumberLevel(TVoTextStyle& holder, int level, int indent) override {
    SetNumberLevel(holder, level, indent);
  }
  int HolderNumberingLevel(const TVoTextStyle& holder) override { return NumberingLevel(holder); }
  void HolderSetNumberingLevel(TVoTextStyle& holder, int Value) override {
    SetNumberingLevel(holder, Value, HolderOptions(holder));
  }
  TVoTextStyle* HolderNumberStyleEx(const TVoTextStyle& holder, int& numlevel, bool& SkipNumber) override {
    TVoRTFNumberingStyle* ele = nullptr;
    return GetNumberStyleEx(holder, numlevel, SkipNumber, ele, HolderOptions(holder));
  }
  // The numbering options of the document the holder's block belongs to; defaults for a holder
  // outside any document (a style, a free-standing paragraph).
  static TVoNumberingOptions HolderOptions(const TVoTextStyle& holder);

  TVoRTFNumberingStyle* ElementOf(const TVoTextStyle& holder) const;
  int DefaultGroup() const { return _DefaultGroupNr < 1 ? 1 : _DefaultGroupNr; }

protected:
  std::unique_ptr<TVoRTFStyleElement> NewElement() override;
  void ValidateStyleSheetName(std::u16string_view name) const override;
  TVoRTFStyleElement* FindForMerge(std::u16string_view name) override;
  std::string StyleSheetLine(const TVoRTFStyleElement& e) const override;

private:
  std::array<TVoRTFNumberingStyle*, 9> FGroupItems{};
  TVoRTFNumberingStyle* newNumbered(int mode);
  int nextGroupNumber() const;
};

}  // namespace folion::wp
