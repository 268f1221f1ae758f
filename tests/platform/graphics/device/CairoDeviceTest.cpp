// Spot checks of the cairo backend: a few pixels, an ink bounding box, the text of a PDF. No
// full-image goldens: the arithmetic is covered on the recording backend.
#include "platform/core/Errors.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/images/ImageDecoder.h"

#include "../TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>


namespace gfx = folion::platform::gfx;
using gfx::CairoDevice;
using gfx::ColorRef;
using gfx::Rect;

namespace {

// Surfaces made by image() start white, so every probe and inkBox treat kWhite as the absence of
// ink.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = gfx::rgb(255, 0, 0);
constexpr ColorRef kBlue = gfx::rgb(0, 0, 255);

// Makes a raster CairoDevice of w by h pixels. The text tests pass the shared FreeType provider,
// and the others need no font metrics.
std::unique_ptr<CairoDevice> image(std::int32_t w, std::int32_t h, gfx::FontMetricsProvider* fonts = nullptr) {
  gfx::DeviceOptions o;
  o.size = {w, h};
  return CairoDevice::createImage(o, fonts);
}

struct Probe {
  std::int32_t x, y;
  ColorRef color;
};

// Each mismatch is reported with the label and coordinates, so the failing probe in a list is easy
// to find.
void expectPixels(const CairoDevice& d, std::initializer_list<Probe> probes, const char* what) {
  for (const Probe& p : probes) {
    EXPECT_EQ(d.pixelAt(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
  }
}

// Bounding box of every pixel that is not white.
Rect inkBox(const CairoDevice& d) {
  // The box starts inverted so that the first ink pixel sets all four sides. Right and bottom are
  // exclusive, so a pixel at x pushes the right edge to x + 1. With no ink the start values
  // survive and an empty Rect is returned.
  Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const auto px = d.pixels();
  for (std::int32_t y = 0; y < px->height; ++y)
    for (std::int32_t x = 0; x < px->width; ++x)
      if (d.pixelAt(x, y) != kWhite) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  return box.left == INT32_MAX ? Rect{} : box;
}

// Returns whatever the shell command writes to standard output. If popen fails the result is
// empty, so the PDF checks fail on their find calls instead of crashing.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// One FreeType provider, built on first use, is shared by every test that draws text.
gfx::FreeTypeFontProvider& fonts() {
  static gfx::FreeTypeFontProvider provider;
  return provider;
}

}  // namespace

TEST(CairoDevice, FillsAreRightAndBottomExclusive) {
  auto d = image(40, 40);
  // The fill paints x and y from 10 to 19. The edges at 20 stay white, as does the pixel just left
  // of the rectangle.
  d->fillRect({10, 10, 20, 20}, kRed);
  expectPixels(*d, {{10, 10, kRed}, {19, 19, kRed}, {20, 19, kWhite}, {19, 20, kWhite}, {9, 10, kWhite}}, "fill");
  EXPECT_EQ(inkBox(*d), (Rect{10, 10, 20, 20}));
}

TEST(CairoDevice, ThinPenOutlinesThePixelsInsideTheRectangle) {
  auto d = image(40, 40);
  // Width 0 selects the thin pen, in black. It draws on the pixels just inside the right and
  // bottom edges at 14, while the blue brush fills the interior and x or y 15 stays white.
  d->selectPen({gfx::PenStyle::solid, 0, 0});
  d->selectBrush({gfx::BrushStyle::solid, kBlue});
  d->rectangle({5, 5, 15, 15});
  expectPixels(*d, {{5, 5, 0}, {14, 5, 0}, {5, 14, 0}, {14, 14, 0}, {10, 10, kBlue}, {15, 10, kWhite}, {10, 15, kWhite}},
               "rectangle");
  d->moveTo({20, 30});
  d->lineTo({30, 30});  // the last point is not drawn
  // The pixels above and below stay white, so the line is exactly one pixel thick.
  expectPixels(*d, {{20, 30, 0}, {29, 30, 0}, {30, 30, kWhite}, {25, 29, kWhite}, {25, 31, kWhite}}, "line");
}

TEST(CairoDevice, MappingClipAndWorldTransform) {
  struct Case {
    const char* name;
    std::function<void(gfx::Device&)> setup;
    Rect fill;
    std::vector<Probe> probes;
  } cases[] = {
      {"twips page",
       [](gfx::Device& d) {
         // 1440 window units map to 96 viewport pixels, so the fill from 720 to 1440 lands on
         // pixels 48 up to 96 exclusive.
         d.setMapMode(gfx::MapMode::anisotropic);
         d.setWindowExt({1440, 1440});
         d.setViewportExt({96, 96});
       },
       {720, 720, 1440, 1440}, {{48, 48, kRed}, {95, 95, kRed}, {47, 47, kWhite}, {96, 96, kWhite}}},
      {"excluded rectangle stays white",
       [](gfx::Device& d) { d.excludeClipRect({10, 10, 20, 20}); },
       {0, 0, 40, 40}, {{15, 15, kWhite}, {9, 15, kRed}, {20, 15, kRed}}},
      {"clip undone by restore",
       [](gfx::Device& d) {
         // The clip is set between save and restore(-1), and the expected red at (30, 30) shows
         // that restoring drops the 5 by 5 clip.
         d.save();
         d.intersectClipRect({0, 0, 5, 5});
         d.restore(-1);
       },
       {0, 0, 40, 40}, {{30, 30, kRed}}},
      {"upside down",
       [](gfx::Device& d) {
         // The world transform is applied only in the advanced graphics mode. Here x' = 100 - x,
         // so the fill from 0 to 10 lands on pixels 90 to 99: 90 and 95 are red, while 89 and 5
         // stay white.
         d.setGraphicsMode(gfx::GraphicsMode::advanced);
         d.setWorldTransform({-1, 0, 0, -1, 100, 100});
       },
       {0, 0, 10, 10}, {{95, 95, kRed}, {90, 90, kRed}, {89, 89, kWhite}, {5, 5, kWhite}}},
  };
  for (const Case& c : cases) {
    auto d = image(100, 100);
    c.setup(*d);
    d->fillRect(c.fill, kRed);
    for (const Probe& p : c.probes) EXPECT_EQ(d->pixelAt(p.x, p.y), p.color) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(CairoDevice, XorLineUndoesItself) {
  auto d = image(20, 20);
  // Under the XOR mix a white pen flips white pixels to black, and the same line drawn again flips
  // them back.
  d->setROP2(gfx::Rop2::xorPen);
  d->selectPen({gfx::PenStyle::solid, 0, kWhite});
  d->moveTo({0, 10});
  d->lineTo({20, 10});
  EXPECT_EQ(d->pixelAt(5, 10), 0u);
  d->moveTo({0, 10});
  d->lineTo({20, 10});
  EXPECT_EQ(d->pixelAt(5, 10), kWhite);
}

TEST(CairoDevice, BitmapsStretchAndBlitFromACompatibleBuffer) {
  auto d = image(40, 40);
  // 2 × 2: red, blue / black, white (B, G, R, A bytes).
  const std::uint8_t px[] = {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  // The source is 2 by 2 pixels with 8 bytes per row, stretched to 20 by 20. Each source pixel
  // fills a 10 by 10 block, so (1,1) is red, (18,1) blue and (1,18) black, and (25,25) lies
  // outside the stretch.
  d->drawBitmap({2, 2, 8, gfx::PixelFormat::bgrx32, px}, {0, 0, 20, 20});
  expectPixels(*d, {{1, 1, kRed}, {18, 1, kBlue}, {1, 18, 0}, {25, 25, kWhite}}, "stretched");

  // An offscreen device made to match this one. bitBlt copies its 4 by 4 corner to (30, 30), so
  // (33, 33) is the last blue pixel and (34, 34) stays white.
  std::unique_ptr<gfx::Device> buffer = d->createCompatible({10, 10});
  ASSERT_NE(buffer, nullptr);
  buffer->fillRect({0, 0, 10, 10}, kBlue);
  d->bitBlt(*buffer, {0, 0, 4, 4}, {30, 30});
  expectPixels(*d, {{30, 30, kBlue}, {33, 33, kBlue}, {34, 34, kWhite}}, "blit");
}

TEST(CairoDevice, TextInkLiesInTheMeasuredCell) {
  auto d = image(200, 60, &fonts());
  d->selectFont({"Arial", -20});
  d->setBkMode(gfx::BkMode::transparent);
  // The extent and metrics are read before drawing, so the ink can be checked against the same
  // font measurements.
  const gfx::Size extent = d->textExtent(u"HHHH");
  const gfx::TextMetrics m = d->textMetrics();
  d->textOut({10, 10}, u"HHHH");
  const Rect ink = inkBox(*d);
  ASSERT_FALSE(ink.isEmpty());
  // Capital H sits on the baseline (10 + ascent) and starts just after the pen position.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + extent.cx);
  EXPECT_GT(ink.top, 10);
  EXPECT_NEAR(ink.bottom, 10 + m.ascent, 1);
  // The four H glyphs must cover more than three quarters of the measured width, so the ink is not
  // a sliver of the cell.
  EXPECT_GT(ink.width(), extent.cx * 3 / 4);
}

TEST(CairoDevice, GlyphsFollowTheCallersAdvances) {
  auto d = image(300, 40, &fonts());
  d->selectFont({"Arial", -20});
  d->setBkMode(gfx::BkMode::transparent);
  // Advances of 100 per character replace the font's own widths. With a 20-pixel font, the ink
  // stops well before x 120.
  const std::int32_t wide[] = {100, 100};
  d->extTextOut({0, 0}, 0, nullptr, u"II", wide);
  const Rect ink = inkBox(*d);
  EXPECT_GE(ink.right, 100);  // the second I starts at x = 100
  EXPECT_LT(ink.right, 120);
}

TEST(CairoDevice, PdfTextCanBeExtractedAndPagesHaveTheirOwnSize) {
  // Writes a two-page PDF at 96 dpi and reads it back through the pdftotext and pdfinfo commands.
  // If those commands are missing the output is empty and the finds fail.
  const std::string path = ::testing::TempDir() + "folion_cairo_text.pdf";
  {
    gfx::DeviceOptions o;
    o.kind = gfx::DeviceKind::printer;
    o.dpiX = o.dpiY = 96;
    o.size = {816, 1056};  // Letter at 96 dpi
    auto pdf = CairoDevice::createPdf(path, o, &fonts());
    pdf->selectFont({"Times New Roman", -24});
    pdf->textOut({96, 96}, u"Hello Folion \u00e9t\u00e9");
    gfx::ExportRecord link;
    link.code = 501;
    link.rect = {96, 96, 300, 120};
    link.payload = "https://example.org/";
    // The link record goes in as a comment alongside the text. Nothing below inspects the link; it
    // only has to leave the text extractable.
    pdf->comment(gfx::encodeExportRecord(link));
    // The second page has its own, landscape size. 1056 by 816 pixels at 96 dpi is 792 by 612
    // points, since 1056 × 72 / 96 = 792.
    pdf->newPage({1056, 816});
    pdf->selectFont({"Courier New", 16});
    pdf->textOut({96, 96}, u"Second page");
    ASSERT_TRUE(pdf->finish()) << pdf->error();
  }
  const std::string text = run("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null");
  EXPECT_NE(text.find("Hello Folion \u00e9t\u00e9"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
  const std::string info = run("pdfinfo -f 1 -l 2 '" + path + "' 2>/dev/null");
  // The first page is 816 × 72 / 96 = 612 points wide and 1056 × 72 / 96 = 792 high.
  EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  792 x 612 pts"), std::string::npos) << info;
  std::remove(path.c_str());
}

TEST(CairoDevice, PdfInMemoryAndSvgFile) {
  gfx::DeviceOptions o;
  o.size = {100, 100};
  // An empty path keeps the PDF in memory, where pdfBytes reads it after finish.
  auto pdf = CairoDevice::createPdf("", o);
  pdf->fillRect({0, 0, 50, 50}, kRed);
  ASSERT_TRUE(pdf->finish());
  ASSERT_GT(pdf->pdfBytes().size(), 100u);
  EXPECT_EQ(std::string(pdf->pdfBytes().begin(), pdf->pdfBytes().begin() + 5), "%PDF-");
  pdf->fillRect({0, 0, 50, 50}, kRed);  // after finish: nothing, no crash
  EXPECT_TRUE(pdf->failed());

  const std::string path = ::testing::TempDir() + "folion_cairo.svg";
  {
    // The SVG file is complete once the device leaves this block, so it is read only afterwards.
    auto svg = CairoDevice::createSvg(path, o);
    svg->ellipse({10, 10, 90, 90});
  }
  std::ifstream in(path);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("<svg"), std::string::npos);
  std::remove(path.c_str());
}

TEST(CairoDevice, PngFileAndUnwritablePath) {
  auto d = image(8, 8);
  d->setPixel({3, 4}, kBlue);
  EXPECT_EQ(d->pixelAt(3, 4), kBlue);
  // A pixel outside the 8 by 8 surface reads as kNoColor instead of a colour.
  EXPECT_EQ(d->pixelAt(8, 0), gfx::kNoColor);
  const std::string path = ::testing::TempDir() + "folion_cairo.png";
  d->writePng(path);
  std::ifstream in(path, std::ios::binary);
  // A PNG file starts with one byte and then the letters PNG, so bytes 1 to 3 are compared.
  char sig[4] = {};
  in.read(sig, 4);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::remove(path.c_str());
  // An unwritable path throws EFileError rather than failing silently.
  EXPECT_THROW(d->writePng("/nonexistent-folder/x.png"), folion::EFileError);
}

// A y-up mapping must not turn glyphs upside down (the page transform never mirrors text),
// while an upside-down world transform turns them with the page. "T" shows which way is up:
// its bar is the top row of its ink.
TEST(CairoDevice, GlyphsStayUprightUnderYUpMappings) {
  struct Case {
    const char* name;
    std::function<void(gfx::Device&)> setup;
    gfx::Point origin;
    std::int32_t height;  // 40 device pixels in each case
    bool barOnTop;
  } cases[] = {
      {"text mode", [](gfx::Device&) {}, {20, 20}, -40, true},
      {"twips, y up",
       [](gfx::Device& d) {
         // Window 15 by -15 to viewport 1 by 1 means 15 logical units per pixel with y pointing
         // up. Origin (300, -300) becomes pixel (20, 20), and height -600 becomes 40 pixels.
         d.setMapMode(gfx::MapMode::anisotropic);
         d.setWindowExt({15, -15});
         d.setViewportExt({1, 1});
       },
       {300, -300}, -600, true},
      {"upside-down world",
       [](gfx::Device& d) {
         // Turning the world by 180 degrees turns the glyph with it, so the bar of the T ends up
         // in the bottom row of its ink.
         d.setGraphicsMode(gfx::GraphicsMode::advanced);
         d.setWorldTransform({-1, 0, 0, -1, 100, 100});
       },
       {20, 20}, -40, false},
  };
  for (const Case& c : cases) {
    auto d = image(100, 100, &fonts());
    c.setup(*d);
    d->selectFont({"Arial", c.height});
    d->setBkMode(gfx::BkMode::transparent);
    d->textOut(c.origin, u"T");
    const Rect ink = inkBox(*d);
    ASSERT_FALSE(ink.isEmpty()) << c.name;
    // Counts ink pixels along one row of the ink box. Comparing the top row with the bottom row
    // shows which end holds the bar.
    auto inkInRow = [&](std::int32_t y) {
      int n = 0;
      for (std::int32_t x = ink.left; x < ink.right; ++x) n += d->pixelAt(x, y) != kWhite;
      return n;
    };
    const bool barOnTop = inkInRow(ink.top) > inkInRow(ink.bottom - 1);
    EXPECT_EQ(barOnTop, c.barOnTop) << c.name;
  }
}

TEST(CairoDevice, RasterSizeIsBoundedByTheImageLimits) {
  gfx::DeviceOptions o;
  o.size = {100000, 100000};  // a metafile frame of 10^10 pixels
  // The same oversized frame makes createImage throw ELimitExceeded and createCompatible return
  // null.
  EXPECT_THROW(CairoDevice::createImage(o), folion::ELimitExceeded);
  auto d = image(10, 10);
  EXPECT_EQ(d->createCompatible({100000, 100000}), nullptr);
}

TEST(CairoDevice, HatchedBrushRepeatsEveryEightPixels) {
  auto d = image(40, 40);
  d->selectPen({gfx::PenStyle::null});
  d->setBkColor(kBlue);
  d->selectBrush({gfx::BrushStyle::hatched, kRed, 0});  // horizontal lines
  d->rectangle({0, 0, 32, 32});
  // Down column 10, the 32 rows hold 32 / 8 = 4 hatch lines, one every eight rows. The other 28
  // rows are background.
  int ink = 0, gap = 0;
  for (int y = 0; y < 32; ++y) {
    const ColorRef c = d->pixelAt(10, y);
    ink += c == kRed;
    gap += c == kBlue;
  }
  EXPECT_EQ(ink, 4);
  EXPECT_EQ(gap, 28);  // opaque background mode: the gaps take the background colour
}

namespace {
// Finds a byte string anywhere in the PDF output.
bool contains(const std::vector<std::uint8_t>& bytes, std::string_view what) {
  return std::search(bytes.begin(), bytes.end(), what.begin(), what.end()) != bytes.end();
}
}  // namespace

TEST(CairoDevice, JpegGoesIntoPdfUnchanged) {
  // A 16 by 16 solid red JPEG, made on the spot and decoded within the default input limits. The
  // decoded image must still report its JPEG source for the pass-through to apply.
  const gfx::Image jpeg = gfx::decodeImage(gfx::test::makeJpeg(16, 16, 255, 0, 0), folion::InputLimits::defaults());
  ASSERT_EQ(jpeg.sourceFormat(), gfx::ImageFormat::jpeg);
  gfx::DeviceOptions o;
  o.size = {100, 100};
  auto passThrough = CairoDevice::createPdf("", o);
  passThrough->drawImage(jpeg, {0, 0, 50, 50});
  ASSERT_TRUE(passThrough->finish());
  // /DCTDecode is the PDF filter for JPEG data, so its presence shows the JPEG bytes went in as
  // they were.
  EXPECT_TRUE(contains(passThrough->pdfBytes(), "/DCTDecode"));

  // Only part of the image drawn: the file no longer matches, the pixels go in instead.
  auto part = CairoDevice::createPdf("", o);
  // The source rectangle picks only the top-left 8 by 8 of the 16 by 16 image.
  part->drawImage(jpeg, {0, 0, 50, 50}, {0, 0, 8, 8});
  ASSERT_TRUE(part->finish());
  EXPECT_FALSE(contains(part->pdfBytes(), "/DCTDecode"));

  // Another bitmap later on the page must not cost the JPEG its file.
  gfx::Image pixels(4, 4);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) pixels.setPixel(x, y, 0xFF0000FF);
  auto mixed = CairoDevice::createPdf("", o);
  mixed->drawImage(jpeg, {0, 0, 50, 50});
  mixed->drawImage(pixels, {50, 50, 90, 90});
  ASSERT_TRUE(mixed->finish());
  EXPECT_TRUE(contains(mixed->pdfBytes(), "/DCTDecode"));
}

// An engine that reads the records itself takes the comments first, in order with the drawing;
// what it declines keeps the device's own handling.
TEST(CairoDevice, CommentHookSeesCommentsBeforeTheDevice) {
  gfx::DeviceOptions o;
  o.size = {200, 200};
  auto pdf = CairoDevice::createPdf("", o);
  std::vector<std::int32_t> seen;
  // The hook sees each comment's raw bytes before the device does. Returning true keeps the record
  // from the device; returning false lets the device handle it.
  pdf->setCommentHook([&](std::span<const std::uint8_t> data) {
    const auto r = gfx::parseExportRecord(data);
    // Comments that don't parse as an export record are logged as -1.
    seen.push_back(r ? r->code : -1);
    return r && r->code == 501;  // links are the hook's; the rest goes on to the device
  });
  gfx::ExportRecord link;
  link.code = 501;
  link.rect = {10, 10, 50, 30};
  link.payload = "https://example.org/";
  pdf->comment(gfx::encodeExportRecord(link));
  gfx::ExportRecord dest;
  dest.code = 502;
  // The hook declines this destination record, so the device handles it, as the /Dests check below
  // confirms.
  dest.rect = {10, 100, 10, 100};
  dest.payload = "here";
  pdf->comment(gfx::encodeExportRecord(dest));
  // Three bytes that form no export record: the hook still sees them, then passes them on.
  pdf->comment(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_TRUE(pdf->beginStructure("P", ""));
  pdf->fillRect({0, 0, 20, 20}, kRed);
  EXPECT_TRUE(pdf->endStructure("P"));
  // An empty hook removes the previous one, so the link comment after it is not added to seen,
  // which keeps three entries.
  pdf->setCommentHook({});
  pdf->comment(gfx::encodeExportRecord(link));
  ASSERT_TRUE(pdf->finish()) << pdf->error();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{501, 502, -1}));
  // beginStructure and endStructure around the fill give the PDF a structure tree.
  EXPECT_TRUE(contains(pdf->pdfBytes(), "/StructTreeRoot"));
  EXPECT_TRUE(contains(pdf->pdfBytes(), "/Dests"));  // the declined destination, by the device

  // Raster surfaces take no structure.
  auto image = CairoDevice::createImage(o);
  // A raster surface answers false to beginStructure without entering the failed state.
  EXPECT_FALSE(image->beginStructure("P", ""));
  EXPECT_FALSE(image->failed());
}
