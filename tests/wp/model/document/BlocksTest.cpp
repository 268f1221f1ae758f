// Blocks of a document: finding and creating them, the body, names, clearing and emptiness.

#include "DocumentFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/styles/StyleElement.h"

namespace folion::wp::test {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;

// The display name for voIsFootnote is "Unused", as the table gives it.
TEST(BlockKindsTest, DisplayNamesInOrder) {
  EXPECT_EQ(PagePropertyKindName(K::voIsBody), "Body");
  EXPECT_EQ(PagePropertyKindName(K::voIsFootnote), "Unused");
  EXPECT_EQ(PagePropertyKindName(K::voIsOwnerSelected), "OwnerSelected");
  EXPECT_EQ(PagePropertyRangeName(R::voraOnGivenPageNr), "OnGivenPageNr");
}

// A new document sets only bit 0 of FFormatOptions and only bit 5 of FFormatOptionsEx2. The bit
// checks that follow pin the positions of the last element of each set.
TEST(FormatOptionsTest, NewDocumentDefaultsAndBitOrder) {
  TVoRTFDataCollectionBase doc;
  EXPECT_EQ(doc.FFormatOptions.bits(), 1u);  // voDisableAutosizeTables only
  EXPECT_TRUE(doc.FFormatOptionsEx.empty());
  EXPECT_EQ(doc.FFormatOptionsEx2.bits(), 1u << 5);  // vofNewKeepNSupport
  EXPECT_TRUE(doc.FFormatOptionsEx3.empty());
  // The last element of each set sits where stored settings expect it.
  EXPECT_EQ(TVoFormatOptions::bit(TVoFormatOption::voDontAdjustFloatingImagePosition), 1u << 31);
  EXPECT_EQ(TVoFormatOptionsEx::bit(TVoFormatOptionEx::vofDontIgnoreEmptyHeader), 1u << 31);
  EXPECT_EQ(TVoFormatOptionsEx::bit(TVoFormatOptionEx::vofStoreVoObjectsInRTFDataProps), 1u << 23);
  EXPECT_EQ(TVoFormatOptionsEx2::bit(TVoFormatOptionEx2::voHideReporterBands), 1u << 29);
  EXPECT_EQ(TVoFormatOptionsEx3::bit(TVoFormatOptionEx3::voKeepTogetherMergedRows), 1u << 12);
  EXPECT_EQ(doc.FTextBoxPadding, 48);
  EXPECT_EQ(doc.FCurrentPaintPage, -1);
  EXPECT_EQ(doc.FWriteObjectMode, TVoObjectWriteMode::wobRTF);
}

// Get creates a missing block and posts voMsgBlockAddedOrCleared with the block's address as the
// value. A second Get, with the name in different case, returns the same block and posts nothing.
TEST_F(DocumentTest, GetCreatesMissingBlockOnceAndTellsEngines) {
  TVoRTFDataBlock& h = doc.Get(K::voIsHeader, R::voraOnAllPages, u"Main");
  EXPECT_EQ(h.Kind(), K::voIsHeader);
  EXPECT_EQ(h.Range(), R::voraOnAllPages);
  ASSERT_FALSE(engine.msgs.empty());
  EXPECT_EQ(engine.msgs.front(), std::make_pair(int(voMsgBlockAddedOrCleared), reinterpret_cast<std::intptr_t>(&h)));
  engine.msgs.clear();
  EXPECT_EQ(&doc.Get(K::voIsHeader, R::voraOnAllPages, u"MAIN"), &h);  // names without regard to case
  EXPECT_TRUE(engine.msgs.empty());
  EXPECT_EQ(doc.Count(), 1);
}

// "*" matches any name, and the last argument, the section, separates a from b. Names match
// without regard to case, and IDs grow in the order blocks are appended.
TEST_F(DocumentTest, FindMatchesKindRangeNameAndSection) {
  TVoRTFDataBlock& a = doc.Append(K::voIsFooter, R::voraOnOddPages, u"x", 0);
  TVoRTFDataBlock& b = doc.Append(K::voIsFooter, R::voraOnOddPages, u"y", 2);
  EXPECT_EQ(doc.Find(K::voIsFooter, R::voraOnOddPages, u"*", 0), &a);
  EXPECT_EQ(doc.Find(K::voIsFooter, R::voraOnOddPages, u"*", 2), &b);
  EXPECT_EQ(doc.Find(K::voIsFooter, R::voraOnEvenPages, u"*", 0), nullptr);
  EXPECT_EQ(doc.Find(K::voIsFooter, R::voraOnOddPages, u"Y", 2), &b);
  EXPECT_EQ(doc.Find(K::voIsHeader, R::voraOnOddPages, u"*", 0), nullptr);
  EXPECT_EQ(doc.FindItemID(b.ID()), &b);
  EXPECT_EQ(doc.FindAny(TVoPagePropertyKinds{K::voIsFooter}, TVoPagePropertyRanges{R::voraOnOddPages}), &a);
  EXPECT_LT(a.ID(), b.ID());
}

// The range passed to Find does not matter for the body.
TEST_F(DocumentTest, FindBodyIgnoresRange) {
  TVoRTFDataBlock& body = doc.SelectBody();
  EXPECT_EQ(doc.Find(K::voIsBody, R::voraTemporary, u"*", 0), &body);
  EXPECT_EQ(doc.Body(), &body);
}

// Turning a block into a body when one already exists removes the old body: the count stays 1,
// engines receive the removed block, and the cursor no longer points at it. The new body keeps its
// own range.
TEST_F(DocumentTest, SecondBodyReplacesTheFirstWithoutDanglingCache) {
  TVoRTFDataBlock* oldBody = &doc.SelectBody();
  AddPar(*oldBody, u"old");
  cursor.block = oldBody;
  TVoRTFDataBlock& other = doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  other.SetKind(K::voIsBody);
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Body(), &other);
  EXPECT_EQ(other.Range(), R::voraOnAllPages);
  ASSERT_EQ(engine.removed.size(), 1u);
  EXPECT_EQ(engine.removed[0], oldBody);
  EXPECT_NE(cursor.block, oldBody);
}

// DeleteRTFData sets the caller's pointer to null and moves the cursor to the body's first
// paragraph.
TEST_F(DocumentTest, DeleteTellsEnginesAndMovesCursorToBody) {
  TVoRTFDataBlock& body = doc.SelectBody();
  AddPar(body, u"text");
  TVoRTFDataBlock* header = &doc.Get(K::voIsHeader, R::voraOnAllPages);
  cursor.block = header;
  TVoRTFDataBlock* removed = header;
  doc.DeleteRTFData(header);
  EXPECT_EQ(header, nullptr);
  ASSERT_EQ(engine.removed.size(), 1u);
  EXPECT_EQ(engine.removed[0], removed);
  EXPECT_EQ(cursor.block, &body);
  EXPECT_EQ(cursor.par, body.FirstPar());
}

// UniqueName appends the lowest unused number from 1, comparing names without case: with foot_1
// and FOOT_2 taken, it gives FOOT_3.
TEST_F(DocumentTest, UniqueNameSkipsUsedNumbers) {
  EXPECT_EQ(doc.UniqueName(u"FOOT_"), u"FOOT_1");
  doc.Append(K::voIsFootnote, R::voraNamed, u"foot_1", 0);
  doc.Append(K::voIsFootnote, R::voraNamed, u"FOOT_2", 0);
  EXPECT_EQ(doc.UniqueName(u"FOOT_"), u"FOOT_3");
}

TEST_F(DocumentTest, NewBlockIsModifiedIgnoredRangeAndNeedsReformat) {
  TVoRTFDataBlock block(doc);
  EXPECT_EQ(block.Range(), R::voraIgnored);
  EXPECT_TRUE(block.FModified);
  EXPECT_TRUE(block.FNeedReformat);
}

// FirstPar creates the body's paragraph on the first call with the default character attribute
// index and returns the same paragraph afterwards.
TEST_F(DocumentTest, BodyFirstParTakesDefaultCharSet) {
  doc.DefaultAttr().Set(voat::CharFontSize, 24);
  TParagraph* p = doc.FirstPar();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->LoadedCharAttr(), doc.DefaultAttrIndex());
  EXPECT_EQ(doc.FirstPar(), p);  // created once
}

// Clear(false) leaves one empty paragraph that keeps the first paragraph's low codes. It drops the
// cursor's reference and posts only the block message. Clear(true) removes every paragraph.
TEST_F(DocumentTest, ClearKeepsParagraphCodesOrRemovesEverything) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* p = AddPar(body, u"one");
  AddPar(body, u"two");
  p->ASet(voat::IndentLeft, 500);   // a code within 1–59
  p->ASet(60, 7);                   // beyond: not carried
  cursor.MoveTo(body, body.LastPar(), 1);
  engine.msgs.clear();
  body.Clear(false);
  ASSERT_NE(body.FirstPar(), nullptr);
  EXPECT_EQ(body.ParCount(), 1);
  EXPECT_EQ(body.FirstPar()->CharCount(), 0);
  EXPECT_EQ(body.FirstPar()->AGetDef(voat::IndentLeft, 0), 500);
  EXPECT_FALSE(body.FirstPar()->AHasAttrib(60));
  EXPECT_EQ(cursor.block, nullptr);  // references into the block dropped
  EXPECT_EQ(engine.Codes(), std::vector<int>{voMsgBlockAddedOrCleared});
  body.Clear(true);
  EXPECT_EQ(body.FirstPar(), nullptr);
  EXPECT_TRUE(body.Empty());
}

// A paragraph of only whitespace counts as empty. A second paragraph makes the block non-empty
// unless ignoreEmptyPars is set and every paragraph is blank. Each case gets its own uniquely
// named header.
TEST_F(DocumentTest, IsEmptyTable) {
  struct Case {
    std::vector<std::u16string> pars;
    bool ignoreEmptyPars;
    bool empty;
  };
  const Case cases[] = {
      {{}, false, true},
      {{u" \t\n"}, false, true},
      {{u" x "}, false, false},
      {{u"", u"text"}, false, false},  // a second paragraph exists
      {{u"", u"text"}, true, false},   // and is not empty
      {{u"", u"  "}, true, true},
      {{u"", u""}, false, false},
  };
  for (const Case& c : cases) {
    TVoRTFDataBlock& b = doc.Append(K::voIsHeader, R::voraNamed, doc.UniqueName(u"H"), 0);
    for (auto& t : c.pars) AddPar(b, t);
    EXPECT_EQ(b.IsEmpty(true, c.ignoreEmptyPars), c.empty)
        << c.pars.size() << " paragraphs, ignoreEmptyPars " << c.ignoreEmptyPars;
  }
}

// AppendPar takes the whole chain linked by SetNextPar and sets the block of both paragraphs to b.
TEST_F(DocumentTest, AppendParTakesAWholeChain) {
  TVoRTFDataBlock& b = doc.SelectBody();
  auto chain = std::make_unique<TParagraph>(doc.RTFProps());
  chain->InsertQuickly(0, u"a", 0);
  chain->SetNextPar(std::make_unique<TParagraph>(doc.RTFProps()));
  b.AppendPar(std::move(chain));
  ASSERT_EQ(b.ParCount(), 2);
  EXPECT_EQ(b.FirstPar()->Block(), &b);
  EXPECT_EQ(b.LastPar()->Block(), &b);
}

// GetAClassNr numbers names from 0 in the order they are first asked for and returns the same
// number on a repeat. An unknown number gives an empty name.
TEST_F(DocumentTest, ClassNumbersAreStable) {
  EXPECT_EQ(doc.GetAClassNr(u"TVoImage"), 0);
  EXPECT_EQ(doc.GetAClassNr(u"TVoShape"), 1);
  EXPECT_EQ(doc.GetAClassNr(u"TVoImage"), 0);
  EXPECT_EQ(doc.GetAClassName(1), u"TVoShape");
  EXPECT_EQ(doc.GetAClassName(5), u"");
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

// Records the style, type and kind of each undo call and ignores the last two arguments.
class RecordingUndo : public IVoUndoRecorder {
public:
  void UndoBufferSaveTo(TVoTextStyle* s, TVoUndoType t, TVoUndoKind k, int, bool) override {
    calls.push_back({s, t, k});
  }
  struct Call {
    TVoTextStyle* style;
    TVoUndoType type;
    TVoUndoKind kind;
  };
  std::vector<Call> calls;
};

// StartNewSection with true records one vouStoreSectionID undo on the paragraph it marks; with
// false it records nothing. The local recorder is unset before it goes out of scope.
TEST_F(DocumentTest, StartNewSectionRecordsUndoOnTheMarkedParagraph) {
  RecordingUndo undo;
  doc.SetUndoRecorder(&undo);
  TVoRTFDataBlock& body = doc.SelectBody();
  AddPar(body, u"a");
  TParagraph* p = AddPar(body, u"b");
  doc.StartNewSection(*p, true);
  ASSERT_EQ(undo.calls.size(), 1u);
  EXPECT_EQ(undo.calls[0].style, p);
  EXPECT_EQ(undo.calls[0].type, TVoUndoType::vouStoreSectionID);
  EXPECT_EQ(undo.calls[0].kind, TVoUndoKind::voutAny);
  doc.StartNewSection(*p, false);
  EXPECT_EQ(undo.calls.size(), 1u);
  doc.SetUndoRecorder(nullptr);
}

// With Normal as the default paragraph style, the body's first paragraph takes its FStyleID, while
// a header's first paragraph keeps 0. voNoDefaultParStyles turns this off. The inner scope ends
// the first document before the second is built.
TEST(DocumentStylesTest, BodyFirstParTakesDefaultStyleUnlessSwitchedOff) {
  TVoRTFPropsOwner owner;
  TVoRTFStyleElement* normal = owner.ParStyles().Add(u"Normal");
  normal->SetIsDefault(true);
  {
    TVoRTFDataCollectionBase d(owner.Props());
    EXPECT_EQ(d.FirstPar()->FStyle, normal->FStyleID);
    // Other blocks' first paragraphs do not take it.
    EXPECT_EQ(d.Get(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages).EnsureFirstPar()->FStyle, 0);
  }
  TVoRTFDataCollectionBase d(owner.Props());
  d.FFormatOptionsEx.include(TVoFormatOptionEx::voNoDefaultParStyles);
  EXPECT_EQ(d.FirstPar()->FStyle, 0);
}

}  // namespace
}  // namespace folion::wp::test
