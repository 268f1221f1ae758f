// Documents through the binding: message order, the three output modes, text, commands and what
// the engine refuses.

#include "EngineTestSupport.h"

#include "platform/graphics/images/ImageDecoder.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstring>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;

// Each test builds its own TPDFInterface, calls start() from the shared engine fixture, and
// afterwards reads the fixture's messages, errors and trace; FlowTest only adds a page helper and
// a trace counter.
class FlowTest : public EngineTest {
protected:
  // One page with one line of text.
  static void drawHello(TPDFInterface& pdf) {
    // Draws one complete page, so a document must already be open; the identical calls in every
    // output mode are what let OutputModesGiveTheSameDocument compare the bytes.
    pdf.StartPage();
    pdf.SetTextAttr(u"DejaVu Sans", 12, 0, 0, 0);
    pdf.TextOut(72, 72, u"Hello from Folion");
    pdf.EndPage();
  }
  // Counts trace lines that begin with prefix: rfind(prefix, 0) can only match at position 0, so a
  // prefix like "EndDoc h=5" also matches "EndDoc h=5 -> 1" but not a line that contains it later;
  // the trace is copied once per call.
  long count(const std::string& prefix) const {
    const std::vector<std::string> t = trace();
    return std::count_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

TEST_F(FlowTest, OnePageSendsMessagesInOrderAndWritesExtractableText) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("a.pdf")), LUMO_USESTREAM_FILE), 1);
  drawHello(pdf);
  pdf.EndDoc();
  std::vector<int> numbers;
  for (auto& [n, t] : messages) numbers.push_back(n);
  // The exact sequence of message numbers for one document with one page of text; any added,
  // dropped or reordered message changes the vector.
  EXPECT_EQ(numbers, (std::vector<int>{1, 24, 26, 3, 27, 25, 2}));
  EXPECT_EQ(messages[3].second, u"DejaVu Sans");  // EmbedFont names the font, once
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(pdfText(path("a.pdf")).find("Hello from Folion"), std::string::npos);

  // Every traced call carries the binding's handle, so building h from FPDF() ties each count
  // below to this engine only.
  const std::string h = " h=" + std::to_string(pdf.FPDF());
  EXPECT_EQ(count("InitializeEx size=2080"), 1);
  EXPECT_EQ(count("ExecCommand" + h + " 20 "), 1);
  EXPECT_EQ(count("SetIProp" + h + " 13 0 -> 1"), 1);  // sent by the binding before BeginDoc
  EXPECT_EQ(count("BeginDocW" + h + " file=" + path("a.pdf") + " us=0 -> 1"), 1);
  EXPECT_EQ(count("TextOut" + h + " 72 72 Hello from Folion"), 1);
  EXPECT_EQ(count("EndDoc" + h), 1);
}

// The same drawing in the three output modes gives the same file; the kept copy of mode 2 is
// exposed by commands 21/22 until 23 releases it.
TEST_F(FlowTest, OutputModesGiveTheSameDocument) {
  TPDFInterface pdf;
  start(pdf);
  // Both dates are fixed so the three documents written below carry identical metadata and can be
  // compared byte for byte.
  pdf.SetSProp(LUMO_SPROP_CREATIONDATE, u"2024-01-02 03:04:05");
  pdf.SetSProp(LUMO_SPROP_MODDATE, u"2024-01-02 03:04:05");
  std::string streamed;
  int opens = 0, closes = 0;
  // Opens and closes are counted, not recorded, so the memory mode below can show it calls neither
  // while still calling OnStreamWrite.
  pdf.OnStreamOpen = [&](TPDFInterface&, std::int32_t, const std::u16string&) { ++opens; };
  pdf.OnStreamWrite = [&](TPDFInterface& p) {
    // Appends StreamBufferSize() bytes from StreamBuffer() on each call, so streamed ends as the
    // concatenation of all writes of one document.
    streamed.append(static_cast<const char*>(p.StreamBuffer()), static_cast<std::size_t>(p.StreamBufferSize()));
  };
  pdf.OnStreamClose = [&](TPDFInterface&) { ++closes; };

  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("file.pdf")), LUMO_USESTREAM_FILE), 1);
  drawHello(pdf);
  pdf.EndDoc();
  const std::string file = platform::readFile(path("file.pdf"));
  ASSERT_GT(file.size(), 500u);
  // File mode must not call the write callback; otherwise streamed would already hold bytes before
  // the callback mode starts.
  EXPECT_TRUE(streamed.empty());

  ASSERT_EQ(pdf.BeginDoc(u"stream.pdf", LUMO_USESTREAM_CALLBACKS), 1);
  drawHello(pdf);
  pdf.EndDoc();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(streamed, file);
  // In callback mode the bytes go to the host only: the name given to BeginDoc is not created as a
  // file.
  EXPECT_FALSE(std::filesystem::exists("stream.pdf"));

  // Cleared so the memory-mode comparison sees only its own writes; opens and closes staying at 1
  // shows this mode adds neither.
  streamed.clear();
  ASSERT_EQ(pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY), 1);
  drawHello(pdf);
  pdf.EndDoc();
  EXPECT_EQ(opens, 1);  // mode 2 feeds writes only
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(streamed, file);
  // Size and address of the kept copy come back from integer commands; the address is an intptr_t
  // and is read only up to size bytes.
  const std::intptr_t size = pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0);
  const auto* bytes = reinterpret_cast<const char*>(pdf.ExecIntCommand(LUMO_CMD_RESULTADDRESS, 0));
  ASSERT_EQ(size, static_cast<std::intptr_t>(file.size()));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(size)), file);
  // After the release both size and address report 0, so a host has to copy the bytes before this
  // call.
  pdf.ExecIntCommand(LUMO_CMD_RESULTRELEASE, 0);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0), 0);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RESULTADDRESS, 0), 0);
}

TEST_F(FlowTest, FileThatCannotBeCreatedFailsBeginDocAndLeavesNothing) {
  TPDFInterface pdf;
  start(pdf);
  // The folder missing does not exist, so the file cannot be created: BeginDoc returns 0, reports
  // one error and does not create the folder.
  EXPECT_EQ(pdf.BeginDoc(utf8ToUtf16(path("missing/a.pdf")), LUMO_USESTREAM_FILE), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].second.find(u"cannot create"), std::u16string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
  // Without a document, drawing reports and does nothing.
  errors.clear();
  // With no document open, StartPage and TextOut each report one error, giving exactly two.
  pdf.StartPage();
  pdf.TextOut(1, 1, u"x");
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(FlowTest, MailMergeFieldsAreAskedForAndDrawn) {
  TPDFInterface pdf;
  // Set on the interface before start(); each "@@" followed by a name in drawn text asks OnGetText
  // for that name.
  pdf.PDF_MailMergeStart = u"@@";
  start(pdf);
  std::vector<std::u16string> asked;
  pdf.OnGetText = [&](TPDFInterface& p, std::int32_t, const std::u16string& field) {
    asked.push_back(field);
    // Only the field name gets an answer; any other field is answered with an empty,
    // zero-terminated string.
    const std::string answer = field == u"name" ? "Ada" : "";
    p.SetResult(LUMO_RESULT_TEXT8, answer.c_str(), LUMO_RESULT_ZEROTERMINATED);
  };
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("merge.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  // Two fields on one line, so asked holds them in text order: name, then empty.
  pdf.TextOut(72, 72, u"Dear @@name, see @@empty here.");
  pdf.SetResult(LUMO_RESULT_TEXT8, "late", -1);  // outside a get-text callback: ignored
  // A marker with no name after it is printed as it stands and asks for nothing, so asked keeps
  // two entries.
  pdf.TextOut(72, 120, u"plain @@");
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"name", u"empty"}));
  const std::string text = pdfText(path("merge.pdf"));
  EXPECT_NE(text.find("Dear Ada, see"), std::string::npos) << text;
  EXPECT_EQ(text.find("@@name"), std::string::npos) << text;
  EXPECT_NE(text.find("plain @@"), std::string::npos) << text;
}

TEST_F(FlowTest, TextRectWrapsAndReportsWhereItStopped) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("rect.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  pdf.SetTextAttr(u"DejaVu Sans", 10, 0, 0, 0);
  const std::u16string text = u"one two three four five six seven eight nine ten eleven twelve";
  // -1 means the whole text fit into the 400 by 100 box.
  EXPECT_EQ(pdf.TextRect(72, 72, 400, 100, text, 0, 0), -1);  // fits
  // A box 60 wide and 14 high cannot hold all twelve words at size 10, so the result is an index
  // into text rather than -1.
  const std::int32_t stop = pdf.TextRect(72, 200, 60, 14, text, 0, 0);  // one short line
  ASSERT_GE(stop, 0);
  EXPECT_LT(stop, static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(text[static_cast<std::size_t>(stop)], u' ');  // the last character printed ends a word
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_NE(pdfText(path("rect.pdf")).find("one two three four five"), std::string::npos);
}

TEST_F(FlowTest, WatermarkIsRecordedOnceAndDrawnOnEveryPage) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("wm.pdf")), LUMO_USESTREAM_FILE), 1);
  // Drawing between StartWatermark and EndWatermark is recorded under the name draft instead of
  // going to a page; no page is open here.
  pdf.StartWatermark(u"draft");
  pdf.SetTextAttr(u"DejaVu Sans", 40, 1, 0, 0);
  pdf.TextOut(100, 100, u"DRAFT");
  pdf.EndWatermark();
  // Both rotations, 0 and 90, still give extractable DRAFT text on their page, which the count of
  // two below checks.
  for (int rotation : {0, 90}) {
    pdf.StartPage();
    pdf.DrawWatermark(u"draft", rotation);
    pdf.EndPage();
  }
  // Drawn after the last EndPage with an unknown name: it gives the one expected error and adds no
  // third page.
  pdf.DrawWatermark(u"nothing", 0);
  pdf.EndDoc();
  EXPECT_EQ(errors.size(), 1u);  // the unknown watermark
  const std::string text = pdfText(path("wm.pdf"));
  // pdftotext ends every page with a form feed, so two form feeds mean two pages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  std::size_t n = 0;
  for (std::size_t at = text.find("DRAFT"); at != std::string::npos; at = text.find("DRAFT", at + 1)) ++n;
  EXPECT_EQ(n, 2u) << text;
}

TEST_F(FlowTest, ImagesFromFilesAreKeptForClones) {
  TPDFInterface pdf;
  start(pdf);
  // A small PNG written by the platform's encoder.
  platform::gfx::Image image(8, 4);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 8; ++x) image.row(y)[x] = 0xFF0000FFu;
  platform::writeFileAtomic(path("red.png"), platform::gfx::encodePng(image));

  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("img.pdf")), LUMO_USESTREAM_FILE), 1);
  // No page open: the image opens one of its own size.
  const std::int32_t id = pdf.DrawBitmapFile(0, 0, 0, 0, utf8ToUtf16(path("red.png")));
  // The first file image of this document gets id 1, the id DrawBitmapClone takes.
  EXPECT_EQ(id, 1);
  pdf.StartPage();
  pdf.DrawBitmapClone(10, 10, 80, 40, id);
  // Id 99 was never handed out: one error, nothing drawn.
  pdf.DrawBitmapClone(10, 10, 80, 40, 99);
  // A file that does not exist returns 0 and is the second error.
  EXPECT_EQ(pdf.DrawBitmapFile(0, 0, 0, 0, utf8ToUtf16(path("none.png"))), 0);
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_EQ(errors.size(), 2u);
  const PdfFacts facts = readPdf(path("img.pdf"));
  // Page one was opened by the image at its own 8 by 4 size, page two by StartPage.
  ASSERT_EQ(facts.pages, 2);
  EXPECT_DOUBLE_EQ(facts.pageSizes[0].first, 8);
  EXPECT_DOUBLE_EQ(facts.pageSizes[0].second, 4);
  const ToolResult images = runTool("pdfimages -list " + shellQuote(path("img.pdf")));
  // pdfimages -list prints two header lines and one line per placed image, so 2 + 2 means the
  // original and one clone; the bad id and the missing file add none.
  EXPECT_EQ(std::count(images.output.begin(), images.output.end(), '\n'), 2 + 2) << images.output;
}

// What the engine cannot write it says once per engine, through the message callback.
TEST_F(FlowTest, UnsupportedSettingsAreReportedOnce) {
  TPDFInterface pdf;
  pdf.PDF_PDFAMode = 1;
  // Two settings the engine cannot write, each expected to give exactly one note.
  pdf.PDF_ThumbNails = pdf::TPDFThumbNails::color_thumbnailes;
  start(pdf);
  // Two documents on one engine: the notes must not come again for the second one.
  for (int doc = 0; doc < 2; ++doc) {
    ASSERT_EQ(pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY), 1);
    pdf.EndDoc();
  }
  std::vector<std::u16string> notes;
  for (auto& [n, t] : messages) {
    if (n == 0) notes.push_back(t);
  }
  // Exactly two notes across both documents, the PDF/A one before the thumbnails one.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[0].find(u"PDF/A"), std::u16string::npos);
  EXPECT_NE(notes[1].find(u"thumbnails"), std::u16string::npos);
}

TEST_F(FlowTest, EmbeddedDataIsDrawnWhenItIsAnImageAndRecordedOtherwise) {
  platform::gfx::Image image(4, 4);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) image.row(y)[x] = 0xFF00FF00u;
  const std::string png = platform::gfx::encodePng(image);
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("embed.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  TEmDataRec rec;
  // Zeroed first so every field this test does not set holds 0.
  std::memset(&rec, 0, sizeof rec);
  rec.DataPtr = png.data();
  rec.DataLen = static_cast<std::int32_t>(png.size());
  // Place the picture at 10,20, 40 by 40; these numbers reappear in the traced command checked
  // below.
  rec.X = 10, rec.Y = 20, rec.W = 40, rec.H = 40;
  rec.Params = "kind=png";
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_EMBEDDATA, reinterpret_cast<std::intptr_t>(&rec)), 1);
  const char other[] = "not an image";
  rec.DataPtr = other;
  // sizeof includes the terminating zero, so DataLen is 12 + 1 = 13, the count the message names.
  rec.DataLen = sizeof other;
  // Cleared so that the only message left is the note about the data that is not an image.
  messages.clear();
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_EMBEDDATA, reinterpret_cast<std::intptr_t>(&rec)), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].second.find(u"13 bytes"), std::u16string::npos);
  // A null record pointer returns 0.
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_EMBEDDATA, 0), 0);
  pdf.EndPage();
  pdf.EndDoc();
  // The prefix holds the PNG's length, so the second call with len=13 cannot match it; only the
  // PNG command is counted.
  EXPECT_EQ(count("ExecCommand h=" + std::to_string(pdf.FPDF()) +
                  " 24 len=0 data=set len=" + std::to_string(png.size()) + " x=10 y=20 w=40 h=40 params=kind=png"),
            1);
  const ToolResult images = runTool("pdfimages -list " + shellQuote(path("embed.pdf")));
  // One placed image, the PNG; the text data is recorded, not drawn.
  EXPECT_EQ(std::count(images.output.begin(), images.output.end(), '\n'), 2 + 1) << images.output;
}

}  // namespace
}  // namespace folion::convello::test
