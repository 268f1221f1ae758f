#pragma once
// TVoTextStyle: the base of every attribute holder (paragraph, style, table-row style). A holder
// keeps an ordered list of code/value words (bits 24–31 code, bits 0–23 signed value), at most
// one per code, in insertion order (observable in the attribute string and in enumeration),
// and a list of tab stop words. Lookups resolve through an optional template holder, a parent
// hook and the chain of base styles.

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/AttrTypes.h"
#include "wp/model/attributes/CharAttr.h"
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/UndoSeam.h"
#include "platform/core/Errors.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoRTFProps;
class TVoObject;  // embedded objects (background images)
class IVoHTMLTagParams;
class IVoBackgroundImageLoader;

// Raised for broken holder structures ("Textstructure problem").
class EVoTextStyleError : public EVoError {
public:
  using EVoError::EVoError;
};

// Parts of a holder that the INI form (a name → value list for settings dialogs) covers.
enum class TVoINIOption : std::uint8_t {
  voINI_Names,
  voINI_CharAttr,
  voINI_ParAttr,
  voINI_Borders,
  voINI_ParSpecial,
  voINI_Tabstops,
  voINI_KeepExisting,
  voINI_IsDefaultStyle,
  voINI_GetNumberDescription,
};
using TVoINIOptions = VoSet<TVoINIOption>;
using TVoINIValueList = std::vector<std::pair<std::string, std::string>>;

class TVoTextStyle {
public:
  // Longest walks through parent hooks and template links; the style chain has its own depth.
  static constexpr int voMaxStyleDepth = 10;
  static constexpr int voMaxParentHookDepth = 10;

  explicit TVoTextStyle(TVoRTFProps& props);
  TVoTextStyle(const TVoTextStyle&) = delete;
  TVoTextStyle& operator=(const TVoTextStyle&) = delete;
  virtual ~TVoTextStyle();

  // ---- fields (names as the model uses them everywhere) ----
  TVoRTFProps* FRTFProps;                 // required, never owned
  IVoTextBlock* FRTFDataBlock = nullptr;  // the text block, or none
  int FStyle = 0;                         // base paragraph style number (0 = none)
  std::uint16_t FBrdHash = 0;
  TVoTextStylePropsSet FStyleProps{TVoTextStyleProps::vostyNeedAUpdate};
  std::vector<std::uint32_t> FParAttrVal;  // code << 24 | value & 0xFFFFFF
  std::vector<std::uint32_t> FParTabs;     // tab stop words
  std::u16string FName;
  TParOneParStateSet FState;
  // Fired before a change is made (after undo recording).
  std::function<void(TVoTextStyle&)> FDoRecordChange;
  // Supplies a parent holder that AGet asks for a code the holder lacks.
  std::function<TVoTextStyle*(const TVoTextStyle& sender, int code)> FOnTextStyleGetParent;
  TVoObject* FBackgroundImage = nullptr;  // observed; the object environment owns it
  TVoBackgroundImageMode FBackgroundImageMode;
  // Where the background image comes from (a file name or address, as the document gives it);
  // readers set it and BackgroundImageLoad reads it.
  std::u16string FBackgroundImageURL;
  // Template holder whose attributes this holder uses instead of its own (observed).
  // A self-reference is cleared on first use, also from const lookups.
  mutable TVoTextStyle* FSourceTemplate = nullptr;

  // Tab operations go to the template while this process-wide switch is on (default on).
  static bool TabRedirectionEnabled() noexcept;
  static void SetTabRedirectionEnabled(bool on) noexcept;

  // ---- read own ----
  bool AGet(int code, int& value) const;
  int AGetDef(int code, int def) const;
  bool AHasAttrib(int code) const;
  TThreeState AGetFlag(int code, std::uint32_t mask) const;
  int _AGetVoAT_Count() const;
  bool _AGetVoAT_GetValue(int index, int& code, int& value) const;
  int ACountAttr() const { return _AGetVoAT_Count(); }

  // ---- read inherited ----
  virtual bool AGetInherited(int code, int& value) const;
  bool AGetInheritedSave(int code, int& value, int MaxDepth) const;
  int AGetDefInherited(int code, int def) const;
  int AGetDefOrStyle(int code, int def) const;
  virtual bool AGetAllInheritedFlags(int code, int& value) const;
  TThreeState AGetFlagInherited(int code, std::uint32_t mask) const;
  virtual bool AGetParKeep(bool N) const;

  // ---- write ----
  // Returns the previous value, or 0 when the code was absent or already had this value.
  int ASet(int code, int value);
  TVoTextStyle& ASetProp(int code, int value) {
    ASet(code, value);
    return *this;
  }
  virtual void ASetNeutral(int code, int value);  // 0 deletes
  void ASetAdd(int code, std::uint32_t bits);
  void ASetDel(int code, std::uint32_t bits);
  void AInc(int code, int Offset, int MinValue);
  void ASetFlag(int code, std::uint32_t mask, TThreeState state);
  void ASetColor(int VoAT_Code, std::uint32_t Value);            // adds to the palette
  void ASetColorString(int VoAT_Code, std::string_view ColorName);
  std::uint32_t AGetColor(int code) const;                       // voUndefinedColor when absent
  void ASetStringProp(int code, std::string_view text);          // 8-bit per the UTF-8 switch
  void ASetStringPropW(int code, std::u16string_view text);
  std::string AGetStringProp(int code) const;
  std::u16string AGetStringPropW(int code) const;
  std::u16string AGetDefStringProp(int code, std::u16string_view def) const;
  void ASetFontName(std::u16string_view FontName);
  std::u16string AGetFontName() const;
  void ASetBorderFlags(int VoBRD_DRAW_Value);
  // Holder names kept in the string codes 150 and 163; setting "" deletes the code.
  std::u16string VoATName() const { return AGetStringPropW(voat::PAR_NAME); }
  void SetVoATName(std::u16string_view v) { ASetStringPropW(voat::PAR_NAME, v); }
  std::u16string VoATCaption() const { return AGetStringPropW(voat::ParCaption); }
  void SetVoATCaption(std::u16string_view v) { ASetStringPropW(voat::ParCaption, v); }

  // ---- character styles (bits of TOneWrtStyle) ----
  void ASetAddCharStyle(std::uint32_t VoSTY_Value);
  void ASetDelCharStyle(std::uint32_t VoSTY_Value);
  void ASetCharStyle(TThreeState state, std::uint32_t VoSTY_Value);
  void ASetCharStyle(bool BooleanFlag, std::uint32_t VoSTY_Value) {
    ASetCharStyle(BooleanFlag ? TThreeState::tsTRUE : TThreeState::tsFALSE, VoSTY_Value);
  }
  TThreeState AGetCharStyle(std::uint32_t VoSTY_Value) const;
  void AGetStylesEx(std::uint32_t& styles_on, std::uint32_t& styles_mask) const;
  // Underline: 0 none, 1 single (style bit only), ≥ 2 the line kind in code 13.
  void ASetUnderlineMode(int mode);
  int AGetUnderlineMode() const;

  // ---- delete ----
  void ADel(int code);
  void ADelAllIn(std::initializer_list<int> VoAT_Codes);
  void ADelAllFromTo(int VoAT_CodeFrom, int VoAT_CodeTo);
  void ADelAllDefinedIn(const TVoTextStyle& Source);
  void ADelAttr(bool par_attr, bool char_attr, bool border_attr);
  void AClear();
  void AClearCharAttr() { ADelAllFromTo(1, voatLastCharCode); }
  virtual void ClearCharAttributes(bool ClearParAttrToo);
  virtual void Clear();

  // ---- combine, compare ----
  // Copies the codes FromDef…ToDef of Source (own words), replacing existing ones.
  void ACopy(const TVoTextStyle& Source, int FromDef = 0, int ToDef = 255);
  // Takes Source's codes in From…To; without Overwrite only codes this holder lacks.
  void AMerge(const TVoTextStyle& Source, bool Overwrite, int FromCode = 0, int ToCode = 255);
  bool AIsEqual(const TVoTextStyle& Style) const;  // same codes and values, any order
  virtual void ADeleteEqualSettings(const TVoTextStyle& Style);
  void ADeleteDifferentSettings(const TVoTextStyle& Style);
  // Codes in voat_from…voat_to that Style defines and this holder does not become 0.
  void ASetUndefinedParSettingsToNull(const TVoTextStyle& Style, int voat_from, int voat_to);
  // Same props: raw copy; different props: through the attribute string (indices remapped).
  void Assign(const TVoTextStyle& Source);
  std::unique_ptr<TVoTextStyle> CreateStyleCopy() const;

  // ---- borders ----
  bool AGetBorder(TBorder& Border, bool IsTableBord = false, bool Init = true, bool Overwrite = false) const;
  void ASetBorder(const TBorder& Border);
  int AGetBorderType(TOneBorderType select) const;
  int AGetBorderWidth(TOneBorderType select) const;
  int AGetBorderColor(TOneBorderType select) const;
  std::uint16_t ABorderHash();
  // The four words the border hash covers (90, 17, 18, 19 when ≥ 0), for exact comparison.
  std::array<std::uint32_t, 4> ABorderHashWords() const;
  // True when both holders draw inside one border box: equal hash and equal words (the hash
  // alone may collide).
  bool ABorderBoxEqual(TVoTextStyle& other);
  bool ABorderEqual(const TVoTextStyle& OtherStyle, int VoBRD_MinFlags = 0) const;

  // ---- tabs ----
  static std::uint32_t TabstopPack(int Value, TTabKind Kind, TTabFill Fill, int ColorNr);
  static int TabstopPosition(std::uint32_t word) { return static_cast<int>(word >> 14) - 14400; }
  bool TabstopAdd(int Value, TTabKind Kind, TTabFill Fill = TTabFill::tkNoFill, int ColorNr = 0);
  // Flags: kind | fill << 3 | colour << 6 (the low 14 bits of a tab word).
  bool TabstopSet(int Value, std::uint32_t Flags);
  bool TabstopDelete(int Value);
  bool TabstopMove(int OldValue, int NewValue);
  void TabstopClear();
  int TabstopFind(int Value) const;
  bool TabstopGet(int nr, int& Value, TTabKind& Kind, TTabFill& FillMode, int& FillColor) const;
  int TabstopCount() const;
  void TabStopSort();
  int TabstopGetNext(int AfterVal, int UntilVal, int& Value, TTabKind& Kind, int DefaultTabstopValue) const;
  int TabstopGetPrev(int BeforeVal, int& Value, TTabKind& Kind, int DefaultTabstopValue) const;
  int TabstopGetFirstPos() const;
  bool TabstopEqual(const TVoTextStyle& Style) const;
  void TabstopAssign(const TVoTextStyle& Source);
  void TabstopAddRightMost(int Value);
  const std::vector<std::uint32_t>& TabWords() const;

  // ---- character part ----
  // The holder's own codes 1–16 (with inherited ones when UseInherited) put onto props.
  void AGetCharProps(TVoCharAttr& props, bool UseInherited, bool Overwrite) const;
  // baseca := base style chain (root-most first) + the holder's own character codes.
  void AGetStyleCharAttr(TVoCharAttr& baseca, bool UseInherited = true, bool ClearBaseCA = true);
  virtual std::uint32_t GetCharAttrEquivalent() const;
  virtual void SetCharAttrEquivalent(std::uint32_t index);

  // ---- base style ----
  void ASetBaseStyle(int aStyle);
  int ABaseStyle() const { return FStyle; }
  TVoTextStyle* ABaseStyleElement() const;
  std::u16string ABaseStyleName() const;
  virtual void SetStyle(int ParStyleNr, bool ClearParStyles = false, bool ClearCharStyles = false);
  virtual void SetStyle(const TVoTextStyle* Element, bool ClearParStyles = false, bool ClearCharStyles = false);
  virtual void SetStyle(std::u16string_view StyleName, bool ClearParStyles = false, bool ClearCharStyles = false);
  TVoTextStyle* GetNumberStyle() const;
  // The number style and level; with SkipNumber a holder marked to get no number gives none.
  virtual TVoTextStyle* GetNumberStyleEx(int& numlevel, bool SkipNumber = false) const;
  bool IsNumbered() const;
  TVoTextStyle* GetNumberStyleEle() const { return GetNumberStyle(); }
  // The numbering functions forward to the numbering collection (IVoNumberStyles), which
  // knows groups, levels and indents; without one they change nothing but SetNumbering's codes.
  bool SetNumbering(int number_id, int numlevel, bool ApplyWithIndents);
  void SetNumberLevel(int level, int indent);
  int NumberingLevel() const;
  void SetNumberingLevel(int Value);

  // ---- text forms ----
  std::string AGetVoSS(bool Names, bool CharAttr, bool TabAttr, bool OnlyUsePTag, bool Abbreviated,
                       const std::vector<int>* voat_codelist = nullptr) const;
  void ASetVoSS(std::string_view VoCSSString, bool Merge, bool Abbreviated = false, bool OverrideValues = true);
  std::string StyleString() const { return AGetVoSS(true, true, true, false, false); }
  void SetStyleString(std::string_view s) { ASetVoSS(s, false, false, true); }
  // CSS declarations for the holder's own codes (style sheets, HTML output). Lengths in points,
  // or in pixels at 96 dpi with WritePXValues; margin-left is given relative to basisindent.
  std::string AGet_CSS(bool CharAttr, bool TabAttr, bool CreateCRNL, bool AddBorderProps, bool IgnoreMargins,
                       bool IgnoreIndentFirst, int basisindent = 0, bool WritePXValues = false) const;
  // CSS declarations into codes ("a:b;c:d", also one "{…}" block). Without Merge the codes and
  // tabs are cleared first. A CSS reader registered by the HTML layer takes over when present;
  // otherwise the built-in mapping reads what AGet_CSS writes plus the usual shorthands.
  void ASet_CSS(std::string_view CssString, bool Merge);
  using TVoCSSReader = std::function<void(TVoTextStyle& holder, std::string_view css, bool clearFirst)>;
  static void RegisterCSSReader(TVoCSSReader reader);
  // One declaration; false when the property is unknown or its value unreadable (nothing set).
  bool ASetCssDeclaration(std::string_view property, std::string_view value);
  // Sets `code` from the tag parameter `paramname`, read by the code's kind (colours, lengths,
  // <font size> 1–7, font names, alignment words, …); "style" applies its CSS. False when the
  // tag lacks the parameter or its value cannot be read.
  bool ASetFromHTMLTag(int code, const IVoHTMLTagParams& tag, std::string_view paramname);
  // Entries as in the attribute string, split into name → value (quotes removed); code groups:
  // character 1–16, paragraph 17–59 and 91–94, borders 60–90, special 95 and above.
  void AGetAsINI(TVoINIValueList& ValueList, TVoINIOptions Options) const;
  void ASetAsINI(const TVoINIValueList& ValueList, TVoINIOptions Options);
  int AStringToNumber(std::u16string_view Parameter);
  std::u16string ANumberToString(int Number) const;
  std::string ANumberToAnsiString(int Number) const;  // 8-bit per the UTF-8 switch

  // ---- change lists ----
  // Runs the records in order; ApplyCharOps lets operations 7–12 change the holder too.
  void ApplyChanges(std::span<const TVoTextStyleApplyRec> changes, bool ApplyCharOps);

  // ---- other ----
  virtual void AUpdateProps();
  // Undo record type of an attribute change (styles record vouUpdateTextStyleAttr).
  virtual TVoUndoType AttrUndoType() const { return TVoUndoType::vouUpdateAttr; }
  virtual void ANeedUpdateProps() { FStyleProps.include(TVoTextStyleProps::vostyNeedAUpdate); }
  void AIgnoreTemplateProp() { FStyleProps.include(TVoTextStyleProps::vostyIgnoreTemplate); }
  virtual void Refresh() {}
  virtual int TextAreaWidth() const;
  // Number indents count for this holder (paragraphs of documents without voDontUseNumberIndents).
  virtual bool UsesNumberIndents() const { return false; }
  // Default tab step for change lists: 360 for plain holders.
  virtual int DefaultTabStep() const { return 360; }
  void Frm_CalcIndent(int& indentfirst, int& indentleft) const;
  // Loads FBackgroundImageURL (relative to LoadPath) through the reader into FBackgroundImage.
  // False, with the image as it was, when there is no address or it cannot be read.
  bool BackgroundImageLoad(IVoBackgroundImageLoader& Reader, std::u16string_view LoadPath);
  std::u16string NameFirstPart() const;
  TVoRTFProps& RTFProps() const { return *FRTFProps; }

protected:
  // The holder whose list serves `code` (template redirection). Clears a self-template and
  // raises "Textstructure problem".
  const TVoTextStyle& target(int code) const;
  TVoTextStyle& target(int code);
  const TVoTextStyle& tabTarget() const;
  TVoTextStyle& tabTarget();
  // Index of the word of `code` in this holder's own list, −1 when absent.
  int findOwn(int code) const;
  bool getOwnNoRedirect(int code, int& value) const;
  void recordChange();
  // Plain holder search: own value (with template), then the style chain.
  bool AGetInheritedPlain(int code, int& value, int depth) const;
  // Applies one record; paragraphs override to add their own cases.
  virtual void ApplyChange(const TVoTextStyleApplyRec& rec, bool ApplyCharOps);
  // Keys of the style-sheet form that only style elements take ("LevelInGroup", "Default",
  // "NoClear", "NoOverride"); true when handled. The base holder ignores them.
  virtual bool ASetVoSSKey(std::string_view /*key*/, std::string_view /*value*/) { return false; }
  // Pieces of the CSS mapping (TextStyleCssInput.cpp).
  void ASetCssBuiltIn(std::string_view CssString, bool Merge);
  int CssFontSizeBase() const;
  bool ASetCssFontSize(std::string_view value);
  void ASetCssStyleBit(TOneWrtStyle bit, bool on);
  bool ASetCssColor(int code, std::string_view value);
  bool ASetCssLength(int code, std::string_view value, int basis = 0);
  bool ASetCssBoxLength(int code, std::string_view value);
  bool ASetCssBorderSide(int side, std::string_view value);
  // Cloning hook for CreateStyleCopy.
  virtual std::unique_ptr<TVoTextStyle> NewEmptyCopy() const;
};

}  // namespace folion::wp
