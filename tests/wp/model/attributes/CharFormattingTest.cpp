/*
 * Checks how character formatting is collected from a paragraph's chain of based-on styles and
 * layered into the effective character set. Each test fills numbered styles in the fake style
 * table, which is built on the fixture's properties. It then points a TVoTextStyle at one of those
 * styles through FStyle and reads the result back with AGetStyleCharAttr, AGetCharProps or
 * VoEffectiveCharAttr. Init runs in SetUp, so every test starts from freshly initialised
 * properties before any attribute index is made.
 */
#include "wp/model/attributes/CharFormatting.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <gtest/gtest.h>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

using testing::makeSet;

class CharFormattingTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  TVoRTFProps props;
  // The fake style table is built from props, which is declared above it; members are constructed
  // in declaration order, so props exists before styles is made.
  testing::FakeStyles styles{props};
  const std::uint32_t B = styleBit(afsBold), I = styleBit(afsItalic);
};

// Traced: style 2 gives font 1 and size 1000, style 1 (based on 2) replaces the size with 1200,
// and the paragraph adds colour 4. The nearer level wins on size while the root still supplies the
// font.
TEST_F(CharFormattingTest, StyleChainRootMostFirstThenTheHolder) {
  styles.Style(2).ASet(voat::CharFont, 1);
  styles.Style(2).ASet(voat::CharFontSize, 1000);
  styles.Style(1).FStyle = 2;
  styles.Style(1).ASet(voat::CharFontSize, 1200);
  TVoTextStyle par(props);
  par.FStyle = 1;
  par.ASet(voat::CharColor, 4);
  TVoCharAttr ca;
  par.AGetStyleCharAttr(ca);
  EXPECT_EQ(ca.Get(voat::CharFont), 1);
  EXPECT_EQ(ca.Get(voat::CharFontSize), 1200);
  EXPECT_EQ(ca.Get(voat::CharColor), 4);
}

// A style based on a bold style switches bold off (RTF \b0): the text must not come out bold.
TEST_F(CharFormattingTest, StyleBitsSwitchedOffOverrideTheBaseStyle) {
  styles.Style(2).ASetAddCharStyle(B | I);
  styles.Style(1).FStyle = 2;
  styles.Style(1).ASetDelCharStyle(B);
  TVoTextStyle par(props);
  par.FStyle = 1;
  TVoCharAttr ca;
  par.AGetStyleCharAttr(ca);
  EXPECT_EQ(ca.Get(voat::CharStyleMask), B | I);
  EXPECT_EQ(ca.Get(voat::CharStyleON), I);
}

// Walking from style 1, the reference from 3 back to 1 is cleared to 0, yet 3's size 900 still
// reaches the result. The self-reference of style 4 is cleared the same way, so the walk edits the
// style table itself.
TEST_F(CharFormattingTest, CyclicStyleChainsAreCut) {
  styles.Style(1).FStyle = 2;
  styles.Style(2).FStyle = 3;
  styles.Style(3).FStyle = 1;  // 1 → 2 → 3 → 1
  styles.Style(3).ASet(voat::CharFontSize, 900);
  styles.Style(4).FStyle = 4;  // refers to itself
  TVoTextStyle par(props);
  par.FStyle = 1;
  TVoCharAttr ca;
  par.AGetStyleCharAttr(ca);
  EXPECT_EQ(ca.Get(voat::CharFontSize), 900);
  EXPECT_EQ(styles.Style(3).FStyle, 0);  // the reference that closed the cycle
  EXPECT_EQ(styles.Style(1).FStyle, 2);
  TVoTextStyle other(props);
  other.FStyle = 4;
  other.AGetStyleCharAttr(ca);
  EXPECT_EQ(styles.Style(4).FStyle, 0);
}

TEST_F(CharFormattingTest, GetCharPropsWithoutOverwriteKeepsWhatIsDefined) {
  styles.Style(1).ASet(voat::CharFontSize, 1000);
  styles.Style(1).ASetAddCharStyle(B | I);
  TVoTextStyle par(props);
  par.FStyle = 1;
  par.ASet(voat::CharColor, 2);
  // The target already defines a size of 1400 and has bold in its mask with bold off.
  TVoCharAttr ca = makeSet({{voat::CharFontSize, 1400}, {voat::CharStyleMask, B}, {voat::CharStyleON, 0}});
  // With these flags, values the target already defines are kept and only missing codes are
  // filled: colour 2 from the holder and italic from style 1.
  par.AGetCharProps(ca, true, false);
  EXPECT_EQ(ca.Get(voat::CharFontSize), 1400);
  EXPECT_EQ(ca.Get(voat::CharColor), 2);
  EXPECT_EQ(ca.Get(voat::CharStyleMask), B | I);
  EXPECT_EQ(ca.Get(voat::CharStyleON), I);  // bold stays off as it was defined
  TVoCharAttr own;
  par.AGetCharProps(own, false, true);
  // Presence bit n-1 stands for code n. With the flags reversed, only the holder's own colour
  // comes back, not the style's codes.
  EXPECT_EQ(own.PresenceBits(), 1u << (voat::CharColor - 1));
}

// Layers from bottom to top: the document default (font 0, size 1000), the block's style 1 (size
// 1100), the span (colour 5), then the character word (bold).
TEST_F(CharFormattingTest, EffectiveFormattingLayersDefaultStyleSpansAndCharacter) {
  testing::FakeDocument doc;
  testing::FakeBlock block;
  block.doc = &doc;
  doc.defaultIndex = props.Attributes().GetIndex(makeSet({{voat::CharFont, 0}, {voat::CharFontSize, 1000}}));
  styles.Style(1).ASet(voat::CharFontSize, 1100);
  TVoTextStyle par(props);
  par.FRTFDataBlock = &block;
  block.blockStyle = 1;  // the paragraph has no style: the block's is used
  const TVoCharAttr span = makeSet({{voat::CharColor, 5}});
  // A character word here is the top bit ORed with an attribute-set index taken from the shared
  // table.
  const std::uint32_t word = 0x80000000u | props.Attributes().GetIndex(makeSet({{voat::CharStyleMask, B}}));
  TVoCharAttr ca = VoEffectiveCharAttr(par, word, std::span(&span, 1));
  EXPECT_EQ(ca.Get(voat::CharFont), 0);
  // Font 0 is also checked with Has, because a zero value alone does not show that the default set
  // supplied it.
  EXPECT_TRUE(ca.Has(voat::CharFont));
  EXPECT_EQ(ca.Get(voat::CharFontSize), 1100);
  EXPECT_EQ(ca.Get(voat::CharColor), 5);
  EXPECT_EQ(ca.Get(voat::CharStyleON), B);
  // With this document option the span layer is skipped, so colour 5 no longer reaches the result.
  doc.options.insert(TVoModelOption::voDontUseSPANStyles);
  EXPECT_FALSE(VoEffectiveCharAttr(par, word, std::span(&span, 1)).Has(voat::CharColor));
}

}  // namespace
}  // namespace folion::wp
