/*
 * Implements a document's text flow. The block owns a singly linked chain of top-level paragraphs
 * through a raw head pointer, and keeps a cached last paragraph that it checks and rebuilds on
 * demand. The paragraph tree calls back through the IVoParagraphBlock methods here, which pass
 * each request on to the owning collection: cursor, styles, options, engine broadcasts and
 * text-box hooks. Text markers are registered by pointer and reset whenever the paragraph they
 * point into is unlinked or cleared. Anything that changes the chain sets FModified and usually
 * FNeedReformat.
 */
#include "wp/model/document/DataBlock.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/document/DataContents.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/styles/StyleElement.h"
#include "wp/model/textobjects/TextObj.h"

#include <algorithm>

namespace folion::wp {

// fetch_add returns the previous value, so with the +1 the first block gets ID 1 and IDs are
// unique within the process. Relaxed ordering is enough because only uniqueness matters.
std::atomic<std::int32_t> TVoRTFDataBlock::sNextID{0};

TVoRTFDataBlock::TVoRTFDataBlock(TVoRTFDataCollectionBase& owner)
    : FDataCollection(owner), FText(std::make_unique<TVoRTFDataContents>(*this)),
      FID(sNextID.fetch_add(1, std::memory_order_relaxed) + 1) {}

TVoRTFDataBlock::~TVoRTFDataBlock() {
  // The chain is taken out of the block before it is freed, so FirstPar and LastPar no longer name
  // any paragraph while FreeChain releases it.
  TParagraph* f = FFirstPar;
  FFirstPar = nullptr;
  FLastPar = nullptr;
  TParagraph::FreeChain(f);
}

TVoRTFProps& TVoRTFDataBlock::RTFProps() const noexcept { return FDataCollection.RTFProps(); }

void TVoRTFDataBlock::SetKind(TVoPagePropertyKind kind) { FDataCollection.SetBlockKind(*this, kind); }

// --- paragraphs ---

TParagraph* TVoRTFDataBlock::EnsureFirstPar() {
  // A new first paragraph gets the default character attribute and the default style only in a
  // body block. DefaultStyle returns 0 when there are no styles, so the style is set only when a
  // real default ID above 0 exists.
  if (FFirstPar) return FFirstPar;
  auto par = std::make_unique<TParagraph>(RTFProps(), this);
  if (FKind == TVoPagePropertyKind::voIsBody) {
    par->SetLoadedCharAttr(FDataCollection.DefaultAttrIndex());
    if (!HasParOption(TVoParFormatOption::voNoDefaultParStyles)) {
      const int def = DefaultStyle();
      if (def > 0) par->FStyle = def;
    }
  }
  FFirstPar = par.release();
  FLastPar = FFirstPar;
  FModified = true;
  return FFirstPar;
}

TParagraph* TVoRTFDataBlock::LastPar() const {
  if (!FFirstPar) return nullptr;
  // The cache is used only while it still belongs to this block, is top level and has no next
  // sibling. Otherwise the sibling walk from the first paragraph rebuilds it. This is why LastPar
  // is const while FLastPar is mutable.
  if (FLastPar && FLastPar->Block() == this && !FLastPar->ParentPar() && !FLastPar->NextPar()) return FLastPar;
  FLastPar = FFirstPar->LastSibling();
  return FLastPar;
}

TParagraph* TVoRTFDataBlock::AppendNewPar() {
  return AppendPar(std::make_unique<TParagraph>(RTFProps(), this));
}

TParagraph* TVoRTFDataBlock::AppendPar(std::unique_ptr<TParagraph> par) {
  VO_ASSERT(par != nullptr, "AppendPar without a paragraph");
  TParagraph* raw = par.get();
  if (!FFirstPar) {
    // The head is linked alone; the rest of a chain follows through the linking call, which
    // hands every sibling to this block.
    std::unique_ptr<TParagraph> rest = raw->NextPar() ? raw->DetatchNextPar(this) : nullptr;
    // The head is attached to this block before it becomes FFirstPar. The rest of the chain is
    // linked back on afterwards through SetNextPar.
    raw->SetRTFData(this);
    FFirstPar = par.release();
    if (rest) raw->SetNextPar(std::move(rest));
  } else {
    // LastPar may walk the sibling chain here, because the cache can be stale.
    LastPar()->SetNextPar(std::move(par));
  }
  // The appended chain can contain several siblings, so the cache is cleared and the next LastPar
  // call recomputes it.
  FLastPar = nullptr;
  FModified = true;
  FNeedReformat = true;
  return raw;
}

// The caller becomes the owner of the whole top-level chain. Afterwards Empty() is true, and
// EnsureFirstPar would create a fresh paragraph.
std::unique_ptr<TParagraph> TVoRTFDataBlock::TakeParagraphs() {
  if (!FFirstPar) return nullptr;
  std::unique_ptr<TParagraph> chain = FFirstPar->UnlinkParagraphList();
  FFirstPar = nullptr;
  FLastPar = nullptr;
  FModified = true;
  FNeedReformat = true;
  return chain;
}

// Only the top-level siblings are counted; child paragraphs are not.
std::int32_t TVoRTFDataBlock::ParCount() const { return FFirstPar ? FFirstPar->SiblingCount() : 0; }

void TVoRTFDataBlock::Clear(bool Complete) {
  IVoDocumentCursor* cursor = FDataCollection.Cursor();
  // The cursor lets go of this block before the paragraphs it may point into are freed. It is
  // given no replacement block.
  if (cursor && cursor->CurrentBlock() == this) cursor->DropBlock(*this, nullptr);
  std::unique_ptr<TParagraph> keep;
  if (!Complete && FFirstPar) {
    keep = std::make_unique<TParagraph>(RTFProps(), this);
    int code = 0, value = 0;
    // Copies codes 1 to 59 of the old first paragraph into a new paragraph, as long as the
    // enumeration keeps returning values. Codes outside that range are dropped. Style and loaded
    // character attribute are copied separately.
    for (int i = 0; FFirstPar->_AGetVoAT_GetValue(i, code, value); ++i)
      if (code >= 1 && code <= 59) keep->ASet(code, value);
    keep->FStyle = FFirstPar->FStyle;
    keep->SetLoadedCharAttr(FFirstPar->LoadedCharAttr());
  }
  TParagraph* f = FFirstPar;
  FFirstPar = nullptr;
  FLastPar = nullptr;
  TParagraph::FreeChain(f);
  // The predicate always returns false, so no marker is removed. Each one stays registered and is
  // only reset to no paragraph and position 0.
  FMarkers.erase(std::remove_if(FMarkers.begin(), FMarkers.end(),
                                [](TVoTextMarker* m) {
                                  m->Paragraph = nullptr;
                                  m->Position = 0;
                                  return false;
                                }),
                 FMarkers.end());
  // If Complete is false, the block ends with one paragraph: either the copy made above or, when
  // the block had none, a new one from EnsureFirstPar with body defaults. If Complete is true, the
  // block is left empty.
  if (!Complete) {
    if (keep) {
      FFirstPar = keep.release();
      FLastPar = FFirstPar;
    } else {
      EnsureFirstPar();
    }
  }
  FModified = true;
  FNeedReformat = true;
  // The block's address is passed as the message parameter, the same way BlockCreated reports new
  // blocks.
  FDataCollection.BroadcastToEngines(voMsgBlockAddedOrCleared, reinterpret_cast<std::intptr_t>(this), nullptr);
}

namespace {
// Only blank, tab and line feed count as blank. Any other character, including a carriage return,
// makes the text non-empty.
bool blankText(const TParagraph& p) {
  for (std::int32_t i = 0; i < p.CharCount(); ++i) {
    const char16_t c = p.CharItem(i);
    if (c != u' ' && c != u'\t' && c != u'\n') return false;
  }
  return true;
}
bool parEmpty(const TParagraph& p, bool IgnoreWhiteSpace) {
  // A paragraph with children is never counted as empty, whatever its own text is.
  if (p.HasChildren()) return false;
  return IgnoreWhiteSpace ? blankText(p) : p.CharCount() == 0;
}
}  // namespace

bool TVoRTFDataBlock::IsEmpty(bool IgnoreWhiteSpace, bool IgnoreEmptyPars) const {
  if (!FFirstPar) return true;
  if (!parEmpty(*FFirstPar, IgnoreWhiteSpace)) return false;
  // Example: two blank paragraphs give false by default, because a second paragraph exists. With
  // IgnoreEmptyPars they give true.
  if (!IgnoreEmptyPars) return FFirstPar->NextPar() == nullptr;
  for (const TParagraph* p = FFirstPar->NextPar(); p; p = p->NextPar())
    if (!parEmpty(*p, IgnoreWhiteSpace)) return false;
  return true;
}

void TVoRTFDataBlock::AddTextMarker(TVoTextMarker& marker) {
  // Adding the same marker twice has no effect. The block only stores the pointer and never frees
  // the marker.
  if (std::find(FMarkers.begin(), FMarkers.end(), &marker) == FMarkers.end()) FMarkers.push_back(&marker);
}

void TVoRTFDataBlock::RemoveTextMarker(TVoTextMarker& marker) {
  // Removes every entry that holds this marker's address.
  FMarkers.erase(std::remove(FMarkers.begin(), FMarkers.end(), &marker), FMarkers.end());
}

// --- seams ---

IVoRTFDocument* TVoRTFDataBlock::Document() const { return &FDataCollection; }

// The width comes from the document's page settings in twips; it is not specific to this block.
int TVoRTFDataBlock::TextAreaWidth() const { return FDataCollection.TextAreaWidthTwips(); }

void TVoRTFDataBlock::SetFirstParLink(TParagraph* par) {
  // Only the raw link is replaced. The caller is responsible for the chain's ownership, and the
  // last-paragraph cache is invalidated.
  FFirstPar = par;
  FLastPar = nullptr;
}

IVoParagraphBlock* TVoRTFDataBlock::NextBlock() const {
  const int i = FDataCollection.IndexOf(this);
  // The next block in the document's list order. Items returns nullptr past the end. A block not
  // in the list gives -1 and therefore no next block.
  return i < 0 ? nullptr : FDataCollection.Items(i + 1);
}

bool TVoRTFDataBlock::HasParOption(TVoParFormatOption option) const {
  return FDataCollection.HasParOption(option);
}

void TVoRTFDataBlock::EnumTextMarkers(const std::function<void(TVoTextMarker&)>& proc) {
  for (TVoTextMarker* m : FMarkers) proc(*m);
}

void TVoRTFDataBlock::ParagraphUnlinked(TParagraph& par) {
  FLastPar = nullptr;
  // Contains covers the paragraph and what it holds, so markers inside unlinked children are reset
  // as well.
  for (TVoTextMarker* m : FMarkers)
    if (m->Paragraph && par.Contains(m->Paragraph)) {
      m->Paragraph = nullptr;
      m->Position = 0;
    }
  if (IVoDocumentCursor* c = FDataCollection.Cursor()) c->DropParagraph(par);
}

void TVoRTFDataBlock::MoveCursorRefsToParent(TParagraph& par) {
  if (IVoDocumentCursor* c = FDataCollection.Cursor()) c->MoveRefsToParent(par);
}

void TVoRTFDataBlock::TextBoxChanged(TParagraph& par, TParagraph& textBoxPar) {
  // While the hold-back count is positive, change reports are suppressed only for the one text-box
  // paragraph named in FLockTextBoxChangeEventFor. Other text boxes still reach the hook.
  if (FLockTextBoxChangeEventForCount > 0 && FLockTextBoxChangeEventFor == &textBoxPar) return;
  if (FDataCollection.AfterChangeTextBoxPar) FDataCollection.AfterChangeTextBoxPar(FDataCollection, par, textBoxPar);
}

void TVoRTFDataBlock::RenumberText(TParagraph* startpar) { FDataCollection.RenumberText(*this, startpar); }

// Returns 0 when there is no style list, when it is not the document's style collection, when the
// style is missing, or when the style names no following style. Otherwise it finds the following
// style by name.
int TVoRTFDataBlock::NextStyleOf(int styleNr) const {
  IVoParStyles* styles = RTFProps().ParStyles();
  if (!styles) return 0;
  auto* coll = dynamic_cast<TVoRTFStyleCollection*>(styles);
  TVoRTFStyleElement* e = coll ? coll->GetStyle(styleNr) : nullptr;
  if (!e) return 0;
  const std::u16string next = e->NextStyleName();
  return next.empty() ? 0 : styles->FindStyleNr(next);
}

int TVoRTFDataBlock::DefaultStyle() const {
  IVoParStyles* styles = RTFProps().ParStyles();
  if (!styles) return 0;
  // A negative default ID is clamped to 0, which EnsureFirstPar treats as no default style.
  if (auto* coll = dynamic_cast<TVoRTFStyleCollection*>(styles)) return std::max(coll->DefaultID(), 0);
  return 0;
}

TVoTextStyle* TVoRTFDataBlock::StyleElement(int styleNr) const {
  IVoParStyles* styles = RTFProps().ParStyles();
  return styles ? styles->GetStyleElement(styleNr) : nullptr;
}

void TVoRTFDataBlock::FormatParagraph(TParagraph& par) { par.Reformat(); }

// --- objects built by paragraphs ---

std::unique_ptr<TVoTextObj> TVoRTFDataBlock::NewTextObj(TVoTextObjType ObjType) {
  // ObjectOwnerList may give the shared object list instead of the document's own list, depending
  // on the document's options.
  auto obj = std::make_unique<TVoTextObjEx>(ObjType);
  obj->SetObjectOwner(FDataCollection.ObjectOwnerList());
  obj->SetDataCollection(&FDataCollection);
  return obj;
}

std::unique_ptr<TVoTextObj> TVoRTFDataBlock::NewFieldObj(std::u16string_view aName, std::u16string_view aText,
                                                         std::uint32_t aRenderMode) {
  auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
  obj->SetObjectOwner(FDataCollection.ObjectOwnerList());
  obj->SetDataCollection(&FDataCollection);
  obj->SetName(std::u16string(aName));
  obj->SetSource(std::u16string(aText));
  // The numeric render mode is cast into the flag type unchanged.
  obj->SetRenderMode(static_cast<TVoTextObjTextRenderModes>(aRenderMode));
  return obj;
}

}  // namespace folion::wp
