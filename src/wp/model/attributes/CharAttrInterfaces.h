#pragma once
// The attribute interfaces: one contract through which editors, readers and the toolbar read and
// change character attributes, whatever holds them (a caller's set, an owned set, a cursor
// position, a selection). Concrete targets implement the few abstract operations; everything
// else is built on them.

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/AttrTypes.h"
#include "wp/model/attributes/CharAttr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace folion::wp {

class TVoRTFProps;

class TVoAbstractCharAttrInterface {
public:
  virtual ~TVoAbstractCharAttrInterface() = default;

  // ---- the contract ----
  virtual bool GetIntValue(int code, int& value) = 0;
  virtual void SetIntValue(int code, int value) = 0;
  virtual void DelIntValue(int code) = 0;
  virtual std::uint32_t GetCharAttr() = 0;  // as a cache index
  virtual void SetCharAttr(std::uint32_t index) = 0;
  virtual void SetCharStyles(std::uint32_t VoSTY_mask, std::uint32_t VoSTY_on) = 0;
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void Clear() = 0;
  virtual TVoRTFProps& GetRTFProps() = 0;

  // ---- built on the contract ----
  // Character values outside 0…65535 are ignored; a negative value deletes the code.
  void ASet(int code, int value);
  void ADel(int code) { DelIntValue(code); }
  bool AGet(int code, int& value) { return GetIntValue(code, value); }
  bool HasAttr(int code) {
    int v = 0;
    return GetIntValue(code, v);
  }

  void IncludeStyle(TOneWrtStyle s) { IncludeStyles(styleBit(s)); }
  void ExcludeStyle(TOneWrtStyle s) { ExcludeStyles(styleBit(s)); }
  void UndefineStyle(TOneWrtStyle s);
  virtual void IncludeStyles(std::uint32_t bits) { SetCharStyles(bits, bits); }
  virtual void ExcludeStyles(std::uint32_t bits) { SetCharStyles(bits, 0); }
  bool HasStyle(TOneWrtStyle s) { return GetStyleState(styleBit(s)) == TThreeState::tsTRUE; }
  // tsTRUE: every bit defined and on; tsFALSE: every bit defined, not all on; tsIgnore otherwise.
  TThreeState GetStyleState(std::uint32_t bits);
  bool HasAStyle(std::uint32_t bits);  // any of the bits defined and on
  std::uint32_t GetStyles();           // bits defined and on
  void GetStylesEx(std::uint32_t& on, std::uint32_t& mask);
  // Defines every style bit: the given ones on, the others off.
  void SetStyles(std::uint32_t bits) { SetCharStyles(afsAllStyleBits, bits); }
  void SetFontStyle(std::uint32_t bits) { SetStyles(bits); }
  std::uint32_t GetFontStyle() { return GetStyles(); }

  void SetFont(int nr) { ASet(voat::CharFont, nr); }
  int GetFont() { return Get(voat::CharFont, -1); }
  void SetFontName(std::u16string_view name);
  std::u16string GetFontName();
  void SetFontCharSet(int cs) { ASet(voat::CharCharset, cs); }
  int GetFontCharset() { return Get(voat::CharCharset, 0); }
  // Points; ≤ 0 deletes the size, otherwise round(size × 100) capped at 65534.
  void SetFontSize(double points);
  double GetFontSize() { return Get(voat::CharFontSize, 0) / 100.0; }
  void SetCharSpacing(int v) { ASet(voat::CharSpacing, v); }
  int GetCharSpacing() { return Get(voat::CharSpacing, 0); }
  void SetCharLevel(int v) { ASet(voat::CharLevel, v); }
  int GetCharLevel() { return Get(voat::CharLevel, 0); }
  void SetCharWidth(int v) { ASet(voat::CharWidth, v); }
  int GetCharWidth() { return Get(voat::CharWidth, 0); }

  // Colours as 0x00BBGGRR (voUndefinedColor deletes), as palette numbers, or as colour text.
  void SetColor(std::uint32_t c) { SetColorValue(voat::CharColor, c); }
  void SetColorNr(int nr) { ASet(voat::CharColor, nr); }
  void SetColorString(std::string_view text) { SetColorStringValue(voat::CharColor, text); }
  std::uint32_t GetColor() { return GetColorValue(voat::CharColor); }
  int GetColorNr() { return Get(voat::CharColor, -1); }
  void SetBGColor(std::uint32_t c) { SetColorValue(voat::CharBGColor, c); }
  void SetBGColorNr(int nr) { ASet(voat::CharBGColor, nr); }
  void SetBGColorString(std::string_view text) { SetColorStringValue(voat::CharBGColor, text); }
  std::uint32_t GetBGColor() { return GetColorValue(voat::CharBGColor); }
  int GetBGColorNr() { return Get(voat::CharBGColor, -1); }
  void SetUnderlineColor(std::uint32_t c) { SetColorValue(voat::UnderlineColor, c); }
  void SetUnderlineColorNr(int nr) { ASet(voat::UnderlineColor, nr); }
  void SetUnderlineColorString(std::string_view text) { SetColorStringValue(voat::UnderlineColor, text); }
  std::uint32_t GetUnderlineColor() { return GetColorValue(voat::UnderlineColor); }
  int GetUnderlineColorNr() { return Get(voat::UnderlineColor, -1); }
  std::uint32_t GetColorValue(int code);
  void SetColorValue(int code, std::uint32_t color);
  void SetColorStringValue(int code, std::string_view text);

  void SetTextLanguage(int v) { ASet(voat::TextLanguage, v); }
  void SetHighlightMode(int v) { ASet(voat::CharHighlight, v); }
  void SetCharEffect(int v) { ASet(voat::CharEffect, v); }
  void SetTextEffect(int v) { SetCharEffect(v); }
  void SetCharStyleSheet(int v) { ASet(voat::CharStyleSheet, v); }
  // 0 none, 1 single (style bit only), ≥ 2 the line kind in code 13.
  void SetUnderlineMode(int mode);
  int GetUnderlineMode();
  int GetCSStyle() { return Get(voat::CharStyleSheet, 0); }
  void SetCSStyle(int nr) { nr > 0 ? ASet(voat::CharStyleSheet, nr) : ADel(voat::CharStyleSheet); }

  // ---- whole sets ----
  void Assign(TVoAbstractCharAttrInterface& source);    // this := source
  void AssignTo(TVoAbstractCharAttrInterface& dest) { dest.Assign(*this); }
  void AddTo(TVoAbstractCharAttrInterface& dest);       // dest := dest with this on top
  bool Contains(TVoAbstractCharAttrInterface& other);   // every code of other is here, equal
  bool ContainedIn(TVoAbstractCharAttrInterface& other) { return other.Contains(*this); }
  // Deletes every code whose value equals the base's (the base formatting already gives it).
  void RemoveRedundantProps(const TVoCharAttr& base);
  std::string AttrSave() { return AGetVoSS(); }
  void AttrLoad(std::string_view text) { ASetVoSS(text); }
  std::string AGetVoSS(bool Abbreviated = false);
  std::string AGetVoSSNoCharSheets(bool Abbreviated = false);
  void ASetVoSS(std::string_view text, bool Merge = false);

protected:
  int Get(int code, int def) {
    int v = 0;
    return GetIntValue(code, v) ? v : def;
  }
  TVoCharAttr CurrentSet();
  TVoCharAttr FLastCharASet;  // last set read through CurrentSet
};

// Operates on a caller's TVoCharAttr record; has no state of its own.
class TVoCharAttrInterface : public TVoAbstractCharAttrInterface {
public:
  explicit TVoCharAttrInterface(TVoRTFProps& props, TVoCharAttr* target = nullptr)
      : FRTFProps(&props), FTarget(target) {}
  void Bind(TVoCharAttr* target) { FTarget = target; }

  bool GetIntValue(int code, int& value) override;
  void SetIntValue(int code, int value) override;
  void DelIntValue(int code) override;
  std::uint32_t GetCharAttr() override;
  void SetCharAttr(std::uint32_t index) override;
  void SetCharStyles(std::uint32_t mask, std::uint32_t on) override;
  void Clear() override;
  TVoRTFProps& GetRTFProps() override { return *FRTFProps; }

private:
  TVoRTFProps* FRTFProps;
  TVoCharAttr* FTarget;
};

// Owns one set.
class TVoStoredCharAttrInterface : public TVoAbstractCharAttrInterface {
public:
  explicit TVoStoredCharAttrInterface(TVoRTFProps& props) : FRTFProps(&props) {}

  bool GetIntValue(int code, int& value) override;
  void SetIntValue(int code, int value) override;
  void DelIntValue(int code) override;
  std::uint32_t GetCharAttr() override { return GetACharAttr(); }
  void SetCharAttr(std::uint32_t index) override { SetACharAttr(index); }
  void SetCharStyles(std::uint32_t mask, std::uint32_t on) override;
  // The default set when one is given, else empty except the codes in FIgnoredAttr.
  void Clear() override;
  TVoRTFProps& GetRTFProps() override { return *FRTFProps; }

  void SetCA(const TVoCharAttr& set);
  const TVoCharAttr& GetCA() const { return ca; }
  std::uint32_t GetACharAttr();
  void SetACharAttr(std::uint32_t index);
  // Takes a set whose index the caller already knows (no interning).
  void SetKnownCharAttr(std::uint32_t index, const TVoCharAttr& set);
  void SetDefaultCA(const TVoCharAttr& set) {
    FDefaultCA = set;
    FHasDefaultCA = true;
  }
  // Bit n−1 set: code n is refused by every write.
  std::uint32_t FIgnoredAttr = 0;

protected:
  bool refuses(int code) const { return code >= 1 && code <= 16 && (FIgnoredAttr & (1u << (code - 1))); }
  virtual void Changed() { FLastIndexValid = false; }

  TVoRTFProps* FRTFProps;
  TVoCharAttr ca;
  TVoCharAttr FDefaultCA;
  bool FHasDefaultCA = false;
  std::uint32_t FLastIndex = 0;
  bool FLastIndexValid = false;
};

// A set owned by the document (the default set of paragraphs without per-character words and
// the current writing attributes of the document).
class TVoOwnedCharAttrInterface : public TVoStoredCharAttrInterface {
public:
  using TVoStoredCharAttrInterface::TVoStoredCharAttrInterface;

  void SetIntValue(int code, int value) override;
  void DelIntValue(int code) override;
  void SetCharStyles(std::uint32_t mask, std::uint32_t on) override;
  // Puts the set of `index` on top of this one.
  void Add(std::uint32_t index);
  // Fires FOnApply so that the owner takes the set over.
  void Apply();
  void LockChanging() { ++FLockCount; }
  void UnlockChanging() {
    if (FLockCount > 0) --FLockCount;
  }
  bool ChangingLocked() const { return FLockCount > 0; }
  void ToggleCharstyle(std::uint32_t bits);
  std::function<void(TVoOwnedCharAttrInterface&)> FOnApply;
  TVoCharAttr writeca;
  TVoCharAttr FFirstCA;

private:
  int FLockCount = 0;
};

}  // namespace folion::wp
