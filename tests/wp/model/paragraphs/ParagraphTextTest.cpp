// Character primitives: insert, delete, replace, attribute words, objects, markers.

#include "ParagraphFixture.h"

#include "wp/model/attributes/CharAttr.h"

namespace folion::wp::test {
namespace {

// One row of the edit table: `op` runs on a fresh paragraph and returns a value that is checked
// against `result`. `after` is the `dump` form of the paragraph: each character followed by `/`
// and its attribute word, separated by blanks.
struct EditCase {
  const char* name;
  std::function<std::int32_t(TParagraph&)> op;
  std::int32_t result;
  const char* after;
};

// Insert returns the index just after the inserted text, with the index clamped to 0..CharCount.
// For example, Insert(5, "ab") on "xyz" clamps 5 to 3 and returns 3+2=5, and Insert(-3, ...)
// clamps to 0 and returns 2. DeleteChars returns whether anything was removed, so a count of 0 or
// an index at the end gives 0.
TEST_F(ParagraphTest, EditTable) {
  const EditCase cases[] = {
      {"insert past the end appends", [](TParagraph& p) { return p.Insert(5, u"ab", 2); }, 5, "x/1 y/1 z/1 a/2 b/2"},
      {"insert at a negative index goes to 0", [](TParagraph& p) { return p.Insert(-3, u"ab", 2); }, 2,
       "a/2 b/2 x/1 y/1 z/1"},
      {"insert in the middle", [](TParagraph& p) { return p.Insert(1, u"a", 3); }, 2, "x/1 a/3 y/1 z/1"},
      {"insert nothing", [](TParagraph& p) { return p.Insert(1, u"", 3); }, 1, "x/1 y/1 z/1"},
      {"delete count 0", [](TParagraph& p) { return std::int32_t(p.DeleteChars(1, 0)); }, 0, "x/1 y/1 z/1"},
      {"delete past the end is cut", [](TParagraph& p) { return std::int32_t(p.DeleteChars(1, 99)); }, 1, "x/1"},
      {"delete at the end", [](TParagraph& p) { return std::int32_t(p.DeleteChars(3, 1)); }, 0, "x/1 y/1 z/1"},
      // The range is intersected with the text: only the one character inside it goes.
      {"delete from a negative index", [](TParagraph& p) { return std::int32_t(p.DeleteChars(-2, 3)); }, 1,
       "y/1 z/1"},
      {"replace keeps the attribute of the position",
       [](TParagraph& p) {
         p.Replace(1, 1, u"QR");
         return p.CharCount();
       },
       4, "x/1 Q/1 R/1 z/1"},
      {"overwrite runs past the end",
       [](TParagraph& p) { return p.Overwrite(2, u"ab", 5); }, 4, "x/1 y/1 a/5 b/5"},
      {"exchange",
       [](TParagraph& p) {
         p.Exchange(0, 2);
         return 0;
       },
       0, "z/1 y/1 x/1"},
      {"set text uses index 0",
       [](TParagraph& p) {
         p.SetText(u"pq");
         return p.CharCount();
       },
       2, "p/0 q/0"},
  };
  // Every row builds its own paragraph "xyz" with attribute word 1, so no row sees another row's
  // edits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TParagraph* p = par(u"xyz", 1);
    EXPECT_EQ(c.op(*p), c.result);
    EXPECT_EQ(dump(*p), c.after);
  }
}

// With the insert at 0, indexes -1, 0 and 1 are cleared. -1 is outside the text and skipped, so
// "a" and "b" lose their spell bits and "c" keeps them. At 3, only index 2 lies inside the text,
// so only "c" loses them.
TEST_F(ParagraphTest, InsertClearsSpellFlagsOfNeighboursOnlyInsideTheText) {
  struct Case {
    std::int32_t at;
    const char* after;
  };
  // Flags 25–27 go at Index−1, Index and Index+1 before the move; 24 and 30 stay.
  const Case cases[] = {
      {0, "n/2 a/1 b/1 c/1+f0E"},
      {1, "a/1 n/2 b/1 c/1"},
      {3, "a/1+f0E b/1+f0E c/1 n/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    TParagraph* p = par(u"abc", 1);
    // All three characters start with the spell bits and the web-link bit set.
    p->AddFlagAttr(0, 3, kCharFlagSpellChecked | kCharFlagMisspelled | (1u << 27) | kCharFlagWebLink);
    p->Insert(c.at, u"n", 2);
    // Show only the spell bits (25–27) so that the table stays readable.
    for (std::int32_t i = 0; i < p->CharCount(); ++i)
      p->DelFlagAttr(i, 1, kCharFlagWebLink);
    EXPECT_EQ(dump(*p), c.after);
  }
}

// Text() drops object placeholders and the open/close markers but keeps the tab.
TEST_F(ParagraphTest, TextSkipsPlaceholdersButKeepsTab) {
  TParagraph* p = par(u"a", 1);
  p->AppendObject(std::make_unique<CountedObj>(u"o"), 1);
  p->Append(u"b\t", 1);
  p->AppendChar(kObjectOpenChar, 1);
  p->AppendChar(kObjectCloseChar, 1);
  p->Append(u"c", 1);
  EXPECT_EQ(p->Text(), u"ab\tc");
  // Without filtering, the first three raw characters include the object placeholder. With
  // filtering, only "a" and "b" remain, and an out-of-range request is cut to the text.
  EXPECT_EQ(p->GetSubText(0, 3, false), std::u16string(u"a\x01" u"b"));
  EXPECT_EQ(p->GetSubText(0, 3, true), u"ab");
  EXPECT_EQ(p->GetSubText(-4, 100, true), u"ab\tc");
}

// An empty paragraph keeps its attribute word as the loaded attribute, which GetCharAttr returns
// for any index.
TEST_F(ParagraphTest, CharAttrOfEmptyAndPlainTextParagraphs) {
  TParagraph* empty = par();
  empty->SetCharAttr(0, 7);
  EXPECT_EQ(empty->LoadedCharAttr(), 7u);
  EXPECT_EQ(empty->GetCharAttr(0), 7u);
  EXPECT_EQ(empty->GetCharAttr(5), 7u);

  TParagraph* p = par(u"ab", 3);
  // A negative index also yields the attribute word of the text.
  EXPECT_EQ(p->GetCharAttr(-1), 3u);
  EXPECT_EQ(p->GetCharAttr(2), 3u);  // past the end: the last character's word

  // Without an attribute array (fast plain-text load) the document default set applies.
  props.NoAttrUse = true;
  doc.defaultCharAttr = 9;
  TParagraph* plain = par(u"plain");
  EXPECT_FALSE(plain->Chars().HasAttrArray());
  EXPECT_EQ(plain->GetCharAttr(2), 9u);
  // Setting one character changes only that character. The others still report the document
  // default 9.
  plain->SetCharAttr(1, 4);
  EXPECT_EQ(dump(*plain), "p/9 l/4 a/9 i/9 n/9");
}

// Char 0 keeps attribute 0, char 3 keeps the bold index b, and char 1 keeps its web-link flag. So
// the modification touches only the given range, and flag bits survive the change of the attribute
// word.
TEST_F(ParagraphTest, CharAttrModifyInternsPerRunAndKeepsFlags) {
  TVoCharAttr bold;
  bold.SetCharStyles(styleBit(afsBold), styleBit(afsBold));
  const std::uint32_t b = props.Attributes().GetIndex(bold);
  TParagraph* p = par(u"ab", 0);
  p->Append(u"cd", b);
  p->AddFlagAttr(1, 1, kCharFlagWebLink);
  // The flag is cleared first so that the check below proves CharAttrModify set it.
  p->prop.exclude(paprMustInit);
  p->CharAttrModify(voat::CharFontSize, 2400, TVoCharAttrModifyMode::voSetValue, 1, 2);
  TVoCharAttr ca;
  ASSERT_TRUE(p->GetCharAttrAt(2, ca));
  EXPECT_EQ(ca.Get(voat::CharFontSize), 2400);
  // Char 2 came from the bold run, so its new attribute word is the bold set plus the new size.
  EXPECT_TRUE(ca.Has(voat::CharStyleON));
  EXPECT_EQ(p->GetCharAttr(0), 0u);
  EXPECT_EQ(p->GetCharAttr(1) & kCharAttrFlagMask, kCharFlagWebLink);
  EXPECT_EQ(p->GetCharAttr(3), b);
  // A size change must make the formatter measure again.
  EXPECT_TRUE(p->prop.has(paprMustInit));

  // Subtracting stores the difference, never below 0.
  p->CharAttrModify(voat::CharFontSize, 400, TVoCharAttrModifyMode::voSubtractValue, 2, 1);
  ASSERT_TRUE(p->GetCharAttrAt(2, ca));
  // 2400 − 400 = 2000.
  EXPECT_EQ(ca.Get(voat::CharFontSize), 2000);
  p->CharAttrModify(voat::CharFontSize, 9000, TVoCharAttrModifyMode::voSubtractValue, 2, 1);
  ASSERT_TRUE(p->GetCharAttrAt(2, ca));
  // 2000 − 9000 would be negative, so 0 is stored.
  EXPECT_EQ(ca.Get(voat::CharFontSize), 0);
}

TEST_F(ParagraphTest, DeleteFreesObjectsInTheRangeAndKeepsNumbersAfterIt) {
  CountedObj::live = 0;
  TParagraph* p = par(u"a", 1);
  p->AppendObject(std::make_unique<CountedObj>(u"x"), 1);
  p->Append(u"b", 1);
  p->AppendObject(std::make_unique<CountedObj>(u"y"), 1);
  p->AppendObject(std::make_unique<CountedObj>(u"z"), 1);
  ASSERT_EQ(CountedObj::live, 3);
  ASSERT_EQ(dump(*p), "a/1 @x/1 b/1 @y/1 @z/1");
  // The range 1..2 covers @x and "b", so one of the three objects is destroyed.
  EXPECT_TRUE(p->DeleteChars(1, 2));
  EXPECT_EQ(CountedObj::live, 2);
  EXPECT_EQ(dump(*p), "a/1 @y/1 @z/1");
  // Slots are never compacted: y and z keep numbers 2 and 3.
  EXPECT_EQ(p->GetObjectIndex(1), 2u);
  EXPECT_EQ(p->GetObjectIndex(2), 3u);
  // Slot 1 held x, which is gone, so looking it up gives null.
  EXPECT_EQ(p->GetVoTextObj(1), nullptr);
  EXPECT_EQ(p->PositionOfObject(p->GetVoTextObj(3)), 2);
  EXPECT_EQ(p->GetVoTextObj(99), nullptr);
  EXPECT_TRUE(p->DeleteChars(0, 3));
  EXPECT_EQ(CountedObj::live, 0);
  // Once no object is left, the slot count falls to zero as well.
  EXPECT_EQ(p->ObjectSlotCount(), 0u);
  EXPECT_FALSE(p->HasObjects());
}

// An object inserted with the open or close character is flagged as pairwise with the matching
// side.
TEST_F(ParagraphTest, PairedObjectsAndUnlinkMarksPlaceholders) {
  TParagraph* p = par(u"ab", 1);
  p->Insert(1, std::make_unique<CountedObj>(u"open"), 1, kObjectOpenChar);
  p->Insert(3, std::make_unique<CountedObj>(u"close"), 1, kObjectCloseChar);
  ASSERT_EQ(dump(*p), "a/1 @open/1 b/1 @close/1");
  TVoTextObj* open = p->GetObjectRef(1);
  EXPECT_TRUE(open->HasMode(voobjUsedPairwise));
  EXPECT_TRUE(open->HasMode(voobjIsOpening));
  EXPECT_TRUE(p->GetObjectRef(3)->HasMode(voobjIsClosing));
  EXPECT_EQ(open->ParentPar(), p);

  // UnlinkObject hands over ownership and clears the object's parent. Its placeholder stays in the
  // text as a marked character, which the dump shows as \2 with flag 80, and the paragraph gets
  // paprHasMarkedChar.
  std::unique_ptr<TVoTextObj> taken = p->UnlinkObject(p->GetObjectIndex(1));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->ParentPar(), nullptr);
  EXPECT_TRUE(p->prop.has(paprHasMarkedChar));
  EXPECT_EQ(dump(*p), "a/1 \\2/1+f80 b/1 @close/1");
  EXPECT_TRUE(p->DeleteMarkedChar(false));
  EXPECT_EQ(dump(*p), "a/1 b/1 @close/1");
  EXPECT_FALSE(p->prop.has(paprHasMarkedChar));
  // After the marked character is gone, nothing is left to delete, so the call reports false.
  EXPECT_FALSE(p->DeleteMarkedChar(false));
}

TEST_F(ParagraphTest, MarkersFollowInsertAndDelete) {
  TParagraph* p = par(u"abcdef", 1);
  TParagraph* other = par(u"zz", 1);
  block.markers = {{p, 0}, {p, 2}, {p, 3}, {p, 5}, {other, 1}};
  p->Insert(2, u"XY", 1);
  // Markers before the insert index keep their position, and those at or after it move right by
  // the inserted length of 2. The marker of the other paragraph is untouched.
  EXPECT_EQ(block.markers[0].Position, 0);
  EXPECT_EQ(block.markers[1].Position, 4);  // at the index: moves with the text after it
  EXPECT_EQ(block.markers[2].Position, 5);
  EXPECT_EQ(block.markers[3].Position, 7);
  EXPECT_EQ(block.markers[4].Position, 1);
  p->DeleteChars(1, 4);  // "aXYbcdef" → "adef"
  EXPECT_EQ(block.markers[1].Position, 1);  // inside the range: to Index
  // Position 5 lands on 1 as well, since 5 − 4 = 1.
  EXPECT_EQ(block.markers[2].Position, 1);
  EXPECT_EQ(block.markers[3].Position, 3);  // after it: left by Count
}

TEST_F(ParagraphTest, UndoIsRecordedOnlyWhenTheBlockRecords) {
  TParagraph* p = par(u"ab", 1);
  p->Insert(0, u"x", 1);
  // The first insert happens while the block does not record, so nothing is stored.
  EXPECT_TRUE(doc.undo.empty());
  block.recordsUndo = true;
  p->Insert(0, u"y", 1);
  p->DeleteChars(0, 1);
  p->InsertQuickly(0, u"z", 1);  // the reader path records nothing
  // The recorded Insert and DeleteChars give one entry each.
  ASSERT_EQ(doc.undo.size(), 2u);
  EXPECT_EQ(doc.undo[0].type, TVoUndoType::vouReplaceParText);
  EXPECT_EQ(doc.undo[0].kind, TVoUndoKind::voutInput);
  EXPECT_EQ(doc.undo[1].kind, TVoUndoKind::voutDeleteText);
}

TEST_F(ParagraphTest, TextChangesSetBothLayoutFlagsAndCallTheTextBoxHook) {
  TParagraph* box = par();
  box->SetParagraphType(TVoParagraphType::voIsTextBoxPar);
  TParagraph* inner = box->AppendChild();
  // Resetting the properties clears both layout flags, so the checks below prove the edit set
  // them.
  inner->prop = TParProps();
  inner->Insert(0, u"abc", 1);
  EXPECT_TRUE(inner->prop.has(paprMustInit));
  EXPECT_TRUE(inner->prop.has(paprMustReformat));
  inner->prop = TParProps();
  inner->DeleteChars(0, 1);
  EXPECT_TRUE(inner->prop.has(paprMustInit));  // shaping changes the neighbours too
  EXPECT_TRUE(inner->prop.has(paprMustReformat));
  // One hook call per edit inside the text-box child: the insert and the delete.
  EXPECT_EQ(block.textBoxChanges.size(), 2u);
}

TEST_F(ParagraphTest, MoveAndCopyCharsCarryAttributesAndObjects) {
  CountedObj::live = 0;
  TParagraph* a = par(u"ab", 1);
  a->AppendObject(std::make_unique<CountedObj>(u"o"), 2);
  a->Append(u"c", 3);
  TParagraph* b = par(u"XY", 4);
  a->CopyChar(1, 2, *b, 1);
  EXPECT_EQ(dump(*b), "X/4 b/1 @o/2 Y/4");
  // CopyChar duplicates the object, so two objects now live.
  EXPECT_EQ(CountedObj::live, 2);
  a->MoveChar(0, 3, *b, 4);
  EXPECT_EQ(dump(*a), "c/3");
  EXPECT_EQ(dump(*b), "X/4 b/1 @o/2 Y/4 a/1 b/1 @o/2");
  // MoveChar transfers the object instead of copying it, so the count stays 2 and the moved
  // object's parent becomes b.
  EXPECT_EQ(CountedObj::live, 2);
  EXPECT_EQ(b->GetObjectRef(6)->ParentPar(), b);
  // Moving inside one paragraph.
  b->MoveChar(0, 1, *b, 3);
  // The target index counts in the text before the removal. X inserted before Y (index 3 of "X b
  // @o Y") and then removed from 0 gives "b @o X Y".
  EXPECT_EQ(dump(*b), "b/1 @o/2 X/4 Y/4 a/1 b/1 @o/2");
}

TEST_F(ParagraphTest, CharClassesAtPositions) {
  TParagraph* p = par(u"Ab 1.5 don't x,y", 1);
  EXPECT_TRUE(p->IsUppercase(0));
  EXPECT_TRUE(p->IsLowercase(1));
  EXPECT_TRUE(p->IsSpace(2));
  EXPECT_TRUE(p->IsNum(3));
  EXPECT_FALSE(p->IsWordDelimiter(4));   // "." between digits
  EXPECT_FALSE(p->IsWordDelimiter(10));  // the apostrophe of "don't"
  EXPECT_TRUE(p->IsWordDelimiter(14));   // "," between letters
  // Indexes outside the text count as word delimiters but not as spaces.
  EXPECT_TRUE(p->IsWordDelimiter(-1));
  EXPECT_TRUE(p->IsWordDelimiter(99));
  EXPECT_FALSE(p->IsSpace(99));
  EXPECT_TRUE(p->IsPunctation(14));
  EXPECT_TRUE(p->IsNonABC(2));
  TParagraph* rtl = par(u"\u05D0a", 1);
  EXPECT_TRUE(rtl->IsRTL(0));
  EXPECT_FALSE(rtl->IsRTL(1));
}

TEST_F(ParagraphTest, SearchAndCompare) {
  TParagraph* p = par(u"Hello World", 1);
  EXPECT_EQ(p->PosOf(u"World"), 6);
  EXPECT_EQ(p->PosOf(u"world"), -1);
  EXPECT_EQ(p->PosOf(u"world", 0, false), 6);
  // The search starts at index 4, so the "l"s at 2 and 3 are skipped and the one at 9 is found.
  EXPECT_EQ(p->QuickFind(u"l", false, 4), 9);
  // `?` is passed as the wildcard and matches the "o".
  EXPECT_EQ(p->QuickFind(u"W?rld", false, 0, u'?'), 6);
  // A pattern longer than the rest of the text finds nothing.
  EXPECT_EQ(p->QuickFind(u"Hello World!", false, 0), -1);
  EXPECT_TRUE(p->StartWith(u"hello", false));
  EXPECT_FALSE(p->StartWith(u"hello", true));
  EXPECT_TRUE(p->Compare(u"World", 6, true));
  EXPECT_FALSE(p->Compare(u"World!", 6, true));
  TParagraph* cell = par();
  cell->AppendChild()->Append(u"inner", 1);
  // The text lies only in the child, and only the call with the last argument true, here ignoring
  // case, finds it.
  EXPECT_FALSE(cell->HasText(u"inner", true, false));
  EXPECT_TRUE(cell->HasText(u"INNER", false, true));

  TParagraph* n10 = par(u" 10 ", 1);
  TParagraph* n9 = par(u"9", 1);
  EXPECT_TRUE(n10->IsNumber());
  // Compared as numbers, the blanks around 10 are ignored and 10 > 9.
  EXPECT_EQ(n10->ComparePar(*n9, true, false, false), 1);
  EXPECT_EQ(n10->ComparePar(*n9, false, false, true), -1);  // as text: "10" < "9"
  TParagraph* dec = par(u"-1,5", 1);
  // With the comma as decimal separator, "-1,5" reads as −1.5.
  EXPECT_DOUBLE_EQ(dec->AsNumber(u','), -1.5);
  EXPECT_FALSE(dec->IsNumber(u'.'));

  TParagraph* blanks = par(u" \t", 1);
  blanks->AppendObject(std::make_unique<CountedObj>(u"o"), 1);
  EXPECT_FALSE(blanks->Empty(false, false));
  EXPECT_FALSE(blanks->Empty(true, false));
  // Only with both arguments true do the blanks and the object together count as empty.
  EXPECT_TRUE(blanks->Empty(true, true));
  EXPECT_FALSE(blanks->IsNonSpace());
  EXPECT_TRUE(blanks->ContainsText(true));
}

}  // namespace
}  // namespace folion::wp::test
