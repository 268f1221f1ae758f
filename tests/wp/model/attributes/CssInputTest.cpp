/*
 * Checks that CSS text and HTML tag parameters are read into a text style's attribute codes, and
 * that the CSS a style writes can be read back. The standalone parsers for lengths, colours,
 * declarations and the font shorthand are tested first. ASet_CSS then turns whole declaration
 * strings into codes, and the fixture's codes helper prints what the holder stores, so each case
 * compares a single string. Colours live in the properties object as palette indices, so tests
 * turn them into 0x00BBGGRR values with GetColorTable before comparing.
 */
#include "wp/model/attributes/ColorText.h"
#include "wp/model/attributes/CssValues.h"
#include "wp/model/attributes/HTMLTagParams.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

class CssInput : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  // The holder's own codes as "code=value" in list order, colours as 0x00BBGGRR values.
  std::string codes(const TVoTextStyle& s) {
    std::string out;
    // The walk goes by list position, so the output follows the order in which codes were stored,
    // not their numeric order; the margin shorthand case depends on this.
    for (int i = 0; i < s._AGetVoAT_Count(); ++i) {
      int code = 0, value = 0;
      s._AGetVoAT_GetValue(i, code, value);
      // A colour code holds a palette index into props. Printing the colour instead keeps the
      // expected strings independent of where AddColor placed the entry.
      if (attrCodeKind(code) == TVoExpectedValueForCode::voexCOLOR) value = static_cast<int>(props.GetColorTable(value));
      out += std::to_string(code) + "=" + std::to_string(value) + " ";
    }
    return out;
  }
  TVoRTFProps props;
};

TEST(CssValues, LengthsColoursAndDeclarations) {
  struct LengthCase {
    const char* text;
    std::optional<int> twips;
  };
  // Results are in twips. 12pt gives 240 (20 per point), 16px gives 240 (15 per pixel), and a bare
  // 10 gives 150, so it is read as pixels. 2em gives 480, twice 12pt. Percentages, auto, unknown
  // units and the overflowing 99999999in give no value.
  const LengthCase lengths[] = {
      {"12pt", 240}, {"16px", 240}, {"1in", 1440}, {"2.54cm", 1440}, {"25.4mm", 1440}, {"1pc", 240},
      {"2em", 480},  {"10", 150},   {"-18pt", -360}, {" 0 ", 0},     {"50%", std::nullopt},
      {"auto", std::nullopt}, {"12 furlongs", std::nullopt}, {"99999999in", std::nullopt},
  };
  for (const auto& c : lengths) EXPECT_EQ(CssLengthToTwips(c.text), c.twips) << c.text;

  struct ColorCase {
    const char* text;
    std::optional<std::uint32_t> color;
  };
  // Results are 0x00BBGGRR, so rgb(255,128,0) becomes 0x0080FF. Percentages scale to 255, and
  // out-of-range parts clamp (300 to 255, -5 to 0). Transparent gives the undefined colour, while
  // eight hex digits, two-part rgb and unknown names give nothing.
  const ColorCase colors[] = {
      {"red", 0x0000FF},          {"Navy", 0x800000},           {"orange", 0x00A5FF},
      {"#f00", 0x0000FF},         {"#0080FF", 0xFF8000},        {"rgb(255, 128, 0)", 0x0080FF},
      {"rgb(100%,0%,0%)", 0x0000FF}, {"rgb(300,-5,0)", 0x0000FF}, {"transparent", voUndefinedColor},
      {"#12345", std::nullopt},   {"#0080FFCC", std::nullopt},  {"rgb(1,2)", std::nullopt},
      {"reddish", std::nullopt},  {"#ggg", std::nullopt},
  };
  for (const auto& c : colors) EXPECT_EQ(CssColor(c.text), c.color) << c.text;

  // The selector and braces, the comment, !important, the entry with no colon and the entry with
  // no name are all dropped. Semicolons inside quotes and inside url() stay, which leaves four
  // declarations.
  const auto decls = CssDeclarations("p { color: red ; /* note; */ font-family:'A;B', serif; margin:0 !important;"
                                     " broken; :x; background:url(a;b.png) }");
  ASSERT_EQ(decls.size(), 4u);
  EXPECT_EQ(decls[0].Name, "color");
  EXPECT_EQ(decls[0].Value, "red");
  EXPECT_EQ(decls[1].Value, "'A;B', serif");
  EXPECT_EQ(decls[2].Value, "0");
  EXPECT_EQ(decls[3].Value, "url(a;b.png)");

  // The family comes back without quotes and without the fallback list. A lone weight and a lone
  // size each give no result.
  std::optional<TVoCssFont> f = CssFontShorthand("italic bold 12pt/150% \"Times New Roman\", serif");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Italic, true);
  EXPECT_EQ(f->Bold, true);
  EXPECT_EQ(f->Size, "12pt");
  EXPECT_EQ(f->LineHeight, "150%");
  EXPECT_EQ(f->Family, "Times New Roman");
  EXPECT_FALSE(CssFontShorthand("bold"));
  EXPECT_FALSE(CssFontShorthand("12pt"));
}

TEST_F(CssInput, DeclarationsIntoCodes) {
  // Sizes are in hundredths of a point: 10.5pt and 14px both give 1050, and 150% and large give
  // 1800. Weight 300 puts bold in the mask but off. margin:10pt 20pt expands to 200 for top and
  // bottom and 400 for the sides. font:italic 12pt Arial gives mask 259, so bold and small caps
  // are switched off and only italic is on. A zero size, a line height in points, an unknown
  // property, a bad colour and an unknown size keyword store nothing.
  struct Case {
    const char* css;
    const char* codes;
  };
  // Style bits: mask (6) and on (7). Bold 1, italic 2, underline 4, strike 8, super 16,
  // sub 32, hidden 64, uppercase 128, small caps 256, lowercase 512.
  const Case cases[] = {
      {"font-size:10.5pt", "3=1050 "},
      {"font-size:14px", "3=1050 "},
      {"font-size:150%", "3=1800 "},
      {"font-size:large", "3=1800 "},
      {"font-size:0pt", ""},
      {"font-weight:bold", "6=1 7=1 "},
      {"font-weight:300", "6=1 7=0 "},
      {"font-style:oblique", "6=2 7=2 "},
      {"text-decoration:underline line-through", "6=12 7=12 "},
      {"text-decoration:none", "6=12 7=0 "},
      {"vertical-align:super", "6=48 7=16 "},
      {"vertical-align:middle", "30=1 "},
      {"text-transform:lowercase", "6=640 7=512 "},
      {"visibility:hidden", "6=64 7=64 "},
      {"color:#FF0000", "8=255 "},
      {"color:rgb(0,0,255)", "8=16711680 "},
      {"background-color:yellow", "50=65535 "},
      {"background:url(x.png) #00FF00 no-repeat", "50=65280 "},
      {"text-align:justify", "29=3 "},
      {"text-align:sideways", ""},
      {"margin-left:1in;margin-right:36pt;margin-top:12px;margin-bottom:0.5cm", "17=1440 18=720 20=180 21=283 "},
      {"margin:10pt 20pt", "20=200 18=400 21=200 17=400 "},
      {"padding:1pt 2pt 3pt", "26=20 25=40 27=60 24=40 "},
      {"text-indent:-18pt", "19=-360 "},
      {"line-height:1.5", "22=150 "},
      {"line-height:120%", "22=120 "},
      {"line-height:14pt", ""},
      {"unknown-thing:12pt;color:bogus;font-size:huge", ""},
      {"font:italic 12pt Arial", "6=259 7=2 3=1200 1=0 "},
  };
  // A fresh style for each case keeps codes from leaking between cases; false makes ASet_CSS
  // replace the holder's content instead of merging into it.
  for (const auto& c : cases) {
    TVoTextStyle s(props);
    s.ASet_CSS(c.css, false);
    EXPECT_EQ(codes(s), c.codes) << c.css;
  }
}

TEST_F(CssInput, FontNamesBordersTabsAndMerge) {
  TVoTextStyle s(props);
  // The alignment is set before a merging call (true), so it must survive the CSS that follows.
  s.ASet(voat::Alignment, 2);
  s.ASet_CSS("font-family: \"Courier New\", monospace; border-left: 1.5pt double #0000FF; "
             "tabstop-right:72pt; tabstop-left:2in",
             true);
  EXPECT_EQ(s.AGetFontName(), u"Courier New");
  EXPECT_EQ(s.AGetDef(voat::Alignment, -1), 2);  // merged: kept
  TBorder b;
  ASSERT_TRUE(s.AGetBorder(b));
  EXPECT_TRUE(b.LineType.contains(TOneBorderType::BlLeft));
  EXPECT_FALSE(b.LineType.contains(TOneBorderType::BlTop));
  EXPECT_EQ(s.AGetBorderType(TOneBorderType::BlLeft), 2);
  // The CSS value 1.5pt double gives border type 2 and a width of 30 twips.
  EXPECT_EQ(s.AGetBorderWidth(TOneBorderType::BlLeft), 30);
  // CSS #0000FF is blue, which is stored as 0xFF0000 in BBGGRR order.
  EXPECT_EQ(props.GetColorTable(s.AGetBorderColor(TOneBorderType::BlLeft)), 0xFF0000u);
  EXPECT_EQ(s.TabstopCount(), 2);
  // Removing the only side that was set leaves no border at all, so AGetBorder reports false.
  s.ASet_CSS("border-left:none", true);
  EXPECT_FALSE(s.AGetBorder(b));
  // One side set over a border given for all sides: the other sides keep theirs.
  TBorder all;
  all.LineType.include(TOneBorderType::BlLeft);
  all.LineType.include(TOneBorderType::BlTop);
  // With UseAllBorder every listed side shares AllBorderType and AllBorderWidth. Setting the top
  // side through CSS must split them: the left side keeps 2 and 40, while the top gets type 1 and
  // 1pt = 20 twips.
  all.UseAllBorder = true;
  all.AllBorderType = 2;
  all.AllBorderWidth = 40;
  s.ASetBorder(all);
  s.ASet_CSS("border-top:1pt solid", true);
  EXPECT_EQ(s.AGetBorderType(TOneBorderType::BlLeft), 2);
  EXPECT_EQ(s.AGetBorderWidth(TOneBorderType::BlLeft), 40);
  EXPECT_EQ(s.AGetBorderType(TOneBorderType::BlTop), 1);
  EXPECT_EQ(s.AGetBorderWidth(TOneBorderType::BlTop), 20);
  s.ASet_CSS("color:red", false);  // not merged: everything else goes, tabs too
  EXPECT_EQ(codes(s), "8=255 ");
  EXPECT_EQ(s.TabstopCount(), 0);
}

TEST_F(CssInput, WhatAGetCssWritesReadsBack) {
  TVoTextStyle s(props);
  s.ASetFontName(u"Times New Roman");
  s.ASet(voat::CharFontSize, 1150);
  s.ASetAddCharStyle(styleBit(afsBold) | styleBit(afsUnderline) | styleBit(afsSmallCaps) | styleBit(afsSuper));
  s.ASetDelCharStyle(styleBit(afsItalic) | styleBit(afsStrikeOut));
  s.ASetColor(voat::CharColor, 0x336699);
  s.ASetColor(voat::BGColor, 0xEEEEEE);
  s.ASet(voat::Alignment, 1);
  s.ASet(voat::IndentLeft, 1440);
  s.ASet(voat::IndentRight, 300);
  s.ASet(voat::IndentFirst, -360);
  s.ASet(voat::SpaceBefore, 120);
  s.ASet(voat::SpaceAfter, 250);
  s.ASet(voat::LineHeight, 115);
  s.ASet(voat::PaddingTop, 40);
  TBorder border;
  border.LineType.include(TOneBorderType::BlTop);
  border.LineType.include(TOneBorderType::BLBottom);
  border.BorderType = {0, 1, 0, 2};
  border.BorderWidth = {0, 20, 0, 60};
  border.BorderColor = {0, props.AddColor(0x0000FF), 0, 0};
  s.ASetBorder(border);
  s.TabstopAdd(720, TTabKind::tkCenter);
  s.TabstopAdd(4000, TTabKind::tkDecimal);

  for (bool px : {false, true}) {
    const std::string css = s.AGet_CSS(true, true, true, true, false, false, 0, px);
    TVoTextStyle back(props);
    back.ASet_CSS(css, false);
    // Pixels are coarser than twips: compare what the two write.
    EXPECT_EQ(back.AGet_CSS(true, true, true, true, false, false, 0, px), css) << css;
    // Only the twip pass checks exact values: 250 twips is 16.67 pixels, which a pixel value
    // cannot hold.
    if (!px) {
      EXPECT_EQ(back.AGetDef(voat::IndentLeft, 0), 1440);
      EXPECT_EQ(back.AGetDef(voat::SpaceAfter, 0), 250);
      EXPECT_EQ(back.AGetDef(voat::CharFontSize, 0), 1150);
    }
  }
  // Into a second properties object: names and colours travel, not indices.
  TVoRTFProps other;
  other.Init(u"Courier");
  // This colour takes the first free palette entry, so an index copied over from props would name
  // 0x123456 here instead of 0x336699.
  other.AddColor(0x123456);
  TVoTextStyle t(other);
  t.ASet_CSS(s.AGet_CSS(true, false, false, false, false, false), false);
  EXPECT_EQ(t.AGetFontName(), u"Times New Roman");
  EXPECT_EQ(t.AGetColor(voat::CharColor), 0x336699u);
}

TEST_F(CssInput, HtmlTagParameters) {
  // Parameter names match regardless of case ("ALIGN" is found as "align", "bgcolor" as
  // "BgColor").
  const TVoHTMLTagParamList tag{{"ALIGN", "Center"}, {"bgcolor", "#FFCC00"}, {"color", "ff0000"},
                                {"size", "5"},       {"rel", "+9"},        {"face", "Verdana, Arial"},
                                {"width", "120"},    {"cellpadding", "3pt"}, {"valign", "bottom"},
                                {"style", "font-weight:bold"}, {"bad", "#xyz"}, {"lang", "1031"}};
  struct Case {
    int code;
    const char* param;
    bool ok;
    int value;  // own value after the call (colours: the colour itself)
  };
  // Traced values: width 120 is read as pixels, giving 1800 twips. Cellpadding 3pt gives 60 twips.
  // A bad colour, a missing parameter, and a parameter that cannot fill the code (face for
  // alignment) all return false and store nothing.
  const Case cases[] = {
      {voat::Alignment, "align", true, 1},
      {voat::BGColor, "BgColor", true, 0x00CCFF},
      {voat::CharColor, "color", true, 0x0000FF},  // without "#": read as colour text
      {voat::CharFontSize, "size", true, 1800},
      {voat::CharFontSize, "rel", true, 3600},
      {voat::IndentLeft, "width", true, 1800},
      {voat::PaddingLeft, "cellpadding", true, 60},
      {voat::VertAlignment, "valign", true, 2},
      {voat::TextLanguage, "lang", true, 1031},
      {voat::CharColor, "bad", false, 0},
      {voat::IndentLeft, "missing", false, 0},
      {voat::Alignment, "face", false, 0},
  };
  for (const auto& c : cases) {
    TVoTextStyle s(props);
    EXPECT_EQ(s.ASetFromHTMLTag(c.code, tag, c.param), c.ok) << c.param;
    int v = 0;
    // AGet reports false when nothing was stored, so its result matches the ok flag in every case.
    EXPECT_EQ(s.AGet(c.code, v), c.ok) << c.param;
    if (attrCodeKind(c.code) == TVoExpectedValueForCode::voexCOLOR && c.ok) v = static_cast<int>(props.GetColorTable(v));
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.param;
    }
  }
  TVoTextStyle f(props);
  // Of the list "Verdana, Arial", only the first name is stored as the font.
  EXPECT_TRUE(f.ASetFromHTMLTag(voat::CharFont, tag, "face"));
  EXPECT_EQ(f.AGetFontName(), u"Verdana");
  // Code 0 with the style parameter reads the value as CSS, which switches bold on.
  EXPECT_TRUE(f.ASetFromHTMLTag(0, tag, "style"));
  EXPECT_EQ(f.AGetCharStyle(styleBit(afsBold)), TThreeState::tsTRUE);
}

}  // namespace
}  // namespace folion::wp
