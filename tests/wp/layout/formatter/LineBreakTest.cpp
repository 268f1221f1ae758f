// Line breaking and the xoff advances on box metrics: every character 10 px wide, 20 px high.

#include "FormatterFixture.h"

#include "wp/model/attributes/AttrCodes.h"

namespace folion::wp::fmttest {
namespace {

// One row of the line-break table: the paragraph text, the body width in px and the expected text
// of each line with trailing spaces and line feeds kept; name becomes the generated test name
// through the lambda at the end of the instantiation.
struct BreakCase {
  const char* name;
  std::u16string text;
  std::int32_t width;
  std::vector<std::string> lines;
};

class LineBreakTest : public FormatterFixture, public ::testing::WithParamInterface<BreakCase> {};

// The width goes onto the fake page list before the paragraph is added and formatted, so each case
// breaks at its own width; at 10 px a character, a width of 50 holds five characters.
TEST_P(LineBreakTest, BreaksWhereExpected) {
  const BreakCase& c = GetParam();
  Source.Body.G.W = c.width;
  TParagraph& p = AddPar(c.text);
  Format();
  EXPECT_EQ(LineTexts(p), c.lines);
}

// Traces: "aaa bbb " is 8 characters, exactly 80 px, so the break falls after the space; in "aa
// bb" at 40 px the line "aa   " is 50 px yet keeps all three spaces, so trailing blanks are not
// measured against the width; "abcdefghijkl" at 50 px has no candidate and splits every five
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(
        BreakCase{"SpacesStayOnTheLine", u"aaa bbb ccc", 80, {"aaa bbb ", "ccc"}},
        BreakCase{"RunOfSpacesNeverWraps", u"aa   bb", 40, {"aa   ", "bb"}},
        BreakCase{"LongWordSplitByCharacters", u"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        BreakCase{"HyphenBeforeDigitAfterLetterBreaks", u"AAAA-5BBBB", 60, {"AAAA-", "5BBBB"}},
        BreakCase{"RangeOfDigitsStaysTogether", u"3333-5BBBB", 60, {"3333-5", "BBBB"}},
        BreakCase{"DecimalNumberStaysTogether", u"1111.5BBBB", 60, {"1111.5", "BBBB"}},
        BreakCase{"CommaBeforeLetterBreaks", u"aaaa,bbbb", 60, {"aaaa,", "bbbb"}},
        BreakCase{"PunctuationBeforeBlankIsNoCandidate", u"aaa. bbbbbb", 60, {"aaa. ", "bbbbbb"}},
        BreakCase{"LineFeedEndsTheLine", u"ab\ncd", 100, {"ab\n", "cd"}},
        BreakCase{"EmptyParagraphHasOneLine", u"", 100, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// "ab" is 20 px on a 100 px line. Right alignment puts the first character at 100 - 20 = 80 and
// centring at (100 - 20) / 2 = 40. The second xoff is 10 in both, so each xoff is an advance from
// the previous character and only the first carries the shift.
TEST_F(FormatterFixture, AlignmentShiftsTheFirstCharacter) {
  Source.Body.G.W = 100;
  TParagraph& right = AddPar(u"ab");
  right.set_align(2);
  TParagraph& centre = AddPar(u"ab");
  centre.set_align(1);
  Format();
  EXPECT_EQ(Xoffs(right), (std::vector<int>{80, 10}));
  EXPECT_EQ(Xoffs(centre), (std::vector<int>{40, 10}));
}

TEST_F(FormatterFixture, JustifySpreadsTheRemainderFromTheLeft) {
  // Line 1 "a b c " of a 101 px line: 71 px over 2 spaces, 36 + 35; the last line stays left.
  Source.Body.G.W = 101;
  TParagraph& p = AddPar(u"a b c dddddddddd");
  p.set_align(3);
  Format();
  ASSERT_EQ(LineTexts(p), (std::vector<std::string>{"a b c ", "dddddddddd"}));
  const auto x = Xoffs(p);
  // The extra width lands in the xoff of the character after each space, 36 for "b" and 35 for
  // "c", so the odd pixel goes to the first gap.
  EXPECT_EQ(std::vector<int>(x.begin(), x.begin() + 6), (std::vector<int>{0, 10, 36, 10, 35, 10}));
  // Index 6 is the first character of the last line; an xoff of 0 shows that line is not spread.
  EXPECT_EQ(x[6], 0);
  EXPECT_EQ(x[7], 10);
}

// Index 2 is "b", the character after the only gap of "a b\n". Unspread it is 10. With
// voJustifySoftLinebreaks it is 80: the 70 px left over from the 30 px of "a b" all go into that
// single gap.
TEST_F(FormatterFixture, JustifyLeavesLinesBeforeALineFeed) {
  Source.Body.G.W = 100;
  TParagraph& p = AddPar(u"a b\nc d");
  p.set_align(3);
  Format();
  EXPECT_EQ(Xoffs(p)[2], 10);
  Doc.FFormatOptions.include(TVoFormatOption::voJustifySoftLinebreaks);
  Format();
  EXPECT_EQ(Xoffs(p)[2], 80);
}

// A stopTw of 0 adds no explicit stop, so the case measures the default stop.
struct TabCase {
  const char* name;
  TTabKind kind;
  int stopTw;
  std::u16string text;
  int index;  // character whose xoff is the gap
  int gap;
};

// Traces with the tab at x = 10: the default stop lies at 48, gap 38; a left stop at 96 gives 86;
// "bb" (20 px) ending at a right stop at 96 starts at 76, gap 66; "bb" centred on 64 starts at 54,
// gap 44; "12" before the decimal point at 64 starts at 44, gap 34, and "12" without a point is
// right-aligned to 64 with the same gap.
class TabTest : public FormatterFixture, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTest, GapGoesIntoTheCharacterAfterTheTab) {
  const TabCase& c = GetParam();
  Source.Body.G.W = 200;
  TParagraph& p = AddPar(c.text);
  if (c.stopTw > 0) p.TabstopAdd(c.stopTw, c.kind);
  Format();
  EXPECT_EQ(Xoffs(p)[static_cast<std::size_t>(c.index)], c.gap);
}

// 96 dpi: 720 twips = 48 px, 960 = 64 px, 1440 = 96 px. The tab starts at x = 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TabTest,
    ::testing::Values(TabCase{"DefaultStop", TTabKind::tkLeft, 0, u"a\tb", 2, 38},
                      TabCase{"Left", TTabKind::tkLeft, 1440, u"a\tb", 2, 86},
                      TabCase{"Right", TTabKind::tkRight, 1440, u"a\tbb", 2, 66},
                      TabCase{"Center", TTabKind::tkCenter, 960, u"a\tbb", 2, 44},
                      TabCase{"Decimal", TTabKind::tkDecimal, 960, u"a\t12.5", 2, 34},
                      TabCase{"DecimalWithoutSeparatorActsRight", TTabKind::tkDecimal, 960, u"a\t12", 2, 34}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatterFixture, FirstTabOfAHangingIndentGoesToTheLeftIndent) {
  Source.Body.G.W = 200;
  TParagraph& p = AddPar(u"1.\tText");
  p.set_indentleft(720);
  p.set_indentfirst(-720);
  Format();
  EXPECT_EQ(Xoffs(p)[3], 28);  // tab at 20, text at the 48 px indent
}

// ascent is written into the box engine before layout; height and base are the expected line
// height and baseline in px. Traces: 150 percent of 20 px is 30 px with the baseline 5 px lower
// (half of the extra 10); "at least" 450 twips is 30 px with the same split; "at least" 150 twips
// (10 px) is below the natural 20 px, which is kept.
struct SpacingCase {
  const char* name;
  int lineHeight, spaceBetween;  // percent; twips (negative: exactly)
  int ascent;
  int height, base;
};

class LineSpacingTest : public FormatterFixture, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(LineSpacingTest, HeightAndBaseline) {
  const SpacingCase& c = GetParam();
  Engine.A = static_cast<std::uint16_t>(c.ascent);
  TParagraph& p = AddPar(u"ab");
  if (c.lineHeight) p.ASet(voat::LineHeight, c.lineHeight);
  if (c.spaceBetween) p.ASet(voat::SpaceBetween, c.spaceBetween);
  Format();
  ASSERT_EQ(p.Lines.size(), 1u);
  EXPECT_EQ(p.Lines[0].Height, c.height);
  EXPECT_EQ(p.Lines[0].BASE, c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LineSpacingTest,
    ::testing::Values(SpacingCase{"Single", 0, 0, 16, 20, 16},
                      SpacingCase{"OneAndAHalf", 150, 0, 16, 30, 21},
                      SpacingCase{"ExactlyCentresText", 0, -150, 12, 10, 7},
                      SpacingCase{"ExactlyTooSmallForAscent", 0, -150, 16, 10, 8},
                      SpacingCase{"AtLeastGrows", 0, 450, 16, 30, 21},
                      SpacingCase{"AtLeastBelowNaturalKeepsHeight", 0, 150, 16, 20, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatterFixture, HyphenationHookBreaksInsideTheWord) {
  Source.Body.G.W = 100;
  Doc.FFormatOptions.include(TVoFormatOption::voUseHyphenation);
  std::int32_t askedStart = -1, askedLen = -1;
  Formatter.OnHyphenate = [&](TParagraph&, std::int32_t start, std::int32_t len, TSpellCheckHyphen& h,
                              std::int32_t& n) {
    askedStart = start;
    askedLen = len;
    // The hook reports two break offsets inside the asked word, after 2 and after 4 of its
    // characters; n is their count.
    h[1] = 2;
    h[2] = 4;
    n = 2;
  };
  // "aa " is 30 px; "bbbb" + the 7 px hyphen fits in 100, "bbbbbb" would not.
  TParagraph& p = AddPar(u"aaa bbbbbbbbbb");
  Format();
  EXPECT_EQ(askedStart, 4);
  EXPECT_EQ(askedLen, 10);
  EXPECT_EQ(LineTexts(p), (std::vector<std::string>{"aaa bbbb", "bbbbbb"}));
  EXPECT_TRUE(p.prop.has(paprHasHyphenation));
  EXPECT_TRUE(Pages().Page(0).Lines[0].lineflags & lf::lfHyphenEnd);

  // The paragraph flag overrides the document option: the hook is no longer called (askedStart
  // stays -1) and the whole word moves to the next line.
  p.prop.include(paprDisableHyphenation);
  askedStart = -1;
  Format();
  EXPECT_EQ(askedStart, -1);
  EXPECT_EQ(LineTexts(p), (std::vector<std::string>{"aaa ", "bbbbbbbbbb"}));
}

TEST_F(FormatterFixture, MaximumCharactersPerLine) {
  Source.Body.G.W = 500;
  TParagraph& p = AddPar(u"abcdefgh");
  // paresK caps the line at three characters although the 500 px width would hold all eight.
  p.ASet(voat::paresK, 3);
  Format();
  EXPECT_EQ(LineTexts(p), (std::vector<std::string>{"abc", "def", "gh"}));
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

// After layout, CalcMinimumWidth fills both outputs by reference. The minimum is the widest word;
// the maximum is the widest stretch between line feeds, where "abcdef abc" (100 px) beats "ab
// abcd" (70 px).
TEST_F(FormatterFixture, MinimumAndMaximumWidthOfContent) {
  TParagraph& p = AddPar(u"ab abcd\nabcdef abc");
  Format();
  std::int32_t minimum = 0, maximum = 0;
  Formatter.CalcMinimumWidth(p, minimum, maximum);
  EXPECT_EQ(minimum, 60);   // "abcdef"
  EXPECT_EQ(maximum, 100);  // "abcdef abc"
}

TEST_F(FormatterFixture, OneParagraphLaidOutWithAGivenFlowState) {
  TParagraph& a = AddPar(u"a");
  TParagraph& b = AddPar(u"b");
  Format();
  TVoReformatOneParProps one;
  one.startpar = &b;
  one.startprop.pagenr = 0;
  one.startprop.YOff = 60;
  one.startprop.area_w = 100;
  one.startprop.OnlyThis = true;
  Formatter.Format(*Body, 0, -1, &one);
  EXPECT_EQ(a.Lines[0].PageLineNr, 1);
  EXPECT_EQ(b.Lines[0].PageNum, 0);
  EXPECT_EQ(Pages().Page(0).Lines.back().Y, 60);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, SoftHyphenPointBreaksWithADrawnHyphen) {
  Source.Body.G.W = 60;
  TParagraph& p = AddPar(u"abcdefgh");
  // One character at offset 4 carries the hyphen-point flag.
  p.AddFlagAttr(4, 1, kCharFlagHyphenPoint);  // may break before "e"
  Format();
  // With hyphenation off the point is ignored, and the word is split by characters at 60 px, six
  // to a line.
  EXPECT_EQ(LineTexts(p), (std::vector<std::string>{"abcdef", "gh"}));  // hyphenation off
  Doc.FFormatOptions.include(TVoFormatOption::voUseHyphenation);
  Format();
  EXPECT_EQ(LineTexts(p), (std::vector<std::string>{"abcd", "efgh"}));
  // With the option on, the break falls at the point and the first line's record is flagged to
  // draw a hyphen.
  EXPECT_TRUE(Pages().Page(0).Lines[0].lineflags & lf::lfHyphenEnd);
}

}  // namespace
}  // namespace folion::wp::fmttest
