/*
 * Exercises the RTF reader by feeding it small RTF strings and checking what it builds: the
 * paragraph tree, character and paragraph attributes, tables, header, footer, footnote and
 * text-box blocks, images, fields, document variables, style sheets and number styles. Most tests
 * go through the `Loaded` helper from the shared test utilities, which parses and exposes `props`,
 * `result`, `first()` and `tree()`. Tests that need style or number collections build them by hand
 * in a fixed order: `props.Init()`, then register the collection on `props`, then construct the
 * reader and call `Parse`. `StyledLoad` and `ListLoad` keep that order for the style-sheet and
 * list tests.
 */
#include "wp/rtf/RtfReader.h"

#include "RtfTestUtil.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace folion::wp {
namespace {

using rtftest::charAttr;
using rtftest::hasStyle;
using rtftest::Loaded;

// Puts the minimal RTF header around a test body and closes the document group. The space after
// `\ansi` ends that control word, so the body's first character is read as text rather than as
// part of the word.
std::string wrap(std::string_view body) { return "{\\rtf1\\ansi " + std::string(body) + "}"; }

// ---- text, delimiters, escapes, paragraphs: input → paragraph tree ----
TEST(RtfReader, TextAndParagraphs) {
  // Each case pairs an RTF body, wrapped before parsing, with the expected tree description.
  // `P(...)` is one paragraph and its text. Braced names such as `{PAGE}` stand for objects that
  // the reader inserts in place of text.
  struct Case {
    const char* body;
    const char* tree;
  } cases[] = {
      {"\\b bold\\b0  plain", "P(bold plain)"},
      {"a\\par b", "P(a)P(b)"},
      {"a\\par b\\par", "P(a)P(b)"},                 // a final \par leaves no empty paragraph
      {"a\\par\\par b", "P(a)P()P(b)"},
      {"\\{x\\}\\\\", "P({x}\\)"},
      {"a\\~b\\_c", "P(a\xC2\xA0" "b-c)"},
      {"a\\tab b\\line c", "P(a\tb\nc)"},
      {"\\lquote x\\rquote \\ldblquote y\\rdblquote", "P(\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x9Cy\xE2\x80\x9D)"},
      {"a\\endash b", "P(a{UNICODEC}b)"},
      {"\\chpgn  of \\chdate", "P({PAGE} of {DATE})"},
      {"a\\sect b", "P(a)P(b)"},
      {"a\\par\\sect b", "P(a)P(b)"},               // the writer's form: no extra paragraph
      {"x\\unknownword y", "P(xy)"},
      {"x{\\*\\unknowndest skipped {nested} text}y", "P(xy)"},
      {"x{\\*\\themedata 0102ab}{\\*\\datastore 00}{\\*\\latentstyles\\lsdstimax376 {\\lsdlockedexcept x}}y",
       "P(xy)"},
      {"a\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid123 b", "P(ab)"},
      {"{\\upr{ansi text}{\\*\\ud{unicode text}}}", "P(unicode text)"},
      {"", "P()"},
  };
  // Streams the failing body into the message, so a broken case can be told apart from the others
  // in the table.
  for (const auto& c : cases) EXPECT_EQ(Loaded(wrap(c.body)).tree(), c.tree) << c.body;
}

// Checks how the reader decides where the input ends. In the first input the document group closes
// after "a", and reading goes on. The stray "}" after "b c" has no open group to close, so reading
// stops and "d" is dropped.
TEST(RtfReader, ExcessCloseBraceEndsReading) {
  // Reading goes on after the document group; only a "}" without any open group ends it.
  EXPECT_EQ(Loaded("{\\rtf1 a}b c}d").tree(), "P(a)P(b c)");
  // Input without any `\rtf1` group is still read group by group, and each group's `\par` gives
  // its own paragraph.
  EXPECT_EQ(Loaded("{\\pard a\\par}{\\pard b\\par}").tree(), "P(a)P(b)");
  // Runs the reader directly instead of through `Loaded`, so that an option can be set before
  // `Parse`. `Init` is called on the props before the reader is constructed on them.
  TVoRTFProps props;
  props.Init();
  TVoRTFReader r(props);
  // With `NoRTFStartTags` set, the excess "}" no longer ends reading. "d" joins the second
  // paragraph, giving "b cd" where the default gives "b c".
  r.Options().NoRTFStartTags = true;
  auto res = r.Parse("{\\rtf1 a}b c}d");
  EXPECT_EQ(rtftest::describe(res), "P(a)P(b cd)");
}

// None of the three groups is closed. At end of data they are all ended, and their text still
// lands in one paragraph.
TEST(RtfReader, UnterminatedGroupsEndAtEndOfData) { EXPECT_EQ(Loaded("{\\rtf1 a{\\b b{\\i c").tree(), "P(abc)"); }

// ---- character formatting ----
TEST(RtfReader, CharacterFormatting) {
  // Each toggle word is followed by one letter, so the letter's index in the paragraph text picks
  // out which formatting was active for it: b=0, n=1, i=2, u=3, s=4, p=5, h=6, c=7, w=8, r=9,
  // d=10, B=11, q=12.
  Loaded l(wrap("\\b b\\b0 n\\i i\\i0\\ul u\\ulnone\\strike s\\strike0\\super p\\nosupersub\\v h\\v0\\caps c\\caps0"
                "\\shad w\\shad0\\voprot r\\voprot0\\uldb d\\ulnone\\B B\\b0 \\qc5 q"));
  const TParagraph& p = l.first();
  // Checks that none of the control words, including `\qc5` with its parameter, leaves text
  // behind. Only the thirteen marker letters remain.
  ASSERT_EQ(rtftest::parText(p), "bniusphcwrdBq");
  auto at = [&](int i) { return charAttr(l.props, p, i); };
  EXPECT_TRUE(hasStyle(at(0), afsBold));
  EXPECT_FALSE(hasStyle(at(1), afsBold));
  EXPECT_TRUE(hasStyle(at(2), afsItalic));
  EXPECT_TRUE(hasStyle(at(3), afsUnderline));
  EXPECT_TRUE(hasStyle(at(4), afsStrikeOut));
  EXPECT_TRUE(hasStyle(at(5), afsSuper));
  EXPECT_TRUE(hasStyle(at(6), afsHidden));
  EXPECT_TRUE(hasStyle(at(7), afsUppercaseStyle));
  // \shad is the shadow effect, not protection; only \voprot protects
  EXPECT_EQ(at(8).Get(voat::CharEffect), TVoRTFReader::kCharEffectShadow);
  EXPECT_FALSE(hasStyle(at(8), afsProtected));
  EXPECT_TRUE(hasStyle(at(9), afsProtected));
  EXPECT_EQ(at(10).Get(voat::UnderlineMode), 6);
  // The upper-case `\B` is read like `\b`: the letter "B" after it is bold. The `\b0` that follows
  // turns bold off again for "q".
  EXPECT_TRUE(hasStyle(at(11), afsBold));
  EXPECT_FALSE(hasStyle(at(12), afsBold));
}

TEST(RtfReader, SizesLevelsAndSpacing) {
  // The letters a to j sit at indices 0 to 9. `\fs` counts half points and is stored in hundredths
  // of a point, so `\fs24` (12 pt) becomes 1200. `\fs0` is ignored like `\fs2000`, so "c" keeps
  // 1200.
  Loaded l(wrap("\\fs24 a\\fs2000 b\\fs0 c\\up6 d\\dn4 e\\up0 f\\expndtw-20 g\\charscalex80 h\\lang1031 i"
                "\\fs1400 j"));
  const TParagraph& p = l.first();
  auto at = [&](int i) { return charAttr(l.props, p, i); };
  EXPECT_EQ(at(0).Get(voat::CharFontSize), 1200);
  EXPECT_EQ(at(1).Get(voat::CharFontSize), 1200);  // \fs2000 is ignored
  EXPECT_EQ(at(2).Get(voat::CharFontSize), 1200);
  EXPECT_EQ(at(3).Get(voat::CharLevel), 6);
  EXPECT_EQ(at(4).Get(voat::CharLevel), 0x8000 + 4);
  EXPECT_FALSE(at(5).Has(voat::CharLevel));
  // Negative character spacing uses the same sign bit: `\expndtw-20` becomes 0x8000 + 20.
  EXPECT_EQ(at(6).Get(voat::CharSpacing), 0x8000 + 20);
  EXPECT_EQ(at(7).Get(voat::CharWidth), 80);
  EXPECT_EQ(at(8).Get(voat::TextLanguage), 1031);
  // `\fs1400` asks for 700 pt. That would be 70000 hundredths, which does not fit, so the size is
  // clamped to 65535.
  EXPECT_EQ(at(9).Get(voat::CharFontSize), 65535);  // 700 pt: the largest size a set can hold
}

TEST(RtfReader, GroupsRestoreCharacterFormatting) {
  // The letters a to e sit at indices 0 to 4. Each closing brace restores the formatting that was
  // active when its group opened.
  Loaded l(wrap("a{\\b b{\\i c}d}e"));
  const TParagraph& p = l.first();
  EXPECT_FALSE(hasStyle(charAttr(l.props, p, 0), afsBold));
  EXPECT_TRUE(hasStyle(charAttr(l.props, p, 2), afsItalic));
  EXPECT_TRUE(hasStyle(charAttr(l.props, p, 3), afsBold));
  EXPECT_FALSE(hasStyle(charAttr(l.props, p, 3), afsItalic));
  EXPECT_FALSE(hasStyle(charAttr(l.props, p, 4), afsBold));
  // equal sets share one interned index
  EXPECT_EQ(p.GetCharAttr(0), p.GetCharAttr(4));
}

// ---- unicode and code pages ----
TEST(RtfReader, UnicodeAndCodePages) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"\\u8364?", "\xE2\x82\xAC"},
      {"\\uc0\\u8364 x", "\xE2\x82\xACx"},
      {"\\uc2\\u8364\\'80\\'80x", "\xE2\x82\xACx"},
      {"\\u-4064?", "\xEF\x80\xA0"},                    // modulo 65536 → U+F020
      {"\\u-10179?\\u-8704?", "{SYMBOL}"},              // a surrogate pair → one supplementary character
      {"\\u55357?x", "\xEF\xBF\xBDx"},                  // a lone high surrogate
      {"\\'e4", "\xC3\xA4"},
      {"\\ansicpg1251\\'e4", "\xD0\xB4"},
      {"\\ansicpg77777\\'e4", "\xC3\xA4"},              // unknown code page → 1252
      {"\\ansicpg65001\\'e4", "\xC3\xA4"},
      {"\\'80\\'9f", "\xE2\x82\xAC\xC5\xB8"},
  };
  // Compares only the paragraph text, not the tree, so the cases test the conversion of characters
  // and not the paragraph structure.
  for (const auto& c : cases) EXPECT_EQ(rtftest::parText(Loaded(wrap(c.body)).first()), c.text) << c.body;
}

// A font's `\fcharset` chooses the code page for `\'` bytes and raw bytes written while that font
// is active. It overrides the document's `\ansicpg`.
TEST(RtfReader, FontCharsetsSelectCodePages) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1\\'b9", "\xC4\x85"},          // 1250
      {"{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0", "\xE3\x81\x82"},             // 932 pair
      {"{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \x82\xa0", "\xE3\x81\x82"},              // raw pair
      {"{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\'d6\\'d0", "\xE4\xB8\xAD"},                // 936
      {"{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}{\\f0\\'82}x", "x"},                           // lone lead byte dropped
      {"{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\b\\'a1", "\xEF\xBD\xA1"},          // reset by a word
      {"{\\fonttbl{\\f0\\fcharset161 Greek;}}\\f0\\'e1", "\xCE\xB1"},                          // 1253
  };
  // The double-byte cases show that a lead byte waits for its trail byte, whether both are `\'`
  // escapes or raw bytes. A lead byte left alone at the end of its group is dropped. A control
  // word between lead and trail discards the lead, so the trail byte is then read on its own.
  for (const auto& c : cases) EXPECT_EQ(rtftest::parText(Loaded(wrap(c.body)).first()), c.text) << c.body;
}

TEST(RtfReader, FontTable) {
  // `\deff1` comes before the font table that defines font 1 and still takes effect. The font name
  // is cut before " (CV)". The `\panose` and `\falt` groups add nothing to the name. The letters a
  // to f sit at indices 0 to 5.
  Loaded l(wrap("\\deff1{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman"
                "{\\*\\falt Times};}{\\f1 Courier New;}\\f2 Name (CV);\\f3 Dollar$;}"
                "a\\f0 b\\f2 c\\f99 d\\f-1 e\\plain f"));
  const TParagraph& p = l.first();
  auto font = [&](int i) { return l.props.GetFontName(charAttr(l.props, p, i).Get(voat::CharFont)); };
  EXPECT_EQ(font(0), u"Courier New");  // \deff before the table
  EXPECT_EQ(font(1), u"Times New Roman");
  EXPECT_EQ(font(2), u"Name");
  EXPECT_EQ(font(3), u"Courier New");  // undefined font → the default font
  EXPECT_EQ(font(4), u"Courier New");  // \f-1 ignored
  EXPECT_EQ(font(5), u"Courier New");  // \plain → the \deff font
}

TEST(RtfReader, ColorTable) {
  // The colour table's first entry is empty, which is automatic colour 0. Entry 1 is black, entry
  // 2 is red, and entry 3 has out-of-range components. The letters a to f sit at indices 0 to 5.
  Loaded l(wrap("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red999\\green-5\\blue0;}"
                "\\cf1 a\\cf2 b\\cf0 c\\cf3 d\\cf5000 e\\cf-3 f"));
  const TParagraph& p = l.first();
  auto col = [&](int i) { return charAttr(l.props, p, i).Get(voat::CharColor); };
  EXPECT_EQ(col(0), 15);  // black entry → the palette's black, distinct from automatic
  // The stored colour has red in the lowest byte, so red 255 reads back as 0x0000FF.
  EXPECT_EQ(l.props.GetColor(col(1)), 0x0000FFu);
  EXPECT_EQ(col(2), 0);
  EXPECT_EQ(l.props.GetColor(col(3)), 0x0000FFu);  // components clamp to 0–255
  EXPECT_EQ(col(4), 0);
  EXPECT_EQ(col(5), 0);
}

TEST(RtfReader, ManyColorsAreBounded) {
  std::string table = "{\\colortbl;";
  // Writes 1500 colour entries, with red cycling through 0 to 255, to check that a huge table
  // cannot grow the palette without limit.
  for (int i = 0; i < 1500; ++i) table += "\\red" + std::to_string(i % 256) + "\\green1\\blue2;";
  Loaded l(wrap(table + "}\\cf1100 x"));
  // Index 1100 lies inside the written table but gives automatic colour 0. The reader therefore
  // keeps fewer entries than were written, and a reference past what it kept falls back to
  // automatic.
  EXPECT_EQ(charAttr(l.props, l.first(), 0).Get(voat::CharColor), 0);
}

// ---- paragraph properties ----
TEST(RtfReader, ParagraphProperties) {
  // Four paragraphs, each opened by `\pard`, so no property carries over from one to the next. The
  // third paragraph holds out-of-range values and two tab stops. The fourth checks that a zero
  // parameter turns a switch off.
  Loaded l(wrap("\\pard\\li720\\ri360\\fi-360\\sb120\\sa240\\qc x\\par\\pard\\sl360\\slmult1\\qj y\\par"
                "\\pard\\li99999999\\sa-5\\tqr\\tldot\\tx5000\\tx6000 z\\par\\pard\\keepn\\nowwrap\\nowwrap0 w"));
  const TParagraph* p = l.result.Body.get();
  EXPECT_EQ(p->indentleft(), 720);
  EXPECT_EQ(p->indentright(), 360);
  EXPECT_EQ(p->indentfirst(), -360);
  EXPECT_EQ(p->spacebefore(), 120);
  EXPECT_EQ(p->spaceafter(), 240);
  EXPECT_EQ(p->align(), 1);
  p = p->NextPar();
  // `\sl360\slmult1` is a multiple of single spacing, where 240 is single. So 360 / 240 = 1.5,
  // stored as the percentage 150.
  EXPECT_EQ(p->AGetDef(voat::LineHeight, 0), 150);
  EXPECT_EQ(p->align(), 3);
  EXPECT_EQ(p->indentleft(), 0);  // \pard reset
  p = p->NextPar();
  // 99999999 twips does not fit in 24 bits and is clamped to 0x7FFFFF (8388607). The negative
  // `\sa-5` is dropped to 0.
  EXPECT_EQ(p->indentleft(), 0x7FFFFF);  // clamped to 24 bits
  EXPECT_EQ(p->spaceafter(), 0);
  // `\tqr` and `\tldot` describe the tab that `\tx5000` closes, and `\tx6000` adds a second stop,
  // so there are exactly two stops. The first is at 5000.
  ASSERT_EQ(p->FParTabs.size(), 2u);
  EXPECT_EQ(TVoTextStyle::TabstopPosition(p->FParTabs[0]), 5000);
  p = p->NextPar();
  EXPECT_EQ(p->AGetDef(voat::ParKeepN, 0), 1);
  EXPECT_EQ(p->AGetDef(voat::NoWrap, 0), 0);  // "\nowwrap0" switches off
}

TEST(RtfReader, PageBreaksAndSections) {
  // The page size set before the first section also holds for the section started by `\sect`.
  // `\sectd` resets section properties, but the paper width stays the same.
  Loaded l(wrap("\\paperw11906\\paperh16838 a\\par\\page b\\sect\\sectd\\landscape c"));
  const TParagraph* a = l.result.Body.get();
  const TParagraph* b = a->NextPar();
  const TParagraph* c = b->NextPar();
  EXPECT_FALSE(a->IsNewPage());
  EXPECT_TRUE(b->IsNewPage());
  EXPECT_TRUE(c->prop.has(paprNewSection));
  // Sections are numbered from 0, so the paragraph opening the second section has ID 1.
  EXPECT_EQ(c->SectionID, 1);
  ASSERT_EQ(l.result.Sections.size(), 2u);
  EXPECT_EQ(l.result.Sections[0].Layout.PaperWidth, 11906);
  EXPECT_EQ(l.result.Sections[1].Layout.PaperWidth, 11906);
  EXPECT_TRUE(l.result.Sections[1].Layout.Landscape);
}

// A section starts on a new page unless its break runs on or starts a column; the break words
// follow "\\sect" and still count for the section's first paragraph.
TEST(RtfReader, SectionBreakTypesBreakThePage) {
  struct Case {
    const char* words;
    bool newPage;
  };
  // An empty break word means the default section break, which starts a new page.
  const Case cases[] = {
      {"", true}, {"\\sbkpage", true}, {"\\sbkodd", true}, {"\\sbknone", false}, {"\\sbkcol", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // The break word goes after `\sectd`, since `\sectd` resets the section properties and would
    // otherwise undo it.
    Loaded l(wrap(std::string("a\\par\\sect\\sectd") + c.words + " b\\par"));
    const TParagraph* b = l.result.Body->NextPar();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->prop.has(paprNewSection));
    EXPECT_EQ(b->IsNewPage(), c.newPage);
  }
}

// ---- tables ----
TEST(RtfReader, Tables) {
  // Tree descriptions: `T[...]` is a table, `R[...]` a row, and `C(...)` a cell with its first
  // paragraph. Further paragraphs in a cell follow "|" as `P(...)`, and nested tables are written
  // the same way inside the cell.
  struct Case {
    const char* body;
    const char* tree;
  } cases[] = {
      {"\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after",
       "T[R[C(a)C(b)]]P(after)"},
      // two rows of equal width form one table
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx1000\\pard\\intbl b\\cell\\row\\pard x",
       "T[R[C(a)]R[C(b)]]P(x)"},
      // a row 40 twips wider starts a second table
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx1040\\pard\\intbl b\\cell\\row\\pard x",
       "T[R[C(a)]]T[R[C(b)]]P(x)"},
      // the row definition repeated before \row does not double the cells
      {"\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row\\pard x",
       "T[R[C(a)C(b)]]P(x)"},
      // a document that ends with a table gets an empty paragraph after it
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell\\row", "T[R[C(a)]]P()"},
      // several paragraphs in a cell
      {"\\trowd\\cellx1000\\pard\\intbl a\\par b\\cell\\row\\pard x", "T[R[C(a|P(b))]]P(x)"},
      // nested table
      {"\\pard\\intbl a\\par\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500"
       "\\cellx900\\nestrow}\\pard\\intbl\\itap1 b\\cell\\trowd\\cellx1000\\row\\pard x",
       "T[R[C(a|T[R[C(n1)C(n2)]]P(b))]]P(x)"},
      // \cell outside a table is repaired
      {"a\\cell b", "P(a)T[R[C()C(b)]]P()"},
      // text before a table without \par stays its own paragraph
      {"before\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard x", "P(before)T[R[C(a)]]P(x)"},
      // an empty cell
      {"\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\cell b\\cell\\row\\pard x", "T[R[C()C(b)]]P(x)"},
      // cells without \intbl under an open row definition belong to that row
      {"\\trowd\\cellx1000\\cellx2000 n1\\cell n2\\cell\\row", "T[R[C(n1)C(n2)]]P()"},
      {"\\trowd\\cellx1000\\cellx2000\\pard n1\\cell n2\\cell\\row x", "T[R[C(n1)C(n2)]]P(x)"},
      {"\\trowd\\cellx1000\\cellx2000 n1\\cell\\cell\\row", "T[R[C(n1)C()]]P()"},
      {"\\trowd\\cellx1000\\cellx2000 n1\\cell n2\\cell\\trowd\\cellx1000\\cellx2000\\row", "T[R[C(n1)C(n2)]]P()"},
      {"\\trowd\\cellx1000 a\\par b\\cell\\row", "T[R[C(a|P(b))]]P()"},
      {"\\trowd\\cellx1000 a\\cell\\row\\trowd\\cellx1000 b\\cell\\row\\pard x", "T[R[C(a)]R[C(b)]]P(x)"},
      {"before\\par\\trowd\\cellx1000\\pard a\\cell\\row", "P(before)T[R[C(a)]]P()"},
      // ... and mixed with \intbl rows of the same table
      {"\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx1000\\pard b\\cell\\row\\pard x",
       "T[R[C(a)]R[C(b)]]P(x)"},
      // text after a finished row without \intbl is outside the table again
      {"\\trowd\\cellx1000 a\\cell\\row b\\par", "T[R[C(a)]]P(b)"},
  };
  // As in the other table tests, the body goes into the message so that a failing case among the
  // many can be found.
  for (const auto& c : cases) EXPECT_EQ(Loaded(wrap(c.body)).tree(), c.tree) << c.body;
}

TEST(RtfReader, TableGeometryAndMerges) {
  // `\trleft100` shifts every cell edge, so `\cellx1100` ends a cell 1000 twips wide. The second
  // `\cellx1100` repeats the same edge. The second row merges its first cell with the one above
  // and gives it a width of type 2.
  Loaded l(wrap("\\trowd\\trleft100\\trrh-400\\trhdr\\trqc\\clvmgf\\cellx1100\\clmgf\\cellx1100\\clmrg\\cellx3000"
                "\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                "\\trowd\\trleft100\\clvmrg\\clftsWidth2\\clwWidth2500\\cellx1100\\cellx3000\\pard\\intbl\\cell d\\cell\\row"));
  const TParagraph* table = l.result.Body.get();
  ASSERT_EQ(table->ParagraphType(), TVoParagraphType::voIsTable);
  EXPECT_EQ(table->AGetDef(voat::BoxMarginLeft, 0), 100);
  // `\trqc` (a centred row) is stored as box alignment 8.
  EXPECT_EQ(table->AGetDef(voat::Box_Align, 0), 8);
  const TParagraph* row1 = table->ChildPar();
  EXPECT_TRUE(row1->prop.has(paprIsHeader));
  // A negative `\trrh` means an exact height. Both the minimum and the maximum become 400.
  EXPECT_EQ(row1->AGetDef(voat::BoxMinHeight, 0), 400);
  EXPECT_EQ(row1->AGetDef(voat::BoxMaxHeight, 0), 400);  // exact height
  const TParagraph* c1 = row1->ChildPar();
  const TParagraph* c2 = c1->NextPar();
  const TParagraph* c3 = c2->NextPar();
  // Cell widths count from the row's left edge, so 1100 - 100 = 1000.
  EXPECT_EQ(c1->CellWidthTwips(), 1000);
  EXPECT_EQ(c2->CellWidthTwips(), 30);  // an edge that does not increase: previous + 30
  EXPECT_TRUE(c1->prop.has(paprRowMergeFirst));
  EXPECT_TRUE(c2->prop.has(paprColMergeFirst));
  EXPECT_TRUE(c3->prop.has(paprColMerge));
  const TParagraph* row2 = row1->NextPar();
  ASSERT_NE(row2, nullptr);
  EXPECT_TRUE(row2->ChildPar()->prop.has(paprRowMerge));
  // Width type 2 counts in fiftieths of a percent. 2500 / 50 = 50 %, stored in hundredths as 5000.
  EXPECT_EQ(row2->ChildPar()->AGetDef(voat::COLWIDTH_PC, 0), 5000);
}

TEST(RtfReader, TableRepairsAreReported) {
  // A row with a cell edge but no `\cell` has no cells. The row is dropped and reported with
  // status code 20, and only the text after it survives.
  Loaded empty(wrap("\\trowd\\cellx1000\\row x"));
  ASSERT_FALSE(empty.result.Status.empty());
  EXPECT_EQ(empty.result.Status[0].first, 20);
  EXPECT_EQ(empty.result.Status[0].second, "Cellcount = 0 in TableDepth 1");
  EXPECT_EQ(empty.tree(), "P(x)");
  Loaded outside(wrap("a\\cell"));
  ASSERT_FALSE(outside.result.Problems.empty());
  EXPECT_NE(outside.result.Problems[0].Message.find("RTFReader: Table nesting problem:"), std::string::npos);
  Loaded unfinished(wrap("\\trowd\\cellx1000\\pard\\intbl a\\cell b\\pard\\par c"));
  // A row that is never ended by `\row` is still closed as a table holding the cells read so far.
  // The `\pard\par` after "b" then gives an empty paragraph.
  EXPECT_EQ(unfinished.tree(), "T[R[C(a)C(b)]]P()P(c)");
}

// ---- headers, footers, footnotes ----
TEST(RtfReader, HeadersAndFooters) {
  // The header, footer and table text go into blocks, not into the body, so the body holds only
  // "body". The blocks keep the order in which they appear.
  Loaded l(wrap("{\\header h\\par}{\\footerl left}{\\headerf first}{\\footer\\trowd\\cellx500\\pard\\intbl t\\cell\\row}"
                "body"));
  EXPECT_EQ(l.tree(), "P(body)");
  ASSERT_EQ(l.result.Blocks.size(), 4u);
  EXPECT_EQ(l.result.Blocks[0].Kind, TVoRTFBlockKind::Header);
  EXPECT_EQ(rtftest::describeBlock(l.result.Blocks[0]), "P(h)");
  EXPECT_FALSE(l.result.Blocks[0].Deleted);
  EXPECT_TRUE(l.result.Blocks[1].Deleted);  // a left page footer without facing pages
  EXPECT_TRUE(l.result.Blocks[2].Deleted);  // a first page header without \titlepg
  EXPECT_EQ(rtftest::describeBlock(l.result.Blocks[3]), "T[R[C(t)]]");
  Loaded t(wrap("\\titlepg{\\headerf first}{\\headerr odd}x"));
  EXPECT_FALSE(t.result.Blocks[0].Deleted);
  // With `\titlepg` the first-page header is kept. A header for odd pages, when facing pages are
  // off, covers all pages.
  EXPECT_EQ(t.result.Blocks[1].Range, TVoRTFBlockRange::All);  // odd pages without facing pages: all
}

TEST(RtfReader, Footnotes) {
  // The footnote reference in the text becomes a `{fn}` object. The `\chftn` inside the footnote
  // becomes a symbol in the footnote's own block. Footnotes are named in order, starting at
  // `FOOT_1`.
  Loaded l(wrap("text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} note}more"));
  EXPECT_EQ(l.tree(), "P(text{fn}more)");
  ASSERT_EQ(l.result.Blocks.size(), 1u);
  EXPECT_EQ(l.result.Blocks[0].Kind, TVoRTFBlockKind::Footnote);
  EXPECT_EQ(l.result.Blocks[0].Name, u"FOOT_1");
  EXPECT_EQ(rtftest::describeBlock(l.result.Blocks[0]), "P({SYMBOL} note)");
  // a footnote inside a footnote is skipped, not nested
  Loaded n(wrap("a{\\footnote x{\\footnote y}z}b"));
  // "y" belongs to the skipped inner footnote, so only "x" and "z" remain.
  EXPECT_EQ(rtftest::describeBlock(n.result.Blocks[0]), "P(xz)");
}

// ---- fields and bookmarks ----
TEST(RtfReader, Fields) {
  struct Case {
    const char* body;
    const char* tree;
  } cases[] = {
      {"{\\field{\\*\\fldinst HYPERLINK \"http://x.org\"}{\\fldrslt link}}", "P({link}link{/link})"},
      {"{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt 7}}", "P({PAGE})"},
      {"{\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt \\'abName\\'bb}}", "P({Name}\xC2\xABName\xC2\xBB{/Name})"},
      {"{\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt entries}}", "P({__TOC__}entries{/__TOC__})"},
      {"{\\field{\\*\\fldinst PAGEREF _Toc1 \\\\h}{\\fldrslt 3}}", "P({_Toc1})"},
      {"{\\field{\\*\\fldinst REF x}{\\fldrslt shown}}", "P(shown)"},
      // a field inside an instruction becomes text of the outer instruction
      {"{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} = 1 \"a\"}{\\fldrslt a}}", "P(a)"},
      // two fields on one level: the first one ends, nothing aborts
      {"{\\field{\\*\\fldinst PAGE}\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 2}}x", "P({PAGE}{NUMPAGES}x)"},
      {"{\\field{\\*\\fldinst{\\*\\formfield{\\*\\ffname Text1}{\\*\\ffdeftext d}} FORMTEXT }{\\fldrslt d}}",
       "P(d)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Loaded(wrap(c.body)).tree(), c.tree) << c.body;
}

TEST(RtfReader, HyperlinkTarget) {
  // The `\l` switch makes the target a local anchor, which is stored with a "#" prefix.
  Loaded l(wrap("{\\field{\\*\\fldinst HYPERLINK \\\\l \"anchor\"}{\\fldrslt go}}"));
  auto* o = dynamic_cast<TVoTextObjEx*>(l.first().GetObjectRef(0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->RawSource(), u"#anchor");
  // The object at index 0 is the link's opening marker. The closing marker follows the text.
  EXPECT_TRUE(o->HasMode(voobjIsOpening));
}

TEST(RtfReader, Bookmarks) {
  EXPECT_EQ(Loaded(wrap("{\\*\\bkmkstart b1}x{\\*\\bkmkend b1}")).tree(), "P({bm:b1}x{/bm:b1})");
  // The option string turns off single-level bookmarks. Starting "b" then closes "a", as the
  // `{/bm:a}` before `{bm:b}` shows.
  EXPECT_EQ(Loaded(wrap("{\\*\\bkmkstart a}x{\\*\\bkmkstart b}y"), "-singlelevelbookmarks,").tree(),
            "P({bm:a}x{/bm:a}{bm:b}y)");
  // With bookmarks turned off, the marker is dropped entirely, even though it was never closed.
  EXPECT_EQ(Loaded(wrap("{\\*\\bkmkstart a}x"), "-nobookmarks,").tree(), "P(x)");
}

// ---- pictures ----
TEST(RtfReader, Pictures) {
  // In the first picture, hex digits are read in pairs. Spaces, line breaks and the letters "zz"
  // are skipped, and the single digit left at the end is dropped, which gives 7 bytes.
  // `\picscalex50` halves the goal width 300 to 150. The height has no scale and stays 600.
  Loaded l(wrap("a{\\pict\\pngblip\\picw10\\pich20\\picwgoal300\\pichgoal600\\picscalex50 89504e47 0d\r\n0a zz1a0}b"
                "{\\pict\\jpegblip\\bin4 \x01}\x02{}c{\\pict\\wmetafile8 }"
                "{\\*\\shppict{\\pict\\emfblip 0100}}{\\nonshppict{\\pict\\wmetafile8 0100}}"));
  // The empty WMF picture still yields an image object. Of the shape alternatives, the `\shppict`
  // picture is read and the `\nonshppict` one is skipped, so there are four images.
  EXPECT_EQ(l.tree(), "P(a{img}b{img}c{img}{img})");
  ASSERT_EQ(l.result.Images.size(), 4u);
  auto embedded = [&](std::size_t i) { return l.result.Images[i]->ObjRef(); };
  ASSERT_TRUE(embedded(0) && embedded(1) && embedded(2) && embedded(3));
  EXPECT_EQ(embedded(0)->FAFileExtension, u"PNG");
  EXPECT_EQ(embedded(0)->Data(), std::string("\x89\x50\x4e\x47\x0d\x0a\x1a"));
  // `\bin4` takes the next four bytes raw. The "}" and "{" among them neither close nor open a
  // group.
  EXPECT_EQ(embedded(1)->Data(), std::string("\x01}\x02{"));
  // no data: a placeholder
  EXPECT_TRUE(l.result.Images[2]->Frame() & frameMask(TVoTextObjFrame::voframeCrossedOut));
  EXPECT_EQ(embedded(3)->FAFileExtension, u"EMF");
  auto* img = dynamic_cast<TVoTextObjEx*>(l.first().GetObjectRef(1));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->Width(), 150);
  EXPECT_EQ(img->Height(), 600);
}

TEST(RtfReader, ShapesAndTextBoxes) {
  // The shape's `\shptxt` becomes a text-box block, named and referenced from the text. The
  // `\shprslt` result, together with its picture and text, is dropped. A picture in the "pib"
  // property becomes an image.
  Loaded l(wrap("a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright100\\shpbottom100{\\sp{\\sn shapeType}{\\sv 202}}"
                "{\\shptxt box text\\par}}{\\shprslt{\\pict\\pngblip 00}ignored}}b"
                "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict\\pngblip 0102}}}}}c"));
  EXPECT_EQ(l.tree(), "P(a{TXTBOX_1}b{img}c)");
  ASSERT_EQ(l.result.Blocks.size(), 1u);
  EXPECT_EQ(l.result.Blocks[0].Kind, TVoRTFBlockKind::TextBox);
  EXPECT_EQ(rtftest::describeBlock(l.result.Blocks[0]), "P(box text)");
  // Only the "pib" picture is counted. The `\shprslt` picture adds no image.
  EXPECT_EQ(l.result.Images.size(), 1u);
}

// ---- document info and styles ----
TEST(RtfReader, InfoAndUserProperties) {
  // Info entries, a `\*\company` group and user properties all become document variables under
  // their names. The generator string is stored as a variable too.
  Loaded l(wrap("{\\*\\generator Quillet_5.1-PRM;}{\\info{\\title The T}{\\author Me}{\\*\\company Co}}"
                "{\\*\\userprops{\\propname Key}\\proptype30{\\staticval Val}}x"));
  EXPECT_EQ(l.result.Variable(u"title"), u"The T");
  EXPECT_EQ(l.result.Variable(u"author"), u"Me");
  EXPECT_EQ(l.result.Variable(u"company"), u"Co");
  EXPECT_EQ(l.result.Variable(u"Key"), u"Val");
  EXPECT_EQ(l.result.Variable(u"generator"), u"Quillet_5.1-PRM");
  // The version number is taken from the generator string: the part after the underscore and
  // before the dash.
  EXPECT_DOUBLE_EQ(l.result.WrittenByQuilletVersion, 5.1);
  EXPECT_EQ(l.tree(), "P(x)");
}

TEST(RtfReader, OldVersionsApplyBordersToAllSides) {
  // The generator version 3.0 marks an older writer. For it, a border word on one side (`\brdrb`)
  // sets the width for all sides, and `\brsp` sets padding for all sides.
  Loaded l(wrap("{\\*\\generator Quillet_3.0;}\\brdrb\\brdrs\\brdrw20\\brsp40 x"));
  EXPECT_EQ(l.first().AGetDef(voat::BorderWidth, 0), 20);
  EXPECT_EQ(l.first().AGetDef(voat::PaddingAll, 0), 40);
  Loaded n(wrap("\\brdrb\\brdrs\\brdrw20\\brdrw5000 x"));
  // Without that generator the border is only on the bottom. Of the two widths, the last one wins:
  // 5000 is clamped to 750.
  EXPECT_EQ(n.first().AGetDef(voat::BorderWidthB, 0), 750);
  EXPECT_EQ(n.first().AGetDef(voat::BorderFlags, 0) & 8, 8);
}

TEST(RtfReader, StyleSheet) {
  // The style collection is registered on the props and also handed to the reader, so that `\s`
  // numbers can be mapped to collection entries.
  TVoRTFProps props;
  props.Init();
  TVoRTFStyleCollection styles(props);
  props.SetParStyles(&styles);
  TVoRTFReader reader(props, &styles);
  auto r = reader.Parse(wrap("{\\stylesheet{\\s0\\snext0 Normal;}{\\s1\\sbasedon0\\snext0\\b heading 1;}"
                             "{\\*\\cs10\\additive Default Paragraph Font;}}\\s1 title \\b0 x\\par\\pard plain"));
  // The result lists the style sheet's entries in table order. Here that is Normal, "heading 1"
  // and the `\cs` character style.
  ASSERT_EQ(r.Styles.size(), 3u);
  EXPECT_EQ(r.Styles[1].Name, u"heading 1");
  EXPECT_EQ(r.Styles[1].BasedOn, 0);
  EXPECT_TRUE(r.Styles[2].IsCharStyle);
  const int nr = styles.FindStyleNr(u"heading 1");
  EXPECT_GT(nr, 0);
  // The first paragraph's `\s1` refers to the style sheet number. The paragraph stores the
  // collection's own number for "heading 1", which is looked up by name.
  EXPECT_EQ(r.Body->FStyle, nr);
  // `\pard` resets the second paragraph to style 0.
  EXPECT_EQ(r.Body->NextPar()->FStyle, 0);
  // the style sheet's own formatting words do not leak into the text
  EXPECT_EQ(rtftest::parText(*r.Body), "title x");
}

// A loaded style sheet with its own document style collection.
struct StyledLoad {
  // `styles` is built from `props`, so `props` must be declared first.
  TVoRTFProps props;
  TVoRTFStyleCollection styles{props};
  TVoRTFLoadResult r;
  // `options` is applied to the reader before parsing. An empty view leaves the defaults.
  explicit StyledLoad(const std::string& body, std::string_view options = {}) {
    props.Init();
    props.SetParStyles(&styles);
    TVoRTFReader reader(props, &styles);
    reader.SetOptions(options);
    // A fixed three-entry style sheet comes before every body. "Quote" (`\s1`) is based on Normal,
    // and "Centred Quote" (`\s2`) is based on Quote.
    r = reader.Parse(wrap("{\\stylesheet{\\s0\\snext0 Normal;}"
                          "{\\s1\\li720\\sa120\\sbasedon0\\snext0\\b\\fs28 Quote;}"
                          "{\\s2\\sbasedon1\\snext2\\qc Centred Quote;}}" + body));
  }
  // Looks up a style by name and dereferences it. The callers use only names from the fixed sheet.
  TVoTextStyle& style(std::u16string_view name) { return *styles.GetTextStyle(styles.FindStyleNr(name)); }
};

TEST(RtfReader, StylePropertiesGoIntoTheirHolders) {
  StyledLoad l("\\pard\\s1 q\\par");
  TVoTextStyle& quote = l.style(u"Quote");
  EXPECT_EQ(quote.AGetDef(voat::IndentLeft, 0), 720);
  EXPECT_EQ(quote.AGetDef(voat::SpaceAfter, 0), 120);
  // `\fs28` is 14 pt, stored in hundredths as 1400.
  EXPECT_EQ(quote.AGetDef(voat::CharFontSize, 0), 1400);
  EXPECT_EQ(quote.AGetCharStyle(styleBit(afsBold)), TThreeState::tsTRUE);
  TVoTextStyle& centred = l.style(u"Centred Quote");
  // A based-on style's `FStyle` holds its parent's collection number.
  EXPECT_EQ(centred.FStyle, l.styles.FindStyleNr(u"Quote"));
  EXPECT_FALSE(centred.AHasAttrib(voat::IndentLeft));  // inherited, not copied
  EXPECT_EQ(l.styles.GetStyle(u"Quote")->NextStyleName(), u"Normal");
  // the style's own words do not reach the text
  EXPECT_FALSE(l.r.Body->AHasAttrib(voat::Alignment));
}

TEST(RtfReader, ParagraphAttributesEqualToTheStyleAreCleanedUp) {
  // The writer repeats the style's words on every paragraph; only differences stay.
  const std::string body = "\\pard\\s1\\li720\\sa120 a\\par\\pard\\s1\\li360\\sa120 b\\par";
  // Both paragraphs use style 1. The first repeats the style's indent and spacing exactly. The
  // second differs in indent and repeats only the spacing.
  StyledLoad clean(body);
  const TParagraph& a = *clean.r.Body;
  EXPECT_FALSE(a.AHasAttrib(voat::IndentLeft));
  EXPECT_FALSE(a.AHasAttrib(voat::SpaceAfter));
  // A value that differs from the style stays on the paragraph, while the matching `\sa120` next
  // to it is removed.
  EXPECT_EQ(a.NextPar()->AGetDef(voat::IndentLeft, 0), 360);
  EXPECT_FALSE(a.NextPar()->AHasAttrib(voat::SpaceAfter));
  // The "RTF-dontfixattr" option keeps the repeated attributes, so 720 stays on the first
  // paragraph.
  StyledLoad kept(body, "RTF-dontfixattr");
  EXPECT_EQ(kept.r.Body->AGetDef(voat::IndentLeft, 0), 720);
}

TEST(RtfReader, ListTablesGiveParagraphsTheirNumberStyles) {
  // The number style collection must be registered on the props before the reader is built, so
  // that list overrides can produce number styles.
  TVoRTFProps props;
  props.Init();
  TVoRTFNumberStyleCollection numbers(props);
  props.SetNumStyles(&numbers);
  TVoRTFReader reader(props);
  // List 100 has two levels: decimal with the level text "<n>." and lower-case letters with
  // "<n>)". List 200 has one bullet level. The overrides map `\ls1` to list 100 and `\ls2` to list
  // 200.
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      "\\li720\\fi-360}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}}\\listid100}"
      "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid200}}"
      "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid200\\listoverridecount0\\ls2}}";
  auto r = reader.Parse(wrap(lists + "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 sub\\par"
                                     "\\pard\\ls2 dot\\par\\pard\\ls9 unknown\\par\\pard plain"));
  std::vector<const TParagraph*> ps;
  for (const TParagraph* p = r.Body.get(); p; p = p->NextPar()) ps.push_back(p);
  ASSERT_EQ(ps.size(), 5u);
  EXPECT_EQ(rtftest::parText(*ps[0]), "one");  // the list table leaves no text behind
  // A paragraph's `NumberStyle` attribute is a collection number. The cast returns null when the
  // number names no numbering style.
  auto styleOf = [&](const TParagraph* p) -> TVoRTFNumberingStyle* {
    return dynamic_cast<TVoRTFNumberingStyle*>(numbers.GetStyle(p->AGetDef(voat::NumberStyle, 0)));
  };
  ASSERT_NE(styleOf(ps[0]), nullptr);
  // `\levelnfc0` gives decimal numbers. On the next paragraph `\levelnfc4` gives lower-case
  // letters, and `\levelnfc23` on the third gives a bullet.
  EXPECT_EQ(styleOf(ps[0])->Style(), TVoNumberStyle::vo_1);
  EXPECT_EQ(styleOf(ps[0])->TextA(), u".");  // from the level text "<n>."
  ASSERT_NE(styleOf(ps[1]), nullptr);
  EXPECT_EQ(styleOf(ps[1])->Style(), TVoNumberStyle::vo_a);
  EXPECT_EQ(styleOf(ps[1])->TextA(), u")");
  ASSERT_NE(styleOf(ps[2]), nullptr);
  EXPECT_EQ(styleOf(ps[2])->Style(), TVoNumberStyle::vo_bullet);
  EXPECT_FALSE(ps[3]->AHasAttrib(voat::NumberStyle));  // no such override
  EXPECT_FALSE(ps[4]->AHasAttrib(voat::NumberStyle));  // "\\pard" ends the list
}

// A document read with a list table: paragraphs in order and the number style each points to.
struct ListLoad {
  // `numbers` is built in the constructor body, after `props.Init()`. It is held by pointer so
  // that it can be built there.
  TVoRTFProps props;
  std::unique_ptr<TVoRTFNumberStyleCollection> numbers;
  std::vector<const TParagraph*> ps;
  TVoRTFLoadResult r;
  // Collects the top-level paragraphs in document order, so tests can address them by index.
  explicit ListLoad(const std::string& rtf) {
    props.Init();
    numbers = std::make_unique<TVoRTFNumberStyleCollection>(props);
    props.SetNumStyles(numbers.get());
    TVoRTFReader reader(props);
    r = reader.Parse(rtf);
    for (const TParagraph* p = r.Body.get(); p; p = p->NextPar()) ps.push_back(p);
  }
  // Uses `at`, so an index past the paragraph count throws instead of reading out of range.
  TVoRTFNumberingStyle* style(std::size_t i) const {
    return dynamic_cast<TVoRTFNumberingStyle*>(numbers->GetStyle(ps.at(i)->AGetDef(voat::NumberStyle, 0)));
  }
};

// Two lists of one format: a second list must restart, so it cannot share the first one's styles.
constexpr const char* kTwoLevelLists =
    "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
    "{\\*\\listtable"
    "{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}\\li720\\fi-360}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}\\f1\\li1440\\fi-360}\\listid1}"
    "{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}\\li720\\fi-360}"
    "{\\listlevel\\levelnfc0\\leveljc2\\levelindent250\\levelspace120{\\leveltext\\'04\\'00.\\'01.;}}\\listid2}"
    "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid3}"
    "{\\list\\listsimple1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid4}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid2\\listoverridecount0\\ls2}{\\listoverride\\listid1\\listoverridecount0\\ls3}"
    "{\\listoverride\\listid3\\listoverridecount0\\ls4}{\\listoverride\\listid4\\listoverridecount0\\ls5}}";

TEST(RtfReader, MultiLevelListsBecomeOutlineGroups) {
  // "\\ri" around the list table is not the levels' own.
  ListLoad l(wrap("\\ri77" + std::string(kTwoLevelLists) +
                  "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 a1\\par\\pard\\ls2 b\\par\\pard\\ls2\\ilvl1 b1\\par"
                  "\\pard\\ls3\\ilvl1 a2\\par\\pard\\ls1\\ilvl7 deep\\par\\pard\\ls1\\ilvl-4 neg\\par"));
  // The seven paragraphs are a, a1, b, b1, a2, deep and neg, at indices 0 to 6.
  ASSERT_EQ(l.ps.size(), 7u);
  for (std::size_t i = 0; i < l.ps.size(); ++i) ASSERT_NE(l.style(i), nullptr) << i;
  const TVoRTFNumberingStyle& a = *l.style(0);
  const TVoRTFNumberingStyle& a1 = *l.style(1);
  // One group per list, one style per level; the paragraph names its level (1-based).
  EXPECT_GT(a.Group(), 0);
  EXPECT_EQ(a1.Group(), a.Group());
  EXPECT_EQ(a.LevelInGroup(), 1);
  EXPECT_EQ(a1.LevelInGroup(), 2);
  EXPECT_EQ(l.ps[0]->AGetDef(voat::NumberLevel, 0), 1);
  EXPECT_EQ(l.ps[1]->AGetDef(voat::NumberLevel, 0), 2);
  EXPECT_EQ(a.Style(), TVoNumberStyle::vo_1);
  EXPECT_EQ(a1.Style(), TVoNumberStyle::vo_a);
  EXPECT_EQ(a1.TextA(), u")");
  // The second list of the same format is a group of its own.
  EXPECT_NE(l.style(2)->Group(), a.Group());
  EXPECT_NE(l.style(2)->FStyleID, a.FStyleID);
  EXPECT_NE(l.style(3)->FStyleID, a1.FStyleID);
  // A level text that shows the numbers of the levels above is kept whole; alignment and spacing.
  const TVoRTFNumberingStyle& b1 = *l.style(3);
  // The level text refers to the first and second level numbers, which are written here as `{1}`
  // and `{2}`.
  EXPECT_EQ(b1.NumberText(), u"{1}.{2}.");  // the level numbers in their written form
  // `\leveljc2` is stored as number alignment 2, `\levelindent250` as the indent and
  // `\levelspace120` as the number spacing.
  EXPECT_EQ(b1.TextStyle().AGetDef(voat::Number_ALIGN, 0), 2);
  EXPECT_EQ(b1.Indent(), 250);
  EXPECT_EQ(b1.TextStyle().AGetDef(voat::Number_SPACE, 0), 120);
  EXPECT_FALSE(a1.TextStyle().AHasAttrib(voat::Number_ALIGN));
  EXPECT_EQ(a1.NumberText(), u"");
  // A second override of the first list continues it.
  EXPECT_EQ(l.style(4)->FStyleID, a1.FStyleID);
  // Levels the list does not define fall back to its deepest one; negative to the first.
  EXPECT_EQ(l.style(5)->FStyleID, a1.FStyleID);
  // `\ilvl-4` falls back to level 1, and the paragraph's `NumberLevel` is also set to 1.
  EXPECT_EQ(l.style(6)->FStyleID, a.FStyleID);
  EXPECT_EQ(l.ps[6]->AGetDef(voat::NumberLevel, 0), 1);
  // Start value, indents and font of each level live in its style.
  EXPECT_EQ(a.TextStyle().AGetDef(voat::Number_STARTAT, 0), 3);
  EXPECT_FALSE(a1.TextStyle().AHasAttrib(voat::Number_STARTAT));  // 1 is where counting starts anyway
  EXPECT_EQ(a.TextStyle().AGetDef(voat::IndentLeft, 0), 720);
  EXPECT_EQ(a1.TextStyle().AGetDef(voat::IndentLeft, 0), 1440);
  EXPECT_EQ(a1.TextStyle().AGetDef(voat::IndentFirst, 0), -360);
  EXPECT_FALSE(a1.TextStyle().AHasAttrib(voat::IndentRight));
  EXPECT_EQ(a1.Font(), u"Symbol");
  EXPECT_EQ(a.Font(), u"");
}

TEST(RtfReader, SingleLevelListsOfOneFormatStayApart) {
  // Lists 3 and 4 are single-level bullet lists of identical format, reached through `\ls4` and
  // `\ls5`.
  ListLoad l(wrap(std::string(kTwoLevelLists) + "\\pard\\ls4 x\\par\\pard\\ls4\\ilvl2 y\\par\\pard\\ls5 z\\par"));
  ASSERT_EQ(l.ps.size(), 3u);
  ASSERT_NE(l.style(0), nullptr);
  ASSERT_NE(l.style(2), nullptr);
  EXPECT_EQ(l.style(0)->Style(), TVoNumberStyle::vo_bullet);
  // Group 0 and no `NumberLevel` show that a single-level list is not made into an outline group.
  EXPECT_EQ(l.style(0)->Group(), 0);
  EXPECT_FALSE(l.ps[0]->AHasAttrib(voat::NumberLevel));
  EXPECT_EQ(l.style(1), l.style(0));  // "\ilvl" means nothing in a single-level list
  EXPECT_NE(l.style(2), l.style(0));
}

TEST(RtfReader, HostileListTablesAreBounded) {
  // A list with twelve levels, each with out-of-range values, checks the limits on levels, start
  // values and alignment.
  std::string tenLevels = "{\\list";
  for (int i = 0; i < 12; ++i) tenLevels += "{\\listlevel\\levelnfc4\\levelstartat99999999999\\leveljc-7\\li-99999999999}";
  tenLevels += "\\listid1}";
  // The first entry is a bare `\listlevel` outside any `\list`. List id 1 is defined twice, list 2
  // has no levels, and number 2 is overridden twice.
  ListLoad l(wrap("{\\*\\listtable{\\listlevel\\levelnfc2}" + tenLevels +
                  "{\\list{\\listlevel{\\leveltext\\'ff\\'08\\'00;}}{\\listlevel}\\listid1}{\\list\\listid2}}"
                  "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
                  "{\\listoverride\\listid1\\ls2}}"
                  "\\pard\\ls1\\ilvl99999 a\\par\\pard\\ls2 b\\par\\pard\\ls1\\ilvl1 c\\par"));
  ASSERT_EQ(l.ps.size(), 3u);
  ASSERT_NE(l.style(0), nullptr);
  // Nine levels at most; the deepest takes what lies beyond.
  EXPECT_EQ(l.style(0)->LevelInGroup(), 9);
  EXPECT_EQ(l.ps[0]->AGetDef(voat::NumberLevel, 0), 9);
  // The start value 99999999999 is clamped to 0x7FFFFF.
  EXPECT_EQ(l.style(0)->TextStyle().AGetDef(voat::Number_STARTAT, 0), 0x7FFFFF);
  // The negative `\leveljc-7` sets no alignment at all.
  EXPECT_FALSE(l.style(0)->TextStyle().AHasAttrib(voat::Number_ALIGN));
  // The first list of an id wins; the first override of a number wins; a list without levels
  // numbers in decimal.
  ASSERT_NE(l.style(1), nullptr);
  EXPECT_EQ(l.style(1)->Style(), TVoNumberStyle::vo_1);
  // "c" uses `\ls1` again and so stays in the first paragraph's group.
  EXPECT_EQ(l.style(2)->Group(), l.style(0)->Group());
}

TEST(RtfReader, OldStyleNumberingGivesNumberStyles) {
  TVoRTFProps props;
  props.Init();
  TVoRTFNumberStyleCollection numbers(props);
  props.SetNumStyles(&numbers);
  TVoRTFReader reader(props);
  // `\pntext` holds the displayed number or bullet and is not kept as text. `\pnlvlblt` marks a
  // bullet paragraph. `\pnlvlbody` with `\pndec` marks a decimal one, and `\pntxta` gives the text
  // after the number.
  auto r = reader.Parse(wrap(
      "{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'B7}}\\fi-360\\li360 dot\\par"
      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\li360 num\\par\\pard plain"));
  std::vector<const TParagraph*> ps;
  for (const TParagraph* p = r.Body.get(); p; p = p->NextPar()) ps.push_back(p);
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(rtftest::parText(*ps[0]), "dot");  // the number text is not kept as text
  auto styleOf = [&](const TParagraph* p) -> TVoRTFNumberingStyle* {
    return dynamic_cast<TVoRTFNumberingStyle*>(numbers.GetStyle(p->AGetDef(voat::NumberStyle, 0)));
  };
  ASSERT_NE(styleOf(ps[0]), nullptr);
  EXPECT_EQ(styleOf(ps[0])->Style(), TVoNumberStyle::vo_bullet);
  // The paragraph keeps its own `\li360` next to the number style.
  EXPECT_EQ(ps[0]->AGetDef(voat::IndentLeft, 0), 360);
  ASSERT_NE(styleOf(ps[1]), nullptr);
  EXPECT_EQ(styleOf(ps[1])->Style(), TVoNumberStyle::vo_1);
  EXPECT_EQ(styleOf(ps[1])->TextA(), u".");
  EXPECT_FALSE(ps[2]->AHasAttrib(voat::NumberStyle));
}

}  // namespace
}  // namespace folion::wp

namespace folion::wp {
namespace {

// ---- this system's own words ----
TEST(RtfReaderExtensions, ParagraphWords) {
  // The reader's own paragraph words each map to one attribute. The name comes from the
  // `\voparname` group.
  Loaded l(wrap("\\pard\\voparid12\\voparflg3\\vokeepn\\vooutlinebreak\\voparprot\\vocellfrm2\\vomaxpar40"
                "{\\*\\voparname{intro}}x\\par\\pard\\tblstart\\vortf1\\vonr5 y\\tblend"));
  const TParagraph& p = l.first();
  EXPECT_EQ(p.AGetDef(voat::ParID, 0), 12);
  EXPECT_EQ(p.AGetDef(voat::ParFlags, 0), 3);
  EXPECT_EQ(p.AGetDef(voat::ParKeepN, 0), 1);
  EXPECT_EQ(p.AGetDef(voat::ParOutlineBreak, 0), 1);
  EXPECT_EQ(p.AGetDef(voat::ParProtected, 0), 1);
  EXPECT_EQ(p.AGetDef(voat::PAR_FORMAT, 0), 2);
  EXPECT_EQ(p.AGetDef(voat::paresK, 0), 40);
  EXPECT_EQ(p.AGetStringPropW(voat::PAR_NAME), u"intro");
  // `\tblstart`, `\vortf1`, `\vonr5` and `\tblend` leave no table and no text of their own: "y" is
  // a plain paragraph.
  EXPECT_EQ(l.tree(), "P(x)P(y)");
}

TEST(RtfReaderExtensions, CharacterWordsReadBackIntoTheirAttributes) {
  // The letters b, u, h, c, e, n and l sit at indices 0 to 6. Each word is switched off with a 0
  // parameter before the next letter.
  Loaded l(wrap("\\vobut b\\vobut0\\vouser u\\vouser0\\vohigh h\\vohigh0\\vocustcs5 c\\vocustcs0"
                "\\embo\\outl e\\embo0\\outl0 n\\lower l"));
  const TParagraph& p = l.first();
  auto at = [&](int i) { return charAttr(l.props, p, i); };
  ASSERT_EQ(rtftest::parText(p), "buhcenl");
  EXPECT_TRUE(hasStyle(at(0), afsButton));
  EXPECT_TRUE(hasStyle(at(1), afsUserdefined));
  EXPECT_EQ(at(2).Get(voat::CharHighlight), 1);
  EXPECT_EQ(at(3).Get(voat::CharStyleSheet), 5);
  // Emboss and outline set together combine into one effect value. After both are switched off,
  // "n" has no effect attribute at all.
  EXPECT_EQ(at(4).Get(voat::CharEffect), TVoRTFReader::kCharEffectEmboss | TVoRTFReader::kCharEffectOutline);
  EXPECT_FALSE(at(5).Has(voat::CharEffect));
  EXPECT_TRUE(hasStyle(at(6), afsLowercaseStyle));
}

TEST(RtfReaderExtensions, NamedHeaderBlocks) {
  // The element name given before a header becomes that header block's name. The reader's own
  // `\voelementname` does the same for a footer.
  Loaded w(wrap("{\\*\\elementname{Letter head}}{\\header h}x"));
  ASSERT_EQ(w.result.Blocks.size(), 1u);
  EXPECT_EQ(w.result.Blocks[0].Name, u"Letter head");
  Loaded r(wrap("{\\*\\voelementname{Other}}{\\footer f}x"));
  ASSERT_EQ(r.result.Blocks.size(), 1u);
  EXPECT_EQ(r.result.Blocks[0].Name, u"Other");
}

}  // namespace
}  // namespace folion::wp

namespace folion::wp {
namespace {

// Lists written by other word processors come back as numbered paragraphs.
TEST(RtfReader, CorpusListsKeepTheirNumbering) {
  struct Case {
    const char* file;
    int numbered;  // paragraphs with a number style
  };
  const Case cases[] = {
      {"pandoc-list_multiparagraph.rtf", 3},
      {"pandoc-list_legacy.rtf", 6},  // list paragraphs go on until a paragraph reset
      {"docsharp-Simple_lists_WordPad.rtf", 7},
      {"docsharp-Empty_bullet_list_item.rtf", 5},
  };
  // All input files come from the test corpus named "rtf".
  FOLION_REQUIRE_CORPUS("rtf");
  for (const Case& c : cases) {
    // The file is opened in binary mode so its bytes reach the parser unchanged, with no
    // line-ending translation.
    std::ifstream in(folion::test::corpusPath("rtf") / c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    std::ostringstream ss;
    ss << in.rdbuf();
    TVoRTFProps props;
    props.Init();
    TVoRTFNumberStyleCollection numbers(props);
    props.SetNumStyles(&numbers);
    TVoRTFReader reader(props);
    auto r = reader.Parse(ss.str());
    int numbered = 0;
    // Counts only top-level paragraphs, since `NextPar` does not descend into tables. A style
    // number above 0 marks a numbered paragraph.
    for (const TParagraph* p = r.Body.get(); p; p = p->NextPar())
      if (p->AGetDef(voat::NumberStyle, 0) > 0) ++numbered;
    EXPECT_EQ(numbered, c.numbered) << c.file;
  }
}

}  // namespace
}  // namespace folion::wp
