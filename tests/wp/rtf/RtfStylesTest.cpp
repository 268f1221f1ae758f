// The style sheet (entries, character styles, creation and its options), the parse-end clean-up
// and the reader's option words.

#include "wp/rtf/RtfReader.h"

#include "../io/IOFakes.h"
#include "RtfMutations.h"
#include "RtfTestUtil.h"
#include "wp/dump/PropsDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/rtf/RtfFormat.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/io/ByteStream.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

using rtftest::charAttr;

// Par styles s0 Normal, s1 Quote (based on 0, hidden, \li720) and s2 Code (based on 1, font f1).
// Char styles cs10 Emphasis (additive, italic) and cs11 Strong Emphasis (based on 10). One section
// style and one table style. In Quote, \tqr\tldot come before \tx5000, so only the 5000 stop is
// right-aligned with dots, and the 1440 stop is plain.
const std::string kSheet =
    "{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\deff0"
    "{\\stylesheet{\\s0\\snext0\\sdefault\\fs24 Normal;}"
    "{\\s1\\sbasedon0\\snext0\\shidden\\autoupd\\li720\\tx1440\\tqr\\tldot\\tx5000\\b Quote;}"
    "{\\s2\\sbasedon1\\f1 Code;}"
    "{\\*\\cs10\\additive\\i Emphasis;}"
    "{\\*\\cs11\\sbasedon10\\b Strong Emphasis;}"
    "{\\ds3\\sectd\\cols2 Two Columns;}"
    "{\\*\\ts12\\tsrowd\\tsbrdrt Table Grid;}}";

// Puts the sheet, or a replacement given by the caller, ahead of the body inside one \rtf1\ansi
// group.
std::string doc(const std::string& body, const std::string& sheet = kSheet) {
  return "{\\rtf1\\ansi " + sheet + body + "}";
}

// One parse into a properties object with its own paragraph styles.
struct StyleLoad {
  // Declared before styles because styles is built from it, and members are initialised in
  // declaration order.
  TVoRTFProps props;
  TVoRTFStyleCollection styles{props};
  TVoRTFLoadResult r;
  // Init and SetParStyles run before the reader exists. setUp runs after SetOptions, so it can
  // override flags set from the option string. It can also fill the collection before Parse.
  explicit StyleLoad(const std::string& rtf, std::string_view options = {},
                     const std::function<void(StyleLoad&, TVoRTFReaderOptions&)>& setUp = {}) {
    props.Init();
    props.SetParStyles(&styles);
    TVoRTFReader reader(props, &styles);
    reader.SetOptions(options);
    if (setUp) setUp(*this, reader.Options());
    r = reader.Parse(rtf);
  }
  TVoRTFStyleElement* el(std::u16string_view name) { return styles.GetStyle(name); }
  // Returns the collection's style number, or 0 when no style has that name. 0 also means "no
  // style" in FStyle.
  int nr(std::u16string_view name) {
    const TVoRTFStyleElement* e = el(name);
    return e ? e->FStyleID : 0;
  }
  std::set<std::u16string> names() const {
    std::set<std::u16string> out;
    for (int i = 0; i < styles.Count(); ++i) out.insert(styles.Items(i)->Name());
    return out;
  }
  // Top-level paragraphs only. Paragraphs nested inside tables are not in this list.
  std::vector<const TParagraph*> pars() const {
    std::vector<const TParagraph*> out;
    for (const TParagraph* p = r.Body.get(); p; p = p->NextPar()) out.push_back(p);
    return out;
  }
  // Reads the character style number in force at character i of paragraph p, or 0 when none is
  // set.
  int charStyleAt(const TParagraph& p, int i) { return charAttr(props, p, i).Get(voat::CharStyleSheet); }
};

TEST(RtfStyles, EntriesBecomeStylesWithTheirOwnWords) {
  StyleLoad l(doc("\\pard\\s1 q\\par"));
  TVoRTFStyleElement* normal = l.el(u"Normal");
  TVoRTFStyleElement* quote = l.el(u"Quote");
  TVoRTFStyleElement* code = l.el(u"Code");
  TVoRTFStyleElement* em = l.el(u"Emphasis");
  TVoRTFStyleElement* strong = l.el(u"Strong Emphasis");
  ASSERT_TRUE(normal && quote && code && em && strong);
  EXPECT_TRUE(normal->IsDefault());
  EXPECT_FALSE(quote->IsDefault());
  EXPECT_EQ(quote->FHidden, 1);
  // A style's FStyle holds its base style's collection number: Quote's base is Normal here.
  EXPECT_EQ(quote->TextStyle().FStyle, normal->FStyleID);
  EXPECT_EQ(quote->NextStyleName(), u"Normal");
  // _RTF_ID keeps the number from the sheet, \s1, apart from the collection number.
  EXPECT_EQ(quote->_RTF_ID, 1);
  EXPECT_EQ(code->TextStyle().FStyle, quote->FStyleID);
  // tab stops of the entry go into its holder, with kind and leader
  const TVoTextStyle& q = quote->TextStyle();
  ASSERT_EQ(q.TabstopCount(), 2);
  int pos = 0, color = 0;
  TTabKind kind{};
  TTabFill fill{};
  // Index 1 is the second stop, at 5000, which carries the right kind and dot leader set before
  // it.
  ASSERT_TRUE(q.TabstopGet(1, pos, kind, fill, color));
  EXPECT_EQ(pos, 5000);
  EXPECT_EQ(kind, TTabKind::tkRight);
  EXPECT_EQ(fill, TTabFill::tkDots);
  // character styles
  EXPECT_EQ(em->FKind, TVoRTFStyleElementKind::voIsCharStyle);
  EXPECT_EQ(em->TextStyle().AGetCharStyle(styleBit(afsItalic)), TThreeState::tsTRUE);
  EXPECT_EQ(strong->TextStyle().FStyle, em->FStyleID);
  EXPECT_EQ(quote->FKind, TVoRTFStyleElementKind::voIsParStyle);
  // the model keeps no section or table styles
  EXPECT_EQ(l.el(u"Two Columns"), nullptr);
  EXPECT_EQ(l.el(u"Table Grid"), nullptr);
  // r.Styles still records the section style, at index 5, after the five par and char styles. The
  // table style has no entry, which gives a count of 6.
  ASSERT_EQ(l.r.Styles.size(), 6u);
  EXPECT_EQ(l.r.Styles[5].Kind, TVoRTFStyleKind::Section);
  EXPECT_TRUE(l.r.Styles[3].Additive);
  EXPECT_TRUE(l.r.Styles[1].AutoUpdate);
}

TEST(RtfStyles, StyleWordsAsDumped) {
  struct Case {
    const char* sheet;
    const char* dump;
  } cases[] = {
      {"{\\s1\\sdefault\\qc A;}", "  style \"A\" par default\n    attr Alignment=1\n"},
      {"{\\s1\\shidden A;}", "  style \"A\" par hidden\n"},
      {"{\\*\\cs5\\b\\li300 A;}", "  style \"A\" char\n    attr styles=+Bold\n"},  // no paragraph words
      {"{\\s1\\tqr\\tldot\\tx5000\\tx720 A;}", "  style \"A\" par\n    tabs 720:left 5000:right:dots\n"},
      {"{\\s1 A;}{\\s2\\sbasedon1\\snext1 B;}",
       "  style \"A\" par\n  style \"B\" par\n    base \"A\"\n    next \"A\"\n"},
      {"{\\s1\\sbasedon1 A;}", "  style \"A\" par\n"},  // not its own base
      {"{\\s1\\additive\\autoupd A;}", "  style \"A\" par\n"},
      {"{\\ds1\\cols2 A;}{\\*\\ts2\\tsbrdrt B;}", ""},
      {"{\\s1 A}", "  style \"A\" par\n"},  // the entry's group end ends the name
      {"{\\s1 ;}", ""},
  };
  for (const Case& c : cases) {
    // Each sheet is loaded alone, with no font table, and the text "x".
    StyleLoad l("{\\rtf1{\\stylesheet" + std::string(c.sheet) + "}x}");
    EXPECT_EQ(dump::dumpStyles(l.styles), "styles\n" + std::string(c.dump)) << c.sheet;
  }
}

TEST(RtfStyles, EntriesHoldNothingOfTheFormattingAroundTheSheet) {
  // Formatting in force before the sheet (and the \deff font) is no word of any entry: a
  // character style that took it would repaint its text in that font.
  StyleLoad l("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\deff0\\b\\fs40\\li300"
              "{\\stylesheet{\\s1 Plain;}{\\*\\cs2 Char;}}x}");
  // Both a par style and a char style must end with zero attributes, despite the \b\fs40\li300 in
  // force before the sheet.
  for (const char16_t* name : {u"Plain", u"Char"}) {
    const TVoRTFStyleElement* e = l.el(name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TextStyle().ACountAttr(), 0) << platform::utf16ToUtf8(name);
  }
}

TEST(RtfStyles, CharacterStylesInText) {
  // Characters a–e sit at indices 0–4. \cs99 names no sheet entry. \cs11 outside a group stays on
  // for "d" until \plain.
  const std::string body = "a{\\cs10 b}{\\cs99 c}\\cs11 d\\plain e";
  StyleLoad l(doc(body));
  const TParagraph& p = *l.r.Body;
  EXPECT_EQ(rtftest::parText(p), "abcde");
  EXPECT_EQ(l.charStyleAt(p, 0), 0);
  EXPECT_EQ(l.charStyleAt(p, 1), l.nr(u"Emphasis"));
  EXPECT_EQ(l.charStyleAt(p, 2), 0);  // no such style
  EXPECT_EQ(l.charStyleAt(p, 3), l.nr(u"Strong Emphasis"));
  EXPECT_EQ(l.charStyleAt(p, 4), 0);  // "\plain" ends it
  // The option string is "RTF-" followed by words separated by ",-", with a trailing comma.
  StyleLoad noPar(doc("\\pard\\s1 q\\par"), "RTF-noparstyles,");
  EXPECT_EQ(noPar.r.Body->FStyle, 0);
  StyleLoad none(doc(body), "RTF-nocharstyles,");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(none.charStyleAt(*none.r.Body, i), 0);
  StyleLoad ignored(doc("\\b\\ul x"), "RTF-ignorefontstyles,");
  EXPECT_EQ(charAttr(ignored.props, *ignored.r.Body, 0).Get(voat::CharStyleON), 0);
}

TEST(RtfStyles, WhichStylesAreCreated) {
  struct Case {
    const char* options;
    const char* body;
    std::set<std::u16string> names;
  } cases[] = {
      {"", "x", {u"Normal", u"Quote", u"Code", u"Emphasis", u"Strong Emphasis"}},
      // only what text uses, with what that is based on
      {"RTF-onlyusedstyles,", "\\pard\\s1 q\\par", {u"Normal", u"Quote"}},
      {"RTF-onlyusedstyles,", "{\\cs11 x}", {u"Emphasis", u"Strong Emphasis"}},
      {"RTF-onlyusedstyles,", "\\pard\\s2 c\\par", {u"Normal", u"Quote", u"Code"}},
      {"RTF-onlyusedstyles,", "x", {}},
      {"RTF-nostyles,", "\\pard\\s1 q\\par", {}},
  };
  for (const Case& c : cases) {
    StyleLoad l(doc(c.body), c.options);
    EXPECT_EQ(l.names(), c.names) << c.options << " " << c.body;
  }
  StyleLoad used(doc("\\pard\\s2 c\\par"), "RTF-onlyusedstyles,");
  EXPECT_EQ(used.r.Body->FStyle, used.nr(u"Code"));
  // Base links point at collection numbers. Code's base resolves to the Quote actually created in
  // this load.
  EXPECT_EQ(used.el(u"Code")->TextStyle().FStyle, used.nr(u"Quote"));
}

TEST(RtfStyles, ExistingStylesOfTheSameName) {
  // Runs before Parse and puts a Quote with indent 100, and an unrelated Mine, into the
  // collection.
  auto existing = [](StyleLoad& l, TVoRTFReaderOptions&) {
    l.styles.AddStyle(u"Quote")->ASet(voat::IndentLeft, 100);
    l.styles.AddStyle(u"Mine");
  };
  auto indentOfQuote = [](StyleLoad& l) { return l.el(u"Quote")->TextStyle().AGetDef(voat::IndentLeft, 0); };
  StyleLoad replaced(doc("\\pard\\s1 q\\par"), {}, existing);
  // By default the sheet's Quote replaces the existing one's indent with its own 720. The
  // paragraph is still mapped to that existing Quote.
  EXPECT_EQ(indentOfQuote(replaced), 720);
  EXPECT_EQ(replaced.r.Body->FStyle, replaced.nr(u"Quote"));
  StyleLoad kept(doc("\\pard\\s1 q\\par"), "RTF-dontoverwritestyles,", existing);
  EXPECT_EQ(indentOfQuote(kept), 100);
  EXPECT_EQ(kept.r.Body->FStyle, kept.nr(u"Quote"));
  StyleLoad locked(doc("\\pard\\s1 q\\par"), {}, [&](StyleLoad& l, TVoRTFReaderOptions& o) {
    existing(l, o);
    // A style marked voLoadDoesNotOverride keeps its indent of 100 without any option.
    l.el(u"Quote")->FLock.include(TVoRTFStyleElementLock::voLoadDoesNotOverride);
  });
  EXPECT_EQ(indentOfQuote(locked), 100);
  // a collection that takes no new styles still maps the names it has
  StyleLoad onlyKnown(doc("\\pard\\s1 q\\par\\pard\\s2 c\\par"), {}, [&](StyleLoad& l, TVoRTFReaderOptions& o) {
    existing(l, o);
    // No new styles are added. \s1 maps to the existing Quote, and \s2 (Code) has nothing to map
    // to, so the second paragraph gets style 0.
    o.IgnoreUnknownStyles = true;
  });
  EXPECT_EQ(onlyKnown.names(), (std::set<std::u16string>{u"Quote", u"Mine"}));
  EXPECT_EQ(onlyKnown.pars()[1]->FStyle, 0);
}

TEST(RtfStyles, LargeSheetsCreateTheRestOnFirstUse) {
  std::string sheet = "{\\stylesheet";
  // 600 entries, S1–S600, each with \li equal to its number, such as S550 with \li550.
  for (int i = 1; i <= 600; ++i) sheet += "{\\s" + std::to_string(i) + "\\li" + std::to_string(i) + " S" + std::to_string(i) + ";}";
  sheet += "}";
  StyleLoad l(doc("\\pard\\s550 late\\par\\pard\\s3 early\\par", sheet));
  // 501 is the styles made from the sheet up front plus S550, which is made when its paragraph
  // first uses it. \s3 adds none.
  EXPECT_EQ(l.styles.Count(), 501);
  EXPECT_EQ(l.pars()[0]->FStyle, l.nr(u"S550"));
  EXPECT_EQ(l.el(u"S550")->TextStyle().AGetDef(voat::IndentLeft, 0), 550);
  EXPECT_EQ(l.pars()[1]->FStyle, l.nr(u"S3"));
  // One load makes a bounded number of styles; past the cap paragraphs keep their own formatting.
  StyleLoad capped(doc("\\pard\\s550\\li550 late\\par", sheet), "RTF-onlyusedstyles,",
                   [](StyleLoad&, TVoRTFReaderOptions& o) { o.MaxStyles = 0; });
  EXPECT_EQ(capped.styles.Count(), 0);
  EXPECT_EQ(capped.r.Body->FStyle, 0);
  EXPECT_EQ(capped.r.Body->AGetDef(voat::IndentLeft, 0), 550);
  ASSERT_FALSE(capped.r.Problems.empty());
  EXPECT_NE(capped.r.Problems.back().Message.find("styles"), std::string::npos);
}

TEST(RtfStyles, CircularBaseStylesAreRefused) {
  // A and B name each other as base, and C names itself.
  StyleLoad l(doc("\\pard\\s1 x\\par", "{\\stylesheet{\\s1\\sbasedon2 A;}{\\s2\\sbasedon1 B;}{\\s3\\sbasedon3 C;}}"));
  const int a = l.nr(u"A"), b = l.nr(u"B"), c = l.nr(u"C");
  ASSERT_TRUE(a && b && c);
  // Both A and B pass the integrity check, so the A–B loop was cut on load. C's self base becomes
  // 0.
  EXPECT_EQ(l.styles.CheckStyleIntegrity(nullptr, a), TWCheckStyleIntegrityResult::voStyleOk);
  EXPECT_EQ(l.styles.CheckStyleIntegrity(nullptr, b), TWCheckStyleIntegrityResult::voStyleOk);
  EXPECT_EQ(l.el(u"C")->TextStyle().FStyle, 0);
  EXPECT_EQ(l.r.Body->FStyle, a);
}

// ---- parse-end clean-up ----

TEST(RtfStyles, CleanUpAgainstTheStyleChain) {
  // Code is based on Quote (\li720): an indent equal to the inherited one goes, others stay.
  StyleLoad l(doc("\\pard\\s2\\li720\\sa60 a\\par\\pard\\s2\\li360 b\\par"));
  const auto ps = l.pars();
  ASSERT_EQ(ps.size(), 2u);
  // Code inherits \li720 from Quote, so the equal indent is removed, while \sa60, which no style
  // in the chain sets, stays.
  EXPECT_FALSE(ps[0]->AHasAttrib(voat::IndentLeft));
  EXPECT_EQ(ps[0]->AGetDef(voat::SpaceAfter, 0), 60);
  // 360 differs from the inherited 720 and is kept.
  EXPECT_EQ(ps[1]->AGetDef(voat::IndentLeft, 0), 360);

  struct Case {
    const char* options;
    bool keepsIndent;
    bool keepsStyle;
  } cases[] = {
      {"RTF-dontuseparstyles,", true, false},
      {"RTF-dontfixattr,", true, true},
      {"RTF-dontfixattr,-dontuseparstyles,", true, true},  // no clean-up at all
  };
  for (const Case& c : cases) {
    StyleLoad o(doc("\\pard\\s1\\li720 q\\par"), c.options);
    EXPECT_EQ(o.r.Body->AHasAttrib(voat::IndentLeft), c.keepsIndent) << c.options;
    EXPECT_EQ(o.r.Body->FStyle > 0, c.keepsStyle) << c.options;
  }
  // DontDeleteAttrEqualToParStyle keeps the indent even though it equals Quote's 720.
  StyleLoad lo(doc("\\pard\\s1\\li720 q\\par"), {},
               [](StyleLoad&, TVoRTFReaderOptions& o) { o.DontDeleteAttrEqualToParStyle = true; });
  EXPECT_EQ(lo.r.Body->AGetDef(voat::IndentLeft, 0), 720);
}

TEST(RtfStyles, CleanUpMergesTheEnclosingCellsStyle) {
  // The second paragraph of the cell has a plain style; its indent equals the cell's style.
  StyleLoad l(doc("\\trowd\\cellx3000\\pard\\intbl\\s1 a\\par\\pard\\intbl\\s4\\li720\\sa30 b\\cell\\row\\pard after\\par",
                  kSheet + "{\\stylesheet{\\s4 Plain;}}"));
  EXPECT_EQ(l.r.Styles.back().Name, u"Plain");
  // A table holding one row, which holds one cell. The cell paragraph carries "a" and Quote, with
  // "b" as its child.
  EXPECT_EQ(rtftest::describe(l.r), "T[R[C(a|P(b))]]P(after)");
  const TParagraph* cell = l.r.Body->ChildPar()->ChildPar();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->FStyle, l.nr(u"Quote"));
  const TParagraph* b = cell->ChildPar();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FStyle, l.nr(u"Plain"));
  // Plain sets no indent, but the cell's Quote sets 720, so b's equal \li720 is removed while
  // \sa30 stays.
  EXPECT_FALSE(b->AHasAttrib(voat::IndentLeft));
  EXPECT_EQ(b->AGetDef(voat::SpaceAfter, 0), 30);
}

TEST(RtfStyles, DocumentDefaultsTakeTheDefaultFont) {
  // \deff0 makes Arial the default font. "a" uses it, "b" switches to Courier, and "c" is set back
  // to Arial inside Code, which itself sets Courier.
  const std::string body = "\\f0\\fs24 a\\f1 b\\par\\pard\\s2\\f0 c\\par";
  auto whole = [](StyleLoad&, TVoRTFReaderOptions& o) { o.DocumentDefaults = true; };
  StyleLoad l(doc(body), {}, whole);
  ASSERT_TRUE(l.r.HasDocumentDefaults);
  const int arial = l.r.DocumentDefaults.Get(voat::CharFont);
  EXPECT_EQ(l.props.GetFontName(arial), u"Arial");
  const auto ps = l.pars();
  ASSERT_EQ(ps.size(), 2u);
  // The default font is left out of the text. The one that differs from it, and the one that
  // differs from the style's font, are kept.
  EXPECT_FALSE(charAttr(l.props, *ps[0], 0).Has(voat::CharFont));             // the default: left out
  EXPECT_EQ(l.props.GetFontName(charAttr(l.props, *ps[0], 1).Get(voat::CharFont)), u"Courier");
  EXPECT_EQ(charAttr(l.props, *ps[1], 0).Get(voat::CharFont), arial);          // Code sets Courier
  // \fs24 counts half points, which gives 12 pt, stored as 1200.
  EXPECT_EQ(charAttr(l.props, *ps[0], 0).Get(voat::CharFontSize), 1200);       // sizes are kept

  // Not for clipboard loads, nor for loads that do not fill a whole document.
  StyleLoad clip(doc(body), "RTF-clipboardoperation,", whole);
  EXPECT_FALSE(clip.r.HasDocumentDefaults);
  EXPECT_TRUE(charAttr(clip.props, *clip.r.Body, 0).Has(voat::CharFont));
  StyleLoad part(doc(body));
  EXPECT_FALSE(part.r.HasDocumentDefaults);
  EXPECT_TRUE(charAttr(part.props, *part.r.Body, 0).Has(voat::CharFont));
}

TEST(RtfStyles, LoadedIntoADocument) {
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  TVoRTFDataCollectionBase d;
  const std::string rtf = doc("\\f0 a{\\cs10 b}\\par\\pard\\s1 q\\par");
  platform::ReadOnlyMemoryStream in(rtf);
  // Goes through the registered RTF format with an option string. Only the used Quote and Emphasis
  // are created, and Code is not. The document's ANSI text attributes take Arial as their font.
  formats::loadDocument(d, in, "RTF-onlyusedstyles,", u"x.rtf", registry);
  const auto* styles = dynamic_cast<const TVoRTFStyleCollection*>(d.RTFProps().ParStyles());
  ASSERT_NE(styles, nullptr);
  EXPECT_NE(styles->GetStyle(std::u16string_view(u"Quote")), nullptr);
  EXPECT_NE(styles->GetStyle(std::u16string_view(u"Emphasis")), nullptr);
  EXPECT_EQ(styles->GetStyle(std::u16string_view(u"Code")), nullptr);
  EXPECT_EQ(d.RTFProps().GetFontName(d.ANSITextAttr().Get(voat::CharFont)), u"Arial");
}

TEST(RtfStyles, FormatTakesTheFrameworksLoadOptions) {
  struct Case {
    TLoadOptions option;
    std::function<bool(const TVoRTFStyleCollection&, const TParagraph&)> check;
  } cases[] = {
      {TLoadOptions::loAddOnlyUsedStyles, [](const auto& s, const auto&) { return s.Count() == 3; }},
      {TLoadOptions::loIgnoreStylesheet, [](const auto& s, const auto&) { return s.Count() == 0; }},
      {TLoadOptions::loDontDeleteAttrEqualToParStyle,
       [](const auto&, const auto& p) { return p.AGetDef(voat::IndentLeft, 0) == 720; }},
      {TLoadOptions::loNoCharStyles, [](const auto&, const auto& p) { return p.NextPar() && p.NextPar()->CharCount() == 1; }},
  };
  for (const Case& c : cases) {
    test::FakeIODocument d;
    TVoRTFStyleCollection styles(d.props);
    d.props.SetParStyles(&styles);
    TVoRTFFormatReader reader(&d);
    reader.FLoadOptions.include(c.option);
    const std::string rtf = doc("\\pard\\s1\\li720 q\\par\\pard{\\cs10 e}");
    platform::ReadOnlyMemoryStream in(rtf);
    IVoParagraphBlock* loaded = reader.Parse(in);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(c.check(styles, *loaded->FirstPar())) << static_cast<int>(c.option);
    if (c.option == TLoadOptions::loNoCharStyles) {
      const TParagraph& e = *loaded->FirstPar()->NextPar();
      EXPECT_FALSE(charAttr(d.props, e, 0).Has(voat::CharStyleSheet));
    }
    // Clears the pointer before styles, a later local, is destroyed, ahead of d, so d.props keeps
    // no pointer to it.
    d.props.SetParStyles(nullptr);
  }
}

TEST(RtfStyles, MutatedStyleSheetsLoadIntoStyles) {
  // Style creation, base links and the clean-up run only with a collection: mutants of styled
  // input, loaded as a whole document would be.
  std::vector<std::string> inputs = {
      doc("\\pard\\s2\\li720 a{\\cs11 b}\\par\\trowd\\cellx3000\\pard\\intbl\\s1 c\\par\\pard\\intbl\\s2 d\\cell\\row"
          "\\pard\\s1\\f1 e\\par")};
  // The corpus adds two real style sheets when it is there; the inline one runs without it.
  for (const char* name : {"striprtf-table-libre.rtf", "striprtf-table-libre-japanese.rtf"}) {
    // A missing corpus file reads as empty text and is skipped.
    std::ifstream in(folion::test::corpusPath("rtf") / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!text.str().empty()) inputs.push_back(text.str());
  }
  for (const std::string& data : inputs) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      const std::string m = rtftest::mutate(data, seed);
      SCOPED_TRACE("seed " + std::to_string(seed) + ": " + data.substr(0, 40));
      // StyleLoad is built as a temporary. Only the absence of an exception is checked, with
      // DocumentDefaults on so the whole-document path also runs.
      EXPECT_NO_THROW(StyleLoad(m, {}, [](StyleLoad&, TVoRTFReaderOptions& o) { o.DocumentDefaults = true; }));
    }
  }
}

// ---- option words of the reader ----

TEST(RtfStyles, ReaderOptionWords) {
  // The first row starts a vertical merge in its cell "a". The second row continues it with an
  // empty cell. Body->ChildPar()->ChildPar() is the first row's cell.
  static constexpr const char* kMergedRows =
      "\\trowd\\clvmgf\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000\\pard\\intbl\\cell\\row";
  struct Case {
    const char* options;
    const char* body;
    std::function<bool(const TVoRTFLoadResult&)> check;
  } cases[] = {
      {"", "{\\*\\voparname Intro}x", [](const auto& r) { return r.Body->AHasAttrib(voat::PAR_NAME); }},
      {"RTF-noparnames,", "{\\*\\voparname Intro}x", [](const auto& r) { return !r.Body->AHasAttrib(voat::PAR_NAME); }},
      {"", "a\\page b", [](const auto& r) { return rtftest::describe(r) == "P(a)P(b)"; }},
      {"RTF-nopagebreaks,", "a\\page b", [](const auto& r) { return rtftest::describe(r) == "P(ab)"; }},
      {"", "\\keepn x", [](const auto& r) { return r.Body->AHasAttrib(voat::ParKeepN); }},
      {"RTF-ignorekeepn,", "\\keepn x", [](const auto& r) { return !r.Body->AHasAttrib(voat::ParKeepN); }},
      {"RTF-ignorekeepn,", "\\vokeepn x", [](const auto& r) { return r.Body->AHasAttrib(voat::ParKeepN); }},
      {"", "\\trowd\\cellx2000\\pard\\intbl a\\cell\\row",
       [](const auto& r) { return r.Body->AGetDef(voat::BoxWidth, 0) == 2000; }},
      {"RTF-ignoretablewidth,", "\\trowd\\trleft200\\cellx2000\\pard\\intbl a\\cell\\row",
       [](const auto& r) { return !r.Body->AHasAttrib(voat::BoxWidth) && r.Body->AGetDef(voat::BoxMarginLeft, 0) == 200; }},
      {"", "a\\sect b", [](const auto& r) { return r.Sections.size() == 2; }},
      {"RTF-ignoresections,", "a\\sect b",
       [](const auto& r) { return r.Sections.size() == 1 && rtftest::describe(r) == "P(a)P(b)"; }},
      {"", kMergedRows, [](const auto& r) { return r.Body->ChildPar()->ChildPar()->prop.has(paprRowMergeFirst); }},
      {"RTF-ignorerowmerge,", kMergedRows,
       [](const auto& r) { return !r.Body->ChildPar()->ChildPar()->prop.has(paprRowMergeFirst); }},
      {"", "\\trowd\\trrh-400\\cellx2000\\pard\\intbl a\\cell\\row",
       [](const auto& r) { return r.Body->ChildPar()->AGetDef(voat::BoxMinHeight, 0) == 400; }},
      {"RTF-ignorerowheight,", "\\trowd\\trrh-400\\cellx2000\\pard\\intbl a\\cell\\row",
       [](const auto& r) { return !r.Body->ChildPar()->AHasAttrib(voat::BoxMinHeight); }},
      {"RTF-parasnewline,", "a\\par b\\par", [](const auto& r) { return rtftest::describe(r) == "P(a\nb)"; }},
      {"RTF-quillet4,", "x", [](const auto& r) { return r.WrittenByQuilletVersion == 4; }},
  };
  for (const Case& c : cases) {
    // On failure the message shows the option string, the body and the tree that was built.
    rtftest::Loaded l("{\\rtf1 " + std::string(c.body) + "}", c.options);
    EXPECT_TRUE(c.check(l.result)) << c.options << " " << c.body << " → " << l.tree();
  }
  TVoRTFReaderOptions o;
  // Each word after "RTF-" sets the flag of the same meaning on the options object.
  o.SetOptions("RTF-hieditfields,-readqlt4fields,-callrequesthttpimage,-ignoretablesetags,-dontuseparstyles,");
  EXPECT_TRUE(o.HiEditFields && o.ReadQLT4Fields && o.CallRequestHTTPImage && o.IgnoreTableSETags && o.DontUseParStyles);
}

}  // namespace
}  // namespace folion::wp
