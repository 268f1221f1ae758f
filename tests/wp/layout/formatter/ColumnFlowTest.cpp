// Text columns on the document's own pages: letter paper with one-inch margins at 96 dpi gives
// 624 x 864 px of text; box metrics make every line 20 px high and every character 10 px wide.

#include "FormatterFixture.h"

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/layout/pages/BlockLayout.h"

#include <set>

namespace folion::wp::fmttest {
namespace {

const std::string kPage = "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440 ";

std::string pars(int n, const std::string& text = "line") {
  std::string out;
  for (int i = 0; i < n; ++i) out += text + "\\par ";
  return out;
}

class ColumnFlowTest : public FormatterFixture {
protected:
  void Layout(const std::string& body) {
    LoadRtf("{\\rtf1" + kPage + body + "}");
    Paged.Format(*Body);
  }
  TVoVirtPage& Page(int i) { return *PagesOf(*Body).Page(i); }
  int PageCount() { return PagesOf(*Body).GetPageCount(); }
  // The distinct x of the page's line records, left to right.
  std::vector<int> Xs(int page) {
    std::set<int> xs;
    for (int i = 0; i < Page(page).LineCount(); ++i) xs.insert(Page(page).Line(i)->x);
    return {xs.begin(), xs.end()};
  }
  const TVoVirtPageImageLineRef& FirstLineOf(const TParagraph& p) {
    const TVoVirtPage& page = Page(p.Lines.at(0).PageNum);
    return *page.Line(p.Lines.at(0).PageLineNr - 1);
  }
  TParagraph& Par(int nr) {
    TParagraph* p = Body->FirstPar();
    for (int i = 0; i < nr && p; ++i) p = p->NextPar();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  TVoPagedFormatter Paged{Engine};
};

TEST_F(ColumnFlowTest, LinesFlowColumnByColumn) {
  // 43 lines fill a column; 100 paragraphs run into the second column (and the third page for
  // two columns), each column at the left of its own rectangle.
  struct Case {
    const char* cols;
    std::vector<int> xs;  // first page
    int width;
    int pages;
  } cases[] = {
      {"\\cols2\\colsx720 ", {96, 432}, 288, 2},        // (624 - 48) / 2
      {"\\cols3\\colsx720 ", {96, 320, 544}, 176, 1},   // (624 - 96) / 3
      {"\\cols2\\colsx1440 ", {96, 456}, 264, 2},       // a gap of 96 px
  };
  for (const Case& c : cases) {
    Layout(c.cols + pars(100));
    EXPECT_EQ(Xs(0), c.xs) << c.cols;
    EXPECT_EQ(PageCount(), c.pages) << c.cols;
    EXPECT_EQ(Page(0).Line(0)->Y, 96);
    // The second column starts at the top again, after the first column's 43 lines.
    EXPECT_EQ(Page(0).Line(43)->x, c.xs[1]) << c.cols;
    EXPECT_EQ(Page(0).Line(43)->Y, 96) << c.cols;
    EXPECT_LE(Page(0).Line(0)->w, c.width) << c.cols;
    // Later pages keep the columns.
    if (c.pages > 1) {
      EXPECT_EQ(Xs(1), std::vector<int>(c.xs.begin(), c.xs.begin() + 1)) << c.cols;
    }
  }
}

TEST_F(ColumnFlowTest, WrappedLinesTakeTheColumnWidth) {
  // 40 characters of 10 px do not fit a column of 288 px: the paragraph wraps at 28.
  Layout("\\cols2 " + pars(1, std::string(20, 'a') + " " + std::string(19, 'b')));
  EXPECT_EQ(LineTexts(Par(0)), (std::vector<std::string>{"aaaaaaaaaaaaaaaaaaaa ", "bbbbbbbbbbbbbbbbbbb"}));
}

TEST_F(ColumnFlowTest, ColumnBreakMovesToTheNextColumn) {
  Layout("\\cols2 a\\par b\\column c\\par d\\par");
  EXPECT_EQ(FirstLineOf(Par(1)).x, 96);
  EXPECT_EQ(FirstLineOf(Par(1)).Y, 116);
  EXPECT_EQ(FirstLineOf(Par(2)).x, 432);
  EXPECT_EQ(FirstLineOf(Par(2)).Y, 96);
  EXPECT_EQ(FirstLineOf(Par(3)).Y, 116);
  EXPECT_EQ(PageCount(), 1);
}

TEST_F(ColumnFlowTest, ContinuousSectionOpensColumnsBelowTheText) {
  // One full-width paragraph, then two columns on the same page from its bottom on.
  Layout("head\\par\\sect\\sectd\\sbknone\\cols2 " + pars(150));
  EXPECT_EQ(PageCount(), 2);
  const auto& head = FirstLineOf(Par(0));
  EXPECT_EQ(head.x, 96);
  EXPECT_EQ(head.Y, 96);
  EXPECT_EQ(FirstLineOf(Par(1)).Y, 116);
  EXPECT_EQ(FirstLineOf(Par(1)).x, 96);
  // 42 lines fit below the heading; the 43rd starts the second column at the set's top.
  EXPECT_EQ(FirstLineOf(Par(43)).x, 432);
  EXPECT_EQ(FirstLineOf(Par(43)).Y, 116);
  EXPECT_EQ(Xs(1), (std::vector<int>{96, 432}));
}

TEST_F(ColumnFlowTest, SectionEndBalancesTheColumnSet) {
  // Ten lines in two columns, then back to one column: the set is evened out and the text
  // after it starts below its longer column, not below all ten lines.
  Layout("\\cols2 " + pars(10) + "\\sect\\sectd\\sbknone tail\\par " + pars(30));
  int bottom = 0, inSecond = 0;
  for (int i = 0; i < 10; ++i) {
    const auto& l = FirstLineOf(Par(i));
    bottom = std::max(bottom, l.Y + l.h);
    if (l.x == 432) ++inSecond;
  }
  EXPECT_GE(inSecond, 4);
  EXPECT_LE(inSecond, 6);
  const auto& tail = FirstLineOf(Par(10));
  EXPECT_EQ(tail.Y, bottom);
  EXPECT_EQ(tail.x, 96);
  EXPECT_LT(bottom, 96 + 10 * 20);
  // The room below the balanced set is the new set's: the text goes on there.
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(FirstLineOf(Par(40)).Y, bottom + 30 * 20);
}

TEST_F(ColumnFlowTest, ColumnBreakKeepsTheSetUnbalanced) {
  // A column break means the author placed the text: the lines stay where they were put.
  Layout("\\cols2 " + pars(3) + "\\column x\\par\\sect\\sectd\\sbknone tail\\par");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FirstLineOf(Par(i)).x, 96) << i;
  EXPECT_EQ(FirstLineOf(Par(3)).x, 432);
  EXPECT_EQ(FirstLineOf(Par(4)).Y, 96 + 3 * 20);
}

}  // namespace
}  // namespace folion::wp::fmttest
