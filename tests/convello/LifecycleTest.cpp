// The library as a host meets it: the contract's entry points called directly, loading and
// unloading it many times, two engines on two threads, and the 8-bit build.

#include "EngineTestSupport.h"

#include "platform/io/ByteStream.h"
#include "platform/system/DynamicLibrary.h"
#include "platform/text/Utf.h"

#include <cstring>
#include <thread>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;

// Looks for the library's canonical path in this process's memory maps, so a path given through a
// symlink still matches the mapped file.
bool isMapped(const char* library) {
  const std::string maps = platform::readFile("/proc/self/maps");
  return maps.find(std::filesystem::canonical(library).string()) != std::string::npos;
}

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, InitializeChecksTheRecordAndHandsOutFreshHandles) {
  platform::DynamicLibrary lib;
  ASSERT_TRUE(lib.load(unicodeLibrary()));
  // Entry points are resolved straight from the library, without TPDFInterface, so the exported
  // contract itself is tested.
  auto init = lib.function<TLUMO_InitializeEx>("LUMO_InitializeEx");
  auto finalize = lib.function<TLUMO_Finalize>("LUMO_Finalize");
  auto beginDoc = lib.function<TLUMO_BeginDocW>("LUMO_BeginDocW");
  auto startPage = lib.function<TLUMO_StartPage>("LUMO_StartPage");
  auto textOut = lib.function<TLUMO_TextOutW>("LUMO_TextOutW");
  auto isUnicode = lib.function<TLUMO_IsUnicodeDLL>("LUMO_IsUnicodeDLL");
  ASSERT_TRUE(init && finalize && beginDoc && startPage && textOut && isUnicode);
  EXPECT_EQ(isUnicode(), 1);
  // The Unicode library must not export this symbol.
  EXPECT_EQ(lib.symbol("VoInitTypelib"), nullptr);

  TPDFInitRecord record;
  std::memset(&record, 0, sizeof record);
  // Size 4 short of LUMO_INIT_RECORD_SIZE is refused with handle 0, as is a null record.
  record.Size = LUMO_INIT_RECORD_SIZE - 4;
  EXPECT_EQ(init(&record), 0u);
  EXPECT_EQ(init(nullptr), 0u);
  record.Size = LUMO_INIT_RECORD_SIZE;
  const LumoHandle a = init(&record);
  ASSERT_NE(a, 0u);
  finalize(a);
  const LumoHandle b = init(&record);
  EXPECT_GT(b, a);  // never reused
  EXPECT_EQ(beginDoc(a, u"x.pdf", 0), 0);  // a finalized handle does nothing

  // Finalize with a document open completes the file.
  const std::u16string file = utf8ToUtf16(path("abandoned.pdf"));
  ASSERT_EQ(beginDoc(b, file.c_str(), 0), 1);
  startPage(b);
  textOut(b, 72, 72, u"left open");
  // Finalize on b while a page and the document are still open; the file must still receive the
  // text.
  finalize(b);
  EXPECT_NE(pdfText(path("abandoned.pdf")).find("left open"), std::string::npos);
}

// Unmapped after each stop: nothing in the library pins it (no -z nodelete, no lingering
// per-thread state) as long as no thread has converted 8-bit text through it.
TEST_F(LifecycleTest, LoadingAndUnloadingManyTimesIsSafe) {
  // Twelve full cycles of start, draw and stop; after each one the library must be unmapped.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    {
      TPDFInterface pdf;
      start(pdf);
      ASSERT_EQ(pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY), 1);
      pdf.StartPage();
      pdf.TextOut(72, 72, u"round " + utf8ToUtf16(std::to_string(i)));
      pdf.EndPage();
      pdf.EndDoc();
      EXPECT_GT(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0), 500);
      // StopEngine runs inside the block so the unload happens before isMapped looks at the maps.
      pdf.StopEngine();
    }
    EXPECT_FALSE(isMapped(unicodeLibrary()));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(LifecycleTest, TwoEnginesOnTwoThreadsKeepTheirCallbacks) {
  struct Worker {
    std::vector<std::u16string> messages;
    bool ok = false;
  };
  Worker workers[2];
  auto run = [&](int n) {
    TPDFInterface pdf;
    // Each callback captures its own n, so a message from one engine reaching the other worker's
    // vector would break the per-worker order checked below.
    pdf.OnMessage = [&, n](TPDFInterface&, std::int32_t number, const std::u16string& text) {
      if (number == LUMO_MSG_AFTERBEGINDOC) workers[n].messages.push_back(text);
    };
    if (!pdf.StartEngine(unicodeLibrary())) return;
    bool ok = true;
    for (int doc = 0; doc < 4; ++doc) {
      const std::string name = path("t" + std::to_string(n) + "_" + std::to_string(doc) + ".pdf");
      // ok stays false after the first failed BeginDoc, but the remaining documents are still
      // drawn.
      ok = ok && pdf.BeginDoc(utf8ToUtf16(name), LUMO_USESTREAM_FILE) == 1;
      pdf.StartPage();
      pdf.TextOut(72, 72, u"worker " + utf8ToUtf16(std::to_string(n)));
      pdf.EndPage();
      pdf.EndDoc();
    }
    workers[n].ok = ok;
  };
  std::thread t0(run, 0), t1(run, 1);
  t0.join();
  t1.join();
  for (int n = 0; n < 2; ++n) {
    EXPECT_TRUE(workers[n].ok);
    // Four messages per worker, one per document, each naming that worker's own file in order.
    ASSERT_EQ(workers[n].messages.size(), 4u);
    for (int doc = 0; doc < 4; ++doc) {
      const std::string name = path("t" + std::to_string(n) + "_" + std::to_string(doc) + ".pdf");
      EXPECT_EQ(workers[n].messages[static_cast<std::size_t>(doc)], utf8ToUtf16(name));
      EXPECT_NE(pdfText(name).find("worker " + std::to_string(n)), std::string::npos);
    }
  }
}

TEST_F(LifecycleTest, EightBitLibraryTakesSystemCodePageText) {
  TPDFInterface pdf;
  // Started with the 8-bit library: the binding converts UTF-16 text to the system code page and
  // has no wide BeginDoc entry point.
  start(pdf, eightBitLibrary());
  EXPECT_FALSE(pdf.IsUnicodeDLL());
  EXPECT_EQ(pdf.EntryPoints().LUMO_BeginDocW, nullptr);
  std::vector<std::u16string> fields;
  pdf.PDF_MailMergeStart = u"@";
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("eight.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  pdf.SetTextAttr(u"DejaVu Sans", 12, 0, 0, 0);
  pdf.TextOut(72, 72, u"Gr\u00fc\u00dfe aus K\u00f6ln");
  pdf.Outline(1, 0, 0, u"k\u00f6ln", u"K\u00f6ln");
  // Where the box stops is a position in the caller's text, multi-byte characters included.
  const std::u16string text = u"\u00e4\u00e4\u00e4 \u00f6\u00f6\u00f6 \u00fc\u00fc\u00fc \u00e4\u00e4\u00e4";
  // stop is checked against the UTF-16 text: a byte index into converted text would land on a
  // letter here instead of the space.
  const std::int32_t stop = pdf.TextRect(72, 200, 40, 16, text, 0, 0);
  ASSERT_GE(stop, 0);
  EXPECT_EQ(text[static_cast<std::size_t>(stop)], u' ');
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(pdfText(path("eight.pdf")).find("Gr\u00fc\u00dfe aus K\u00f6ln"), std::string::npos);
  const PdfFacts f = readPdf(path("eight.pdf"));
  // Outline title and destination name keep their umlauts after passing through the 8-bit code
  // page.
  EXPECT_EQ(f.outlineTitles, (std::vector<std::string>{"K\u00f6ln"}));
  EXPECT_EQ(f.destNames, (std::vector<std::string>{"k\u00f6ln"}));
}

}  // namespace
}  // namespace folion::convello::test
