// Splitting (Enter) and joining (Delete at the end) of paragraphs, and copies.

#include "ParagraphFixture.h"

namespace folion::wp::test {
namespace {

TEST_F(ParagraphTest, SplitEmptyParagraphKeepsTheLoadedAttribute) {
  TParagraph* p = par();
  p->SetLoadedCharAttr(5);
  // Splitting an empty paragraph creates an empty next paragraph that inherits loaded attribute 5.
  TParagraph* n = p->SplitAt(0);
  EXPECT_EQ(p->NextPar(), n);
  EXPECT_EQ(n->CharCount(), 0);
  EXPECT_EQ(n->LoadedCharAttr(), 5u);
}

TEST_F(ParagraphTest, SplitAttributeRules) {
  struct Case {
    const char* name;
    std::int32_t pos;         // in "abcd"
    bool last;                // the paragraph is the last of the block
    bool cell;                // split inside a cell
    TVoParagraphType type;
    std::set<TVoParFormatOption> options;
    // Codes expected on the new paragraph / left on the original.
    std::vector<int> newHas, newLacks, oldLacks;
  };
  using T = TVoParagraphType;
  // Each case splits "abcd", for example: at the end of the last paragraph the new one keeps
  // indent and ParKeepN but loses border and shading; inside the text everything continues; at
  // position 0 the emptied original loses border, shading, protection and ParKeep; inside a cell
  // the new paragraph becomes the first child; a report band gets character codes plus ParKeepN
  // but not indent or shading.
  const Case cases[] = {
      {"end of the last bordered shaded paragraph", 4, true, false, T::voIsSTDPar, {},
       {voat::IndentLeft, voat::ParKeepN}, {voat::BorderTypeL, voat::BorderFlags, voat::BGColor}, {}},
      {"the options keep border and shading", 4, true, false, T::voIsSTDPar,
       {TVoParFormatOption::voAlwaysContinueBorderAfterCR, TVoParFormatOption::voAlwaysContinueShadingAfterCR},
       {voat::BorderTypeL, voat::BorderFlags, voat::BGColor}, {}, {}},
      {"inside the text the border continues", 2, true, false, T::voIsSTDPar, {},
       {voat::BorderTypeL, voat::BorderFlags, voat::BGColor, voat::ParProtected}, {}, {}},
      {"end of a paragraph that is not last keeps shading", 4, false, false, T::voIsSTDPar, {},
       {voat::BGColor}, {voat::BorderTypeL}, {}},
      {"position 0 of the first paragraph", 0, false, false, T::voIsSTDPar, {},
       {voat::BorderTypeL}, {}, {voat::BorderTypeL, voat::BGColor, voat::ParProtected, voat::ParKeep}},
      {"inside a cell: first child, codes 1–94", 4, false, true, T::voIsSTDPar, {},
       {voat::BorderTypeL, voat::BGColor, voat::ParKeepN}, {}, {}},
      {"report band copies character codes only", 2, true, false, T::voIsReportDataBand, {},
       {voat::CharFontSize, voat::ParKeepN}, {voat::IndentLeft, voat::BGColor}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh block for each case decides whether p is last, and carries that case's format
    // options.
    FakeBlock b(props, &doc);
    b.parOptions = c.options;
    TParagraph* p = b.Add(u"abcd", 1);
    if (!c.last) b.Add(u"next", 1);
    p->SetParagraphType(c.type);
    if (c.cell) p->prop.include(paprIsTable);
    for (int code : {voat::CharFontSize, voat::IndentLeft, voat::BGColor, voat::BorderTypeL, voat::ParProtected,
                     voat::ParKeep, voat::ParKeepN})
      p->ASet(code, 1);
    p->ASet(voat::BorderFlags, 0x40F);
    // The single tabstop is expected on the new paragraph in every case (see the check below).
    p->TabstopAdd(720, TTabKind::tkLeft);
    TParagraph* n = p->SplitAt(c.pos);
    if (c.cell) EXPECT_EQ(p->ChildPar(), n);
    else EXPECT_EQ(p->NextPar(), n);
    for (int code : c.newHas) EXPECT_TRUE(n->AHasAttrib(code)) << code;
    for (int code : c.newLacks) EXPECT_FALSE(n->AHasAttrib(code)) << code;
    for (int code : c.oldLacks) EXPECT_FALSE(p->AHasAttrib(code)) << code;
    EXPECT_EQ(n->TabstopCount(), 1);
    // The new paragraph takes the text from pos on and p keeps the start; at pos 0, n gets "abcd"
    // and p is left empty.
    EXPECT_EQ(n->Text() + p->Text(), std::u16string(u"abcd").substr(static_cast<std::size_t>(c.pos)) +
                                         std::u16string(u"abcd").substr(0, static_cast<std::size_t>(c.pos)));
  }
}

TEST_F(ParagraphTest, SplitPicksTheStyle) {
  // Style 3 maps to next style 7; any style without such a mapping falls back to default style 1.
  block.nextStyles[3] = 7;
  block.defaultStyle = 1;
  struct Case {
    int style;
    std::int32_t pos;
    bool noDefault;
    int expected;
  };
  // A split inside the text keeps style 3. A split at the end of style 3 gives 7. Style 4 at the
  // end gives default 1, or 0 when voNoDefaultParStyles is set.
  const Case cases[] = {{3, 1, false, 3}, {3, 4, false, 7}, {4, 4, false, 1}, {4, 4, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The fixture block is shared, so the previous case's option must be removed.
    block.parOptions.clear();
    if (c.noDefault) block.parOptions.insert(TVoParFormatOption::voNoDefaultParStyles);
    TParagraph* p = par(u"abcd", 1);
    p->FStyle = c.style;
    EXPECT_EQ(p->SplitAt(c.pos)->FStyle, c.expected);
  }
}

TEST_F(ParagraphTest, SplitMovesMarkersAndTakesTheAttributeAtTheSplitPoint) {
  TParagraph* p = par(u"ab", 1);
  p->Append(u"cd", 2);
  block.markers = {{p, 1}, {p, 2}, {p, 4}};
  // The marker at 1 stays on p. The one at 2 moves to n at 0, and the one at 4 moves to n at 4 - 2
  // = 2. n takes the attribute of c (2), the character at the split point.
  TParagraph* n = p->SplitAt(2);
  EXPECT_EQ(n->LoadedCharAttr(), 2u);
  EXPECT_EQ(block.markers[0].Paragraph, p);
  EXPECT_EQ(block.markers[1].Paragraph, n);
  EXPECT_EQ(block.markers[1].Position, 0);
  EXPECT_EQ(block.markers[2].Position, 2);
  // p is now "ab"/1; a position past the end splits there and gives the new paragraph the last
  // character's attribute, 1.
  EXPECT_EQ(p->SplitAt(99)->LoadedCharAttr(), 1u);  // at the end: the last character's
}

// A paragraph with objects spread through it, long enough to pass any bulk-copy threshold.
TParagraph* withObjects(FakeBlock& block, int length) {
  TParagraph* p = block.Add();
  for (int i = 0; i < length; ++i) {
    // An object is placed wherever i % 97 == 5 (positions 5, 102, …), so length 60 holds 1 object
    // and 1200 holds 13. Attributes cycle 1, 2, 3.
    if (i % 97 == 5) p->AppendObject(std::make_unique<CountedObj>(u"o" + std::u16string(1, u'a' + i % 26)), 1 + i % 3);
    else p->AppendChar(static_cast<char16_t>(u'a' + i % 26), 1 + i % 3);
  }
  return p;
}

TEST_F(ParagraphTest, SplitThenJoinRestoresTextAttributesAndObjects) {
  // Below and above 500 moved characters: one behaviour, and no object listed in both halves.
  for (int length : {60, 1200}) {
    for (int at : {0, 7, length / 2, length}) {
      SCOPED_TRACE(std::to_string(length) + "@" + std::to_string(at));
      // Reset the counter so objects counts only this paragraph's objects.
      CountedObj::live = 0;
      FakeBlock b(props, &doc);
      TParagraph* p = withObjects(b, length);
      const std::string before = dump(*p);
      const int objects = CountedObj::live;
      TParagraph* n = p->SplitAt(at);
      // The live count stays the same: a split neither copies nor frees objects, and each half
      // lists only the objects it holds, parented to itself.
      EXPECT_EQ(CountedObj::live, objects);
      for (TVoTextObj* o : p->GetObjList()) EXPECT_EQ(o->ParentPar(), p);
      for (TVoTextObj* o : n->GetObjList()) EXPECT_EQ(o->ParentPar(), n);
      EXPECT_EQ(p->GetObjList().size() + n->GetObjList().size(), static_cast<std::size_t>(objects));
      // dump separates items with spaces, so a separator is added only when both halves have
      // characters.
      EXPECT_EQ(dump(*p) + (p->CharCount() && n->CharCount() ? " " : "") + dump(*n), before);
      ASSERT_TRUE(p->DeleteParagraphEnd());
      EXPECT_EQ(dump(*p), before);
      EXPECT_EQ(CountedObj::live, objects);
      EXPECT_EQ(p->NextPar(), nullptr);
    }
  }
}

TEST_F(ParagraphTest, JoinShiftsIncomingObjectNumbers) {
  TParagraph* a = par(u"a", 1);
  a->AppendObject(std::make_unique<CountedObj>(u"x"), 1);
  TParagraph* b = par(u"b", 2);
  b->AppendObject(std::make_unique<CountedObj>(u"y"), 2);
  block.markers = {{b, 1}};
  ASSERT_TRUE(a->DeleteParagraphEnd());
  // b's characters and its object follow a's, keeping their own attributes.
  EXPECT_EQ(dump(*a), "a/1 @x/1 b/2 @y/2");
  // b's object, now at position 3, gets a number past a's existing one, namely 2.
  EXPECT_EQ(a->GetObjectIndex(3), 2u);
  EXPECT_EQ(block.markers[0].Paragraph, a);
  // The marker at b's position 1 moves to a's position 1 + 2 (a's former length).
  EXPECT_EQ(block.markers[0].Position, 3);
  EXPECT_TRUE(a->prop.has(paprHasDroppedMarker));
  // An empty paragraph takes the other's loaded attribute.
  TParagraph* e = par();
  TParagraph* f = par();
  f->SetLoadedCharAttr(6);
  // Joining two empty paragraphs gives the survivor the other's loaded attribute, 6.
  ASSERT_TRUE(e->DeleteParagraphEnd());
  EXPECT_EQ(e->LoadedCharAttr(), 6u);
}

TEST_F(ParagraphTest, RepeatedSplitAndJoinKeepsObjectNumbersSmall) {
  // Joins shift incoming numbers past the existing slots; without dropping emptied slots the
  // numbers grew with every Enter/Delete pair.
  TParagraph* p = par(u"ab", 1);
  p->Insert(1, std::make_unique<CountedObj>(u"o"), 1);
  for (int i = 0; i < 1000; ++i) {
    p->SplitAt(1);
    ASSERT_TRUE(p->DeleteParagraphEnd());
  }
  EXPECT_EQ(dump(*p), "a/1 @o/1 b/1");
  // After 1000 split/join pairs the text is unchanged and at most 2 object slots exist.
  EXPECT_LE(p->ObjectSlotCount(), 2u);
}

TEST_F(ParagraphTest, JoinRefusals) {
  struct Case {
    const char* name;
    std::function<TParagraph*()> setup;  // returns the paragraph to join
  };
  // All setups append to the same fixture block, so each case's paragraph is created after the
  // previous cases' ones.
  const Case cases[] = {
      {"last paragraph", [&] { return par(u"a"); }},
      {"next is a table",
       [&] {
         TParagraph* p = par(u"a");
         TParagraph::CreateTable(p);
         return p;
       }},
      {"ParFlags 0x10",
       [&] {
         TParagraph* p = par(u"a");
         p->ASet(voat::ParFlags, 0x10);
         par(u"b");
         return p;
       }},
      {"different styles with the option",
       [&] {
         block.parOptions.insert(TVoParFormatOption::vofDontCombineDifferentStylePars);
         TParagraph* p = par(u"a");
         par(u"b")->FStyle = 2;
         return p;
       }},
      {"cell whose first child is a table",
       [&] {
         TParagraph* c = par(u"a");
         c->prop.include(paprIsTable);
         TParagraph::CreateTable(c);
         return c;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* p = c.setup();
    TParagraph* nextBefore = p->NextPar();
    EXPECT_FALSE(p->DeleteParagraphEnd());
    EXPECT_EQ(p->Text(), u"a");
    // A refused join must leave both the text and the next paragraph untouched.
    EXPECT_EQ(p->NextPar(), nextBefore);
    // The "different styles" case inserted an option into the shared block, so options are cleared
    // for the next case.
    block.parOptions.clear();
  }
}

TEST_F(ParagraphTest, JoinCellWithFirstChildWhoseChildrenTakeItsPlace) {
  TParagraph* cell = par(u"c");
  cell->prop.include(paprIsTable);
  TParagraph* child = cell->AppendChild();
  child->Append(u"d", 0);
  child->AppendChild()->Append(u"g1", 0);
  child->AppendChild()->Append(u"g2", 0);
  cell->AppendChild()->Append(u"e", 0);
  // The cell absorbs its first child's text "d"; that child's own children g1 and g2 take its
  // place ahead of e, re-parented to the cell.
  ASSERT_TRUE(cell->DeleteParagraphEnd());
  EXPECT_EQ(cell->Text(), u"cd");
  std::u16string kids;
  for (TParagraph* k = cell->ChildPar(); k; k = k->NextPar()) {
    EXPECT_EQ(k->ParentPar(), cell);
    kids += k->Text() + u",";
  }
  EXPECT_EQ(kids, u"g1,g2,e,");
}

TEST_F(ParagraphTest, JoiningAParagraphWithChildrenKeepsThem) {
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  b->SetParagraphType(TVoParagraphType::voIsHTML_DIV);
  b->AppendChild()->Append(u"kid", 0);
  // b, a DIV with a child, is joined into a; its child moves to a and gets a as its parent.
  ASSERT_TRUE(a->DeleteParagraphEnd());
  ASSERT_NE(a->ChildPar(), nullptr);
  EXPECT_EQ(a->ChildPar()->Text(), u"kid");
  EXPECT_EQ(a->ChildPar()->ParentPar(), a);
}

TEST_F(ParagraphTest, CopiesCarryTextObjectsAndChildrenButNotSelectionBits) {
  CountedObj::live = 0;
  TParagraph* src = par(u"ab", 2);
  src->AppendObject(std::make_unique<CountedObj>(u"o"), 3);
  src->ASet(voat::SpaceAfter, 40);
  src->prop.include(paprIsSelected);
  src->prop.include(paprNewPage);
  src->AppendChild()->Append(u"kid", 1);
  std::unique_ptr<TParagraph> copy = src->CreateCopy();
  EXPECT_EQ(dump(*copy), dump(*src));
  // Two live objects means the copy holds its own new object, parented to the copy.
  EXPECT_EQ(CountedObj::live, 2);
  EXPECT_EQ(copy->GetObjectRef(2)->ParentPar(), copy.get());
  EXPECT_EQ(copy->AGetDef(voat::SpaceAfter, 0), 40);
  // The selection bit is not copied, while paprNewPage is.
  EXPECT_FALSE(copy->prop.has(paprIsSelected));
  EXPECT_TRUE(copy->prop.has(paprNewPage));
  ASSERT_NE(copy->ChildPar(), nullptr);
  EXPECT_EQ(copy->ChildPar()->Text(), u"kid");
  EXPECT_NE(copy->IDPTR(), src->IDPTR());
  // Duplicate inserts an empty paragraph right after src that carries src's paragraph attributes.
  TParagraph* dup = src->Duplicate(false, false);
  EXPECT_EQ(src->NextPar(), dup);
  EXPECT_EQ(dup->CharCount(), 0);
  EXPECT_EQ(dup->AGetDef(voat::SpaceAfter, 0), 40);
  copy.reset();
  // Freeing the copy frees only its own object; src's object is still alive.
  EXPECT_EQ(CountedObj::live, 1);
}

TEST_F(ParagraphTest, CopyListOfSiblings) {
  TParagraph* a = par(u"a", 1);
  TParagraph* cell = par(u"cell", 1);
  cell->prop.include(paprIsTable);
  cell->AppendChild()->Append(u"more", 1);
  TParagraph* stop = par(u"stop", 1);
  // Copies a and the cell with its children, stopping before stop, and links the copies as
  // siblings.
  std::unique_ptr<TParagraph> list = a->CreateCopyList(true, stop);
  ASSERT_NE(list->NextPar(), nullptr);
  EXPECT_EQ(list->NextPar()->PrevPar(), list.get());
  EXPECT_EQ(list->NextPar()->NextPar(), nullptr);
  EXPECT_EQ(list->NextPar()->GetAllText(u'|'), u"cell|more");
  // With the first argument false the copied head has no characters, and the flag keeps the cell's
  // table bit but drops its children.
  std::unique_ptr<TParagraph> bare = a->CreateCopyList(false, stop, parCopyMode(voDontCopyCellSubParagaraphs));
  EXPECT_EQ(bare->CharCount(), 0);
  EXPECT_FALSE(bare->NextPar()->HasChildren());
  EXPECT_TRUE(bare->NextPar()->prop.has(paprIsTable));
  // Both chains are freed through their heads (ASan checks the siblings go too).
}

}  // namespace
}  // namespace folion::wp::test
