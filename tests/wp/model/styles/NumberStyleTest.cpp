/*
 * Tests the numbering-style collection from the StyleTest fixture. It covers the default content,
 * outline groups, adding styles by name and lookups by id and level. It also checks finding a
 * paragraph's number style through base styles, paragraph types and options, and setting levels
 * and indents on paragraphs.
 */
#include "StyleFixture.h"

namespace folion::wp::test {
namespace {

using NumberStyles = StyleTest;

TEST_F(NumberStyles, DefaultContent) {
  // 13 basic styles, six bullets, nine outline levels of group 1.
  ASSERT_EQ(numbers.Count(), 13 + 6 + 9);
  for (int s = 1; s <= 13; ++s) {
    TVoRTFNumberingStyle* e = numbers.NumItems(s - 1);
    EXPECT_EQ(e->FStyleID, s);
    EXPECT_EQ(static_cast<int>(e->Style()), s);
    EXPECT_EQ(e->Indent(), 360);
  }
  EXPECT_EQ(numbers.NumItems(0)->TextB(), u"l");
  EXPECT_EQ(numbers.NumItems(0)->Font(), u"Wingdings");
  EXPECT_EQ(numbers.NumItems(6)->TextA(), u")");
  const char16_t* bullets[] = {u"p", u"n", u"v", u"\u0178", u"\u00B7", u"\u00A7"};
  for (int i = 0; i < 6; ++i) {
    TVoRTFNumberingStyle* e = numbers.NumItems(13 + i);
    // Bullet ids start at 101 or above, clear of the basic numbers 1 to 13.
    EXPECT_GE(e->FStyleID, 101);
    EXPECT_EQ(e->Style(), TVoNumberStyle::vo_bullet);
    EXPECT_EQ(e->TextB(), bullets[i]);
    EXPECT_EQ(e->Font(), i == 4 ? u"Symbol" : u"Wingdings");
  }
  TVoGroupSlots slots;
  // InitGroupArray fills the slots of group 1 and returns how many levels it found.
  EXPECT_EQ(numbers.InitGroupArray(1, slots), 9);
  EXPECT_EQ(slots.Style[0]->Style(), TVoNumberStyle::vo_lg_i);
  EXPECT_EQ(slots.Style[4]->TextB(), u"(");
  EXPECT_EQ(slots.Text[0], u"I");
  EXPECT_EQ(slots.Text[1], u"A");
  EXPECT_TRUE(slots.Default[0]);

  // The sheet begins with basic style 1, and 56 is the length of that first entry.
  EXPECT_EQ(numbers.GetVoCSS().substr(0, 56), "NumSty_1=NumberMode:24;NumberINDENT:360;NumberTEXTB:'l';");
  std::string sheet = numbers.GetVoCSS();
  // Entries are separated by CRLF; basic style 3 is written with mode 1 and a '.' after the
  // number.
  EXPECT_NE(sheet.find("\r\nNumSty_3=NumberMode:1;NumberINDENT:360;NumberTEXTA:'.';\r\n"), std::string::npos);
}

TEST_F(NumberStyles, LegalDefaultOutline) {
  // With the legal flag, rebuilding the outline makes each level show all levels above it joined
  // by dots, with no indent at level 3.
  numbers.FGenerateLegalOutlineAsDefault = true;
  numbers.InitOutlineStyles(false);
  TVoGroupSlots slots;
  ASSERT_EQ(numbers.InitGroupArray(1, slots), 9);
  EXPECT_EQ(slots.Style[0]->NumberText(), u"{1}.");
  EXPECT_EQ(slots.Style[2]->NumberText(), u"{1}.{2}.{3}.");
  EXPECT_EQ(slots.Style[8]->NumberText(), u"{1}.{2}.{3}.{4}.{5}.{6}.{7}.{8}.{9}.");
  EXPECT_EQ(slots.Style[2]->Indent(), 0);
}

TEST_F(NumberStyles, InitKeepsExactlyTheLockedStyle) {
  // Only item 20, marked voClearDoesNotDelete, survives rebuilding with true.
  numbers.NumItems(20)->FLock.include(TVoRTFStyleElementLock::voClearDoesNotDelete);
  int id = numbers.NumItems(20)->FStyleID;
  numbers.InitOutlineStyles(true);
  ASSERT_EQ(numbers.Count(), 1);
  EXPECT_EQ(numbers.NumItems(0)->FStyleID, id);
  numbers.ClearStyles();
  // After ClearStyles the next new id is above the kept one, so ids are not reused.
  EXPECT_GT(numbers.Add(u"")->FStyleID, id);
}

TEST_F(NumberStyles, AddByName) {
  TVoRTFStyleElement* a = numbers.Add(u"NumSty_120");
  // Adding a name that already exists returns the same element.
  EXPECT_EQ(numbers.Add(u"NumSty_120"), a);
  // OutSty2_140 sets both the group, 2, and the id, 140.
  TVoRTFStyleElement* o = numbers.Add(u"OutSty2_140");
  EXPECT_EQ(o->FStyleID, 140);
  EXPECT_EQ(o->FGroup, 2);
  // A name with neither prefix throws EVoError with this message.
  try {
    numbers.Add(u"Heading");
    FAIL() << "no exception";
  } catch (const EVoError& e) {
    EXPECT_STREQ(e.what(), "Numberstyle name does not start with NumSty_");
  }
  // A number read from a file lifts the counter: later styles never take it again.
  numbers.Add(u"NumSty_500");
  EXPECT_EQ(numbers.Add(u"")->FStyleID, 501);
  // A number no paragraph can refer to does not exhaust the counter.
  numbers.Add(u"NumSty_2147483647");
  EXPECT_EQ(numbers.Add(u"")->FStyleID, 502);
  // A prefix followed by a non-number gives id -1.
  EXPECT_EQ(numbers.Add(u"NumSty_x")->FStyleID, -1);
}

TEST_F(NumberStyles, OutlineListShowsEachLevelsFirstNumber) {
  std::vector<std::pair<std::u16string, int>> list;
  // Group 1 is listed with the first number of each level, each followed by a space.
  EXPECT_EQ(numbers.GetOutlineList(list), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(narrow(list[0].first), "I. A. 1. a) (i) (a) (1) (1) (1) ");
  EXPECT_EQ(list[0].second, 1);
}

TEST_F(NumberStyles, OutlineGroupsTakeOneAboveTheHighest) {
  numbers.Add(u"OutSty3_200");
  numbers.Add(u"OutSty2_201");
  std::array<TVoRTFNumberingStyle*, 2> levels{};
  // With groups 3 and 2 present, the added group is 4; its level 0 is abstract, and level 1 sits
  // at group level 2 with NumberLevel 1.
  int g = numbers.AddOutlineGroup(levels, 0);
  EXPECT_EQ(g, 4);
  EXPECT_TRUE(levels[0]->IsAbstract());
  EXPECT_EQ(levels[1]->FLevelInGroup, 2);
  EXPECT_EQ(levels[1]->TextStyle().AGetDef(voat::NumberLevel, -1), 1);

  std::array<TVoRTFNumberingStyle*, 9> styles{};
  // NewOutlineGroup returns concrete group 6 and makes it the default. Its first level refers to
  // abstract group 5, and every level gets indent 500.
  int concrete = numbers.NewOutlineGroup({}, styles, 500);
  EXPECT_EQ(concrete, 6);
  EXPECT_EQ(numbers._DefaultGroupNr, 6);
  EXPECT_EQ(styles[3]->NumberText(), u"({4})");
  EXPECT_EQ(styles[3]->TextB(), u"(");
  EXPECT_EQ(styles[3]->TextA(), u")");
  EXPECT_EQ(styles[0]->TextStyle().AGetDef(voat::Number_Abstract, 0), 5);
  EXPECT_EQ(styles[8]->Indent(), 500);
}

TEST_F(NumberStyles, FindNumberStyle) {
  TVoGroupSlots g1;
  numbers.InitGroupArray(1, g1);
  const int level3 = g1.Style[2]->FStyleID;
  EXPECT_EQ(numbers.FindNumberStyle(3, 5)->FStyleID, 3);         // ungrouped: any level
  EXPECT_EQ(numbers.FindNumberStyle(level3, 0), g1.Style[0]);    // member at level 0: level 1
  EXPECT_EQ(numbers.FindNumberStyle(level3, 7), g1.Style[6]);
  EXPECT_EQ(numbers.FindNumberStyle(-1, 2), g1.Style[1]);        // negative id: group 1
  EXPECT_EQ(numbers.FindNumberStyle(999, 0), nullptr);
  // Once level 7 of group 1 is deleted, asking for that level returns null rather than another
  // level.
  numbers.DeleteItem(g1.Style[6]);
  EXPECT_EQ(numbers.FindNumberStyle(level3, 7), nullptr);
  EXPECT_EQ(numbers.GetOutlineGroupId(level3), 1);
  EXPECT_EQ(numbers.GetOutlineGroupId(999), -1);
  // The first bullet style found is basic style 1.
  EXPECT_EQ(numbers.FindBulletStyle()->FStyleID, 1);
}

TEST_F(NumberStyles, ParagraphNumberStyleThroughStyles) {
  TVoRTFStyleElement* grand = styles.Add(u"Grand");
  TVoRTFStyleElement* base = styles.Add(u"Base");
  // Grand becomes the base of Base, so a paragraph based on Base finds number style 5 two steps
  // up.
  styles.SetBaseStyle(base->TextStyle(), grand->FStyleID);
  grand->TextStyle().ASet(voat::NumberStyle, 5);
  TParagraph* p = block.Add();
  p->ASetBaseStyle(base->FStyleID);
  int level = -1;
  bool skip = true;
  EXPECT_EQ(numbers.FindParNumberStyle(*p, level, skip)->FStyleID, 5);  // base of base
  EXPECT_FALSE(skip);
  base->TextStyle().ASet(voat::NumberStyle, 3);
  p->ASet(voat::NumberLevel, 0);
  EXPECT_EQ(numbers.FindParNumberStyle(*p, level, skip)->FStyleID, 3);
  p->ASet(voat::NumberStyle, 4);  // own code 31 wins over the style's
  EXPECT_EQ(numbers.FindParNumberStyle(*p, level, skip)->FStyleID, 4);
  TVoNumberingOptions noStyles;
  // With number properties in styles disabled, only the paragraph's own attribute counts, so
  // nothing is found once it is deleted.
  noStyles.DisableNumberPropsInStyles = true;
  p->ADel(voat::NumberStyle);
  EXPECT_EQ(numbers.FindParNumberStyle(*p, level, skip, noStyles), nullptr);
  p->ASet(voat::NumberStyle, 4);
  // The SkipNumber flag sets skip.
  p->ASet(voat::NumberFLAGS, vonf::SkipNumber);
  numbers.FindParNumberStyle(*p, level, skip);
  EXPECT_TRUE(skip);

  // Numbering controlled by styles: the first holder of the chain with a mode.
  TVoNumberingOptions byStyles;
  byStyles.NumberingControlledByStyles = true;
  grand->TextStyle().ASet(voat::NumberMode, vonm::LowerRoman);
  grand->TextStyle().ASet(voat::NumberLevel, 2);
  TVoRTFNumberingStyle* ele = nullptr;
  // Under style-controlled numbering the result is Grand's text style itself, with its level 2 and
  // no numbering element.
  EXPECT_EQ(numbers.GetNumberStyleEx(*p, level, skip, ele, byStyles), &grand->TextStyle());
  EXPECT_EQ(level, 2);
  EXPECT_EQ(ele, nullptr);
}

TEST_F(NumberStyles, HtmlListsPickBasicStyles) {
  TParagraph* ol = block.Add();
  ol->SetParagraphType(TVoParagraphType::voIsHTML_UOL);
  ol->ASet(voat::NumberMode, vonm::Decimal);
  TParagraph* li = ol->AppendChild();
  li->SetParagraphType(TVoParagraphType::voIsHTML_LI);
  int level = 0;
  bool skip = true;
  TVoRTFNumberingStyle* ele = nullptr;
  // The basic decimal style is ungrouped: found by its number at level 2.
  EXPECT_EQ(numbers.GetNumberStyleEx(*li, level, skip, ele), &numbers.NumItems(2)->TextStyle());
  EXPECT_EQ(level, 2);
  // Switching the list to bullets picks basic style 1 at level 0.
  ol->ASet(voat::NumberMode, vonm::Bullet);
  EXPECT_EQ(numbers.GetNumberStyleEx(*li, level, skip, ele), &numbers.NumItems(0)->TextStyle());
  EXPECT_EQ(level, 0);
}

TEST_F(NumberStyles, IndentsAndLevels) {
  TVoGroupSlots g1;
  numbers.InitGroupArray(1, g1);
  TParagraph* p = block.Add();
  // Level 3's indents give left 3 * 360 and a hanging first line of -360.
  g1.Style[2]->ApplyIndents(p);
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 3 * 360);
  EXPECT_EQ(p->AGetDef(voat::IndentFirst, 0), -360);

  // Level 2 with step 400 picks group 1's level-2 style, sets left 2 * 400 and sets first line
  // -400.
  numbers.SetNumberLevel(*p, 2, 400);
  EXPECT_EQ(p->AGetDef(voat::NumberStyle, 0), g1.Style[1]->FStyleID);
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 800);
  EXPECT_EQ(p->AGetDef(voat::IndentFirst, 0), -400);
  // Level 0 removes the numbering and the indents.
  numbers.SetNumberLevel(*p, 0, 1);
  EXPECT_FALSE(p->AHasAttrib(voat::NumberStyle));
  EXPECT_FALSE(p->AHasAttrib(voat::IndentLeft));

  // An unknown id fails but still leaves NumberStyle at 0.
  EXPECT_FALSE(numbers.SetNumbering(*p, 999, 0, false));
  EXPECT_EQ(p->AGetDef(voat::NumberStyle, -1), 0);
  EXPECT_TRUE(numbers.SetNumbering(*p, g1.Style[3]->FStyleID, 4, false));
  EXPECT_EQ(p->AGetDef(voat::NumberLevel, 0), 4);

  TParagraph* q = block.Add();
  q->ASet(voat::NumberStyle, g1.Style[0]->FStyleID);
  EXPECT_EQ(numbers.NumberingLevel(*q), 1);  // grouped style without a level reads 1
  // Levels 0, -1 and 10 lie outside 1 to 9 and change nothing.
  for (int ignored : {0, -1, 10}) numbers.SetNumberingLevel(*q, ignored);
  EXPECT_FALSE(q->AHasAttrib(voat::NumberLevel));
  // Level 3 switches to the group's level-3 style, sets its indent and marks the paragraph
  // paprMustInit.
  numbers.SetNumberingLevel(*q, 3);
  EXPECT_EQ(q->AGetDef(voat::NumberLevel, 0), 3);
  EXPECT_EQ(q->AGetDef(voat::NumberStyle, 0), g1.Style[2]->FStyleID);
  EXPECT_EQ(q->AGetDef(voat::IndentLeft, 0), 3 * 360);
  EXPECT_TRUE(q->prop.has(paprMustInit));
}

}  // namespace
}  // namespace folion::wp::test
