// Metafiles through the engine: the corpus into PDF text, the export records a metafile carries
// (links, destinations), and drawing on the page's device next to the API calls.

#include "EngineTestSupport.h"
#include "support/Corpus.h"

#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/emf/EmfRecorder.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <sstream>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;
namespace gfx = platform::gfx;

class MetafileTest : public EngineTest {};

// Every corpus metafile that loads becomes a page of its own size; those whose text records
// carry letters give text that pdftotext extracts.
TEST_F(MetafileTest, CorpusMetafilesBecomePagesWithExtractableText) {
  FOLION_REQUIRE_CORPUS("emf");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folion::test::corpusPath("emf"))) {
    if (e.path().extension() == ".emf") names.push_back(e.path().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_GT(names.size(), 50u);
  std::vector<std::unique_ptr<MetafileHandle>> metafiles;
  for (const std::string& n : names) {
    try {
      metafiles.push_back(std::make_unique<MetafileHandle>(gfx::Metafile::fromFile(n)));
    } catch (const EVoError&) {
      // Not well-formed: the reader's own tests cover the refusal.
    }
  }
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("corpus.pdf")), LUMO_USESTREAM_FILE), 1);
  for (const auto& m : metafiles) pdf.DrawMetafile(m->handle(), 0, 0, 0, 0);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors[0].second);
  const PdfFacts facts = readPdf(path("corpus.pdf"));
  ASSERT_EQ(facts.pages, static_cast<int>(metafiles.size()));

  std::istringstream text(pdfText(path("corpus.pdf")));
  std::vector<std::string> pages;
  for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
  int withText = 0, extracted = 0;
  for (std::size_t i = 0; i < metafiles.size(); ++i) {
    const gfx::Metafile& m = metafiles[i]->metafile();
    const gfx::Size natural = m.naturalSize(72, 72);
    EXPECT_NEAR(facts.pageSizes[i].first, natural.cx, 1.0) << m.sourceName();
    const bool hasText = std::any_of(m.records().begin(), m.records().end(),
                                     [](const gfx::MetafileRecord& r) { return r.type == 84; });
    if (!hasText) continue;
    ++withText;
    if (i < pages.size() && std::any_of(pages[i].begin(), pages[i].end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      ++extracted;
    }
  }
  EXPECT_GT(withText, 10);
  // Text records of glyph indices or clipped away give no text; most give some.
  EXPECT_GE(extracted * 10, withText * 8) << extracted << " of " << withText;
}

std::vector<std::uint8_t> record(std::int32_t code, gfx::Rect rect, const std::string& payload) {
  gfx::ExportRecord r;
  r.code = code;
  r.rect = rect;
  r.payload = payload;
  return gfx::encodeExportRecord(r);
}

TEST_F(MetafileTest, ExportRecordsBecomeLinksAndDestinations) {
  gfx::EmfRecorderOptions o;
  o.size = {400, 200};
  gfx::EmfRecorder rec(o);
  rec.setFontProvider(gfx::FreeTypeFontProvider::shared().get());
  gfx::LogicalFont font;
  font.faceName = "DejaVu Sans";
  font.height = -16;
  rec.selectFont(font);
  rec.textOut({10, 10}, u"Visit the site");
  // The point-based record and its device twin describe one link.
  rec.comment(record(2501, {7, 7, 80, 20}, "https://example.org/"));
  rec.comment(record(501, {10, 10, 107, 27}, "https://example.org/"));
  rec.comment(record(502, {10, 100, 10, 100}, "target"));
  rec.comment(record(501, {10, 50, 100, 70}, "#target"));
  rec.comment(record(606, {0, 0, 400, 200}, "1"));  // page start note: nothing to write
  rec.comment(std::vector<std::uint8_t>{1, 2, 3});    // another producer's comment
  MetafileHandle meta(rec.finish());

  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("records.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.DrawMetafile(meta.handle(), 0, 0, 0, 0);
  pdf.EndDoc();
  EXPECT_TRUE(errors.empty());
  const PdfFacts f = readPdf(path("records.pdf"));
  EXPECT_EQ(f.uris, (std::vector<std::string>{"https://example.org/"}));
  EXPECT_EQ(f.linkDests, (std::vector<std::string>{"target"}));
  EXPECT_EQ(f.destNames, (std::vector<std::string>{"target"}));
  EXPECT_NE(pdfText(path("records.pdf")).find("Visit the site"), std::string::npos);
}

// The host draws on the page's device with its own mapping; the API's calls still use device
// units, and the device is gone with the page.
TEST_F(MetafileTest, PageDeviceDrawsInOrderWithTheApiCalls) {
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("dc.pdf")), LUMO_USESTREAM_FILE), 1);
  EXPECT_EQ(pdf.DC(), nullptr);
  pdf.StartPageEx(600, 800, 0);
  gfx::Device* device = gfx::Device::fromHandle(pdf.DC());
  ASSERT_NE(device, nullptr);
  device->setMapMode(gfx::MapMode::anisotropic);
  device->setWindowExt({100, 100});
  device->setViewportExt({200, 200});
  device->textOut({30, 30}, u"drawn by the host");
  pdf.TextOut(60, 400, u"drawn by the engine");
  EXPECT_EQ(device->mapMode(), gfx::MapMode::anisotropic);  // the host's state survives
  pdf.EndPage();
  EXPECT_EQ(pdf.DC(), nullptr);
  pdf.EndDoc();
  const std::string text = pdfText(path("dc.pdf"));
  EXPECT_NE(text.find("drawn by the host"), std::string::npos) << text;
  EXPECT_NE(text.find("drawn by the engine"), std::string::npos) << text;
}

TEST_F(MetafileTest, WrongHandlesAreReportedNotDrawn) {
  static int object = 0;
  static const FolionHandleRecord bitmap{
      {FOLION_HANDLE_MAGIC_BITMAP, FOLION_HANDLE_VERSION, sizeof(FolionHandleRecord), 0}, &object};
  TPDFInterface pdf;
  start(pdf);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("bad.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartPage();
  pdf.DrawMetafile(&bitmap, 0, 0, 10, 10);
  pdf.DrawMetafile(nullptr, 0, 0, 10, 10);
  EXPECT_EQ(pdf.DrawBMP(0, 0, 10, 10, nullptr), 0);
  pdf.EndPage();
  pdf.EndDoc();
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(readPdf(path("bad.pdf")).pages, 1);
}

}  // namespace
}  // namespace folion::convello::test
