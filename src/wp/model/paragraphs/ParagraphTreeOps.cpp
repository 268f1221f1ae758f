// Tree operations built on the linking primitives: lists of siblings out of and into the tree,
// moving children and templates, logical (text) neighbours.

#include "wp/model/paragraphs/Paragraph.h"

#include "platform/core/ScopeGuard.h"
#include "wp/model/paragraphs/ParagraphErrors.h"
#include "wp/model/paragraphs/ParagraphList.h"

#include <unordered_set>

namespace folion::wp {

namespace {

// Tables, rows and row groups only hold other paragraphs; their own text is never shown.
bool isContainerType(TVoParagraphType t) {
  return t == TVoParagraphType::voIsTable || t == TVoParagraphType::voIsTableRow ||
         t == TVoParagraphType::voIsTableRowGroup || t == TVoParagraphType::voIsTableTemplateList;
}

}  // namespace

void TParagraph::MarkersToEndOf(const TParagraph& from, const TParagraph* until) {
  if (!FBlock) return;
  FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
    for (const TParagraph* p = &from; p && p != until; p = p->FNextPar)
      if (m.Paragraph && p->Contains(m.Paragraph)) {
        m.Paragraph = this;
        m.Position = CharCount();
        prop.include(paprHasDroppedMarker);
        return;
      }
  });
}

std::unique_ptr<TParagraph> TParagraph::UnlinkParagraphList(const TParagraph* UntilSibling) {
  VO_ASSERT(IsLinked(), "UnlinkParagraphList on a paragraph that is not in a tree");
  // One by one, so that markers, cursor references and undo see every paragraph; markers
  // travel on to the first paragraph after the list.
  std::vector<TParagraph*> taken;
  for (TParagraph* p = this; p && p != UntilSibling;) {
    TParagraph* next = p->FNextPar;
    taken.push_back(p->UnlinkParagraph().release());
    p = next;
  }
  for (std::size_t i = 1; i < taken.size(); ++i) {
    taken[i - 1]->FNextPar = taken[i];
    taken[i]->FPrevPar = taken[i - 1];
  }
  return std::unique_ptr<TParagraph>(taken.front());
}

TParagraph* TParagraph::UnlinkParagraphListGetNextPar(std::unique_ptr<TParagraph>& List,
                                                      const TParagraph* UntilSibling) {
  TParagraph* after = nullptr;
  for (TParagraph* p = this; p; p = p->FNextPar)
    if (p->FNextPar == UntilSibling) {
      after = p->NextSkipChildren();
      break;
    }
  List = UnlinkParagraphList(UntilSibling);
  return after;
}

std::unique_ptr<TParagraph> TParagraph::DetatchNextPar(IVoParagraphBlock* NewRTFData) {
  if (!FNextPar) return nullptr;
  TParagraph* first = FNextPar;
  // The detached paragraphs leave this block: nothing of it may keep pointing into them.
  MarkersToEndOf(*first, nullptr);
  for (TParagraph* p = first; p; p = p->FNextPar)
    if (FBlock) FBlock->ParagraphUnlinked(*p);
  FNextPar = nullptr;
  first->FPrevPar = nullptr;
  for (TParagraph* p = first; p; p = p->FNextPar) {
    p->FParentPar = nullptr;
    p->SetBlockRecursive(NewRTFData);
  }
  return std::unique_ptr<TParagraph>(first);
}

bool TParagraph::MoveChildrenBelow() {
  TParagraph* kids = std::exchange(FChildPar, nullptr);
  if (!kids) return false;
  TParagraph* last = kids;
  for (TParagraph* m = kids; m; m = m->FNextPar) {
    m->FParentPar = nullptr;
    last = m;
  }
  LinkChainAfter(kids, last);
  prop.include(paprMustReformat);
  return true;
}

bool TParagraph::MoveChildrenToTemplate() {
  TParagraph* kids = FChildPar;
  if (!kids) return false;
  // Templates are not part of the text: positions inside the children go to this paragraph.
  MarkersToEndOf(*kids, nullptr);
  if (FBlock) {
    FBlock->MoveCursorRefsToParent(*this);
    for (TParagraph* p = kids; p; p = p->FNextPar) FBlock->ParagraphUnlinked(*p);
  }
  FChildPar = nullptr;
  for (TParagraph* m = kids; m; m = m->FNextPar) m->FParentPar = nullptr;
  TParagraph* last = LastTemplate();
  if (last) {
    last->FNextPar = kids;
    kids->FPrevPar = last;
  } else {
    FTemplatePar = kids;
  }
  prop.include(paprMustReformat);
  return true;
}

bool TParagraph::MoveTemplateToChildren() {
  TParagraph* templates = std::exchange(FTemplatePar, nullptr);
  if (!templates) return false;
  templates->FPrevPar = nullptr;
  LinkAsLastChild(templates);
  prop.include(paprMustReformat);
  return true;
}

TParagraph* TParagraph::LastTemplate() const {
  TParagraph* t = FTemplatePar;
  while (t && t->FNextPar) t = t->FNextPar;
  return t;
}

void TParagraph::MoveChildrenOf(TParagraph& Source, bool atEnd) {
  if (&Source == this || !Source.FChildPar) return;
  if (Source.FRTFProps != FRTFProps) throw EVoParagraphError(parerr::kDifferentProps);
  // This paragraph inside Source's children would become its own descendant.
  for (TParagraph* m = Source.FChildPar; m; m = m->FNextPar)
    if (m->Contains(this)) throw EVoParagraphError(parerr::kCircularReference);
  TParagraph* kids = std::exchange(Source.FChildPar, nullptr);
  TParagraph* last = kids;
  for (TParagraph* m = kids; m; m = m->FNextPar) {
    m->FParentPar = nullptr;
    last = m;
  }
  if (atEnd) {
    LinkAsLastChild(kids);
  } else {
    TParagraph* oldFirst = FChildPar;
    AdoptChain(kids, this);
    last->FNextPar = oldFirst;
    if (oldFirst) oldFirst->FPrevPar = last;
    FChildPar = kids;
  }
  Source.prop.include(paprMustReformat);
  prop.include(paprMustReformat);
}

void TParagraph::AppendChildren(TParagraph& Source) { MoveChildrenOf(Source, true); }
void TParagraph::PrependChildren(TParagraph& Source) { MoveChildrenOf(Source, false); }

TParagraph* TParagraph::AppendTree(const TParagraph& SourceParagraphs) {
  std::unique_ptr<TParagraph> copies = SourceParagraphs.CreateCopyList(true);
  TParagraph* first = copies.get();
  LastSibling()->SetNextPar(std::move(copies));
  return first;
}

TVoParagraphList TParagraph::GetChildrenAsList() const { return TVoParagraphList::ListOf(FChildPar); }

void TParagraph::SetChildrenFromList(const TVoParagraphList& List) {
  // Check everything first, so that a refused list leaves the tree unchanged.
  std::unordered_set<const TParagraph*> seen;
  std::vector<TParagraph*> order;
  for (std::int32_t i = 0; i < List.Count(); ++i) {
    TParagraph* p = List.Get(i);
    if (!p || !seen.insert(p).second) continue;
    if (p->FRTFProps != FRTFProps) throw EVoParagraphError(parerr::kDifferentProps);
    if (p->Contains(this)) throw EVoParagraphError(parerr::kCircularReference);
    order.push_back(p);
  }
  // Listed paragraphs come first, in list order; children not listed follow in their order.
  TParagraph* before = nullptr;
  for (TParagraph* p : order) {
    if (p == (before ? before->FNextPar : FChildPar)) {
      before = p;
      continue;
    }
    if (p->IsLinked()) p->DetachLinks();
    else VO_ASSERT(!p->FNextPar, "a free-standing list entry must be a single paragraph");
    if (before) {
      before->LinkChainAfter(p, p);
    } else {
      AdoptChain(p, this);  // p has no next sibling here
      p->FNextPar = FChildPar;
      if (FChildPar) FChildPar->FPrevPar = p;
      p->FPrevPar = nullptr;
      FChildPar = p;
    }
    before = p;
  }
  prop.include(paprMustReformat);
}

TParagraph* TParagraph::LogNextPar() const {
  TParagraph* p = Next();
  while (p && isContainerType(p->FParagraphType)) p = p->Next();
  return p;
}

TParagraph* TParagraph::LogPrevPar() const {
  TParagraph* p = prev();
  while (p && isContainerType(p->FParagraphType)) p = p->prev();
  return p;
}

bool TParagraph::IsFirstTextPar() const {
  if (isContainerType(FParagraphType)) return false;
  for (TParagraph* p = prev(); p; p = p->prev())
    if (!isContainerType(p->FParagraphType)) return false;
  return true;
}

bool TParagraph::IsLastTextPar() const {
  return !isContainerType(FParagraphType) && LogNextPar() == nullptr;
}

}  // namespace folion::wp

namespace folion::wp {

TParagraph* TParagraph::DeleteParagraphWithUndo() {
  // Recorded once here, whatever the block's own recording says.
  if (IVoRTFDocument* doc = FBlock ? FBlock->Document() : nullptr) {
    doc->UndoBufferSaveTo(this, TVoUndoType::vouInsertPar, TVoUndoKind::voutDeleteText);
    const bool was = FBlock->RecordsUndo();
    FBlock->SetRecordsUndo(false);
    ScopeExit restore([was, block = FBlock] { block->SetRecordsUndo(was); });
    return DeleteParagraph();
  }
  return DeleteParagraph();
}

}  // namespace folion::wp
