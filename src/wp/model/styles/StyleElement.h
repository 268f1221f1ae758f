#pragma once
// A named style of a style collection: its attribute holder, name keys, lock, group and users.
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/attributes/VoSet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace folion::wp {

class TVoRTFStyleCollection;
class TVoRTFStyleElement;

enum class TVoRTFStyleElementLock : std::uint8_t { voClearDoesNotDelete, voLoadDoesNotOverride, voAlwaysSaveInQLT };
using TVoRTFStyleElementLocks = VoSet<TVoRTFStyleElementLock>;

enum class TVoRTFStyleElementKind : std::uint8_t { voIsParStyle, voIsNumberStyle, voIsCharStyle };

inline constexpr std::uint32_t voAllStyleUsers = 0xFFFFFFFFu;

// The holder of a style element; it takes the element keys of the style-sheet text.
class TVoStyleHolder final : public TVoTextStyle {
public:
  TVoStyleHolder(TVoRTFProps& props, TVoRTFStyleElement& owner) : TVoTextStyle(props), FOwner(&owner) {}
  TVoRTFStyleElement& Element() const { return *FOwner; }

protected:
  bool ASetVoSSKey(std::string_view key, std::string_view value) override;

private:
  TVoRTFStyleElement* FOwner;
};

class TVoRTFStyleElement {
public:
  explicit TVoRTFStyleElement(TVoRTFStyleCollection& collection);
  virtual ~TVoRTFStyleElement();
  TVoRTFStyleElement(const TVoRTFStyleElement&) = delete;
  TVoRTFStyleElement& operator=(const TVoRTFStyleElement&) = delete;

  TVoRTFProps* FARTFProps;
  std::int32_t FStyleID = 0;
  TVoRTFStyleElementLocks FLock;
  TVoRTFStyleElementKind FKind = TVoRTFStyleElementKind::voIsParStyle;
  std::int32_t FGroup = 0;
  std::int32_t FLevelInGroup = 0;
  bool FUsed = false;
  std::u16string FFullName;
  std::u16string FFoldedFullName;  // FFullName without case, for names with blanks
  std::u16string FLowercaseName;
  std::int32_t FLowercaseNameLen = 0;
  std::u16string FCSSClassName;
  std::int32_t FHidden = 0;
  std::uint32_t FUsedBy = voAllStyleUsers;
  std::int32_t _RTF_ID = 0;

  TVoRTFStyleCollection& Collection() const { return *FCollection; }
  virtual TVoTextStyle& GetTextStyle() { return *FTextStyle; }
  TVoTextStyle& TextStyle() { return *FTextStyle; }
  const TVoTextStyle& TextStyle() const { return *FTextStyle; }
  // Copies the attributes and tab stops of `holder`.
  void SetTextStyle(const TVoTextStyle& holder);

  const std::u16string& Name() const { return FFullName; }
  void SetName(std::u16string_view name);
  std::u16string NameNoSpace() const;
  std::u16string Description() const { return FTextStyle->VoATCaption(); }
  std::u16string NextStyleName() const;
  void SetNextStyleName(std::u16string_view name);
  bool IsDefault() const;
  void SetIsDefault(bool on);
  std::int32_t Group() const { return FGroup; }
  std::int32_t LevelInGroup() const { return FLevelInGroup; }
  std::uint32_t UsedBy() const { return FUsedBy; }
  bool Locked() const { return FLock.contains(TVoRTFStyleElementLock::voClearDoesNotDelete); }

  // Removes what this style defines from the paragraphs that use it, in every holder the
  // collection's document walk visits; returns the number of such paragraphs.
  int OverwritePar(bool ClearParAttr, bool ClearCharAttr);

  // Copies the attributes of another element's holder.
  virtual void Assign(const TVoRTFStyleElement& source);
  // The name, "=", and the holder's attribute string.
  std::string GetDisplayName() const;

private:
  TVoRTFStyleCollection* FCollection;
  std::unique_ptr<TVoStyleHolder> FTextStyle;
};

}  // namespace folion::wp
