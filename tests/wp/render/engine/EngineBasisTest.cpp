/*
 * Tests for the engine base class, covering five areas. The first is how an engine attaches to its
 * own document collection or to a foreign one, and how the collection counts the engines attached
 * to it. The second is the order in which ReformatAll hands blocks to a reformat procedure, and
 * when it hands none. The third is the hook and measurer order inside InitializePar. The fourth is
 * how broadcasts set the reformat and repaint requests. Most tests record the formatter's calls
 * through FormatLog and compare them as short block labels.
 */
#include "wp/render/engine/EngineBasis.h"

#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp {
namespace {

using K = TVoPagePropertyKind;
using Rg = TVoPagePropertyRange;

// Labels only the four kinds the tests expect to see formatted. Any other kind, such as the loaded
// body, reads "other", so a call that should not happen shows up plainly in a log comparison.
std::string kindName(const TVoRTFDataBlock& b) {
  switch (b.Kind()) {
    case K::voIsBody: return "body";
    case K::voIsHeader: return "header";
    case K::voIsFooter: return "footer";
    case K::voIsFootnote: return "footnote";
    default: return "other";
  }
}

// The procedure returned by proc() captures this, so the FormatLog must outlive every call made
// through it.
struct FormatLog {
  std::vector<std::string> calls;
  TVoReformatProcedure proc() {
    return [this](TVoRTFEngineBasis&, TVoRTFDataBlock& b, bool special) {
      // An entry is the block label, with "*" when the call is special: "header*" means the header
      // formatted with special set to true.
      calls.push_back(kindName(b) + (special ? "*" : ""));
    };
  }
};

TEST(EngineBasis, OwnAndForeignDocumentsAreAttachedAndReleased) {
  TVoRTFDataCollectionBase doc;
  {
    // The inner scope ends all three engines before the last check, so their destructors must
    // detach them from doc for the count to fall to 0.
    TVoRTFEngineBasis own;
    EXPECT_FALSE(own.ShowsForeignData());
    EXPECT_EQ(own.RTFData().RTFEngine(), &own);
    TVoRTFEngineBasis foreign(doc);
    EXPECT_TRUE(foreign.ShowsForeignData());
    EXPECT_EQ(&foreign.RTFData(), &doc);
    EXPECT_EQ(doc.EngineCount(), 1);
    TVoRTFEngineBasis linked;
    linked.LinkToRTFEngine(&foreign);
    EXPECT_EQ(&linked.RTFData(), &doc);
    EXPECT_EQ(linked.LinkedToRTFEngine(), &foreign);
    EXPECT_EQ(doc.EngineCount(), 2);
    // Linking to nullptr drops the link: the engine shows its own data again, and doc loses one
    // engine.
    linked.LinkToRTFEngine(nullptr);
    EXPECT_FALSE(linked.ShowsForeignData());
    EXPECT_EQ(doc.EngineCount(), 1);
  }
  EXPECT_EQ(doc.EngineCount(), 0);
}

TEST(EngineBasis, ReformatAllLaysOutBodyThenBlocksLeftMarked) {
  TVoRTFEngineBasis e;
  TVoRTFDataCollectionBase& doc = e.RTFData();
  doc.SelectBody().EnsureFirstPar();
  doc.Append(K::voIsHeader, Rg::voraOnAllPages);
  TVoRTFDataBlock& footer = doc.Append(K::voIsFooter, Rg::voraOnAllPages);
  // A loaded body with an ignored range is expected never to reach the formatter, which would log
  // it as "other".
  doc.Append(K::voIsLoadedBody, Rg::voraIgnored);
  FormatLog log;
  // The body's layout sets up the footer: only the header is left for a pass of its own.
  e.SetFormatter([&](TVoRTFEngineBasis& en, TVoRTFDataBlock& b, bool special) {
    log.proc()(en, b, special);
    if (b.Kind() == K::voIsBody) footer.FNeedReformat = false;
  });
  e.ReformatAll(true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"body", "header*"}));
}

TEST(EngineBasis, ReformatAllMarksParagraphsForInitialisation) {
  TVoRTFEngineBasis e;
  TParagraph* p = e.RTFData().SelectBody().EnsureFirstPar();
  // The mark is cleared first, so a set mark inside the formatter proves ReformatAll(true) put it
  // there.
  p->prop.exclude(paprMustInit);
  bool sawMark = false;
  e.ReformatAll(true, false, [&](TVoRTFEngineBasis&, TVoRTFDataBlock& b, bool) {
    sawMark = b.FirstPar()->prop.has(paprMustInit);
  });
  EXPECT_TRUE(sawMark);
}

TEST(EngineBasis, ReformatAllRespectsLockAndDisplayedBlock) {
  TVoRTFEngineBasis e;
  TVoRTFDataCollectionBase& doc = e.RTFData();
  doc.SelectBody();
  TVoRTFDataBlock& header = doc.Append(K::voIsHeader, Rg::voraOnAllPages);
  FormatLog log;
  // While the update lock is held, ReformatAll must not call the procedure at all.
  doc.BeginUpdateData();
  e.ReformatAll(false, false, log.proc());
  EXPECT_TRUE(log.calls.empty());
  doc.EndUpdateData();
  // With a displayed block set, only that block is formatted, not the body.
  e.SetDisplayedText(&header);
  e.ReformatAll(false, false, log.proc());
  EXPECT_EQ(log.calls, (std::vector<std::string>{"header"}));
  // The displayed block goes away: the engine shows the body again.
  TVoRTFDataBlock* gone = &header;
  doc.DeleteRTFData(gone);
  EXPECT_EQ(&e.DisplayedText(), doc.Body());
}

// Records each call it receives and returns fixed numbers: a label width of 17 and an object
// extent of 5 by 6. Results carrying these numbers can only have come from this measurer.
struct RecordingMeasurer final : IVoFormatEngine {
  std::vector<std::string> calls;
  void InitializePar(TVoRTFDataBlock&, TParagraph&) override { calls.push_back("init"); }
  std::int32_t MeasureNumberLabel(TVoRTFDataBlock&, TParagraph&) override { return 17; }
  void InitParPadding(TVoRTFDataBlock&, TParagraph& p) override {
    calls.push_back("padding");
    p.FPaddingL = 3;
  }
  TVoObjectExtent MeasureObject(TVoRTFDataBlock&, TParagraph&, std::int32_t, const TVoObjectMeasureArea&) override {
    return {5, 6};
  }
};

TEST(EngineBasis, InitializeParRunsHooksPaddingThenMeasurer) {
  TVoRTFEngineBasis e;
  RecordingMeasurer m;
  e.SetMeasurer(&m);
  TVoRTFDataBlock& body = e.RTFData().SelectBody();
  TParagraph& p = *body.EnsureFirstPar();
  e._BeforeInitializePar = [&](TVoRTFEngineBasis&, TVoRTFDataBlock&, TParagraph&) { m.calls.push_back("intern"); };
  e.BeforeInitializePar = [&](TVoRTFEngineBasis&, TVoRTFDataBlock&, TParagraph&) { m.calls.push_back("host"); };
  // With this strategy, initialisation also marks the paragraph for a spell check before painting.
  e.FSpellCheckStrategy = 1;
  p.prop.include(paprMustInit);
  e.InitializePar(body, p);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"intern", "host", "padding", "init"}));
  EXPECT_FALSE(p.prop.has(paprMustInit));
  EXPECT_TRUE(p.prop.has(paprNeedSpellCheckBeforePaint));
  EXPECT_EQ(p.FPaddingL, 3);
  EXPECT_EQ(e.MeasureNumberLabel(body, p), 17);
  EXPECT_EQ(e.MeasureObject(body, p, 0, {}).Height, 6);
  // Without a measurer, MeasureObject gives an empty extent.
  e.SetMeasurer(nullptr);
  EXPECT_EQ(e.MeasureObject(body, p, 0, {}).Width, 0);
}

TEST(EngineBasis, NotificationsRequestLayoutAndRepaint) {
  TVoRTFEngineBasis e;
  int repaints = 0;
  e.ReformatAll();
  // The handler is set after ReformatAll, so it counts only repaints requested by the two
  // broadcasts.
  e.OnRequestRepaint = [&](TVoRTFEngineBasis&) { ++repaints; };
  EXPECT_FALSE(e.NeedsReformat());
  e.RTFData().BroadcastToEngines(voMsgReformatAndInit, 0);
  EXPECT_TRUE(e.NeedsReformat());
  EXPECT_TRUE(e.NeedsInitializeAll());
  e.RTFData().BroadcastToEngines(VoBROADCAST_REPAINT, 0);
  EXPECT_EQ(repaints, 2);
}

}  // namespace
}  // namespace folion::wp
