// The paragraph tree: linking with its checks, unlinking and deleting, and the walks.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/paragraphs/ParagraphErrors.h"

namespace folion::wp {

// ---------------------------------------------------------------------------------------------
// Link helpers

bool TParagraph::IsLinked() const {
  // A paragraph counts as linked when it has a previous sibling or a parent, or when it is the
  // first paragraph of its block; a free-standing chain head with only a next sibling does not
  // count.
  return FPrevPar || FParentPar || (FBlock && FBlock->FirstPar() == this);
}

// Points whoever referred to this paragraph (previous sibling, parent's child slot, or the block's
// first-paragraph slot) at the next sibling instead, so the following siblings stay in the tree.
// Children stay attached to this paragraph.
void TParagraph::DetachLinks() {
  if (FPrevPar) FPrevPar->FNextPar = FNextPar;
  else if (FParentPar) FParentPar->FChildPar = FNextPar;
  else if (FBlock && FBlock->FirstPar() == this) FBlock->SetFirstParLink(FNextPar);
  if (FNextPar) FNextPar->FPrevPar = FPrevPar;
  // Clears all three upward and sideways links so IsLinked() becomes false afterwards.
  FPrevPar = FNextPar = FParentPar = nullptr;
}

// Sets the block on this paragraph and its whole subtree. The walk uses Next() and stops at
// NextSkipChildren(), the first paragraph after the subtree. If the block is unchanged it returns
// at once without visiting children.
void TParagraph::SetBlockRecursive(IVoParagraphBlock* block) {
  if (FBlock == block) return;
  FBlock = block;
  FRTFDataBlock = block;
  const TParagraph* end = NextSkipChildren();
  for (TParagraph* p = FChildPar; p && p != end; p = p->Next()) {
    p->FBlock = block;
    p->FRTFDataBlock = block;
  }
}

// Every linking call runs this before touching any pointer, so a rejected value leaves the tree
// unchanged.
void TParagraph::CheckLinkValue(TParagraph* Value, bool asPrev) const {
  // SetPrevPar reports a missing value and a foreign properties object with one text.
  if (!Value) throw EVoParagraphError(asPrev ? parerr::kWrongPrevPar : parerr::kCannotAssignNil);
  if (Value == this) throw EVoParagraphError(parerr::kCircularReference);
  if (Value->FRTFProps != FRTFProps) throw EVoParagraphError(asPrev ? parerr::kWrongPrevPar : parerr::kDifferentProps);
}

namespace {

// The chain to insert: Value alone when it is linked, else Value and its following siblings.
// Refuses a chain that holds `target` (or one of its ancestors): linking it would make a cycle.
struct Chain {
  TParagraph* first;
  TParagraph* last;
};

}  // namespace

// Cuts the value out (when linked) and returns the chain; raises before anything changes.
static Chain takeChain(TParagraph* Value, const TParagraph* target, bool linked) {
  if (linked) {
    if (Value->Contains(target)) throw EVoParagraphError(parerr::kCircularReference);
    return {Value, Value};
  }
  TParagraph* last = Value;
  for (TParagraph* m = Value; m; m = m->NextPar()) {
    if (m->Contains(target)) throw EVoParagraphError(parerr::kCircularReference);
    last = m;
  }
  return {Value, last};
}

// Walks FNextPar from first to the end of the list, so the caller must end the chain with nullptr
// first. Each member takes the new parent and this paragraph's block.
void TParagraph::AdoptChain(TParagraph* first, TParagraph* parent) {
  for (TParagraph* m = first; m; m = m->FNextPar) {
    m->FParentPar = parent;
    m->SetBlockRecursive(FBlock);
  }
}

// Inserts first..last between this paragraph and its old next sibling, under this paragraph's
// parent.
void TParagraph::LinkChainAfter(TParagraph* first, TParagraph* last) {
  TParagraph* oldNext = FNextPar;
  last->FNextPar = nullptr;  // stop AdoptChain at the end of the inserted chain
  AdoptChain(first, FParentPar);
  last->FNextPar = oldNext;
  if (oldNext) oldNext->FPrevPar = last;
  FNextPar = first;
  first->FPrevPar = this;
}

// Appends the chain after the current last child, or makes it the first child when there are none.
// The chain's own FNextPar ending is kept, so following members come along.
void TParagraph::LinkAsLastChild(TParagraph* first) {
  TParagraph* last = LastChild();
  AdoptChain(first, this);
  if (last) {
    last->FNextPar = first;
    first->FPrevPar = last;
  } else {
    FChildPar = first;
    first->FPrevPar = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
// Linking

void TParagraph::SetNextPar(TParagraph* Value) {
  CheckLinkValue(Value, false);
  const bool linked = Value->IsLinked();
  Chain c = takeChain(Value, this, linked);
  if (linked) Value->DetachLinks();
  LinkChainAfter(c.first, c.last);
}

// Mirror of SetNextPar. The chain goes between the old previous sibling and this paragraph. When
// this paragraph was first, the parent's child slot or the block's first-paragraph slot is
// repointed to the chain's head.
void TParagraph::SetPrevPar(TParagraph* Value) {
  CheckLinkValue(Value, true);
  const bool linked = Value->IsLinked();
  Chain c = takeChain(Value, this, linked);
  if (linked) Value->DetachLinks();
  TParagraph* before = FPrevPar;
  c.last->FNextPar = nullptr;
  AdoptChain(c.first, FParentPar);
  c.first->FPrevPar = before;
  if (before) before->FNextPar = c.first;
  else if (FParentPar) FParentPar->FChildPar = c.first;
  else if (FBlock && FBlock->FirstPar() == this) FBlock->SetFirstParLink(c.first);
  c.last->FNextPar = this;
  FPrevPar = c.last;
}

// A null value frees all children. Cursor references are handed to this paragraph before the chain
// is freed, and the paragraph is marked for reformatting. A non-null value is prepended before the
// existing children.
void TParagraph::SetChildPar(TParagraph* Value) {
  if (!Value) {
    if (!FChildPar) return;
    if (FBlock) FBlock->MoveCursorRefsToParent(*this);
    TParagraph* children = std::exchange(FChildPar, nullptr);
    FreeChain(children);
    prop.include(paprMustReformat);
    return;
  }
  CheckLinkValue(Value, false);
  const bool linked = Value->IsLinked();
  Chain c = takeChain(Value, this, linked);
  if (linked) Value->DetachLinks();
  TParagraph* oldFirst = FChildPar;
  c.last->FNextPar = nullptr;
  AdoptChain(c.first, this);
  c.first->FPrevPar = nullptr;
  c.last->FNextPar = oldFirst;
  if (oldFirst) oldFirst->FPrevPar = c.last;
  FChildPar = c.first;
}

// Takes ownership of a free chain and puts it in front of any template chain already held; null
// frees the whole template chain.
void TParagraph::SetTemplatePar(std::unique_ptr<TParagraph> Value) {
  if (!Value) {
    FreeChain(std::exchange(FTemplatePar, nullptr));
    return;
  }
  VO_ASSERT(!Value->IsLinked(), "a template chain must be free-standing");
  TParagraph* first = Value.release();
  TParagraph* last = first;
  while (last->FNextPar) last = last->FNextPar;
  last->FNextPar = FTemplatePar;
  if (FTemplatePar) FTemplatePar->FPrevPar = last;
  FTemplatePar = first;
}

// With no argument a new empty paragraph is created with this paragraph's properties and block.
// Par->Contains(this) rejects Par when it is this paragraph or one of its ancestors.
TParagraph* TParagraph::AppendChild(TParagraph* Par) {
  if (!Par) {
    Par = new TParagraph(RTFProps(), FBlock);
  } else {
    CheckLinkValue(Par, false);
    if (Par->Contains(this)) throw EVoParagraphError(parerr::kCircularReference);
    // A linked Par is detached and moves alone with its children. An unlinked Par keeps its
    // following siblings, which LinkAsLastChild appends too.
    if (Par->IsLinked()) Par->DetachLinks();
    else if (Par->FNextPar) {
      // A free chain: every member must stay out of our ancestry as well.
      for (TParagraph* m = Par->FNextPar; m; m = m->FNextPar)
        if (m->Contains(this)) throw EVoParagraphError(parerr::kCircularReference);
    }
  }
  LinkAsLastChild(Par);
  return Par;
}

// Creates a sibling after this paragraph, copying its attributes unless DontCopyStyle is set.
TParagraph* TParagraph::AppendNewPar(bool DontCopyStyle) {
  auto p = std::make_unique<TParagraph>(RTFProps(), FBlock);
  if (!DontCopyStyle) p->Assign(*this, false);
  // In a table cell (a table paragraph whose parent is a row), the new paragraph becomes a plain
  // child of the cell instead of a sibling cell. The cell and merge flags are cleared, so it does
  // not turn into another cell.
  if (prop.has(paprIsTable) && FParentPar && FParentPar->IsRow()) {
    // The paragraph after a cell's own text is the cell's next content paragraph.
    for (TParOneProp cellBit : {paprIsTable, paprColMerge, paprColMergeFirst, paprRowMerge, paprRowMergeFirst})
      p->prop.exclude(cellBit);
    p->FParagraphType = TVoParagraphType::voIsSTDPar;
    return AppendChild(p.release());
  }
  TParagraph* raw = p.get();
  SetNextPar(std::move(p));
  return raw;
}

TParagraph* TParagraph::AppendParagraphAsNext(bool DontCopyStyle) {
  auto p = std::make_unique<TParagraph>(RTFProps(), FBlock);
  if (!DontCopyStyle) p->Assign(*this, false);
  TParagraph* raw = p.get();
  SetNextPar(std::move(p));
  return raw;
}

TParagraph* TParagraph::PrependNewPar(bool DontCopyStyle) {
  auto p = std::make_unique<TParagraph>(RTFProps(), FBlock);
  if (!DontCopyStyle) p->Assign(*this, false);
  TParagraph* raw = p.get();
  SetPrevPar(std::move(p));
  return raw;
}

// Returns ownership of this paragraph and its subtree to the caller.
std::unique_ptr<TParagraph> TParagraph::UnlinkParagraph() {
  // A paragraph that no tree holds is owned by its creator; handing it out again would free it
  // twice.
  VO_ASSERT(IsLinked(), "UnlinkParagraph on a paragraph that is not in a tree");
  if (FBlock) {
    // Markers inside this subtree go to the first paragraph after it.
    TParagraph* target = NextSkipChildren();
    // The fallback order is the paragraph after the subtree, then the previous sibling, then the
    // parent. Target can still be null, and then markers get a null paragraph.
    if (!target) target = FPrevPar ? FPrevPar : FParentPar;
    bool moved = false;
    FBlock->EnumTextMarkers([&](TVoTextMarker& m) {
      if (m.Paragraph && Contains(m.Paragraph)) {
        m.Paragraph = target;
        m.Position = 0;
        moved = true;
      }
    });
    if (moved && target) target->prop.include(paprHasDroppedMarker);
    // The undo entry and the block notification come before DetachLinks, while the paragraph still
    // sits in its position.
    SaveUndo(TVoUndoType::vouInsertPar, TVoUndoKind::voutInput);
    FBlock->ParagraphUnlinked(*this);
  }
  DetachLinks();
  return std::unique_ptr<TParagraph>(this);
}

TParagraph* TParagraph::DeleteParagraph() {
  VO_ASSERT(IsLinked(), "DeleteParagraph on a paragraph that is not in a tree");
  // The neighbour is chosen before unlinking, because DetachLinks clears FNextPar, FPrevPar and
  // FParentPar. The order is next sibling, else previous sibling, else parent.
  TParagraph* result = FNextPar ? FNextPar : FPrevPar ? FPrevPar : FParentPar;
  std::unique_ptr<TParagraph> self = UnlinkParagraph();
  self.reset();
  return result;
}

// The children lose their parent link and are inserted as a free chain right after this paragraph,
// one level up. Only then is this paragraph deleted.
TParagraph* TParagraph::DeleteParagraphKeepChildren() {
  if (TParagraph* kids = std::exchange(FChildPar, nullptr)) {
    for (TParagraph* m = kids; m; m = m->FNextPar) m->FParentPar = nullptr;
    SetNextPar(kids);
  }
  return DeleteParagraph();
}

bool TParagraph::FreeNextPar() {
  if (!FNextPar) return false;
  FNextPar->DeleteParagraph();
  return true;
}

// Splits every enclosing level in two at this paragraph (or at its cell, when it is a cell's own
// text). Example: start under A, and A under top-level T. A copy T' of T is put after T, a copy A'
// of A is made the last child of T', and start with its following siblings moves into A'. T' is
// returned. A top-level start returns nullptr.
TParagraph* TParagraph::SplitParListBefore() {
  TParagraph* start = this;
  if (prop.has(paprIsTable) && FParentPar && FParentPar->IsRow()) start = FParentPar;
  if (!start->FParentPar) return nullptr;
  std::vector<TParagraph*> ancestors;  // innermost first
  for (TParagraph* a = start->FParentPar; a; a = a->FParentPar) ancestors.push_back(a);
  // Copies of the ancestors, outermost after the top-level ancestor, each inside the previous.
  TParagraph* outer = nullptr;
  TParagraph* inner = nullptr;
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    auto copy = std::make_unique<TParagraph>(RTFProps(), FBlock);
    copy->CopyAttributesFrom(**it);
    TParagraph* raw = copy.get();
    if (!inner) ancestors.back()->SetNextPar(std::move(copy));
    else inner->LinkAsLastChild(copy.release());
    if (!outer) outer = raw;
    inner = raw;
  }
  // Cut start and its following siblings out and move them into the innermost copy.
  TParagraph* oldParent = start->FParentPar;
  // Cuts the list at start, so the siblings before it stay in the old parent.
  if (start->FPrevPar) start->FPrevPar->FNextPar = nullptr;
  else oldParent->FChildPar = nullptr;
  start->FPrevPar = nullptr;
  inner->LinkAsLastChild(start);
  return outer;
}

// Indents one level: this paragraph becomes the last child of its previous sibling. A first
// sibling is left unchanged.
void TParagraph::AsChildOfPreviousPar() {
  TParagraph* p = FPrevPar;
  if (!p) return;
  DetachLinks();
  p->LinkAsLastChild(this);
  FNextPar = nullptr;
}

// The next sibling is made free-standing, then reinserted before this paragraph, so the two trade
// places.
bool TParagraph::SwapWithNextPar() {
  TParagraph* n = FNextPar;
  if (!n) return false;
  SaveUndo(TVoUndoType::vouSwapWithNext, TVoUndoKind::voutAny);
  n->DetachLinks();
  SetPrevPar(n);
  return true;
}

bool TParagraph::SwapWithPrevPar() { return FPrevPar ? FPrevPar->SwapWithNextPar() : false; }

// ---------------------------------------------------------------------------------------------
// Walks

TParagraph* TParagraph::Next() const {
  if (FChildPar) return FChildPar;
  return NextSkipChildren();
}

// Climbs ancestors until one has a next sibling. Example: a last child of a last child of T
// returns T's next sibling.
TParagraph* TParagraph::NextSkipChildren() const {
  for (const TParagraph* p = this; p; p = p->FParentPar)
    if (p->FNextPar) return p->FNextPar;
  return nullptr;
}

// Pre-order predecessor: the deepest last descendant of the previous sibling, else the previous
// sibling itself, else the parent.
TParagraph* TParagraph::prev() const {
  if (FPrevPar) {
    TParagraph* inner = FPrevPar->LastInnerChild();
    return inner ? inner : FPrevPar;
  }
  return FParentPar;
}

// Like Next(), but at the end of this block's tree it continues with the first paragraph of the
// next block that has one, skipping empty blocks.
TParagraph* TParagraph::globalnext() const {
  if (TParagraph* n = Next()) return n;
  for (IVoParagraphBlock* b = FBlock ? FBlock->NextBlock() : nullptr; b; b = b->NextBlock())
    if (TParagraph* f = b->FirstPar()) return f;
  return nullptr;
}

TParagraph* TParagraph::globalNextPar() const {
  if (FNextPar) return FNextPar;
  for (IVoParagraphBlock* b = FBlock ? FBlock->NextBlock() : nullptr; b; b = b->NextBlock())
    if (TParagraph* f = b->FirstPar()) return f;
  return nullptr;
}

// Example: the last paragraph of a cell climbs to the cell before it finds a next sibling. It then
// returns the paragraph after the row, skipping the remaining cells. A paragraph with a following
// sibling inside the cell stops the climb and just returns NextSkipChildren().
TParagraph* TParagraph::nextpardown() const {
  if (FChildPar) return FChildPar;
  // Leaving the innermost cell that holds this paragraph goes to the next row, not the next cell.
  const TParagraph* inCell = nullptr;
  for (const TParagraph* p = this; p; p = p->FParentPar) {
    if (p->prop.has(paprIsTable) && p->FParentPar && p->FParentPar->IsRow()) {
      inCell = p;
      break;
    }
    if (p->FNextPar) break;  // there is a following paragraph inside the same cell
  }
  if (!inCell) return NextSkipChildren();
  const TParagraph* row = inCell->FParentPar;
  return row->NextSkipChildren();
}

TParagraph* TParagraph::FirstLevelPar() const {
  const TParagraph* p = this;
  while (p->FParentPar) p = p->FParentPar;
  return const_cast<TParagraph*>(p);
}

TParagraph* TParagraph::FirstSibling() const {
  const TParagraph* p = this;
  while (p->FPrevPar) p = p->FPrevPar;
  return const_cast<TParagraph*>(p);
}

TParagraph* TParagraph::LastSibling() const {
  const TParagraph* p = this;
  while (p->FNextPar) p = p->FNextPar;
  return const_cast<TParagraph*>(p);
}

TParagraph* TParagraph::LastChild() const {
  TParagraph* c = FChildPar;
  while (c && c->FNextPar) c = c->FNextPar;
  return c;
}

TParagraph* TParagraph::LastInnerChild() const {
  TParagraph* c = LastChild();
  while (c && c->FChildPar) c = c->LastChild();
  return c;
}

// Zero-based; an index past the end or negative gives nullptr.
TParagraph* TParagraph::Children(std::int32_t i) const {
  if (i < 0) return nullptr;
  TParagraph* c = FChildPar;
  while (c && i-- > 0) c = c->FNextPar;
  return c;
}

TParagraph* TParagraph::Sibling(std::int32_t i) const {
  if (i < 0) return nullptr;
  TParagraph* c = FirstSibling();
  while (c && i-- > 0) c = c->FNextPar;
  return c;
}

std::int32_t TParagraph::ChildrenCount() const {
  std::int32_t n = 0;
  for (TParagraph* c = FChildPar; c; c = c->FNextPar) ++n;
  return n;
}

std::int32_t TParagraph::SiblingCount() const {
  std::int32_t n = 0;
  for (TParagraph* c = FirstSibling(); c; c = c->FNextPar) ++n;
  return n;
}

// Zero-based position among siblings, found by counting previous siblings.
std::int32_t TParagraph::SiblingNr() const {
  std::int32_t n = 0;
  for (const TParagraph* c = FPrevPar; c; c = c->FPrevPar) ++n;
  return n;
}

// True when Par is this paragraph or lies anywhere in its subtree; HasParent, in contrast, never
// matches the paragraph itself.
bool TParagraph::Contains(const TParagraph* Par) const {
  for (const TParagraph* p = Par; p; p = p->FParentPar)
    if (p == this) return true;
  return false;
}

bool TParagraph::HasParent(const TParagraph* aParentPar) const {
  for (const TParagraph* p = FParentPar; p; p = p->FParentPar)
    if (p == aParentPar) return true;
  return false;
}

std::int32_t TParagraph::depth() const {
  std::int32_t d = 0;
  for (const TParagraph* p = FParentPar; p; p = p->FParentPar) ++d;
  return d;
}

std::int32_t TParagraph::TableDepth() const {
  std::int32_t d = 0;
  for (const TParagraph* p = FParentPar; p; p = p->FParentPar)
    if (p->IsTable()) ++d;
  return d;
}

// Counts pre-order steps from the first top-level paragraph. Example: T0 with children C0 and C1,
// then T1: T1 gets 3. A paragraph not reached from there gets the total count.
std::int32_t TParagraph::ParNr() const {
  const TParagraph* first = FirstLevelPar()->FirstSibling();
  std::int32_t n = 0;
  for (const TParagraph* p = first; p && p != this; p = p->Next()) ++n;
  return n;
}

bool TParagraph::IsFirstPar() const { return !FPrevPar && !FParentPar; }
// True when nothing follows in pre-order inside this tree; other blocks are not consulted.
bool TParagraph::IsLastPar() const { return Next() == nullptr; }

}  // namespace folion::wp
