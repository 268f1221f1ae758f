// Text storage of TParagraph: construction and destruction, the character primitives, the
// per-character attribute words and the inline object slots.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/system/DebugOutput.h"
#include "platform/text/CodePage.h"
#include "wp/model/attributes/CharAttrModify.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/CustomParagraphObj.h"
#include "wp/model/paragraphs/ParagraphErrors.h"

#include <algorithm>
#include <atomic>

namespace folion::wp {

namespace {

// Paragraph ids grow by 2; only uniqueness matters.
std::atomic<std::uint32_t> gParagraphIdCounter{0};

// Stores and edits a paragraph's characters. Each character has an optional attribute word, whose
// kCharAttrIndexMask bits index the RTF attribute table and whose kCharAttrFlagMask bits are
// flags, and an object number, a 1-based slot in FTextObjectRefs where 0 means none. Most edits go
// through InsertRaw and DeleteRaw. These keep text marker positions in step and call TextChanged,
// which marks the paragraph for init and reformat and notifies custom paragraph objects and any
// text box around it. The public editing methods call SaveUndo before changing anything, while the
// Raw, Quickly and Append variants do not. An empty paragraph keeps its character attribute in
// FLoadedCharAttr, and destruction frees the child and template chains without recursion.
std::int32_t clampPos(std::int32_t pos, std::int32_t count) { return std::clamp(pos, 0, count); }

}  // namespace

// Ids are taken before adding 2, so the first paragraph gets 2 and the next 4. A new paragraph
// starts out needing both init and reformat.
TParagraph::TParagraph(TVoRTFProps& props, IVoParagraphBlock* block)
    : TVoTextStyle(props),
      FBlock(block),
      FIDPTR(gParagraphIdCounter.fetch_add(2, std::memory_order_relaxed) + 2),
      FChars(!props.NoAttrUse) {
  FRTFDataBlock = block;
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

TParagraph::~TParagraph() {
  // The head of a free-standing chain owns the siblings after it.
  if (!FPrevPar && !FParentPar && FNextPar) {
    TParagraph* rest = std::exchange(FNextPar, nullptr);
    rest->FPrevPar = nullptr;
    FreeChain(rest);
  }
  // The owner unlinks before it frees; a paragraph freed while linked would leave dangling
  // links in its neighbours, so repair them and say so.
  if (FPrevPar || FNextPar || FParentPar) {
    platform::debugOutput("TParagraph freed while linked; links repaired");
    if (FPrevPar) FPrevPar->FNextPar = FNextPar;
    else if (FParentPar) FParentPar->FChildPar = FNextPar;
    if (FNextPar) FNextPar->FPrevPar = FPrevPar;
    FPrevPar = FNextPar = FParentPar = nullptr;
  }
  // Children and templates are detached before FreeChain runs, so no later step reaches them
  // through this paragraph.
  TParagraph* children = FChildPar;
  FChildPar = nullptr;
  FreeChain(children);
  TParagraph* templates = FTemplatePar;
  FTemplatePar = nullptr;
  FreeChain(templates);
  FreeObjectRefs();
  while (FCustomParagraphObjects) FCustomParagraphObjects = std::move(FCustomParagraphObjects->FNext);
}

// Depth-first with an explicit stack of chain heads. Each node's child and template chains are
// pushed, and all its links are cleared before delete. Its destructor therefore sees an unlinked
// paragraph with no children: it frees no siblings, repairs no links and frees nothing twice.
void TParagraph::FreeChain(TParagraph* first) noexcept {
  // Iterative: a plain-text load makes 100,000s of siblings and readers may nest deeply.
  std::vector<TParagraph*> heads;
  if (first) heads.push_back(first);
  while (!heads.empty()) {
    TParagraph* p = heads.back();
    heads.pop_back();
    while (p) {
      TParagraph* next = p->FNextPar;
      if (p->FChildPar) heads.push_back(std::exchange(p->FChildPar, nullptr));
      if (p->FTemplatePar) heads.push_back(std::exchange(p->FTemplatePar, nullptr));
      p->FNextPar = p->FPrevPar = p->FParentPar = nullptr;
      if (next) next->FPrevPar = nullptr;
      delete p;
      p = next;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Seams

bool TParagraph::DocOption(TVoModelOption option) const {
  // False when there is no block or the block has no document.
  IVoRTFDocument* doc = FBlock ? FBlock->Document() : nullptr;
  return doc && doc->HasOption(option);
}

bool TParagraph::ParOption(TVoParFormatOption option) const { return FBlock && FBlock->HasParOption(option); }

// Only the index bits of the document's default are kept; 0 without a document.
std::uint32_t TParagraph::DefaultCharAttrIndex() const {
  IVoRTFDocument* doc = FBlock ? FBlock->Document() : nullptr;
  return doc ? doc->DefaultCharAttrIndex() & kCharAttrIndexMask : 0;
}

// Records nothing unless the block records undo. Callers run it before changing anything, so the
// buffer gets the text as it was before the change.
void TParagraph::SaveUndo(TVoUndoType type, TVoUndoKind kind) {
  if (!FBlock || !FBlock->RecordsUndo()) return;
  if (IVoRTFDocument* doc = FBlock->Document()) doc->UndoBufferSaveTo(this, type, kind);
}

// Nearest text box ancestor, or null.
TParagraph* TParagraph::TextBoxParent() const {
  for (TParagraph* p = FParentPar; p; p = p->FParentPar)
    if (p->FParagraphType == TVoParagraphType::voIsTextBoxPar) return p;
  return nullptr;
}

// Custom objects are notified in list order, then the block is told about the text box that holds
// hookPar, if any.
void TParagraph::NotifyChange(TParagraph& hookPar) {
  for (TCustomParagraphObj* o = FCustomParagraphObjects.get(); o; o = o->FNext.get()) o->ParagraphTextChanged();
  if (FBlock)
    if (TParagraph* tb = hookPar.TextBoxParent()) FBlock->TextBoxChanged(hookPar, *tb);
}

// Both flags are set because any text change can move line breaks and change measurements.
void TParagraph::TextChanged() {
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
  NotifyChange(*this);
}

// Markers at or after index move by len, so a marker exactly at the insert point ends up after the
// new text: a marker at 5 with 3 characters inserted at 5 becomes 8. If no marker belongs to this
// paragraph, the dropped-marker flag is cleared.
void TParagraph::MarkersInserted(std::int32_t index, std::int32_t len) {
  if (!FBlock) return;
  bool any = false;
  FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
    if (m.Paragraph != this) return;
    any = true;
    if (m.Position >= index) m.Position += len;
  });
  if (!any) prop.exclude(paprHasDroppedMarker);
}

// Markers after the range shift back, and markers inside it collapse to its start. Deleting 3
// characters at 4 moves 9 to 6 and 5 to 4, and leaves 4 as it is.
void TParagraph::MarkersDeleted(std::int32_t index, std::int32_t count) {
  if (!FBlock) return;
  FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
    if (m.Paragraph != this) return;
    if (m.Position >= index + count) m.Position -= count;
    else if (m.Position > index) m.Position = index;
  });
}

// ---------------------------------------------------------------------------------------------
// Text

std::u16string TParagraph::Text() const {
  // Object and other non-text codes are dropped, so positions in the result need not match
  // character positions.
  const std::u16string& all = FChars.Text();
  std::u16string out;
  out.reserve(all.size());
  for (char16_t c : all)
    if (!isNonTextChar(c)) out.push_back(c);
  return out;
}

// The start is clamped into the text. A negative len reads to the end. The sum is taken in 64 bits
// so a huge len cannot wrap. Object codes are kept unless ExcludeObjCodes is set.
std::u16string TParagraph::GetSubText(std::int32_t posinpar, std::int32_t len, bool ExcludeObjCodes) const {
  const std::int32_t start = clampPos(posinpar, CharCount());
  const std::int32_t end = len < 0 ? CharCount() : static_cast<std::int32_t>(std::min<std::int64_t>(
                                                        std::int64_t{start} + len, CharCount()));
  std::u16string out;
  out.reserve(static_cast<std::size_t>(end - start));
  for (std::int32_t i = start; i < end; ++i) {
    const char16_t c = FChars.Char(i);
    if (!ExcludeObjCodes || !isNonTextChar(c)) out.push_back(c);
  }
  return out;
}

// Converts Text(), so object codes are not included.
std::string TParagraph::GetMultibyteText(int Codepage) const {
  return platform::utf16ToCodePage(Codepage, Text());
}

// Adds the counts of every paragraph reached through Next() from the first child up to the
// paragraph that follows this subtree.
std::int32_t TParagraph::CharCountAll() const {
  std::int32_t n = CharCount();
  const TParagraph* end = NextSkipChildren();
  for (const TParagraph* p = FChildPar; p && p != end; p = p->Next()) n += p->CharCount();
  return n;
}

// Puts a separator before each descendant's text and none at the start; an empty descendant still
// adds its separator.
std::u16string TParagraph::GetAllText(char16_t separator) const {
  std::u16string out = Text();
  const TParagraph* end = NextSkipChildren();
  for (const TParagraph* p = FChildPar; p && p != end; p = p->Next()) {
    out.push_back(separator);
    out += p->Text();
  }
  return out;
}

// Clears the flags on the characters before, at and after index, where they exist.
void TParagraph::ClearSpellFlagsAround(std::int32_t index) {
  if (!FChars.HasAttrArray()) return;
  // Checked bounds: at 0 and at CharCount the neighbours lie outside the text.
  for (std::int32_t i = index - 1; i <= index + 1; ++i)
    if (i >= 0 && i < CharCount()) FChars.SetAttr(i, FChars.Attr(i) & ~kCharFlagsClearedOnInsert);
}

// Clamps the index and returns the position after the inserted text. Only the index bits of word
// are stored, so flags never come in with new text. Markers shift before the text changes because
// they are plain positions.
std::int32_t TParagraph::InsertRaw(std::int32_t Index, std::u16string_view text, std::uint32_t word) {
  Index = clampPos(Index, CharCount());
  if (text.empty()) return Index;
  VO_ASSERT(text.size() <= static_cast<std::size_t>(INT32_MAX - CharCount()), "paragraph text too long");
  const auto len = static_cast<std::int32_t>(text.size());
  ClearSpellFlagsAround(Index);
  MarkersInserted(Index, len);
  FChars.Insert(Index, text, word & kCharAttrIndexMask);
  TextChanged();
  return Index + len;
}

// No undo entry is saved for empty text.
std::int32_t TParagraph::Insert(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex) {
  if (!text.empty()) SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  return InsertRaw(Index, text, CharAttrIndex);
}

// The record is turned into a table index, which GetIndex resolves within this paragraph's
// attribute table.
std::int32_t TParagraph::Insert(std::int32_t Index, std::u16string_view text, const TVoCharAttr& CharAttrRec) {
  return Insert(Index, text, RTFProps().Attributes().GetIndex(CharAttrRec));
}

// A null object inserts nothing. Any ObjChar other than the open and close codes becomes
// kObjectChar. The object takes a slot first, then its character is inserted, then the slot number
// is stored at the character just inserted.
std::int32_t TParagraph::Insert(std::int32_t Index, std::unique_ptr<TVoTextObj> TxtObject, std::uint32_t CharAttr,
                                char16_t ObjChar) {
  if (!TxtObject) return clampPos(Index, CharCount());
  if (ObjChar == kObjectOpenChar || ObjChar == kObjectCloseChar) {
    TxtObject->IncludeMode(voobjUsedPairwise);
    TxtObject->IncludeMode(ObjChar == kObjectOpenChar ? voobjIsOpening : voobjIsClosing);
  } else {
    ObjChar = kObjectChar;
  }
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  const std::uint32_t nr = AttachObject(std::move(TxtObject));
  const std::int32_t after = InsertRaw(Index, std::u16string_view(&ObjChar, 1), CharAttr);
  FChars.SetObj(after - 1, nr);
  return after;
}

// Same as Insert but saves no undo.
std::int32_t TParagraph::InsertQuickly(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex) {
  return InsertRaw(Index, text, CharAttrIndex);
}

// Saves no undo.
std::int32_t TParagraph::Append(std::u16string_view text, std::uint32_t CharAttrIndex) {
  return InsertRaw(CharCount(), text, CharAttrIndex);
}

std::int32_t TParagraph::AppendChar(char16_t c, std::uint32_t CharAttrIndex) {
  return InsertRaw(CharCount(), std::u16string_view(&c, 1), CharAttrIndex);
}

// Same as the object form of Insert, but at the end and without undo.
std::int32_t TParagraph::AppendObject(std::unique_ptr<TVoTextObj> TxtObject, std::uint32_t CharAttr, char16_t ObjChar) {
  if (!TxtObject) return CharCount();
  if (ObjChar == kObjectOpenChar || ObjChar == kObjectCloseChar) {
    TxtObject->IncludeMode(voobjUsedPairwise);
    TxtObject->IncludeMode(ObjChar == kObjectOpenChar ? voobjIsOpening : voobjIsClosing);
  } else {
    ObjChar = kObjectChar;
  }
  const std::uint32_t nr = AttachObject(std::move(TxtObject));
  const std::int32_t after = InsertRaw(CharCount(), std::u16string_view(&ObjChar, 1), CharAttr);
  FChars.SetObj(after - 1, nr);
  return after;
}

// When the attribute tables differ, each index is remapped by looking up the source's attribute
// record in this paragraph's table, and the flag bits are kept. Characters go straight into
// FChars, so markers shift once for the whole range and TextChanged runs once. Objects are copied,
// not moved.
void TParagraph::AppendPar(const TParagraph& source) {
  if (&source == this || source.CharCount() == 0) return;
  const std::int32_t base = CharCount();
  const bool sameProps = source.FRTFProps == FRTFProps;
  for (std::int32_t i = 0; i < source.CharCount(); ++i) {
    std::uint32_t word = source.GetCharAttr(i);
    if (!sameProps)
      word = (word & kCharAttrFlagMask) |
             RTFProps().Attributes().GetIndex(source.RTFProps().Attributes().CharAttrAt(word & kCharAttrIndexMask));
    const char16_t c = source.CharItem(i);
    FChars.Insert(base + i, std::u16string_view(&c, 1), 0);
    if (FChars.HasAttrArray()) FChars.SetAttr(base + i, word);
    if (TVoTextObj* obj = source.GetObjectRef(i)) FChars.SetObj(base + i, AttachObject(obj->CreateCopy(this)));
  }
  MarkersInserted(base, source.CharCount());
  TextChanged();
}

// Replaces up to the end of the text and inserts the rest. On "abcd", writing "XYZ" at 2
// overwrites 2 characters, giving "abXY", then inserts "Z" at 4 and returns 5. Overwritten
// characters lose their objects, and OptimizeObjectRefs frees objects no longer used.
std::int32_t TParagraph::Overwrite(std::int32_t Index, std::u16string_view text, std::uint32_t CharAttrIndex) {
  Index = clampPos(Index, CharCount());
  if (text.empty()) return Index;
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  const auto over = std::min<std::int32_t>(static_cast<std::int32_t>(text.size()), CharCount() - Index);
  for (std::int32_t k = 0; k < over; ++k) {
    FChars.SetChar(Index + k, text[static_cast<std::size_t>(k)]);
    if (FChars.HasAttrArray()) FChars.SetAttr(Index + k, CharAttrIndex & kCharAttrIndexMask);
    FChars.SetObj(Index + k, 0);
  }
  if (over > 0 && !FTextObjectRefs.empty()) OptimizeObjectRefs();
  std::int32_t end = Index + over;
  if (static_cast<std::size_t>(over) < text.size()) end = InsertRaw(end, text.substr(static_cast<std::size_t>(over)), CharAttrIndex);
  else TextChanged();
  return end;
}

// Deleting 5 at Index -2 removes [0, 3). Returns false when the range misses the text or Count is
// below 1.
bool TParagraph::DeleteRaw(std::int32_t Index, std::int32_t Count) {
  // Intersect [Index, Index + Count) with the text: a negative Index shortens the range.
  const std::int64_t from = std::max<std::int64_t>(Index, 0);
  const std::int64_t to = std::min<std::int64_t>(std::int64_t{Index} + Count, CharCount());
  if (Count < 1 || from >= to) return false;
  const auto start = static_cast<std::int32_t>(from);
  const auto n = static_cast<std::int32_t>(to - from);
  FChars.Erase(start, n);
  MarkersDeleted(start, n);
  if (!FTextObjectRefs.empty()) OptimizeObjectRefs();
  // Both flags: with contextual shaping the neighbours' advances change too.
  TextChanged();
  return true;
}

// Checks bounds before SaveUndo, so an edit that changes nothing leaves no undo entry.
bool TParagraph::DeleteChars(std::int32_t Index, std::int32_t Count) {
  if (Count < 1 || Index >= CharCount() || std::int64_t{Index} + Count <= 0) return false;
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutDeleteText);
  return DeleteRaw(Index, Count);
}

// The new text gets attribute index 0.
void TParagraph::SetText(std::u16string_view Value) {
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutDeleteText);
  DeleteRaw(0, CharCount());
  InsertRaw(0, Value, 0);
  TextChanged();
}

// The new text takes the index bits of the first replaced character, or of FLoadedCharAttr when
// the paragraph is empty.
void TParagraph::Replace(std::int32_t posinpar, std::int32_t len, std::u16string_view NewText) {
  posinpar = clampPos(posinpar, CharCount());
  const std::uint32_t word = (CharCount() == 0 ? FLoadedCharAttr : GetCharAttr(posinpar)) & kCharAttrIndexMask;
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  DeleteRaw(posinpar, len);
  InsertRaw(posinpar, NewText, word);
}

// With ChildrenToo, every paragraph in the subtree is cleared too, each through its own undo.
void TParagraph::ClearText(bool ChildrenToo) {
  DeleteChars(0, CharCount());
  if (!ChildrenToo) return;
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) p->DeleteChars(0, p->CharCount());
}

// Empties the slot but leaves character numbers as they are; callers clear or reuse them.
std::unique_ptr<TVoTextObj> TParagraph::TakeObject(std::uint32_t Index) {
  if (Index == 0 || Index > FTextObjectRefs.size()) return nullptr;
  auto obj = std::move(FTextObjectRefs[Index - 1]);
  if (obj) obj->FParentParObj = nullptr;
  SlotEmptied(Index - 1);
  return obj;
}

// Objects are taken out of their slots before DeleteRaw, so OptimizeObjectRefs there cannot free
// them. Attribute words move unchanged, including flags, with no remapping between tables.
void TParagraph::MoveChar(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar, std::int32_t DestIndex) {
  SourceIndex = clampPos(SourceIndex, CharCount());
  Count = std::clamp(Count, 0, CharCount() - SourceIndex);
  if (Count == 0) return;
  struct Item {
    char16_t c;
    std::uint32_t word;
    std::unique_ptr<TVoTextObj> obj;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(Count));
  for (std::int32_t i = SourceIndex; i < SourceIndex + Count; ++i)
    items.push_back({FChars.Char(i), GetCharAttr(i), TakeObject(FChars.Obj(i))});
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutDeleteText);
  DeleteRaw(SourceIndex, Count);
  // Inside one paragraph, moving 3 characters from 2 to 8 lands at 5 once they are gone. A target
  // within the moved range, such as 3, becomes 2.
  if (&DestPar == this && DestIndex > SourceIndex) DestIndex = std::max(SourceIndex, DestIndex - Count);
  DestPar.SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  DestIndex = clampPos(DestIndex, DestPar.CharCount());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const auto at = DestIndex + static_cast<std::int32_t>(k);
    DestPar.InsertRaw(at, std::u16string_view(&items[k].c, 1), 0);
    if (DestPar.FChars.HasAttrArray()) DestPar.FChars.SetAttr(at, items[k].word);
    if (items[k].obj) DestPar.FChars.SetObj(at, DestPar.AttachObject(std::move(items[k].obj)));
  }
}

// Objects are copied through CreateCopy for DestPar.
void TParagraph::CopyChar(std::int32_t SourceIndex, std::int32_t Count, TParagraph& DestPar,
                          std::int32_t DestIndex) const {
  SourceIndex = clampPos(SourceIndex, CharCount());
  Count = std::clamp(Count, 0, CharCount() - SourceIndex);
  if (Count == 0) return;
  // Read everything first: DestPar may be this paragraph.
  const std::u16string text = FChars.Text().substr(static_cast<std::size_t>(SourceIndex), static_cast<std::size_t>(Count));
  std::vector<std::uint32_t> words;
  std::vector<std::unique_ptr<TVoTextObj>> objs;
  for (std::int32_t i = SourceIndex; i < SourceIndex + Count; ++i) {
    words.push_back(GetCharAttr(i));
    TVoTextObj* o = GetObjectRef(i);
    objs.push_back(o ? o->CreateCopy(&DestPar) : nullptr);
  }
  DestPar.SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  // InsertRaw clamps DestIndex, so the true start is taken from its return value minus Count.
  DestIndex = DestPar.InsertRaw(DestIndex, text, 0) - Count;
  for (std::int32_t k = 0; k < Count; ++k) {
    if (DestPar.FChars.HasAttrArray()) DestPar.FChars.SetAttr(DestIndex + k, words[static_cast<std::size_t>(k)]);
    if (objs[static_cast<std::size_t>(k)])
      DestPar.FChars.SetObj(DestIndex + k, DestPar.AttachObject(std::move(objs[static_cast<std::size_t>(k)])));
  }
}

// Swaps character, attribute word and object number together. Equal or out-of-range positions
// change nothing and leave no undo entry.
void TParagraph::Exchange(std::int32_t CharPos1, std::int32_t CharPos2) {
  if (CharPos1 == CharPos2 || CharPos1 < 0 || CharPos2 < 0 || CharPos1 >= CharCount() || CharPos2 >= CharCount())
    return;
  SaveUndo(TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  const char16_t c = FChars.Char(CharPos1);
  FChars.SetChar(CharPos1, FChars.Char(CharPos2));
  FChars.SetChar(CharPos2, c);
  if (FChars.HasAttrArray()) {
    const std::uint32_t w = FChars.Attr(CharPos1);
    FChars.SetAttr(CharPos1, FChars.Attr(CharPos2));
    FChars.SetAttr(CharPos2, w);
  }
  const std::uint32_t o = FChars.Obj(CharPos1);
  FChars.SetObj(CharPos1, FChars.Obj(CharPos2));
  FChars.SetObj(CharPos2, o);
  TextChanged();
}

// Removes characters flagged kCharFlagDeleteMark, and with ChildrenToo does the same in the
// subtree. Returns whether anything was removed.
bool TParagraph::DeleteMarkedChar(bool ChildrenToo) {
  bool removed = false;
  auto sweep = [&removed](TParagraph& p) {
    if (!p.FChars.HasAttrArray() || p.CharCount() == 0) {
      p.prop.exclude(paprHasMarkedChar);
      return;
    }
    // newIndex[i]: position of old character i after the sweep (i = CharCount → new length).
    std::vector<std::int32_t> newIndex(static_cast<std::size_t>(p.CharCount()) + 1);
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < p.CharCount(); ++i) {
      newIndex[static_cast<std::size_t>(i)] = kept;
      if (!(p.FChars.Attr(i) & kCharFlagDeleteMark)) ++kept;
    }
    newIndex.back() = kept;
    p.prop.exclude(paprHasMarkedChar);
    if (kept == p.CharCount()) return;
    // Erasing from the end keeps lower indices valid.
    for (std::int32_t i = p.CharCount() - 1; i >= 0; --i)
      if (p.FChars.Attr(i) & kCharFlagDeleteMark) p.FChars.Erase(i, 1);
    auto map = [&](std::int32_t pos) { return newIndex[static_cast<std::size_t>(std::clamp(pos, 0, static_cast<std::int32_t>(newIndex.size()) - 1))]; };
    for (TLine& l : p.Lines) {
      const std::int32_t s = map(l.CharStart);
      l.CharPLen = map(l.CharStart + l.CharPLen) - s;
      l.CharStart = s;
    }
    if (p.FBlock)
      p.FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
        if (m.Paragraph == &p) m.Position = map(m.Position);
      });
    if (!p.FTextObjectRefs.empty()) p.OptimizeObjectRefs();
    p.TextChanged();
    removed = true;
  };
  sweep(*this);
  if (ChildrenToo) {
    const TParagraph* end = NextSkipChildren();
    for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) sweep(*p);
  }
  return removed;
}

// ---------------------------------------------------------------------------------------------
// Per-character attributes

std::uint32_t TParagraph::GetCharAttr(std::int32_t posinpar) const {
  // An empty paragraph returns FLoadedCharAttr, and one with no attribute array returns the
  // default index. Positions are clamped, so -1 reads the first character and CharCount reads the
  // last.
  if (CharCount() == 0) return FLoadedCharAttr;
  if (!FChars.HasAttrArray()) return DefaultCharAttrIndex();
  return FChars.Attr(std::clamp(posinpar, 0, CharCount() - 1));
}

// The whole word, flags included, is stored. An empty paragraph stores it as FLoadedCharAttr, and
// positions outside the text are ignored.
void TParagraph::SetCharAttr(std::int32_t posinpar, std::uint32_t Value) {
  if (CharCount() == 0) {
    FLoadedCharAttr = Value;
    return;
  }
  if (posinpar < 0 || posinpar >= CharCount()) return;
  if (!FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
  FChars.SetAttr(posinpar, Value);
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

// Replaces the index bits of every character and keeps each character's flags.
void TParagraph::SetCharAttrInText(std::uint32_t Value) {
  if (CharCount() == 0) {
    FLoadedCharAttr = Value & kCharAttrIndexMask;
    return;
  }
  if (!FChars.HasAttrArray()) FChars.CreateAttrArray(0);
  for (std::uint32_t& w : FChars.AttrSpan()) w = (w & kCharAttrFlagMask) | (Value & kCharAttrIndexMask);
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

bool TParagraph::GetCharAttrAt(std::int32_t posinpar, TVoCharAttr& ca) const {
  return RTFProps().Attributes().GetCharAttr(GetCharAttr(posinpar) & kCharAttrIndexMask, ca);
}

// True only when every bit of VoSTY_Flag is on; a zero flag gives false.
bool TParagraph::IsCharStyle(std::int32_t posinpar, std::uint32_t VoSTY_Flag) const {
  TVoCharAttr ca;
  GetCharAttrAt(posinpar, ca);
  return ca.Has(voat::CharStyleON) && (ca.Get(voat::CharStyleON) & VoSTY_Flag) == VoSTY_Flag && VoSTY_Flag != 0;
}

// A negative Len gives an empty range and changes nothing. The paragraph is marked only when
// CharAttrModify reports a change.
void TParagraph::CharAttrModify(int VoAT_Code, int Value, TVoCharAttrModifyMode ModifyMode, std::int32_t StartPos,
                                std::int32_t Len) {
  if (!isCharAttrCode(VoAT_Code)) return;
  const std::int32_t start = clampPos(StartPos, CharCount());
  const std::int32_t end = Len < 0 ? start
                                   : static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{start} + Len, CharCount()));
  if (start >= end) return;
  if (!FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
  const auto words = FChars.AttrSpan().subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  // Every character code can change measurements (bold, width, spacing, level), not only font
  // and size.
  if (wp::CharAttrModify(RTFProps(), words, VoAT_Code, ModifyMode, Value)) {
    prop.include(paprMustInit);
    prop.include(paprMustReformat);
  }
}

// Only flag bits are applied. Setting the delete mark also sets paprHasMarkedChar, which
// DeleteMarkedChar clears.
void TParagraph::AddFlagAttr(std::int32_t StartPos, std::int32_t Len, std::uint32_t flags) {
  flags &= kCharAttrFlagMask;
  const std::int32_t start = clampPos(StartPos, CharCount());
  const std::int32_t end = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{start} + std::max(Len, 0), CharCount()));
  if (start >= end || flags == 0) return;
  if (!FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
  for (std::int32_t i = start; i < end; ++i) FChars.SetAttr(i, FChars.Attr(i) | flags);
  if (flags & kCharFlagDeleteMark) prop.include(paprHasMarkedChar);
}

// Without an attribute array there are no flags to clear.
void TParagraph::DelFlagAttr(std::int32_t StartPos, std::int32_t Len, std::uint32_t flags) {
  flags &= kCharAttrFlagMask;
  const std::int32_t start = clampPos(StartPos, CharCount());
  const std::int32_t end = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{start} + std::max(Len, 0), CharCount()));
  if (start >= end || !FChars.HasAttrArray()) return;
  for (std::int32_t i = start; i < end; ++i) FChars.SetAttr(i, FChars.Attr(i) & ~flags);
}

// Characters keep their flags and go back to index 0.
void TParagraph::ClearCharAttributes(bool ClearParAttrToo) {
  TVoTextStyle::ClearCharAttributes(ClearParAttrToo);
  FLoadedCharAttr = 0;
  if (FChars.HasAttrArray())
    for (std::uint32_t& w : FChars.AttrSpan()) w &= kCharAttrFlagMask;
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

// Applies to this paragraph and every paragraph in its subtree.
void TParagraph::ASetRecursive(int code, int value) {
  ASet(code, value);
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) p->ASet(code, value);
}

// Applies to this paragraph and every paragraph in its subtree.
void TParagraph::ADelRecursive(int code) {
  ADel(code);
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) p->ADel(code);
}

// ---------------------------------------------------------------------------------------------
// Objects

bool TParagraph::IsCharObject(std::int32_t pos_in_par) const {
  // False for positions outside the text.
  return pos_in_par >= 0 && pos_in_par < CharCount() && GetObjectRef(pos_in_par) != nullptr;
}

// Numbers are 1-based; 0 and out-of-range numbers give null.
TVoTextObj* TParagraph::GetVoTextObj(std::uint32_t Index) const {
  if (Index == 0 || Index > FTextObjectRefs.size()) return nullptr;
  return FTextObjectRefs[Index - 1].get();
}

void TParagraph::DeleteVoTextObj(std::uint32_t Index) {
  std::unique_ptr<TVoTextObj> obj = UnlinkObject(Index);
  (void)obj;  // freed here
}

// Returns the first character that refers to obj, or -1.
std::int32_t TParagraph::PositionOfObject(const TVoTextObj* obj) const {
  if (!obj) return -1;
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (FChars.Obj(i) != 0 && GetVoTextObj(FChars.Obj(i)) == obj) return i;
  return -1;
}

bool TParagraph::HasObjects() const {
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (FChars.Obj(i) != 0 && GetVoTextObj(FChars.Obj(i))) return true;
  return false;
}

// Objects come in text order, and one referred to by several characters appears once for each.
std::vector<TVoTextObj*> TParagraph::GetObjList() const {
  std::vector<TVoTextObj*> list;
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (TVoTextObj* o = GetVoTextObj(FChars.Obj(i))) list.push_back(o);
  return list;
}

// Returns the 1-based slot number. With slots [A, empty, C] and a hint of 0, the object takes the
// second slot, the call returns 2, and the hint becomes 2.
std::uint32_t TParagraph::AttachObject(std::unique_ptr<TVoTextObj> obj) {
  VO_ASSERT(obj != nullptr, "attaching no object");
  VO_ASSERT(obj->FParentParObj == nullptr || obj->FParentParObj == this, "object is attached elsewhere");
  obj->FParentParObj = this;
  // Every slot below the hint is taken: filling a paragraph with objects stays linear while
  // the lowest empty slot is still the one reused, as before.
  for (std::size_t k = std::min(FFreeSlotHint, FTextObjectRefs.size()); k < FTextObjectRefs.size(); ++k)
    if (!FTextObjectRefs[k]) {
      FTextObjectRefs[k] = std::move(obj);
      FFreeSlotHint = k + 1;
      return static_cast<std::uint32_t>(k + 1);
    }
  FTextObjectRefs.push_back(std::move(obj));
  FFreeSlotHint = FTextObjectRefs.size();
  return static_cast<std::uint32_t>(FTextObjectRefs.size());
}

// Characters that refer to the object are marked for deletion rather than removed, so their
// positions hold until DeleteMarkedChar runs. The object is handed back to the caller.
std::unique_ptr<TVoTextObj> TParagraph::UnlinkObject(std::uint32_t Index) {
  if (!GetVoTextObj(Index)) return nullptr;
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (FChars.Obj(i) == Index) {
      FChars.SetObj(i, 0);
      if (!FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
      FChars.SetAttr(i, FChars.Attr(i) | kCharFlagDeleteMark);
      prop.include(paprHasMarkedChar);
    }
  prop.include(paprMustInit);
  return TakeObject(Index);
}

// Mark and sweep: every object loses voobjIsUsed, each one still referred to by a character gets
// it back, and the rest are freed.
void TParagraph::OptimizeObjectRefs() {
  if (FTextObjectRefs.empty()) {
    FChars.FreeObjArray();
    return;
  }
  for (auto& o : FTextObjectRefs)
    if (o) o->ExcludeMode(voobjIsUsed);
  bool any = false;
  for (std::int32_t i = 0; i < CharCount(); ++i) {
    const std::uint32_t nr = FChars.Obj(i);
    if (nr == 0) continue;
    if (TVoTextObj* o = GetVoTextObj(nr)) {
      o->IncludeMode(voobjIsUsed);
      any = true;
    } else {
      // A number that names no object would name whatever object takes the slot next.
      FChars.SetObj(i, 0);
    }
  }
  if (!any) {
    FreeObjectRefs();
    return;
  }
  // Slots are emptied, never compacted: characters keep their numbers.
  for (auto& o : FTextObjectRefs)
    if (o && !o->HasMode(voobjIsUsed)) {
      o->FParentParObj = nullptr;
      o.reset();
      SlotEmptied(static_cast<std::size_t>(&o - FTextObjectRefs.data()));
    }
  // Empty slots at the end name nothing any more; dropping them keeps numbers from growing
  // with every join.
  while (!FTextObjectRefs.empty() && !FTextObjectRefs.back()) FTextObjectRefs.pop_back();
}

// Clears each owner link before freeing, then resets the hint and drops the per-character object
// numbers.
void TParagraph::FreeObjectRefs() {
  for (auto& o : FTextObjectRefs)
    if (o) {
      VO_ASSERT(o->FParentParObj == this, "inline object names another paragraph as its owner");
      o->FParentParObj = nullptr;
      o.reset();
    }
  FTextObjectRefs.clear();
  FFreeSlotHint = 0;
  FChars.FreeObjArray();
}

// ---------------------------------------------------------------------------------------------
// Properties, hidden state, lines

bool TParagraph::IncludeProp(TParOneProp Flag) {
  // Sets the flag on the whole subtree; returns true if any paragraph lacked it.
  bool changed = !prop.has(Flag);
  prop.include(Flag);
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) {
    changed |= !p->prop.has(Flag);
    p->prop.include(Flag);
  }
  return changed;
}

// Clears the flag on the whole subtree; returns true if any paragraph had it.
bool TParagraph::ExcludeProp(TParOneProp Flag) {
  bool changed = prop.has(Flag);
  prop.exclude(Flag);
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) {
    changed |= p->prop.has(Flag);
    p->prop.exclude(Flag);
  }
  return changed;
}

// Unlike IncludeProp, this looks only at direct children, not deeper descendants.
bool TParagraph::HasProp(TParOneProp Flag) const {
  if (prop.has(Flag)) return true;
  for (TParagraph* c = FChildPar; c; c = c->FNextPar)
    if (c->prop.has(Flag)) return true;
  return false;
}

// An empty paragraph loaded from HTML counts as hidden. Under the hide-with-hidden-text option, a
// paragraph is hidden only when all of its characters have the hidden style on and not masked off.
bool TParagraph::GetHidden() const {
  if (prop.has(paprHidden) || FState.contains(TParOneParState::vostHidden) ||
      FState.contains(TParOneParState::vostHidden2))
    return true;
  if (FState.contains(TParOneParState::vostLoadedFromHTML) && CharCount() == 0) return true;
  if (!ParOption(TVoParFormatOption::vofHideParagraphWithHiddenText)) return false;
  const std::uint32_t hidden = styleBit(afsHidden);
  auto isHidden = [&](std::uint32_t word) {
    const TVoCharAttr ca = RTFProps().Attributes().CharAttrAt(word & kCharAttrIndexMask);
    return (ca.Get(voat::CharStyleON) & hidden) != 0 &&
           (!ca.Has(voat::CharStyleMask) || (ca.Get(voat::CharStyleMask) & hidden) != 0);
  };
  if (CharCount() == 0) return isHidden(FLoadedCharAttr);
  // Only a paragraph measured since its last change: its characters are settled.
  if (prop.has(paprMustInit) || prop.has(paprMustReformat) || !FChars.HasAttrArray()) return false;
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (!isHidden(FChars.Attr(i))) return false;
  return true;
}

// Hidden paragraphs are never formatted. Without Always, a paragraph is formatted only while it is
// marked for init or reformat.
void TParagraph::Reformat(bool Always) {
  if (!FBlock || GetHidden()) return;
  if (Always || prop.has(paprMustInit) || prop.has(paprMustReformat)) FBlock->FormatParagraph(*this);
}

// Grows Lines so that index exists; it never shrinks it.
TLine& TParagraph::MakeLine(std::int32_t index) {
  VO_ASSERT(index >= 0, "negative line index");
  if (static_cast<std::size_t>(index) >= Lines.size()) Lines.resize(static_cast<std::size_t>(index) + 1);
  return Lines[static_cast<std::size_t>(index)];
}

// Only shrinks; negative or larger counts change nothing.
void TParagraph::LimitLines(std::int32_t Count) {
  if (Count >= 0 && static_cast<std::size_t>(Count) < Lines.size()) Lines.resize(static_cast<std::size_t>(Count));
}

std::int32_t TParagraph::LineOfPos(std::int32_t posinpar, bool FavourizeEnd) const {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const TLine& l = Lines[i];
    const std::int32_t end = l.CharStart + l.CharPLen;
    if (posinpar < end || (posinpar == end && (FavourizeEnd || i + 1 == Lines.size())))
      return static_cast<std::int32_t>(i);
  }
  return Lines.empty() ? -1 : static_cast<std::int32_t>(Lines.size()) - 1;
}

// Appends at the end of the list, so objects are notified in the order they were added.
void TParagraph::AddParagraphObject(std::unique_ptr<TCustomParagraphObj> obj) {
  if (!obj) return;
  obj->FParentPar = this;
  std::unique_ptr<TCustomParagraphObj>* slot = &FCustomParagraphObjects;
  while (*slot) slot = &(*slot)->FNext;
  *slot = std::move(obj);
}

}  // namespace folion::wp
