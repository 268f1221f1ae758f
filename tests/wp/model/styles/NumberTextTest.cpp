/*
 * Tests renumbering a block of paragraphs and the number texts that result. It uses group 1's
 * outline styles and the basic decimal, bullet and lower-roman styles. renumber runs RenumberText
 * from the first paragraph, then collects each paragraph's Number in the order Next visits them,
 * children included.
 */
#include "StyleFixture.h"

namespace folion::wp::test {
namespace {

class Numbering : public StyleTest {
protected:
  Numbering() { numbers.InitGroupArray(1, group1); }
  // Maps outline level k, 1 to 9, to the id of group 1's style at that level.
  int level(int k) const { return group1.Style[k - 1]->FStyleID; }
  std::vector<int> renumber(TParagraph* start = nullptr, const TVoNumberingOptions& o = {}) {
    RenumberText(numbers, block.FirstPar(), start, o);
    std::vector<int> out;
    for (TParagraph* p = block.FirstPar(); p; p = p->Next()) out.push_back(p->Number);
    return out;
  }
  TVoGroupSlots group1;
  // Basic style ids as laid out in the default content: 3 decimal, 1 bullet, 5 lower roman.
  static constexpr int decimal = 3, bullet = 1, lowerRoman = 5;
};

TEST_F(Numbering, SimpleListsCountAndRestart) {
  struct Case {
    std::vector<int> styles;
    std::vector<int> numbers;
  } cases[] = {
      {{decimal, decimal, bullet, decimal}, {1, 2, 1, 3}},
      {{decimal, decimal, lowerRoman, decimal}, {1, 2, 1, 1}},
      {{decimal, 0, decimal}, {1, 0, 2}},
  };
  // Trace: a bullet in between does not restart decimal, so 3 follows 2, but lower roman does,
  // giving 1. An unnumbered paragraph reads 0 and the count goes on.
  for (const Case& c : cases) {
    // Each case uses a fresh block so counts do not carry over.
    FakeBlock fresh(props, nullptr);
    for (int id : c.styles) {
      TParagraph* p = fresh.Add();
      if (id) p->ASet(voat::NumberStyle, id);
    }
    RenumberText(numbers, fresh.FirstPar(), nullptr);
    std::vector<int> got;
    for (TParagraph* p = fresh.FirstPar(); p; p = p->Next()) got.push_back(p->Number);
    EXPECT_EQ(got, c.numbers);
  }
}

TEST_F(Numbering, AutoRestartAfterUnnumberedText) {
  numbered(decimal);
  numbered(decimal);
  block.Add();
  numbered(decimal);
  TVoNumberingOptions o;
  EXPECT_EQ(renumber(nullptr, o), (std::vector<int>{1, 2, 0, 3}));
  // With AutoRestartSimpleNumbering, the unnumbered paragraph restarts the list, so the last item
  // gets 1 instead of 3.
  o.AutoRestartSimpleNumbering = true;
  EXPECT_EQ(renumber(nullptr, o), (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(Numbering, OutlineLevelsAndStartValues) {
  numbered(level(1), 1);
  numbered(level(2), 2);
  numbered(level(2), 2);
  numbered(level(1), 1);
  numbered(level(2), 2);
  TParagraph* start = numbered(level(2), 2);
  start->ASet(voat::NumberStart, 7);
  numbered(level(2), 2);
  // Level 2 restarts under each new level 1. NumberStart 7 sets that item, and the next one
  // continues at 8.
  EXPECT_EQ(renumber(), (std::vector<int>{1, 1, 2, 2, 1, 7, 8}));
  // Number_STARTAT on the level-1 style moves its first number to 5.
  group1.Style[0]->TextStyle().ASet(voat::Number_STARTAT, 5);
  EXPECT_EQ(renumber()[0], 5);
}

TEST_F(Numbering, TablesCellsAndStartInTheMiddle) {
  numbered(decimal);
  TParagraph* table = block.Add();
  table->SetParagraphType(TVoParagraphType::voIsTable);
  table->ASet(voat::NumberStyle, decimal);  // tables themselves are never numbered
  TParagraph* row = table->AppendChild();
  row->SetParagraphType(TVoParagraphType::voIsTableRow);
  TParagraph* cell = row->AppendChild();
  cell->prop.include(paprIsTable);
  cell->ASet(voat::NumberStyle, decimal);
  TParagraph* inCell = cell->AppendChild();
  inCell->ASet(voat::NumberStyle, decimal);
  TParagraph* last = numbered(decimal);
  // Trace: the first paragraph is 1, the table and row read 0, the cell is 2, the paragraph inside
  // it 3 and the last 4.
  EXPECT_EQ(renumber(), (std::vector<int>{1, 0, 0, 2, 3, 4}));
  last->Number = 99;
  RenumberText(numbers, block.FirstPar(), inCell);  // from its top-level ancestor, the table
  // Counting begins afresh at the table, so last becomes 3 rather than 4.
  EXPECT_EQ(last->Number, 3);
}

TEST_F(Numbering, TextWithoutTemplate) {
  TParagraph* p = numbered(decimal);
  TParagraph* b = numbered(bullet);
  renumber();
  // Without a template, decimal shows the number and '.', and a bullet shows basic style 1's
  // glyph.
  EXPECT_EQ(text(*p), u"1.");
  EXPECT_EQ(text(*b), u"l");
  TParagraph* skipped = numbered(decimal);
  skipped->ASet(voat::NumberFLAGS, vonf::SkipNumber);
  EXPECT_EQ(text(*skipped), u"");
}

TEST_F(Numbering, LegalOutlineTexts) {
  numbers.FGenerateLegalOutlineAsDefault = true;
  numbers.InitOutlineStyles(false);
  numbers.InitGroupArray(1, group1);
  numbered(level(1), 1);
  numbered(level(1), 1);
  numbered(level(2), 2);
  TParagraph* third = numbered(level(3), 3);
  TParagraph* top = numbered(level(1), 1);
  TParagraph* jump = numbered(level(3), 3);
  renumber();
  // Two level-1 items make 2, then levels 2 and 3 start at 1.
  EXPECT_EQ(narrow(text(*third)), "2.1.1.");
  EXPECT_EQ(narrow(text(*top)), "3.");
  // Level 2 is missing: it shows its default 1; level 1 is the nearest preceding one.
  EXPECT_EQ(narrow(text(*jump)), "3.1.1.");
}

TEST_F(Numbering, LegalLevelsShowEveryNumberInDecimal) {
  // Level 1 counts in roman, level 2 in letters; a legal level 3 still reads "2.1.3.".
  TVoRTFNumberingStyle& third = *group1.Style[2];
  // Before legal mode, level 3 reads II.A.C. from roman, letter and letter parts; legal mode turns
  // every part into decimal, 2.1.3.
  third.SetNumberText(u"{1}.{2}.{3}.");
  third.SetStyle(TVoNumberStyle::vo_lg_a);
  numbered(level(1), 1);
  numbered(level(1), 1);
  numbered(level(2), 2);
  numbered(level(3), 3);
  numbered(level(3), 3);
  TParagraph* p = numbered(level(3), 3);
  TParagraph* jump = numbered(level(1), 1);
  TParagraph* deep = numbered(level(3), 3);
  renumber();
  EXPECT_EQ(narrow(text(*p)), "II.A.C.");
  third.SetLegal(true);
  EXPECT_EQ(narrow(text(*p)), "2.1.3.");
  EXPECT_EQ(narrow(text(*jump)), "III.");  // other levels keep their own modes
  EXPECT_EQ(narrow(text(*deep)), "3.1.1.");  // the missing level 2 shows its default in decimal
  third.SetLegal(false);
  EXPECT_FALSE(third.Legal());
}

TEST_F(Numbering, UsePrevPutsEnclosingLevelsInFront) {
  // With UsePrev on level 2, its text is prefixed by level 1's text, giving I.A.
  group1.Style[1]->SetUsePrev(true);
  TParagraph* one = numbered(level(1), 1);
  TParagraph* two = numbered(level(2), 2);
  renumber();
  EXPECT_EQ(narrow(text(*one)), "I.");
  EXPECT_EQ(narrow(text(*two)), "I.A.");
  TVoTextStyle* ns = nullptr;
  // With true only the level's own part A. comes back, and ns receives the text style used.
  EXPECT_EQ(narrow(GetNumberText(numbers, *two, ns, true)), "A.");
  EXPECT_EQ(ns, &group1.Style[1]->TextStyle());
  // GetNumberString formats any number in the level's mode and suffix, so 3 gives C.
  EXPECT_EQ(narrow(group1.Style[1]->GetNumberString(3)), "C.");
}

TEST_F(Numbering, StyleControlledNumbering) {
  TVoNumberingOptions o;
  o.NumberingControlledByStyles = true;
  TVoRTFStyleElement* h1 = styles.Add(u"H1");
  h1->TextStyle().ASet(voat::NumberMode, vonm::Decimal);
  h1->TextStyle().ASet(voat::NumberLevel, 1);
  h1->TextStyle().ASetStringPropW(voat::NumberTEXTA, u".");
  TVoRTFStyleElement* h2 = styles.Add(u"H2");
  h2->TextStyle().ASet(voat::NumberMode, vonm::LowerLetter);
  h2->TextStyle().ASet(voat::NumberLevel, 2);
  h2->TextStyle().ASetStringPropW(voat::NumberTEXTA, u")");
  TParagraph* a = block.Add();
  a->ASetBaseStyle(h1->FStyleID);
  TParagraph* b = block.Add();
  b->ASetBaseStyle(h2->FStyleID);
  // Each style-controlled level counts on its own, so both get 1, and H2's text is prefixed by
  // H1's to give 1.a).
  EXPECT_EQ(renumber(nullptr, o), (std::vector<int>{1, 1}));
  EXPECT_EQ(narrow(text(*b, o)), "1.a)");
}

}  // namespace
}  // namespace folion::wp::test
