/*
 * Tests the properties object that the attribute model shares. It covers the preset palette and
 * colour lookup, the string table, the font table with preselected mapping and symbol detection,
 * the slots handed to attached documents, and the paragraph colour built from shading codes. Init
 * in SetUp loads 16 palette entries and Arial as font 0, and the index expectations below count
 * from that state.
 */
#include "wp/model/attributes/RTFProps.h"

#include "wp/model/attributes/TextStyle.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

class RTFPropsTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  TVoRTFProps props;
};

TEST_F(RTFPropsTest, InitGivesPresetPaletteAndDefaultFont) {
  EXPECT_EQ(props.GetFontName(0), u"Arial");
  EXPECT_EQ(props.GetColorTable(1), 0x0000FFu);
  EXPECT_EQ(props.GetColorTable(12), 0xFFFFFFu);
  // The preset palette ends at index 15, so index 16 is past the end and reads as undefined.
  EXPECT_EQ(props.GetColorTable(16), voUndefinedColor);
  EXPECT_EQ(props.BlackColorIndex, 15);
  EXPECT_EQ(props.GetColorTableCount(), 16);
}

TEST_F(RTFPropsTest, PaletteIndices) {
  // Black, and later whatever FStandardTextColor holds, maps to index 0 instead of a palette
  // entry.
  EXPECT_EQ(props.AddColor(0x000000u), 0);  // black is the standard text colour
  props.FStandardTextColor = 0x333333;
  EXPECT_EQ(props.AddColor(0x333333u), 0);
  EXPECT_EQ(props.AddColor(0x0000FFu), 1);  // a preset entry
  EXPECT_EQ(props.AddColor(0x010101u), 16);  // first new colour
  EXPECT_EQ(props.AddColor(0x010101u), 16);
  EXPECT_EQ(props.AddColor(1, 2, 3), 17);
  EXPECT_EQ(props.GetColorTable(17), 0x030201u);
  // This loop brings the number of new colours to 240, filling indices 16 to 255.
  for (int i = 3; i <= 240; ++i) props.AddColor(0x100000u + static_cast<std::uint32_t>(i));
  EXPECT_EQ(props.NumPaletteEntries(), 255);
  EXPECT_EQ(props.AddColor(0x200000u), 256);  // the 241st new colour grows the palette
  // The next new colour takes index 256 and grows NumPaletteEntries by 100, from 255 to 355.
  EXPECT_EQ(props.NumPaletteEntries(), 355);
  EXPECT_EQ(props.GetColorTable(356), voUndefinedColor);
  EXPECT_EQ(props.GetColorTable(-1), voUndefinedColor);
}

TEST_F(RTFPropsTest, AllColorsAreBlackWhilePrinting) {
  // In this mode palette colours read as black, white stays white, and an index past the end stays
  // undefined.
  props.FAllColorsAreBlack = true;
  EXPECT_EQ(props.GetColorTable(1), 0u);
  EXPECT_EQ(props.GetColorTable(12), 0xFFFFFFu);
  EXPECT_EQ(props.GetColorTable(500), voUndefinedColor);
}

TEST_F(RTFPropsTest, StringTable) {
  // The empty string is number 0, a repeated string gets its old number, and an unknown number
  // gives the empty string.
  EXPECT_EQ(props.AStringToNumber(u""), 0);
  EXPECT_EQ(props.AStringToNumber(u"one"), 1);
  EXPECT_EQ(props.AStringToNumber(u"two"), 2);
  EXPECT_EQ(props.AStringToNumber(u"one"), 1);
  EXPECT_EQ(props.ANumberToString(0), u"");
  EXPECT_EQ(props.ANumberToString(3), u"");
  // Character 0 and a real U+26C0 both survive; they used to share one stored form.
  std::u16string withNul(u"%1.");
  // Constructing from a char16_t pointer stops at the first NUL, so the NUL character is written
  // into place afterwards.
  withNul[0] = 0;
  std::u16string withDraught = u"\u26C0x";
  int a = props.AStringToNumber(withNul);
  int b = props.AStringToNumber(withDraught);
  EXPECT_NE(a, b);
  EXPECT_EQ(props.ANumberToString(a), withNul);
  EXPECT_EQ(props.ANumberToString(b), withDraught);
}

TEST_F(RTFPropsTest, PreselectedFontMapping) {
  struct Case {
    std::vector<std::u16string> list;
    const char16_t* name;
    const char16_t* result;  // nullptr = refused
  } cases[] = {
      {{u"Helvetica=Arial", u"Times"}, u"helvetica", u"Arial"},
      {{u"Helvetica=Arial", u"Times"}, u"Times", u"Times"},
      {{u"Helvetica=Arial", u"Times"}, u"Courier", nullptr},
      {{u"Helvetica=Arial", u"Times"}, u"Courier, Times, Helvetica", u"Times"},
      {{u"Verdana"}, u"Anything", u"Verdana"},
  };
  // An "A=B" entry maps A to B regardless of case, a plain entry allows that name as it is, and
  // any other name is refused. A comma list takes its first allowed name, and the single entry
  // "Verdana" takes any name.
  for (const Case& c : cases) {
    TVoRTFProps p;
    p.PreselectedFonts() = c.list;
    int nr = p.AddFontName(c.name);
    if (!c.result) {
      EXPECT_EQ(nr, -1) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    } else {
      ASSERT_GE(nr, 0);
      EXPECT_EQ(p.GetFontName(nr), c.result);
    }
  }
}

TEST_F(RTFPropsTest, FontTable) {
  bool added = false;
  // Names are trimmed and compared regardless of case, so the second call finds the same slot and
  // reports nothing added.
  int times = props.AddFontName(u" Times New Roman ", &added);
  EXPECT_TRUE(added);
  EXPECT_EQ(props.AddFontName(u"times new roman", &added), times);
  EXPECT_FALSE(added);
  props.Font(times)->Name.clear();  // a freed slot is reused
  EXPECT_EQ(props.AddFontName(u"Courier"), times);
  int mt = props.AddFontName(u"ArialMT");
  EXPECT_EQ(props.GetFontName(mt), u"Arial");
  // A blank name is refused with -1, and out-of-range indices read as empty names.
  EXPECT_EQ(props.AddFontName(u"  "), -1);  // would otherwise fill a slot that reads as free
  EXPECT_EQ(props.GetFontName(99), u"");
  EXPECT_EQ(props.GetFontName(-1), u"");
  struct {
    const char16_t* name;
    bool symbol;
  } symbols[] = {{u"Symbol", true},   {u"wingdings 2", true}, {u"Webdings", true},
                 {u"Textil-Symbole X", true}, {u"Symbolic", false}, {u"Arial", false}};
  // Symbolic and Arial are not taken as symbol fonts; the other four are.
  for (auto& s : symbols) EXPECT_EQ(props.GetFontIsSymbol(props.AddFontName(s.name)), s.symbol);
  int hook = 0;
  // The hook can choose the index itself; here it sets 0, and AddFontName returns that index.
  props.FBeforeAddFont = [&](TVoRTFProps&, std::u16string_view, int& index) {
    ++hook;
    index = 0;
  };
  EXPECT_EQ(props.AddFontName(u"Brand New"), 0);
  EXPECT_EQ(hook, 1);
}

TEST_F(RTFPropsTest, AttachedDocumentSlotsAndCacheInvalidationGuard) {
  std::vector<testing::FakeDocument> docs(32);
  // Each of the first 31 documents gets its own bit, from 1<<0 to 1<<30. The 32nd gets 0 but is
  // still attached, and detaching document 3 frees its bit for reuse.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(props.AttachRTFData(docs[static_cast<std::size_t>(i)]), 1u << i);
  EXPECT_EQ(props.AttachRTFData(docs[31]), 0u);  // no slot left, still attached
  EXPECT_EQ(props.AttachedRTFDataCount(), 32);
  props.DetachRTFData(docs[3]);
  EXPECT_EQ(props.AttachRTFData(docs[31]), 1u << 3);
  props.BroadcastToEngines(1000);
  EXPECT_EQ(docs[0].broadcasts, std::vector<int>{1000});

  props.Attributes().GetIndex(testing::makeSet({{1, 1}}));
  // With the table holding a set and an attached document holding text, both Assign and
  // ClearAttributeCache throw. Once no attached document has text, Assign goes through.
  docs[5].hasText = true;
  TVoRTFProps other;
  other.Init(u"Courier");
  // Indices stored in attached text would silently name other sets.
  EXPECT_THROW(props.Assign(other), EAssertionFailed);
  EXPECT_THROW(props.ClearAttributeCache(), EAssertionFailed);
  docs[5].hasText = false;
  props.Assign(other);
  EXPECT_EQ(props.GetFontName(0), u"Courier");
  EXPECT_EQ(props.Attributes().Count(), 1u);
}

TEST_F(RTFPropsTest, ParagraphColour) {
  testing::FakeStyles styles(props);
  const int red = props.AddColor(0x0000FF), blue = props.AddColor(0xFF0000);
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> codes;
    std::uint32_t override;
    std::uint32_t color;
    int alpha;
    int shading;
  } cases[] = {
      {"nothing", {}, voUndefinedColor, 0xFFFFFF, 0, 0},
      {"background only", {{50, blue}}, voUndefinedColor, 0xFFFFFF, 255, 0},
      {"foreground", {{51, red}}, voUndefinedColor, 0x0000FF, 255, 0},
      {"shading type 2", {{51, red}, {53, 2}}, voUndefinedColor, 0xFFFFFF, 0, 2},
      {"percentage over white", {{50, blue}, {52, 50}}, voUndefinedColor, 0xFF0000, 127, 0},
      {"percentage above 100 is clamped", {{50, blue}, {52, 250}}, voUndefinedColor, 0xFF0000, 255, 0},
      {"fg equal to bg counts as none", {{50, red}, {51, red}}, voUndefinedColor, 0x0000FF, 255, 0},
      {"override", {}, 0x00FF00, 0x00FF00, 255, 0},
  };
  // Traced results: a percentage shows the background at a scaled alpha (50 gives 127), and values
  // above 100 clamp to 255. Shading type 2 gives alpha 0, a foreground equal to the background
  // counts as none, and an override colour wins outright.
  for (const Case& c : cases) {
    TVoTextStyle par(props);
    for (auto [code, v] : c.codes) par.ASet(code, v);
    TVoRTFProps::TParColor r = props.AParColor(par, c.override);
    EXPECT_EQ(r.Color, c.color) << c.name;
    EXPECT_EQ(r.Alpha, c.alpha) << c.name;
    EXPECT_EQ(r.ShadingType, c.shading) << c.name;
  }
  // An ancestor supplies the colour; the walk stops where the caller says (a text box).
  TVoTextStyle cell(props), inner(props), box(props);
  cell.ASet(voat::FGColor, red);
  // The parent callback returns cell only for inner, so inner inherits red, while box has no
  // parent and no colour and gets alpha 0.
  auto parent = [&](const TVoTextStyle& p) -> const TVoTextStyle* { return &p == &inner ? &cell : nullptr; };
  EXPECT_EQ(props.AParColor(inner, voUndefinedColor, parent).Color, 0x0000FFu);
  EXPECT_EQ(props.AParColor(box, voUndefinedColor, parent).Alpha, 0);
}

}  // namespace
}  // namespace folion::wp
