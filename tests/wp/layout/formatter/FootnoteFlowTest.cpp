// Footnotes longer than their page: the footnote's own page list holds its parts, each body
// page shows one of them at its bottom. Letter paper, one-inch margins, 96 dpi, lines of 20 px.

#include "FormatterFixture.h"

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/layout/pages/BlockLayout.h"

namespace folion::wp::fmttest {
namespace {

const std::string kPage = "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440 ";

std::string footnote(int lines) {
  std::string out = "{\\footnote \\pard ";
  for (int i = 0; i < lines; ++i) out += "f" + std::to_string(i) + "\\par ";
  return out + "}";
}

class FootnoteFlowTest : public FormatterFixture {
protected:
  void Layout(const std::string& body) {
    LoadRtf("{\\rtf1" + kPage + body + "}");
    Paged.Format(*Body);
  }
  TVoVirtPage& Page(int i) { return *PagesOf(*Body).Page(i); }
  int PageCount() { return PagesOf(*Body).GetPageCount(); }
  // The footnote frames of a page as "part@Y".
  std::vector<const TVoVirtPageRTFDataFrame_Record*> Frames(int page) {
    std::vector<const TVoVirtPageRTFDataFrame_Record*> out;
    for (int i = 0; i < Page(page).RTFDataCount(); ++i) {
      const auto* f = Page(page).GetRTFData(i);
      if (f && f->RTFData && f->RTFData->Kind() == TVoPagePropertyKind::voIsFootnote) out.push_back(f);
    }
    return out;
  }
  // Text of the first line on page `part` of the footnote block's own list.
  static std::string FirstTextOf(const TVoRTFDataBlock& block, int part) {
    const TVoVirtPageList* own = FindPagesOf(block);
    if (!own || !own->Page(part) || own->Page(part)->LineCount() == 0) return {};
    const TVoVirtPageImageLineRef* l = own->Page(part)->Line(0);
    return platform::utf16ToUtf8(l->Par->GetSubText(0, l->Par->CharCount(), false));
  }
  TParagraph& Par(int nr) {
    TParagraph* p = Body->FirstPar();
    for (int i = 0; i < nr && p; ++i) p = p->NextPar();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  TVoPagedFormatter Paged{Engine};
};

TEST_F(FootnoteFlowTest, LongFootnoteContinuesOnTheNextPage) {
  // 60 footnote lines (1200 px) do not fit below the reference's line: about 40 lines fill the
  // 837 px left on page 1, the others go to the bottom of page 2.
  Layout("A" + footnote(60) + "\\par line\\par");
  ASSERT_EQ(PageCount(), 2);
  const auto first = Frames(0), second = Frames(1);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0]->SelectedPage, 0);
  EXPECT_EQ(second[0]->SelectedPage, 1);
  ASSERT_EQ(first[0]->RTFData, second[0]->RTFData);
  const TVoRTFDataBlock& fn = *first[0]->RTFData;
  EXPECT_EQ(FindPagesOf(fn)->GetPageCount(), 2);
  // Laid out for these pages: the engine must not lay it out again alone, as one long page.
  EXPECT_FALSE(fn.FNeedReformat);
  // The text keeps its order across the parts.
  const int firstLines = first[0]->h / 20;
  EXPECT_GE(firstLines, 38);
  EXPECT_LE(firstLines * 20, 837);
  EXPECT_EQ(FirstTextOf(fn, 0), "f0");
  EXPECT_EQ(FirstTextOf(fn, 1), "f" + std::to_string(firstLines));
  EXPECT_EQ(first[0]->h + second[0]->h, 60 * 20);
  // Both parts end at the bottom margin (page height 1056 − 96).
  EXPECT_EQ(first[0]->Y + first[0]->h, 960);
  EXPECT_EQ(second[0]->Y + second[0]->h, 960);
  // The page the footnote continues on keeps the room and takes no new footnote.
  EXPECT_TRUE(Page(1)._NoFurtherFootnote);
  EXPECT_EQ(Page(1)._ReservedAreaAtBottom, second[0]->h);
  EXPECT_FALSE(Page(0)._NoFurtherFootnote);
  // The body text stays above the footnote on the first page.
  const TParagraph& after = Par(1);
  ASSERT_FALSE(after.Lines.empty());
  EXPECT_EQ(after.Lines[0].PageNum, 0);
}

TEST_F(FootnoteFlowTest, LaterPartsTakeAWholePage) {
  // Low on the page only about 11 lines of the footnote fit; the rest is one part on page 2,
  // not parts as small as the first.
  std::string body;
  for (int i = 0; i < 30; ++i) body += "line\\par ";
  Layout(body + "A" + footnote(45) + "\\par");
  ASSERT_EQ(PageCount(), 2);
  ASSERT_EQ(Frames(0).size(), 1u);
  ASSERT_EQ(Frames(1).size(), 1u);
  EXPECT_LT(Frames(0)[0]->h, 15 * 20);
  EXPECT_EQ(Frames(0)[0]->h + Frames(1)[0]->h, 45 * 20);
  EXPECT_EQ(FindPagesOf(*Frames(0)[0]->RTFData)->GetPageCount(), 2);
}

TEST_F(FootnoteFlowTest, PageWithAContinuedFootnoteTakesNoNewOne) {
  // The first footnote fills page 1 and half of page 2; body text flows on over page 2, but
  // the line with the second reference goes to page 3 with its footnote.
  std::string body = "A" + footnote(60) + "\\par ";
  for (int i = 0; i < 5; ++i) body += "line\\par ";
  body += "B" + footnote(1) + "\\par ";
  Layout(body);
  ASSERT_EQ(PageCount(), 3);
  EXPECT_EQ(Par(3).Lines.at(0).PageNum, 1);
  EXPECT_EQ(Par(6).Lines.at(0).PageNum, 2);
  ASSERT_EQ(Frames(1).size(), 1u);
  ASSERT_EQ(Frames(2).size(), 1u);
  EXPECT_EQ(Frames(2)[0]->SelectedPage, 0);
  EXPECT_NE(Frames(2)[0]->RTFData, Frames(1)[0]->RTFData);
}

TEST_F(FootnoteFlowTest, ShortFootnoteStaysInOnePart) {
  Layout("A" + footnote(3) + "\\par line\\par");
  ASSERT_EQ(PageCount(), 1);
  ASSERT_EQ(Frames(0).size(), 1u);
  EXPECT_EQ(Frames(0)[0]->SelectedPage, 0);
  EXPECT_EQ(Frames(0)[0]->h, 60);
  EXPECT_FALSE(Page(0)._NoFurtherFootnote);
}

TEST_F(FootnoteFlowTest, FootnoteInALaterColumnStaysBelowEveryColumn) {
  // The first column is full to the bottom; a reference at the top of the second column must
  // not put its footnote over the first column's lines.
  std::string body = "\\cols2 ";
  for (int i = 0; i < 43; ++i) body += "line\\par ";
  Layout(body + "A" + footnote(3) + "\\par");
  for (int p = 0; p < PageCount(); ++p) {
    for (const auto* f : Frames(p)) {
      int lowest = 0;
      for (int i = 0; i < Page(p).LineCount(); ++i) lowest = std::max(lowest, Page(p).Line(i)->Y + Page(p).Line(i)->h);
      EXPECT_GE(f->Y, lowest) << "page " << p;
    }
  }
  EXPECT_EQ(Frames(0).size() + (PageCount() > 1 ? Frames(1).size() : 0), 1u);
}

TEST_F(FootnoteFlowTest, FootnoteUnderColumnsSpansTheTextArea) {
  // 40 characters (400 px) are one line across the 624 px text area, two in a 288 px column.
  Layout("\\cols2 A{\\footnote \\pard " + std::string(40, 'x') + "}\\par");
  ASSERT_EQ(Frames(0).size(), 1u);
  EXPECT_EQ(Frames(0)[0]->h, 20);
  EXPECT_EQ(Frames(0)[0]->w, 624);
}

}  // namespace
}  // namespace folion::wp::fmttest
