// Tree operations on sibling lists, children and templates, and the logical text neighbours.

#include "ParagraphFixture.h"

#include "wp/model/paragraphs/ParagraphErrors.h"
#include "wp/model/paragraphs/ParagraphList.h"

namespace folion::wp::test {
namespace {

// Appends a child with the given text and attribute word 0, and returns it.
TParagraph* child(TParagraph* parent, std::u16string_view text) {
  TParagraph* c = parent->AppendChild();
  c->Append(text, 0);
  return c;
}

// Follows NextPar only, so the children of a paragraph are not part of the string.
std::string chainText(const TParagraph* first) {
  std::string out;
  for (const TParagraph* p = first; p; p = p->NextPar()) out += narrow(p->Text());
  return out;
}

TEST_F(ParagraphTest, UnlinkParagraphListTakesTheRangeAndMovesItsMarkers) {
  par(u"a");
  TParagraph* b = par(u"b");
  child(b, u"x");
  TParagraph* c = par(u"c");
  TParagraph* d = par(u"d");
  block.markers = {{b->ChildPar(), 1}, {c, 1}};
  TParagraph* after = nullptr;
  std::unique_ptr<TParagraph> list;
  // The unlinked range runs from b up to d, and d is excluded. The call returns d as the paragraph
  // that now follows.
  after = b->UnlinkParagraphListGetNextPar(list, d);
  EXPECT_EQ(after, d);
  EXPECT_EQ(chainText(list.get()), "bc");
  // The unlinked head owns its children, whose parent link points to it.
  EXPECT_EQ(list->ChildPar()->ParentPar(), list.get());
  EXPECT_EQ(order(block), "a d");
  expectConsistent(block);
  // Both markers lay inside the removed range, in b's child and in c, and are moved to d.
  for (const TVoTextMarker& m : block.markers) EXPECT_EQ(m.Paragraph, d);
  EXPECT_TRUE(d->prop.has(paprHasDroppedMarker));

  // Up to the end of the chain, from the first paragraph of the block.
  std::unique_ptr<TParagraph> rest = block.FirstPar()->UnlinkParagraphList();
  // Without an end paragraph, the whole rest of the chain is taken, leaving the block empty.
  EXPECT_EQ(chainText(rest.get()), "ad");
  EXPECT_EQ(block.FirstPar(), nullptr);
}

TEST_F(ParagraphTest, DetatchNextParHandsTheTailToAnotherBlock) {
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  child(b, u"x");
  par(u"c");
  block.markers = {{b->ChildPar(), 1}};
  FakeBlock other(props, &doc);
  // Everything after a, including b's child, is cut off, and the whole tail is rebound to the
  // other block.
  std::unique_ptr<TParagraph> tail = a->DetatchNextPar(&other);
  EXPECT_EQ(order(block), "a");
  EXPECT_EQ(chainText(tail.get()), "bc");
  EXPECT_EQ(tail->PrevPar(), nullptr);
  EXPECT_EQ(tail->ChildPar()->Block(), &other);
  // The marker inside the detached tail moves to a, at its end (a holds one character).
  EXPECT_EQ(block.markers[0].Paragraph, a);
  EXPECT_EQ(block.markers[0].Position, 1);
  // Nothing follows a any more, so nothing is returned.
  EXPECT_EQ(a->DetatchNextPar(&other), nullptr);
}

TEST_F(ParagraphTest, ChildrenMoveBelowBetweenParentsAndToTemplates) {
  TParagraph* a = par(u"a");
  child(a, u"1");
  child(a, u"2");
  TParagraph* b = par(u"b");
  child(b, u"3");

  // b takes a's children in front of its own.
  b->PrependChildren(*a);
  EXPECT_EQ(order(block), "a b >1 >2 >3");
  a->AppendChildren(*b);
  EXPECT_EQ(order(block), "a >1 >2 >3 b");
  expectConsistent(block);

  EXPECT_TRUE(a->MoveChildrenToTemplate());
  EXPECT_EQ(order(block), "a b");
  EXPECT_EQ(chainText(a->TemplatePar()), "123");
  // The template round trip restores the children in their order.
  EXPECT_TRUE(a->MoveTemplateToChildren());
  EXPECT_EQ(a->TemplatePar(), nullptr);
  EXPECT_EQ(order(block), "a >1 >2 >3 b");

  EXPECT_TRUE(a->MoveChildrenBelow());
  // The children become siblings right after a, in their order.
  EXPECT_EQ(order(block), "a 1 2 3 b");
  expectConsistent(block);
  // Each move reports false once there is nothing left to move.
  EXPECT_FALSE(a->MoveChildrenBelow());
  EXPECT_FALSE(a->MoveChildrenToTemplate());
  EXPECT_FALSE(a->MoveTemplateToChildren());
}

TEST_F(ParagraphTest, MovingChildrenIntoOwnDescendantIsRefused) {
  TParagraph* a = par(u"a");
  TParagraph* x = child(a, u"x");
  TParagraph* y = child(x, u"y");
  // y is a descendant of a, so hanging a's children below y would form a cycle. The call throws
  // before the tree changes.
  EXPECT_THROW(y->AppendChildren(*a), EVoParagraphError);
  EXPECT_EQ(order(block), "a >x >>y");
}

TEST_F(ParagraphTest, ChildrenListRoundTripsAndReorders) {
  TParagraph* t = par(u"t");
  TParagraph* r1 = child(t, u"1");
  TParagraph* r2 = child(t, u"2");
  TParagraph* r3 = child(t, u"3");
  TParagraph* outside = par(u"o");
  TVoParagraphList list = t->GetChildrenAsList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(2), r3);

  TVoParagraphList sorted;
  sorted.Add(r3);
  sorted.Add(r1);
  sorted.Add(r3);  // a repeated entry counts once
  // Listed children come first in list order, and children not listed keep their order after them.
  t->SetChildrenFromList(sorted);
  EXPECT_EQ(order(block), "t >3 >1 >2 o");  // r2 was not listed: it follows

  TVoParagraphList withOutsider;
  withOutsider.Add(outside);
  // A paragraph from outside the children is moved in as the first child, and the old children
  // follow.
  t->SetChildrenFromList(withOutsider);
  EXPECT_EQ(order(block), "t >o >3 >1 >2");
  expectConsistent(block);

  TVoParagraphList cyclic;
  cyclic.Add(t);
  // t is an ancestor of r2, so making it r2's child is refused.
  EXPECT_THROW(r2->SetChildrenFromList(cyclic), EVoParagraphError);
  EXPECT_EQ(order(block), "t >o >3 >1 >2");
}

TEST_F(ParagraphTest, AppendTreeCopiesAfterTheLastSibling) {
  TParagraph* a = par(u"a");
  par(u"b");
  auto source = std::make_unique<TParagraph>(props);
  source->Append(u"s", 0);
  source->AppendChild()->Append(u"k", 0);
  // The copy goes after the last sibling (after b, not directly after a) and belongs to this
  // block.
  TParagraph* copy = a->AppendTree(*source);
  EXPECT_EQ(order(block), "a b s >k");
  EXPECT_NE(copy, source.get());
  EXPECT_EQ(copy->Block(), &block);

  // A refused link must not leak the copies (the sanitizer build checks).
  TVoRTFProps otherProps;
  TParagraph foreign(otherProps);
  foreign.Append(u"f", 0);
  // A tree built on other properties is refused by throwing, for a copy and for a given child
  // alike.
  EXPECT_THROW(a->AppendTree(foreign), EVoParagraphError);
  EXPECT_THROW(a->AppendChild(std::make_unique<TParagraph>(otherProps)), EVoParagraphError);
  EXPECT_EQ(order(block), "a b s >k");
}

TEST_F(ParagraphTest, LogicalNeighboursSkipTablesAndRows) {
  TParagraph* a = par(u"a");
  TParagraph* table = TParagraph::CreateTable(a);
  auto builder = table->CreateRow();
  TParagraph* row = table->ChildPar();
  TParagraph* cell = row->AppendNewCell(true);
  cell->Append(u"c", 0);
  TParagraph* z = par(u"z");

  // The logical neighbours step over the table and row paragraphs, which hold no text themselves,
  // straight to the cell.
  EXPECT_EQ(a->LogNextPar(), cell);
  EXPECT_EQ(cell->LogNextPar(), z);
  EXPECT_EQ(z->LogPrevPar(), cell);
  EXPECT_EQ(cell->LogPrevPar(), a);
  EXPECT_TRUE(a->IsFirstTextPar());
  EXPECT_FALSE(cell->IsFirstTextPar());
  EXPECT_TRUE(z->IsLastTextPar());
  EXPECT_FALSE(cell->IsLastTextPar());
  EXPECT_FALSE(table->IsFirstTextPar());
}

TEST_F(ParagraphTest, LocateCharsAcrossParagraphs) {
  // "ab", an empty paragraph, a table with cells "c" and "", "d"
  TParagraph* a = par(u"ab");
  TParagraph* t = TParagraph::CreateTable(par(u""));
  par(u"d");
  TParagraph* row = t->AppendNewRow(true);
  row->AppendNewCell(true)->Insert(0, u"c", 0);
  row->AppendNewCell(true);
  std::string forward;
  TParagraph* p = a;
  // A start position of −1 makes the first step land on index 0 of a.
  std::int32_t pos = -1;
  while (TParagraph::LocateNextChar(p, pos)) forward += static_cast<char>(p->CharItem(pos));
  EXPECT_EQ(forward, "abcd");
  EXPECT_EQ(pos, 0);  // unchanged at the end
  std::string backward;
  pos = p->CharCount();
  while (TParagraph::LocatePrevChar(p, pos)) backward += static_cast<char>(p->CharItem(pos));
  EXPECT_EQ(backward, "dcba");
  // Walking back from the end of d returns to the first paragraph.
  EXPECT_EQ(p, a);
}

TEST_F(ParagraphTest, DeleteParagraphWithUndoRecordsOnce) {
  block.recordsUndo = true;
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  doc.undo.clear();
  // Deleting b returns the paragraph before it and stores exactly one undo entry. Recording stays
  // switched on afterwards.
  EXPECT_EQ(b->DeleteParagraphWithUndo(), a);
  ASSERT_EQ(doc.undo.size(), 1u);
  EXPECT_EQ(doc.undo[0].type, TVoUndoType::vouInsertPar);
  EXPECT_EQ(doc.undo[0].kind, TVoUndoKind::voutDeleteText);
  EXPECT_TRUE(block.recordsUndo);
  EXPECT_EQ(order(block), "a");
}

}  // namespace
}  // namespace folion::wp::test
