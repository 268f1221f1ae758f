// Text on cairo surfaces while the fonts that measured it come and go: a provider released and
// a new one loaded (what unloading and reloading the engine library does) must draw each text
// with its own font, whatever addresses the new FreeType faces happen to get.
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace gfx = folion::platform::gfx;
using gfx::CairoDevice;

namespace {

std::string pdfText(const std::vector<std::uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + "folion_font_lifetime.pdf";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::string out;
  if (FILE* p = popen(("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::remove(path.c_str());
  return out;
}

// Memory freed under AddressSanitizer waits in a quarantine before it is handed out again:
// pushing enough through it lets the next faces land where the released ones were, as they do
// at once without the sanitizer.
void recycleFreedMemory() {
  for (int i = 0; i < 320; ++i) {
    auto block = std::make_unique<char[]>(std::size_t{1} << 20);
    block[0] = 1;
  }
}

}  // namespace

TEST(CairoFontLifetime, ReloadedFontsDrawTheirOwnGlyphs) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
  // Faces of different widths in turn, each from a provider of its own that is gone before the
  // next round: the freed FreeType faces are the memory the next ones are most likely to get.
  const char* const faces[] = {"Courier New", "Times New Roman", "Arial"};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const char* face = faces[round % 3];
    auto provider = std::make_unique<gfx::FreeTypeFontProvider>();
    gfx::DeviceOptions o;
    o.kind = gfx::DeviceKind::printer;
    o.dpiX = o.dpiY = 96;
    o.size = {800, 600};
    auto pdf = CairoDevice::createPdf("", o, provider.get());
    pdf->setMapMode(gfx::MapMode::anisotropic);
    pdf->setWindowExt({100, 100});
    pdf->setViewportExt({200, 200});
    pdf->selectFont({face, -12});
    pdf->textOut({30, 30}, u"drawn by the host");
    pdf->setMapMode(gfx::MapMode::text);
    pdf->selectFont({face, -24});
    pdf->textOut({60, 400}, u"drawn by the engine");
    ASSERT_TRUE(pdf->finish()) << pdf->error();
    const std::string text = pdfText(pdf->pdfBytes());
    EXPECT_NE(text.find("drawn by the host"), std::string::npos) << face << ": " << text;
    EXPECT_NE(text.find("drawn by the engine"), std::string::npos) << face << ": " << text;
    pdf.reset();
    provider.reset();
    recycleFreedMemory();
  }
}
