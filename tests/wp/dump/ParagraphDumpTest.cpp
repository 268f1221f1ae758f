/*
 * Table-driven tests of dumpParagraphs on a DumpModel. Each Case builds paragraphs, picks the dump
 * options and gives the expected text, and the suite runs one named test per case. Further tests
 * check that the output repeats exactly, does not depend on the order in which fonts and colours
 * were interned, shows the loaded character set of an empty paragraph, and follows a child chain
 * only within its parent.
 */
#include "DumpFixture.h"

#include "wp/model/textobjects/TextObj.h"

#include <functional>
#include <memory>

namespace folion::wp::test {
namespace {

// Sets only runs, objects and paragraph attributes; all other options keep their defaults.
dump::DumpOptions only(bool runs, bool objects, bool attrs) {
  dump::DumpOptions o;
  o.Runs = runs;
  o.Objects = objects;
  o.ParAttrs = attrs;
  return o;
}

// Marks the object as one half of a pair, and as its opening or closing half through part.
std::unique_ptr<TVoTextObjEx> object(TVoTextObjType type, std::u16string name, TVoTextObjModeBit part) {
  auto o = std::make_unique<TVoTextObjEx>(type);
  o->SetName(std::move(name));
  o->IncludeMode(voobjUsedPairwise);
  o->IncludeMode(part);
  return o;
}

struct Case {
  const char* name;
  std::function<void(DumpModel&)> build;
  dump::DumpOptions options;
  const char* expected;
};

class ParagraphDumpCases : public ::testing::TestWithParam<Case> {};

// Each case builds into a fresh model, so cases never see each other's fonts, colours or styles.
TEST_P(ParagraphDumpCases, GivesTheExpectedText) {
  DumpModel m;
  GetParam().build(m);
  EXPECT_EQ(m.dump(GetParam().options), GetParam().expected);
}

const Case kCases[] = {
    {"PlainRun", [](DumpModel& m) { m.par(u"Hello"); }, {}, "par \"Hello\"\n  run 0+5 -\n"},
    {"RunsByMeaning",
     [](DumpModel& m) {
       // Bold passed as the "on" bits is shown as styles=+Bold.
       TParagraph* p = m.par(u"bold ", m.set(u"Times New Roman", 2400, styleBit(afsBold)));
       // Italic passed as the "off" bits is shown as -Italic; the colour 0x0000FF is shown as
       // #ff0000.
       p->Append(u"red", m.set(u"Arial", 0, 0, styleBit(afsItalic), 0x0000FF));
     },
     {},
     "par \"bold red\"\n"
     "  run 0+5 CharFont=\"Times New Roman\" CharFontSize=2400 styles=+Bold\n"
     "  run 5+3 CharFont=\"Arial\" styles=-Italic CharColor=#ff0000\n"},
    {"ControlAndInvisibleCharactersEscaped",
     [](DumpModel& m) { m.par(u"a\tb\"c\\d\x0b\u00a0\u00e4\u20ac\xd83d\xde00\xd800x\uf020"); },
     only(false, false, false),
     "par \"a\\tb\\\"c\\\\d\\x0b\\u{00a0}ä€😀\\u{d800}x\\u{f020}\"\n"},
    {"ParagraphAttributesInCodeOrder",
     [](DumpModel& m) {
       TParagraph* p = m.par(u"x");
       // Attributes are set in one order but shown in code order: styles, IndentLeft, Alignment,
       // BGColor.
       p->ASet(voat::Alignment, 1);
       p->ASet(voat::IndentLeft, 360);
       p->ASet(voat::BGColor, m.props.AddColor(0x00FF00));
       // With the mask covering bold and underline but only bold on, the dump shows
       // +Bold-Underline.
       p->ASet(voat::CharStyleMask, styleBit(afsBold) | styleBit(afsUnderline));
       p->ASet(voat::CharStyleON, styleBit(afsBold));
       p->prop.include(paprNewPage);
       p->prop.include(paprMustReformat);  // layout request: not shown
       p->TabstopAdd(720, TTabKind::tkLeft);
       p->TabstopAdd(4320, TTabKind::tkRight, TTabFill::tkDots);
     },
     only(false, false, true),
     "par \"x\"\n"
     "  flags NewPage\n"
     "  attr styles=+Bold-Underline IndentLeft=360 Alignment=1 BGColor=#00ff00\n"
     "  tabs 720:left 4320:right:dots\n"},
    {"TableTree",
     [](DumpModel& m) {
       TParagraph* before = m.par(u"before");
       // The table is created after "before"; the paragraph set after the table shows up as the
       // final top-level par.
       TParagraph* table = TParagraph::CreateTable(before);
       TParagraph* row = table->AppendNewRow(true);
       row->AppendNewCell(true)->SetText(u"a");
       TParagraph* b = row->AppendNewCell(true);
       b->SetText(u"b");
       // A child of cell b is indented one level below that cell.
       b->AppendChild()->SetText(u"b2");
       table->SetNextPar(std::make_unique<TParagraph>(m.props, &m.block));
     },
     only(false, false, true),
     "par \"before\"\n"
     "table \"\"\n"
     "  row \"\"\n"
     "    cell \"a\"\n"
     "    cell \"b\"\n"
     "      par \"b2\"\n"
     "par \"\"\n"},
    {"PairAcrossParagraphs",
     [](DumpModel& m) {
       TParagraph* a = m.par(u"see ");
       // The opening half sits at offset 4 in the first paragraph and the closing half at offset 4
       // in the next, so each shows its partner as ±1 paragraph at offset 4.
       auto open = object(TVoTextObjType::voobjHyperlink, u"", voobjIsOpening);
       open->SetSource(u"http://x.org/");
       a->AppendObject(std::move(open), 0, kObjectOpenChar);
       a->Append(u"here", 0);
       TParagraph* b = m.par(u"and ");
       b->AppendObject(object(TVoTextObjType::voobjHyperlink, u"", voobjIsClosing), 0, kObjectCloseChar);
       auto single = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjMergeField);
       single->SetName(u"NAME");
       // Appended without a character, the merge field shows as \x01 at offset 5 and has no pair.
       b->AppendObject(std::move(single), 0);
     },
     only(false, true, false),
     "par \"see \\x02here\"\n"
     "  obj 4 Hyperlink open source=\"http://x.org/\" pair=+1@4\n"
     "par \"and \\x03\\x01\"\n"
     "  obj 4 Hyperlink close pair=-1@4\n"
     "  obj 5 MergeField name=\"NAME\"\n"},
    {"UnmatchedOpening",
     [](DumpModel& m) {
       TParagraph* a = m.par(u"");
       // An opening half with no closing half gets pair=none.
       a->AppendObject(object(TVoTextObjType::voobjBookmark, u"bm", voobjIsOpening), 0, kObjectOpenChar);
     },
     only(false, true, false),
     "par \"\\x02\"\n  obj 0 Bookmark open name=\"bm\" pair=none\n"},
    {"StyleNameNotNumber",
     [](DumpModel& m) {
       m.styles.Add(u"Heading X");
       // The paragraph stores a style ID, but the dump names the style.
       m.par(u"h")->FStyle = m.styles.GetID(u"Heading X");
     },
     only(false, false, true),
     "par \"h\"\n  style \"Heading X\"\n"},
};

// Each instance is named after its Case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Dump, ParagraphDumpCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParagraphDump, SameModelTwiceGivesSameText) {
  DumpModel m;
  TParagraph* p = m.par(u"one ", m.set(u"Arial", 1000));
  p->Append(u"two", m.set(u"Courier New", 1200, styleBit(afsBold)));
  EXPECT_EQ(m.dump(), m.dump());
}

TEST(ParagraphDump, FontAndPaletteOrderDoNotShow) {
  // The same formatting interned in another order gets other font, colour and cache indices.
  DumpModel a, b;
  b.props.AddFontName(u"Courier New");
  b.props.AddColor(0x00FF00);
  b.set(u"Wingdings", 800);
  for (DumpModel* m : {&a, &b}) {
    TParagraph* p = m->par(u"x", m->set(u"Times New Roman", 1100, 0, 0, 0x123456));
    p->Append(u"y", m->set(u"Courier New", 0, styleBit(afsItalic), 0, 0x00FF00));
  }
  EXPECT_EQ(a.dump(), b.dump());
}

TEST(ParagraphDump, EmptyParagraphShowsItsLoadedSet) {
  DumpModel m;
  // With no text the run is 0+0, and it shows the set loaded for the paragraph.
  m.par()->SetLoadedCharAttr(m.set(u"Arial", 2000));
  EXPECT_EQ(m.dump(only(true, false, false)), "par \"\"\n  run 0+0 CharFont=\"Arial\" CharFontSize=2000\n");
}

TEST(ParagraphDump, ChildChainStaysInsideItsParent) {
  DumpModel m;
  TParagraph* a = m.par(u"a");
  TParagraph* c1 = a->AppendChild();
  c1->SetText(u"c1");
  a->AppendChild()->SetText(u"c2");
  m.par(u"after");
  // Starting from c1 dumps c1 and its sibling c2 only, not the parent "a" or the later "after".
  EXPECT_EQ(dump::dumpParagraphs(c1, m.props, only(false, false, false)), "par \"c1\"\npar \"c2\"\n");
}

}  // namespace
}  // namespace folion::wp::test
