/*
 * Tests how text objects sit in paragraphs and how opening and closing objects pair up. Attach
 * places an object in a paragraph's slot table and returns a slot number starting at 1, or 0 when
 * it refuses. Unlink hands ownership back and marks the placeholder character. Pairs match by tag
 * first and otherwise by nesting depth among objects of the same kind. The text between a pair can
 * be read, measured, parsed as a number and replaced, even across paragraphs and tables.
 */
#include "TextObjFixture.h"

#include "platform/core/Errors.h"

namespace folion::wp::test {
namespace {

using T = TVoTextObjType;

class TextObjAttachTest : public TextObjTest {};

// Static Attach throws on a null paragraph; otherwise it moves ownership into the paragraph and
// returns the slot.
TEST_F(TextObjAttachTest, AttachRefusesNoParagraphAndForeignParagraphs) {
  auto o = std::make_unique<TVoTextObjEx>();
  try {
    TVoTextObjEx::Attach(o, nullptr);
    FAIL();
  } catch (const EVoError& e) {
    EXPECT_STREQ(e.what(), "par=nil in TVoTextObj.Attach()");
  }
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  TVoTextObjEx* raw = o.get();
  const std::uint32_t slot = TVoTextObjEx::Attach(o, a);
  EXPECT_EQ(slot, 1u);
  EXPECT_EQ(o, nullptr);  // the paragraph owns it now
  // The member Attach only reports the slot the object already has in the given paragraph: 1 in a
  // and 0 in b. A null paragraph still throws.
  EXPECT_EQ(raw->Attach(a), 1u);
  EXPECT_EQ(raw->Attach(b), 0u);
  EXPECT_THROW(raw->Attach(nullptr), EVoError);
  // ParentPosInPar is found through the character whose object index names the slot, so that index
  // is written first.
  a->SetObjectIndex(0, slot);
  EXPECT_EQ(raw->ParentPosInPar(), 0);
}

TEST_F(TextObjAttachTest, FirstEmptySlotIsReused) {
  TParagraph* p = par();
  TVoTextObjEx* first = put(p, T::voobjCustom, kObjectChar, u"1");
  put(p, T::voobjCustom, kObjectChar, u"2");
  // Unlinking the first object frees slot 1, and the next Attach takes that lowest free slot
  // rather than slot 3.
  std::unique_ptr<TVoTextObj> gone = first->Unlink();
  ASSERT_EQ(gone.get(), first);
  auto again = std::make_unique<TVoTextObjEx>();
  EXPECT_EQ(TVoTextObjEx::Attach(again, p), 1u);
}

// The slot an object remembers goes stale when a split moves it into another paragraph's list.
TEST_F(TextObjAttachTest, SlotIsFoundAfterASplitMovesTheObjects) {
  TParagraph* p = par();
  put(p, T::voobjCustom, kObjectChar, u"1");
  TVoTextObjEx* moved[2] = {};
  for (TVoTextObjEx*& m : moved) {
    auto o = std::make_unique<TVoTextObjEx>();
    m = o.get();
    const std::uint32_t slot = TVoTextObjEx::Attach(o, p);
    // The object character and its slot index are set by hand, right after the attach.
    p->AppendChar(kObjectChar, 0);
    p->SetObjectIndex(p->CharCount() - 1, slot);
  }
  EXPECT_EQ(moved[0]->Attach(p), 2u);
  EXPECT_EQ(moved[1]->Attach(p), 3u);
  // Splitting at 1 moves both object characters into tail, while the slots they remember (2 and 3)
  // belong to p's table.
  TParagraph* tail = p->SplitAt(1);
  ASSERT_NE(tail, nullptr);
  ASSERT_EQ(moved[0]->ParentPar(), tail);
  // Attach with the new paragraph finds the slot that the moved character carries. p no longer
  // holds moved[1], so asking p gives 0.
  EXPECT_EQ(moved[0]->Attach(tail), tail->GetObjectIndex(0));
  EXPECT_EQ(moved[1]->Attach(tail), tail->GetObjectIndex(1));
  EXPECT_EQ(moved[1]->Attach(p), 0u);
  std::unique_ptr<TVoTextObj> taken = moved[0]->Unlink();
  EXPECT_EQ(taken.get(), moved[0]);
  // Unlinking moved[0] leaves moved[1] still found at character index 1 of tail.
  EXPECT_EQ(tail->GetObjectRef(1), moved[1]);
}

TEST_F(TextObjAttachTest, UnlinkMarksPlaceholdersAndDeselects) {
  TParagraph* p = par(u"ab");
  TVoTextObjEx* o = put(p, T::voobjImage, kObjectChar, u"pic");
  // The selection is set and MustInit is cleared, so the test can see Unlink undo the first and
  // set the second.
  o->SetModeBit(voobjIsSelected, true);
  p->prop.exclude(paprMustInit);
  std::unique_ptr<TVoTextObj> taken = o->Unlink();
  ASSERT_EQ(taken.get(), o);
  EXPECT_EQ(o->ParentPar(), nullptr);
  EXPECT_FALSE(o->HasMode(voobjIsSelected));
  // Unlink broadcasts exactly one message to the document.
  ASSERT_EQ(doc.broadcasts.size(), 1u);
  EXPECT_EQ(doc.broadcasts[0].first, 1016);
  // The object character at index 2, after "ab", stays in place but loses its slot and gets the
  // delete mark.
  EXPECT_EQ(p->GetObjectIndex(2), 0u);
  EXPECT_NE(p->GetCharAttr(2) & kCharFlagDeleteMark, 0u);
  EXPECT_TRUE(p->prop.has(paprMustInit));
  // A second Unlink finds no paragraph and returns null.
  EXPECT_EQ(o->Unlink(), nullptr);  // no longer attached
}

TEST_F(TextObjAttachTest, ParagraphCopiesCarryAllFields) {
  TParagraph* p = par(u"x");
  TVoTextObjEx* o = put(p, T::voobjHyperlink, kObjectOpenChar, u"link", 77);
  o->SetSource(u"http://x");
  o->SetExtraProp(u"target", u"_blank");
  o->MakeStyle(true)->ASetVoSS("font-weight:bold;", false);
  // Copying with a paragraph keeps everything AGetVoSS reports, the style included, and the copy
  // is not attached to any paragraph.
  std::unique_ptr<TVoTextObj> c = o->CreateCopy(p);
  auto* e = dynamic_cast<TVoTextObjEx*>(c.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->AGetVoSS(false, true), o->AGetVoSS(false, true));
  EXPECT_EQ(e->ParentPar(), nullptr);
  // Without a paragraph the style holder stays behind.
  std::unique_ptr<TVoTextObj> noStyle = o->CreateCopy(nullptr);
  // The copy's output is searched for "Style:" to show that no style came with it.
  EXPECT_EQ(static_cast<TVoTextObjEx&>(*noStyle).AGetVoSS(false, true).find("Style:"), std::string::npos);
}

class TextObjPairTest : public TextObjTest {};

// Nested opening bookmarks match their closings by depth. The closing hyperlink in between is
// another kind, so the search skips it.
TEST_F(TextObjPairTest, NestedPairsWithoutTagsMatchByDepth) {
  TParagraph* p = par();
  TVoTextObjEx* open1 = put(p, T::voobjBookmark, kObjectOpenChar, u"o1");
  p->Append(u"a", 0);
  TVoTextObjEx* open2 = put(p, T::voobjBookmark, kObjectOpenChar, u"o2");
  put(p, T::voobjHyperlink, kObjectCloseChar, u"other kind");
  TVoTextObjEx* close2 = put(p, T::voobjBookmark, kObjectCloseChar, u"c2");
  TVoTextObjEx* close1 = put(p, T::voobjBookmark, kObjectCloseChar, u"c1");
  EXPECT_EQ(open1->EndTag(), close1);
  EXPECT_EQ(open2->EndTag(), close2);
  EXPECT_EQ(close2->StartTag(), open2);
  EXPECT_EQ(close1->StartTag(), open1);
  EXPECT_EQ(close1->EndTag(), close1);  // a closing object is its own end
  // An opening object is its own start.
  EXPECT_EQ(open1->StartTag(), open1);
}

// Tag 5 pairs o1 with c1, even though nesting depth alone would pair o2 with c1.
TEST_F(TextObjPairTest, TagsWinOverNesting) {
  TParagraph* p = par();
  TVoTextObjEx* open1 = put(p, T::voobjSPANStyle, kObjectOpenChar, u"o1", 5);
  put(p, T::voobjSPANStyle, kObjectOpenChar, u"o2", 6);
  TVoTextObjEx* closeOf1 = put(p, T::voobjSPANStyle, kObjectCloseChar, u"c1", 5);
  TVoTextObjEx* closeOf2 = put(p, T::voobjSPANStyle, kObjectCloseChar, u"c2", 6);
  EXPECT_EQ(open1->EndTag(), closeOf1);
  EXPECT_EQ(closeOf2->StartTag()->Name(), u"o2");
}

TEST_F(TextObjPairTest, UnmatchedAndSingleObjectsHaveNoPartner) {
  TParagraph* p = par();
  TVoTextObjEx* lone = put(p, T::voobjHyperlink, kObjectOpenChar, u"lone");
  TVoTextObjEx* single = put(p, T::voobjImage, kObjectChar, u"img");
  // An opening with no closing, a single object and an unattached object all report null, and the
  // unmatched opening's embedded text is empty.
  EXPECT_EQ(lone->EndTag(), nullptr);
  EXPECT_EQ(single->EndTag(), nullptr);
  EXPECT_EQ(single->StartTag(), nullptr);
  EXPECT_EQ(lone->EmbeddedText(), u"");
  TVoTextObjEx unattached(T::voobjHyperlink);
  EXPECT_EQ(unattached.EndTag(), nullptr);
}

TEST_F(TextObjPairTest, EmbeddedTextAcrossParagraphsHasOneLineFeed) {
  TParagraph* p1 = par(u"see ");
  TVoTextObjEx* link = put(p1, T::voobjHyperlink, kObjectOpenChar, u"a");
  p1->Append(u"first", 0);
  TParagraph* p2 = par(u"second");
  TVoTextObjEx* close = put(p2, T::voobjHyperlink, kObjectCloseChar, u"a");
  p2->Append(u" after", 0);
  // The pair spans two paragraphs, and both halves report the same text: "first", one line feed,
  // "second", which is 5 + 1 + 6 = 12 characters.
  EXPECT_EQ(link->EndTag(), close);
  EXPECT_EQ(close->StartTag(), link);
  EXPECT_EQ(link->EmbeddedText(), u"first\nsecond");
  EXPECT_EQ(close->EmbeddedText(), u"first\nsecond");
  EXPECT_EQ(link->EmbeddedTextLength(), 12);
  // Widths come from the layout; p2 is not measured yet.
  p1->NeedCharPos();
  // Only p1's characters get a width (7 each). len still counts all 12, while width sums just the
  // 5 measured embedded characters: 35.
  for (TVoCharPos& cp : p1->CharPos()) cp.Width = 7;
  std::int64_t width = 0;
  std::int32_t len = 0;
  link->EmbeddedTextWidthAndLength(width, len);
  EXPECT_EQ(len, 12);
  EXPECT_EQ(width, 5 * 7);
  // Writing joins the paragraphs the pair spans.
  link->SetEmbeddedText(u"x");
  EXPECT_EQ(link->EmbeddedText(), u"x");
  EXPECT_EQ(p1->GetSubText(0, p1->CharCount(), true), u"see x after");
  // After the join, p1 holds all the text and has no following paragraph.
  EXPECT_EQ(p1->Next(), nullptr);
}

// A pair around a table, and a pair that ends inside one: the text between them is replaced
// without freeing paragraphs that are still walked or tearing a table apart.
TEST_F(TextObjPairTest, WritingEmbeddedTextAcrossTables) {
  // Appends a table with one row of two cells after p and returns the table paragraph; the first
  // cell gets cellText.
  auto tableAfter = [&](TParagraph* p, std::u16string_view cellText) {
    TParagraph* table = TParagraph::CreateTable(p);
    TParagraph* row = table->AppendNewRow(true);
    row->AppendNewCell(true)->Insert(0, cellText, 0);
    row->AppendNewCell(true)->Insert(0, u"c2", 0);
    return table;
  };
  TParagraph* p1 = par(u"see ");
  TVoTextObjEx* around = put(p1, T::voobjHyperlink, kObjectOpenChar, u"a");
  p1->Append(u"old", 0);
  tableAfter(p1, u"c1");
  TParagraph* p2 = par(u"more");
  put(p2, T::voobjHyperlink, kObjectCloseChar, u"a");
  p2->Append(u" after", 0);
  // The pair encloses a whole table, and replacing its text removes that table together with p2's
  // leading text.
  around->SetEmbeddedText(u"x");
  EXPECT_EQ(around->EmbeddedText(), u"x");
  EXPECT_EQ(p1->GetSubText(0, p1->CharCount(), true), u"see x after");
  EXPECT_EQ(p1->Next(), nullptr);

  TParagraph* p3 = par(u"go ");
  TVoTextObjEx* into = put(p3, T::voobjBookmark, kObjectOpenChar, u"b");
  p3->Append(u"old", 0);
  TParagraph* table = tableAfter(p3, u"c1");
  TParagraph* cell = table->ChildPar()->ChildPar();
  put(cell, T::voobjBookmark, kObjectCloseChar, u"b");
  cell->Append(u"end", 0);
  // Here the closing lies in the first cell. The text before the table is replaced, and the table
  // and the cell's "end" remain.
  into->SetEmbeddedText(u"y");
  EXPECT_EQ(p3->GetSubText(0, p3->CharCount(), true), u"go y");
  EXPECT_EQ(cell->GetSubText(0, cell->CharCount(), true), u"end");
  EXPECT_EQ(into->EmbeddedText(), u"y\n\n\n");  // a break for the table, the row and the cell
  EXPECT_FALSE(table->ValidateTable());
}

TEST_F(TextObjPairTest, WritingEmbeddedText) {
  TParagraph* p = par(u"<");
  TVoTextObjEx* open = put(p, T::voobjMergeField, kObjectOpenChar, u"f");
  p->Append(u"old", 0);
  put(p, T::voobjMergeField, kObjectCloseChar, u"f");
  p->Append(u">", 0);
  open->SetEmbeddedText(u"new text");
  EXPECT_EQ(open->EmbeddedText(), u"new text");
  // The count is '<', the opening, 8 characters, the closing and '>': 1 + 1 + 8 + 1 + 1 = 12.
  EXPECT_EQ(p->CharCount(), 1 + 1 + 8 + 1 + 1);
  // With the lock bit set, the write throws and the text from before is kept.
  open->SetModeBit(voobjLockEmbeddedText, true);
  try {
    open->SetEmbeddedText(u"no");
    FAIL();
  } catch (const EVoError& e) {
    EXPECT_STREQ(e.what(), "Programming error - text may not be changed!");
  }
  EXPECT_EQ(open->EmbeddedText(), u"new text");
}

TEST_F(TextObjPairTest, EmbeddedTextAsNumber) {
  struct Case {
    std::u16string text;
    char16_t sep;
    double value;
  };
  // sep is the decimal separator, and other punctuation is skipped, so "1.2.3" with ',' reads 123.
  // A second separator ends the number, so "1.5.7" gives 1.5. A minus that is not first is
  // ignored, so "12-3" gives 123. Long digit runs still parse, here as 1e20.
  const Case cases[] = {
      {u"1,234.5", u'.', 1234.5},
      {u"1.234,5", u',', 1234.5},
      {u"-12.50", u'.', -12.5},
      {u"1.2.3", u',', 123},
      {u"1.5.7", u'.', 1.5},
      {u"12-3", u'.', 123},
      {u"99999999999999999999", u'.', 1e20},
  };
  for (const Case& c : cases) {
    TParagraph* p = par();
    TVoTextObjEx* open = put(p, T::voobjMergeField, kObjectOpenChar);
    p->Append(c.text, 0);
    put(p, T::voobjMergeField, kObjectCloseChar);
    EXPECT_DOUBLE_EQ(open->EmbeddedTextAsFloat(c.sep), c.value) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(TextObjPairTest, SourceFromEmbeddedTextAndContainedObject) {
  TParagraph* p = par();
  TVoTextObjEx* open = put(p, T::voobjHyperlink, kObjectOpenChar);
  p->Append(u"a@b.c", 0);
  TVoTextObjEx* img = put(p, T::voobjImage, kObjectChar);
  put(p, T::voobjHyperlink, kObjectCloseChar);
  open->SetModeBit(voobjReadSourceFromEmbeddedText, true);
  EXPECT_EQ(open->Source(), u"mailto:a@b.c");
  // GetContainedObject searches between the pair for an object whose kind is in the given bit set.
  EXPECT_EQ(open->GetContainedObject(textObjTypeBit(T::voobjImage)), img);
  EXPECT_EQ(open->GetContainedObject(textObjTypeBit(T::voobjBookmark)), nullptr);
  // Setting a source directly clears the read-from-text bit.
  open->SetSource(u"http://x");
  EXPECT_FALSE(open->HasMode(voobjReadSourceFromEmbeddedText));
  EXPECT_EQ(open->Source(), u"http://x");

  TParagraph* q = par();
  TVoTextObjEx* upper = put(q, T::voobjHyperlink, kObjectOpenChar);
  q->Append(u"MAILTO:x@y", 0);
  put(q, T::voobjHyperlink, kObjectCloseChar);
  upper->SetModeBit(voobjReadSourceFromEmbeddedText, true);
  EXPECT_EQ(upper->Source(), u"MAILTO:x@y");
}

TEST(TextObjNames, CompareNamePatterns) {
  struct Case {
    std::u16string name, pattern;
    bool match;
  };
  // '*' at the end matches a prefix and '*' at the start matches a suffix. '!*' matches only an
  // empty name. A pattern without '*' must match the whole name. All of these ignore case, and
  // "a*b" matches "ab".
  const Case cases[] = {
      {u"Chapter 2", u"Chapter*", true}, {u"chapter", u"Chapter*", true}, {u"Chap", u"Chapter*", false},
      {u"The End", u"*end", true},       {u"", u"!*", true},              {u"x", u"!*", false},
      {u"NAME", u"name", true},          {u"names", u"name", false},      {u"ab", u"a*b", true},
  };
  for (const Case& c : cases) {
    TVoTextObjEx o;
    o.SetName(c.name);
    EXPECT_EQ(o.CompareName(c.pattern), c.match) << std::string(c.pattern.begin(), c.pattern.end());
  }
  TVoTextObjEx o;
  // Name_Spaces turns both the space and the tab into underscores.
  o.SetName(u"a b\tc");
  EXPECT_EQ(o.Name_Spaces(), u"a_b_c");
}

TEST(TextObjKinds, ProtectionImpliesProtectedUnlessEditable) {
  // The text-protection kind sets the protected bit, unless the editable bit is already set.
  TVoTextObjEx p(T::voobjTextProtection);
  EXPECT_TRUE(p.HasMode(voobjWithinProtected));
  TVoTextObjEx e;
  e.SetModeBit(voobjWithinEditable, true);
  e.SetObjType(T::voobjTextProtection);
  EXPECT_FALSE(e.HasMode(voobjWithinProtected));
  TVoTextObjEx pair;
  // A pairwise object stays at character position even when page position is asked for, while an
  // image accepts paragraph position.
  pair.SetMode(modeMask(voobjUsedPairwise));
  pair.SetPositionMode(TTextObjType::vootPage);
  EXPECT_EQ(pair.PositionMode(), TTextObjType::vootChar);
  TVoTextObjEx img(T::voobjImage);
  img.SetPositionMode(TTextObjType::vootPar);
  EXPECT_EQ(img.PositionMode(), TTextObjType::vootPar);
  img.SetWrap(TTextObjWrap::vowrLeft);
  // vowrUnchanged leaves the earlier wrap in place.
  img.SetWrap(TTextObjWrap::vowrUnchanged);
  EXPECT_EQ(img.Wrap(), TTextObjWrap::vowrLeft);
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

// A right-aligned image 2000 wide on 12240 gets RelX 12240 − 2000 − 720 = 9520, and its wrap flips
// from right to left. Center gives (12240 − 2000) / 2 = 5120 and reads back as voalUnchanged. Left
// gives 720, and voalUnchanged keeps 720.
TEST(TextObjPosition, AlignAndMarginRelativeOffsets) {
  TVoTextObjEx o(TVoTextObjType::voobjImage);
  o.SetWidth(2000);
  o.SetWrap(TTextObjWrap::vowrRight);
  o.SetAlign(TTextObjAlign::voalRight, 12240);
  EXPECT_EQ(o.RelX(), 9520);
  EXPECT_EQ(o.Wrap(), TTextObjWrap::vowrLeft);
  EXPECT_EQ(o.Align(), TTextObjAlign::voalRight);
  o.SetAlign(TTextObjAlign::voalCenter, 12240);
  EXPECT_EQ(o.RelX(), 5120);
  EXPECT_FALSE(o.HasMode(voobjPositionAtRight));
  EXPECT_EQ(o.Align(), TTextObjAlign::voalUnchanged);
  o.SetAlign(TTextObjAlign::voalLeft, 12240);
  EXPECT_EQ(o.RelX(), 720);
  EXPECT_EQ(o.Align(), TTextObjAlign::voalLeft);
  o.SetAlign(TTextObjAlign::voalUnchanged, 12240);
  EXPECT_EQ(o.RelX(), 720);

  // With the left-margin bit set, SetRelX stores 2000 − 1440 = 560, and RelXTranslated adds the
  // 1440 back.
  o.SetModeBit(voobjPosHRelativeToLeftMargin, true);
  o.SetRelX(2000, 1440);
  EXPECT_EQ(o.RelX(), 560);
  EXPECT_EQ(o.RelXTranslated(1440), 2000);
  o.SetRelY(300, 1000);
  EXPECT_EQ(o.RelY(), 300);  // no top-margin bit
  // Only once the top-margin bit is set is the margin added: 300 + 1000 = 1300.
  o.SetModeBit(voobjPosVRelativeToTopMargin, true);
  EXPECT_EQ(o.RelYTranslated(1000), 1300);
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

// Slots are numbered from 1 to voMaxObjectSlots. One more Attach returns 0 and leaves ownership
// with the caller, and freeing slot 10 lets the next Attach take 10.
TEST_F(TextObjAttachTest, SlotNumbersStopAtTheCharacterIndexRange) {
  TParagraph* p = par();
  for (std::uint32_t i = 0; i < TVoTextObjEx::voMaxObjectSlots; ++i) {
    auto o = std::make_unique<TVoTextObjEx>();
    ASSERT_EQ(TVoTextObjEx::Attach(o, p), i + 1);
  }
  auto extra = std::make_unique<TVoTextObjEx>();
  EXPECT_EQ(TVoTextObjEx::Attach(extra, p), 0u);
  ASSERT_NE(extra, nullptr);  // refused: the caller still owns it
  std::unique_ptr<TVoTextObj> freed = p->UnlinkObject(10);
  EXPECT_EQ(TVoTextObjEx::Attach(extra, p), 10u);
}

}  // namespace
}  // namespace folion::wp::test
