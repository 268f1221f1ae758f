/*
 * Tests the change paths that rewrite attributes. CharAttrModify and ApplyCharChanges rewrite
 * arrays of index words in place, replacing each cache index while keeping the flag byte.
 * TVoTextStyle::ApplyChanges runs a list of TVoTextStyleApplyRec records in order against one
 * style. Results are read back through the fixture's at(), and outline numbering and indent steps
 * rely on the seams that FakeNumbers and FakeBlock supply.
 */
#include "wp/model/attributes/CharAttrModify.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <gtest/gtest.h>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

using Op = TVoTextStyleApplyRecOp;
using testing::makeSet;

class ChangeListTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  // Resolves the cache index in a word, ignoring its flag byte.
  TVoCharAttr at(std::uint32_t word) { return props.Attributes().CharAttrAt(word); }
  TVoRTFProps props;
};

TEST_F(ChangeListTest, CharAttrModifyModes) {
  struct Case {
    const char* name;
    TVoCharAttrModifyMode mode;
    int before;  // −1 = undefined
    int value;
    int after;   // −1 = undefined
  } cases[] = {
      {"set", TVoCharAttrModifyMode::voSetValue, 5, 9, 9},
      {"set out of range is ignored", TVoCharAttrModifyMode::voSetValue, 5, 70000, 5},
      {"set negative deletes", TVoCharAttrModifyMode::voSetValue, 5, -1, -1},
      {"delete", TVoCharAttrModifyMode::voDelete, 5, 0, -1},
      {"add to undefined", TVoCharAttrModifyMode::voAddValue, -1, 4, 4},
      {"add caps at 65535", TVoCharAttrModifyMode::voAddValue, 65000, 1000, 65535},
      // Subtracting used to store 0 for every positive result.
      {"subtract", TVoCharAttrModifyMode::voSubtractValue, 10, 3, 7},
      {"subtract below zero stops at 0", TVoCharAttrModifyMode::voSubtractValue, 2, 3, 0},
      {"or", TVoCharAttrModifyMode::voOrValue, 1, 6, 7},
      {"and not", TVoCharAttrModifyMode::voAndNotValue, 7, 6, 1},
  };
  // 65000 + 1000 passes 16 bits and is capped at 65535; 1 | 6 = 7 and 7 & ~6 = 1.
  for (const Case& c : cases) {
    TVoCharAttr ca = makeSet({{1, 1}});
    if (c.before >= 0) ca.Set(voat::CharSpacing, static_cast<std::uint16_t>(c.before));
    // Flag byte 0x02 is set to check that it survives the change.
    std::uint32_t word = 0x02000000u | props.Attributes().GetIndex(ca);
    std::uint32_t words[] = {word};
    CharAttrModify(props, words, voat::CharSpacing, c.mode, c.value);
    EXPECT_EQ(words[0] & 0xFF000000u, 0x02000000u) << c.name;
    TVoCharAttr got = at(words[0]);
    EXPECT_EQ(got.Has(voat::CharSpacing), c.after >= 0) << c.name;
    if (c.after >= 0) {
      EXPECT_EQ(got.Get(voat::CharSpacing), c.after) << c.name;
    }
    // Code 1, which no mode touches, must stay in the set.
    EXPECT_EQ(got.Get(1), 1) << c.name;
  }
}

TEST_F(ChangeListTest, CharAttrModifyWorksPerRunAndReportsChanges) {
  const std::uint32_t a = props.Attributes().GetIndex(makeSet({{3, 1000}}));
  const std::uint32_t b = props.Attributes().GetIndex(makeSet({{3, 1200}}));
  // Three words point at set a, one with flag 0x01, so all of them must end on the same new index.
  std::uint32_t words[] = {a, a | 0x01000000u, b, a};
  EXPECT_TRUE(CharAttrModify(props, words, voat::CharColor, TVoCharAttrModifyMode::voSetColorValue, 0x0000FF));
  EXPECT_EQ(words[0], words[1] & 0xFFFFFFu);
  EXPECT_EQ(words[1] >> 24, 1u);
  EXPECT_EQ(words[0], words[3]);
  // Colour 0x0000FF became palette entry 1, which CharColor stores directly.
  EXPECT_EQ(at(words[2]).Get(voat::CharColor), 1);
  EXPECT_EQ(at(words[2]).Get(3), 1200);
  // CharColor already holds 1 in every run, so no word changes and false is returned.
  EXPECT_FALSE(CharAttrModify(props, words, voat::CharColor, TVoCharAttrModifyMode::voSetValue, 1));
  // IndentLeft is not a character code, so nothing changes.
  EXPECT_FALSE(CharAttrModify(props, words, voat::IndentLeft, TVoCharAttrModifyMode::voSetValue, 1));
  std::uint32_t under[] = {a};
  CharAttrModify(props, under, voat::UnderlineColor, TVoCharAttrModifyMode::voSetColorValue, 0x0000FF);
  EXPECT_EQ(at(under[0]).Get(voat::UnderlineColor), 2);  // palette index + 1
}

TEST_F(ChangeListTest, CharacterOperationsOnWords) {
  testing::FakeStyles styles(props);
  TVoTextStyle par(props);
  par.ASet(voat::CharFontSize, 2000);
  par.FStyle = 1;
  styles.Style(1).ASet(voat::CharColor, 3);
  const std::uint32_t B = styleBit(afsBold);
  const std::uint32_t start = props.Attributes().GetIndex(makeSet({{1, 2}, {8, 3}, {4, 100}}));
  // The first word carries flag 0x04 and the second none; the records below bring both to the same
  // word.
  std::uint32_t words[] = {start | 0x04000000u, start};
  const TVoTextStyleApplyRec list[] = {
      {0, B, voat::CharStyleON, Op::voCharAAdd},
      {500, 0, voat::CharFontSize, Op::voCharAIncrement},  // from the paragraph's 2000
      {0x10000, 0, voat::CharWidth, Op::voCharAIncrement},  // capped at 65535
      {0, 0, 0, Op::voClearCharAttrOverride},               // drops code 8 (the style defines it)
      {0x20000000, 0, 0, Op::voAddCAFS},
      {0x04000000, 0, 0, Op::voDelCAFS},
  };
  // The run has no font size, so the step starts from the paragraph's 2000 and gives 2500; 0x10000
  // alone passes 16 bits and CharWidth is capped.
  EXPECT_TRUE(ApplyCharChanges(props, words, list, &par));
  TVoCharAttr got = at(words[0]);
  EXPECT_EQ(got.Get(voat::CharStyleMask), B);
  EXPECT_EQ(got.Get(voat::CharStyleON), B);
  EXPECT_EQ(got.Get(voat::CharFontSize), 2500);
  EXPECT_EQ(got.Get(voat::CharWidth), 65535);
  EXPECT_FALSE(got.Has(voat::CharColor));
  // AddCAFS sets flag 0x20 and DelCAFS clears 0x04, leaving 0x20 on both words.
  EXPECT_EQ(words[0] >> 24, 0x20u);
  EXPECT_EQ(words[0], words[1]);

  const TVoTextStyleApplyRec sub[] = {{0, B, voat::CharStyleON, Op::voCharASub}};
  ApplyCharChanges(props, words, sub, &par);
  // Sub keeps bold in the mask but clears its on-bit, so bold is defined as off rather than
  // undefined.
  EXPECT_EQ(at(words[0]).Get(voat::CharStyleMask), B);  // defined as off
  EXPECT_EQ(at(words[0]).Get(voat::CharStyleON), 0);

  // Records run in order: a set after a clear survives.
  const TVoTextStyleApplyRec order[] = {{0, 0, 0, Op::voClearCharAttr}, {7, 0, voat::CharFont, Op::voCharASet}};
  ApplyCharChanges(props, words, order, &par);
  // One presence bit is left: the clear removed everything and the later set added CharFont.
  EXPECT_EQ(at(words[0]).PresenceBits(), 1u);
  EXPECT_EQ(at(words[0]).Get(voat::CharFont), 7);
}

TEST_F(ChangeListTest, CharacterOperationsTouchAHolderOnlyWhenAsked) {
  const TVoTextStyleApplyRec list[] = {
      {1200, 0, voat::CharFontSize, Op::voCharASet},
      {0, static_cast<std::uint32_t>(styleBit(afsItalic)), voat::CharStyleON, Op::voCharAAdd},
      {400, 0, voat::IndentLeft, Op::voStyleASet},
      {720, static_cast<std::uint32_t>(TTabKind::tkRight), 0, Op::voTabSet},
  };
  TVoTextStyle a(props), b(props);
  // With false, the character records are skipped while the style and tab records apply.
  a.ApplyChanges(list, false);
  EXPECT_FALSE(a.AHasAttrib(voat::CharFontSize));
  EXPECT_EQ(a.AGetDef(voat::IndentLeft, 0), 400);
  // The tab at 720 is the only one, so it is found at position 0.
  EXPECT_EQ(a.TabstopFind(720), 0);
  b.ApplyChanges(list, true);
  EXPECT_EQ(b.AGetDef(voat::CharFontSize, 0), 1200);
  EXPECT_EQ(b.AGetCharStyle(styleBit(afsItalic)), TThreeState::tsTRUE);
}

// Number style 1 maps to simple and 2 to outline, which is group 1 and the first style of the
// outline group; ApplyIndents shows its call by setting IndentLeft to 111.
class FakeNumbers : public IVoNumberStyles {
public:
  explicit FakeNumbers(TVoRTFProps& props) : simple(props), outline(props) {}
  TVoTextStyle* FindParNumberStyle(const TVoTextStyle& h) override {
    int nr = h.AGetDef(voat::NumberStyle, 0);
    return nr == 1 ? &simple : nr == 2 ? &outline : nullptr;
  }
  int GetGroup(const TVoTextStyle& s) override { return &s == &outline ? 1 : 0; }
  int FirstStyleOfOutlineGroup() override { return 2; }
  void ApplyIndents(TVoTextStyle& h) override { h.ASet(voat::IndentLeft, 111); }
  TVoTextStyle simple, outline;
};

TEST_F(ChangeListTest, OutlineLevelIncrement) {
  FakeNumbers numbers(props);
  // Registered only for this test and removed at the end, so later tests see no number styles.
  props.SetNumStyles(&numbers);
  struct Case {
    const char* name;
    int level, style, inc;
    int wantLevel, wantStyle;  // −1 = deleted
  } cases[] = {
      {"up one, simple style switches to the outline group", 1, 1, 1, 2, 2},
      {"below 1 removes numbering", 1, 2, -1, -1, -1},
      {"above 9 changes nothing", 9, 2, 1, 9, 2},
      {"within the outline group", 3, 2, -1, 2, 2},
  };
  for (const Case& c : cases) {
    TVoTextStyle s(props);
    s.ASet(voat::NumberLevel, c.level);
    s.ASet(voat::NumberStyle, c.style);
    // The step goes in the first field and the code to change in the second.
    const TVoTextStyleApplyRec rec[] = {{c.inc, static_cast<std::uint32_t>(voat::NumberLevel), 0, Op::voStyleAInc}};
    s.ApplyChanges(rec, false);
    EXPECT_EQ(s.AGetDef(voat::NumberLevel, -1), c.wantLevel) << c.name;
    EXPECT_EQ(s.AGetDef(voat::NumberStyle, -1), c.wantStyle) << c.name;
  }
  TVoTextStyle s(props);
  const TVoTextStyleApplyRec setIndent[] = {{0, 0, 0, Op::voSetNumberIndent}};
  s.ApplyChanges(setIndent, false);
  EXPECT_EQ(s.AGetDef(voat::IndentLeft, 0), 111);
  props.SetNumStyles(nullptr);
}

TEST_F(ChangeListTest, FontSizeIncrementStartsFromABaseSize) {
  TVoTextStyle s(props);
  const TVoTextStyleApplyRec rec[] = {{200, static_cast<std::uint32_t>(voat::CharFontSize), 600, Op::voStyleAInc}};
  s.ApplyChanges(rec, false);
  // With no size defined the step is not added to 0: the result is 1400, not 200.
  EXPECT_EQ(s.AGetDef(voat::CharFontSize, 0), 1400);
}

// Plain holders step by 360 twips; the text area is 9000 twips wide.
class IndentTest : public ChangeListTest {
protected:
  // Builds a style on a fresh FakeBlock 9000 twips wide, applies one voIncIndent in direction dir,
  // and returns the new left indent, leaving the first-line indent in lastFirst.
  int step(std::vector<int> tabs, int left, int first, int dir) {
    testing::FakeBlock block;
    TVoTextStyle s(props);
    s.FRTFDataBlock = &block;
    for (int t : tabs) s.TabstopAdd(t, TTabKind::tkLeft);
    if (left) s.ASet(voat::IndentLeft, left);
    if (first) s.ASet(voat::IndentFirst, first);
    const TVoTextStyleApplyRec rec[] = {{dir, 0, 0, Op::voIncIndent}};
    s.ApplyChanges(rec, false);
    lastFirst = s.AGetDef(voat::IndentFirst, 0);
    return s.AGetDef(voat::IndentLeft, 0);
  }
  int lastFirst = 0;
};

TEST_F(IndentTest, IncreaseAndDecreaseIndent) {
  struct Case {
    const char* name;
    std::vector<int> tabs;
    int left, first, dir;
    int wantLeft, wantFirst;
  } cases[] = {
      {"default grid forward", {}, 0, 0, 1, 360, 0},
      {"next tab stop", {500}, 0, 0, 1, 500, 0},
      {"tab stop too far: one step", {5000}, 0, 0, 1, 360, 0},
      {"text width limit keeps the indent", {}, 8700, 0, 1, 8700, 0},
      {"up to the limit", {}, 8300, 0, 1, 8640, 0},
      {"back to the previous grid point", {}, 1000, 0, -1, 720, 0},
      {"previous tab stop", {900}, 1000, 0, -1, 900, 0},
      {"back past zero deletes", {}, 200, 0, -1, 0, 0},
      {"hanging indent at 0 becomes the left indent", {}, 0, -500, 1, 360, -360},
  };
  // 8700 + 360 would pass the 9000 width, so the indent stays; 8300 moves to the next grid point
  // 24 × 360 = 8640; 1000 backwards lands on 2 × 360 = 720.
  for (const Case& c : cases) {
    EXPECT_EQ(step(c.tabs, c.left, c.first, c.dir), c.wantLeft) << c.name;
    EXPECT_EQ(lastFirst, c.wantFirst) << c.name;
  }
}

TEST_F(IndentTest, AutoIndentFromNeighbouringTabs) {
  struct Case {
    const char* name;
    std::vector<int> tabs;
    int left, stepArg;
    int wantLeft, wantFirst;
  } cases[] = {
      {"previous tab gives the first-line indent", {300}, 1000, 0, 1000, 700},
      {"otherwise the next stop becomes the left indent", {}, 0, 0, 360, -360},
      {"a given step", {}, 0, 500, 500, -500},
      {"next tab too far away", {5000}, 0, 0, 360, -360},
  };
  // With a tab at 300 left of the indent 1000, the first-line value becomes 1000 - 300 = 700;
  // otherwise a hanging indent is made, with the left indent at the next stop or given step and
  // the first line moved back by the same amount.
  for (const Case& c : cases) {
    TVoTextStyle s(props);
    for (int t : c.tabs) s.TabstopAdd(t, TTabKind::tkLeft);
    if (c.left) s.ASet(voat::IndentLeft, c.left);
    const TVoTextStyleApplyRec rec[] = {{c.stepArg, 0, 0, Op::voAutoIndent}};
    s.ApplyChanges(rec, false);
    EXPECT_EQ(s.AGetDef(voat::IndentLeft, 0), c.wantLeft) << c.name;
    EXPECT_EQ(s.AGetDef(voat::IndentFirst, 0), c.wantFirst) << c.name;
  }
}

}  // namespace
}  // namespace folion::wp
