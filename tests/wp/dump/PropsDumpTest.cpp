/*
 * Tests the property dumps. Font, colour and string tables are sorted so that load order does not
 * show, styles name their base and next style, numbering shows group, level and texts, and
 * appendPropsSections writes only the sections the options leave on.
 */
#include "DumpFixture.h"

#include "wp/dump/PropsDump.h"
#include "wp/model/styles/NumberingStyle.h"

namespace folion::wp::test {
namespace {

TEST(PropsDump, TablesAreSortedSoThatLoadOrderDoesNotShow) {
  // Without style collections: their default outlines would add fonts and strings of their own.
  TVoRTFProps a, b;
  a.Init(u"Times New Roman");
  b.Init(u"Times New Roman");
  for (auto font : {u"Courier New", u"Arial"}) a.AddFontName(font);
  for (auto font : {u"Arial", u"Courier New"}) b.AddFontName(font);
  a.AddColor(0x123456);
  a.AddColor(0x654321);
  b.AddColor(0x654321);
  b.AddColor(0x123456);
  a.AStringToNumber(u"b");
  a.AStringToNumber(u"a");
  b.AStringToNumber(u"a");
  b.AStringToNumber(u"b");
  EXPECT_EQ(dump::dumpProps(a), dump::dumpProps(b));
  // The Init font joins the sorted font list. Colours are sorted by their shown text, so 0x654321
  // shown as #214365 comes before 0x123456 shown as #563412.
  EXPECT_EQ(dump::dumpProps(a),
            "fonts\n  \"Arial\"\n  \"Courier New\"\n  \"Times New Roman\"\n"
            "colours\n  #214365\n  #563412\n"
            "strings\n  \"a\"\n  \"b\"\n");
}

TEST(PropsDump, StylesShowBaseNextAndAttributesByName) {
  DumpModel m;
  TVoRTFStyleElement* normal = m.styles.Add(u"Normal");
  normal->TextStyle().ASet(voat::CharFont, m.props.AddFontName(u"Georgia"));
  TVoRTFStyleElement* heading = m.styles.Add(u"Heading");
  // The base is set by ID but dumped by name.
  m.styles.SetBaseStyle(heading->TextStyle(), normal->FStyleID);
  heading->SetNextStyleName(u"Normal");
  heading->TextStyle().ASet(voat::SpaceBefore, 240);
  EXPECT_EQ(dump::dumpStyles(m.styles),
            "styles\n"
            "  style \"Normal\" par\n"
            "    attr CharFont=\"Georgia\"\n"
            "  style \"Heading\" par\n"
            "    base \"Normal\"\n"
            "    next \"Normal\"\n"
            "    attr SpaceBefore=240\n");
}

TEST(PropsDump, NumberingShowsGroupsLevelsAndTexts) {
  DumpModel m;
  // Clearing removes the default outline styles, so the dump holds only the level added here.
  m.numbers.Clear();
  TVoRTFNumberingStyle* level = m.numbers.AddOutlineStyle(3, 2);
  level->SetTextB(u"(");
  const std::string text = dump::dumpNumbering(m.numbers);
  EXPECT_NE(text.find("group=3 level=2"), std::string::npos) << text;
  EXPECT_NE(text.find("NumberTEXTB=\"(\""), std::string::npos) << text;
}

TEST(PropsDump, SectionsFollowTheOptions) {
  DumpModel m;
  dump::DumpOptions o;
  // Properties and numbering are off while styles stay on; the model's empty style collection
  // gives only the "styles" heading.
  o.Props = false;
  o.Numbering = false;
  std::string out;
  dump::appendPropsSections(out, m.props, o);
  EXPECT_EQ(out, "styles\n");
}

}  // namespace
}  // namespace folion::wp::test
