// Painted pages against reviewed traces: every corpus RTF laid out and painted with the box font
// at 1440 pixels per inch (a unit is a twip), one golden per corpus source in
// tests/wp/render/golden/ (the file name's part before the first "-", each file's trace under a
// "=== name" line in name order), and a fixture of our own in tests/wp/render/fixtures/ so that a
// clone without the corpus still checks painting. FOLION_UPDATE_GOLDENS=1 writes the traces
// afresh (read the diff before committing).

#include "wp/dump/GoldenFile.h"
#include "wp/dump/PaintDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

std::string paintFile(const fs::path& file, TQuilletBasicEnviroment& registry) {
  const std::string name = file.filename().string();
  const std::string bytes = platform::readFile(file);
  platform::ReadOnlyMemoryStream in(bytes);  // observes the bytes
  TVoRTFDataCollectionBase doc;
  doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
  formats::loadDocument(doc, in, "", platform::utf8ToUtf16(name), registry);
  return dump::dumpPaintedPages(doc);
}

// Lines of a trace that report a fault of the painter.
std::vector<std::string> errorLines(const std::string& trace) {
  std::vector<std::string> out;
  for (std::size_t at = 0; (at = trace.find("error: ", at)) != std::string::npos; ++at)
    if (at == 0 || trace[at - 1] == '\n') out.push_back(trace.substr(at, trace.find('\n', at) - at));
  return out;
}

class PaintGolden : public ::testing::Test {
protected:
  PaintGolden() { formats::registerBuiltinFormats(registry); }
  TQuilletBasicEnviroment registry;
};

TEST_F(PaintGolden, CorpusPaintsAreStable) {
  FOLION_REQUIRE_CORPUS("rtf");
  const std::vector<fs::path> files = dump::corpusFiles(test::corpusPath("rtf"), ".rtf");
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::string> tracesBySource;
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string name = f.filename().string();
    std::string trace;
    ASSERT_NO_THROW(trace = paintFile(f, registry));
    EXPECT_EQ(errorLines(trace), std::vector<std::string>{});
    tracesBySource[dump::corpusSource(name)] += "=== " + name + "\n" + trace;
  }
  for (const auto& [source, text] : tracesBySource)
    EXPECT_EQ(dump::compareWithGolden(text, fs::path("tests/wp/render/golden") / (source + ".txt")), "");
}

// Header and footer, a bordered table, a numbered list, an image and a hyperlink on one page.
TEST_F(PaintGolden, FixtureOfOurOwn) {
  const fs::path input = "tests/wp/render/fixtures/paint-parts.rtf";
  std::string trace;
  ASSERT_NO_THROW(trace = paintFile(input, registry));
  EXPECT_EQ(errorLines(trace), std::vector<std::string>{});
  EXPECT_EQ(dump::compareWithGolden(trace, "tests/wp/render/fixtures/paint-parts.txt"), "");
}

}  // namespace
}  // namespace folion::wp
