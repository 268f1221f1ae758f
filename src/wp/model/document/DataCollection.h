#pragma once
// TVoRTFDataCollectionBase: the document. An ordered collection of text blocks (body, headers,
// footers, footnote texts, text boxes) with the page settings of the document and of each
// section, the variables, the special-text display settings, the format options, the default
// character sets, the object environment and the engines it notifies.

#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/CharAttr.h"
#include "wp/model/attributes/CharacterAttr.h"
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/document/BlockKinds.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DocumentSeams.h"
#include "wp/model/document/FormatOptions.h"
#include "wp/model/document/ObjectEnv.h"
#include "wp/model/paragraphs/ParagraphBlock.h"
#include "wp/model/settings/LabelDef.h"
#include "wp/model/settings/SectionOwner.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/textobjects/VoObject.h"
#include "platform/core/Errors.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TParagraph;
class TVoRTFProps;
class TVoRTFStyleCollection;
class TVoRTFNumberStyleCollection;
class TTextHeader;
class TVoRTFSectionProps;
class TVoRTFExtraDataCollection;
class IVoReaderFactory;

// Raised for calls the document refuses (the message is the user-facing text).
class EVoDocumentError : public EVoError {
public:
  using EVoError::EVoError;
};

// A properties object together with the style and numbering collections it links to: what a
// document owns when it does not share the properties of another.
class TVoRTFPropsOwner {
public:
  TVoRTFPropsOwner();
  ~TVoRTFPropsOwner();
  TVoRTFPropsOwner(const TVoRTFPropsOwner&) = delete;
  TVoRTFPropsOwner& operator=(const TVoRTFPropsOwner&) = delete;
  TVoRTFProps& Props() noexcept { return *FProps; }
  TVoRTFStyleCollection& ParStyles() noexcept;
  TVoRTFNumberStyleCollection& NumStyles() noexcept;

private:
  std::unique_ptr<TVoRTFProps> FProps;
  std::unique_ptr<TVoRTFStyleCollection> FParStyles;
  std::unique_ptr<TVoRTFNumberStyleCollection> FNumStyles;
};

enum class TVoObjectWriteMode : std::uint8_t { wobRTF, wobBinary, wobBase64, wobNone };

class TVoRTFDataCollectionBase : public IVoRTFDocument, public IVoSectionOwner, public IVoObjectDocument {
public:
  static constexpr int voSpecialTextKinds = 14;

  // A document with properties of its own.
  TVoRTFDataCollectionBase();
  // A document that shares `props` (owned elsewhere, attached for the document's lifetime).
  explicit TVoRTFDataCollectionBase(TVoRTFProps& props);
  ~TVoRTFDataCollectionBase() override;
  TVoRTFDataCollectionBase(const TVoRTFDataCollectionBase&) = delete;
  TVoRTFDataCollectionBase& operator=(const TVoRTFDataCollectionBase&) = delete;

  TVoRTFProps& RTFProps() const noexcept { return *FRTFProps; }

  // --- blocks ---
  int Count() const noexcept { return static_cast<int>(FBlocks.size()); }
  TVoRTFDataBlock* Items(int Index) const;
  int IndexOf(const TVoRTFDataBlock* block) const;
  // First block in list order with that kind, section id and range (ignored for the body) and
  // a name equal without regard to case ("*" matches every name).
  TVoRTFDataBlock* Find(TVoPagePropertyKind Kind, TVoPagePropertyRange Range, std::u16string_view Name = u"*",
                        std::int32_t UsedForSectionID = 0);
  TVoRTFDataBlock* FindAny(TVoPagePropertyKinds Kinds, TVoPagePropertyRanges Ranges) const;
  TVoRTFDataBlock* FindAnyName(std::u16string_view aName) const;
  TVoRTFDataBlock* FindItemID(std::int32_t ID) const;
  TVoRTFDataBlock* FindSpecialTextRange(TVoPagePropertyRange Range, TVoPagePropertyKind Kind,
                                        std::u16string_view Name, std::int32_t UsedForSectionID);
  // The header or footer of page `pagenr` (0-based). `FromFormatter`: the call comes from
  // layout, so a block created here does not request another full reformat.
  TVoRTFDataBlock* FindSpecialText(TParagraph* CurrentFormatPar, std::int32_t CurrentFormatPosInPar,
                                   std::int32_t pagenr, TVoPagePropertyKind Kind, bool LastPage,
                                   std::int32_t UsedForSectionID, bool FromFormatter = true);
  bool HasSpecialTextForLastPage(TVoPagePropertyKind Kind, std::int32_t UsedForSectionID);
  // Find or create (Append).
  TVoRTFDataBlock& Get(TVoPagePropertyKind Kind, TVoPagePropertyRange Range, std::u16string_view Name = u"",
                       std::int32_t SectionID = 0);
  // Adds a block with these settings; the engines get 1031 and the document reformats.
  TVoRTFDataBlock& Append(TVoPagePropertyKind Kind, TVoPagePropertyRange Range, std::u16string_view Name = u"",
                          std::int32_t SectionID = 0);
  // Tells the engines (RemoveRTFData), moves the cursor to the body, frees the block and
  // sets the pointer to nullptr.
  void DeleteRTFData(TVoRTFDataBlock*& RTFData);
  void DeleteText(TVoPagePropertyKind Kind, TVoPagePropertyRange Range, std::int32_t UsedForSectionID);
  void DeleteTexts(std::int32_t UsedForSectionID);
  // Makes `block` the body (the existing body is deleted first).
  void SetBlockKind(TVoRTFDataBlock& block, TVoPagePropertyKind Kind);
  // The body, created when missing.
  TVoRTFDataBlock& SelectBody();
  TVoRTFDataBlock* Body() const noexcept { return FBody; }
  // First paragraph of the body (created when missing).
  TParagraph* FirstPar();
  TParagraph* FirstBodyPar() const;
  bool Empty() const;
  // PreStr followed by the smallest number ≥ 1 that no block name uses ("FOOT_1", …).
  std::u16string UniqueName(std::u16string_view PreStr) const;
  const std::vector<std::unique_ptr<TVoRTFDataBlock>>& Blocks() const noexcept { return FBlocks; }

  // --- engines and notifications ---
  void SetRTFEngine(IVoRTFEngine& Engine, bool Attach);
  IVoRTFEngine* RTFEngine() const noexcept { return FRTFEngines.empty() ? nullptr : FRTFEngines.front(); }
  int EngineCount() const noexcept { return static_cast<int>(FRTFEngines.size()); }
  void BroadcastToEngines(int Code, std::intptr_t param, IVoRTFEngine* ExceptFor);
  void ReformatAll(bool InititializeAll) override;
  void BeginUpdateData();
  void EndUpdateData();
  int UpdateDataLock() const noexcept { return FUpdateDataLock; }
  bool NeedReformat() const noexcept { return FNeedReformat; }
  void SetNeedReformat(bool Value) noexcept { FNeedReformat = Value; }
  void StatusMsg(int Code, std::u16string_view Text);

  // --- transactions ---
  void TransactionStart();
  void TransactionCommit(bool DeleteOldHeaderFooter, bool DeleteNewHeaderFooter);
  void TransactionRollback();
  bool InTransaction() const noexcept { return FInTransaction; }
  std::int32_t TransactionID() const noexcept { return FTransactionID; }

  // --- sections ---
  TTextHeader& Header();
  // 0 or less → the header; an unknown id creates the section object.
  TVoRTFSectionProps& GetSectionProps(std::int32_t id);
  TVoRTFSectionProps& AddSectionProps();
  // Headers and footers made for the section stay (DeleteTexts(id) removes them).
  void DeleteSectionProps(std::int32_t id);
  // Removes every section mark from the paragraphs and deletes the section objects.
  void ClearSectionProps();
  int SectionPropertyCount() const noexcept;
  TVoRTFSectionProps* SectionProperty(int Index) const;
  std::int32_t LastSectionID() const noexcept { return FLastSectionID; }
  // The section a paragraph belongs to: walking back to the top-level paragraph that starts
  // a section; 0 = the document header.
  std::int32_t SectionIDOfPar(const TParagraph& Par) const;
  TVoRTFSectionProps& GetPageProps(const TParagraph& Par);
  // TVoRTFSectionProps.UsedByPar: whether the paragraph belongs to that section of this
  // document (the header, or its locked stand-in, for paragraphs before the first section).
  // False for a section object of another document.
  bool UsedByPar(const TVoRTFSectionProps& section, const TParagraph& Par) const;
  TVoRTFSectionProps& GetPageProps(std::int32_t pagenr);
  // Starts a new section at the paragraph's top-level ancestor; returns the new id.
  std::int32_t StartNewSection(TParagraph& Par, bool with_undo);
  bool HasLandscapeSections() const;
  // Appends copies of the body paragraphs of another document that shares the properties
  // object, as a new section with that document's page settings. Section marks of the copied
  // paragraphs are dropped: their ids belong to the other document. Returns the new id (0 when
  // the other body is empty).
  std::int32_t AppendAsSection(const TVoRTFDataCollectionBase& FromCollection);

  // --- variables ---
  TVoRTFExtraDataCollection& RTFVariables();

  // --- label sheet (page size taken from the header) ---
  TVoLabelDef& LabelDef() noexcept { return FLabelDef; }

  // Copies the settings of another document: header, section objects (with their ids), variables,
  // label sheet and format options. Blocks, styles and the properties object stay.
  void AssignSettings(const TVoRTFDataCollectionBase& Source);

  // --- clearing ---
  // Validates first: a new properties object requires both styles and PageInfo.
  void Clear(bool styles, bool PageInfo, TVoRTFProps* NewRTFProps = nullptr);

  // --- special text and character sets ---
  TCharacterAttr& SpecialTextAttr(TVoSpecialCharacterAttrKind kind);
  TVoCharAttr& DefaultAttr() noexcept { return FDefaultAttr; }
  TVoCharAttr& ANSITextAttr() noexcept { return FANSITextAttr; }
  std::uint32_t DefaultAttrIndex() const;
  std::uint32_t ANSITextAttrIndex() const;

  // --- format options and settings ---
  TVoFormatOptions FFormatOptions = voDefaultFormatOptions;
  TVoFormatOptionsEx FFormatOptionsEx = voDefaultFormatOptionsEx;
  TVoFormatOptionsEx2 FFormatOptionsEx2 = voDefaultFormatOptionsEx2;
  TVoFormatOptionsEx3 FFormatOptionsEx3 = voDefaultFormatOptionsEx3;
  TVoObjectWriteMode FWriteObjectMode = TVoObjectWriteMode::wobRTF;
  std::int32_t FTextBoxPadding = 48;
  std::int32_t FKeepOutlineWithNextLines = 2;
  bool FRTLParagraphsAlwaysRightAligned = true;
  std::int32_t FEngineParameter = 100;
  std::int32_t FCurrentPaintPage = -1;
  std::int32_t FPageStartNumber = 1;
  std::int32_t FMaxParLength = 0;
  // Height of the last page's footer as layout measured it; reset when no such footer exists.
  std::int32_t FLastPageFooterHeight = 0;
  bool FInsertTextIntoOneCell = false;
  bool FInsertTextIntoNewRow = false;
  bool FAsWebpage = false;
  std::u16string FLastLoadPath, FLastFileName;
  std::u16string FDefaultFont = u"Arial";
  bool Modified() const noexcept { return FModified; }
  void SetModified(bool v) noexcept { FModified = v; }

  // --- numbering with this document's options ---
  // The numbering options its format option sets give.
  TVoNumberingOptions NumberingOptions() const override;
  // The properties object's numbering collection; nullptr when it has none of that class.
  TVoRTFNumberStyleCollection* NumberStyles() const;
  // The number style and level of a holder (GetNumberStyleEx) under this document's options.
  TVoTextStyle* GetNumberStyleEx(const TVoTextStyle& holder, int& numlevel, bool& SkipNumber) const;
  void SetNumberingLevel(TVoTextStyle& holder, int Value);
  std::u16string GetNumberText(const TParagraph& par, TVoTextStyle*& NumberStyle, bool IgnoreUsePrev) const;
  // Recomputes the numbers of the block from the top-level ancestor of startpar (the first
  // paragraph when nullptr) on.
  void RenumberText(TVoRTFDataBlock& block, TParagraph* startpar = nullptr);

  // --- class names of embedded objects (index ↔ name) ---
  int GetAClassNr(std::u16string_view ClassName);  // added when new
  std::u16string GetAClassName(int Nr) const;      // "" out of range

  // --- object environment ---
  TVoObjectEnv& TextObjects() noexcept { return FTextObjects; }
  // The list that owns this document's embedded objects: its own, or the properties
  // object's shared list under vofStoreVoObjectsInRTFDataProps. Never nullptr.
  TVoObjectOwnerList* ObjectOwnerList() override;
  // Asks OnTextObjectLoadStream (see SetOnTextObjectLoadStream) for data kept outside.
  bool OnTextObjectLoadStream(TVoObject& obj, platform::ByteStream& data) override;
  // The object classes of the format registry the document is used with (loading sets it when
  // none is set); the registry must outlive the document.
  const TVoObjectClassRegistry* ObjectClasses() const override { return FObjectClasses; }
  void SetObjectClasses(const TVoObjectClassRegistry* classes) noexcept { FObjectClasses = classes; }
  TVoObjectOwnerList& ReferencedObjects() noexcept { return FReferencedObjects; }

  // --- seams ---
  void SetCursor(IVoDocumentCursor* cursor) noexcept { FCursor = cursor; }
  IVoDocumentCursor* Cursor() const noexcept { return FCursor; }
  void SetUndoRecorder(IVoUndoRecorder* rec) noexcept { FUndoRecorder = rec; }
  void SetPageSectionLookup(const IVoPageSectionLookup* lookup) noexcept { FPageLookup = lookup; }
  void SetReaderFactory(IVoReaderFactory* factory) noexcept { FReaderFactory = factory; }
  IVoReaderFactory* ReaderFactory() const noexcept { return FReaderFactory; }
  // The properties object that objects shared under vofStoreVoObjectsInRTFDataProps live in
  // (one per properties object; set by whoever owns it).
  void SetSharedObjectList(TVoObjectOwnerList* list) noexcept { FSharedObjects = list; }

  // --- hooks ---
  // Proposes a header/footer for a page; UseThis takes it over.
  std::function<void(TVoRTFDataCollectionBase& Sender, TParagraph* Par, std::int32_t posinpar, std::int32_t pagenr,
                     TVoPagePropertyKind Kind, bool& IsLastPage, bool& UseThis, TVoRTFDataBlock*& SpecialText)>
      OnGetSpecialText;
  std::function<void(TVoRTFDataCollectionBase& Sender, int Code, std::u16string_view Text)> OnStatus;
  std::function<void(TVoRTFDataCollectionBase& Sender, TVoRTFDataBlock& Block)> BeforeLoadFromStream;
  std::function<void(TVoRTFDataCollectionBase& Sender, TVoRTFDataBlock& Block)> AfterLoadFromStream;
  std::function<void(TVoRTFDataCollectionBase& Sender, const TVoRTFDataBlock& Block)> BeforeSaveToStream;
  // The cursor is about to make `Block` the current block; Allow = false refuses.
  std::function<void(TVoRTFDataCollectionBase& Sender, TVoRTFDataBlock& Block, bool& Allow)> BeforeEditRTFBlock;
  // A paragraph inside a text box changed (held back while the block locks it for that box).
  std::function<void(TVoRTFDataCollectionBase& Sender, TParagraph& Par, TParagraph& TextBox)> AfterChangeTextBoxPar;
  // Hyphenation points of one word of `Par`: up to 16 entries, each the number of characters
  // of the word before a break, and their count.
  using TSpellCheckHyphen = std::array<std::int32_t, 16>;
  std::function<void(TVoRTFDataCollectionBase& Sender, TParagraph& Par, std::int32_t wordstart,
                     std::int32_t wordlength, TSpellCheckHyphen& hypen, std::int32_t& hyphencount)>
      OnHyphenate;
  // Layout asks whether a table (or one row) is kept on one page.
  std::function<void(TVoRTFDataCollectionBase& RTFData, TParagraph& tablepar, bool& KeepTogether)> BeforeFormatTable;
  std::function<void(TVoRTFDataCollectionBase& RTFData, TParagraph& tablerow, bool& KeepRowTogether)>
      BeforeFormatTableRow;
  // Data of an embedded object kept outside the document under obj.FStreamName: write it into
  // `data` and return true. (The hook is held apart from the virtual of the same name.)
  using TVoTextObjectLoadStreamEvent =
      std::function<bool(TVoRTFDataCollectionBase& Sender, TVoObject& Obj, platform::ByteStream& Data)>;
  void SetOnTextObjectLoadStream(TVoTextObjectLoadStreamEvent ev) { FOnTextObjectLoadStream = std::move(ev); }

  // --- IVoRTFDocument ---
  void UndoBufferSaveTo(TVoTextStyle* aStyle, TVoUndoType Typ, TVoUndoKind Kind, int posinpar = -1,
                        bool SaveInRedoBuffer = false) override;
  void BroadcastToEngines(int id, std::intptr_t param) override { BroadcastToEngines(id, param, nullptr); }
  void ReformatAll() override { ReformatAll(false); }
  bool HasText() const override;
  bool HasOption(TVoModelOption option) const override;
  int DefaultTabStop() const override;
  std::uint32_t DefaultCharAttrIndex() const override { return ANSITextAttrIndex(); }

  // --- IVoSectionOwner ---
  const TVoRTFProps* SectionRTFProps() const override { return FRTFProps; }

  // Paragraph-level options the blocks answer for their paragraphs.
  bool HasParOption(TVoParFormatOption option) const;
  // Text area width of the document's page in twips.
  int TextAreaWidthTwips() const;

private:
  friend class TVoRTFDataBlock;

  void Init();
  void InitSpecialTextAttr();
  void AttachProps(TVoRTFProps& props);
  void DetachProps();
  // Removes the block from the list (engines told, cursor moved) and frees it.
  void FreeBlock(std::size_t index);
  void BlockCreated(TVoRTFDataBlock& block, bool reformat);
  void ClearSectionsAndObjects();
  void Deliver(int Code, std::intptr_t param, IVoRTFEngine* ExceptFor);

  std::unique_ptr<TVoRTFPropsOwner> FOwnRTFEngineProps;
  TVoRTFProps* FRTFProps = nullptr;
  std::vector<std::unique_ptr<TVoRTFDataBlock>> FBlocks;
  TVoRTFDataBlock* FBody = nullptr;
  std::vector<IVoRTFEngine*> FRTFEngines;
  int FUpdateDataLock = 0;
  bool FPendingRepaint = false;
  bool FPendingReformat = false;
  bool FInRepaint = false;
  bool FNeedReformat = true;
  bool FModified = false;
  bool FInTransaction = false;
  std::int32_t FTransactionID = 0;
  std::int32_t FLastSectionID = 0;
  TVoCharAttr FDefaultAttr, FANSITextAttr;
  std::array<TCharacterAttr, voSpecialTextKinds> FASpecialTextAttr;
  std::vector<std::u16string> FAClasses;
  std::unique_ptr<TTextHeader> FHeader;
  // Locked: writes through it go to the header.
  std::unique_ptr<TVoRTFSectionProps> FTempSectProps;
  std::vector<std::unique_ptr<TVoRTFSectionProps>> FSectionProperties;
  std::unique_ptr<TVoRTFExtraDataCollection> FRTFVariables;
  TVoLabelDef FLabelDef;
  TVoObjectOwnerList FReferencedObjects;
  TVoObjectOwnerList* FSharedObjects = nullptr;
  const TVoObjectClassRegistry* FObjectClasses = nullptr;
  TVoObjectEnv FTextObjects{*this};
  IVoDocumentCursor* FCursor = nullptr;
  IVoUndoRecorder* FUndoRecorder = nullptr;
  const IVoPageSectionLookup* FPageLookup = nullptr;
  IVoReaderFactory* FReaderFactory = nullptr;
  TVoTextObjectLoadStreamEvent FOnTextObjectLoadStream;
  std::uint32_t FPropsSlot = 0;
  bool FInFormatterCall = false;
};

}  // namespace folion::wp
