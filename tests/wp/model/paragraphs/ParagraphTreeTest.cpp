// The paragraph tree: linking and its errors, walks, deletion, inheritance along parents.

#include "ParagraphFixture.h"

#include "wp/model/paragraphs/ParagraphErrors.h"

#include <thread>

namespace folion::wp::test {
namespace {

TEST_F(ParagraphTest, LinkingErrorsLeaveTheTreeUnchanged) {
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  TParagraph* c = b->AppendChild();
  c->Append(u"c", 0);
  TParagraph* d = c->AppendChild();
  d->Append(u"d", 0);
  TVoRTFProps otherProps;
  auto foreign = std::make_unique<TParagraph>(otherProps);
  struct Case {
    const char* name;
    std::function<void()> op;
    const char* message;
  };
  const Case cases[] = {
      {"next nil", [&] { a->SetNextPar(static_cast<TParagraph*>(nullptr)); }, parerr::kCannotAssignNil},
      {"next self", [&] { a->SetNextPar(a); }, parerr::kCircularReference},
      {"next foreign", [&] { a->SetNextPar(foreign.get()); }, parerr::kDifferentProps},
      // An ancestor linked below its own descendant would make every walk endless.
      {"next ancestor", [&] { d->SetNextPar(b); }, parerr::kCircularReference},
      {"child ancestor", [&] { d->SetChildPar(b); }, parerr::kCircularReference},
      {"child self", [&] { d->SetChildPar(d); }, parerr::kCircularReference},
      {"append ancestor", [&] { c->AppendChild(b); }, parerr::kCircularReference},
      {"prev nil", [&] { a->SetPrevPar(static_cast<TParagraph*>(nullptr)); }, parerr::kWrongPrevPar},
      {"prev foreign", [&] { a->SetPrevPar(foreign.get()); }, parerr::kWrongPrevPar},
      {"prev parent", [&] { d->SetPrevPar(c); }, parerr::kCircularReference},
  };
  const std::string before = order(block);
  ASSERT_EQ(before, "a b >c >>d");
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    try {
      cs.op();
      ADD_FAILURE() << "no exception";
    } catch (const EVoParagraphError& e) {
      EXPECT_STREQ(e.what(), cs.message);
    }
    EXPECT_EQ(order(block), before);
  }
  expectConsistent(block);
}

TEST_F(ParagraphTest, LinkedValueMovesAloneUnlinkedValueMovesAsChain) {
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  par(u"c");
  // Linked: b alone goes after c.
  block.FirstPar()->LastSibling()->SetNextPar(b);
  EXPECT_EQ(order(block), "a c b");
  // Unlinked chain x → y goes after a, its last member linked to a's former next.
  auto x = TParagraph::Create(props);
  x->Append(u"x", 0);
  auto y = TParagraph::Create(props);
  y->Append(u"y", 0);
  x->SetNextPar(std::move(y));
  a->SetNextPar(std::move(x));
  EXPECT_EQ(order(block), "a x y c b");
  // SetPrevPar makes the value the new first paragraph of the block.
  a->SetPrevPar(b);
  EXPECT_EQ(order(block), "b a x y c");
  EXPECT_EQ(block.FirstPar(), b);
  // ... and the new first child of a parent.
  TParagraph* child = a->AppendChild();
  child->Append(u"k", 0);
  child->SetPrevPar(block.FirstPar()->LastSibling());
  EXPECT_EQ(order(block), "b a >c >k x y");
  EXPECT_EQ(a->ChildPar()->Text(), u"c");
  expectConsistent(block);
}

TEST_F(ParagraphTest, SetChildParNilFreesChildrenAndMovesCursorRefs) {
  TParagraph* a = par(u"a");
  a->AppendChild()->AppendChild();
  a->SetChildPar(static_cast<TParagraph*>(nullptr));
  EXPECT_FALSE(a->HasChildren());
  ASSERT_EQ(block.cursorMovedTo.size(), 1u);
  EXPECT_EQ(block.cursorMovedTo[0], a);
}

// Block: p0, table(row(cell "c00" [child "c00b"], cell "c01"), row(cell "c10" [nested table]
// (row(cell "n")))), p1, textbox(q)
class TreeFixture : public ParagraphTest {
protected:
  TreeFixture() {
    p0 = par(u"p0");
    table = TParagraph::CreateTable(p0);
    auto r0 = table->CreateRow();
    c00 = r0->InputCell();
    c00->Append(u"c00", 0);
    c00b = c00->AppendNewPar(true);
    c00b->Append(u"c00b", 0);
    c01 = r0->InputCell();
    c01->Append(u"c01", 0);
    row0 = r0->EndRow();
    auto r1 = table->CreateRow();
    c10 = r1->InputCell();
    c10->Append(u"c10", 0);
    nested = TParagraph::CreateTable(c10);
    auto nr = nested->CreateRow();
    n = nr->InputCell();
    n->Append(u"n", 0);
    nr->EndRow();
    row1 = r1->EndRow();
    p1 = table->AppendParagraphAsNext(true);
    p1->Append(u"p1", 0);
    box = p1->AppendParagraphAsNext(true);
    box->SetParagraphType(TVoParagraphType::voIsTextBoxPar);
    q = box->AppendChild();
    q->Append(u"q", 0);
  }
  TParagraph *p0, *table, *row0, *c00, *c00b, *c01, *row1, *c10, *nested, *n, *p1, *box, *q;
};

TEST_F(TreeFixture, DocumentOrderWalks) {
  EXPECT_EQ(order(block), "p0  > >>c00 >>>c00b >>c01 > >>c10 >>> >>>> >>>>>n p1  >q");
  // Next and prev are inverse over the whole block.
  std::vector<TParagraph*> forward;
  for (TParagraph* p = block.FirstPar(); p; p = p->Next()) forward.push_back(p);
  for (std::size_t i = 1; i < forward.size(); ++i) EXPECT_EQ(forward[i]->prev(), forward[i - 1]) << i;
  EXPECT_EQ(block.FirstPar()->prev(), nullptr);
  EXPECT_TRUE(block.FirstPar()->IsFirstPar());
  EXPECT_EQ(q->Next(), nullptr);
  EXPECT_TRUE(q->IsLastPar());
  // From a cell (and from the last paragraph inside a cell) down goes to the next row.
  EXPECT_EQ(c01->nextpardown(), row1);
  EXPECT_EQ(c00b->nextpardown(), row1);
  EXPECT_EQ(c00->nextpardown(), c00b);
  EXPECT_EQ(n->nextpardown(), p1);
  EXPECT_EQ(table->LastInnerChild(), n);
  EXPECT_EQ(n->ParNr(), 10);
  EXPECT_EQ(n->depth(), 5);
  EXPECT_EQ(n->TableDepth(), 2);
  EXPECT_EQ(table->ChildrenCount(), 2);
  EXPECT_EQ(c01->SiblingNr(), 1);
  EXPECT_EQ(table->Children(1), row1);
  EXPECT_EQ(table->Children(2), nullptr);
  EXPECT_TRUE(table->Contains(n));
  EXPECT_TRUE(n->HasParent(table));
  EXPECT_FALSE(table->HasParent(n));
}

TEST_F(TreeFixture, GlobalNextCrossesIntoTheNextBlock) {
  FakeBlock second(props, &doc);
  FakeBlock third(props, &doc);
  block.next = &second;
  second.next = &third;  // second is empty: skipped
  TParagraph* h = third.Add(u"h");
  EXPECT_EQ(q->globalnext(), h);
  EXPECT_EQ(box->globalNextPar(), h);
  EXPECT_EQ(p1->globalNextPar(), box);
}

TEST_F(TreeFixture, TableNavigation) {
  EXPECT_TRUE(c00->IsCell());
  EXPECT_TRUE(c00b->IsCell());  // a paragraph of a cell counts as a cell
  EXPECT_FALSE(row0->IsCell());
  EXPECT_EQ(n->GetParentTable(), nested);
  EXPECT_EQ(nested->GetParentTable(), table);
  EXPECT_EQ(n->GetParentCell(), c10);  // the cell that holds the nested table
  EXPECT_EQ(c01->GetParentCell(), nullptr);
  EXPECT_TRUE(nested->IsNestedTable());
  EXPECT_FALSE(table->IsNestedTable());
  EXPECT_EQ(table->GetCell(0, 1), c01);
  EXPECT_EQ(c00b->GetCell(1, 0), c10);
  EXPECT_EQ(table->GetCell(5, 0), nullptr);
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->ColCount(), 2);
  EXPECT_EQ(c01->rownr(), 0);
  EXPECT_EQ(c10->rownr(), 1);
  EXPECT_EQ(c01->ColNr(), 1);
  EXPECT_EQ(c01->nextcell(), c10);
  EXPECT_EQ(c00b->RowFirst(), row0);
  EXPECT_EQ(c00b->RowLast(), row1);
  EXPECT_EQ(c00b->RowNext(), row1);
  EXPECT_EQ(c10->RowPrior(), row0);
  EXPECT_EQ(c00b->ColLast(), c01);
  EXPECT_EQ(row1->ColFirst(), c10);
  EXPECT_EQ(c10->prevcell(), c01);
  // A text box inside a cell hides the table.
  TParagraph* tb = c01->AppendChild();
  tb->SetParagraphType(TVoParagraphType::voIsTextBoxPar);
  TParagraph* inBox = tb->AppendChild();
  EXPECT_EQ(inBox->GetParentTable(), nullptr);
  EXPECT_EQ(inBox->GetParentRow(), nullptr);
  EXPECT_EQ(c01->GetParentTable(), table);
  expectConsistent(block);
}

TEST_F(TreeFixture, DeleteAndUnlinkRepairLinksAndMoveMarkers) {
  block.markers = {{c00b, 2}, {p1, 1}};
  TParagraph* result = row0->DeleteParagraph();
  EXPECT_EQ(result, row1);
  EXPECT_EQ(table->ChildPar(), row1);
  // The marker inside the removed subtree goes to the start of the paragraph after it.
  EXPECT_EQ(block.markers[0].Paragraph, row1);
  EXPECT_EQ(block.markers[0].Position, 0);
  EXPECT_TRUE(row1->prop.has(paprHasDroppedMarker));
  EXPECT_EQ(block.unlinked.back(), row0);
  EXPECT_EQ(p0->DeleteParagraph(), table);
  EXPECT_EQ(block.FirstPar(), table);
  EXPECT_EQ(n->DeleteParagraph(), nested->ChildPar());  // last of its siblings: the parent (row)
  std::unique_ptr<TParagraph> cut = p1->UnlinkParagraph();
  EXPECT_EQ(cut->PrevPar(), nullptr);
  EXPECT_EQ(table->NextPar(), box);
  expectConsistent(block);
}

TEST_F(TreeFixture, InheritanceAlongParents) {
  table->ASet(voat::IndentLeft, 100);
  table->ASet(voat::SpaceBefore, 50);
  table->ASet(voat::PAR_NAME, 3);
  table->ASet(voat::ShadingType, 2);
  row0->ASet(voat::CharFontSize, 2000);
  int v = 0;
  // A cell never takes indents or alignment from above; other codes pass.
  EXPECT_FALSE(c00->AGetInherited(voat::IndentLeft, v));
  EXPECT_TRUE(c00->AGetInherited(voat::CharFontSize, v));
  EXPECT_EQ(v, 2000);
  // The paragraph inside the cell is no cell itself (no paprIsTable) and inherits through it,
  // up to the cell which stops indents.
  EXPECT_FALSE(c00b->AGetInherited(voat::IndentLeft, v));
  EXPECT_TRUE(row0->AGetInherited(voat::SpaceBefore, v));
  EXPECT_FALSE(row0->AGetInherited(voat::PAR_NAME, v));  // never inherited
  EXPECT_TRUE(row0->AGetInherited(voat::ShadingType, v));
  row0->ASet(voat::BGColor, 1);
  EXPECT_FALSE(row0->AGetInherited(voat::ShadingType, v));  // own shading colour blocks it
  // Cells do not inherit at all with the document option.
  doc.options.insert(TVoModelOption::voDontInheritCellAttr);
  EXPECT_FALSE(c00->AGetInherited(voat::CharFontSize, v));
  doc.options.clear();
  // Alignment goes down only in the DIV tree.
  p1->ASet(voat::Alignment, 2);
  TParagraph* child = p1->AppendChild();
  EXPECT_FALSE(child->AGetInherited(voat::Alignment, v));
  doc.options.insert(TVoModelOption::voUseDIVTree);
  EXPECT_TRUE(child->AGetInherited(voat::Alignment, v));
  EXPECT_EQ(v, 2);
  // Nothing passes a text box.
  box->ASet(voat::SpaceAfter, 7);
  EXPECT_FALSE(q->AGetInherited(voat::SpaceAfter, v));
  // AGetInheritedEx stops at the given parent types.
  EXPECT_TRUE(row0->AGetInheritedEx(voat::SpaceBefore, v, 0));
  EXPECT_FALSE(row0->AGetInheritedEx(voat::SpaceBefore, v, parTypeBit(TVoParagraphType::voIsTable)));
}

TEST_F(ParagraphTest, RestructuringOperations) {
  TParagraph* list = par(u"L");
  list->SetParagraphType(TVoParagraphType::voIsHTML_UOL);
  list->ASet(voat::IndentLeft, 360);
  TParagraph* item = list->AppendChild();
  item->Append(u"i1", 0);
  TParagraph* i2 = list->AppendChild();
  i2->Append(u"i2", 0);
  i2->AppendChild()->Append(u"sub", 0);
  list->AppendChild()->Append(u"i3", 0);
  par(u"after");
  ASSERT_EQ(order(block), "L >i1 >i2 >>sub >i3 after");
  TParagraph* copy = i2->SplitParListBefore();
  EXPECT_EQ(order(block), "L >i1  >i2 >>sub >i3 after");
  EXPECT_EQ(copy->ParagraphType(), TVoParagraphType::voIsHTML_UOL);
  EXPECT_EQ(copy->AGetDef(voat::IndentLeft, 0), 360);
  EXPECT_EQ(list->NextPar(), copy);
  EXPECT_EQ(par(u"top")->SplitParListBefore(), nullptr);
  // The children of a deleted paragraph take its place.
  TParagraph* sub = i2->ChildPar();
  EXPECT_EQ(i2->DeleteParagraphKeepChildren(), sub);
  EXPECT_EQ(copy->ChildPar(), sub);
  EXPECT_EQ(order(block), "L >i1  >sub >i3 after top");
  EXPECT_TRUE(copy->FreeNextPar());
  EXPECT_EQ(order(block), "L >i1  >sub >i3 top");
  expectConsistent(block);
  // A paragraph no tree holds cannot be deleted through the tree.
  auto loose = TParagraph::Create(props);
  EXPECT_THROW(loose->DeleteParagraph(), EAssertionFailed);
}

TEST_F(ParagraphTest, LineAccessors) {
  TParagraph* p = par(u"one two", 0);
  EXPECT_EQ(p->LineOfPos(3, false), -1);
  p->MakeLine(1) = TLine{4, 3, 100, 0, 2, 12, 9, 1};
  p->MakeLine(0) = TLine{0, 4, 100, 0, 1, 12, 9, 1};
  EXPECT_EQ(p->LineOfPos(4, false), 1);
  EXPECT_EQ(p->LineOfPos(4, true), 0);
  EXPECT_EQ(p->LineOfPos(7, false), 1);
  EXPECT_EQ(p->GetLineText(1), u"two");
  EXPECT_EQ(p->LineEndOffset(0), 4);
  EXPECT_EQ(p->LinePageNr(1), 2);
  EXPECT_TRUE(p->LineIsLast(1));
  EXPECT_EQ(p->LineHeight(5), 0);
  p->LimitLines(1);
  EXPECT_EQ(p->LineCount(), 1);
}

TEST_F(ParagraphTest, SetNeutralWritesAnExplicitZeroOnlyOverAParent) {
  TParagraph* parent = par(u"p");
  TParagraph* child = parent->AppendChild();
  child->ASet(voat::SpaceAfter, 30);
  child->ASetNeutral(voat::SpaceAfter, 0);
  EXPECT_FALSE(child->AHasAttrib(voat::SpaceAfter));
  parent->ASet(voat::SpaceAfter, 30);
  child->ASetNeutral(voat::SpaceAfter, 0);
  int v = -1;
  EXPECT_TRUE(child->AGet(voat::SpaceAfter, v));
  EXPECT_EQ(v, 0);
  child->ASetNeutral(voat::SpaceAfter, 5);
  EXPECT_EQ(child->AGetDef(voat::SpaceAfter, 0), 5);
  // Flags OR in the parent's.
  parent->ASet(voat::CELLFlags, 1);
  child->ASet(voat::CELLFlags, 4);
  EXPECT_TRUE(child->AGetAllInheritedFlags(voat::CELLFlags, v));
  EXPECT_EQ(v, 5);
}

TEST_F(ParagraphTest, PropHelpers) {
  TParagraph* a = par(u"a");
  TParagraph* c = a->AppendChild();
  TParagraph* g = c->AppendChild();
  EXPECT_TRUE(a->IncludeProp(paprIsCollapsed));
  EXPECT_TRUE(g->prop.has(paprIsCollapsed));
  EXPECT_FALSE(a->IncludeProp(paprIsCollapsed));  // nothing changed
  g->prop.exclude(paprIsCollapsed);
  EXPECT_TRUE(a->IncludeProp(paprIsCollapsed));   // a descendant changed
  a->ExcludeProp(paprIsCollapsed);
  g->prop.include(paprIsHeader);
  EXPECT_FALSE(a->HasProp(paprIsHeader));  // direct children only
  c->prop.include(paprIsHeader);
  EXPECT_TRUE(a->HasProp(paprIsHeader));
}

TEST_F(ParagraphTest, HiddenParagraphs) {
  TParagraph* p = par(u"text", 0);
  EXPECT_FALSE(p->GetHidden());
  p->SetHidden(true);
  EXPECT_TRUE(p->GetHidden());
  TParagraph* html = par();
  html->FState.include(TParOneParState::vostLoadedFromHTML);
  EXPECT_TRUE(html->GetHidden());
  html->Append(u"x", 0);
  EXPECT_FALSE(html->GetHidden());

  TVoCharAttr hidden;
  hidden.SetCharStyles(styleBit(afsHidden), styleBit(afsHidden));
  const std::uint32_t h = props.Attributes().GetIndex(hidden);
  TParagraph* ht = par(u"hid", h);
  block.parOptions.insert(TVoParFormatOption::vofHideParagraphWithHiddenText);
  EXPECT_FALSE(ht->GetHidden());  // changed since measured: not yet
  ht->prop = TParProps();
  EXPECT_TRUE(ht->GetHidden());
  ht->Reformat(true);
  EXPECT_TRUE(block.formatted.empty());  // the formatter is not asked for hidden paragraphs
  TParagraph* empty = par();
  empty->SetLoadedCharAttr(h);
  EXPECT_TRUE(empty->GetHidden());
  p->SetHidden(false);
  p->Reformat(false);
  ASSERT_EQ(block.formatted.size(), 1u);
}

TEST(ParagraphLifetime, LongChainsAndDeepNestingFreeWithoutRecursion) {
  TVoRTFProps props;
  CountedObj::live = 0;
  {
    FakeBlock block(props, nullptr);
    TParagraph* last = block.Add(u"0");
    for (int i = 0; i < 100000; ++i) last = last->AppendParagraphAsNext(true);
    TParagraph* deep = block.FirstPar();
    for (int i = 0; i < 20000; ++i) deep = deep->AppendChild();
    deep->AppendObject(std::make_unique<CountedObj>(u"o"), 0);
    // Inheritance, property updates and copies walk such depth without recursion.
    block.FirstPar()->ASet(voat::SpaceAfter, 11);
    int v = 0;
    EXPECT_TRUE(deep->AGetInherited(voat::SpaceAfter, v));
    EXPECT_EQ(v, 11);
    EXPECT_TRUE(block.FirstPar()->IncludeProp(paprIsCollapsed));
    EXPECT_TRUE(deep->prop.has(paprIsCollapsed));
    EXPECT_EQ(block.FirstPar()->CreateCopy()->LastInnerChild()->CharCount(), 1);
    auto tpl = TParagraph::Create(props);
    tpl->AppendChild();
    block.FirstPar()->SetTemplatePar(std::move(tpl));
  }
  EXPECT_EQ(CountedObj::live, 0);
}

TEST(ParagraphIdentity, IdsAreUniqueAndEvenAcrossThreads) {
  TVoRTFProps props;
  std::vector<std::uint32_t> ids[4];
  std::vector<std::thread> threads;
  for (auto& list : ids)
    threads.emplace_back([&props, &list] {
      for (int i = 0; i < 2000; ++i) list.push_back(TParagraph(props).IDPTR());
    });
  for (auto& t : threads) t.join();
  std::set<std::uint32_t> all;
  for (auto& list : ids)
    for (std::uint32_t id : list) {
      EXPECT_EQ(id % 2, 0u);
      all.insert(id);
    }
  EXPECT_EQ(all.size(), 8000u);
}

}  // namespace
}  // namespace folion::wp::test
