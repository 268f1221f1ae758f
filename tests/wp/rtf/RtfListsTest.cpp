// List tables read into numbering: the level and paragraph words, override restarts, styles
// that carry a list, and the list form this system's writer produces.

#include "wp/rtf/RtfReader.h"

#include "RtfMutations.h"
#include "RtfTestUtil.h"
#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberText.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

std::string wrap(std::string_view body) { return "{\\rtf1\\ansi " + std::string(body) + "}"; }

std::string dumpOf(const std::string& rtf) { return rtftest::loadedDocumentDump(rtf, ""); }

// A read with its own numbering and paragraph style collections; number texts after a
// renumbering pass.
struct Read {
  TVoRTFProps props;
  std::unique_ptr<TVoRTFNumberStyleCollection> numbers;
  std::unique_ptr<TVoRTFStyleCollection> styles;
  TVoRTFLoadResult r;
  std::vector<TParagraph*> ps;
  explicit Read(const std::string& rtf, const std::function<void(TVoRTFReaderOptions&)>& tweak = {}) {
    props.Init();
    numbers = std::make_unique<TVoRTFNumberStyleCollection>(props);
    styles = std::make_unique<TVoRTFStyleCollection>(props);
    props.SetNumStyles(numbers.get());
    props.SetParStyles(styles.get());
    TVoRTFReader reader(props, styles.get());
    if (tweak) tweak(reader.Options());
    r = reader.Parse(rtf);
    for (TParagraph* p = r.Body.get(); p; p = p->NextPar()) ps.push_back(p);
    RenumberText(*numbers, r.Body.get(), nullptr);
  }
  std::string text(std::size_t i) const {
    TVoTextStyle* ns = nullptr;
    return platform::utf16ToUtf8(GetNumberText(*numbers, *ps.at(i), ns, false));
  }
  TVoRTFNumberingStyle* style(std::size_t i) const {
    int level = 0;
    bool skip = false;
    return numbers->FindParNumberStyle(*ps.at(i), level, skip);
  }
};

// One list of one level with the given level words, used by one paragraph.
std::string oneLevel(std::string_view levelWords, std::string_view parWords = {}) {
  return wrap("{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}{\\colortbl;\\red255\\green0\\blue0;}"
              "{\\*\\listtable{\\list\\listtemplateid9{\\listlevel" + std::string(levelWords) +
              "}\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
              "\\pard\\ls1" + std::string(parWords) + " item\\par");
}

TEST(RtfLists, LevelAndParagraphWords) {
  const std::string dec = "\\levelnfc0{\\leveltext\\'02\\'00.;}";
  struct Case {
    std::string rtf;
    std::string has;     // a fragment of the dump
    std::string hasNot;  // and one that must not be there
  } cases[] = {
      {oneLevel("\\levelnfc4\\levellegal1{\\leveltext\\'02\\'00.;}"), "NumberMode=5 NumberTEXTA=\".\" NumberFLAGS=4", ""},
      {oneLevel(dec + "\\levelfollow1"), "NumberMode=1 NumberTEXTA=\". \"", ""},
      {oneLevel("\\levelnfc22{\\leveltext\\'02\\'00.;}"), "NumberMode=23 NumberTEXTA=\".\"", ""},
      {oneLevel(dec + "\\levelfollow2"), "NumberMode=1 NumberTEXTA=\".\"", "NumberTEXTA=\". \""},
      // the writer's "\levelprev1": the level text already holds what it would add
      {oneLevel(dec + "\\levelprev1\\levelprevspace1"), "NumberMode=1 NumberTEXTA=\".\"", "NumberFLAGS"},
      {oneLevel(dec + "\\levelnorestart1\\levelpicture3\\levelold1\\levelid7"), "NumberMode=1 NumberTEXTA=\".\"", ""},
      // a bullet keeps its character; a Symbol bullet arrives as U+F0B7
      {oneLevel("\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f1"), "CharFont=\"Symbol\" NumberMode=24 NumberTEXTB=\"·\"", ""},
      {oneLevel(dec + "\\fs22\\cf1"), "CharFontSize=1100 CharColor=#ff0000 NumberMode=1", ""},
      // paragraph words the writer puts after "\ls"
      {oneLevel(dec, "\\pnlvlcont"), "NumberStyle=", ""},
      {oneLevel(dec, "\\pnlvlcont"), "NumberFLAGS=2048", ""},
      {oneLevel(dec, "\\pnstart4"), "NumberStart=4", ""},
      // old-style numbering: the format words, font, size and flags of a "\pn" group
      {wrap("{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\pard{\\*\\pn\\pnlvlbody\\pnord\\pnf1\\pnfs24\\pnprev{\\pntxta .}}"
            " a\\par"),
       "CharFont=\"Symbol\" CharFontSize=1200 NumberMode=6 NumberTEXTA=\".\" NumberFLAGS=2", ""},
      {wrap("\\pard{\\*\\pn\\pnlvlblt\\pnlvlcont{\\pntxtb \\'b7}} a\\par"), "NumberFLAGS=2048", ""},
      {wrap("\\pard{\\*\\pn\\pncnum\\pnstart3} a\\par"), "NumberMode=19 Number_STARTAT=3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    const std::string d = dumpOf(c.rtf);
    EXPECT_NE(d.find(c.has), std::string::npos) << d;
    if (!c.hasNot.empty()) {
      EXPECT_EQ(d.find(c.hasNot), std::string::npos);
    }
  }
}

// Two lists: an override of the first restarts it, one with a format of its own starts at its
// own value in its own format.
constexpr const char* kOverrides =
    "{\\*\\listtable"
    "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}}\\listid1}"
    "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid2}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}"
    "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat1}\\ls3}"
    "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverrideformat\\listoverridestartat"
    "{\\listlevel\\levelnfc2\\levelstartat3{\\leveltext\\'02\\'00);}}}\\ls4}"
    "{\\listoverride\\listid1\\listoverridecount2{\\lfolevel}{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls5}}";

TEST(RtfLists, OverridesRestartTheirList) {
  Read l(wrap(std::string(kOverrides) +
              "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls2 dot\\par\\pard\\ls3 c\\par\\pard\\ls3 d\\par"
              "\\pard\\ls4 e\\par\\pard\\ls4 f\\par\\pard\\ls5 g\\par\\pard\\ls5\\ilvl1 h\\par\\pard\\ls5\\ilvl1 i\\par"));
  ASSERT_EQ(l.ps.size(), 10u);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < l.ps.size(); ++i) texts.push_back(l.text(i));
  EXPECT_EQ(texts, (std::vector<std::string>{"1.", "2.", "•", "1.", "2.", "iii)", "iv)", "1.", "e)", "f)"}));
  // A start-at override shares the list's styles; only its first paragraph carries the start.
  EXPECT_EQ(l.style(3), l.style(0));
  EXPECT_EQ(l.ps[3]->AGetDef(voat::NumberStart, 0), 1);
  EXPECT_FALSE(l.ps[4]->AHasAttrib(voat::NumberStart));
  // A format override is a group of its own; its other levels follow the list.
  ASSERT_NE(l.style(5), nullptr);
  EXPECT_NE(l.style(5)->Group(), l.style(0)->Group());
  EXPECT_EQ(l.style(5)->Style(), TVoNumberStyle::vo_i);
  EXPECT_EQ(l.ps[5]->AGetDef(voat::NumberStart, 0), 3);
  // The second "\lfolevel" is level 2.
  EXPECT_FALSE(l.ps[7]->AHasAttrib(voat::NumberStart));
  EXPECT_EQ(l.ps[8]->AGetDef(voat::NumberStart, 0), 5);
}

TEST(RtfLists, ListsThatRestartInEachSection) {
  struct Case {
    const char* listWord;
    std::vector<std::string> texts;
  } cases[] = {{"\\listrestarthdn1", {"1.", "2.", "1.", "2."}}, {"\\listrestarthdn0", {"1.", "2.", "3.", "4."}}};
  for (const Case& c : cases) {
    Read l(wrap("{\\*\\listtable{\\list\\listsimple1" + std::string(c.listWord) +
                "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid1}}"
                "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\sect\\pard\\ls1 c\\par\\pard\\ls1 d\\par"));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < l.ps.size(); ++i) texts.push_back(l.text(i));
    EXPECT_EQ(texts, c.texts) << c.listWord;
  }
}

TEST(RtfLists, LevelsThatCountOnAcrossHigherLevels) {
  struct Case {
    const char* levelWord;
    std::vector<std::string> texts;
  } cases[] = {{"\\levelnorestart1", {"1.", "a)", "b)", "2.", "c)", "", "d)"}},
               {"\\levelnorestart0", {"1.", "a)", "b)", "2.", "a)", "", "b)"}}};
  for (const Case& c : cases) {
    Read l(wrap("{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc4" +
                std::string(c.levelWord) + "{\\leveltext\\'02\\'01);}}\\listid1}}"
                "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1\\ilvl1 c\\par\\pard\\ls1 d\\par"
                "\\pard\\ls1\\ilvl1 e\\par\\pard\\ls1\\ilvl1\\pnlvlcont more\\par\\pard\\ls1\\ilvl1 f\\par"));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < l.ps.size(); ++i) texts.push_back(l.text(i));
    EXPECT_EQ(texts, c.texts) << c.levelWord;
  }
}

TEST(RtfLists, OldStyleLevelsFormOneOutline) {
  const std::string one = "\\pard{\\*\\pn\\pnlvl1\\pnucrm\\pnindent720{\\pntxta .}}";
  const std::string two = "\\pard{\\*\\pn\\pnlvl2\\pnucltr\\pnprev{\\pntxta .}}";
  Read l(wrap(one + " a\\par" + two + " b\\par" + two + " c\\par" + one + " d\\par" + two + " e\\par"));
  ASSERT_EQ(l.ps.size(), 5u);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < l.ps.size(); ++i) texts.push_back(l.text(i));
  EXPECT_EQ(texts, (std::vector<std::string>{"I.", "I.A.", "I.B.", "II.", "II.A."}));
  ASSERT_NE(l.style(1), nullptr);
  EXPECT_EQ(l.style(1)->Group(), l.style(0)->Group());
  EXPECT_EQ(l.style(0)->Indent(), 720);
  EXPECT_EQ(l.ps[1]->AGetDef(voat::NumberLevel, 0), 2);
}

TEST(RtfLists, SectionLevelsDefineTheOldStyleOutline) {
  // The section's "\pnseclvl" groups define the levels; paragraphs name only their level.
  const std::string sec = "\\sectd{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720{\\pntxta .}}"
                          "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720{\\pntxta )}}";
  const std::string pars = "\\pard{\\*\\pn\\pnlvl1\\pndec} a\\par\\pard{\\*\\pn\\pnlvl2\\pndec} b\\par";
  Read l(wrap(sec + pars));
  ASSERT_EQ(l.ps.size(), 2u);
  EXPECT_EQ(l.text(0), "I.");
  EXPECT_EQ(l.text(1), "A)");
  ASSERT_NE(l.style(1), nullptr);
  EXPECT_EQ(l.style(1)->Group(), l.style(0)->Group());
  // Skipped as a whole when old-style outline definitions are not wanted: the paragraphs' own
  // groups define the levels.
  Read skipped(wrap(sec + pars), [](TVoRTFReaderOptions& o) { o.IgnoreOldStyleListTable = true; });
  EXPECT_EQ(skipped.text(0), "1");
}

TEST(RtfLists, HostileOverridesAreBounded) {
  std::string lfo;
  for (int i = 0; i < 12; ++i)
    lfo += "{\\lfolevel\\listoverrideformat\\listoverridestartat\\levelstartat99999999999"
           "{\\listlevel\\levelfollow-3{\\leveltext\\'ff\\'08;}}{\\listlevel\\levelnfc2}}";
  Read l(wrap("{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
              "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount-5" + lfo + "\\ls1}"
              "{\\listoverride\\listid77{\\lfolevel\\listoverridestartat}\\ls2}{\\lfolevel}}"
              "{\\lfolevel\\listoverridestartat}\\pard\\ls1\\ilvl30 a\\par\\pard\\ls2 b\\par"));
  ASSERT_EQ(l.ps.size(), 2u);
  ASSERT_NE(l.style(0), nullptr);
  EXPECT_EQ(l.style(0)->LevelInGroup(), 9);  // nine overridden levels at most
  EXPECT_EQ(l.ps[0]->AGetDef(voat::NumberStart, 0), 0x7FFFFE);
  EXPECT_EQ(l.style(1), nullptr);  // its list does not exist
}

TEST(RtfLists, StylesWithAListNumberTheirParagraphs) {
  const std::string sheet = "{\\stylesheet{\\s0 Normal;}{\\s1\\ls1\\ilvl1\\sbasedon0 Numbered;}{\\s2\\ilvl3 Level only;}}";
  const std::string lists =
      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
      "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}";
  const std::string body = "\\pard\\s1 one\\par\\pard\\s1\\ls1\\ilvl1 two\\par\\pard\\s2 none\\par";
  // Other word processors write the style sheet first; this system's writer the list table.
  for (const std::string& head : {sheet + lists, lists + sheet}) {
    SCOPED_TRACE(head);
    Read l(wrap(head + body));
    ASSERT_EQ(l.ps.size(), 3u);
    const TVoTextStyle* numbered = l.styles->GetTextStyle(l.styles->FindStyleNr(u"Numbered"));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->AGetDef(voat::NumberLevel, 0), 2);
    ASSERT_NE(l.style(0), nullptr);
    EXPECT_EQ(numbered->AGetDef(voat::NumberStyle, 0), l.style(0)->FStyleID);
    EXPECT_EQ(l.style(0)->LevelInGroup(), 2);
    // The paragraph that repeats its style's list keeps none of it: the style numbers it.
    EXPECT_FALSE(l.ps[1]->AHasAttrib(voat::NumberStyle));
    EXPECT_EQ(l.style(1), l.style(0));
    EXPECT_EQ(l.text(0), "a)");
    EXPECT_EQ(l.text(1), "b)");
    EXPECT_EQ(l.style(2), nullptr);  // "\ilvl" alone names no list
  }
}

// What this system's writer produces for an outline group of two levels, a bullet style and
// paragraphs with a start value and a continuation: it reads back into the same styles.
TEST(RtfLists, WriterOutputReadsBack) {
  const std::string written =
      "{\\rtf1\\ansi\\deff0\\uc1\\ansicpg1252\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
      "{\\f1\\fnil\\fcharset2 Wingdings;}{\\f2\\fnil\\fcharset0 Segoe UI Emoji;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Quillet_5.1-PRM;}"
      "{\\*\\listtable"
      "{\\list\\listtemplateid1"
      "{\\listlevel\\leveljc0\\levelfollow0\\levelstartat1\\levelindent360\\levelspace0\\levelnfc1\\fi-360\\li360"
      "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\levelprev1}"
      "{\\listlevel\\leveljc0\\levelfollow0\\levelstartat1\\levelindent360\\levelspace0\\levelnfc0\\fi-360\\li720"
      "\\levelstartat3{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}\\fs20\\cf1\\levelprev1}"
      "\\listid1}"
      "{\\list\\listtemplateid2\\listsimple{\\listlevel\\leveljc0\\levelfollow0\\levelstartat1\\levelindent360"
      "\\levelspace0\\levelnfc23{\\leveltext\\'01l;}{\\levelnumbers;}\\f1\\levelprev1}\\listid2}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
      "\\pard\\plain\\ls1\\ilvl0\\li360\\fi-360 one\\par"
      "\\pard\\ls1\\ilvl1\\pnstart5\\li720\\fi-360 two\\par"
      "\\pard\\ls1\\ilvl1\\pnlvlcont\\li720\\fi-360 more\\par"
      "\\pard\\ls1\\ilvl1\\li720\\fi-360 three\\par"
      "\\pard\\ls2\\ilvl0 dot\\par}";
  Read l(written);
  ASSERT_EQ(l.ps.size(), 5u);
  const TVoRTFNumberingStyle* top = l.style(0);
  const TVoRTFNumberingStyle* sub = l.style(1);
  const TVoRTFNumberingStyle* dot = l.style(4);
  ASSERT_TRUE(top && sub && dot);
  EXPECT_EQ(sub->Group(), top->Group());
  EXPECT_EQ(top->Style(), TVoNumberStyle::vo_lg_i);
  EXPECT_EQ(top->TextA(), u".");
  EXPECT_EQ(top->Indent(), 360);
  EXPECT_EQ(top->TextStyle().AGetDef(voat::IndentLeft, 0), 360);
  EXPECT_FALSE(top->UsePrev());
  EXPECT_EQ(sub->NumberText(), u"{1}.{2}.");
  EXPECT_EQ(sub->TextStyle().AGetDef(voat::Number_STARTAT, 0), 3);  // the second "\levelstartat"
  EXPECT_EQ(sub->Size(), 10);
  EXPECT_TRUE(sub->TextStyle().AHasAttrib(voat::CharColor));
  EXPECT_EQ(dot->Style(), TVoNumberStyle::vo_bullet);
  EXPECT_EQ(dot->TextB(), u"l");
  EXPECT_EQ(dot->Font(), u"Wingdings");
  EXPECT_EQ(dot->Group(), 0);
  // Start value and continuation stay on their paragraphs.
  EXPECT_EQ(l.ps[1]->AGetDef(voat::NumberStart, 0), 5);
  EXPECT_EQ(l.text(1), "I.5.");
  EXPECT_EQ(l.text(2), "");
  EXPECT_EQ(l.text(3), "I.6.");
  EXPECT_EQ(l.text(4), "l");
}

TEST(RtfLists, MutatedListDocumentsLoad) {
  const std::string doc = wrap(
      "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}{\\stylesheet{\\s0 Normal;}{\\s1\\ls1\\ilvl1\\sbasedon0 N;}}" +
      std::string(kOverrides) +
      "\\pard\\s1 x\\par\\pard\\ls1\\ilvl1\\pnstart4 a\\par\\pard\\ls2\\pnlvlcont b\\par\\pard\\ls3 c\\par"
      "\\pard\\ls4 d\\par\\pard\\ls5\\ilvl1 e\\par\\pard{\\*\\pn\\pnlvl2\\pnucrm\\pnprev{\\pntxta .}} f\\par");
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    EXPECT_NO_THROW({
      Read l(rtftest::mutate(doc, seed));
      for (std::size_t i = 0; i < l.ps.size(); ++i) (void)l.text(i);
    });
  }
}

}  // namespace
}  // namespace folion::wp
