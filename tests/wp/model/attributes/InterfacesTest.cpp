/*
 * Tests the character attribute interfaces, which read and write formatting through different back
 * ends: a set stored in the interface, an external TVoCharAttr, a selection range, a cursor
 * position and an owned set with an apply callback. It also covers the TAttr emulator and
 * TCharacterAttr change events. The fake range records each change list passed to ApplyChangesRec
 * and counts reads of the common set, and the fake position counts index writes. Selection and
 * cursor interfaces collect changes between BeginUpdate and EndUpdate and apply them only when the
 * outermost bracket ends.
 */
#include "wp/model/attributes/AttrEmulator.h"
#include "wp/model/attributes/CharAttrInterfaces.h"
#include "wp/model/attributes/CharacterAttr.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/SelectionAttrInterfaces.h"
#include "wp/model/attributes/TextStyle.h"

#include <gtest/gtest.h>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

using Op = TVoTextStyleApplyRecOp;
using testing::makeSet;

class InterfacesTest : public ::testing::Test {
protected:
  void SetUp() override { props.Init(); }
  TVoRTFProps props;
};

TEST_F(InterfacesTest, StoredSetValueRules) {
  TVoStoredCharAttrInterface s(props);
  // 70000 lies outside the range accepted for a character value.
  s.ASet(voat::CharFontSize, 70000);  // not a character value: ignored
  EXPECT_FALSE(s.HasAttr(voat::CharFontSize));
  s.ASet(voat::CharFontSize, 1000);
  s.ASet(voat::CharFontSize, -1);  // negative deletes
  EXPECT_FALSE(s.HasAttr(voat::CharFontSize));
  struct {
    double points;
    int stored;  // −1 = deleted
  } sizes[] = {{12, 1200}, {10.505, 1051}, {0, -1}, {-3, -1}, {655.34, 65534}, {900, 65534}};
  for (auto c : sizes) {
    s.SetFontSize(c.points);
    int v = -1;
    EXPECT_EQ(s.AGet(voat::CharFontSize, v), c.stored >= 0) << c.points;
    if (c.stored >= 0) {
      EXPECT_EQ(v, c.stored) << c.points;
    }
  }
  for (int mode : {0, 1, 5, 0}) {
    s.SetUnderlineMode(mode);
    EXPECT_EQ(s.GetUnderlineMode(), mode);
  }
  s.SetColor(0x00FF00);
  EXPECT_EQ(s.GetColor(), 0x00FF00u);
  s.SetUnderlineColorString("#0000FF");
  // The underline colour number is one more than the palette index AddColor gives for blue
  // (#0000FF is stored as 0xFF0000).
  EXPECT_EQ(s.GetUnderlineColorNr(), props.AddColor(0xFF0000) + 1);
  // Setting the undefined colour deletes the code instead of storing it.
  s.SetColor(voUndefinedColor);
  EXPECT_FALSE(s.HasAttr(voat::CharColor));
}

TEST_F(InterfacesTest, StoredSetClearAndIgnoredCodes) {
  TVoStoredCharAttrInterface s(props);
  // The ignored mask uses bit code-1, so CharFont's bit is 1u. SetFont is then a no-op, and Clear
  // keeps that code, which is why only bit 1u is left.
  s.FIgnoredAttr = 1u << (voat::CharFont - 1);
  s.SetFont(3);
  EXPECT_FALSE(s.HasAttr(voat::CharFont));
  s.SetCA(makeSet({{voat::CharFont, 2}, {voat::CharFontSize, 1000}}));
  s.Clear();
  EXPECT_EQ(s.GetCA().PresenceBits(), 1u);  // the refused code is kept
  s.SetDefaultCA(makeSet({{voat::CharColor, 1}}));
  // After SetDefaultCA, Clear restores the default set instead of emptying, and GetACharAttr
  // returns that set's index in the shared table.
  s.Clear();
  EXPECT_EQ(s.GetColorNr(), 1);
  const std::uint32_t index = s.GetACharAttr();
  EXPECT_EQ(index, props.Attributes().GetIndex(makeSet({{voat::CharColor, 1}})));
}

TEST_F(InterfacesTest, StylesThroughTheInterface) {
  TVoCharAttr target;
  TVoCharAttrInterface i(props, &target);
  i.IncludeStyle(afsBold);
  i.ExcludeStyle(afsItalic);
  EXPECT_TRUE(i.HasStyle(afsBold));
  // Bits outside the mask read as tsIgnore, bits in the mask but off read as tsFALSE, and
  // GetStyles returns only the bits that are on.
  EXPECT_EQ(i.GetStyleState(styleBit(afsItalic)), TThreeState::tsFALSE);
  EXPECT_EQ(i.GetStyleState(styleBit(afsUnderline)), TThreeState::tsIgnore);
  EXPECT_EQ(i.GetStyles(), styleBit(afsBold));
  i.UndefineStyle(afsItalic);
  EXPECT_EQ(target.Get(voat::CharStyleMask), styleBit(afsBold));
  // Once the last masked bit is undefined, the mask and on-set are gone and the target is empty.
  i.UndefineStyle(afsBold);
  EXPECT_TRUE(target.IsEmpty());
}

TEST_F(InterfacesTest, TextFormAcrossProps) {
  TVoStoredCharAttrInterface a(props);
  a.SetFontName(u"Georgia");
  a.SetColor(0x112233);
  a.IncludeStyle(afsItalic);
  TVoRTFProps other;
  other.Init(u"Verdana");
  TVoStoredCharAttrInterface b(other);
  // Assign between props with different tables copies by font name and colour value, not by index.
  b.Assign(a);
  EXPECT_EQ(b.GetFontName(), u"Georgia");
  EXPECT_EQ(b.GetColor(), 0x112233u);
  EXPECT_TRUE(b.HasStyle(afsItalic));
  // An empty stored set counts as contained in any set.
  EXPECT_TRUE(TVoStoredCharAttrInterface(props).ContainedIn(a));
}

class FakeRange : public IVoAttrTextRange {
public:
  explicit FakeRange(TVoRTFProps& p) : props(p), par(p) {}
  TVoRTFProps& Props() override { return props; }
  IVoRTFDocument* Document() override { return &doc; }
  TVoCharAttr CommonCharAttr() override {
    ++commonReads;
    // The common set starts from the first word's set. RemoveDifferentProps then drops every code
    // that differs in any word, including the first one itself.
    TVoCharAttr common = props.Attributes().CharAttrAt(words.front());
    for (std::uint32_t w : words) props.Attributes().RemoveDifferentProps(common, w);
    return common;
  }
  TVoTextStyle* CurrentParagraph() override { return &par; }
  void ApplyChangesRec(std::span<const TVoTextStyleApplyRec> changes, bool, bool) override {
    applied.emplace_back(changes.begin(), changes.end());
  }
  TVoRTFProps& props;
  TVoTextStyle par;
  testing::FakeDocument doc;
  std::vector<std::uint32_t> words;
  std::vector<std::vector<TVoTextStyleApplyRec>> applied;
  int commonReads = 0;
};

TEST_F(InterfacesTest, SelectionReadsTheCommonSet) {
  const std::uint32_t B = styleBit(afsBold), I = styleBit(afsItalic);
  FakeRange range(props);
  // Both words share font 1 and bold on. The size differs, and italic is on only in the first
  // word, so the size is absent and italic reads tsIgnore.
  range.words = {props.Attributes().GetIndex(makeSet({{1, 1}, {3, 1000}, {6, B | I}, {7, B | I}})),
                 props.Attributes().GetIndex(makeSet({{1, 1}, {3, 1200}, {6, B | I}, {7, B}}))};
  TVoSelectedTextAttrInterface sel(range);
  EXPECT_EQ(sel.GetFont(), 1);
  EXPECT_FALSE(sel.HasAttr(voat::CharFontSize));
  EXPECT_EQ(sel.GetStyleState(B), TThreeState::tsTRUE);
  EXPECT_EQ(sel.GetStyleState(I), TThreeState::tsIgnore);
  EXPECT_EQ(range.commonReads, 1);  // read once until a change is applied
  // Paragraph codes are read through CurrentParagraph, so a later change to par is seen without
  // reading the common set again.
  range.par.ASet(voat::Alignment, 2);
  int v = 0;
  EXPECT_TRUE(sel.AGet(voat::Alignment, v));
  EXPECT_EQ(v, 2);
}

TEST_F(InterfacesTest, SelectionWritesAsAChangeList) {
  FakeRange range(props);
  range.words = {0};
  TVoSelectedTextAttrInterface sel(range);
  sel.SetFontSize(11);  // outside a bracket: applied at once
  ASSERT_EQ(range.applied.size(), 1u);
  // One record: value 1100, no style bits, code CharFontSize, a character set operation. The
  // document receives two broadcasts.
  EXPECT_EQ(range.applied[0], (std::vector<TVoTextStyleApplyRec>{{1100, 0, voat::CharFontSize, Op::voCharASet}}));
  EXPECT_EQ(range.doc.broadcasts, (std::vector<int>{1006, 1000}));

  sel.BeginUpdate();
  sel.BeginUpdate();
  sel.IncludeStyle(afsBold);
  sel.ExcludeStyle(afsItalic);
  sel.ADel(voat::CharColor);
  sel.ASet(voat::IndentLeft, 720);
  sel.SetCharStyles(8, 0);
  sel.EndUpdate();
  EXPECT_EQ(range.applied.size(), 1u);  // nested: nothing yet
  sel.EndUpdate();
  ASSERT_EQ(range.applied.size(), 2u);
  // The list is not in call order: the delete and the paragraph set come first, then the mask, and
  // the bold and italic bit records come last.
  const std::vector<TVoTextStyleApplyRec> expected{
      {0, 0, voat::CharColor, Op::voCharADel},
      {720, 0, voat::IndentLeft, Op::voStyleASet},
      {8, 0, 0, Op::voCharAMask},
      {0, styleBit(afsBold), voat::CharStyleON, Op::voCharAAdd},
      {0, styleBit(afsItalic), voat::CharStyleON, Op::voCharASub},
  };
  EXPECT_EQ(range.applied[1], expected);
  EXPECT_EQ(sel.StyleChangeCount(), 0);

  // With FReformatNotRequired set, applying sends no broadcasts.
  sel.FReformatNotRequired = true;
  range.doc.broadcasts.clear();
  sel.BeginUpdate();
  sel.ClearAttr(true, true);
  sel.Apply();  // inside the bracket: applied now and kept
  EXPECT_EQ(range.applied.size(), 3u);
  // Apply inside a bracket keeps the two records from ClearAttr counted until the next
  // BeginUpdate, not just until EndUpdate.
  EXPECT_EQ(sel.StyleChangeCount(), 2);
  EXPECT_TRUE(range.doc.broadcasts.empty());
  sel.EndUpdate();
  EXPECT_EQ(sel.StyleChangeCount(), 2);
  sel.BeginUpdate();  // ends the keep mode
  EXPECT_EQ(sel.StyleChangeCount(), 0);
  sel.EndUpdate();
}

TEST_F(InterfacesTest, WritingModeLocksBorders) {
  FakeRange range(props);
  range.words = {0};
  TVoCurrentWritingmodeAttrInterface w(range);
  // While the border is locked, a BorderFlags write is dropped and never reaches the range.
  w.LockBorder();
  w.ASet(voat::BorderFlags, 15);
  EXPECT_TRUE(range.applied.empty());
  w.UnlockBorder();
  w.ASet(voat::BorderFlags, 15);
  EXPECT_EQ(range.applied.size(), 1u);
}

class FakePosition : public IVoAttrTextPosition {
public:
  explicit FakePosition(TVoRTFProps& p) : props(p) {}
  TVoRTFProps& Props() override { return props; }
  std::uint32_t CharAttrIndexAt() override { return index; }
  void SetCharAttrIndexAt(std::uint32_t i) override {
    index = i;
    ++writes;
  }
  TVoRTFProps& props;
  std::uint32_t index = 0;
  int writes = 0;
};

// Two changes inside one bracket write the index once. SetFontSize(10) stores 1000, and a change
// outside a bracket writes at once.
TEST_F(InterfacesTest, CursorPositionWritesOncePerBracket) {
  FakePosition pos(props);
  pos.index = props.Attributes().GetIndex(makeSet({{1, 1}}));
  TVoCursorCharAttrInterface c(pos);
  EXPECT_EQ(c.GetFont(), 1);
  c.BeginUpdate();
  c.SetFont(2);
  c.SetFontSize(10);
  c.EndUpdate();
  EXPECT_EQ(pos.writes, 1);
  EXPECT_EQ(props.Attributes().CharAttrAt(pos.index).Get(voat::CharFontSize), 1000);
  c.SetColorNr(3);
  EXPECT_EQ(pos.writes, 2);
}

TEST_F(InterfacesTest, OwnedSetAndEmulator) {
  TVoOwnedCharAttrInterface owned(props);
  int applied = 0;
  owned.FOnApply = [&](TVoOwnedCharAttrInterface&) { ++applied; };
  // ToggleCharstyle flips the bit each call, so two calls leave bold unset.
  owned.ToggleCharstyle(styleBit(afsBold));
  EXPECT_TRUE(owned.HasStyle(afsBold));
  owned.ToggleCharstyle(styleBit(afsBold));
  EXPECT_FALSE(owned.HasStyle(afsBold));
  owned.LockChanging();
  // While changing is locked, SetFont is dropped; Add then merges a whole set by its index.
  owned.SetFont(4);
  EXPECT_FALSE(owned.HasAttr(voat::CharFont));
  owned.UnlockChanging();
  owned.Add(props.Attributes().GetIndex(makeSet({{voat::CharFont, 4}})));
  EXPECT_EQ(owned.GetFont(), 4);
  owned.Apply();
  EXPECT_EQ(applied, 1);

  TVoTAttrEmulator emu(owned);
  TAttr a;
  a.Style = styleBit(afsItalic);
  a.Color = 0x0000FF;
  a.BGColor = voUndefinedColor;
  a.Font = u"Courier";
  a.Size = 9;
  // The emulator converts TAttr into the owned set and back: style, colour, font and size 9
  // survive the round trip.
  emu.SetAttr(a);
  TAttr back = emu.GetAttr();
  EXPECT_EQ(back.Style, a.Style);
  EXPECT_EQ(back.Color, a.Color);
  EXPECT_EQ(back.Font, a.Font);
  EXPECT_EQ(emu.GetSize(), 9);
}

TEST(CharacterAttr, ChangesReportWhetherTextMustBeMeasuredAgain) {
  TCharacterAttr attr;
  std::vector<bool> events;
  // The flag is true for changes that need text measured again; setting the same value again
  // raises no event.
  attr.OnAttributeChanged = [&](TCharacterAttr&, bool reformat) { events.push_back(reformat); };
  attr.Set(&TCharacterAttr::Values::Bold, true);
  attr.Set(&TCharacterAttr::Values::Bold, true);  // no change, no event
  attr.Set(&TCharacterAttr::Values::TextColor, std::uint32_t{0xFF});
  attr.Set(&TCharacterAttr::Values::CodeOpeningText, std::u16string(u"<"));
  EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
  TCharacterAttr print;
  attr.Set(&TCharacterAttr::Values::HotTextColor, std::uint32_t{0x10});
  // CopyPrintProps copies bold and the text colour but not the hot text colour or the code opening
  // text.
  print.CopyPrintProps(attr);
  EXPECT_TRUE(print.Get().Bold);
  EXPECT_EQ(print.Get().TextColor, 0xFFu);
  EXPECT_EQ(print.Get().HotTextColor, 0u);
  EXPECT_TRUE(print.Get().CodeOpeningText.empty());
}

}  // namespace
}  // namespace folion::wp
