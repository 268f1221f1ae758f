// Notifications to engines: the update lock, repaint re-entry and reformatting.

#include "DocumentFixture.h"

namespace folion::wp::test {
namespace {

// The update lock nests: repaint and reformat are held until the outermost EndUpdateData, while
// any other message goes out at once.
TEST_F(DocumentTest, UpdateLockDeliversOneReformatThenOneRepaint) {
  doc.BeginUpdateData();
  doc.BeginUpdateData();
  doc.BroadcastToEngines(VoBROADCAST_REPAINT, 0);
  doc.BroadcastToEngines(voMsgReformat, 0);
  doc.BroadcastToEngines(voMsgPageSizeChanged, 0);  // not a repaint or reformat: delivered
  // After the first End the lock is still one level deep, so only the page-size message has
  // arrived.
  doc.EndUpdateData();
  EXPECT_EQ(engine.Codes(), std::vector<int>{voMsgPageSizeChanged});
  // The outermost End sends each held message once, the reformat ahead of the repaint, however
  // many were broadcast.
  doc.EndUpdateData();
  EXPECT_EQ(engine.Codes(), (std::vector<int>{voMsgPageSizeChanged, voMsgReformat, VoBROADCAST_REPAINT}));
  // The document still reports a pending reformat after the held reformat has been delivered.
  EXPECT_TRUE(doc.NeedReformat());
  doc.EndUpdateData();  // unbalanced: nothing more
  EXPECT_EQ(engine.msgs.size(), 3u);
}

// The handler broadcasts a repaint from inside its own repaint delivery; depth caps the recursion
// at four levels in case nested delivery did happen.
TEST_F(DocumentTest, RepaintFromInsideRepaintHandlerIsNotDeliveredAgain) {
  int depth = 0;
  engine.onMsg = [&](int code, std::intptr_t) {
    if (code != VoBROADCAST_REPAINT || depth > 3) return;
    ++depth;
    doc.BroadcastToEngines(VoBROADCAST_REPAINT, 0);
  };
  doc.BroadcastToEngines(VoBROADCAST_REPAINT, 0);
  // Only the outer repaint arrives, because repaints sent while one is being delivered are
  // dropped.
  EXPECT_EQ(engine.Codes(), std::vector<int>{VoBROADCAST_REPAINT});
  doc.BroadcastToEngines(VoBROADCAST_REPAINT, 0);  // later repaints are delivered again
  EXPECT_EQ(engine.msgs.size(), 2u);
}

TEST_F(DocumentTest, ExceptForAndDetachDuringDelivery) {
  RecordingEngine second;
  doc.SetRTFEngine(second, true);
  doc.SetRTFEngine(second, true);  // attached once
  // The two engines are the fixture's engine and second; attaching the same engine again adds no
  // entry.
  EXPECT_EQ(doc.EngineCount(), 2);
  // The third argument names an engine to leave out of this delivery.
  doc.BroadcastToEngines(voMsgCursorMoved, 7, &engine);
  EXPECT_TRUE(engine.msgs.empty());
  ASSERT_EQ(second.msgs.size(), 1u);
  EXPECT_EQ(second.msgs[0].second, 7);
  // The fixture engine is reached before second, so its handler can detach second during the
  // broadcast.
  engine.onMsg = [&](int, std::intptr_t) { doc.SetRTFEngine(second, false); };
  doc.BroadcastToEngines(voMsgCursorMoved, 0, nullptr);
  EXPECT_EQ(second.msgs.size(), 1u);  // detached before its turn
}

TEST_F(DocumentTest, ReformatAllMarksBlocksAndSendsReformatThenRepaint) {
  TVoRTFDataBlock& body = doc.SelectBody();
  // The flag is cleared first so that ReformatAll visibly sets it again.
  body.FNeedReformat = false;
  engine.msgs.clear();
  // Passing true sends voMsgReformatAndInit and false sends voMsgReformat; a repaint follows
  // either way.
  doc.ReformatAll(true);
  EXPECT_EQ(engine.Codes(), (std::vector<int>{voMsgReformatAndInit, VoBROADCAST_REPAINT}));
  EXPECT_TRUE(body.FNeedReformat);
  engine.msgs.clear();
  doc.ReformatAll(false);
  EXPECT_EQ(engine.Codes(), (std::vector<int>{voMsgReformat, VoBROADCAST_REPAINT}));
}

TEST_F(DocumentTest, SpecialTextChangeMakesDocumentReformat) {
  engine.msgs.clear();
  TCharacterAttr& a = doc.SpecialTextAttr(TVoSpecialCharacterAttrKind::voHyperlink);
  EXPECT_EQ(a.Get().CodeOpeningText, u"[a]");
  EXPECT_TRUE(a.Get().Underline);
  // Changing any value of a special-text attribute triggers a document reformat and then a
  // repaint.
  a.Set(&TCharacterAttr::Values::Bold, true);
  EXPECT_EQ(engine.Codes(), (std::vector<int>{voMsgReformat, VoBROADCAST_REPAINT}));
}

TEST_F(DocumentTest, SpecialTextDefaults) {
  using SK = TVoSpecialCharacterAttrKind;
  EXPECT_TRUE(doc.SpecialTextAttr(SK::voHiddenText).Get().Hidden);
  EXPECT_TRUE(doc.SpecialTextAttr(SK::voFootnote).Get().SuperScript);
  EXPECT_EQ(doc.SpecialTextAttr(SK::voBookmarkedText).Get().CodeOpeningText, u"[b:%N]");
  EXPECT_EQ(doc.SpecialTextAttr(SK::voProtectedText).Get().CodeTextFont, u"Wingdings 2");
  EXPECT_EQ(doc.SpecialTextAttr(SK::voSPANStyle).Get().CodeClosingText, u"[/s]");
  EXPECT_TRUE(doc.SpecialTextAttr(SK::voDeletedText).Get().StrikeOut);
  EXPECT_EQ(doc.SpecialTextAttr(SK::voDeletedText).Get().StrikeOutColor, 0x0000FFu);
  // XML tags get no special formatting: all their values are the defaults.
  EXPECT_EQ(doc.SpecialTextAttr(SK::voXMLTag).Get(), TCharacterAttr::Values{});
}

}  // namespace
}  // namespace folion::wp::test

namespace folion::wp::test {
namespace {

TEST_F(DocumentTest, TextBoxChangeReachesTheHookUnlessHeldBackForThatBox) {
  TVoRTFDataBlock& body = doc.SelectBody();
  TParagraph* box = AddPar(body, u"box");
  TParagraph* other = AddPar(body, u"other");
  TParagraph* inner = AddPar(body, u"inner");
  std::vector<std::pair<TParagraph*, TParagraph*>> seen;
  // Without an AfterChangeTextBoxPar hook the call has nothing to reach and must not fail.
  body.TextBoxChanged(*inner, *box);  // no hook: nothing to call
  doc.AfterChangeTextBoxPar = [&](TVoRTFDataCollectionBase& sender, TParagraph& par, TParagraph& textBox) {
    EXPECT_EQ(&sender, &doc);
    seen.emplace_back(&par, &textBox);
  };
  body.TextBoxChanged(*inner, *box);
  // The hold needs both the box pointer and a positive count, and it covers only that one box.
  body.FLockTextBoxChangeEventFor = box;
  body.FLockTextBoxChangeEventForCount = 1;
  body.TextBoxChanged(*inner, *box);    // held back
  body.TextBoxChanged(*inner, *other);  // another box is not held back
  using Seen = std::vector<std::pair<TParagraph*, TParagraph*>>;
  EXPECT_EQ(seen, (Seen{{inner, box}, {inner, other}}));
}

}  // namespace
}  // namespace folion::wp::test
