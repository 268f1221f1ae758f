// Lines onto pages: records and their chains, page breaks, keep rules, sections, page numbers,
// footnote room. Pages are 100 px wide and 100 px high: five lines of 20 px.

#include "FormatterFixture.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/TextObjModes.h"

namespace folion::wp::fmttest {
namespace {

// Each paragraph of one 10 px character takes one 20 px line on the 100 px page, so five of them
// fill a page.
class PageFlowTest : public FormatterFixture {
protected:
  std::vector<TParagraph*> AddPars(int n, std::u16string_view text = u"x") {
    std::vector<TParagraph*> out;
    for (int i = 0; i < n; ++i) out.push_back(&AddPar(text));
    return out;
  }
};

// Seven one-line paragraphs give five lines on page 0 and two on page 1. Each record's NextLineNr
// links it to the next record and 0 ends the page's chain; a paragraph's PageLineNr counts from 1.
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

// 150 twips is 10 px and 75 twips is 5 px. The first paragraph is at the page top, so its space
// before is dropped and its height stays 20. The second line is 10 + 20 + 5 = 35 px high, with the
// baseline at 16 + 10 = 26. With voDontIgnoreSpacebeforeOnTopOfPage the top line keeps its 10 px
// and becomes 30 px.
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

// A page break on the first paragraph adds no page but sets FStartedWithFF; the break on the third
// starts page 1 at y 0. With vofIgnoreHardPagebreaks everything fits on one page.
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

// At 30 px each "aa " fills a line, giving seven lines; five fit on page 0, and page line numbers
// restart at 1 on page 1.
TEST_F(PageFlowTest, ParagraphSplitsOverPagesLineByLine) {
  Source.Body.G.W = 30;
  TParagraph& p = AddPar(u"aa bb cc dd ee ff gg");  // seven lines
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(p.Lines[5].PageLineNr, 1);
}

// Four lines fill 80 px, so the heading would be the page's last line and its body would start on
// page 1. Keep-with-next moves the heading too, whichever vofNewKeepNSupport setting is used;
// vofIgnoreKeepN leaves it on page 0.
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

// Without control the paragraph's first line is alone at the bottom of page 0. With vofAvoidWidows
// all three lines move, leaving page 0 with four records whose chain ends at the fourth.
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

// Below one 20 px line, four of the five lines fit; vofAvoidOrphans pulls one more line over so
// that two lines start page 1.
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

// After three lines at 60 px, two lines would fit on page 0; ParKeep sends all three to page 1.
TEST_F(PageFlowTest, KeepTogetherMovesTheWholeParagraph) {
  Source.Body.G.W = 30;
  AddPars(3);
  TParagraph& p = AddPar(u"aa bb cc");
  p.ASet(voat::ParKeep, 1);
  Format();
  EXPECT_EQ(LinePages(p), (std::vector<int>{1, 1, 1}));
}

TEST_F(PageFlowTest, ColumnsFlowBeforePages) {
  // 210 px split into two 100 px columns with a 10 px gap: the sixth line starts the second column
  // at x 110 and y 0, and the eleventh line goes to page 1.
  Source.Body.G = PageGeometry{0, 0, 210, 100, 2, 10};
  const auto pars = AddPars(11);
  Format();
  ASSERT_EQ(Pages().GetPageCount(), 2);
  EXPECT_EQ(Pages().Page(0).Lines[5].x, 110);
  EXPECT_EQ(Pages().Page(0).Lines[5].Y, 0);
  EXPECT_EQ(Pages().Page(0).Lines[5].rectset_nr, 1);
  EXPECT_EQ(pars[10]->Lines[0].PageNum, 1);
}

// Each paragraph opens a one-page section. Only s3 resets numbering, so the document page numbers
// run 1, 2, 1 while every section page number is 1.
TEST_F(PageFlowTest, SectionsRestartPageNumbers) {
  const auto pars = AddPars(3);
  TVoRTFSectionProps& s2 = Doc.AddSectionProps();
  TVoRTFSectionProps& s3 = Doc.AddSectionProps();
  s3.SetSelect(TVoRTFSectionPropsSelects{vosec_ResetPageNumber});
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

// Without the restart a paragraph on page 1 gets pagenr 1; the restart makes it 0, counted from
// the restart.
TEST_F(PageFlowTest, PageNumberRestartMakesParagraphPageRelative) {
  const auto pars = AddPars(7);
  pars[5]->prop.include(paprPagenrRestart);
  Format();
  EXPECT_EQ(pars[5]->Lines[0].PageNum, 1);
  EXPECT_EQ(pars[5]->pagenr, 0);
}

TEST_F(PageFlowTest, FootnoteReservesRoomAtTheBottom) {
  // The footnote block is found through its name, which the reference object below carries.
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
  // The reference object is given the footnote's number, and the formatter's counter reflects the
  // one footnote placed.
  EXPECT_EQ(obj->CParam(), 1);
  EXPECT_EQ(Formatter.FootnoteCounter(), 1);
}

// The mark at the start of a footnote's text takes the number of the reference placing it.
TEST_F(PageFlowTest, FootnoteMarkTakesTheReferenceNumber) {
  // Two body references, each with a footnote whose text opens with its own \chftn mark; the marks
  // are expected to read 1 and 2 in reference order.
  LoadRtf("{\\rtf1\\ansi a{\\chftn{\\footnote{\\chftn} one}}\\par b{\\chftn{\\footnote{\\chftn} two}}\\par}");
  Format();
  std::vector<std::int32_t> numbers;
  for (const auto& block : Doc.Blocks()) {
    if (block->Kind() != TVoPagePropertyKind::voIsFootnote || !block->FirstPar()) continue;
    TParagraph& p = *block->FirstPar();
    for (std::int32_t i = 0; i < p.CharCount(); ++i)
      if (auto* mark = dynamic_cast<TVoTextObjEx*>(p.GetObjectRef(i)); mark && mark->NameIs(u"SYMBOL"))
        numbers.push_back(mark->CParam());
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(PageFlowTest, LockedDocumentIsLeftAlone) {
  AddPars(2);
  // While the document is locked for update, Format lays out nothing; after EndUpdateData the same
  // call produces a page.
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

  TVoRTFDataBlock& header = Doc.Append(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages);
  header.EnsureFirstPar()->SetText(u"head");
  header.FirstPar()->prop.include(paprMustInit);
  got.clear();
  // ReformatSpecial lays the header out at 100 px wide and returns its height, one 20 px line,
  // which also appears in the final status text.
  EXPECT_EQ(Formatter.ReformatSpecial(header, 100), 20);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), (std::pair<int, std::u16string>{4, u"Reformat Special :Height=20"}));
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, ListParagraphsAreNumberedAndGetTheirLabelArea) {
  // The list runs one level with a hanging indent of 720 twips. The third paragraph is plain and
  // not in the list, so only paragraphs 0, 1 and 3 are checked, and the count continues at 3 after
  // it.
  LoadRtf("{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
          "\\fi-720\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
          "\\pard\\ls1\\fi-720\\li720 a\\par\\pard\\ls1\\fi-720\\li720 b\\par\\pard plain\\par"
          "\\pard\\ls1\\fi-720\\li720 c\\par}");
  Engine.LabelWidth = 30;
  Format();
  std::vector<int> numbers;
  std::vector<const TParagraph*> pars;
  for (const TParagraph* p = Body->FirstPar(); p; p = p->NextPar()) {
    numbers.push_back(p->Number);
    pars.push_back(p);
  }
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(numbers[1], 2);
  EXPECT_EQ(numbers[3], 3);
  // The label starts at the hanging indent (0) and the text at the left indent (48 px).
  const auto& rec = Pages().Page(0).Lines[0];
  EXPECT_EQ(rec.x, 0);
  EXPECT_EQ(rec.txoff, 48);
}

TEST_F(FormatterFixture, InlineObjectsAreMeasuredAndScaledToFit) {
  Source.Body.G = PageGeometry{0, 0, 100, 100};
  std::vector<std::pair<int, std::u16string>> status;
  Doc.OnStatus = [&](TVoRTFDataCollectionBase&, int code, std::u16string_view text) {
    status.emplace_back(code, std::u16string(text));
  };
  // The image is scaled to the 100 px area keeping its aspect, 400 x 200 becoming 100 x 50, and
  // the line takes the image's 50 px height.
  Engine.ObjectExtent = {400, 200};  // four times too wide: 100 x 50
  TParagraph& p = AddPar(u"");
  p.AppendNewObject(TVoTextObjType::voobjImage, 0);
  TParagraph& rule = AddPar(u"");
  rule.AppendNewObject(TVoTextObjType::voobjHorizontalLine, 0);
  Format();
  EXPECT_EQ(p.CharPos()[0].Width, 100);
  EXPECT_EQ(p.CharPos()[0].Height, 50);
  EXPECT_EQ(p.Lines[0].Height, 50);
  EXPECT_EQ(rule.CharPos()[0].Width, 98);  // the area less two screen pixels
  bool shrunk = false;
  for (const auto& [code, text] : status) shrunk = shrunk || (code == 11 && text == u"Image was shrinked on page 1");
  EXPECT_TRUE(shrunk);
}

// The hidden paragraph still gets one line, but its record is 0 px high, so the next paragraph's
// record starts at y 0.
TEST_F(FormatterFixture, HiddenParagraphTakesNoRoom) {
  TParagraph& a = AddPar(u"a");
  a.prop.include(paprHidden);
  TParagraph& b = AddPar(u"b");
  Format();
  ASSERT_EQ(a.Lines.size(), 1u);
  EXPECT_EQ(Pages().Page(0).Lines[0].h, 0);
  EXPECT_EQ(Pages().Page(0).Lines[1].Y, 0);
  EXPECT_EQ(b.Lines[0].PageNum, 0);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, PagesWithoutPrintRectanglesEndThePass) {
  // Zero columns leave the pages without print rectangles; the pass is expected to throw, and
  // pages added before it stay within MaxPagesWithoutRects + 1.
  Source.Body.G.Columns = 0;
  AddPar(u"a");
  try {
    Format();
    FAIL() << "no error";
  } catch (const EVoFormatError& e) {
    EXPECT_EQ(std::string(e.what()), "Page too small [10000]");
  }
  EXPECT_LE(Pages().GetPageCount(), TVoSTDRTFBlockFormatter::MaxPagesWithoutRects + 1);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, TextFlowsBesideAParagraphAnchoredObject) {
  Source.Body.G.W = 100;
  Engine.ObjectExtent = {40, 40};
  TParagraph& p = AddPar(u"");
  auto* obj = dynamic_cast<TVoTextObjEx*>(p.AppendNewObject(TVoTextObjType::voobjImage, 0));
  ASSERT_NE(obj, nullptr);
  // Anchored to the paragraph, the 40 x 40 image is placed on the page at 0, 0 and takes no width
  // in the text (its CharPos width is 0). The 40 px beside it hold two 20 px lines starting at x
  // 40.
  obj->SetPositionMode(TTextObjType::vootPar);
  p.Append(u"aaa bbb ccc ddd", 0);
  p.prop.include(paprMustInit);
  Format();
  FakePage& page = Pages().Page(0);
  ASSERT_EQ(page.Images.size(), 1u);
  EXPECT_EQ(page.Images[0].x, 0);
  EXPECT_EQ(page.Images[0].y, 0);
  // Two lines of 20 px beside the 40 px object start at 40, the rest at the left edge.
  ASSERT_GE(p.Lines.size(), 3u);
  EXPECT_EQ(page.Lines[0].x, 40);
  EXPECT_EQ(page.Lines[1].x, 40);
  EXPECT_EQ(page.Lines[2].x, 0);
  EXPECT_TRUE(p.prop.has(paprHasGraphics));
  EXPECT_EQ(p.CharPos()[0].Width, 0);
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, SectionWithAnotherPageSizeStartsANewPage) {
  TParagraph& a = AddPar(u"a");
  TParagraph& b = AddPar(u"b");
  TVoRTFSectionProps& wide = Doc.AddSectionProps();
  // A section changing page size and margins is continuous by default, so b stays on page 0.
  // vofSectionsWithPagesizeStartNewPage moves b to page 1, and the page source's last initialised
  // section is the wide one.
  wide.SetSelect(TVoRTFSectionPropsSelects{vosec_PageSize, vosec_Margins});
  wide.SetPageWH(15840, 12240, 1440, 1440, 1440, 1440);
  b.prop.include(paprNewSection);
  b.SectionID = wide.SectionID();
  Format();
  EXPECT_EQ(b.Lines[0].PageNum, 0);  // a continuous section
  Doc.FFormatOptionsEx2.include(TVoFormatOptionEx2::vofSectionsWithPagesizeStartNewPage);
  Format();
  EXPECT_EQ(a.Lines[0].PageNum, 0);
  EXPECT_EQ(b.Lines[0].PageNum, 1);
  EXPECT_EQ(Pages().InitSections.back(), wide.SectionID());
}

}  // namespace
}  // namespace folion::wp::fmttest

namespace folion::wp::fmttest {
namespace {

TEST_F(FormatterFixture, FieldObjectsKeepTheFontBaseline) {
  // The PAGE field object measures 30 x 20; the line keeps the font's 20 px height and 16 px
  // baseline rather than placing the object on its own bottom edge.
  Engine.ObjectExtent = {30, 20};
  TParagraph& p = AddPar(u"a");
  p.AppendTextObject(u"PAGE", u"1", 0, 0);
  p.prop.include(paprMustInit);
  Format();
  ASSERT_EQ(p.Lines.size(), 1u);
  EXPECT_EQ(p.CharPos()[1].Width, 30);
  EXPECT_EQ(p.Lines[0].Height, 20);
  EXPECT_EQ(p.Lines[0].BASE, 16);
}

}  // namespace
}  // namespace folion::wp::fmttest
