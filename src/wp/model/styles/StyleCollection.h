#pragma once
// TVoRTFStyleCollection: the paragraph (and character) styles of a properties object, found by
// number or by name key, saved and loaded as style-sheet text.
#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/VoSet.h"
#include "wp/model/styles/StyleElement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace folion::wp {

enum class TVoRTFStyleCollectionLockMode : std::uint8_t { voNeverLoadStyles, voNeverClearStyles, voNeverWriteStyles };
using TVoRTFStyleCollectionLockModes = VoSet<TVoRTFStyleCollectionLockMode>;

enum class TWCheckStyleIntegrityResult : std::uint8_t { voStyleOk = 0, voStyleUnknown = 1, voStyleCircularReference = 2 };

class TVoRTFStyleCollection : public IVoParStyles {
public:
  explicit TVoRTFStyleCollection(TVoRTFProps& props);
  ~TVoRTFStyleCollection() override;
  TVoRTFStyleCollection(const TVoRTFStyleCollection&) = delete;
  TVoRTFStyleCollection& operator=(const TVoRTFStyleCollection&) = delete;

  TVoRTFProps& RTFProps() const { return *FStyleRTFProps; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TVoRTFStyleElement* Items(int i) const { return i >= 0 && i < Count() ? FItems[i].get() : nullptr; }
  int IndexOf(const TVoRTFStyleElement* e) const;

  std::int32_t CurrID() const { return FCurrID; }
  std::int32_t CurrGroup() const { return FCurrGroup; }
  TVoRTFStyleElement* SelectedStyle() const { return FSelectedStyle; }
  std::int32_t DefaultID() const { return FDefaultID; }
  void SetDefaultID(std::int32_t id) { FDefaultID = id; }
  bool OptimizedSearch() const { return FOptimizedSearch; }
  void SetOptimizedSearch(bool on);
  const std::vector<std::u16string>& NotAvailableStyles() const { return FNotAvailableStyles; }
  TVoRTFStyleCollectionLockModes FLockMode;
  std::function<void(TVoRTFStyleCollection&)> FOnClearedStyles;
  // Visits every holder of the attached documents (paragraphs), so that loading a style sheet can
  // map their style numbers by name. Without it no holder is remapped.
  std::function<void(const std::function<void(TVoTextStyle&)>&)> FEnumDocumentHolders;

  // ---- bulk ----
  void Clear();
  virtual void ClearStyles(std::uint32_t UsedByMask);
  void DeleteItem(TVoRTFStyleElement* item);
  virtual void Assign(const TVoRTFStyleCollection& Source);
  void AssignNamesTo(std::vector<std::u16string>& list) const;

  // ---- adding ----
  virtual TVoRTFStyleElement* Add(std::u16string_view StyleName, std::uint32_t UsedByMask = voAllStyleUsers);
  TVoTextStyle* AddStyle(std::u16string_view StyleName, std::uint32_t UsedByMask = voAllStyleUsers);
  int AddCopy(const TVoRTFStyleElement* SourceStyle);

  // ---- finding ----
  TVoRTFStyleElement* FindStyle(std::u16string_view StyleName, std::u16string_view StyleClass = {},
                                std::uint32_t UsedByMask = voAllStyleUsers);
  TVoTextStyle* FindTextStyle(std::u16string_view StyleName, std::u16string_view StyleClass = {},
                              std::uint32_t UsedByMask = voAllStyleUsers);
  TVoRTFStyleElement* GetStyle(int StyleNr) const;
  TVoRTFStyleElement* GetStyle(std::u16string_view StyleName) const;
  TVoTextStyle* GetTextStyle(int StyleNr);
  int GetID(const TVoTextStyle* Style) const;
  int GetID(std::u16string_view StyleName) const;
  virtual TVoRTFStyleElement* FindEqual(const TVoRTFStyleElement& LikeThisStyle, int MaxIndex) const;
  TWCheckStyleIntegrityResult CheckStyleIntegrity(const TVoTextStyle* First, int StyleNr) const;

  // ---- base styles (checked) ----
  // Stores the number, then refuses it (FStyle = 0) when unknown or closing a circle.
  void SetBaseStyle(TVoTextStyle& holder, int StyleNr);
  // Looks the name up with the class that suits the holder (see BaseStyleClass).
  void SetBaseStyleName(TVoTextStyle& holder, std::u16string_view name);

  // ---- text forms ----
  std::string GetVoCSS() const;
  void SetVoCSS(std::string_view AllStyles, bool Merge, std::uint32_t UsedByMask = voAllStyleUsers);
  void SetVoCSS(const std::vector<std::string>& lines, bool Merge, std::uint32_t UsedByMask = voAllStyleUsers);
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName, bool Merge, std::uint32_t UsedByMask = voAllStyleUsers,
                    bool AsCSSFormat = false);
  void LoadCSS(const std::string& FileName, bool Merge) { LoadFromFile(FileName, Merge, voAllStyleUsers, true); }

  // ---- CSS forms ----
  void GetCSSStringList(std::vector<std::string>& list) const;
  std::string GetCSS() const;
  // Hands the text to the registered CSS reader; raises "CSS Support requires unit VoIOCSS."
  // when none is registered.
  virtual void SetCSS(std::string_view CSSString, bool Merge, std::uint32_t UsedByMask = voAllStyleUsers,
                      bool AddEmptyStyles = false);
  using TVoStyleCSSReader = std::function<void(TVoRTFStyleCollection& styles, std::string_view css, bool clearFirst,
                                               std::uint32_t usedByMask, bool addEmptyStyles)>;
  // Process-wide; the HTML layer registers its reader at start-up (an empty reader unregisters).
  static void RegisterCSSReader(TVoStyleCSSReader reader);
  int GetStringList(std::vector<std::u16string>& list, bool AddDefault, std::u16string_view ThisName) const;

  // ---- hooks for descendants ----
  virtual void TransactionStart() {}
  virtual void TransactionCommit() {}
  virtual void TransactionRollback() {}
  virtual TVoRTFStyleElement* ModifyStyle(TVoRTFStyleElement* ExistingStyle) { return ExistingStyle; }

  // ---- IVoParStyles ----
  TVoTextStyle* GetStyleElement(int nr) override { return GetTextStyle(nr); }
  int FindStyleNr(std::u16string_view name) override;
  std::u16string GetStyleName(int nr) override;

protected:
  virtual std::unique_ptr<TVoRTFStyleElement> NewElement();
  TVoRTFStyleElement& AppendElement(std::int32_t id);
  TVoRTFStyleElement* FindOrAppend(std::u16string_view StyleName, std::uint32_t UsedByMask, bool& created);
  // A name the style-sheet reader may pass to Add; raises otherwise (nothing changed yet).
  virtual void ValidateStyleSheetName(std::u16string_view) const {}
  // The existing style a merged style-sheet line replaces.
  virtual TVoRTFStyleElement* FindForMerge(std::u16string_view name) { return FindStyle(name); }
  virtual std::string StyleSheetLine(const TVoRTFStyleElement& e) const;
  void FireCleared();
  void ResetCounter(std::int32_t nr) { FStyleNr = nr; }
  std::int32_t NextNumber();
  std::int32_t StyleNr() const { return FStyleNr; }
  // Numbers beyond what a paragraph's code 31 can hold (24 bits) never meet the counter.
  void LiftCounter(std::int32_t nr) {
    if (nr > FStyleNr && nr <= voMaxReferableStyleNr) FStyleNr = nr;
  }
  static constexpr std::int32_t voMaxReferableStyleNr = 0x7FFFFF;
  void SetCurr(std::int32_t id, std::int32_t group) {
    FCurrID = id;
    FCurrGroup = group;
  }
  void Select(TVoRTFStyleElement* e) { FSelectedStyle = e; }
  void ForgetMisses() { FNotAvailableStyles.clear(); }
  void EraseAt(int i);

private:
  TVoRTFProps* FStyleRTFProps;
  std::vector<std::unique_ptr<TVoRTFStyleElement>> FItems;
  std::int32_t FStyleNr = 100;
  std::int32_t FCurrID = 0;
  std::int32_t FCurrGroup = 0;
  mutable std::int32_t FLastStyleNr = 0;
  mutable std::int32_t FLastStyleI = -1;
  TVoRTFStyleElement* FSelectedStyle = nullptr;
  std::vector<std::u16string> FNotAvailableStyles;
  std::unordered_set<std::u16string> FMissIndex;
  std::int32_t FDefaultID = 0;
  bool FOptimizedSearch = false;
  bool FInClearStyles = false;

  TVoRTFStyleElement* findByKey(std::u16string_view name, std::u16string_view cls, std::uint32_t mask) const;
  int addCopy(const TVoRTFStyleElement* src, int depth);
};

}  // namespace folion::wp
