// What the finishing pass writes: links, destinations, outlines, document information, page
// sizes and rotation, page mode, encryption and an input PDF merged in; read back with libqpdf
// and poppler's tools.

#include "EngineTestSupport.h"

#include "platform/text/Utf.h"

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;

// Fixture whose write helper produces the test documents; a failed assertion inside write ends
// only the helper, so the calling test goes on unless it checks for fatal failures.
class StructureTest : public EngineTest {
protected:
  // A document of `pages` pages with a word on each.
  void write(TPDFInterface& pdf, const std::string& name, int pages = 1, const std::u16string& label = u"page ",
             std::int32_t y = 72) {
    ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path(name)), LUMO_USESTREAM_FILE), 1);
    for (int i = 0; i < pages; ++i) {
      pdf.StartPage();
      // The label gets the 1-based page number, so with the defaults the first page reads "page
      // 1", the text later tests look for with pdftotext.
      pdf.TextOut(72, y, label + utf8ToUtf16(std::to_string(i + 1)));
      pdf.EndPage();
    }
    pdf.EndDoc();
    // The streamed message is evaluated only when the assertion fails, so errors[0] is read only
    // when the list is not empty.
    ASSERT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors[0].second);
  }
};

TEST_F(StructureTest, LinksDestinationsAndNestedOutlines) {
  TPDFInterface pdf;
  pdf.PDF_PageMode = pdf::TPDFPageMode::Outlines;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("links.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  // Three link kinds: an absolute URI that readPdf lists among uris, and a "#name" and a bare name
  // that both end as named destinations, the leading '#' dropped, in call order.
  pdf.Hyperlink(72, 72, 100, 20, u"https://example.org/a?b=1");
  pdf.Hyperlink(72, 100, 100, 20, u"#chapter2");
  pdf.Hyperlink(72, 130, 100, 20, u"chapter1");
  // Defines the destination "chapter1" that the third link points to; "chapter2" comes from the
  // outline entry on page two.
  pdf.Bookmark(0, 0, u"chapter1");
  pdf.Outline(1, 0, 0, u"", u"Chapter 1");
  // Level 2 nests this entry under "Chapter 1"; readPdf shows that depth as two leading spaces in
  // the title.
  pdf.Outline(2, 0, 300, u"", u"Section 1.1 \u00e9");
  pdf.EndPage();
  pdf.StartPage();
  pdf.Outline(1, 0, 0, u"chapter2", u"Chapter 2");
  pdf.EndPage();
  pdf.EndDoc();
  ASSERT_TRUE(errors.empty());
  const PdfFacts f = readPdf(path("links.pdf"));
  EXPECT_EQ(f.uris, (std::vector<std::string>{"https://example.org/a?b=1"}));
  EXPECT_EQ(f.linkDests, (std::vector<std::string>{"chapter2", "chapter1"}));
  EXPECT_EQ(f.destNames, (std::vector<std::string>{"chapter1", "chapter2"}));
  EXPECT_EQ(f.outlineTitles, (std::vector<std::string>{"Chapter 1", "  Section 1.1 \u00e9", "Chapter 2"}));
  // Set through PDF_PageMode before start, this appears as the catalog's page mode.
  EXPECT_EQ(f.pageMode, "/UseOutlines");
}

TEST_F(StructureTest, DocumentInformationFromInitRecordAndStringProperties) {
  TPDFInterface pdf;
  pdf.INFO_Title = u"Record title";
  pdf.INFO_Author = u"Record author";
  start(pdf);
  pdf.SetSProp(LUMO_SPROP_AUTHOR, u"Ana \u00d6z");  // overrides the record
  write(pdf, "info.pdf");
  const PdfFacts f = readPdf(path("info.pdf"));
  EXPECT_EQ(f.title, "Record title");
  EXPECT_EQ(f.author, "Ana \u00d6z");
  // Property values stay for the next document of the same engine.
  write(pdf, "info2.pdf");
  EXPECT_EQ(readPdf(path("info2.pdf")).author, "Ana \u00d6z");
}

// Page size in device units at the PDF resolution; rotation is a page attribute.
TEST_F(StructureTest, PageSizesFollowTheResolution) {
  struct Case {
    std::int32_t res, w, h, rotation;
    double ptW, ptH;
    int expectRotation;
  };
  // At 300 dpi, 2480 x 3508 device units give 2480*72/300 = 595.2 and 3508*72/300 = 841.92 points;
  // at 96 dpi, 96 x 192 give 72 x 144. A 90° rotation leaves the given width and height unswapped.
  const Case cases[] = {
      {72, 0, 0, 0, 595, 842, 0},        // StartPage without a size: A4
      {300, 2480, 3508, 0, 595.2, 841.92, 0},
      {72, 612, 792, 90, 612, 792, 90},
      {96, 96, 192, 270, 72, 144, 270},
      {72, 100, 100, 45, 100, 100, 0},   // not a quarter turn: none
  };
  for (const Case& c : cases) {
    // Labels each case uniquely: resolution 300 and width 2480 give 3002480.
    SCOPED_TRACE(c.res * 10000 + c.w);
    TPDFInterface pdf;
    pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = c.res;
    start(pdf);
    ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("size.pdf")), LUMO_USESTREAM_FILE), 1);
    if (c.w == 0) {
      pdf.StartPage();
    } else {
      pdf.StartPageEx(c.w, c.h, c.rotation);
    }
    pdf.EndPage();
    pdf.EndDoc();
    const PdfFacts f = readPdf(path("size.pdf"));
    ASSERT_EQ(f.pages, 1);
    // The 0.6 point tolerance lets rounded sizes pass, such as 595 and 842 for A4.
    EXPECT_NEAR(f.pageSizes[0].first, c.ptW, 0.6);
    EXPECT_NEAR(f.pageSizes[0].second, c.ptH, 0.6);
    EXPECT_EQ(f.rotations[0], c.expectRotation);
  }
}

TEST_F(StructureTest, EncryptedDocumentOpensOnlyWithItsPassword) {
  struct Case {
    std::u16string user, owner;
  };
  // The second case has an empty owner password, so only the user password opens it.
  for (const Case& c : {Case{u"user1", u"owner1"}, Case{u"user2", u""}}) {
    TPDFInterface pdf;
    pdf.SECURITY_Security = 1;
    pdf.SECURITY_UserPassword = c.user;
    pdf.SECURITY_OwnerPassword = c.owner;
    // Permission 1 must read back in pdfinfo as print:yes with copying, changing and adding notes
    // all refused.
    pdf.SECURITY_Permission = 1;  // printing only
    start(pdf);
    write(pdf, "secret.pdf");
    const std::string file = shellQuote(path("secret.pdf"));
    EXPECT_NE(runTool("pdfinfo " + file).status, 0) << "opened without a password";
    // An empty owner password must not open the file either: the engine chose a random one.
    EXPECT_NE(runTool("pdfinfo -opw '' " + file).status, 0);
    const ToolResult r = runTool("pdfinfo -upw " + shellQuote(platform::utf16ToUtf8(c.user)) + " " + file);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("yes (print:yes copy:no change:no addNotes:no"), std::string::npos)
        << r.output;
    // Only the first case has a known owner password to try.
    if (!c.owner.empty()) {
      EXPECT_EQ(runTool("pdfinfo -opw owner1 " + file).status, 0);
    }
    const ToolResult text = runTool("pdftotext -upw " + shellQuote(platform::utf16ToUtf8(c.user)) + " " + file + " -");
    EXPECT_NE(text.output.find("page 1"), std::string::npos) << text.output;
  }
}

TEST_F(StructureTest, InputPdfIsAppendedToOrPutUnderTheDocument) {
  {
    TPDFInterface first;
    start(first);
    write(first, "input.pdf", 2, u"input ", 400);
  }
  struct Case {
    pdf::TPDFInputFileMode mode;
    int pages;
    const char* pageOneHas;
  };
  // Appending gives the input's 2 pages plus our 3, i.e. 5; both watermark modes keep our 3 pages,
  // and page 1 holds "input 1" in every mode.
  const Case cases[] = {
      {pdf::TPDFInputFileMode::AppendToInputPDFfile, 5, "input 1"},
      {pdf::TPDFInputFileMode::UseInputAsWatermark, 3, "input 1"},
      {pdf::TPDFInputFileMode::ConvertInputToWatermarks, 3, "input 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Cleared so that each case only sees the messages of its own run.
    messages.clear();
    TPDFInterface pdf;
    pdf.INPUT_PDFFile = utf8ToUtf16(path("input.pdf"));
    pdf.INPUT_Mode = c.mode;
    start(pdf);
    write(pdf, "merged.pdf", 3);
    EXPECT_EQ(readPdf(path("merged.pdf")).pages, c.pages);
    bool told = false;
    // Passes if any message carries the input-file code with exactly the configured input path as
    // text.
    for (auto& [n, t] : messages) told = told || (n == LUMO_MSG_INPUTPDFFILE && t == pdf.INPUT_PDFFile);
    EXPECT_TRUE(told);
    // -f 3 -l 3 limits pdftotext to the third page.
    const ToolResult page3 = runTool("pdftotext -f 3 -l 3 " + shellQuote(path("merged.pdf")) + " -");
    if (c.mode == pdf::TPDFInputFileMode::AppendToInputPDFfile) {
      EXPECT_NE(page3.output.find("page 1"), std::string::npos);  // ours after the input's two
    } else if (c.mode == pdf::TPDFInputFileMode::UseInputAsWatermark) {
      EXPECT_NE(page3.output.find("input 1"), std::string::npos);  // the input's first page under each
    } else {
      EXPECT_NE(page3.output.find("input 2"), std::string::npos);  // input page i under page i, last repeats
    }
    const ToolResult page1 = runTool("pdftotext -f 1 -l 1 " + shellQuote(path("merged.pdf")) + " -");
    EXPECT_NE(page1.output.find(c.pageOneHas), std::string::npos) << page1.output;
  }
}

TEST_F(StructureTest, MissingInputPdfIsReportedAndNoFileWritten) {
  TPDFInterface pdf;
  pdf.INPUT_PDFFile = utf8ToUtf16(path("nothing.pdf"));
  pdf.INPUT_Mode = pdf::TPDFInputFileMode::AppendToInputPDFfile;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("out.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  pdf.EndPage();
  pdf.EndDoc();
  // Exactly one error, and its text must name the missing input file.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].second.find(u"nothing.pdf"), std::u16string::npos);
  // Besides the error, no output file may be left behind.
  EXPECT_FALSE(std::filesystem::exists(path("out.pdf")));
}

}  // namespace
}  // namespace folion::convello::test
