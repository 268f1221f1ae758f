// The document commands: loading by name and from bytes, rendering into the open PDF, and what
// each command does with missing or broken input.

#include "EngineTestSupport.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <algorithm>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;

class DocumentTest : public EngineTest {
protected:
  // Only the message numbers, in the order raised, so a whole sequence can be compared at once.
  std::vector<int> messageNumbers() const {
    std::vector<int> n;
    for (auto& [number, text] : messages) n.push_back(number);
    return n;
  }
  // True if any recorded error text contains part.
  bool hasError(std::u16string_view part) const {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.second.find(part) != std::u16string::npos; });
  }
  // Hands the bytes and their length, as int32, to LOADBYTES and returns the command's result;
  // these tests expect 1 for a load and 0 for a refused one.
  static std::intptr_t loadBytes(TPDFInterface& pdf, std::string bytes) {
    return pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
};

TEST_F(DocumentTest, CommandsWithoutUsableInputReportAndChangeNothing) {
  TPDFInterface pdf;
  start(pdf);
  // This library reports a document engine, and clearing when nothing is loaded succeeds with no
  // error.
  EXPECT_NE(pdf.ExecIntCommand(LUMO_CMD_HASDOCENGINE, 1), 0);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_CLEARDOCUMENT, 0), 1);
  EXPECT_TRUE(errors.empty());

  // Nothing loaded, nothing open.
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no document is loaded"));
  errors.clear();

  // A missing file returns 0 and raises exactly one error, which names the file.
  EXPECT_EQ(pdf.ExecStrCommand(LUMO_CMD_LOADFILE, utf8ToUtf16(path("missing.rtf"))), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].second.find(u"missing.rtf"), std::u16string::npos);
  errors.clear();

  // Bytes no reader takes: an error, and no document is left to render.
  EXPECT_EQ(loadBytes(pdf, "\x01\x02\x03 not a document"), 0);
  EXPECT_TRUE(hasError(u"cannot load the document of 18 bytes"));
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no document is loaded"));
  errors.clear();

  // An empty buffer is an empty document; rendering it needs an open PDF.
  EXPECT_EQ(pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, nullptr, 0), 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(messages.back(), (std::pair<int, std::u16string>{LUMO_MSG_RTFLOAD, u"empty document"}));
  // Even with a document loaded, rendering without BeginDoc fails because no PDF is open.
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no PDF is open"));
  // In this state each of these ids returns 0 from ExecIntCommand.
  for (int id : {1301, 1302, 1303, 1304, 1305, 1306, 1307, 4711}) EXPECT_EQ(pdf.ExecIntCommand(id, 0), 0) << id;
}

TEST_F(DocumentTest, FileNameArrivesInBothLibraryVariants) {
  platform::writeFileAtomic(path("in.rtf"), "{\\rtf1\\ansi Hello}");
  // The same file is loaded through both libraries, and in each the load message must carry the
  // path exactly as given.
  for (const char* library : {unicodeLibrary(), eightBitLibrary()}) {
    TPDFInterface pdf;
    start(pdf, library);
    messages.clear();
    EXPECT_EQ(pdf.ExecStrCommand(LUMO_CMD_LOADFILE, utf8ToUtf16(path("in.rtf"))), 1) << library;
    EXPECT_TRUE(errors.empty()) << library;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (std::pair<int, std::u16string>{LUMO_MSG_RTFLOAD, utf8ToUtf16(path("in.rtf"))}));
  }
}

// Two pages (a hard break), a web link and a bookmark, a heading for the tagged run.
constexpr const char* kTwoPages =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\fs32\\b heading 1;}}"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
    "\\pard\\s1\\fs32\\b Opening words\\par"
    "\\pard\\plain\\fs24 First page with {\\*\\bkmkstart mark}a mark{\\*\\bkmkend mark} and "
    "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt a link}}.\\par"
    "\\pard\\page Second page text.\\par}";

TEST_F(DocumentTest, LoadedDocumentIsRenderedPageByPage) {
  TPDFInterface pdf;
  // The page size checks below read the MediaBox in points.
  pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = 600;
  start(pdf);
  ASSERT_EQ(loadBytes(pdf, kTwoPages), 1);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("doc.pdf")), LUMO_USESTREAM_FILE), 1);
  // Cleared after the load, so the recorded sequence covers only the render.
  messages.clear();
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 1);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  // The full sequence raised while rendering the two pages; entries 0 and 5 must carry the text
  // "2".
  EXPECT_EQ(messageNumbers(), (std::vector<int>{1002, 26, 1003, 27, 26, 1003, 27, 25, 2}));
  EXPECT_EQ(messages[0].second, u"2");
  EXPECT_EQ(messages[5].second, u"2");

  const PdfFacts facts = readPdf(path("doc.pdf"));
  ASSERT_EQ(facts.pages, 2);
  EXPECT_NEAR(facts.pageSizes[0].first, 612, 0.5);  // the section's paper, 8.5 x 11 inches
  EXPECT_NEAR(facts.pageSizes[0].second, 792, 0.5);
  EXPECT_EQ(facts.uris, (std::vector<std::string>{"https://example.org/"}));
  EXPECT_EQ(facts.destNames, (std::vector<std::string>{"mark"}));
  const std::string text = pdfText(path("doc.pdf"));
  EXPECT_NE(text.find("First page with a mark and a link."), std::string::npos) << text;
  EXPECT_NE(text.find("Second page text."), std::string::npos) << text;
  // pdftotext puts a form feed between pages, so text before the first one is on page one.
  EXPECT_LT(text.find("First page"), text.find('\f'));  // page order kept
  EXPECT_GT(text.find("Second page"), text.find('\f'));
}

TEST_F(DocumentTest, TaggedRenderingWritesTheStructureWithTheHostsTagNames) {
  TPDFInterface pdf;
  start(pdf);
  // With these properties set before loading, and the H1 tag name mapped to H, the tree must read
  // "H P P": the heading, then the two paragraphs.
  pdf.SetIProp(LUMO_IPROP_OPTION41, 1);
  pdf.SetSProp(LUMO_SPROP_TAG_H1, u"H");
  ASSERT_EQ(loadBytes(pdf, kTwoPages), 1);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("tagged.pdf")), LUMO_USESTREAM_FILE), 1);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 1);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  const std::string tree = structureTree(path("tagged.pdf"));
  EXPECT_EQ(tree, "H P P");
  // No MCID or element may point at something that does not point back.
  EXPECT_TRUE(structureFaults(path("tagged.pdf")).empty());
}

// An empty document still gives a PDF with one empty page, as hosts that skip loading expect.
TEST_F(DocumentTest, EmptyDocumentRendersOnePage) {
  TPDFInterface pdf;
  start(pdf);
  // The empty load needs no open PDF, and rendering it still yields one page.
  ASSERT_EQ(pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, nullptr, 0), 1);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("empty.pdf")), LUMO_USESTREAM_FILE), 1);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 1);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(readPdf(path("empty.pdf")).pages, 1);
}

}  // namespace
}  // namespace folion::convello::test
