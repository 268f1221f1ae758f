// Lines onto pages: records and their chains, page breaks, keep rules, sections, page numbers,
// footnote room. Pages are 100 px wide and 100 px high: five lines of 20 px.

#include "FormatterFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/textobjects/TextObj.h"

namespace folion::wp::fmttest {
namespace {

class PageFlowTest : public FormatterFixture {
protected:
  std::vector<TParagraph*> AddPars(int n, std::u16string_view text = u"x") {
    std::vector<TParagraph*> out;
    for (int i = 0; i < n; ++i) out.push_back(&AddPar(text));
    return out;
  }
};

TEST_F(PageFlowTest, LinesFillPagesAndChainPerPage) {
  const auto pars = AddPars(7);
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 2);
  FakePage& p0 = Pages().Page(0);
  ASSERT_EQ(p0.LineCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p0.Lines[i].Y, i * 20);
    EXPECT_EQ(p0.Lines[i].h, 20);
    EXPECT_EQ(p0.Lines[i].tybase, 16);
    EXPECT_EQ(p0.Lines[i].NextLineNr, i < 4 ? i + 1 : 0);
    EXPECT_EQ(pars[static_cast<std::size_t>(i)]->Lines[0].PageLineNr, i + 1);
  }
  EXPECT_TRUE(p0.Lines[0].lineflags & lf::lfFirstOnPage);
  EXPECT_FALSE(p0.Lines[1].lineflags & lf::lfFirstOnPage);
  EXPECT_TRUE(p0.Lines[4].lineflags & lf::lfBeforePageBreak);
  EXPECT_EQ(Pages().Page(1).LineCount(), 2);
  EXPECT_TRUE(Pages().Page(1).Lines[0].lineflags & lf::lfFirstOnPage);
  EXPECT_EQ(pars[5]->Lines[0].PageNum, 1);
  EXPECT_EQ(pars[5]->pagenr, 1);
  EXPECT_EQ(Pages().Page(0).St.FStartPar, pars[0]);
  EXPECT_EQ(Pages().Page(1).St.FStartPar, pars[5]);
}

TEST_F(PageFlowTest, SpacingAndSpaceBeforeDroppedAtPageTop) {
  const auto pars = AddPars(2);
  pars[0]->set_spacebefore(150);  // 10 px
  pars[1]->set_spacebefore(150);
  pars[1]->set_spaceafter(75);    // 5 px
  Format();
  FakePage& p = Pages().Page(0);
  EXPECT_EQ(p.Lines[0].h, 20);
  EXPECT_EQ(p.Lines[1].Y, 20);
  EXPECT_EQ(p.Lines[1].h, 35);
  EXPECT_EQ(p.Lines[1].tybase, 26);
  Doc.FFormatOptionsEx.include(TVoFormatOptionEx::voDontIgnoreSpacebeforeOnTopOfPage);
  Format();
  EXPECT_EQ(Pages().Page(0).Lines[0].h, 30);
}

TEST_F(PageFlowTest, HardPageBreakAndBreakAtPageTop) {
  const auto pars = AddPars(3);
  pars[0]->prop.include(paprNewPage);  // already at the top: only marks the page
  pars[2]->prop.include(paprNewPage);
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 2);
  EXPECT_TRUE(Pages().Page(0).St.FStartedWithFF);
  EXPECT_EQ(pars[2]->Lines[0].PageNum, 1);
  EXPECT_EQ(Pages().Page(1).Lines[0].Y, 0);
  Doc.FFormatOptionsEx2.include(TVoFormatOptionEx2::vofIgnoreHardPagebreaks);
  Format();
  EXPECT_EQ(Pages().GetPageCount(), 1);
}

TEST_F(PageFlowTest, ParagraphSplitsOverPagesLineByLine) {
  Source.Body.G.W = 30;
  TParagraph& p = AddPar(u"aa bb cc dd ee ff gg");  // seven lines
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(p.Lines[5].PageLineNr, 1);
}

TEST_F(PageFlowTest, KeepWithNextMovesTheHeading) {
  // Four one-line paragraphs, then a heading that keeps with a three-line paragraph.
  Source.Body.G.W = 30;
  AddPars(4);
  TParagraph& heading = AddPar(u"H");
  heading.ASet(voat::ParKeepN, 1);
  TParagraph& body = AddPar(u"aa bb cc");
  for (bool twoPass : {true, false}) {
    Doc.FFormatOptionsEx2.set(TVoFormatOptionEx2::vofNewKeepNSupport, twoPass);
    Format();
    EXPECT_EQ(heading.Lines[0].PageNum, 1) << twoPass;
    EXPECT_EQ(body.Lines[0].PageNum, 1) << twoPass;
  }
  Doc.FFormatOptions.include(TVoFormatOption::vofIgnoreKeepN);
  Format();
  EXPECT_EQ(heading.Lines[0].PageNum, 0);
}

TEST_F(PageFlowTest, WidowAndOrphanControl) {
  Source.Body.G.W = 30;
  AddPars(4);
  TParagraph& p = AddPar(u"aa bb cc");  // lines on pages 0, 1, 1 without control
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{0, 1, 1}));
  Doc.FFormatOptions.include(TVoFormatOption::vofAvoidWidows);
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Pages().Page(0).LineCount(), 4);
  EXPECT_EQ(Pages().Page(0).Lines[3].NextLineNr, 0);
}

TEST_F(PageFlowTest, OrphanControlSendsTwoLines) {
  Source.Body.G.W = 30;
  AddPars(1);
  TParagraph& p = AddPar(u"aa bb cc dd e");  // 5 lines: 4 on page 0, 1 alone on page 1
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{0, 0, 0, 0, 1}));
  Doc.FFormatOptions.include(TVoFormatOption::vofAvoidOrphans);
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{0, 0, 0, 1, 1}));
}

TEST_F(PageFlowTest, KeepTogetherMovesTheWholeParagraph) {
  Source.Body.G.W = 30;
  AddPars(3);
  TParagraph& p = AddPar(u"aa bb cc");
  p.ASet(voat::ParKeep, 1);
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{1, 1, 1}));
}

TEST_F(PageFlowTest, ColumnsFlowBeforePages) {
  Source.Body.G = PageGeometry{0, 0, 210, 100, 2, 10};
  const auto pars = AddPars(11);
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 2);
  EXPECT_EQ(Pages().Page(0).Lines[5].x, 110);
  EXPECT_EQ(Pages().Page(0).Lines[5].Y, 0);
  EXPECT_EQ(Pages().Page(0).Lines[5].rectset_nr, 1);
  EXPECT_EQ(pars[10]->Lines[0].PageNum, 1);
}

TEST_F(PageFlowTest, SectionsRestartPageNumbers) {
  const auto pars = AddPars(3);
  TVoRTFSectionProps& s2 = Doc.AddSectionProps();
  TVoRTFSectionProps& s3 = Doc.AddSectionProps();
  s3.SetSelect(TVoRTFSectionPropsSelects::fromBits(0x80));
  for (auto [par, sec] : {std::pair{pars[1], &s2}, std::pair{pars[2], &s3}}) {
    par->prop.include(paprNewSection);
    par->prop.include(paprNewPage);
    par->SectionID = sec->SectionID();
  }
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 3);
  std::vector<int> docNr, secNr;
  for (int i = 0; i < 3; ++i) {
    docNr.push_back(Pages().Page(i).St.FPagenrAsDefined);
    secNr.push_back(Pages().Page(i).St.FRTFPageNrInSection);
  }
  EXPECT_EQ(docNr, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(secNr, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(Pages().Page(2).St.FPageSectionID, s3.SectionID());
}

TEST_F(PageFlowTest, PageNumberRestartMakesParagraphPageRelative) {
  const auto pars = AddPars(7);
  pars[5]->prop.include(paprPagenrRestart);
  Format();
  EXPECT_EQ(pars[5]->Lines[0].PageNum, 1);
  EXPECT_EQ(pars[5]->pagenr, 0);
}

TEST_F(PageFlowTest, FootnoteReservesRoomAtTheBottom) {
  TVoRTFDataBlock& fn = Doc.Append(TVoPagePropertyKind::voIsFootnote, TVoPagePropertyRange::voraIgnored, u"fn1");
  fn.EnsureFirstPar()->SetText(u"note");
  fn.FirstPar()->prop.include(paprMustInit);
  const auto pars = AddPars(4);
  TParagraph& ref = AddPar(u"x");
  auto* obj = dynamic_cast<TVoTextObjEx*>(ref.AppendNewObject(TVoTextObjType::voobjFootnote, 0));
  ASSERT_NE(obj, nullptr);
  obj->SetName(u"fn1");
  ref.prop.include(paprMustInit);
  Format();
  // 20 px of footnote plus 96/20 px of gap do not fit below four lines: the line moves.
  EXPECT_EQ(ref.Lines[0].PageNum, 1);
  EXPECT_EQ(Pages().Page(1).Footnotes, (std::vector<int>{20}));
  EXPECT_TRUE(Pages().Page(0).Footnotes.empty());
  EXPECT_EQ(obj->CParam(), 1);
  EXPECT_EQ(Formatter.FootnoteCounter(), 1);
}

TEST_F(PageFlowTest, LockedDocumentIsLeftAlone) {
  AddPars(2);
  Doc.BeginUpdateData();
  Format();
  EXPECT_EQ(Pages().GetPageCount(), 0);
  Doc.EndUpdateData();
  Format();
  EXPECT_EQ(Pages().GetPageCount(), 1);
}

TEST_F(PageFlowTest, StatusMessagesOfABodyPass) {
  std::vector<std::pair<int, std::u16string>> got;
  Doc.OnStatus = [&](TVoRTFDataCollectionBase&, int code, std::u16string_view text) { got.emplace_back(code, std::u16string(text)); };
  AddPars(1);
  Format();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front().first, 3);
  EXPECT_EQ(got.back(), (std::pair<int, std::u16string>{4, u"Reformat Body"}));
}

}  // namespace
}  // namespace folion::wp::fmttest
