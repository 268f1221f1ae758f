/*
 * Tests the text forms of TVoTextStyle attributes: AGetVoSS writes "Name:value;" pairs and
 * ASetVoSS reads them back, with full or abbreviated names or numeric "P<code>" keys. Fonts,
 * colours and strings are written by name or value, not by table index, which lets round trips and
 * Assign move between props objects. Other tests cover tab lists, number text encoding and length
 * limits, tolerant parsing of malformed input, the INI form split by option groups, and the CSS
 * form with a replaceable reader. Each test works on a fixture props that SetUp initialises.
 */
#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <random>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

class AttrStringTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  std::string write(const TVoTextStyle& s, bool abbreviated = false) {
    // First and fourth flags off, so names and numeric keys are left out; the last flag picks
    // short names.
    return s.AGetVoSS(false, true, true, false, abbreviated);
  }
  TVoRTFProps props;
};

TEST_F(AttrStringTest, FullAndAbbreviatedForms) {
  TVoTextStyle s(props);
  s.ASetFontName(u"Arial");
  s.ASet(voat::CharFontSize, 1100);
  EXPECT_EQ(write(s), "CharFont:'Arial';CharFontSize:1100;");
  EXPECT_EQ(write(s, true), "cF:'Arial';cS:1100;");
  EXPECT_EQ(s.AGetVoSS(false, false, false, false, false), "");  // character codes not requested
  std::vector<int> only{voat::CharFontSize};
  // The optional list limits output to the listed codes.
  EXPECT_EQ(s.AGetVoSS(false, true, false, false, false, &only), "CharFontSize:1100;");
}

TEST_F(AttrStringTest, NamesInternalAndNumericCodes) {
  testing::FakeStyles styles(props);
  styles.Style(4).FName = u"Head'ing";
  TVoTextStyle s(props);
  s.FName = u"My 'style'";
  s.FStyle = 4;
  s.ASetStringPropW(voatNextStyleName, u"Body");
  s.ASet(voatInternal182, 1);
  s.ASet(200, -3);
  s.ASet(voat::IndentLeft, 360);
  // Quotes inside names are dropped so the value can stay in single quotes; voatInternal182 is not
  // written, and code 200, which has no name, falls back to a P key.
  EXPECT_EQ(s.AGetVoSS(true, true, true, false, false),
            "Name:'My style';Style:'Heading';Next:'Body';P200:-3;IndentLeft:360;");
  // The numeric form writes each code as P<number> (IndentLeft is 17) and leaves out the name
  // words.
  EXPECT_EQ(s.AGetVoSS(false, true, true, true, false), "P200:-3;P17:360;");
}

TEST_F(AttrStringTest, TabFillAndColourAreWrittenOnlyWhenTheyChange) {
  TVoTextStyle s(props);
  s.TabstopAdd(720, TTabKind::tkLeft);
  s.TabstopAdd(1440, TTabKind::tkRight, TTabFill::tkDots, 1);
  s.TabstopAdd(2160, TTabKind::tkDecimal, TTabFill::tkDots, 1);
  s.TabstopAdd(2880, TTabKind::tkBarTab);
  // Fill and fill colour are written only before a tab whose fill differs from the previous one,
  // so the right and decimal tabs share one pair, and the bar tab gets a reset to 0 and clBlack.
  EXPECT_EQ(write(s), "TabL:720;TabFill:1;TabFillColor:clRed;TabR:1440;TabD:2160;TabFill:0;TabFillColor:clBlack;"
                      "TabBar:2880;");
  TVoTextStyle t(props);
  // Reading the written form back must rebuild the same tab list.
  t.ASetVoSS(write(s), false);
  EXPECT_EQ(t.FParTabs, s.FParTabs);
  TVoTextStyle raw(props);
  raw.ASetVoSS(s.AGetVoSS(false, true, true, true, false), false);  // "Tab:" words
  EXPECT_EQ(raw.FParTabs, s.FParTabs);
}

TEST_F(AttrStringTest, NumberTextIsUtf8EvenWithTheSwitchOff) {
  platform::setSystemCodePage(1252);
  // With the switch off and code page 1252, number text is still written as UTF-8, while the ANSI
  // variant becomes a single 1252 byte.
  ScopedVoUseUTF8 off(false);
  TVoTextStyle s(props);
  std::u16string text = u"\u00A7";
  text.push_back(0);  // a level placeholder: character 0
  text += u".";
  s.ASetStringPropW(voat::NumberTEXT, text);
  s.ASetStringPropW(voat::NumberTEXTA, u"\u00E9");
  std::string out = write(s);
  // § becomes the two bytes C2 A7, the embedded character 0 stays as a zero byte, and é in
  // NumberTEXTA is the single byte E9.
  static const char expected[] = "NumberTextW:'\xC2\xA7\0.';NumberTEXTA:'\xE9';";
  // sizeof counts the literal's closing zero, so one is subtracted; the zero inside the value
  // stays.
  EXPECT_EQ(out, std::string(expected, sizeof expected - 1));
  TVoTextStyle t(props);
  t.ASetVoSS(out, false);
  EXPECT_EQ(t.AGetStringPropW(voat::NumberTEXT), text);
  EXPECT_EQ(t.AGetStringPropW(voat::NumberTEXTA), u"\u00E9");
  // Restores the process code page for later tests.
  platform::setSystemCodePage(platform::kCodePageUtf8);
}

TEST_F(AttrStringTest, NumberTextBeforeAndAfterAreCutToTheProcessMaximum) {
  // The limit of 3 characters holds for the whole process until limit leaves scope.
  ScopedVoMaxNumberTextLength limit(3);
  TVoTextStyle s(props);
  s.ASetStringPropW(voat::NumberTEXTB, u"abcdef");
  s.ASetStringPropW(voat::PAR_COMMAND, u"abcdef");
  // Only the number text is cut to 3; PAR_COMMAND keeps all six characters.
  EXPECT_EQ(write(s), "NumberTEXTB:'abc';PAR_COMMAND:'abcdef';");
}

TEST_F(AttrStringTest, RoundTripInTheSameProps) {
  TVoTextStyle s(props);
  s.ASet(voat::IndentFirst, -360);
  s.ASetFontName(u"Times New Roman");
  s.ASetColor(voat::CharColor, 0x123456);
  s.ASetColor(voat::UnderlineColor, 0xFF0000);
  s.ASet(voat::UnderlineMode, 6);
  s.ASetStringPropW(voat::PAR_NAME, u"cell");
  s.ASetAddCharStyle(styleBit(afsBold));
  s.ASet(voat::BorderFlags, 0x800000);  // bit 23: the sign bit of a bit set survives
  // A negative tab position with fill and colour must also survive both forms.
  s.TabstopAdd(-14400, TTabKind::tkCenter, TTabFill::tkHyphen, 2);
  for (bool abbreviated : {false, true}) {
    TVoTextStyle t(props);
    // The reader is told which name form to expect, matching how the text was written.
    t.ASetVoSS(write(s, abbreviated), false, abbreviated);
    EXPECT_EQ(t.FParAttrVal, s.FParAttrVal) << abbreviated;
    EXPECT_EQ(t.FParTabs, s.FParTabs);
  }
}

// Fonts, colours and strings are indices into per-props tables; another props object with
// differently ordered tables must get the same meaning.
TEST_F(AttrStringTest, AssignAcrossPropsRemapsIndices) {
  TVoRTFProps other;
  // other gets its own table order, with Courier as default font, then Wingdings, an extra colour
  // and a string, so the same values sit at different indices than in props.
  other.Init(u"Courier");
  other.AddFontName(u"Wingdings");
  other.AddColor(0x00FF99);
  other.AStringToNumber(u"padding");
  TVoTextStyle s(props);
  s.ASetFontName(u"Times");
  s.ASet(voat::NumberFONT, props.AddFontName(u"Wingdings"));
  s.ASetColor(voat::CharColor, 0x123456);
  s.ASetColor(voat::BGColor, 0x0000FF);
  s.ASetColor(voat::UnderlineColor, 0x654321);
  s.ASetStringPropW(voat::PAR_NAME, u"name");
  s.TabstopAdd(720, TTabKind::tkLeft, TTabFill::tkDots, props.AddColor(0xABCDEF));
  s.ASet(voat::CharFontSize, 1200);

  TVoTextStyle t(other);
  // Assign converts each index through its value: font and string names, colour values and the tab
  // fill colour are looked up or added in other's tables.
  t.Assign(s);
  EXPECT_EQ(t.AGetFontName(), u"Times");
  EXPECT_EQ(other.GetFontName(t.AGetDef(voat::NumberFONT, -1)), u"Wingdings");
  // The number font is remapped rather than copied, since Wingdings has a different index in each
  // props.
  EXPECT_NE(t.AGetDef(voat::NumberFONT, -1), s.AGetDef(voat::NumberFONT, -1));
  EXPECT_EQ(t.AGetColor(voat::CharColor), 0x123456u);
  EXPECT_EQ(t.AGetColor(voat::BGColor), 0x0000FFu);
  EXPECT_EQ(t.AGetColor(voat::UnderlineColor), 0x654321u);
  EXPECT_EQ(t.AGetStringPropW(voat::PAR_NAME), u"name");
  EXPECT_EQ(t.AGetDef(voat::CharFontSize, 0), 1200);
  int v = 0, color = 0;
  TTabKind kind;
  TTabFill fill;
  ASSERT_TRUE(t.TabstopGet(0, v, kind, fill, color));
  EXPECT_EQ(other.GetColorTable(color), 0xABCDEFu);
  // And back again.
  TVoTextStyle u(props);
  // Assigning back into props must give the original indices, with nothing shifted by other's
  // extra entries.
  u.Assign(t);
  EXPECT_EQ(u.FParAttrVal, s.FParAttrVal);
  EXPECT_EQ(u.FParTabs, s.FParTabs);
}

TEST_F(AttrStringTest, UndefinedColoursStayUndefined) {
  TVoTextStyle s(props);
  s.ASet(voat::CharColor, 200);  // an unused palette entry: no colour
  s.ASet(voat::UnderlineColor, 0);  // 0 = the text colour
  // Both an unused palette entry and the text-colour value 0 are written as transparent.
  EXPECT_EQ(write(s), "CharColor:transparent;UnderlineColor:transparent;");
  const int used = props.GetColorTableCount();
  TVoTextStyle t(props);
  t.ASetVoSS(write(s), false);
  EXPECT_FALSE(t.AHasAttrib(voat::CharColor));
  // Reading transparent back leaves CharColor undefined but restores UnderlineColor as 0, the text
  // colour.
  EXPECT_EQ(t.AGetDef(voat::UnderlineColor, -1), 0);
  EXPECT_EQ(props.GetColorTableCount(), used);  // nothing added to the palette
}

TEST_F(AttrStringTest, ReaderToleratesQuotesBlanksAndJunk) {
  struct Case {
    const char* text;
    int code;
    std::u16string value;
  } cases[] = {
      {"PAR_NAME:'it's';IndentLeft:5;", voat::PAR_NAME, u"it's"},
      {"PAR_NAME:'a';b';", voat::PAR_NAME, u"a"},
      {"  PAR_NAME : 'x' ; ", voat::PAR_NAME, u"x"},
      {"garbage;NoColon;Unknown:1;PAR_NAME:'ok'", voat::PAR_NAME, u"ok"},
      {"PAR_NAME:'unterminated", voat::PAR_NAME, u"unterminated"},
  };
  // A quoted value ends only at a quote followed by ';', blanks around names and values are
  // trimmed, unknown words are skipped, and an unterminated quote takes the rest of the text.
  for (const Case& c : cases) {
    TVoTextStyle t(props);
    t.ASetVoSS(c.text, false);
    EXPECT_EQ(t.AGetStringPropW(c.code), c.value) << c.text;
  }
  TVoTextStyle t(props);
  // abc and 12x are rejected whole, +7 is accepted, P999 is not stored, and the full form does not
  // read PL or Pall.
  t.ASetVoSS("IndentLeft:abc;IndentRight:12x;SpaceBefore:+7;P999:1;PL:5;Pall:9;", false);
  EXPECT_FALSE(t.AHasAttrib(voat::IndentLeft));
  EXPECT_FALSE(t.AHasAttrib(voat::IndentRight));
  EXPECT_EQ(t.AGetDef(voat::SpaceBefore, 0), 7);
  EXPECT_EQ(t.ACountAttr(), 1);  // "PL"/"Pall" are short names, not numeric "P" codes
  // The third argument selects short names, which know PL and Pall.
  t.ASetVoSS("PL:5;Pall:9;", false, true);
  EXPECT_EQ(t.AGetDef(voat::PaddingLeft, 0), 5);
  EXPECT_EQ(t.AGetDef(voat::PaddingAll, 0), 9);
}

TEST_F(AttrStringTest, MergeAndOverride) {
  TVoTextStyle t(props);
  t.ASet(voat::IndentLeft, 1);
  t.ASet(voat::IndentRight, 2);
  // Second argument true merges into the existing attributes; fourth false leaves codes that are
  // already set alone while new ones are added.
  t.ASetVoSS("IndentLeft:10;SpaceAfter:3;", true, false, false);
  EXPECT_EQ(t.AGetDef(voat::IndentLeft, 0), 1);  // kept: not overriding
  EXPECT_EQ(t.AGetDef(voat::SpaceAfter, 0), 3);
  t.ASetVoSS("IndentLeft:10;", true, false, true);
  EXPECT_EQ(t.AGetDef(voat::IndentLeft, 0), 10);
  // Without merging the old attributes are cleared first, so only IndentLeft remains.
  t.ASetVoSS("IndentLeft:11;", false);
  EXPECT_EQ(t.ACountAttr(), 1);
}

TEST_F(AttrStringTest, NumberFontAcceptsOldBareIndices) {
  props.AddFontName(u"Symbol");
  TVoTextStyle t(props);
  // Symbol was added at index 1, the index the bare number names, and writing gives its name back.
  t.ASetVoSS("NumberFONT:1;", false);
  EXPECT_EQ(t.AGetDef(voat::NumberFONT, -1), 1);
  EXPECT_EQ(write(t), "NumberFONT:'Symbol';");
}


TEST_F(AttrStringTest, IniFormSplitsByGroupAndReadsBack) {
  TVoTextStyle s(props);
  s.FName = u"Quote";
  s.ASetFontName(u"Arial");
  s.ASet(voat::IndentLeft, 100);
  s.ASet(voat::BorderFlags, 15);
  s.ASet(voat::ParID, 9);
  s.TabstopAdd(720, TTabKind::tkLeft);
  TVoINIValueList list;
  s.AGetAsINI(list, {TVoINIOption::voINI_CharAttr, TVoINIOption::voINI_ParAttr});
  // With only the character and paragraph groups, the name, border flags, ParID and tab stops are
  // left out.
  EXPECT_EQ(list, (TVoINIValueList{{"CharFont", "Arial"}, {"IndentLeft", "100"}}));
  list.clear();
  s.AGetAsINI(list, {TVoINIOption::voINI_Names, TVoINIOption::voINI_CharAttr, TVoINIOption::voINI_ParAttr,
                     TVoINIOption::voINI_Borders, TVoINIOption::voINI_ParSpecial, TVoINIOption::voINI_Tabstops});
  TVoTextStyle t(props);
  t.ASet(voat::SpaceAfter, 1);
  // KeepExisting keeps SpaceAfter, which the list does not mention, alongside everything read.
  t.ASetAsINI(list, {TVoINIOption::voINI_KeepExisting});
  EXPECT_EQ(t.FName, u"Quote");
  EXPECT_EQ(t.FParTabs, s.FParTabs);
  EXPECT_TRUE(t.AHasAttrib(voat::SpaceAfter));
  t.ADel(voat::SpaceAfter);
  // Once SpaceAfter is removed the two styles must match in full, names and tabs included.
  EXPECT_TRUE(t.AIsEqual(s));
}

// Hostile attribute strings (clipboard, native files): no crash, no out-of-range access.
TEST_F(AttrStringTest, RandomInputIsHandledSafely) {
  std::mt19937 rng(12345);
  const std::string alphabet = "'';;::PTabLRCDFillColor0123456789-$#clxNameStyleNextNumberTextW \0";
  const std::string seeds[] = {"CharFont:'", "TabFillColor:", "P255:", "Tab:", "NumberTextW:'", "UnderlineColor:"};
  for (int round = 0; round < 2000; ++round) {
    // Seeds rotate by round, so each input starts inside a quoted, colour, numeric or tab value.
    std::string text = seeds[static_cast<std::size_t>(round) % std::size(seeds)];
    const std::size_t n = rng() % 60;
    for (std::size_t i = 0; i < n; ++i)
      text.push_back(rng() % 4 == 0 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()]);
    TVoTextStyle t(props);
    // Odd rounds read with short names.
    t.ASetVoSS(text, false, (round & 1) != 0);
    const std::string again = t.AGetVoSS(true, true, true, false, false);
    TVoTextStyle u(props);
    u.ASetVoSS(again, false);
    // Whatever was read, one write/read cycle must reach a fixed point: writing the re-read style
    // gives the same text.
    EXPECT_EQ(u.AGetVoSS(true, true, true, false, false), again) << text;
  }
}

TEST_F(AttrStringTest, CssText) {
  TVoTextStyle s(props);
  s.ASetFontName(u"Arial");
  s.ASet(voat::CharFontSize, 1050);
  s.ASetAddCharStyle(styleBit(afsBold));
  s.ASetDelCharStyle(styleBit(afsItalic));
  s.ASetColor(voat::CharColor, 0x0000FF);
  s.ASet(voat::Alignment, 3);
  s.ASet(voat::IndentLeft, 1440);
  s.ASet(voat::IndentFirst, -360);
  s.TabstopAdd(720, TTabKind::tkRight);
  // Sizes are in hundredths of a point (1050 → 10.50pt) and lengths in twips (1440 / 20 = 36pt,
  // -360 → -18pt, tab 720 → 36pt); the deleted italic bit is written as font-style:normal.
  EXPECT_EQ(s.AGet_CSS(true, true, false, false, false, false, 720, false),
            "font-family:'Arial';font-size:10.50pt;font-weight:bold;font-style:normal;color:#FF0000;"
            "text-align:justify;margin-left:36pt;text-indent:-18pt;tabstop-right:36pt;");
  // These flags give only the paragraph part, ending in CRLF.
  EXPECT_EQ(s.AGet_CSS(false, false, true, false, true, true, 0, true), "text-align:justify;\r\n");
  // A registered reader takes over from the built-in mapping.
  TVoTextStyle::RegisterCSSReader([](TVoTextStyle& h, std::string_view, bool clear) { h.ASet(voat::LineHeight, clear ? 1 : 2); });
  s.ASet_CSS("x", true);
  // The value 2 shows the registered reader ran instead of the built-in mapping and was called
  // with clear false.
  EXPECT_EQ(s.AGetDef(voat::LineHeight, 0), 2);
  TVoTextStyle::RegisterCSSReader(nullptr);
}

}  // namespace
}  // namespace folion::wp
