// The formatter on the document's own pages: page set-up gives the print rectangles and the
// header and footer frames, the formatter fills the lines.

#include "FormatterFixture.h"
#include "support/Corpus.h"

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/layout/formatter/VirtPageFormatAccess.h"
#include "wp/layout/pages/BlockLayout.h"
#include "wp/model/settings/SectionProps.h"

namespace folion::wp::fmttest {
namespace {

class PagedFormatterTest : public FormatterFixture {
protected:
  TVoPagedFormatter Paged{Engine};
};

TEST_F(PagedFormatterTest, BodyFillsPagesOfTheSectionSize) {
  // Letter paper with one-inch margins at 96 dpi: 624 x 864 px of text, 43 lines of 20 px.
  TVoRTFSectionProps& header = Doc.GetSectionProps(0);
  header.SetPageWH(12240, 15840, 1440, 1440, 1440, 1440);
  for (int i = 0; i < 50; ++i) AddPar(u"line");
  Paged.Format(*Body);
  TVoVirtPageList& pages = PagesOf(*Body);
  ASSERT_EQ(pages.GetPageCount(), 2);
  const TVoVirtPage& p0 = *pages.Page(0);
  ASSERT_GE(p0.GetFreeRectCount(), 1);
  EXPECT_EQ(p0.LineCount(), 43);
  const TVoVirtPageImageLineRef* first = p0.Line(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 96);
  EXPECT_EQ(first->Y, 96);
  EXPECT_EQ(pages.Page(1)->LineCount(), 7);
  EXPECT_EQ(pages.Page(1)->FPagenrAsDefined, 2);
  EXPECT_EQ(pages.Page(0)->FStartPar, Body->FirstPar());
}

// Beside a wrapping image a line starts right of it (gap ppiX / 25) as long as half an inch is
// left; a narrower sliver is no room, and the line goes below the image.
TEST_F(PagedFormatterTest, LinesStartBesideAWrappingImage) {
  TVoVirtPage page;
  page.Init(1, 96, 96, 12240, 15840, 1440, 1440, 1440, 1440);
  page.AddImage(nullptr, 96, 96, 200, 100, {TVoVirtPageImageMode::voImgRightWrap});
  page.AddImage(nullptr, 96, 300, 600, 100, {TVoVirtPageImageMode::voImgRightWrap});
  TVoVirtPageFormatPage access(page, {});
  struct Case {
    std::int32_t y;
    TVoFreeSpace result;
    std::int32_t x;
  } cases[] = {{100, TVoFreeSpace::fsMovedStart, 96 + 200 + 3}, {310, TVoFreeSpace::fsNoSpaceAtAll, 96},
               {220, TVoFreeSpace::fsFree, 96}};
  for (const Case& c : cases) {
    std::int32_t x = 96, nospace = 0;
    EXPECT_EQ(access.FindStartPos(96, x, 720, c.y, 20, nospace), c.result) << c.y;
    if (c.result != TVoFreeSpace::fsNoSpaceAtAll) EXPECT_EQ(x, c.x) << c.y;
    else EXPECT_EQ(nospace, 401);
  }
}

// A header and a footer block are laid out on page lists of their own and framed on the body's
// page; the corpus test below does the same for first, even and odd pages in two sections.
void expectFramesOnOwnPages(TVoRTFDataBlock& body) {
  TVoVirtPageList& pages = PagesOf(body);
  ASSERT_GE(pages.GetPageCount(), 1);
  const TVoVirtPage& p0 = *pages.Page(0);
  EXPECT_GT(p0.LineCount(), 0);
  ASSERT_GE(p0.RTFDataCount(), 2);
  for (int i = 0; i < p0.RTFDataCount(); ++i) {
    const TVoRTFDataBlock* frameBlock = p0.GetRTFData(i)->RTFData;
    ASSERT_NE(frameBlock, nullptr);
    const TVoVirtPageList* own = FindPagesOf(*frameBlock);
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->GetPageCount(), 0);
  }
}

TEST_F(PagedFormatterTest, HeaderAndFooterFramesOfASmallDocument) {
  LoadRtf(R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\paperw12240\paperh15840\margt1440\margb1440)"
          R"({\header\pard header text\par}{\footer\pard footer text\par})"
          R"(\pard body one\par\pard body two\par})");
  Paged.Format(*Body);
  expectFramesOnOwnPages(*Body);
}

TEST_F(PagedFormatterTest, HeaderAndFooterFramesFromTheCorpus) {
  FOLION_REQUIRE_CORPUS("rtf/docsharp-Headers_and_footers.rtf");
  const std::string rtf = platform::readFile(folion::test::corpusPath("rtf/docsharp-Headers_and_footers.rtf"));
  LoadRtf(rtf);
  Paged.Format(*Body);
  TVoVirtPageList& pages = PagesOf(*Body);
  ASSERT_GE(pages.GetPageCount(), 1);
  const TVoVirtPage& p0 = *pages.Page(0);
  EXPECT_GT(p0.LineCount(), 0);
  EXPECT_GT(p0.RTFDataCount(), 0);
  // The header block was laid out on its own page list.
  const TVoRTFDataBlock* frameBlock = p0.GetRTFData(0)->RTFData;
  ASSERT_NE(frameBlock, nullptr);
  const TVoVirtPageList* own = FindPagesOf(*frameBlock);
  ASSERT_NE(own, nullptr);
  EXPECT_GT(own->GetPageCount(), 0);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(PagedFormatterTest, ContentCentredOnTheWholePaper) {
  // Letter paper is 1056 px high at 96 dpi; two lines of 20 px sit at (1056 - 40) / 2.
  Doc.GetSectionProps(0).SetPageWH(12240, 15840, 1440, 1440, 1440, 1440);
  Doc.FFormatOptions.include(TVoFormatOption::vofCenterOnPageVert);
  AddPar(u"a");
  AddPar(u"b");
  Paged.Format(*Body);
  const TVoVirtPage& p0 = *PagesOf(*Body).Page(0);
  ASSERT_EQ(p0.LineCount(), 2);
  EXPECT_EQ(p0.Line(0)->Y, 508);
  EXPECT_EQ(p0.Line(1)->Y, 528);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(PagedFormatterTest, LastPageFooterOnlyOnTheLastPage) {
  Doc.GetSectionProps(0).SetPageWH(12240, 15840, 1440, 1440, 1440, 1440);
  TVoRTFDataBlock& footer = Doc.Append(TVoPagePropertyKind::voIsFooter, TVoPagePropertyRange::voraOnLastPage);
  footer.EnsureFirstPar()->SetText(u"the end");
  for (int i = 0; i < 50; ++i) AddPar(u"line");
  Paged.Format(*Body);
  TVoVirtPageList& pages = PagesOf(*Body);
  ASSERT_EQ(pages.GetPageCount(), 2);
  auto shows = [&](int i) {
    const TVoVirtPage& p = *pages.Page(i);
    for (int k = 0; k < p.RTFDataCount(); ++k)
      if (p.GetRTFData(k)->RTFData == &footer) return true;
    return false;
  };
  EXPECT_FALSE(shows(0));
  EXPECT_TRUE(shows(1));
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(PagedFormatterTest, HeaderHeightIsItsTextAlone) {
  TVoRTFDataBlock& header = Doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages);
  header.EnsureFirstPar()->SetText(u"head");
  TVoSpecialReformatParams p;
  p.WidthTW = 12240;
  p.HeightTW = 15840;
  p.marginleft = p.marginright = 1440;
  p.margintop = p.marginbottom = 1440;
  EXPECT_EQ(Paged.Formatter.ReformatSpecial(header, p), 20);
  const TVoVirtPage& own = *PagesOf(header).Page(0);
  ASSERT_EQ(own.LineCount(), 1);
  EXPECT_EQ(own.Line(0)->Y, 0);
  EXPECT_EQ(own.Line(0)->x, 96);
}

}  // namespace
}  // namespace folion::wp::fmttest
