#pragma once
// Attribute interfaces over text of a document: the selection, the text found by a search, the
// attributes that typing will use, and one cursor position. The cursor implements the seams
// below; these classes only collect and route the changes.

#include "wp/model/attributes/CharAttrInterfaces.h"

#include <span>
#include <vector>

namespace folion::wp {

class TVoTextStyle;
class IVoRTFDocument;

// The text an interface works on (the selection, or the current paragraph when nothing is
// selected; the found text; the insertion point).
class IVoAttrTextRange {
public:
  virtual ~IVoAttrTextRange() = default;
  virtual TVoRTFProps& Props() = 0;
  virtual IVoRTFDocument* Document() = 0;  // may be null
  // The set common to every character: differing codes undefined, style bits defined only
  // where all characters agree.
  virtual TVoCharAttr CommonCharAttr() = 0;
  // The paragraph whose paragraph attributes are read (the current one).
  virtual TVoTextStyle* CurrentParagraph() = 0;
  // Applies a change list to the range (paragraph operations to each paragraph, character
  // operations to each character).
  virtual void ApplyChangesRec(std::span<const TVoTextStyleApplyRec> changes, bool parChanges, bool charChanges) = 0;
  // Tabs that differ across the paragraphs of the range (tab words).
  virtual std::vector<std::uint32_t> TabstopDiff() { return {}; }
};

// Paragraph operations on top of the character contract.
class TVoAbstractCharParAttrInterface : public TVoAbstractCharAttrInterface {
public:
  virtual int AGetBaseStyle() = 0;
  virtual void ASetBaseStyle(int nr) = 0;
  virtual int GetNumbering() = 0;  // numbering level, 0 = none
  virtual void AInc(int code, int offset, int minValue) = 0;
  virtual void ASetColor(int code, std::uint32_t color) = 0;
  virtual void ASetAdd(int code, std::uint32_t bits) = 0;
  virtual void ASetDel(int code, std::uint32_t bits) = 0;
  virtual void ASetNeutral(int code, int value) = 0;
  virtual int TabstopCount() = 0;
  virtual bool TabstopGet(int nr, int& value, TTabKind& kind, TTabFill& fill, int& color) = 0;
  virtual void TabstopAdd(int value, TTabKind kind, TTabFill fill = TTabFill::tkNoFill, int color = 0) = 0;
  virtual void TabstopDelete(int value) = 0;
  virtual void TabstopMove(int oldValue, int newValue) = 0;
  virtual void TabstopClear() = 0;
  virtual void SetStyle(int nr, bool clearParStyles = false, bool clearCharStyles = false) = 0;
  virtual int GetStyle() = 0;
};

// Reads the common attributes of a range and writes through a change list.
class TVoSelectedTextAttrInterface : public TVoAbstractCharParAttrInterface {
public:
  explicit TVoSelectedTextAttrInterface(IVoAttrTextRange& range) : FRange(&range) {}

  // ---- contract ----
  bool GetIntValue(int code, int& value) override;
  void SetIntValue(int code, int value) override;
  void DelIntValue(int code) override;
  std::uint32_t GetCharAttr() override;
  void SetCharAttr(std::uint32_t index) override;
  void SetCharStyles(std::uint32_t mask, std::uint32_t on) override;
  void IncludeStyles(std::uint32_t bits) override;
  void ExcludeStyles(std::uint32_t bits) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void Clear() override;  // empties the list and ends the keep mode of Apply
  TVoRTFProps& GetRTFProps() override { return FRange->Props(); }

  // ---- paragraph operations ----
  int AGetBaseStyle() override;
  void ASetBaseStyle(int nr) override;
  int GetNumbering() override;
  void AInc(int code, int offset, int minValue) override;
  void ASetColor(int code, std::uint32_t color) override;
  void ASetAdd(int code, std::uint32_t bits) override;
  void ASetDel(int code, std::uint32_t bits) override;
  void ASetNeutral(int code, int value) override;
  int TabstopCount() override;
  bool TabstopGet(int nr, int& value, TTabKind& kind, TTabFill& fill, int& color) override;
  void TabstopAdd(int value, TTabKind kind, TTabFill fill = TTabFill::tkNoFill, int color = 0) override;
  void TabstopDelete(int value) override;
  void TabstopMove(int oldValue, int newValue) override;
  void TabstopClear() override;
  void SetStyle(int nr, bool clearParStyles = false, bool clearCharStyles = false) override;
  int GetStyle() override { return AGetBaseStyle(); }

  // ---- more operations ----
  // Applies the list now, also inside an update bracket, and keeps it until the next
  // BeginUpdate or Clear (so that it can be applied again elsewhere).
  void Apply();
  void ToggleCharstyle(std::uint32_t bits);
  void SetCAFSStyle(std::uint32_t flags, bool on);  // per-character flag bits
  void ClearAttr(bool ParAttr, bool CharAttr);
  void ClearAttrOverride();
  void AutoIndentFirst(int step = 0);
  void SetNumberIndent();
  void IncNumberingLevel();
  void DecNumberingLevel();
  void IncIndent();
  void DecIndent();
  void SelParSetVoSS(std::string_view text);
  int TabstopDiffCount();
  std::uint32_t TabstopDiffGet(int nr);
  bool AGetInherited(int code, int& value);

  const std::vector<TVoTextStyleApplyRec>& StyleChanges() const { return FStyleChanges; }
  int StyleChangeCount() const { return static_cast<int>(FStyleChanges.size()); }
  bool FReformatNotRequired = false;

protected:
  void add(const TVoTextStyleApplyRec& rec);
  void flush();
  const TVoCharAttr& common();

  IVoAttrTextRange* FRange;
  std::vector<TVoTextStyleApplyRec> FStyleChanges;
  std::uint32_t AddStyles = 0;
  std::uint32_t DelStyles = 0;
  int FUpdateCount = 0;
  bool FKeepList = false;
  TVoCharAttr FCommon;
  bool FCommonValid = false;
};

// The text found by the last search.
class TVoFoundTextAttrInterface : public TVoSelectedTextAttrInterface {
public:
  using TVoSelectedTextAttrInterface::TVoSelectedTextAttrInterface;
};

// The attributes that typing at the insertion point will use.
class TVoCurrentWritingmodeAttrInterface : public TVoSelectedTextAttrInterface {
public:
  using TVoSelectedTextAttrInterface::TVoSelectedTextAttrInterface;
  // While locked, border codes (60–90) are not changed through this interface.
  void LockBorder() { ++FBorderLock; }
  void UnlockBorder() {
    if (FBorderLock > 0) --FBorderLock;
  }
  void SetIntValue(int code, int value) override;
  void DelIntValue(int code) override;

private:
  int FBorderLock = 0;
};

// One position of the text: the attribute word there.
class IVoAttrTextPosition {
public:
  virtual ~IVoAttrTextPosition() = default;
  virtual TVoRTFProps& Props() = 0;
  virtual std::uint32_t CharAttrIndexAt() = 0;
  virtual void SetCharAttrIndexAt(std::uint32_t index) = 0;
};

// The attributes at a cursor position; changes between BeginUpdate and EndUpdate are written
// to the position once.
class TVoCursorCharAttrInterface : public TVoStoredCharAttrInterface {
public:
  explicit TVoCursorCharAttrInterface(IVoAttrTextPosition& pos);
  void BeginUpdate() override;
  void EndUpdate() override;
  // Re-reads the position (after the cursor moved).
  void Reload();

protected:
  void Changed() override;

private:
  IVoAttrTextPosition* FCursor;
  int FUpdateCount = 0;
  bool FUpdateCA = false;
};

}  // namespace folion::wp
