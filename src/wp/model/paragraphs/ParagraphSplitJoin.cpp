// Copies, splitting (Enter) and joining (Delete at the end) of paragraphs.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/core/ScopeGuard.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/CustomParagraphObj.h"
#include "wp/model/paragraphs/ParagraphErrors.h"

#include <unordered_map>

namespace folion::wp {

// ---------------------------------------------------------------------------------------------
// Copies

void TParagraph::CopyAttributesFrom(const TParagraph& source) {
  // The shared text-style part is copied first; the paragraph's own fields follow.
  TVoTextStyle::Assign(source);
  FStyle = source.FStyle;
  FState = source.FState;
  FParagraphType = source.FParagraphType;
  // Bits in kParPropsNotCopied are dropped, and MustInit and MustReformat are forced, so the copy
  // is always initialised and laid out again.
  prop = TParProps((source.prop.bits() & ~kParPropsNotCopied) | TParProps::bit(paprMustInit) |
                   TParProps::bit(paprMustReformat));
  FLevel = source.FLevel;
  pagenr = source.pagenr;
  CopyIdentityFrom(source);
  // The loaded character attribute is taken only when this paragraph has no text of its own.
  if (CharCount() == 0) FLoadedCharAttr = source.FLoadedCharAttr;
}

void TParagraph::Assign(const TParagraph& Source, bool TextToo, bool SkipObjects) {
  // Self-assignment returns early; otherwise the clearing below would erase the source before it
  // is read.
  if (&Source == this) return;
  CopyAttributesFrom(Source);
  if (!TextToo) return;
  FChars.Clear();
  FreeObjectRefs();
  FLoadedCharAttr = Source.FLoadedCharAttr;
  // Characters with a nonzero object number are left out. Each kept character is inserted with
  // object 0, and its attribute is copied only when an attribute array exists.
  if (SkipObjects) {
    for (std::int32_t i = 0; i < Source.CharCount(); ++i) {
      if (Source.FChars.Obj(i) != 0) continue;
      const char16_t c = Source.CharItem(i);
      const std::int32_t at = CharCount();
      FChars.Insert(at, std::u16string_view(&c, 1), 0);
      if (FChars.HasAttrArray()) FChars.SetAttr(at, Source.GetCharAttr(i));
    }
    // The change is announced once, after all characters are in.
    TextChanged();
  } else {
    // The whole source content is appended to the text cleared above.
    AppendPar(Source);
  }
}

std::unique_ptr<TParagraph> TParagraph::CreateCopy(IVoParagraphBlock* NewRTFDataBlock, bool SkipObjects) const {
  auto copyOne = [&](const TParagraph& src) {
    auto p = std::make_unique<TParagraph>(src.RTFProps(), NewRTFDataBlock);
    p->Assign(src, true, SkipObjects);
    return p;
  };
  // The root is copied here; its subtree is copied by the loop without recursion.
  auto root = copyOne(*this);
  // Iterative over the subtree: (source parent, copy parent).
  std::vector<std::pair<const TParagraph*, TParagraph*>> work{{this, root.get()}};
  while (!work.empty()) {
    auto [src, dst] = work.back();
    work.pop_back();
    TParagraph* tail = nullptr;
    // Children are linked in source order, after `tail`. Each copy is released into the chain, so
    // its parent's chain owns it.
    for (const TParagraph* c = src->FChildPar; c; c = c->FNextPar) {
      TParagraph* cc = copyOne(*c).release();
      cc->FParentPar = dst;
      if (tail) {
        tail->FNextPar = cc;
        cc->FPrevPar = tail;
      } else {
        dst->FChildPar = cc;
      }
      tail = cc;
      // Only children that have children of their own are queued. Each queued pair carries its
      // target, so the stack's LIFO order does not change the result.
      if (c->FChildPar) work.emplace_back(c, cc);
    }
  }
  return root;
}

std::unique_ptr<TParagraph> TParagraph::CreateCopyList(bool CopyText, const TParagraph* UntilSibling,
                                                       TVoParCopyModes modes) const {
  // This paragraph and its following siblings are copied, up to but not including UntilSibling. A
  // nullptr copies to the end of the chain.
  const bool skipObjects = (modes & parCopyMode(voNoParagraphObjects)) != 0;
  std::unique_ptr<TParagraph> head;
  TParagraph* tail = nullptr;
  for (const TParagraph* s = this; s && s != UntilSibling; s = s->FNextPar) {
    // A table paragraph under voDontCopyCellSubParagaraphs is copied alone, without its children.
    const bool withChildren = !(s->prop.has(paprIsTable) && (modes & parCopyMode(voDontCopyCellSubParagaraphs)));
    std::unique_ptr<TParagraph> c;
    if (withChildren) {
      c = s->CreateCopy(nullptr, skipObjects);
    } else {
      c = std::make_unique<TParagraph>(s->RTFProps());
      c->Assign(*s, true, skipObjects);
    }
    if (!CopyText) {
      // Structure and attributes only: empty every copied paragraph.
      const TParagraph* end = c->NextSkipChildren();
      // The whole copied subtree is emptied, so structure and attributes remain without text or
      // objects.
      for (TParagraph* p = c.get(); p && p != end; p = p->Next()) {
        p->FChars.Clear();
        p->FreeObjectRefs();
      }
    }
    TParagraph* raw = c.get();
    // `head` owns the first copy; every later copy is owned through the previous one's FNextPar.
    if (tail) {
      tail->FNextPar = c.release();
      raw->FPrevPar = tail;
    } else {
      head = std::move(c);
    }
    tail = raw;
  }
  return head;
}

TParagraph* TParagraph::Duplicate(bool CopyText, bool CopyChildren, bool LinkBefore, TVoParCopyModes modes) {
  const bool skipObjects = (modes & parCopyMode(voNoParagraphObjects)) != 0;
  std::unique_ptr<TParagraph> copy;
  if (CopyChildren) {
    copy = CreateCopy(FBlock, skipObjects);
    // Through the comma operator, both the clearing and the freeing run only when CopyText is
    // false.
    if (!CopyText) copy->FChars.Clear(), copy->FreeObjectRefs();
  } else {
    copy = std::make_unique<TParagraph>(RTFProps(), FBlock);
    copy->Assign(*this, CopyText, skipObjects);
  }
  // The paragraph name is dropped unless voParCopyName is set.
  if (!(modes & parCopyMode(voParCopyName))) copy->ADel(voat::PAR_NAME);
  // The raw pointer is kept before ownership moves into the chain.
  TParagraph* raw = copy.get();
  if (LinkBefore) SetPrevPar(std::move(copy));
  else SetNextPar(std::move(copy));
  return raw;
}

void TParagraph::SetRTFData(IVoParagraphBlock* NewRTFData) {
  VO_ASSERT(!IsLinked() || NewRTFData == FBlock, "move a subtree to another block only after unlinking it");
  SetBlockRecursive(NewRTFData);
}

// ---------------------------------------------------------------------------------------------
// Split

void TParagraph::MoveTailTo(TParagraph& target, std::int32_t posinpar) {
  // SplitOff keeps the characters before posinpar here and returns the rest.
  TVoCharArrays tail = FChars.SplitOff(posinpar);
  // The objects named by the moved characters move with them: one slot list per object, so
  // writers and the cursor never see an object twice.
  if (tail.HasObjArray()) {
    // The map sends each old object number to its new number in target, so each object is taken
    // once. If object 3 is named by two characters, the first takes and attaches it; the second
    // reuses the new number.
    std::unordered_map<std::uint32_t, std::uint32_t> renumber;
    for (std::int32_t i = 0; i < tail.Count(); ++i) {
      const std::uint32_t nr = tail.Obj(i);
      if (nr == 0) continue;
      auto it = renumber.find(nr);
      if (it == renumber.end()) {
        std::unique_ptr<TVoTextObj> obj = TakeObject(nr);
        // A number with no object behind it maps to 0, which clears the reference.
        it = renumber.emplace(nr, obj ? target.AttachObject(std::move(obj)) : 0).first;
      }
      tail.SetObj(i, it->second);
    }
  }
  target.FChars = std::move(tail);
  // An empty target gets an attribute array unless the props say attributes are unused.
  if (!target.FChars.HasAttrArray() && target.FChars.Count() == 0 && !target.RTFProps().NoAttrUse)
    target.FChars.CreateAttrArray(0);
  // Slots emptied by TakeObject are compacted.
  if (!FTextObjectRefs.empty()) OptimizeObjectRefs();
}

TParagraph* TParagraph::SplitAt(std::int32_t posinpar, bool WithUNDO) {
  posinpar = std::clamp(posinpar, 0, CharCount());
  const std::int32_t count = CharCount();
  // A position at or past the last character counts as the end; an empty paragraph is always split
  // at its end.
  const bool atEnd = posinpar >= count;  // an empty paragraph splits "at the end"

  // Undo: one record of this paragraph; the block's own recording is off meanwhile.
  const bool recording = FBlock && FBlock->RecordsUndo();
  // The undo snapshot of this paragraph is taken before any change, when the block records or
  // WithUNDO asks for it. The block's recording is then off, so the steps below add no records.
  // The guard restores it on every exit, exceptions included.
  if (FBlock && (recording || WithUNDO))
    if (IVoRTFDocument* doc = FBlock->Document())
      doc->UndoBufferSaveTo(this, TVoUndoType::vouReplaceParText, TVoUndoKind::voutInput);
  if (FBlock) FBlock->SetRecordsUndo(false);
  ScopeExit restoreUndo([&] {
    if (FBlock) FBlock->SetRecordsUndo(recording);
  });

  auto owned = std::make_unique<TParagraph>(RTFProps(), FBlock);
  TParagraph& P = *owned;
  prop.include(paprMustInit);
  if (prop.has(paprRightToLeft)) P.prop.include(paprRightToLeft);
  if (FParagraphType == TVoParagraphType::voIsHTML_LI || FParagraphType == TVoParagraphType::voIsXMLComment)
    P.FParagraphType = FParagraphType;

  // Both flags are read before P is linked, because linking changes FNextPar.
  const bool wasLastInBlock = !FNextPar && !FParentPar;
  const bool wasFirstInBlock = IsFirstPar();
  // For a cell, P becomes its child with the attributes from 1 to ParKeepN.
  if (prop.has(paprIsTable)) {
    // A cell keeps its first paragraph as its own text; the rest are its children.
    P.ACopy(*this, 1, voat::ParKeepN);
    SetChildPar(owned.release());
  } else {
    TParagraph* next = FNextPar;
    SetNextPar(owned.release());
    const auto type = static_cast<int>(FParagraphType);
    // Paragraphs in the report-band type range copy every attribute up to voatLastCharCode.
    if (type >= static_cast<int>(TVoParagraphType::voIsReportGroup) &&
        type <= static_cast<int>(TVoParagraphType::voIsReportFooterBand)) {
      P.ACopy(*this, 1, voatLastCharCode);
    } else {
      int flags = 0, nextFlags = 0;
      const bool hasFlags = AGet(voat::BorderFlags, flags);
      // Borders continue when the option is set, when splitting inside the text, or when the next
      // paragraph has the same border flags. At the end with equal flags next, this gives true.
      const bool continues = ParOption(TVoParFormatOption::voAlwaysContinueBorderAfterCR) || !atEnd ||
                             (next && hasFlags && next->AGet(voat::BorderFlags, nextFlags) && nextFlags == flags);
      const bool keepBorder = ParOption(TVoParFormatOption::voAlwaysContinueBorderAfterCR);
      const bool keepShading = ParOption(TVoParFormatOption::voAlwaysContinueShadingAfterCR);
      if (continues) {
        P.ACopy(*this, 1, voat::ParKeepN);
        // P keeps the full flags copied above; only this paragraph loses the 0x400 bit.
        if (hasFlags && (flags & 0x400)) ASet(voat::BorderFlags, flags & ~0x400);
      } else {
        P.ACopy(*this, 1, voat::GROUPLEVEL);
        // At the very end of the block, P drops borders and shading unless the options keep them.
        if (atEnd && wasLastInBlock) {
          if (!keepBorder) P.ADelAllFromTo(voat::BorderTypeL, voat::BorderFlags);
          if (!keepShading) P.ADelAllFromTo(voat::BGColor, voat::BGBitMapMode);
        }
      }
      // Splitting before the first character of the block's first paragraph moves its text to P,
      // so this paragraph loses borders and shading unless the options keep them.
      if (posinpar == 0 && wasFirstInBlock) {
        if (!keepBorder) ADelAllFromTo(voat::BorderTypeL, voat::BorderFlags);
        if (!keepShading) ADelAllFromTo(voat::BGColor, voat::BGBitMapMode);
      }
      // A split at position 0 also removes this paragraph's attributes from ParProtected to
      // ParKeepN.
      if (posinpar == 0) ADelAllFromTo(voat::ParProtected, voat::ParKeepN);
    }
  }

  P.TabstopAssign(*this);
  P.pagenr = pagenr;
  // These codes pass to P whichever branch ran above.
  for (int code : {voat::USERPROPA, voat::USERPROPB, voat::ParID, voat::ParFlags, voat::ParKeep, voat::ParKeepN})
    P.ACopy(*this, code, code);
  // A split inside the text keeps the style. At the end, P takes the block's next style; if there
  // is none, it takes 0 under voNoDefaultParStyles and the block's default style otherwise.
  if (!atEnd) {
    P.FStyle = FStyle;
  } else {
    const int nextStyle = FBlock ? FBlock->NextStyleOf(FStyle) : 0;
    if (nextStyle > 0) {
      P.FStyle = nextStyle;
      if (ParOption(TVoParFormatOption::voCopyNumberSettingsFromStyleOnEnter))
        if (TVoTextStyle* el = FBlock->StyleElement(nextStyle)) P.AMerge(*el, true, voat::NumberStyle, voat::Number_RES3);
    } else if (ParOption(TVoParFormatOption::voNoDefaultParStyles)) {
      P.FStyle = 0;
    } else {
      P.FStyle = FBlock ? FBlock->DefaultStyle() : 0;
    }
  }

  if (FBlock)
    FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
      // Markers at or after the split point move to P, rebased: a marker at 7 with a split at 5
      // lands at 2 in P. A marker exactly at posinpar moves as well.
      if (m.Paragraph == this && m.Position >= posinpar) {
        m.Paragraph = &P;
        m.Position -= posinpar;
      }
    });

  // At the end, the attribute comes from the last character: 10 characters split at 10 read
  // character 9. This is read before MoveTailTo, which takes the character at posinpar away.
  if (count == 0) P.FLoadedCharAttr = FLoadedCharAttr;
  else P.FLoadedCharAttr = GetCharAttr(atEnd ? count - 1 : posinpar) & kCharAttrIndexMask;

  if (!atEnd) MoveTailTo(P, posinpar);
  prop.include(paprMustReformat);
  P.prop.include(paprMustInit);
  P.prop.include(paprMustReformat);
  // Both paragraphs are notified after all attributes and text are in place.
  NotifyChange(*this);
  P.NotifyChange(P);
  return &P;
}

// ---------------------------------------------------------------------------------------------
// Join

void TParagraph::JoinText(TParagraph& source) {
  if (CharCount() == 0) FLoadedCharAttr = source.FLoadedCharAttr;
  const std::int32_t oldLen = CharCount();
  // Incoming numbers move past our slots: existing numbers stay valid, no renumbering.
  const auto shift = static_cast<std::uint32_t>(FTextObjectRefs.size());
  for (auto& o : source.FTextObjectRefs) {
    // Moved objects now name this paragraph as their parent.
    if (o) o->FParentParObj = this;
    FTextObjectRefs.push_back(std::move(o));
  }
  // The source is left with no objects and a reset free-slot hint.
  source.FTextObjectRefs.clear();
  source.FFreeSlotHint = 0;
  // When only the source has attributes, the existing characters get the default attribute index.
  if (!FChars.HasAttrArray() && source.FChars.HasAttrArray()) FChars.CreateAttrArray(DefaultCharAttrIndex());
  FChars.Append(source.FChars, shift);
  source.FChars.Clear();
  source.FChars.FreeObjArray();
  if (FBlock) {
    bool moved = false;
    // Markers in the source move here, offset by the old length: with 12 characters, a marker at 4
    // becomes 16.
    FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
      if (m.Paragraph == &source) {
        m.Paragraph = this;
        m.Position += oldLen;
        moved = true;
      }
    });
    if (moved) prop.include(paprHasDroppedMarker);
  }
  // Slots left empty are compacted.
  if (!FTextObjectRefs.empty()) OptimizeObjectRefs();
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

bool TParagraph::JoinChildIntoCell() {
  TParagraph* c = FChildPar;
  // Only a first child that is neither a table nor a row is joined.
  if (!c || c->IsTable() || c->IsRow()) return false;
  const bool recording = FBlock && FBlock->RecordsUndo();
  // Both snapshots are taken before any change: this paragraph's text as replaced and the child as
  // an inserted paragraph. Recording then stays off until the guard ends.
  if (recording)
    if (IVoRTFDocument* doc = FBlock->Document()) {
      doc->UndoBufferSaveTo(this, TVoUndoType::vouReplaceParText, TVoUndoKind::voutDeleteText);
      doc->UndoBufferSaveTo(c, TVoUndoType::vouInsertPar, TVoUndoKind::voutDeleteText);
    }
  if (FBlock) FBlock->SetRecordsUndo(false);
  ScopeExit restoreUndo([&] {
    if (FBlock) FBlock->SetRecordsUndo(recording);
  });
  JoinText(*c);
  // The child's children are unparented and linked after it, so they survive its deletion.
  if (TParagraph* grandChildren = std::exchange(c->FChildPar, nullptr)) {
    // The child's children take its place.
    for (TParagraph* m = grandChildren; m; m = m->FNextPar) m->FParentPar = nullptr;
    c->SetNextPar(grandChildren);
  }
  c->DeleteParagraph();
  return true;
}

bool TParagraph::DeleteParagraphEnd() {
  bool joined = false;
  // A table cell, or a standard paragraph with children, takes its first child's text.
  if (prop.has(paprIsTable) || (FParagraphType == TVoParagraphType::voIsSTDPar && FChildPar)) {
    joined = JoinChildIntoCell();
  } else if (TParagraph* n = FNextPar; n && !n->IsTable() && !n->IsRow()) {
    int parFlags = 0;
    // An inherited ParFlags value with bit 0x10 set prevents the join.
    const bool blockedByFlags = AGetInherited(voat::ParFlags, parFlags) && (parFlags & 0x10);
    // With vofDontCombineDifferentStylePars set, paragraphs of different styles stay apart.
    const bool blockedByStyle = ParOption(TVoParFormatOption::vofDontCombineDifferentStylePars) && FStyle != n->FStyle;
    if (!blockedByFlags && !blockedByStyle) {
      const bool recording = FBlock && FBlock->RecordsUndo();
      if (recording)
        if (IVoRTFDocument* doc = FBlock->Document()) {
          doc->UndoBufferSaveTo(this, TVoUndoType::vouReplaceParText, TVoUndoKind::voutDeleteText);
          doc->UndoBufferSaveTo(n, TVoUndoType::vouInsertPar, TVoUndoKind::voutDeleteText);
        }
      if (FBlock) FBlock->SetRecordsUndo(false);
      ScopeExit restoreUndo([&] {
        if (FBlock) FBlock->SetRecordsUndo(recording);
      });
      JoinText(*n);
      // Children of the joined paragraph would be freed with it: they become ours.
      if (TParagraph* orphans = std::exchange(n->FChildPar, nullptr)) {
        for (TParagraph* m = orphans; m; m = m->FNextPar) m->FParentPar = nullptr;
        LinkAsLastChild(orphans);
      }
      n->DeleteParagraph();
      joined = true;
    }
  }
  // Notification runs even when nothing was joined.
  NotifyChange(*this);
  return joined;
}

}  // namespace folion::wp
