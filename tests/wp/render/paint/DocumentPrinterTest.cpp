/*
 * Tests that drive a document printer over RTF loaded through the built-in format registry. Each
 * test sets a fixed-metrics font provider on a data collection, loads RTF text into it, builds a
 * printer at a pixels-per-inch value, and then asks for page count and paper sizes before painting
 * pages one at a time into recording, bounds or Cairo PDF devices. Results are read back from the
 * device output: text runs and their positions come from the recording device's TEXT lines, ink
 * bounds are compared with the paper size, and a written PDF is checked with the external
 * pdftotext and pdfinfo tools.
 */
#include "wp/render/paint/DocumentPrinter.h"

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "platform/core/Errors.h"
#include "platform/graphics/device/BoundsDevice.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/io/ByteStream.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;

// Builds a fresh registry with the built-in formats on every call and loads the text from a memory
// stream as "RTF". The name defaults to x.rtf, and the PDF test passes the corpus file name
// instead. Load errors are not caught here; the corpus test catches EVoError itself.
void loadRtf(TVoRTFDataCollectionBase& doc, const std::string& rtf, const std::u16string& name = u"x.rtf") {
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  platform::ReadOnlyMemoryStream in(rtf);
  formats::loadDocument(doc, in, "RTF", name, registry);
}

// Joins the text of every TEXT run in trace order and ends each one with "|", so runs that are
// split by fields read as, for example, "Page |2| of |2|". Lines without TEXT are skipped.
std::string textOf(const gfx::RecordingDevice& dc) {
  std::string out;
  for (const std::string& l : dc.lines()) {
    const auto p = l.find("TEXT ");
    if (p == std::string::npos) continue;
    // The run's text is the last quoted string before the advances.
    const auto dx = l.rfind(" dx[");
    // Searches back from " dx[" when it is present, otherwise from the end of the line. For TEXT
    // 10 20 "Hello" dx[...], end is the closing quote and start is the opening quote, which yields
    // Hello.
    const auto end = l.rfind('"', dx == std::string::npos ? std::string::npos : dx);
    const auto start = end == std::string::npos ? std::string::npos : l.rfind('"', end - 1);
    // A run is added only when both quotes were found.
    if (start != std::string::npos) out += l.substr(start + 1, end - start - 1) + "|";
  }
  return out;
}

TEST(DocumentPrinter, RtfLaidOutAndPaintedPageByPage) {
  TVoRTFDataCollectionBase doc;
  auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
  doc.RTFProps().SetFontProvider(fonts);
  loadRtf(doc,
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440"
          "{\\header\\pard Top of page\\par}{\\footer\\pard Bottom line\\par}"
          "\\pard\\f0\\fs24 Hello world\\par\\pard\\qc Centred text\\par\\page Second page\\par}");
  // Lays out the document at 72 pixels per inch; the check below shows that this value is stored
  // in the props' FYPixelsPerInchCache.
  TVoDocumentPrinter printer(doc, 72);
  ASSERT_EQ(printer.PageCount(), 2);
  // \paperw12240 and \paperh15840 are twips: 12240/1440 is 8.5 in and 15840/1440 is 11 in, which
  // is 612 by 792 at 72 ppi and matches o.size.
  EXPECT_EQ(printer.PaperSize(0).WidthTw, 12240);
  EXPECT_EQ(printer.PaperSize(1).HeightTw, 15840);
  EXPECT_EQ(doc.RTFProps().FYPixelsPerInchCache, 72);

  gfx::DeviceOptions o;
  o.kind = gfx::DeviceKind::pdfEngine;
  o.dpiX = o.dpiY = 72;
  o.size = {612, 792};
  gfx::RecordingDevice page1(o, fonts.get());
  ASSERT_TRUE(printer.PaintPage(0, page1));
  const std::string t1 = textOf(page1);
  EXPECT_NE(t1.find("Hello world"), std::string::npos) << page1.text();
  EXPECT_NE(t1.find("Centred text"), std::string::npos);
  EXPECT_NE(t1.find("Top of page"), std::string::npos) << "the header frame";
  EXPECT_NE(t1.find("Bottom line"), std::string::npos) << "the footer frame";
  EXPECT_EQ(t1.find("Second page"), std::string::npos);
  // rfind(prefix, 0) == 0 is a starts-with test on the first trace line.
  EXPECT_EQ(page1.lines().front().rfind("CMT 606", 0), 0u);

  gfx::RecordingDevice page2(o, fonts.get());
  ASSERT_TRUE(printer.PaintPage(1, page2));
  EXPECT_NE(textOf(page2).find("Second page"), std::string::npos);
  gfx::RecordingDevice none(o, fonts.get());
  // Index 2 is one past the last page, so PaintPage returns false.
  EXPECT_FALSE(printer.PaintPage(2, none));
}

TEST(DocumentPrinter, HeaderAndFooterLieInThePageMargins) {
  TVoRTFDataCollectionBase doc;
  auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
  doc.RTFProps().SetFontProvider(fonts);
  loadRtf(doc,
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\margl1440\\margr1440\\margt1440\\margb1440\\headery720\\footery720"
          "{\\header\\pard HEAD\\par}{\\footer\\pard FOOT\\par}\\pard BODY\\par}");
  TVoDocumentPrinter printer(doc, 72);
  gfx::DeviceOptions o;
  o.dpiX = o.dpiY = 72;
  gfx::RecordingDevice dc(o, fonts.get());
  dc.setLogState(false);
  ASSERT_TRUE(printer.PaintPage(0, dc, {}));
  // TEXT x y ...: the header starts at the left margin half an inch down, the footer ends
  // above the bottom edge less half an inch, the body starts at the top margin.
  std::int32_t headY = -1, footY = -1, bodyY = -1, headX = -1;
  for (const std::string& l : dc.lines()) {
    int x = 0, y = 0;
    const auto p = l.find("TEXT ");
    // Reads x and y from the text that follows "TEXT "; lines that do not parse as two integers
    // are ignored.
    if (p == std::string::npos || std::sscanf(l.c_str() + p, "TEXT %d %d", &x, &y) != 2) continue;
    if (l.find("\"HEAD\"") != std::string::npos) headY = y, headX = x;
    if (l.find("\"FOOT\"") != std::string::npos) footY = y;
    if (l.find("\"BODY\"") != std::string::npos) bodyY = y;
  }
  // At 72 ppi, \margl1440 is 72 px and \headery720 is 36 px, so the header's y lies in [36, 72).
  EXPECT_EQ(headX, 72);
  EXPECT_GE(headY, 36);
  EXPECT_LT(headY, 72);
  EXPECT_GE(bodyY, 72);
  // The paper defaults to 15840 twips (792 px), so with \margb1440 and \footery720 the footer's y
  // must lie between 720 and 756.
  EXPECT_GT(footY, 792 - 72) << dc.text();
  EXPECT_LT(footY, 792 - 36);
}

TEST(DocumentPrinter, PageFieldsInFootersShowThePagePainted) {
  TVoRTFDataCollectionBase doc;
  auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
  doc.RTFProps().SetFontProvider(fonts);
  loadRtf(doc,
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\footer\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}}"
          " of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}\\par}\\pard One\\par\\page Two\\par}");
  // Both field results are cached as 9. Seeing 2 on page index 1 shows that PAGE and NUMPAGES are
  // evaluated when the page is painted.
  TVoDocumentPrinter printer(doc, 72);
  ASSERT_EQ(printer.PageCount(), 2);
  gfx::DeviceOptions o;
  o.dpiX = o.dpiY = 72;
  gfx::RecordingDevice second(o, fonts.get());
  ASSERT_TRUE(printer.PaintPage(1, second));
  const std::string t = textOf(second);
  EXPECT_NE(t.find("Page |2| of |2|"), std::string::npos) << t;
}

TEST(DocumentPrinter, TwoThreadsPrintTheirOwnDocumentsAlike) {
  FOLION_REQUIRE_CORPUS("rtf/pandoc-tables.rtf");
  const std::string rtf = platform::readFile(folion::test::corpusPath("rtf/pandoc-tables.rtf"));
  // Each call owns its document, fonts and printer, so the threads share only the read-only rtf
  // string. The output is the full trace of every page, concatenated.
  const auto printAll = [&rtf](std::string& out) {
    TVoRTFDataCollectionBase doc;
    auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
    doc.RTFProps().SetFontProvider(fonts);
    loadRtf(doc, rtf);
    TVoDocumentPrinter printer(doc, 72);
    for (std::int32_t i = 0; i < printer.PageCount(); ++i) {
      gfx::DeviceOptions o;
      o.dpiX = o.dpiY = 72;
      gfx::RecordingDevice dc(o, fonts.get());
      printer.PaintPage(i, dc);
      out += dc.text();
    }
  };
  std::string alone, a, b;
  // The single-threaded run is the reference, and each threaded run must match it exactly.
  printAll(alone);
  std::thread ta([&] { printAll(a); });
  std::thread tb([&] { printAll(b); });
  ta.join();
  tb.join();
  EXPECT_FALSE(alone.empty());
  EXPECT_EQ(a, alone);
  EXPECT_EQ(b, alone);
}

// Nothing is loaded here, yet the printer still reports one page of the default 12240 by 15840
// twip paper.
TEST(DocumentPrinter, EmptyDocumentGivesOnePaperOfTheDefaultSize) {
  TVoRTFDataCollectionBase doc;
  doc.RTFProps().SetFontProvider(std::make_shared<gfx::FixedMetricsProvider>());
  TVoDocumentPrinter printer(doc, 72);
  EXPECT_EQ(printer.PageCount(), 1);
  EXPECT_EQ(printer.PaperSize(0).WidthTw, 12240);
  EXPECT_EQ(printer.PaperSize(5).HeightTw, 15840) << "out of range: the default page";
}

TEST(DocumentPrinter, StructureRecordsOnlyForATaggedRun) {
  TVoRTFDataCollectionBase doc;
  auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
  doc.RTFProps().SetFontProvider(fonts);
  loadRtf(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header\\pard HEAD\\par}\\pard BODY\\par}");
  TVoDocumentPrinter printer(doc, 72);
  gfx::DeviceOptions o;
  o.dpiX = o.dpiY = 72;
  gfx::RecordingDevice plain(o, fonts.get());
  printer.PaintPage(0, plain);
  EXPECT_EQ(plain.text().find("CMT 3014"), std::string::npos);
  // The switch is read when a page is painted, so the same printer produces structure records only
  // on paints after this assignment.
  printer.Records()._LUMOParRun = 1;
  gfx::RecordingDevice tagged(o, fonts.get());
  printer.PaintPage(0, tagged);
  const std::string t = tagged.text();
  EXPECT_NE(t.find("CMT 3014 id=0 parent=0 tag=Layout kind=12"), std::string::npos) << t;
  EXPECT_NE(t.find("tag=P kind=8"), std::string::npos) << t;
}

TEST(DocumentPrinter, EveryCorpusRtfIsLaidOutAndPaintedInsideItsPages) {
  FOLION_REQUIRE_CORPUS("rtf");
  // The PDF engine's resolution and the engine library's document resolution.
  for (const std::int32_t ppi : {72, 600}) {
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folion::test::corpusPath("rtf"))) {
      if (entry.path().extension() != ".rtf") continue;
      SCOPED_TRACE(entry.path().filename().string() + " at " + std::to_string(ppi));
      TVoRTFDataCollectionBase doc;
      auto fonts = std::make_shared<gfx::FixedMetricsProvider>();
      doc.RTFProps().SetFontProvider(fonts);
      // Documents that fail to load are skipped and do not count toward the ten that each
      // resolution requires.
      try {
        loadRtf(doc, platform::readFile(entry.path()));
      } catch (const EVoError&) {
        continue;  // unreadable input is the reader's matter
      }
      TVoDocumentPrinter printer(doc, ppi);
      // Paints at most 20 pages per document.
      const std::int32_t pages = std::min(printer.PageCount(), 20);
      for (std::int32_t i = 0; i < pages; ++i) {
        const TVoPaperSize paper = printer.PaperSize(i);
        gfx::DeviceOptions o;
        o.kind = gfx::DeviceKind::pdfEngine;
        o.dpiX = o.dpiY = ppi;
        gfx::BoundsDevice dc(o, fonts.get());
        ASSERT_TRUE(printer.PaintPage(i, dc));
        // A page with nothing drawn has no ink bounds and is not checked.
        if (const auto ink = dc.inkBounds()) {
          EXPECT_GE(ink->left, 0) << "page " << i;
          EXPECT_GE(ink->top, 0) << "page " << i;
          // Converts twips to device pixels with WidthTw*ppi/1440; for example 12240*600/1440 =
          // 5100. The +1 allows for one pixel of rounding.
          EXPECT_LE(ink->right, paper.WidthTw * ppi / 1440 + 1) << "page " << i;
          EXPECT_LE(ink->bottom, paper.HeightTw * ppi / 1440 + 1) << "page " << i;
        }
      }
      ++documents;
    }
    EXPECT_GT(documents, 10);
  }
}

std::string run(const std::string& cmd) {
  std::string out;
  // pclose is the deleter, so the pipe is closed whenever out is returned. If popen fails, the
  // result is an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
  return out;
}

TEST(DocumentPrinter, CorpusRtfBecomesAPdfWhoseTextIsExtracted) {
  struct Case {
    const char* file;
    std::vector<std::string> words;  // each must come out of the PDF
  };
  const Case cases[] = {
      {"docsharp-Headers_and_footers.rtf", {"Section 1", "Page 2", "Header 1", "Footer 3"}},
      {"docsharp-Footnotes_and_endnotes_2.rtf", {"First paragraph", "Footnote"}},
      {"pandoc-tables.rtf", {"Simple table", "Centered", "Right"}},
  };
  for (const Case& c : cases) {
    FOLION_REQUIRE_CORPUS("rtf");
    const std::string path = folion::test::corpusPath(std::string("rtf/") + c.file).string();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    TVoRTFDataCollectionBase doc;
    const std::string name = c.file;
    // Widens the ASCII file name char by char into the UTF-16 name that the loader takes.
    loadRtf(doc, platform::readFile(path), std::u16string(name.begin(), name.end()));
    TVoDocumentPrinter printer(doc, 72);
    const std::int32_t pages = printer.PageCount();
    ASSERT_GE(pages, 1) << c.file;
    // Every case writes to the same temporary path and removes the file at the end of its
    // iteration.
    const auto pdf = (std::filesystem::temp_directory_path() / "folion-engine-corpus.pdf").string();
    // No provider was set on this document, so the PDF device is given the one held by the
    // document's font cache.
    auto fonts = doc.RTFProps().FontCache().Provider();
    const auto sizeOf = [&](std::int32_t i) {
      const TVoPaperSize p = printer.PaperSize(i);
      // Twips divided by 20 are points, the PDF's unit at 72 dpi: 12240/20 = 612.
      return gfx::Size{p.WidthTw / 20, p.HeightTw / 20};
    };
    {
      gfx::DeviceOptions o;
      o.kind = gfx::DeviceKind::pdfEngine;
      o.dpiX = o.dpiY = 72;
      o.size = sizeOf(0);
      auto dc = gfx::CairoDevice::createPdf(pdf, o, fonts.get());
      for (std::int32_t i = 0; i < pages; ++i) {
        // The first page's size comes from o.size; each later page is opened with its own paper
        // size.
        if (i > 0) dc->newPage(sizeOf(i));
        ASSERT_TRUE(printer.PaintPage(i, *dc));
      }
      // The device's scope ends here, before the external tools read the file.
      ASSERT_TRUE(dc->finish()) << dc->error();
    }
    const std::string text = run("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const std::string& w : c.words) EXPECT_NE(text.find(w), std::string::npos) << c.file << ": " << w << "\n" << text;
    const std::string info = run("pdfinfo '" + pdf + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << c.file;
    // at + 6 skips "Pages:", and stoi skips the spaces that follow. The PDF's page count must
    // equal PageCount.
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << c.file;
    std::filesystem::remove(pdf);
  }
}

}  // namespace
}  // namespace folion::wp
