#pragma once
// TParagraph: one paragraph of a text block. It is an attribute holder that also owns its
// characters (text, attribute words, measurements, object numbers), its inline objects, its
// formatted lines and its children. Tables are paragraph trees: table → rows → cells, where a
// cell holds its first paragraph as its own text and further paragraphs as children.
//
// Ownership: a linked paragraph is owned by the tree (its parent, or the block for the
// top-level chain). A free-standing paragraph (or chain, through its head) is owned by a
// unique_ptr; linking it hands it to the tree. Links are observer pointers; chains are freed
// iteratively.

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/paragraphs/CharArrays.h"
#include "wp/model/paragraphs/LayoutRecords.h"
#include "wp/model/paragraphs/ParagraphBlock.h"
#include "wp/model/paragraphs/ParagraphList.h"
#include "wp/model/paragraphs/ParagraphStreams.h"
#include "wp/model/paragraphs/ParagraphTypes.h"
#include "wp/model/paragraphs/ParameterList.h"
#include "wp/model/paragraphs/TableRowStyle.h"
#include "wp/model/paragraphs/TextObject.h"
#include "platform/core/Assert.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp {

class TCustomParagraphObj;
class TVoStoredCharAttrInterface;

class TParagraph : public TVoTextStyle {
public:
  explicit TParagraph(TVoRTFProps& props, IVoParagraphBlock* block = nullptr);
  ~TParagraph() override;
  TParagraph(const TParagraph&) = delete;
  TParagraph& operator=(const TParagraph&) = delete;

  static std::unique_ptr<TParagraph> Create(TVoRTFProps& props, IVoParagraphBlock* block = nullptr) {
    return std::make_unique<TParagraph>(props, block);
  }
  // Frees a chain of siblings with all descendants, without recursion. The links into the
  // chain must already be cut.
  static void FreeChain(TParagraph* first) noexcept;

  // --- identity ---
  TVoParagraphType ParagraphType() const noexcept { return FParagraphType; }
  void SetParagraphType(TVoParagraphType t) noexcept { FParagraphType = t; }
  std::uint32_t IDPTR() const noexcept { return FIDPTR; }
  IVoParagraphBlock* Block() const noexcept { return FBlock; }
  IVoParagraphBlock* RTFData() const noexcept { return FBlock; }
  std::int32_t Level() const noexcept { return FLevel; }
  std::uint32_t LoadedCharAttr() const noexcept { return FLoadedCharAttr; }
  void SetLoadedCharAttr(std::uint32_t v) noexcept { FLoadedCharAttr = v; }

  // Shortcuts to the paragraph's own attribute codes (0 when not set).
  int indentleft() const { return AGetDef(voat::IndentLeft, 0); }
  void set_indentleft(int v) { ASet(voat::IndentLeft, v); }
  int indentright() const { return AGetDef(voat::IndentRight, 0); }
  void set_indentright(int v) { ASet(voat::IndentRight, v); }
  int indentfirst() const { return AGetDef(voat::IndentFirst, 0); }
  void set_indentfirst(int v) { ASet(voat::IndentFirst, v); }
  int spacebefore() const { return AGetDef(voat::SpaceBefore, 0); }
  void set_spacebefore(int v) { ASet(voat::SpaceBefore, v); }
  int spacebetween() const { return AGetDef(voat::SpaceBetween, 0); }
  void set_spacebetween(int v) { ASet(voat::SpaceBetween, v); }
  int spaceafter() const { return AGetDef(voat::SpaceAfter, 0); }
  void set_spaceafter(int v) { ASet(voat::SpaceAfter, v); }
  int align() const { return AGetDef(voat::Alignment, 0); }
  void set_align(int v) { ASet(voat::Alignment, v); }
  bool IsNewPage() const { return prop.has(paprNewPage); }
  // The class name (a string of the properties object; "" = none).
  std::u16string AClass() const;
  void SetAClass(std::u16string_view ClassName);
  // Name=value lines for hosts, created on first use; copies of the paragraph copy them.
  TVoParameterList& CustomParameters();
  const TVoParameterList* CustomParametersIfAny() const noexcept { return FCustomParameters.get(); }
  // The paragraph's own protection (code ParProtected); IsParProtected also asks the style
  // chain and the enclosing paragraphs.
  bool ParProtected() const;
  void SetParProtected(bool on);
  bool IsParProtected() const;
  // Setters that also ask for a new layout of the paragraph (and a new measurement for
  // character codes). Colours go through the palette, texts through the string table.
  void SetProperty(int VoAT_Code, int value);
  void SetColorProperty(int VoAT_Code, std::uint32_t Color);
  void SetStringProperty(int VoAT_Code, std::u16string_view Value);
  // The cell's own width in twips (COLWIDTH), 0 when it has none.
  int CellWidthTwips() const { return std::max(AGetDef(voat::COLWIDTH, 0), 0); }

  TParProps prop;  // the property set; new paragraphs and text changes set MustInit/MustReformat
  std::int32_t pagenr = 0;
  std::int32_t lastpagenr = 0;
  std::int32_t lasty = 0;
  std::int32_t Number = 0;
  std::int32_t NumGroup = 0;
  std::int32_t SectionID = 0;
  std::int32_t FLevel = 0;
  std::uint16_t DefaultHeight = 0, DefaultBase = 0, DefaultWidth = 0;
  std::int32_t FPaddingL = 0, FPaddingT = 0, FPaddingR = 0, FPaddingB = 0;
  std::int32_t FMinWidth = 0, FMaxWidth = 0, FIsWidth = 0;
  std::int32_t FFormattedHeight = 0, FStartLineNr = 0;
  TVoTableFrame FTableFrame;
  std::vector<TLine> Lines;

  // --- characters ---
  std::int32_t CharCount() const noexcept { return FChars.Count(); }
  std::int32_t ParLength() const noexcept { return FChars.Count(); }
  char16_t CharItem(std::int32_t i) const noexcept { return FChars.Char(i); }
  const TVoCharArrays& Chars() const noexcept { return FChars; }
  // Text without the non-text code units (≤ 8); tab stays.
  std::u16string Text() const;
  std::u16string WideText() const { return Text(); }
  std::u16string GetSubText(std::int32_t posinpar, std::int32_t len, bool ExcludeObjCodes) const;
  // Text in a code page (0 = the system code page).
  std::string GetMultibyteText(int Codepage) const;
  // The text in the system code page; ANSIChr is one character (empty for non-text codes).
  std::string ANSIText() const;
  std::string ANSIChr(std::int32_t pos_in_par) const;
  // NumberText followed by the text, with object placeholders shown as ObjectSymbol (0: left out).
  std::u16string GetText(char16_t ObjectSymbol, std::u16string_view NumberText = {}) const;
  void SetText(std::u16string_view Value);
  std::int32_t CharCountAll() const;  // this paragraph and all descendants
  // The text of this paragraph and all descendants in document order, one line each.
  std::u16string GetAllText(char16_t separator = u'\r') const;
  // The texts of the children (with Recursive of all descendants) in document order, each
  // followed by separator.
  std::u16string GetTextOfChildren(char16_t separator, bool Recursive) const;

  // Inserts and returns the position after the text. Positions are clamped.
  std::int32_t Insert(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex);
  std::int32_t Insert(std::int32_t Index, std::u16string_view text, const TVoCharAttr& CharAttrRec);
  // One placeholder character (1, or 2/3 for a pair part) holding the object.
  std::int32_t Insert(std::int32_t Index, std::unique_ptr<TVoTextObj> TxtObject, std::uint32_t CharAttr,
                      char16_t ObjChar = kObjectChar);
  // Without undo recording: for readers and bulk loading.
  // Inserts with a whole attribute word: the flag byte (web link, hyphenation point) is kept.
  std::int32_t InsertEx(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrWord);
  std::int32_t InsertQuickly(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex);
  std::int32_t Append(std::u16string_view text, std::uint32_t CharAttrIndex);
  std::int32_t AppendChar(char16_t c, std::uint32_t CharAttrIndex);
  std::int32_t AppendObject(std::unique_ptr<TVoTextObj> TxtObject, std::uint32_t CharAttr,
                            char16_t ObjChar = kObjectChar);
  // Appends the characters (with attribute words and copies of the objects) of another paragraph.
  void AppendPar(const TParagraph& source);
  // Writes over existing characters from Index; text beyond the end is appended.
  std::int32_t Overwrite(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex);

  bool DeleteChar(std::int32_t Index) { return DeleteChars(Index, 1); }
  bool DeleteChars(std::int32_t Index, std::int32_t Count);
  bool DeleteMarkedChar(bool ChildrenToo);
  void ClearText(bool ChildrenToo);
  // Replaces len characters at posinpar; the new text takes the attribute of the first replaced
  // character (or of the position when nothing is replaced).
  void Replace(std::int32_t posinpar, std::int32_t len, std::u16string_view NewText);
  // Moves (or copies) characters with attributes and objects into another paragraph.
  void MoveChar(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar, std::int32_t DestIndex);
  void CopyChar(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar, std::int32_t DestIndex) const;
  // DestPar's text becomes a copy of the range (with attribute words and copies of objects);
  // with DestPar = this paragraph, only the range stays.
  void CopyCharAndClear(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar);
  // The whole text (with attribute words and copies of objects) into DestPar at DestIndex.
  void CopyText(TParagraph& DestPar, std::int32_t DestIndex) const;
  void ReplaceW(std::int32_t posinpar, std::int32_t len, std::u16string_view NewText) { Replace(posinpar, len, NewText); }
  void Exchange(std::int32_t CharPos1, std::int32_t CharPos2);
  void SetCapacity(std::int32_t max) { FChars.Reserve(max + 1); }

  // --- per-character attributes ---
  // The attribute word at posinpar; at or past the end the last character's word; for an
  // empty paragraph FLoadedCharAttr; without an attribute array the document default.
  std::uint32_t GetCharAttr(std::int32_t posinpar) const;
  void SetCharAttr(std::int32_t posinpar, std::uint32_t Value);
  // Sets bits 0–23 of every character; flag bytes stay.
  void SetCharAttrInText(std::uint32_t Value);
  // The interned set at posinpar (the character before a position at the end).
  bool GetCharAttrAt(std::int32_t posinpar, TVoCharAttr& ca) const;
  std::uint32_t GetFirstCharAttr() const { return GetCharAttr(0); }
  // The attribute index for text typed at posinpar: the character before it (the first at the
  // start; FLoadedCharAttr when empty). DontReadAttributeBeforeSpace takes the character after
  // a space instead; CheckProtection avoids a protected neighbour when the other one is free.
  std::uint32_t GetCharAttrIndexAt(std::int32_t posinpar, bool CheckProtection = false,
                                   bool DontReadAttributeBeforeSpace = false) const;
  // The set for text typed at posinpar (see GetCharAttrIndexAt).
  bool GetCharAttrAt(std::int32_t posinpar, TVoCharAttr& ca, bool CheckProtection,
                     bool DontReadAttributeBeforeSpace) const;
  // A new stored interface holding the set of the character at posinpar.
  std::unique_ptr<TVoStoredCharAttrInterface> GetCharAttrInterface(std::int32_t posinpar) const;
  void CharAttrModify(int VoAT_Code, int Value, TVoCharAttrModifyMode ModifyMode, std::int32_t StartPos,
                      std::int32_t Len);
  // Flag bits (24–31) on a range.
  void AddFlagAttr(std::int32_t StartPos, std::int32_t Len, std::uint32_t flags);
  void DelFlagAttr(std::int32_t StartPos, std::int32_t Len, std::uint32_t flags);
  bool IsCharStyle(std::int32_t posinpar, std::uint32_t VoSTY_Flag) const;
  // The effective font size (code 3) of the character at posinpar; 0 when nothing defines it.
  int FontSizeAtPosition(std::int32_t posinpar);
  // Sets (value < 0: deletes) a character code in the set of every character and in
  // FLoadedCharAttr.
  void ASetAttrInAllCharsAttr(int code, int value);
  // Removes from every character set the codes that Source itself defines; AndEqualValue only
  // where the values agree; AndNotDefinedInStyle keeps codes the paragraph's style defines.
  void ADelAllCharAttrDefinedIn(const TVoTextStyle& Source, bool AndEqualValue, bool AndNotDefinedInStyle);
  // Adds character style bits to this paragraph and all descendants.
  void ASetCharStyleRecursive(std::uint32_t VoSTY_Value);
  void ASetRecursive(int code, int value);
  void ADelRecursive(int code);

  // --- objects ---
  std::uint32_t GetObjectIndex(std::int32_t posinpar) const { return FChars.Obj(posinpar); }
  void SetObjectIndex(std::int32_t posinpar, std::uint32_t IndexValue) { FChars.SetObj(posinpar, IndexValue); }
  TVoTextObj* GetObjectRef(std::int32_t posinpar) const { return GetVoTextObj(GetObjectIndex(posinpar)); }
  // The character at posinpar holds obj (nullptr: no object); the object it held before is freed
  // unless another character names it.
  void SetObjectRef(std::int32_t posinpar, std::unique_ptr<TVoTextObj> obj);
  bool IsCharObject(std::int32_t pos_in_par) const;
  // Object number n (1-based); nullptr when out of range or empty.
  TVoTextObj* GetVoTextObj(std::uint32_t Index) const;
  void DeleteVoTextObj(std::uint32_t Index);
  std::int32_t PositionOfObject(const TVoTextObj* obj) const;  // −1 when not in the text
  bool HasObjects() const;
  std::vector<TVoTextObj*> GetObjList() const;
  bool HasObjects(bool AllTypes, TVoTextObjTypes TypeSelection) const;
  // Builders: new objects made by the block's factory (plain objects without one), appended or
  // inserted with their placeholders. Each returns the (opening) object.
  std::unique_ptr<TVoTextObj> NewTextObj(TVoTextObjType ObjType) const;
  TVoTextObj* AppendNewObject(TVoTextObjType ObjType, std::uint32_t CharAttrIndex);
  // Opening object, the text (control codes read as blanks), closing object.
  TVoTextObj* AppendNewObjectPair(TVoTextObjType ObjType, std::u16string_view TextWithin, std::uint32_t CharAttrIndex);
  // A field object named aName showing aText.
  TVoTextObj* AppendTextObject(std::u16string_view aName, std::u16string_view aText, std::uint32_t aRenderMode,
                               std::uint32_t CharAttrIndex);
  TVoTextObj* InsertNewObject(std::int32_t Index, TVoTextObjType ObjType, bool HasClosing, bool IsClosing,
                              std::uint32_t CharAttrIndex);
  // The opening object of a kind in ObjTypes whose pair is open at posinpar (nested pairs of one
  // kind matched by depth); nullptr when none.
  TVoTextObj* OpenObjectAt(std::int32_t posinpar, TVoTextObjTypes ObjTypes) const;
  TVoTextObj* OpenObjectAt(std::int32_t posinpar, TVoTextObjType ObjType) const {
    return OpenObjectAt(posinpar, textObjTypeBit(ObjType));
  }
  bool InbetweenObjects(std::int32_t posinpar, TVoTextObjTypes ObjTypes) const { return OpenObjectAt(posinpar, ObjTypes) != nullptr; }
  std::uint32_t ObjectSlotCount() const noexcept { return static_cast<std::uint32_t>(FTextObjectRefs.size()); }
  // Places the object in the first empty slot (or a new one) and returns its number.
  std::uint32_t AttachObject(std::unique_ptr<TVoTextObj> obj);
  // Takes the object out of its slot: its placeholders lose the number and get the delete mark.
  std::unique_ptr<TVoTextObj> UnlinkObject(std::uint32_t Index);
  void OptimizeObjectRefs();
  void FreeObjectRefs();

  // --- character classes and search ---
  bool IsSpace(std::int32_t pos_in_par) const;
  bool IsWordDelimiter(std::int32_t pos_in_par) const;
  bool IsLinkDelimiter(std::int32_t pos_in_par) const;
  bool IsPunctation(std::int32_t pos_in_par) const;
  bool IsUppercase(std::int32_t pos_in_par) const;
  bool IsLowercase(std::int32_t pos_in_par) const;
  bool IsNonABC(std::int32_t pos_in_par) const;
  bool IsRTL(std::int32_t pos_in_par) const;
  bool IsNum(std::int32_t pos_in_par) const;
  // The whole text (blanks around allowed) is a decimal number with DecSep as separator.
  bool IsNumber(char16_t DecSep = u'.') const;
  double AsNumber(char16_t DecSep = u'.') const;
  bool HasText(std::u16string_view text, bool CaseSensitive, bool AlsoCheckChildren) const;
  std::int32_t PosOf(std::u16string_view text, std::int32_t StartPos = 0, bool CaseSensitive = true) const;
  // Position of the first match at or after StartPos, −1 when none. WildChar (when not 0)
  // matches any one character.
  std::int32_t QuickFind(std::u16string_view text, bool CompareAsLowercase, std::int32_t StartPos,
                         char16_t WildChar = 0) const;
  bool StartWith(std::u16string_view text, bool CaseSensitive = true) const;
  bool HasTextW(std::u16string_view text, bool CaseSensitive, bool AlsoCheckChildren) const {
    return HasText(text, CaseSensitive, AlsoCheckChildren);
  }
  bool StartWithW(std::u16string_view text, bool CaseSensitive = true) const { return StartWith(text, CaseSensitive); }
  bool CompareW(std::u16string_view text, std::int32_t StartIndex, bool CaseSensitive) const {
    return Compare(text, StartIndex, CaseSensitive);
  }
  // The text at StartIndex equals `text`.
  bool Compare(std::u16string_view text, std::int32_t StartIndex, bool CaseSensitive) const;
  // −1, 0, 1 like a sort comparison of the two paragraphs' texts.
  int ComparePar(const TParagraph& SecondPar, bool CompareAsNumber, bool CompareIgnoreCase,
                 bool CompareIgnoreSpace) const;
  bool ContainsText(bool IgnoreObjects) const;
  bool Empty(bool ExceptForObjects, bool ExceptForWhiteSpace) const;
  bool IsEmpty() const { return CharCount() == 0; }
  bool IsEmptyWithEmptyChildren() const;
  bool IsNonSpace() const;

  // --- properties ---
  bool IncludeProp(TParOneProp Flag);  // on this paragraph and all descendants
  bool ExcludeProp(TParOneProp Flag);
  bool HasProp(TParOneProp Flag) const;  // this paragraph or a direct child
  bool IncludeProps(std::uint64_t Flags);  // every bit of Flags, as IncludeProp
  bool ExcludeProps(std::uint64_t Flags);
  bool GetHidden() const;
  void SetHidden(bool hidden) { prop.set(paprHidden, hidden); }
  bool Hidden() const { return GetHidden(); }
  // Calls the formatter hook for a visible paragraph.
  void Reformat(bool Always = false);

  // --- lines ---
  std::int32_t LineCount() const noexcept { return static_cast<std::int32_t>(Lines.size()); }
  TLine& MakeLine(std::int32_t index);
  void LimitLines(std::int32_t Count);
  std::int32_t LineOfPos(std::int32_t posinpar, bool FavourizeEnd) const;
  // Per-line accessors; a line number outside the table reads as 0 (false for LineIsLast).
  std::int32_t LineOffset(std::int32_t LineNr) const { return ValidLine(LineNr) ? Lines[static_cast<std::size_t>(LineNr)].CharStart : 0; }
  std::int32_t LineLength(std::int32_t LineNr) const { return ValidLine(LineNr) ? Lines[static_cast<std::size_t>(LineNr)].CharPLen : 0; }
  std::int32_t LineEndOffset(std::int32_t LineNr) const { return LineOffset(LineNr) + LineLength(LineNr); }
  std::int32_t LineHeight(std::int32_t LineNr) const { return ValidLine(LineNr) ? Lines[static_cast<std::size_t>(LineNr)].Height : 0; }
  std::int32_t LinePageNr(std::int32_t LineNr) const { return ValidLine(LineNr) ? Lines[static_cast<std::size_t>(LineNr)].PageNum : 0; }
  bool LineIsLast(std::int32_t LineNr) const { return ValidLine(LineNr) && LineNr + 1 == LineCount(); }
  std::u16string GetLineText(std::int32_t LineNr) const { return GetSubText(LineOffset(LineNr), LineLength(LineNr), true); }
  bool ValidLine(std::int32_t LineNr) const noexcept { return LineNr >= 0 && LineNr < LineCount(); }
  void NeedCharPos() { FChars.NeedCharPos(); }
  std::span<TVoCharPos> CharPos() noexcept { return FChars.CharPos(); }

  // --- tree links ---
  TParagraph* NextPar() const noexcept { return FNextPar; }
  TParagraph* PrevPar() const noexcept { return FPrevPar; }
  TParagraph* ParentPar() const noexcept { return FParentPar; }
  TParagraph* ChildPar() const noexcept { return FChildPar; }
  TParagraph* TemplatePar() const noexcept { return FTemplatePar; }
  // Inserts Value (alone when linked, else with its following siblings) after this paragraph.
  void SetNextPar(TParagraph* Value);
  void SetNextPar(std::unique_ptr<TParagraph> Value) { SetNextPar(Value.get()); (void)Value.release(); }
  void SetPrevPar(TParagraph* Value);
  void SetPrevPar(std::unique_ptr<TParagraph> Value) { SetPrevPar(Value.get()); (void)Value.release(); }
  // Puts the chain at Value in front of the children; nullptr deletes all children.
  void SetChildPar(TParagraph* Value);
  void SetChildPar(std::unique_ptr<TParagraph> Value) { SetChildPar(Value.get()); (void)Value.release(); }
  void SetTemplatePar(std::unique_ptr<TParagraph> Value);
  // Par (unlinked from where it is) or a new paragraph becomes the last child.
  TParagraph* AppendChild(TParagraph* Par = nullptr);
  // The unique_ptr forms keep ownership when the link is refused.
  TParagraph* AppendChild(std::unique_ptr<TParagraph> Par) {
    TParagraph* p = AppendChild(Par.get());
    (void)Par.release();
    return p;
  }
  TParagraph* AppendNewPar(bool DontCopyStyle = false);
  TParagraph* AppendParagraphAsNext(bool DontCopyStyle = false);
  TParagraph* PrependNewPar(bool DontCopyStyle = false);
  // Takes the paragraph (with its children) out of the tree; the caller owns it afterwards.
  std::unique_ptr<TParagraph> UnlinkParagraph();
  // Takes this paragraph and its following siblings up to (not including) UntilSibling out of
  // the tree as one free-standing chain.
  std::unique_ptr<TParagraph> UnlinkParagraphList(const TParagraph* UntilSibling = nullptr);
  // The same, and returns the paragraph that followed the list in document order.
  TParagraph* UnlinkParagraphListGetNextPar(std::unique_ptr<TParagraph>& List,
                                            const TParagraph* UntilSibling = nullptr);
  // Cuts the siblings after this paragraph off into a free-standing chain of NewRTFData.
  std::unique_ptr<TParagraph> DetatchNextPar(IVoParagraphBlock* NewRTFData);
  // The children become the next siblings of this paragraph, in order. False without children.
  bool MoveChildrenBelow();
  // The children go to the end of the template chain, or the template chain to the end of the
  // children. False when there is nothing to move.
  bool MoveChildrenToTemplate();
  bool MoveTemplateToChildren();
  // Moves all children of Source to the end (or the front) of this paragraph's children.
  void AppendChildren(TParagraph& Source);
  void PrependChildren(TParagraph& Source);
  // Copies SourceParagraphs and its following siblings (with text, objects and children) after
  // the last sibling of this paragraph; returns the first copy.
  TParagraph* AppendTree(const TParagraph& SourceParagraphs);
  TVoParagraphList GetChildrenAsList() const;
  // The listed paragraphs become the first children, in list order (taken from wherever they
  // are); children not listed follow in their former order.
  void SetChildrenFromList(const TVoParagraphList& List);
  // Deletes the paragraph and returns its next sibling, else its previous, else its parent.
  TParagraph* DeleteParagraph();
  // Joins the following text into this paragraph; false when refused.
  bool DeleteParagraphEnd();
  // DeleteParagraph recorded for undo (once, as the removal of the paragraph).
  TParagraph* DeleteParagraphWithUndo();
  // Deletes the paragraph; its children take its place.
  TParagraph* DeleteParagraphKeepChildren();
  bool FreeNextPar();
  // Cuts the ancestor chain at this paragraph (or its row): copies of all ancestors follow the
  // top-level ancestor, nested, and this paragraph with its following siblings moves into the
  // innermost copy. Returns the outermost copy, nullptr for a top-level paragraph.
  TParagraph* SplitParListBefore();
  void AsChildOfPreviousPar();
  bool SwapWithNextPar();
  bool SwapWithPrevPar();

  // --- walks ---
  TParagraph* Next() const;
  TParagraph* prev() const;
  TParagraph* globalnext() const;
  TParagraph* globalNextPar() const;
  TParagraph* nextpardown() const;
  // The next (previous) character position of the block in document order, across paragraphs
  // and stepping over empty ones; false at the end (start), leaving Par and PosInPar unchanged.
  static bool LocateNextChar(TParagraph*& Par, std::int32_t& PosInPar);
  static bool LocatePrevChar(TParagraph*& Par, std::int32_t& PosInPar);
  TParagraph* FirstLevelPar() const;
  TParagraph* FirstSibling() const;
  TParagraph* LastSibling() const;
  TParagraph* LastChild() const;
  TParagraph* LastInnerChild() const;
  TParagraph* Children(std::int32_t i) const;
  TParagraph* Sibling(std::int32_t i) const;
  std::int32_t ChildrenCount() const;
  std::int32_t SiblingCount() const;
  std::int32_t SiblingNr() const;
  bool HasChildren() const noexcept { return FChildPar != nullptr; }
  bool Contains(const TParagraph* Par) const;  // Par is this paragraph or a descendant
  bool HasParent(const TParagraph* aParentPar) const;
  std::int32_t depth() const;
  std::int32_t TableDepth() const;
  std::int32_t ParNr() const;  // position in document order inside the block
  bool IsFirstPar() const;
  bool IsLastPar() const;
  // Document-order neighbours that hold text: tables, rows and row groups are skipped.
  TParagraph* LogNextPar() const;
  TParagraph* LogPrevPar() const;
  bool IsFirstTextPar() const;
  bool IsLastTextPar() const;

  // --- copies ---
  // Attributes, tabs, type and prop (without selection, marker and layout bits); the text and
  // objects when asked.
  void Assign(const TParagraph& Source, bool TextToo, bool SkipObjects = false);
  // A free-standing copy with its children.
  std::unique_ptr<TParagraph> CreateCopy(IVoParagraphBlock* NewRTFDataBlock = nullptr, bool SkipObjects = false) const;
  // Copies of this paragraph and its following siblings up to (not including) UntilSibling, as
  // a free-standing chain; children are copied unless voDontCopyCellSubParagaraphs is given for
  // a cell.
  std::unique_ptr<TParagraph> CreateCopyList(bool CopyText, const TParagraph* UntilSibling = nullptr,
                                             TVoParCopyModes modes = 0) const;
  // A copy linked after this paragraph (or before it).
  TParagraph* Duplicate(bool CopyText, bool CopyChildren, bool LinkBefore = false, TVoParCopyModes modes = 0);
  // Moves the subtree to another block (same properties object).
  void SetRTFData(IVoParagraphBlock* NewRTFData);

  // --- splitting ---
  TParagraph* SplitAt(std::int32_t posinpar, bool WithUNDO = false);

  // --- streams (through the registered formats; false when the format is unknown) ---
  // This paragraph with its children, or only the children.
  bool SaveToStream(platform::ByteStream& Stream, bool OnlyChildren, std::string_view Format) const;
  bool SaveToString(std::string& out, bool OnlyChildren, std::string_view Format) const;
  // The first loaded paragraph's text joins this one, the others follow it (in a cell: as the
  // cell's paragraphs); with voloadpar_AsChildrenPar all become the last children. A reader
  // that raises leaves the paragraph unchanged.
  bool LoadFromStream(platform::ByteStream& Stream, std::string_view Format, std::u16string_view FilenameAndPath = {},
                      TVoLoadParOptions Options = 0);
  bool LoadFromString(std::string_view Data, std::string_view Format, TVoLoadParOptions Options = 0);
  // An empty Format takes the file's extension as the format name.
  bool LoadFromFile(const std::filesystem::path& FileName, std::string_view Format = {}, TVoLoadParOptions Options = 0);

  // --- tables ---
  static TParagraph* CreateTable(TParagraph* AfterPar);
  std::unique_ptr<TVoTableRowStyle> CreateRow(TParagraph* AfterRow = nullptr, bool AppendAtEnd = true);
  TParagraph* AppendNewTable(bool DontCopyStyle = false);
  TParagraph* AppendNewRow(bool DontCopyStyle = false, TParagraph* LastRow = nullptr);
  TParagraph* AppendNewCell(bool DontCopyStyle = false, std::int32_t colspan = 1);
  // Repairs the shape of the table this paragraph belongs to (or is): non-rows in the table
  // and non-cells in a row are wrapped or turned into cells, empty tables and rows get one
  // cell, continuations without a start lose the flag. True when anything changed.
  bool ValidateTable();
  // Validates the table, then marks its first HeaderRow rows as header rows and its last
  // FooterRow rows (not overlapping the header) as footer rows; other rows lose both marks.
  void CheckTable(std::int32_t HeaderRow, std::int32_t FooterRow);
  // Gives every row as many cells as the widest row; returns the number of cells added.
  std::int32_t AdjustTableRow();
  // A new row after this paragraph's row (or the last row) with the same, empty cells.
  TParagraph* RowAppend();
  // Moves BeforeRow and the rows after it into a new table after this table; nullptr when
  // BeforeRow is not a row of the table or is its first row.
  TParagraph* SplitTable(TParagraph* BeforeRow);
  // --- table widths (twips; percentages in hundredths, 10000 = the whole table) ---
  // The width of this paragraph's table: BoxWidth, else BoxWidth_PC of the available width,
  // else the available width less the table margins. The available width is AvailableWidth,
  // else the enclosing cell's width, else the block's text area. 0 when nothing gives one.
  std::int32_t TableWidthTw(std::int32_t AvailableWidth = 0) const;
  // The effective widths of the cells of this paragraph's row, as the formatter shares them:
  // COLWIDTH, else COLWIDTH_PC of the table width, else an equal part of what is left.
  std::vector<std::int32_t> RowCellWidthsTw(std::int32_t TableWidth = 0) const;
  // The width of this paragraph's cell, a merged range counting all its columns.
  std::int32_t CellWidthInTable() const;
  std::int32_t AGetAllColWidth() const;  // the sum of the row's cell widths
  // Makes the percentages of the row (of every row, on a table) sum to exactly 10000; cells
  // without one get their twips share or an equal part of the rest, and lose COLWIDTH. A row
  // without percentages is left alone. True when anything changed.
  bool CorrectColWidthPC();
  // Every row of the table: percentages corrected; rows of twips scaled to the table's BoxWidth.
  bool FixTableWidth();
  // Makes every cell width of the table explicit in twips (COLWIDTH), the inner edges moved
  // to multiples of SnapValue; each row keeps its width.
  bool FixAllCellWidths(std::int32_t SnapValue = 0);
  // Fits every row to TableDefWidth (≤ 0: its present width): proportionally, or with the
  // change taken by the rightmost cells; stored as percentages or twips.
  bool FixAllRightCellWidths(bool AdjustByPercent, std::int32_t TableDefWidth, bool ConvertToPercent);
  // Gives this cell's column WidthPC, taken from the right neighbour (the left one for the last
  // cell) or from all other cells; in this row or in every row. Returns the rows changed.
  std::int32_t ASetColumnWidthPC(std::int32_t WidthPC, bool DistributeToAll, bool OnlyThisRow);
  // Moves the column border at x = CurrValue (twips from the row start) to NewValue: the two
  // cells beside it trade width (the last cell just grows or shrinks). Returns the rows changed.
  std::int32_t ASetColumnWidth(std::int32_t CurrValue, std::int32_t NewValue, bool OnlyThisRow);
  // A code on every cell of this cell's column, or of this row; returns the cells changed.
  std::int32_t ASetColumn(int VoAT_Code, int Value);
  std::int32_t ADelColumn(int VoAT_Code);
  std::int32_t ASetRow(int VoAT_Code, int Value);
  // The column grid of the table: the widths between all distinct cell edges of all rows.
  std::vector<std::int32_t> CalculateTableGrid();
  // Auto-fit: FMinWidth/FMaxWidth of this paragraph and all below it, innermost first. A text
  // paragraph is its measured content plus its indents; a cell also covers its paragraphs and
  // a fixed COLWIDTH; a row sums its cells; a table sums its columns (the widest cell of each,
  // kept in FTableFrame). measure gives the widest unbreakable piece and the one-line width.
  using TVoContentMeasure = std::function<void(const TParagraph& par, std::int32_t& minW, std::int32_t& maxW)>;
  void UpdateMinMaxWidth(const TVoContentMeasure& measure);
  // The table's natural width into FIsWidth: its maximum within PageWidth (when > 0), never
  // below its minimum. Returns it.
  std::int32_t UpdateTableMinMaxWidth(std::int32_t PageWidth, const TVoContentMeasure& measure);

  // --- merging and splitting cells ---
  // Merges this cell (its merged range) with the cell to its right. The right cell's text
  // moves into this cell (as a paragraph of its own when this cell has text). KeepMergedColumn
  // keeps the right cell as a continuation of the range; otherwise it is deleted and its width
  // goes to this range. False without a right neighbour.
  bool MergeCell(bool KeepMergedColumn);
  // Splits this cell in two side by side. A merged range comes apart (into single cells, or
  // with voSplitDontBreakUpInGroups into two ranges); a plain cell gets a new neighbour after
  // it (before it with voSplitCreateBefore) with its attributes and half its width, and the
  // text after posinpar (before it) moves there. Returns the new cell; nullptr when not a cell
  // or, with voOnlySplitMergedCells, when the cell is not merged.
  TParagraph* SplitCell(std::int32_t posinpar, TVoSplitCellModes modes = 0);
  // Splits this cell into two rows. A vertical merge through this cell comes apart below it;
  // otherwise a new row of the same shape follows (precedes, with voSplitCreateBefore) this
  // row, its cell below this one new and every other cell spanning both rows. The text after
  // posinpar (before it) moves into the new cell, which is returned.
  TParagraph* SplitRow(std::int32_t posinpar, TVoSplitCellModes modes = 0);
  // Readers record a cell's row and column span here (capped); CreateMergedCells turns the
  // requests of a table into merged ranges with the cells they cover, returning how many
  // cells it created.
  void AddRowSpanProp(std::int32_t RowSpan, std::int32_t ColSpan = 1);
  std::int32_t CreateMergedCells();
  static constexpr std::int32_t kMaxRowSpanRequest = 65534;  // far beyond real tables: hostile spans
  static constexpr std::int32_t kMaxColSpanRequest = 1000;    // must not make merging walk unbounded

  bool IsCell() const;
  bool IsTable() const noexcept { return FParagraphType == TVoParagraphType::voIsTable; }
  bool IsRow() const noexcept { return FParagraphType == TVoParagraphType::voIsTableRow; }
  TParagraph* GetParentTable() const;
  TParagraph* GetParentRow() const;
  TParagraph* GetParentCell() const;
  TParagraph* Cell() const;  // this paragraph when it is a cell, else the nearest cell above
  bool IsNestedTable() const;
  TParagraph* GetCell(std::int32_t rownr, std::int32_t colnr) const;
  std::int32_t RowCount() const;
  std::int32_t ColCount() const;
  std::int32_t rownr() const;
  // The row number as a cell handler sees it: data rows from 1, −1 for a header row, −2 for a
  // footer row, 0 outside a table.
  std::int32_t RowLogNr() const;
  // The cell named `name` (code PAR_NAME, any case) in this row, or in any row of this table.
  TParagraph* ColsByName(std::u16string_view name) const;
  std::int32_t ColNr() const;
  std::int32_t ColSpan() const;
  TParagraph* nextcell() const;
  TParagraph* RowFirst() const;  // first row of the table this paragraph belongs to (or is)
  TParagraph* RowLast() const;
  TParagraph* RowNext() const;   // the row after this paragraph's row
  TParagraph* RowPrior() const;
  TParagraph* ColFirst() const;  // first cell of this paragraph's row
  TParagraph* ColLast() const;
  TParagraph* prevcell() const;
  TParagraph* ParentTable() const { return GetParentTable(); }
  TParagraph* ParentRow() const { return GetParentRow(); }
  TParagraph* ParentCell() const { return GetParentCell(); }
  TParagraph* ParentParentTable() const;  // the table around the enclosing table
  TParagraph* ParentParentRow() const;    // the row holding the enclosing table
  TParagraph* ParentGroup() const;        // the nearest row group above
  TParagraph* ParentBand() const;         // the nearest report band above
  // The cell of Table that holds this paragraph (at any depth), nullptr when none does.
  TParagraph* ParentCellFromTable(const TParagraph* Table) const;
  bool IsHeaderRow() const;  // this paragraph's row (or this row) repeats as a header
  // Tables among the direct children.
  TParagraph* Tables(std::int32_t i) const;
  std::int32_t TableCount() const;
  TParagraph* get_Rows(std::int32_t i) const;  // row i of the table
  TParagraph* Rows(std::int32_t i) const { return get_Rows(i); }
  TParagraph* template_rows(std::int32_t i) const;
  TParagraph* get_Cols(std::int32_t i) const;  // cell i of the row
  TParagraph* Cols(std::int32_t i) const { return get_Cols(i); }
  // Neighbours inside the row (nullptr at its ends); ColLeft/ColRight step over merged ranges.
  TParagraph* ColPrior() const;
  TParagraph* ColNext() const;
  TParagraph* ColLeft() const;
  TParagraph* ColRight() const;
  // Offset of the cell in its row in twips, from the cells' own widths (COLWIDTH).
  std::int32_t ColXOffTw() const;
  TParagraph* ColsByXOff(std::int32_t x) const;
  // The cell above/below: same cell number, or (XLog) the same twips offset.
  TParagraph* RowUp() const;
  TParagraph* RowDown() const;
  TParagraph* RowUpXLog() const;
  TParagraph* RowDownXLog() const;
  // A cell of the next/prior row at BestColNr, or that row's last cell when it is shorter.
  TParagraph* GetRowNext(std::int32_t BestColNr) const;
  TParagraph* GetRowPrior(std::int32_t BestColNr) const;
  // Spans: the cell that starts the merged area holding this cell and the last cell of its
  // horizontal/vertical range. A stray continuation without a start counts as a plain cell.
  bool RowMerge() const;
  std::int32_t RowSpan() const;
  TParagraph* StartSpan() const;
  TParagraph* StartSpanH() const;
  TParagraph* EndSpanH() const;
  TParagraph* EndSpanV() const;

  // --- inheritance ---
  bool AGetInherited(int code, int& value) const override;
  // Walks up the parents only while the parent's type is not in BreakAtType (bit n = type n).
  bool AGetInheritedEx(int code, int& value, std::uint32_t BreakAtType) const;
  // The parents only: no style chain, no block style.
  bool AGetInheritedFromPar(int code, int& value) const;
  // An explicit 0 when the parent defines the code (to override it), else a delete.
  void ASetNeutral(int code, int value) override;
  bool AGetAllInheritedFlags(int code, int& value) const override;
  void ClearCharAttributes(bool ClearParAttrToo) override;

  // --- paragraph objects ---
  void AddParagraphObject(std::unique_ptr<TCustomParagraphObj> obj);
  TCustomParagraphObj* FirstParagraphObject() const noexcept { return FCustomParagraphObjects.get(); }

private:
  friend class TVoTableRowStyle;

  // Shared steps of the text primitives.
  void SaveUndo(TVoUndoType type, TVoUndoKind kind);
  void TextChanged();
  // Tells the paragraph objects and the text-box hook (with `hookPar` as the changed paragraph).
  void NotifyChange(TParagraph& hookPar);
  bool DeleteRaw(std::int32_t Index, std::int32_t Count);
  std::unique_ptr<TVoTextObj> TakeObject(std::uint32_t Index);
  void SlotEmptied(std::size_t slot) noexcept { FFreeSlotHint = std::min(FFreeSlotHint, slot); }
  bool DocOption(TVoModelOption option) const;
  void PropertyChanged(int code);
  void UpdateOwnMinMax(const TVoContentMeasure& measure);
  void ApplyLoadOptions(TParagraph& first, TVoLoadParOptions Options) const;
  // Class name and custom parameters travel with attribute copies.
  void CopyIdentityFrom(const TParagraph& source);
  bool ParOption(TVoParFormatOption option) const;
  std::uint32_t DefaultCharAttrIndex() const;
  // The first paragraph after this subtree in document order.
  TParagraph* NextSkipChildren() const;
  bool IsLinked() const;
  void LinkAsLastChild(TParagraph* first);
  void MarkersInserted(std::int32_t index, std::int32_t len);
  void MarkersDeleted(std::int32_t index, std::int32_t count);
  std::int32_t InsertRaw(std::int32_t Index, std::u16string_view text, std::uint32_t word);
  void ClearSpellFlagsAround(std::int32_t index);
  TParagraph* TextBoxParent() const;
  // Edits every distinct character set of the text (and FLoadedCharAttr) once and re-interns it.
  void RewriteCharSets(const std::function<void(TVoCharAttr&)>& edit);
  TParagraph* OwnTable() const;  // this table or the enclosing one
  // Markers inside `from` and its following siblings (up to `until`) go to this paragraph's end.
  void MarkersToEndOf(const TParagraph& from, const TParagraph* until);
  void MoveChildrenOf(TParagraph& Source, bool atEnd);
  TParagraph* LastTemplate() const;
  bool IsAncestorOrSelf(const TParagraph* p) const { return p && p->Contains(this); }
  // Cuts this paragraph out of its siblings and parent/block links (children stay).
  void DetachLinks();
  void LinkChainAfter(TParagraph* first, TParagraph* last);
  void CheckLinkValue(TParagraph* Value, bool asPrev) const;
  void AdoptChain(TParagraph* first, TParagraph* parent);
  void CopyAttributesFrom(const TParagraph& source);
  void MoveTailTo(TParagraph& target, std::int32_t posinpar);
  void JoinText(TParagraph& source);
  bool JoinChildIntoCell();
  // The text and children of a cell go into another cell (merging keeps every text).
  static void MoveCellContent(TParagraph& source, TParagraph& dest);
  bool AGetInheritedImpl(int code, int& value, std::uint32_t BreakAtType, bool withStyles) const;
  bool InheritBlockedByParent(int code, const TParagraph& parent) const;
  void SetBlockRecursive(IVoParagraphBlock* block);

  TVoParagraphType FParagraphType = TVoParagraphType::voIsSTDPar;
  TParagraph* FNextPar = nullptr;
  TParagraph* FPrevPar = nullptr;
  TParagraph* FParentPar = nullptr;
  TParagraph* FChildPar = nullptr;
  TParagraph* FTemplatePar = nullptr;  // owned chain
  IVoParagraphBlock* FBlock = nullptr;
  std::uint32_t FIDPTR;
  std::unique_ptr<TCustomParagraphObj> FCustomParagraphObjects;
  std::vector<std::unique_ptr<TVoTextObj>> FTextObjectRefs;  // slot k = object number k + 1
  std::size_t FFreeSlotHint = 0;  // every slot below it is taken
  std::uint32_t FLoadedCharAttr = 0;
  std::int32_t FRowSpanRequest = 1, FColSpanRequest = 1;
  std::int32_t FAClassNr = 0;
  std::unique_ptr<TVoParameterList> FCustomParameters;
  TVoCharArrays FChars;
};

}  // namespace folion::wp
