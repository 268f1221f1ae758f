// Character helpers over whole paragraphs: codes in every character set, text in the system
// code page and with object symbols, effective font size.

#include "ParagraphFixture.h"

#include "platform/text/CodePage.h"
#include "wp/model/attributes/AttrCodes.h"

namespace folion::wp::test {
namespace {

class CharHelpersTest : public ParagraphTest {
protected:
  // Builds an attribute set from code/value pairs and returns its index in the props' attribute
  // table.
  std::uint32_t intern(std::initializer_list<std::pair<int, int>> codes) {
    TVoCharAttr ca;
    for (auto [code, value] : codes) ca.Set(code, static_cast<std::uint16_t>(value));
    return props.Attributes().GetIndex(ca);
  }
  TVoCharAttr setAt(const TParagraph* p, std::int32_t pos) {
    // The flag bits are masked off the character word to leave the index, which is then looked up
    // in the attribute table.
    return props.Attributes().CharAttrAt(p->GetCharAttr(pos) & kCharAttrIndexMask);
  }
};

TEST_F(CharHelpersTest, SetAttrInAllCharsKeepsOtherCodesAndFlags) {
  const std::uint32_t sized = intern({{voat::CharFontSize, 1000}});
  const std::uint32_t colored = intern({{voat::CharFontSize, 1000}, {voat::CharColor, 5}});
  TParagraph* p = par(u"ab", sized);
  p->Append(u"c", colored);
  p->AddFlagAttr(2, 1, kCharFlagSpellChecked);
  // The paragraph properties are cleared so that setting paprMustInit can be seen afterwards.
  p->prop = TParProps{};

  // Each character's set gets the new size: the "sized" characters end with equal words, and the
  // coloured one keeps its colour and its spell-check flag.
  p->ASetAttrInAllCharsAttr(voat::CharFontSize, 1200);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(setAt(p, i).Get(voat::CharFontSize), 1200) << i;
  EXPECT_EQ(setAt(p, 2).Get(voat::CharColor), 5);
  EXPECT_EQ(p->GetCharAttr(0), p->GetCharAttr(1));
  EXPECT_EQ(p->GetCharAttr(2) & kCharAttrFlagMask, kCharFlagSpellChecked);
  EXPECT_TRUE(p->prop.has(paprMustInit));

  // A value of -1 removes the code; a set that is left with nothing is index 0.
  p->ASetAttrInAllCharsAttr(voat::CharFontSize, -1);
  EXPECT_FALSE(setAt(p, 0).Has(voat::CharFontSize));
  EXPECT_EQ(p->GetCharAttr(0) & kCharAttrIndexMask, 0u);  // the empty set

  TParagraph* empty = par();
  // A paragraph without characters stores the result as its loaded attribute, which here equals
  // the index of a set with only size 1000.
  empty->ASetAttrInAllCharsAttr(voat::CharFontSize, 1000);
  EXPECT_EQ(empty->LoadedCharAttr(), sized);
}

TEST_F(CharHelpersTest, DelAllCharAttrDefinedInSource) {
  TVoTextStyle source(props);
  source.ASet(voat::CharFontSize, 1000);
  source.ASet(voat::CharColor, 5);
  TVoTextStyle style(props);
  style.ASet(voat::CharFontSize, 1400);
  // Style slot 3 defines a size, so notInStyle keeps the paragraph's size but still removes its
  // colour.
  block.styles[3] = &style;
  struct Case {
    const char* name;
    bool equalValue, notInStyle;
    bool keepsSize, keepsColor;
  };
  const Case cases[] = {
      {"every code Source defines", false, false, false, false},
      {"only equal values", true, false, false, true},   // colour 7 differs from 5
      {"not where the style defines", false, true, true, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh paragraph: size 1000 equals the source value, colour 7 differs
    // from it, and font 2 is not in the source.
    TParagraph* p = par(u"x", intern({{voat::CharFontSize, 1000}, {voat::CharColor, 7}, {voat::CharFont, 2}}));
    p->FStyle = 3;
    p->ADelAllCharAttrDefinedIn(source, c.equalValue, c.notInStyle);
    const TVoCharAttr ca = setAt(p, 0);
    EXPECT_EQ(ca.Has(voat::CharFontSize), c.keepsSize) << c.name;
    EXPECT_EQ(ca.Has(voat::CharColor), c.keepsColor) << c.name;
    EXPECT_TRUE(ca.Has(voat::CharFont)) << c.name;  // Source does not define it
  }
}

TEST_F(CharHelpersTest, TextWithObjectSymbolsAndInTheSystemCodePage) {
  TParagraph* p = par(u"a\u00E9");
  p->AppendObject(std::make_unique<CountedObj>(u"x"), 0);
  p->Append(u"\u20AC\t", 0);
  // GetText with a character puts it in place of each object; the overload with a prefix drops
  // objects and puts the prefix in front.
  EXPECT_EQ(p->GetText(u'*'), u"a\u00E9*\u20AC\t");
  EXPECT_EQ(p->GetText(0, u"1. "), u"1. a\u00E9\u20AC\t");

  // The system code page is process-wide state, so it is saved and restored around the check.
  const int saved = platform::systemCodePage();
  platform::setSystemCodePage(platform::kCodePageWestern);
  // Each character becomes its Western code page byte and the object gives no byte.
  EXPECT_EQ(p->ANSIText(), "a\xE9\x80\t");
  EXPECT_EQ(p->ANSIChr(1), "\xE9");
  EXPECT_EQ(p->ANSIChr(2), "");  // the object placeholder
  EXPECT_EQ(p->ANSIChr(99), "");
  platform::setSystemCodePage(saved);
}

TEST_F(CharHelpersTest, FontSizeAndRecursiveCharStyle) {
  TParagraph* p = par(u"ab");
  p->ASet(voat::CharFontSize, 1100);
  p->SetCharAttr(0, intern({{voat::CharFontSize, 1400}}));
  EXPECT_EQ(p->FontSizeAtPosition(0), 1400);
  // A character's own size wins over the paragraph's size; with neither set, the result is 0.
  EXPECT_EQ(p->FontSizeAtPosition(1), 1100);  // the paragraph's own code shows through
  EXPECT_EQ(par(u"c")->FontSizeAtPosition(0), 0);

  TParagraph* kid = p->AppendChild();
  TParagraph* grandKid = kid->AppendChild();
  TParagraph* sibling = par(u"s");
  // Bold is set on the paragraph and on all its descendants; a following sibling is untouched and
  // reads tsIgnore.
  p->ASetCharStyleRecursive(1u << afsBold);
  for (TParagraph* q : {p, kid, grandKid})
    EXPECT_EQ(q->AGetCharStyle(1u << afsBold), TThreeState::tsTRUE);
  EXPECT_EQ(sibling->AGetCharStyle(1u << afsBold), TThreeState::tsIgnore);
}

TEST_F(CharHelpersTest, TextOfChildrenAndAttributeShortcuts) {
  TParagraph* p = par(u"p");
  p->AppendChild()->Append(u"a", 0);
  TParagraph* b = p->AppendChild();
  b->Append(u"b", 0);
  b->AppendChild()->Append(u"c", 0);
  par(u"after");
  // Each child's text is followed by the separator; false takes direct children only, and true
  // also takes deeper ones, adding "c".
  EXPECT_EQ(p->GetTextOfChildren(u'|', false), u"a|b|");
  EXPECT_EQ(p->GetTextOfChildren(u'|', true), u"a|b|c|");

  p->set_indentleft(720);
  p->set_spaceafter(120);
  p->set_align(1);
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 720);
  EXPECT_EQ(p->spaceafter(), 120);
  EXPECT_EQ(p->align(), 1);
  EXPECT_EQ(p->indentfirst(), 0);
  p->ASet(voat::COLWIDTH, -5);
  // A negative column width is reported as 0.
  EXPECT_EQ(p->CellWidthTwips(), 0);
}

}  // namespace
}  // namespace folion::wp::test
