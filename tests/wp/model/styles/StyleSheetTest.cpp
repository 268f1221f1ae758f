/*
 * Tests the text sheet format of the paragraph and numbering style collections. GetVoCSS writes
 * "name=key:value;" lines separated by CRLF, and SetVoCSS reads them back, either replacing the
 * collection or merging into it. The cases cover exact round trips, base names resolved after the
 * whole sheet is read, cut cycles, and paragraphs re-linked by name through the
 * FEnumDocumentHolders hook. They also cover merge user masks, lock modes, file input and output,
 * the CSS reader hook and OverwritePar. fillSample builds the sample that several cases start
 * from.
 */
#include "StyleFixture.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace folion::wp::test {
namespace {

using StyleSheet = StyleTest;

// The sample holds a default style with an indent and a tab stop, and a style with two lock flags,
// a base and a next-style name. It also holds a name with a non-ASCII letter and an empty name.
void fillSample(TVoRTFStyleCollection& styles) {
  TVoRTFStyleElement* normal = styles.Add(u"Normal");
  normal->SetIsDefault(true);
  normal->TextStyle().ASet(voat::IndentLeft, 120);
  normal->TextStyle().TabstopAdd(1440, TTabKind::tkLeft);
  TVoRTFStyleElement* heading = styles.Add(u"heading 1");
  heading->FLock.include(TVoRTFStyleElementLock::voClearDoesNotDelete);
  heading->FLock.include(TVoRTFStyleElementLock::voLoadDoesNotOverride);
  // The base is stored as an id. The expected sheet text below shows it written by name, as
  // Style:'Normal'.
  styles.SetBaseStyle(heading->TextStyle(), normal->FStyleID);
  heading->SetNextStyleName(u"Normal");
  TVoRTFStyleElement* umlaut = styles.Add(u"\u00DCberschrift 1");
  umlaut->TextStyle().ASet(voat::IndentFirst, -200);
  styles.Add(u"");  // unnamed: not written
}

TEST_F(StyleSheet, ParagraphStylesRoundTrip) {
  fillSample(styles);
  const std::string sheet = styles.GetVoCSS();
  // No empty line may appear, so the unnamed style leaves no gap, and the sheet must not end with
  // a line break.
  EXPECT_EQ(sheet.find("\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(sheet.starts_with("Normal=Default:1;")) << sheet;
  EXPECT_NE(sheet.find("heading 1=NoClear:1;NoOverride:1;Style:'Normal';Next:'Normal';"), std::string::npos) << sheet;
  EXPECT_NE(sheet.back(), '\n');

  TVoRTFStyleCollection copy(props);
  // A fresh collection read without merging must reproduce the text byte for byte, including the
  // non-ASCII name.
  copy.SetVoCSS(sheet, false);
  EXPECT_EQ(copy.GetVoCSS(), sheet);
  // Read once more into the shared collection: identical text.
  styles.SetVoCSS(sheet, false);
  EXPECT_EQ(styles.GetVoCSS(), sheet);
  // The Default flag survives the second reading.
  EXPECT_TRUE(styles.GetStyle(u"Normal")->IsDefault());
}

TEST_F(StyleSheet, BaseDefinedAfterItsDerivedStyleResolves) {
  // Child names Parent before Parent's line is read, so base names can only be resolved once the
  // whole sheet is in. Child then carries Parent's id in FStyle.
  styles.SetVoCSS("Child=Style:'Parent';IndentLeft:5;\r\nParent=IndentLeft:7;", false);
  EXPECT_EQ(styles.GetStyle(u"Child")->TextStyle().FStyle, styles.GetID(u"Parent"));
  // Once its base is found, Child holds no voatInternal182 attribute.
  EXPECT_FALSE(styles.GetStyle(u"Child")->TextStyle().AHasAttrib(voatInternal182));
  // Reading without merging replaces the earlier sheet, so only Orphan remains afterwards.
  styles.SetVoCSS("Orphan=Style:'Nowhere';", false);
  // A base name that matches no style leaves FStyle at 0, which means no base.
  EXPECT_EQ(styles.GetStyle(u"Orphan")->TextStyle().FStyle, 0);
  EXPECT_EQ(styles.GetVoCSS(), "Orphan=");  // a pending name is never written
}

TEST_F(StyleSheet, CyclicSheetsAreCut) {
  styles.SetVoCSS("A=Style:'B';\r\nB=Style:'A';\r\nC=Style:'C';", false);
  TVoTextStyle& a = styles.GetStyle(u"A")->TextStyle();
  TVoTextStyle& b = styles.GetStyle(u"B")->TextStyle();
  // A and B name each other, so at least one side must be cut. Which side is not fixed, so the
  // check accepts either.
  EXPECT_TRUE(a.FStyle == 0 || b.FStyle == 0);
  // A style naming itself as its base ends with no base.
  EXPECT_EQ(styles.GetStyle(u"C")->TextStyle().FStyle, 0);
  EXPECT_EQ(styles.CheckStyleIntegrity(nullptr, styles.GetID(u"A")), TWCheckStyleIntegrityResult::voStyleOk);
}

TEST_F(StyleSheet, ParagraphsKeepTheirStyleByName) {
  fillSample(styles);
  TParagraph* p = block.Add();
  TParagraph* q = block.Add();
  TParagraph* r = block.Add();
  p->ASetBaseStyle(styles.GetID(u"heading 1"));
  q->ASetBaseStyle(styles.GetID(u"heading 1"));
  r->ASetBaseStyle(styles.GetID(u"Normal"));
  // The hook lets the collection visit every paragraph of the block. Through it, SetVoCSS can map
  // each paragraph's FStyle id to the style of the same name after the reload.
  styles.FEnumDocumentHolders = [&](const std::function<void(TVoTextStyle&)>& visit) {
    for (TParagraph* x = block.FirstPar(); x; x = x->Next()) visit(*x);
  };
  // The reload lists the styles in a new order with an extra one first. Each paragraph must still
  // point to the style with its old name.
  styles.SetVoCSS("Extra=\r\nNormal=\r\nheading 1=", false);
  EXPECT_EQ(styles.GetStyleName(p->FStyle), u"heading 1");
  EXPECT_EQ(styles.GetStyleName(q->FStyle), u"heading 1");
  EXPECT_EQ(styles.GetStyleName(r->FStyle), u"Normal");
  // heading 1 is gone after this reading, so p's base falls back to 0.
  styles.SetVoCSS("Other=", false);
  EXPECT_EQ(p->FStyle, 0);
  // The two loads together must cause at least two reformat calls on the attached
  // RecordingDocument.
  EXPECT_GE(doc.reformats, 2);
}

TEST_F(StyleSheet, MergeClearsTheStyleAndAddsUsers) {
  // The second argument is the user mask stored in FUsedBy.
  TVoRTFStyleElement* e = styles.Add(u"Normal", 0x1);
  e->TextStyle().ASet(voat::IndentLeft, 10);
  styles.Add(u"Kept");
  // This is a merge with user mask 0x4. Normal keeps its element object, loses its old attributes,
  // takes IndentFirst from the line, and its mask becomes 0x1 | 0x4 = 0x5. Kept survives because
  // merging does not clear the collection, and New gets 0x4.
  styles.SetVoCSS("Normal=IndentFirst:3;\r\nNew=", true, 0x4);
  EXPECT_EQ(styles.GetStyle(u"Normal"), e);
  EXPECT_FALSE(e->TextStyle().AHasAttrib(voat::IndentLeft));
  EXPECT_EQ(e->TextStyle().AGetDef(voat::IndentFirst, 0), 3);
  EXPECT_EQ(e->FUsedBy, 0x5u);
  EXPECT_NE(styles.GetStyle(u"Kept"), nullptr);
  EXPECT_EQ(styles.GetStyle(u"New")->FUsedBy, 0x4u);
}

TEST_F(StyleSheet, NumberingStylesRoundTripWithTemplatesAndText) {
  // NewOutlineGroup fills all nine slots, one numbering style per level. The lookup below shows
  // that levels[0] is the group's level 1.
  std::array<TVoRTFNumberingStyle*, 9> levels{};
  numbers.NewOutlineGroup({}, levels, 0);
  // The text mixes a non-ASCII sign, a {1} placeholder and double quotes, and all of them must
  // survive the round trip.
  levels[0]->SetNumberText(u"\u00A7{1}-\"x\"");
  TVoRTFNumberingStyle* simple = numbers.Add(static_cast<int>(400));
  simple->SetStyle(TVoNumberStyle::vo_lg_a);
  simple->SetTextB(u"\u00BB");
  simple->SetTextA(u"]");
  const std::string sheet = numbers.GetVoCSS();
  // The alphabetic style given to id 400 is written as NumberMode:4 under the key NumSty_400.
  EXPECT_NE(sheet.find("NumSty_400=NumberMode:4;"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("OutSty"), std::string::npos);

  TVoRTFNumberStyleCollection copy(props);
  copy.SetVoCSS(sheet, false);
  EXPECT_EQ(copy.GetVoCSS(), sheet);
  TVoRTFNumberingStyle* level1 = copy.FindNumberStyle(levels[0]->FStyleID, 1);
  ASSERT_NE(level1, nullptr);
  EXPECT_EQ(level1->NumberText(), u"\u00A7{1}-\"x\"");
  EXPECT_EQ(level1->FGroup, levels[0]->FGroup);
  EXPECT_EQ(level1->FLevelInGroup, 1);

  // Merge replaces an existing numbering style's attributes.
  copy.SetVoCSS("NumSty_400=NumberMode:1;", true);
  EXPECT_EQ(static_cast<TVoRTFNumberingStyle*>(copy.GetStyle(400))->Style(), TVoNumberStyle::vo_1);
  // TextA was "]", but the merged line does not name it, so after the merge it is empty rather
  // than kept.
  EXPECT_TRUE(static_cast<TVoRTFNumberingStyle*>(copy.GetStyle(400))->TextA().empty());
}

TEST_F(StyleSheet, BadNumberingLineChangesNothing) {
  const std::string before = numbers.GetVoCSS();
  // The first line is acceptable and the second makes SetVoCSS throw. The reading is all or
  // nothing: neither the sheet nor id 700 changes.
  EXPECT_THROW(numbers.SetVoCSS("NumSty_700=NumberMode:1;\r\nHeading=NumberMode:2;", false), EVoError);
  EXPECT_EQ(numbers.GetVoCSS(), before);
  EXPECT_EQ(numbers.GetStyle(700), nullptr);
}

TEST_F(StyleSheet, LockedCollectionKeepsStylesOnLoad) {
  styles.Add(u"Keep");
  // With voNeverClearStyles set, a non-merging reading adds styles instead of replacing the
  // existing ones.
  styles.FLockMode.include(TVoRTFStyleCollectionLockMode::voNeverClearStyles);
  styles.SetVoCSS("Added=", false);
  EXPECT_NE(styles.GetStyle(u"Keep"), nullptr);
  EXPECT_NE(styles.GetStyle(u"Added"), nullptr);
}

TEST_F(StyleSheet, FilesRoundTrip) {
  fillSample(styles);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("folion_styles_" + std::to_string(::getpid()) + ".txt");
  styles.SaveToFile(file.string());
  TVoRTFStyleCollection copy(props);
  copy.LoadFromFile(file.string(), false);
  EXPECT_EQ(copy.GetVoCSS(), styles.GetVoCSS());
  std::filesystem::remove(file);
  // Loading a file that no longer exists throws EVoError.
  EXPECT_THROW(copy.LoadFromFile(file.string(), false), EVoError);
  EXPECT_NE(copy.GetStyle(u"Normal"), nullptr);  // a failed load changes nothing
}

TEST_F(StyleSheet, CssFormsAndTheReaderSeam) {
  TVoRTFStyleElement* e = styles.Add(u"Body Text");
  e->TextStyle().ASet(voat::IndentLeft, 1440);
  const std::string css = styles.GetCSS();
  // GetCSS writes the space in the name as an underscore and puts the whole sheet on one line.
  EXPECT_TRUE(css.starts_with("Body_Text{")) << css;
  EXPECT_TRUE(css.ends_with("}")) << css;
  EXPECT_EQ(css.find('\n'), std::string::npos);
  try {
    // Until a reader is registered, SetCSS throws with this fixed message.
    styles.SetCSS("p{}", false);
    FAIL() << "no exception";
  } catch (const EVoError& err) {
    EXPECT_STREQ(err.what(), "CSS Support requires unit VoIOCSS.");
  }
  bool clearFirst = false;
  // A registered reader receives every SetCSS call. SetCSS passes the merge flag inverted as
  // clear, so false here must arrive as true.
  TVoRTFStyleCollection::RegisterCSSReader(
      [&](TVoRTFStyleCollection& target, std::string_view text, bool clear, std::uint32_t, bool) {
        EXPECT_EQ(&target, &styles);
        EXPECT_EQ(text, "p{}");
        clearFirst = clear;
      });
  styles.SetCSS("p{}", false);
  EXPECT_TRUE(clearFirst);
  // An empty function unregisters the reader, so later tests see the default behaviour again.
  TVoRTFStyleCollection::RegisterCSSReader({});
}

TEST_F(StyleSheet, OverwriteParRemovesTheStylesSettings) {
  TVoRTFStyleElement* e = styles.Add(u"Bold");
  e->TextStyle().ASet(voat::IndentLeft, 100);
  e->TextStyle().ASet(voat::CharFontSize, 2400);
  TParagraph* p = block.Add();
  TParagraph* other = block.Add();
  // Both paragraphs get the same base, overrides and character run. other is then moved to base 0,
  // so only p still uses Bold.
  for (TParagraph* x : {p, other}) {
    x->ASetBaseStyle(e->FStyleID);
    x->ASet(voat::IndentLeft, 50);
    x->ASet(voat::IndentFirst, 7);
    TVoCharAttr ca;
    ca.Set(voat::CharFontSize, 2000);
    ca.Set(voat::CharFont, 0);
    x->Insert(0, u"ab", ca);
  }
  other->ASetBaseStyle(0);
  styles.FEnumDocumentHolders = [&](const std::function<void(TVoTextStyle&)>& visit) {
    for (TParagraph* x = block.FirstPar(); x; x = x->Next()) visit(*x);
  };
  // The result 1 counts only p. Attributes that Bold defines are removed from p and from its
  // character runs, while attributes Bold lacks are kept. other keeps everything.
  EXPECT_EQ(e->OverwritePar(true, true), 1);
  EXPECT_FALSE(p->AHasAttrib(voat::IndentLeft));
  EXPECT_EQ(p->AGetDef(voat::IndentFirst, 0), 7);
  TVoCharAttr after;
  ASSERT_TRUE(p->GetCharAttrAt(1, after));
  EXPECT_FALSE(after.Has(voat::CharFontSize));
  EXPECT_TRUE(after.Has(voat::CharFont));
  EXPECT_TRUE(other->AHasAttrib(voat::IndentLeft));
}

}  // namespace
}  // namespace folion::wp::test
