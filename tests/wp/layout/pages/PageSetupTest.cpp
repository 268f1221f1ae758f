// Page set-up of body pages: header and footer choice, their frames and the margins they push,
// mirrored margins, footnote page geometry. Runs at 1440 ppi so pixels read as twips.

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/PageSetup.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace folion::wp {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;
using P = TVoPrintHeaderFooter;

// Letter paper, 1880 twips left and right, 1440 top and bottom, header and footer at 720.
class PageSetupTest : public ::testing::Test {
protected:
  // Pixels are twips at 1440 ppi. The stub counts layouts per block, keeps the last parameters,
  // clears FNeedReformat so the block is not laid out again until marked, and reports the height
  // registered in heights, or 0 for an unregistered block.
  PageSetupTest() : body(doc.SelectBody()) {
    setup.XPixelsPerInch = setup.YPixelsPerInch = 1440;
    setup.ReformatSpecial = [this](TVoRTFDataBlock& b, const TVoSpecialReformatParams& p) {
      ++layouts[&b];
      lastParams = p;
      b.FNeedReformat = false;
      return heights.count(&b) ? heights[&b] : 0;
    };
  }

  // Appends a block of the given kind and range to section, gives it text unless text is false,
  // and registers the height the stub will report for it.
  TVoRTFDataBlock& addBlock(K kind, R range, std::int32_t height, std::int32_t section = 0, bool text = true) {
    TVoRTFDataBlock& b = doc.Append(kind, range, u"", section);
    if (text) b.EnsureFirstPar()->SetText(kind == K::voIsHeader ? u"Head" : u"Foot");
    heights[&b] = height;
    return b;
  }

  // Pages are numbered from 1 while GetPages takes a 0-based index; InitPage chooses and places
  // the page's headers and footers and sets its margins and free rects.
  TVoVirtPage& setUp(std::int32_t pnr) {
    TVoVirtPage& page = PagesOf(body).GetPages(pnr - 1);
    InitPage(body, page, pnr, setup);
    return page;
  }

  // Returns the first frame on the page whose block has the given kind, or nullptr when there is
  // none.
  static const TVoVirtPageRTFDataFrame_Record* frameOf(const TVoVirtPage& page, K kind) {
    for (int i = 0; i < page.RTFDataCount(); ++i)
      if (page.GetRTFData(i)->RTFData->Kind() == kind) return page.GetRTFData(i);
    return nullptr;
  }

  TVoRTFDataCollectionBase doc;
  TVoRTFDataBlock& body;
  TVoPageSetup setup;
  std::map<TVoRTFDataBlock*, std::int32_t> heights;
  std::map<TVoRTFDataBlock*, int> layouts;
  TVoSpecialReformatParams lastParams;
};

// With no blocks the free rect is the paper less the section margins: 12240 - 3760 = 8480 wide and
// 15840 - 2880 = 12960 high.
TEST_F(PageSetupTest, WithoutHeaderAndFooterTheBodyKeepsTheSectionMargins) {
  TVoVirtPage& page = setUp(1);
  EXPECT_EQ(page.RTFDataCount(), 0);
  EXPECT_EQ(page.FPageMarginTop, 1440);
  EXPECT_EQ(page.FPageMarginBottom, 1440);
  EXPECT_EQ(page.FPageMarginLeft, 1880);
  EXPECT_EQ(page.FPageMarginRight, 1880);
  EXPECT_EQ(page.FMarginHeaderTop, 0);
  EXPECT_EQ(page.FRTFPageNr, 0);
  ASSERT_EQ(page.GetFreeRectCount(), 1);
  EXPECT_EQ(page.FreeRect(0)->w, 12240 - 2 * 1880);
  EXPECT_EQ(page.FreeRect(0)->maxh, 15840 - 2 * 1440);
}

TEST_F(PageSetupTest, HeaderPushesTheBodyOnlyWhenTallerThanTheTopMargin) {
  struct Case {
    std::int32_t height;
    bool text;
    std::int32_t top;
  };
  // The header starts at 720: 500 ends at 1220, inside the 1440 margin, so the top stays; 1000
  // ends at 1720, which becomes the top; without text the frame is still placed but pushes
  // nothing; 15000 exceeds 11880 (3/4 of 15840), is cut to 7920 and pushes the top to 8640.
  const Case cases[] = {{500, true, 1440}, {1000, true, 1720}, {1000, false, 1440}, {15000, true, 7920 + 720}};
  for (const Case& c : cases) {
    TVoRTFDataCollectionBase d;
    TVoRTFDataBlock& b = d.SelectBody();
    TVoRTFDataBlock& header = d.Append(K::voIsHeader, R::voraOnAllPages);
    if (c.text) header.EnsureFirstPar()->SetText(u"Head");
    TVoPageSetup s = setup;
    s.ReformatSpecial = [&](TVoRTFDataBlock&, const TVoSpecialReformatParams&) { return c.height; };
    TVoVirtPage& page = PagesOf(b).GetPages(0);
    InitPage(b, page, 1, s);
    EXPECT_EQ(page.FPageMarginTop, c.top) << c.height;
    // FMarginHeaderTop holds how far the header pushed the top beyond the section margin, 0 when
    // it did not.
    EXPECT_EQ(page.FMarginHeaderTop, c.top - 1440) << c.height;
    const auto* f = frameOf(page, K::voIsHeader);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Y, 720);
    EXPECT_EQ(f->x, 0);
    EXPECT_EQ(f->w, 12240);
    // Taller than 3/4 of the paper: cut to half of it.
    EXPECT_EQ(f->h, c.height > 15840 * 3 / 4 ? 7920 : c.height);
  }
}

TEST_F(PageSetupTest, FooterKeepsAGapOf57TwipsUnlessMinimumDistanceIsAsked) {
  struct Case {
    std::int32_t height;
    bool text;
    bool minimumDistance;
    std::int32_t bottom;
  };
  const Case cases[] = {
      {300, true, false, 1440},             // 300 + 720 + 57 < 1440
      {800, true, false, 800 + 720 + 57},   // the fixed gap
      {800, true, true, 800 + 720},         // footer directly below the text
      {200, true, true, 1440},              // never above the section margin
      {800, false, false, 1440},            // an empty footer changes nothing
  };
  for (const Case& c : cases) {
    TVoRTFDataCollectionBase d;
    TVoRTFDataBlock& b = d.SelectBody();
    TVoRTFDataBlock& footer = d.Append(K::voIsFooter, R::voraOnAllPages);
    if (c.text) footer.EnsureFirstPar()->SetText(u"Foot");
    if (c.minimumDistance) d.FFormatOptions.include(TVoFormatOption::voFooterMinimumDistanceToText);
    TVoPageSetup s = setup;
    s.ReformatSpecial = [&](TVoRTFDataBlock&, const TVoSpecialReformatParams&) { return c.height; };
    TVoVirtPage& page = PagesOf(b).GetPages(0);
    InitPage(b, page, 1, s);
    EXPECT_EQ(page.FPageMarginBottom, c.bottom) << c.height << " " << c.text << " " << c.minimumDistance;
    const auto* f = frameOf(page, K::voIsFooter);
    ASSERT_NE(f, nullptr);
    // The footer frame includes the 720 footer distance and ends at the paper's bottom: a height
    // of 800 gives h=1520 at Y=14320.
    EXPECT_EQ(f->h, c.height + 720);
    EXPECT_EQ(f->Y, 15840 - (c.height + 720));
  }
}

TEST_F(PageSetupTest, PrintParameterDecidesBeforeTheRanges) {
  addBlock(K::voIsHeader, R::voraOnAllPages, 100);
  addBlock(K::voIsFooter, R::voraOnAllPages, 100);
  LayoutOf(body).FLastPageCount = 4;  // the previous pass had 4 pages
  struct Case {
    P print;
    const char* pages;  // pages 1..4 with header and footer: 'x', without: '.'
  };
  const Case cases[] = {
      {P::vorOnAllPages, "xxxx"},          {P::vorNever, "...."},
      {P::vorNotOnFirstPage, ".xxx"},      {P::vorOnlyOnFirstPage, "x..."},
      {P::vorNotOnFirstAndLastPages, ".xx."}, {P::vorNotOnLastPage, "xxx."},
      {P::vorOnlyOnOddPages, "x.x."},      {P::vorOnlyOnEvenPages, ".x.x"},
      {P::vorUseOnlyALLPAGEStext, "xxxx"},
  };
  for (const Case& c : cases) {
    setup.PrintHeaderFooter = c.print;
    std::string got;
    for (int pnr = 1; pnr <= 4; ++pnr) {
      TVoVirtPage& page = setUp(pnr);
      const bool h = frameOf(page, K::voIsHeader) != nullptr, f = frameOf(page, K::voIsFooter) != nullptr;
      // Header and footer are expected to be shown or hidden together on each page.
      EXPECT_EQ(h, f);
      got += h ? 'x' : '.';
    }
    EXPECT_EQ(got, c.pages) << static_cast<int>(c.print);
  }
}

TEST_F(PageSetupTest, AllPagesTextOnlySkipsFirstPageBlocks) {
  TVoRTFDataBlock& all = addBlock(K::voIsHeader, R::voraOnAllPages, 100);
  TVoRTFDataBlock& first = addBlock(K::voIsHeader, R::voraOnFirstPage, 100);
  // By default page 1 takes the first-page header over the all-pages one; with
  // vorUseOnlyALLPAGEStext it takes the all-pages header.
  EXPECT_EQ(frameOf(setUp(1), K::voIsHeader)->RTFData, &first);
  setup.PrintHeaderFooter = P::vorUseOnlyALLPAGEStext;
  EXPECT_EQ(frameOf(setUp(1), K::voIsHeader)->RTFData, &all);
}

TEST_F(PageSetupTest, FirstPageHeaderOfASectionOnTheSectionsFirstPage) {
  const std::int32_t s = doc.AddSectionProps().SectionID();
  TVoRTFDataBlock& all = addBlock(K::voIsHeader, R::voraOnAllPages, 100, s);
  TVoRTFDataBlock& first = addBlock(K::voIsHeader, R::voraOnFirstPage, 100, s);
  TVoRTFDataBlock& docFirst = addBlock(K::voIsHeader, R::voraOnFirstPage, 100, 0);
  // Pages 1 and 2 in the document's section, 3 and 4 in section s.
  EXPECT_EQ(frameOf(setUp(1), K::voIsHeader)->RTFData, &docFirst);
  // Section 0 has only a first-page header, so its second page gets none.
  EXPECT_EQ(frameOf(setUp(2), K::voIsHeader), nullptr);
  setup.SectionID = s;
  TVoVirtPage& p3 = setUp(3);
  // Page 3 is the first page set up in section s, so it takes that section's first-page header and
  // records s as its section.
  EXPECT_EQ(frameOf(p3, K::voIsHeader)->RTFData, &first);
  EXPECT_EQ(p3.FPageSectionID, s);
  // Page 4 is a later page of section s and takes its all-pages header.
  EXPECT_EQ(frameOf(setUp(4), K::voIsHeader)->RTFData, &all);
  // Set up again in a later pass where the section starts a page earlier.
  EXPECT_EQ(frameOf(setUp(2), K::voIsHeader)->RTFData, &first);
  setup.SectionID = 0;
  EXPECT_EQ(setUp(2).FPageSectionID, 0);
}

TEST_F(PageSetupTest, SectionWithoutItsOwnHeaderInheritsTheNearestEarlierOne) {
  TVoRTFSectionProps& s1 = doc.AddSectionProps();
  TVoRTFSectionProps& s2 = doc.AddSectionProps();
  TVoRTFDataBlock& h1 = addBlock(K::voIsHeader, R::voraOnAllPages, 100, s1.SectionID());
  setup.SectionID = s1.SectionID();
  setUp(1);
  setup.SectionID = s2.SectionID();
  // s2 has no header of its own and inherits h1 from s1, the nearest earlier section.
  EXPECT_EQ(frameOf(setUp(2), K::voIsHeader)->RTFData, &h1);

  doc.FFormatOptionsEx3.include(TVoFormatOptionEx3::vofNeverLookForInheritedHeaderFooterInSections);
  // With this option set no inherited header is sought, so page 2 shows none.
  EXPECT_EQ(frameOf(setUp(2), K::voIsHeader), nullptr);
  doc.FFormatOptionsEx3.exclude(TVoFormatOptionEx3::vofNeverLookForInheritedHeaderFooterInSections);

  // A section that chooses its own header and has none shows none.
  TVoRTFSectionPropsSelects sel = s2.Select();
  // This flag makes s2 choose its own headers, which stops inheritance even though it has none.
  sel.include(vosec_SelectHeaderFooter);
  s2.SetSelect(sel);
  EXPECT_EQ(frameOf(setUp(2), K::voIsHeader), nullptr);
}

TEST_F(PageSetupTest, SectionFallsBackToTheDocumentsHeader) {
  TVoRTFDataBlock& h0 = addBlock(K::voIsHeader, R::voraOnAllPages, 100, 0);
  TVoRTFSectionProps& s1 = doc.AddSectionProps();
  setup.SectionID = s1.SectionID();
  // s1 has no header, so page 1 falls back to h0 of section 0.
  EXPECT_EQ(frameOf(setUp(1), K::voIsHeader)->RTFData, &h0);
}

TEST_F(PageSetupTest, MirroredMarginsSwapOnEvenPagesAndMoveTheFrames) {
  doc.Header().SetLeftMargin(2000);
  doc.Header().SetRightMargin(1000);
  doc.Header().Setmarginmirror(true);
  addBlock(K::voIsHeader, R::voraOnAllPages, 100);
  TVoVirtPage& p1 = setUp(1);
  // Odd page 1 keeps margins of 2000 left and 1000 right, and the header frame stays at x=0.
  EXPECT_EQ(p1.FPageMarginLeft, 2000);
  EXPECT_EQ(frameOf(p1, K::voIsHeader)->x, 0);
  TVoVirtPage& p2 = setUp(2);
  EXPECT_EQ(p2.FPageMarginLeft, 1000);
  EXPECT_EQ(p2.FPageMarginRight, 2000);
  // On even page 2 the margins swap, and the header frame moves to x=-1000, the new left margin
  // less the old one.
  EXPECT_EQ(frameOf(p2, K::voIsHeader)->x, -1000);
  // Book printing turns the parity round.
  doc.FFormatOptionsEx2.include(TVoFormatOptionEx2::voMarginMirrorBookPrint);
  EXPECT_EQ(setUp(1).FPageMarginLeft, 1000);
  EXPECT_EQ(setUp(2).FPageMarginLeft, 2000);
}

TEST_F(PageSetupTest, HeaderIsLaidOutOnceUntilItChanges) {
  TVoRTFDataBlock& header = addBlock(K::voIsHeader, R::voraOnAllPages, 300);
  setUp(1);
  setUp(2);
  // Page 2 reuses the layout made for page 1 because the stub cleared FNeedReformat; that layout
  // was asked for at paper width 12240 with left margin 1880.
  EXPECT_EQ(layouts[&header], 1);
  EXPECT_EQ(lastParams.WidthTW, 12240);
  EXPECT_EQ(lastParams.marginleft, 1880);
  header.FNeedReformat = true;
  setUp(3);
  // Marking the block for reformat makes the next page lay it out again.
  EXPECT_EQ(layouts[&header], 2);
}

TEST_F(PageSetupTest, LastPageFooterIsRememberedAndKeptRoomForOnThatPage) {
  addBlock(K::voIsFooter, R::voraOnAllPages, 100);
  addBlock(K::voIsFooter, R::voraOnLastPage, 2000);
  LayoutOf(body).FLastPageCount = 2;
  TVoVirtPage& p1 = setUp(1);
  // Page 1 gets the all-pages footer: 100 + 720 + 57 = 877 stays inside the 1440 margin.
  EXPECT_EQ(p1.FPageMarginBottom, 1440);
  TVoVirtPage& p2 = setUp(2);
  EXPECT_EQ(doc.FLastPageFooterHeight, 2720);
  // The last-page footer's height plus the 720 distance, 2000 + 720 = 2720, is kept in the
  // document, and page 2's bottom margin adds the 57 gap.
  EXPECT_EQ(p2.FPageMarginBottom, 2720 + 57);
  // On the previous pass's last page the room stays even when no footer is shown there.
  setup.PrintHeaderFooter = P::vorNotOnLastPage;
  TVoVirtPage& again = setUp(2);
  EXPECT_EQ(frameOf(again, K::voIsFooter), nullptr);
  // With no footer shown, the room kept is 2720 with no gap added.
  EXPECT_EQ(again.FPageMarginBottom, 2720);
}

TEST_F(PageSetupTest, ReservationsThatLeaveNoBodyAreDropped) {
  addBlock(K::voIsHeader, R::voraOnAllPages, 7000);
  addBlock(K::voIsFooter, R::voraOnAllPages, 7000);
  // The header would push the top to 7000 + 720 = 7720 and the footer the bottom to 7000 + 720 +
  // 57 = 7777, leaving 343 of the 15840; the test expects both pushes undone and the section
  // margins kept.
  TVoVirtPage& page = setUp(1);
  EXPECT_EQ(page.FPageMarginTop, 1440);
  EXPECT_EQ(page.FPageMarginBottom, 1440);
  EXPECT_GT(page.FreeRect(0)->maxh, 0);
}

TEST_F(PageSetupTest, MeasureHookMayChangeThePage) {
  setup.OnMeasureTextPage = [](TVoMeasurePageParam& m) {
    EXPECT_EQ(m.pagenr, 1);
    EXPECT_EQ(m.WidthTW, 12240);
    // The hook sees page 1 at paper width 12240; setting changed makes InitPage take the new width
    // and lock the page size.
    m.WidthTW = 10000;
    m.changed = true;
  };
  TVoVirtPage& page = setUp(1);
  EXPECT_EQ(page.FPageWidth, 10000);
  EXPECT_TRUE(page.fLockedSize);
}

TEST_F(PageSetupTest, FootnotePagesTakeTheBodysTextArea) {
  TVoRTFDataBlock& note = doc.Append(K::voIsFootnote, R::voraIgnored, u"FOOT_1");
  LayoutOf(note).TopOffsetFirstPage = 300;
  TVoVirtPage& first = PagesOf(note).GetPages(0);
  InitPage(note, first, 1, setup);
  // Footnote pages take the body's text area as their whole page, 8480 wide and 12960 high less
  // the first page's 300 top offset, with no margins and no frames.
  EXPECT_EQ(first.FPageWidth, 12240 - 2 * 1880);
  EXPECT_EQ(first.FPageHeight, 15840 - 2 * 1440 - 300);
  EXPECT_EQ(first.FPageMarginLeft, 0);
  EXPECT_EQ(first.FPageMarginTop, 0);
  EXPECT_EQ(first.RTFDataCount(), 0);
  TVoVirtPage& second = PagesOf(note).GetPages(1);
  InitPage(note, second, 2, setup);
  // Later pages do not subtract the first page's 300 offset.
  EXPECT_EQ(second.FPageHeight, 15840 - 2 * 1440 - 288);
  // Laid out for a given size, and again without the top offset when it came out short.
  TVoSpecialReformatParams sp;
  sp.WidthTW = 5000;
  sp.HeightTW = 9000;
  // With Special set, its size replaces the body's text area; the top offset still comes off the
  // first page unless IgnoreTopOffsetFirstPage is set.
  setup.Special = &sp;
  InitPage(note, first, 1, setup);
  EXPECT_EQ(first.FPageWidth, 5000);
  EXPECT_EQ(first.FPageHeight, 9000 - 300);
  sp.IgnoreTopOffsetFirstPage = true;
  InitPage(note, first, 1, setup);
  EXPECT_EQ(first.FPageHeight, 9000);
}

TEST_F(PageSetupTest, ColumnsOfTheFlowReachThePage) {
  TVoBlockLayout& state = LayoutOf(body);
  state._frmColumns = 2;
  state._frmColumnsGap = 0;  // the document's default gap
  // A gap of 0 on the flow takes DefaultColumnGapTW: 8480 - 480 = 8000 is split into two columns
  // of 4000, and the second starts at 1880 + 4000 + 480 = 6360.
  setup.DefaultColumnGapTW = 480;
  TVoVirtPage& page = setUp(1);
  ASSERT_EQ(page.GetFreeRectCount(), 2);
  EXPECT_EQ(page.FreeRect(0)->w, (8480 - 480) / 2);
  EXPECT_EQ(page.FreeRect(1)->x, 1880 + 4000 + 480);
}

}  // namespace
}  // namespace folion::wp
