/*
 * Checks the attribute word list of TVoTextStyle: codes with signed 24-bit values, undo records,
 * the order of words, redirection of codes and tabs to a source template, inheritance through
 * parent hooks and style chains, flags and character styles, strings, fonts, colours,
 * character-attribute equivalents, border hashes and records, and copy and set operations. SetUp
 * initialises props before each test. The codes helper reads the code of each stored word in
 * storage order, so tests can check where words land.
 */
#include "wp/model/attributes/TextStyle.h"

#include "wp/model/attributes/RTFProps.h"

#include <gtest/gtest.h>

#include <map>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

class TextStyleTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  std::vector<int> codes(const TVoTextStyle& s) {
    std::vector<int> out;
    // _AGetVoAT_GetValue returns false past the last word, which ends the loop.
    for (int i = 0, c = 0, v = 0; s._AGetVoAT_GetValue(i, c, v); ++i) out.push_back(c);
    return out;
  }
  TVoRTFProps props;
};

// Only 24 bits are kept, read as signed: 0x800000 comes back as -8388608, and 0x1000005 loses bit
// 24 and comes back as 5.
TEST_F(TextStyleTest, ValuesAreSigned24Bit) {
  struct {
    int in, out;
  } cases[] = {{-1, -1}, {0x7FFFFF, 0x7FFFFF}, {0x800000, -8388608}, {0x1000005, 5}, {-8388608, -8388608}};
  for (auto c : cases) {
    TVoTextStyle s(props);
    s.ASet(voat::IndentLeft, c.in);
    EXPECT_EQ(s.AGetDef(voat::IndentLeft, 99), c.out) << c.in;
  }
}

// ASet returns the previous value: 0, then 100. Setting 200 again returns 0 and leaves
// vostyNeedAUpdate cleared, yet it still adds a third undo record. The recorder is reset because
// doc is destroyed before the fixture's props.
TEST_F(TextStyleTest, SettingTheSameValueChangesNothingButStillRecordsUndo) {
  testing::FakeDocument doc;
  props.UNDO_RTF_DATA = &doc;
  TVoTextStyle s(props);
  EXPECT_EQ(s.ASet(voat::IndentLeft, 100), 0);
  EXPECT_EQ(s.ASet(voat::IndentLeft, 200), 100);
  s.FStyleProps.exclude(TVoTextStyleProps::vostyNeedAUpdate);
  EXPECT_EQ(s.ASet(voat::IndentLeft, 200), 0);
  EXPECT_FALSE(s.FStyleProps.contains(TVoTextStyleProps::vostyNeedAUpdate));
  ASSERT_EQ(doc.undo.size(), 3u);
  EXPECT_EQ(doc.undo[2].style, &s);
  EXPECT_EQ(doc.undo[2].type, TVoUndoType::vouUpdateAttr);
  EXPECT_EQ(doc.undo[2].kind, TVoUndoKind::voutChangeAttributes);
  props.UNDO_RTF_DATA = nullptr;
}

// Deleting code 3 keeps 20, 17 and 29 in order, and setting 3 again appends it. ADelAllFromTo(17,
// 20) removes both bounds, leaving 29 and 3.
TEST_F(TextStyleTest, DeleteKeepsTheOrderOfTheOtherWords) {
  TVoTextStyle s(props);
  for (int c : {20, 3, 17, 29}) s.ASet(c, 1);
  s.ADel(3);
  EXPECT_EQ(codes(s), (std::vector<int>{20, 17, 29}));
  s.ASet(3, 5);
  EXPECT_EQ(codes(s), (std::vector<int>{20, 17, 29, 3}));
  s.ADelAllFromTo(17, 20);
  EXPECT_EQ(codes(s), (std::vector<int>{29, 3}));
}

// For each code, isTemplateRedirectedCode decides whether cell's ASet writes into tpl or keeps the
// word in cell. Reading through cell finds the value either way, and ADel removes it from wherever
// it was stored. After AIgnoreTemplateProp, IndentLeft stays in cell and tpl is untouched.
TEST_F(TextStyleTest, TemplateRedirection) {
  TVoTextStyle tpl(props), cell(props);
  cell.FSourceTemplate = &tpl;
  for (int code = 1; code <= 255; ++code) {
    cell.ASet(code, code);
    const bool stays = !isTemplateRedirectedCode(code);
    EXPECT_EQ(cell.FParAttrVal.size(), stays ? 1u : 0u) << code;
    EXPECT_EQ(tpl.AHasAttrib(code), !stays) << code;
    EXPECT_EQ(cell.AGetDef(code, 0), code) << code;
    cell.ADel(code);
    EXPECT_TRUE(cell.FParAttrVal.empty() && tpl.FParAttrVal.empty()) << code;
  }
  cell.AIgnoreTemplateProp();
  cell.ASet(voat::IndentLeft, 1);
  EXPECT_TRUE(cell.AHasAttrib(voat::IndentLeft));
  EXPECT_FALSE(tpl.AHasAttrib(voat::IndentLeft));
}

// SetTabRedirectionEnabled is a process-wide switch, so the test restores true to avoid affecting
// later tests.
TEST_F(TextStyleTest, TabRedirectionFollowsTheProcessSwitch) {
  for (bool on : {true, false}) {
    TVoTextStyle::SetTabRedirectionEnabled(on);
    TVoTextStyle tpl(props), cell(props);
    cell.FSourceTemplate = &tpl;
    cell.TabstopAdd(720, TTabKind::tkLeft);
    EXPECT_EQ(tpl.FParTabs.size(), on ? 1u : 0u);
    EXPECT_EQ(cell.FParTabs.size(), on ? 0u : 1u);
  }
  TVoTextStyle::SetTabRedirectionEnabled(true);
}

// When a style is its own template, AGet throws EVoTextStyleError and clears FSourceTemplate, so
// later calls work on the style's own list. ASet throws too, with the message checked below.
TEST_F(TextStyleTest, SelfTemplateRaisesAndClearsTheLink) {
  TVoTextStyle s(props);
  s.FSourceTemplate = &s;
  int v = 0;
  EXPECT_THROW(s.AGet(voat::IndentLeft, v), EVoTextStyleError);
  EXPECT_EQ(s.FSourceTemplate, nullptr);
  s.ASet(voat::IndentLeft, 3);
  EXPECT_EQ(s.AGetDef(voat::IndentLeft, 0), 3);
  try {
    s.FSourceTemplate = &s;
    s.ASet(voat::IndentLeft, 4);
    FAIL();
  } catch (const EVoTextStyleError& e) {
    EXPECT_STREQ(e.what(), "Textstructure problem");
  }
}

TEST_F(TextStyleTest, TemplatesAreFollowedOneLevelOnly) {
  TVoTextStyle a(props), b(props);
  a.FSourceTemplate = &b;
  b.FSourceTemplate = &a;  // a loop of templates must not hang
  a.ASet(voat::IndentLeft, 7);  // stored in b
  EXPECT_EQ(b.AGetDef(voat::IndentLeft, 0), 0);  // b reads a's own list; a's template is not followed
  EXPECT_EQ(a.AGetDef(voat::IndentLeft, 0), 7);
}

// a's hook leads to b and b's to c, where Alignment 2 is found. Once c's hook points back to a,
// the lookup stops and returns the default -1 rather than looping.
TEST_F(TextStyleTest, ParentHookChainIsBounded) {
  TVoTextStyle a(props), b(props), c(props);
  c.ASet(voat::Alignment, 2);
  a.FOnTextStyleGetParent = [&](const TVoTextStyle&, int) { return &b; };
  b.FOnTextStyleGetParent = [&](const TVoTextStyle&, int) { return &c; };
  EXPECT_EQ(a.AGetDef(voat::Alignment, -1), 2);
  c.ADel(voat::Alignment);
  c.FOnTextStyleGetParent = [&](const TVoTextStyle&, int) { return &a; };  // a cycle
  EXPECT_EQ(a.AGetDef(voat::Alignment, -1), -1);
}

// Style 1 chains through 2…11, and style 11 ends the chain with FStyle 0. A value on style 11 is
// not found but one on style 10 is, so ten styles are searched. Pointing style 3 back to 2 forms a
// loop that the same limit ends. AGetDefOrStyle returns an inherited value with 0x400000 added, so
// 15 reads as 15 | 0x400000, but returns s's own 1 unmarked. AGetAllInheritedFlags still reports
// the style's 15.
TEST_F(TextStyleTest, StyleChainIsSearchedTenDeep) {
  testing::FakeStyles styles(props);
  for (int nr = 1; nr <= 11; ++nr) styles.Style(nr).FStyle = nr < 11 ? nr + 1 : 0;
  TVoTextStyle s(props);
  s.FStyle = 1;
  styles.Style(11).ASet(voat::SpaceAfter, 11);
  styles.Style(10).ASet(voat::SpaceBefore, 10);
  int v = 0;
  EXPECT_FALSE(s.AGetInherited(voat::SpaceAfter, v));
  EXPECT_TRUE(s.AGetInherited(voat::SpaceBefore, v));
  EXPECT_EQ(v, 10);
  styles.Style(3).FStyle = 2;  // a cycle ends at the depth limit
  EXPECT_FALSE(s.AGetInherited(voat::LineHeight, v));

  styles.Style(2).ASet(voat::BorderFlags, 15);
  EXPECT_EQ(s.AGetDefOrStyle(voat::BorderFlags, 0), 15 | 0x400000);
  s.ASet(voat::BorderFlags, 1);
  EXPECT_EQ(s.AGetDefOrStyle(voat::BorderFlags, 0), 1);
  EXPECT_TRUE(s.AGetAllInheritedFlags(voat::BorderFlags, v));
  EXPECT_EQ(v, 15);
}

// AGetFlag reports tsIgnore when the word is absent. ASetDel clears the bit but keeps the word, so
// the flag reads tsFALSE. AInc by -100 from nothing, with 0 as the third argument, leaves 0, not
// -100. ASetNeutral with 0 removes the word.
TEST_F(TextStyleTest, FlagsAndBitOperations) {
  TVoTextStyle s(props);
  EXPECT_EQ(s.AGetFlag(voat::ParFlags, 3), TThreeState::tsIgnore);
  s.ASetAdd(voat::ParFlags, 3);
  EXPECT_EQ(s.AGetFlag(voat::ParFlags, 3), TThreeState::tsTRUE);
  s.ASetDel(voat::ParFlags, 3);
  EXPECT_TRUE(s.AHasAttrib(voat::ParFlags));  // the word stays with value 0
  EXPECT_EQ(s.AGetFlag(voat::ParFlags, 3), TThreeState::tsFALSE);
  s.AInc(voat::IndentLeft, -100, 0);
  EXPECT_EQ(s.AGetDef(voat::IndentLeft, -1), 0);
  s.AInc(voat::IndentLeft, 300, 0);
  EXPECT_EQ(s.AGetDef(voat::IndentLeft, -1), 300);
  s.ASetNeutral(voat::IndentLeft, 0);
  EXPECT_FALSE(s.AHasAttrib(voat::IndentLeft));
  s.ASetFlag(voat::CELLFlags, 4, TThreeState::tsFALSE);
  EXPECT_EQ(s.AGetFlag(voat::CELLFlags, 4), TThreeState::tsFALSE);
}

// A query over several character-style bits is tsTRUE only when all are set; clearing Italic turns
// the combined query to tsFALSE. Setting Italic to tsIgnore makes it undefined and leaves Bold
// set. Underline modes 0 and 1 store no word, but 2 and above do; the loop ends on 0 to check that
// the word is removed again.
TEST_F(TextStyleTest, CharacterStylesAndUnderline) {
  TVoTextStyle s(props);
  const std::uint32_t B = styleBit(afsBold), I = styleBit(afsItalic);
  EXPECT_EQ(s.AGetCharStyle(B), TThreeState::tsIgnore);
  s.ASetAddCharStyle(B | I);
  EXPECT_EQ(s.AGetCharStyle(B | I), TThreeState::tsTRUE);
  s.ASetDelCharStyle(I);
  EXPECT_EQ(s.AGetCharStyle(I), TThreeState::tsFALSE);
  EXPECT_EQ(s.AGetCharStyle(B | I), TThreeState::tsFALSE);
  s.ASetCharStyle(TThreeState::tsIgnore, I);
  EXPECT_EQ(s.AGetCharStyle(I), TThreeState::tsIgnore);
  EXPECT_EQ(s.AGetCharStyle(B), TThreeState::tsTRUE);

  for (int mode : {0, 1, 2, 6, 18, 0}) {
    s.ASetUnderlineMode(mode);
    EXPECT_EQ(s.AGetUnderlineMode(), mode);
    EXPECT_EQ(s.AHasAttrib(voat::UnderlineMode), mode >= 2);
  }
}

// An empty name removes the PAR_NAME word. ASetStringProp takes UTF-8 bytes and VoATCaption
// returns UTF-16. Colours are stored as palette index + 1: 0x0000FF is stored as 1 and clRed as 2,
// and both read back as 0x0000FF. voUndefinedColor removes the word.
TEST_F(TextStyleTest, StringsFontsAndColours) {
  TVoTextStyle s(props);
  s.SetVoATName(u"Cell A1");
  EXPECT_EQ(s.VoATName(), u"Cell A1");
  s.SetVoATName(u"");
  EXPECT_FALSE(s.AHasAttrib(voat::PAR_NAME));
  s.ASetStringProp(voat::ParCaption, "Caf\xC3\xA9");
  EXPECT_EQ(s.VoATCaption(), u"Caf\u00E9");

  s.ASetFontName(u"Courier");
  EXPECT_EQ(s.AGetFontName(), u"Courier");
  props.PreselectedFonts() = {u"Arial", u"Times"};
  s.ASetFontName(u"Wingdings");  // refused: −1 is stored and reads back as no font
  EXPECT_EQ(s.AGetDef(voat::CharFont, 0), -1);
  EXPECT_EQ(s.AGetFontName(), u"");

  s.ASetColor(voat::CharColor, 0x0000FF);
  EXPECT_EQ(s.AGetDef(voat::CharColor, -1), 1);
  EXPECT_EQ(s.AGetColor(voat::CharColor), 0x0000FFu);
  s.ASetColorString(voat::UnderlineColor, "clRed");
  EXPECT_EQ(s.AGetDef(voat::UnderlineColor, -1), 2);  // palette index + 1
  EXPECT_EQ(s.AGetColor(voat::UnderlineColor), 0x0000FFu);
  s.ASetColor(voat::CharColor, voUndefinedColor);
  EXPECT_FALSE(s.AHasAttrib(voat::CharColor));
}

// GetCharAttrEquivalent collects only character values: the font size is kept, while IndentLeft
// and CharFont -1 are skipped, leaving presence bit 2 alone. SetCharAttrEquivalent replaces t's
// character words, dropping CharColor 3 and adding size 1100.
TEST_F(TextStyleTest, CharAttrEquivalent) {
  TVoTextStyle s(props);
  s.ASet(voat::CharFontSize, 1100);
  s.ASet(voat::IndentLeft, 50);
  s.ASet(voat::CharFont, -1);  // not a character value: skipped
  std::uint32_t index = s.GetCharAttrEquivalent();
  TVoCharAttr ca = props.Attributes().CharAttrAt(index);
  EXPECT_EQ(ca.PresenceBits(), 1u << 2);
  TVoTextStyle t(props);
  t.ASet(voat::CharColor, 3);
  t.SetCharAttrEquivalent(index);
  EXPECT_FALSE(t.AHasAttrib(voat::CharColor));
  EXPECT_EQ(t.AGetDef(voat::CharFontSize, 0), 1100);
}

// ABorderHash is 0 when BorderFlags has no side bit in its low 7 bits. Otherwise it depends on the
// values of the words, not their order; a negative IndentFirst is ignored, but a positive one
// changes the hash.
TEST_F(TextStyleTest, BorderHash) {
  TVoTextStyle a(props), b(props);
  a.ASet(voat::BorderFlags, 0x80);  // no side bit in the low 7 bits
  a.ASet(voat::IndentLeft, 100);
  EXPECT_EQ(a.ABorderHash(), 0);
  a.ASet(voat::BorderFlags, 0x0F);
  b.ASet(voat::IndentLeft, 100);
  b.ASet(voat::BorderFlags, 0x0F);
  EXPECT_NE(a.ABorderHash(), 0);
  EXPECT_EQ(a.ABorderHash(), b.ABorderHash());  // order of the words does not matter
  b.ASet(voat::IndentFirst, -200);              // a hanging indent does not count
  EXPECT_EQ(a.ABorderHash(), b.ABorderHash());
  b.ASet(voat::IndentFirst, 200);
  EXPECT_NE(a.ABorderHash(), b.ABorderHash());
}

// Two paragraphs whose 16-bit hashes collide must not share a border box.
TEST_F(TextStyleTest, BorderBoxesCompareTheWordsNotOnlyTheHash) {
  // With 16-bit hashes, any 65537 different IndentLeft values must include a collision, well
  // within the 200000 bound.
  std::map<std::uint16_t, int> seen;
  int first = -1, second = -1;
  for (int left = 0; left < 200000 && first < 0; ++left) {
    TVoTextStyle s(props);
    s.ASet(voat::BorderFlags, 0x0F);
    s.ASet(voat::IndentLeft, left);
    auto [it, inserted] = seen.emplace(s.ABorderHash(), left);
    if (!inserted) {
      first = it->second;
      second = left;
    }
  }
  ASSERT_GE(first, 0);
  TVoTextStyle a(props), b(props);
  for (auto [s, left] : {std::pair{&a, first}, std::pair{&b, second}}) {
    s->ASet(voat::BorderFlags, 0x0F);
    s->ASet(voat::IndentLeft, left);
  }
  EXPECT_EQ(a.ABorderHash(), b.ABorderHash());
  // ABorderBoxEqual compares the words themselves, so equal hashes alone do not make boxes equal.
  EXPECT_FALSE(a.ABorderBoxEqual(b));
  TVoTextStyle c(props);
  c.ASet(voat::BorderFlags, 0x0F);
  c.ASet(voat::IndentLeft, first);
  EXPECT_TRUE(a.ABorderBoxEqual(c));
}

// Only sides enabled in BorderFlags are read: with flags 1 | 8, the top type 5 is ignored and
// BorderType[1] stays 0. Setting the all-sides words makes UseAllBorder true and copies type 7 to
// every side. A border reached through FStyle is marked ComesFromStyle. ASetBorder writes the
// record back as q's own flags and top type.
TEST_F(TextStyleTest, BorderRecord) {
  testing::FakeStyles styles(props);
  TVoTextStyle s(props);
  s.ASet(voat::BorderFlags, 1 | 8);
  s.ASet(voat::BorderTypeL, 2);
  s.ASet(voat::BorderTypeT, 5);  // top is not enabled: ignored
  s.ASet(voat::BorderWidthL, 30);
  TBorder b;
  EXPECT_TRUE(s.AGetBorder(b));
  EXPECT_TRUE(b.LineType.contains(TOneBorderType::BlLeft));
  EXPECT_FALSE(b.LineType.contains(TOneBorderType::BlTop));
  EXPECT_EQ(b.BorderType[0], 2);
  EXPECT_EQ(b.BorderType[1], 0);
  EXPECT_EQ(b.BorderWidth[0], 30);
  EXPECT_FALSE(b.UseAllBorder);
  s.ASet(voat::BorderType, 7);
  s.ASet(voat::BorderWidth, 10);
  s.ASet(voat::BorderColor, 1);
  EXPECT_TRUE(s.AGetBorder(b));
  EXPECT_TRUE(b.UseAllBorder);
  for (int side = 0; side < voBorderSideCount; ++side) EXPECT_EQ(b.BorderType[static_cast<std::size_t>(side)], 7);
  EXPECT_FALSE(b.ComesFromStyle);

  TVoTextStyle p(props);
  styles.Style(1).ASet(voat::BorderFlags, 2);
  styles.Style(1).ASet(voat::BorderTypeT, 3);
  p.FStyle = 1;
  EXPECT_TRUE(p.AGetBorder(b));
  EXPECT_TRUE(b.ComesFromStyle);
  EXPECT_EQ(b.BorderType[1], 3);

  TVoTextStyle q(props);
  q.ASetBorder(b);
  EXPECT_EQ(q.AGetDef(voat::BorderFlags, 0), 2);
  EXPECT_EQ(q.AGetDef(voat::BorderTypeT, 0), 3);
}

// Assign copies a's words, but vostystateProtectTabs keeps b's tab at 100 as its only tab.
// CreateStyleCopy copies words and tabs but not vostyDontFree. ADeleteEqualSettings removes c's
// IndentLeft, which equals a's 5. ADeleteDifferentSettings removes IndentRight, which a lacks.
// AMerge brings in a's font size 900.
TEST_F(TextStyleTest, AssignAndCopies) {
  TVoTextStyle a(props), b(props);
  a.ASet(voat::IndentLeft, 5);
  a.ASet(voat::CharFontSize, 900);
  a.TabstopAdd(720, TTabKind::tkRight);
  b.FState.include(TParOneParState::vostystateProtectTabs);
  b.TabstopAdd(100, TTabKind::tkLeft);
  b.Assign(a);
  EXPECT_TRUE(b.AIsEqual(a));
  EXPECT_EQ(b.TabstopCount(), 1);
  EXPECT_EQ(b.TabstopFind(100), 0);  // protected tabs stay

  a.FStyleProps.include(TVoTextStyleProps::vostyDontFree);
  std::unique_ptr<TVoTextStyle> copy = a.CreateStyleCopy();
  EXPECT_TRUE(copy->AIsEqual(a));
  EXPECT_TRUE(copy->TabstopEqual(a));
  EXPECT_FALSE(copy->FStyleProps.contains(TVoTextStyleProps::vostyDontFree));

  TVoTextStyle c(props);
  c.ASet(voat::IndentLeft, 5);
  c.ASet(voat::IndentRight, 6);
  c.ADeleteEqualSettings(a);
  EXPECT_EQ(codes(c), std::vector<int>{voat::IndentRight});
  c.ASet(voat::IndentLeft, 5);
  c.ADeleteDifferentSettings(a);
  EXPECT_EQ(codes(c), std::vector<int>{voat::IndentLeft});
  c.ASetUndefinedParSettingsToNull(a, 17, 179);
  EXPECT_EQ(c.AGetDef(voat::IndentLeft, -1), 5);
  c.AMerge(a, false);
  EXPECT_EQ(c.AGetDef(voat::CharFontSize, 0), 900);
}

}  // namespace
}  // namespace folion::wp
