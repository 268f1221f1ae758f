/*
 * Implements the document side of the text model. It owns the blocks, the properties it attaches
 * to, the header and section settings, and the list of attached engines. New blocks are created
 * through Get or Append and announced to the engines. The body is cached in FBody and kept single
 * by Append and SetBlockKind. Every removal goes through FreeBlock, so engines, the cursor and the
 * body cache let go first. Reformat and repaint broadcasts are held back between BeginUpdateData
 * and EndUpdateData. Blocks made during a transaction carry its ID, so commit or rollback can free
 * them.
 */
#include "wp/model/document/DataCollection.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/core/Assert.h"
#include "platform/core/ScopeGuard.h"
#include "platform/text/CaseMapping.h"

#include <algorithm>

namespace folion::wp {

// --- owned properties ---

TVoRTFPropsOwner::TVoRTFPropsOwner() : FProps(std::make_unique<TVoRTFProps>()) {
  // Both style collections are built on the properties object and registered with it before Init,
  // so Init already sees the style lists.
  FParStyles = std::make_unique<TVoRTFStyleCollection>(*FProps);
  FNumStyles = std::make_unique<TVoRTFNumberStyleCollection>(*FProps);
  FProps->SetParStyles(FParStyles.get());
  FProps->SetNumStyles(FNumStyles.get());
  FProps->Init();
}

// The collections are unregistered before they are freed, so the properties object never points at
// freed style lists. They are destroyed in the reverse order of their creation.
TVoRTFPropsOwner::~TVoRTFPropsOwner() {
  FProps->SetParStyles(nullptr);
  FProps->SetNumStyles(nullptr);
  FNumStyles.reset();
  FParStyles.reset();
}

TVoRTFStyleCollection& TVoRTFPropsOwner::ParStyles() noexcept { return *FParStyles; }
TVoRTFNumberStyleCollection& TVoRTFPropsOwner::NumStyles() noexcept { return *FNumStyles; }

// --- life ---

TVoRTFDataCollectionBase::TVoRTFDataCollectionBase() : FOwnRTFEngineProps(std::make_unique<TVoRTFPropsOwner>()) {
  // This constructor owns its properties through the owner object. The one below attaches to
  // properties supplied by the caller. Both attach first and then call Init.
  AttachProps(FOwnRTFEngineProps->Props());
  Init();
}

TVoRTFDataCollectionBase::TVoRTFDataCollectionBase(TVoRTFProps& props) {
  AttachProps(props);
  Init();
}

void TVoRTFDataCollectionBase::Init() {
  FReferencedObjects.SetDocument(this);
  // The header is created and cleared first, because the section settings and the label definition
  // are built on it.
  FHeader = std::make_unique<TTextHeader>(this);
  FHeader->Clear();
  FTempSectProps = std::make_unique<TVoRTFSectionProps>(FHeader.get(), this, 0);
  FTempSectProps->FLocked = true;
  FRTFVariables = std::make_unique<TVoRTFExtraDataCollection>(this);
  FLabelDef.SetOwner(this, FHeader.get());
  InitSpecialTextAttr();
}

TVoRTFDataCollectionBase::~TVoRTFDataCollectionBase() {
  // Blocks first: their paragraphs refer to the properties object.
  FBody = nullptr;
  FBlocks.clear();
  FTextObjects.Clear();
  FSectionProperties.clear();
  DetachProps();
}

void TVoRTFDataCollectionBase::AttachProps(TVoRTFProps& props) {
  FRTFProps = &props;
  // The returned slot is kept for the whole time the document stays attached to these properties.
  FPropsSlot = props.AttachRTFData(*this);
}

void TVoRTFDataCollectionBase::DetachProps() {
  if (FRTFProps) FRTFProps->DetachRTFData(*this);
  FRTFProps = nullptr;
}

// --- blocks ---

TVoRTFDataBlock* TVoRTFDataCollectionBase::Items(int Index) const {
  // An index out of range gives nullptr, so the last block's NextBlock ends the chain.
  return Index >= 0 && Index < Count() ? FBlocks[static_cast<std::size_t>(Index)].get() : nullptr;
}

int TVoRTFDataCollectionBase::IndexOf(const TVoRTFDataBlock* block) const {
  for (std::size_t i = 0; i < FBlocks.size(); ++i)
    if (FBlocks[i].get() == block) return static_cast<int>(i);
  return -1;
}

namespace {
bool nameMatches(std::u16string_view pattern, const std::u16string& name) {
  // Example: "FOOT_3" against "foot_3" takes the ASCII path, folds A to Z by adding 32, and
  // matches. "#1" against "#12" fails on length alone. Any non-ASCII character sends both strings
  // to Unicode case folding.
  if (pattern == u"*") return true;
  // Block names are mostly ASCII ("#12", "FOOT_3"): settle those without the Unicode folding,
  // which layout would otherwise pay once per block for every page.
  bool ascii = true;
  for (char16_t c : pattern) ascii = ascii && c < 0x80;
  for (char16_t c : name) ascii = ascii && c < 0x80;
  if (!ascii) return platform::equalsIgnoreCase(pattern, name);
  if (pattern.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t a = pattern[i], b = name[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
    if (a != b) return false;
  }
  return true;
}
}  // namespace

TVoRTFDataBlock* TVoRTFDataCollectionBase::Find(TVoPagePropertyKind Kind, TVoPagePropertyRange Range,
                                                std::u16string_view Name, std::int32_t UsedForSectionID) {
  for (auto& b : FBlocks) {
    // Kind and section ID must always match. A body ignores the range. The first match in list
    // order wins.
    if (b->FKind != Kind || b->FUsedForSectionID != UsedForSectionID) continue;
    if (Kind != TVoPagePropertyKind::voIsBody && b->FRange != Range) continue;
    if (nameMatches(Name, b->FName)) return b.get();
  }
  // A lookup for the last-page footer that finds nothing also resets FLastPageFooterHeight to 0.
  if (Kind == TVoPagePropertyKind::voIsFooter && Range == TVoPagePropertyRange::voraOnLastPage)
    FLastPageFooterHeight = 0;
  return nullptr;
}

TVoRTFDataBlock* TVoRTFDataCollectionBase::FindAny(TVoPagePropertyKinds Kinds, TVoPagePropertyRanges Ranges) const {
  // Only kind and range are checked; name and section are not.
  for (auto& b : FBlocks)
    if (Kinds.contains(b->FKind) && Ranges.contains(b->FRange)) return b.get();
  return nullptr;
}

TVoRTFDataBlock* TVoRTFDataCollectionBase::FindAnyName(std::u16string_view aName) const {
  // Matches by name case-insensitively, for any kind and any section.
  for (auto& b : FBlocks)
    if (platform::equalsIgnoreCase(aName, b->FName)) return b.get();
  return nullptr;
}

TVoRTFDataBlock* TVoRTFDataCollectionBase::FindItemID(std::int32_t ID) const {
  for (auto& b : FBlocks)
    if (b->FID == ID) return b.get();
  return nullptr;
}

TVoRTFDataBlock& TVoRTFDataCollectionBase::Get(TVoPagePropertyKind Kind, TVoPagePropertyRange Range,
                                               std::u16string_view Name, std::int32_t SectionID) {
  // An empty name only matches blocks with an empty name, because the ASCII path compares lengths.
  if (TVoRTFDataBlock* b = Find(Kind, Range, Name.empty() ? std::u16string_view(u"") : Name, SectionID)) return *b;
  return Append(Kind, Range, Name, SectionID);
}

TVoRTFDataBlock& TVoRTFDataCollectionBase::Append(TVoPagePropertyKind Kind, TVoPagePropertyRange Range,
                                                  std::u16string_view Name, std::int32_t SectionID) {
  // Appending a body deletes the cached body first. A body that is not cached as FBody is left in
  // place.
  if (Kind == TVoPagePropertyKind::voIsBody && FBody) {
    TVoRTFDataBlock* old = FBody;
    DeleteRTFData(old);
  }
  auto block = std::make_unique<TVoRTFDataBlock>(*this);
  block->FKind = Kind;
  // A body is always placed on all pages, whatever range is passed.
  block->FRange = Kind == TVoPagePropertyKind::voIsBody ? TVoPagePropertyRange::voraOnAllPages : Range;
  block->FName = std::u16string(Name);
  block->FUsedForSectionID = SectionID;
  // Blocks created inside a transaction carry its ID, which is what commit and rollback select on.
  block->FTransactionID = FInTransaction ? FTransactionID : 0;
  TVoRTFDataBlock& ref = *block;
  FBlocks.push_back(std::move(block));
  // Only an unnamed body becomes the cached FBody.
  if (Kind == TVoPagePropertyKind::voIsBody && ref.FName.empty()) FBody = &ref;
  BlockCreated(ref, true);
  return ref;
}

void TVoRTFDataCollectionBase::BlockCreated(TVoRTFDataBlock& block, bool reformat) {
  // Engines always hear about a new block. The reformat depends on the flag and on not being
  // inside a formatter call.
  BroadcastToEngines(voMsgBlockAddedOrCleared, reinterpret_cast<std::intptr_t>(&block), nullptr);
  // Layout asking for a page's header must not schedule another full reformat of itself.
  if (reformat && !FInFormatterCall) {
    FNeedReformat = true;
    BroadcastToEngines(voMsgReformat, 0, nullptr);
  }
}

void TVoRTFDataCollectionBase::FreeBlock(std::size_t index) {
  // A copy of the engine list is iterated, because RemoveRTFData may detach an engine. The body
  // cache is cleared before the cursor is moved, so a cursor on a freed body block gets nullptr as
  // its replacement.
  TVoRTFDataBlock* block = FBlocks[index].get();
  // Engines and cursor let go before the block disappears.
  for (IVoRTFEngine* e : std::vector<IVoRTFEngine*>(FRTFEngines)) e->RemoveRTFData(*block);
  if (FBody == block) FBody = nullptr;
  if (FCursor && FCursor->CurrentBlock() == block) FCursor->DropBlock(*block, FBody);
  // The block is moved out before the erase, so it is destroyed only after it has left the list
  // and IndexOf no longer finds it.
  std::unique_ptr<TVoRTFDataBlock> owned = std::move(FBlocks[index]);
  FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(index));
  owned.reset();
}

void TVoRTFDataCollectionBase::DeleteRTFData(TVoRTFDataBlock*& RTFData) {
  if (!RTFData) return;
  const int i = IndexOf(RTFData);
  VO_ASSERT(i >= 0, "DeleteRTFData: the block belongs to another document");
  // The caller's pointer is set to null before the block is freed.
  RTFData = nullptr;
  FreeBlock(static_cast<std::size_t>(i));
  FModified = true;
}

// Each pass searches again from the start with the pattern "*" and deletes one match. The loop
// ends when no block of that kind, range and section is left.
void TVoRTFDataCollectionBase::DeleteText(TVoPagePropertyKind Kind, TVoPagePropertyRange Range,
                                          std::int32_t UsedForSectionID) {
  while (TVoRTFDataBlock* b = Find(Kind, Range, u"*", UsedForSectionID)) DeleteRTFData(b);
}

void TVoRTFDataCollectionBase::DeleteTexts(std::int32_t UsedForSectionID) {
  // The loop runs backwards, so erasing index i does not shift any index still to be visited.
  for (std::size_t i = FBlocks.size(); i-- > 0;) {
    const TVoRTFDataBlock& b = *FBlocks[i];
    if (b.FUsedForSectionID == UsedForSectionID &&
        (b.FKind == TVoPagePropertyKind::voIsHeader || b.FKind == TVoPagePropertyKind::voIsFooter))
      FreeBlock(i);
  }
}

// Turning a block into the body frees every other body that is cached or unnamed. Named bodies
// survive. The range is forced to all pages. Turning the cached body into another kind clears the
// cache.
void TVoRTFDataCollectionBase::SetBlockKind(TVoRTFDataBlock& block, TVoPagePropertyKind Kind) {
  if (block.FKind == Kind) return;
  if (Kind == TVoPagePropertyKind::voIsBody) {
    // Only one body: the old one goes, so the cache never names a freed block.
    for (std::size_t i = FBlocks.size(); i-- > 0;) {
      const TVoRTFDataBlock& b = *FBlocks[i];
      if (&b != &block && b.FKind == TVoPagePropertyKind::voIsBody && (&b == FBody || b.FName.empty())) FreeBlock(i);
    }
    block.FKind = Kind;
    block.FRange = TVoPagePropertyRange::voraOnAllPages;
    if (block.FName.empty()) FBody = &block;
  } else {
    if (FBody == &block) FBody = nullptr;
    block.FKind = Kind;
  }
  FModified = true;
}

TVoRTFDataBlock& TVoRTFDataCollectionBase::SelectBody() {
  if (FBody) return *FBody;
  // Falls back to the first body of section 0 with any name, but caches it only when it is unnamed
  // and on all pages. If none exists, an unnamed body is appended.
  if (TVoRTFDataBlock* b = Find(TVoPagePropertyKind::voIsBody, TVoPagePropertyRange::voraOnAllPages, u"*", 0)) {
    if (b->FName.empty() && b->FRange == TVoPagePropertyRange::voraOnAllPages) FBody = b;
    return *b;
  }
  return Append(TVoPagePropertyKind::voIsBody, TVoPagePropertyRange::voraOnAllPages, u"", 0);
}

// Creates the body and its first paragraph when they are missing. FirstBodyPar below never creates
// anything and gives nullptr when no body is cached.
TParagraph* TVoRTFDataCollectionBase::FirstPar() { return SelectBody().EnsureFirstPar(); }

TParagraph* TVoRTFDataCollectionBase::FirstBodyPar() const { return FBody ? FBody->FirstPar() : nullptr; }

bool TVoRTFDataCollectionBase::Empty() const {
  // Every block is tested with whitespace and empty paragraphs both ignored.
  for (auto& b : FBlocks)
    if (!b->IsEmpty(true, true)) return false;
  return true;
}

std::u16string TVoRTFDataCollectionBase::UniqueName(std::u16string_view PreStr) const {
  // Example: PreStr "FOOT_" tries "FOOT_1", then "FOOT_2", and so on until no block has that name,
  // compared case-insensitively. There are finitely many blocks, so the loop ends.
  for (std::size_t n = 1;; ++n) {
    std::u16string name(PreStr);
    for (char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
    if (!FindAnyName(name)) return name;
  }
}

bool TVoRTFDataCollectionBase::HasText() const {
  // Only asks whether any block has a paragraph chain; a chain of empty paragraphs still counts.
  for (auto& b : FBlocks)
    if (b->FirstPar()) return true;
  return false;
}

// --- engines and notifications ---

void TVoRTFDataCollectionBase::SetRTFEngine(IVoRTFEngine& Engine, bool Attach) {
  // Attaching twice or detaching an engine that is not attached has no effect.
  auto it = std::find(FRTFEngines.begin(), FRTFEngines.end(), &Engine);
  if (Attach) {
    if (it == FRTFEngines.end()) FRTFEngines.push_back(&Engine);
  } else if (it != FRTFEngines.end()) {
    FRTFEngines.erase(it);
  }
}

void TVoRTFDataCollectionBase::Deliver(int Code, std::intptr_t param, IVoRTFEngine* ExceptFor) {
  // A handler may attach or detach engines; deliver to those attached when the call started
  // and still attached when their turn comes.
  const std::vector<IVoRTFEngine*> engines = FRTFEngines;
  for (IVoRTFEngine* e : engines) {
    if (e == ExceptFor) continue;
    if (std::find(FRTFEngines.begin(), FRTFEngines.end(), e) == FRTFEngines.end()) continue;
    e->BroadcastMsg(Code, param);
  }
}

void TVoRTFDataCollectionBase::BroadcastToEngines(int Code, std::intptr_t param, IVoRTFEngine* ExceptFor) {
  const bool repaintOrReformat = Code == VoBROADCAST_REPAINT || Code == voMsgReformat;
  // While an update lock is held, repaint and reformat are only recorded as pending. All other
  // codes are delivered at once.
  if (repaintOrReformat && FUpdateDataLock > 0) {
    if (Code == voMsgReformat) FPendingReformat = true;
    else FPendingRepaint = true;
    return;
  }
  if (Code == VoBROADCAST_REPAINT) {
    // A repaint requested while one is being delivered would only repeat it.
    if (FInRepaint) return;
    ValueRestorer<bool> guard(FInRepaint, true);
    Deliver(Code, param, ExceptFor);
    return;
  }
  Deliver(Code, param, ExceptFor);
}

void TVoRTFDataCollectionBase::ReformatAll(bool InititializeAll) {
  FNeedReformat = true;
  // Every block is marked as well as the document, then a reformat (with initialisation if asked)
  // is sent, followed by a repaint.
  for (auto& b : FBlocks) b->FNeedReformat = true;
  BroadcastToEngines(InititializeAll ? voMsgReformatAndInit : voMsgReformat, 0, nullptr);
  BroadcastToEngines(VoBROADCAST_REPAINT, 0, nullptr);
}

void TVoRTFDataCollectionBase::BeginUpdateData() { ++FUpdateDataLock; }

void TVoRTFDataCollectionBase::EndUpdateData() {
  // An EndUpdateData without a matching Begin is ignored. Nested pairs only count down.
  if (FUpdateDataLock <= 0) return;
  if (--FUpdateDataLock > 0) return;
  // On the outermost End the pending flags are discarded, and a reformat and a repaint are always
  // sent, even if nothing was held back.
  FPendingReformat = FPendingRepaint = false;
  FNeedReformat = true;
  BroadcastToEngines(voMsgReformat, 0, nullptr);
  BroadcastToEngines(VoBROADCAST_REPAINT, 0, nullptr);
}

void TVoRTFDataCollectionBase::StatusMsg(int Code, std::u16string_view Text) {
  if (OnStatus) OnStatus(*this, Code, Text);
}

// --- transactions ---

void TVoRTFDataCollectionBase::TransactionStart() {
  FInTransaction = true;
  // The ID grows on every start, so blocks from earlier transactions never match the current one.
  ++FTransactionID;
}

void TVoRTFDataCollectionBase::TransactionCommit(bool DeleteOldHeaderFooter, bool DeleteNewHeaderFooter) {
  const std::int32_t id = FTransactionID;
  for (std::size_t i = FBlocks.size(); i-- > 0;) {
    const TVoRTFDataBlock& b = *FBlocks[i];
    if (b.FKind != TVoPagePropertyKind::voIsHeader && b.FKind != TVoPagePropertyKind::voIsFooter) continue;
    if (!b.FName.empty()) continue;
    // Example: Commit(true, false) frees the unnamed headers and footers that existed before the
    // transaction and keeps those created in it. Outside a transaction every block counts as old.
    const bool isNew = FInTransaction && b.FTransactionID == id;
    if ((isNew && DeleteNewHeaderFooter) || (!isNew && DeleteOldHeaderFooter)) FreeBlock(i);
  }
  // The tags are cleared so that later commits and rollbacks treat these blocks as old.
  for (auto& b : FBlocks)
    if (b->FTransactionID == id) b->FTransactionID = 0;
  FInTransaction = false;
}

void TVoRTFDataCollectionBase::TransactionRollback() {
  if (!FInTransaction) return;
  const std::int32_t id = FTransactionID;
  // Every block created in the transaction is freed, whatever its kind or name.
  for (std::size_t i = FBlocks.size(); i-- > 0;)
    if (FBlocks[i]->FTransactionID == id) FreeBlock(i);
  FInTransaction = false;
}

// --- class names ---

int TVoRTFDataCollectionBase::GetAClassNr(std::u16string_view ClassName) {
  // Linear, case-sensitive search. An unknown name is appended, and its index becomes its number
  // from then on.
  for (std::size_t i = 0; i < FAClasses.size(); ++i)
    if (FAClasses[i] == ClassName) return static_cast<int>(i);
  FAClasses.emplace_back(ClassName);
  return static_cast<int>(FAClasses.size() - 1);
}

std::u16string TVoRTFDataCollectionBase::GetAClassName(int Nr) const {
  // A number out of range gives an empty name.
  return Nr >= 0 && static_cast<std::size_t>(Nr) < FAClasses.size() ? FAClasses[static_cast<std::size_t>(Nr)]
                                                                     : std::u16string();
}

// --- objects ---

TVoObjectOwnerList* TVoRTFDataCollectionBase::ObjectOwnerList() {
  // The shared list is used only when the option is set and a shared list is present; otherwise
  // the document's own list is used.
  if (FFormatOptionsEx.contains(TVoFormatOptionEx::vofStoreVoObjectsInRTFDataProps) && FSharedObjects)
    return FSharedObjects;
  return &FReferencedObjects;
}

bool TVoRTFDataCollectionBase::OnTextObjectLoadStream(TVoObject& obj, platform::ByteStream& data) {
  // Reports false when no handler is set.
  return FOnTextObjectLoadStream && FOnTextObjectLoadStream(*this, obj, data);
}

// --- seams ---

void TVoRTFDataCollectionBase::UndoBufferSaveTo(TVoTextStyle* aStyle, TVoUndoType Typ, TVoUndoKind Kind,
                                                int posinpar, bool SaveInRedoBuffer) {
  // Without a recorder, every undo request is dropped.
  if (FUndoRecorder) FUndoRecorder->UndoBufferSaveTo(aStyle, Typ, Kind, posinpar, SaveInRedoBuffer);
}

bool TVoRTFDataCollectionBase::HasOption(TVoModelOption option) const {
  switch (option) {
    case TVoModelOption::voDontInheritCellAttr:
      return FFormatOptionsEx.contains(TVoFormatOptionEx::voDontInheritCellAttr);
    case TVoModelOption::voUseDIVTree: return FFormatOptionsEx2.contains(TVoFormatOptionEx2::voUseDIVTree);
    case TVoModelOption::voDontUseSPANStyles:
      return FFormatOptionsEx.contains(TVoFormatOptionEx::voDontUseSPANStyles);
    // This option always reports false here.
    case TVoModelOption::voDontUseNumberIndents: return false;
    case TVoModelOption::voAllColorsAreBlack: return FRTFProps && FRTFProps->FAllColorsAreBlack;
  }
  return false;
}

bool TVoRTFDataCollectionBase::HasParOption(TVoParFormatOption option) const {
  switch (option) {
    case TVoParFormatOption::vofDontCombineDifferentStylePars:
      return FFormatOptionsEx.contains(TVoFormatOptionEx::vofDontCombineDifferentStylePars);
    case TVoParFormatOption::voAlwaysContinueBorderAfterCR:
      return FFormatOptionsEx.contains(TVoFormatOptionEx::voAlwaysContinueBorderAfterCR);
    case TVoParFormatOption::voAlwaysContinueShadingAfterCR:
      return FFormatOptionsEx2.contains(TVoFormatOptionEx2::voAlwaysContinueShadingAfterCR);
    case TVoParFormatOption::voCopyNumberSettingsFromStyleOnEnter:
      return FFormatOptionsEx3.contains(TVoFormatOptionEx3::voCopyNumberSettingsFromStyleOnEnter);
    case TVoParFormatOption::voNoDefaultParStyles:
      return FFormatOptionsEx.contains(TVoFormatOptionEx::voNoDefaultParStyles);
    case TVoParFormatOption::vofHideParagraphWithHiddenText:
      return FFormatOptionsEx2.contains(TVoFormatOptionEx2::vofHideParagraphWithHiddenText);
  }
  return false;
}

// Falls back to 720 twips when there is no header.
int TVoRTFDataCollectionBase::DefaultTabStop() const { return FHeader ? FHeader->DefaultTabstop() : 720; }

int TVoRTFDataCollectionBase::TextAreaWidthTwips() const {
  if (!FHeader) return 0;
  // Example: a page 12240 wide with margins of 1800 on each side gives 8640, unless that is below
  // voMinTextAreaTwips.
  return std::max(FHeader->PageWidth() - FHeader->LeftMargin() - FHeader->RightMargin(),
                  TVoRTFSectionProps::voMinTextAreaTwips);
}

std::uint32_t TVoRTFDataCollectionBase::DefaultAttrIndex() const {
  // The default attribute's index in the properties' attribute list, which EnsureFirstPar gives to
  // a new body paragraph.
  return FRTFProps->Attributes().GetIndex(FDefaultAttr);
}

std::uint32_t TVoRTFDataCollectionBase::ANSITextAttrIndex() const {
  return FRTFProps->Attributes().GetIndex(FANSITextAttr);
}

}  // namespace folion::wp
