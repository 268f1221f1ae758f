// Every corpus RTF, laid out with the box font at 1440 pixels per inch (a pixel is a twip),
// against its reviewed layout dump in tests/wp/layout/golden/: one golden per corpus source (the
// file name's part before the first "-"), each file's dump under a "=== name" line in name order.
// FOLION_UPDATE_GOLDENS=1 writes the dumps afresh (read the diff before committing).

#include "wp/dump/GoldenFile.h"
#include "wp/dump/LayoutDump.h"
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

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

TEST(LayoutGolden, CorpusLayoutsAreStable) {
  FOLION_REQUIRE_CORPUS("rtf");
  const fs::path dir = folion::test::corpusPath("rtf");
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  const std::vector<fs::path> files = dump::corpusFiles(dir, ".rtf");
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::string> dumpsBySource;
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string name = f.filename().string();
    const std::string bytes = platform::readFile(f);
    platform::ReadOnlyMemoryStream in(bytes);  // observes the bytes
    TVoRTFDataCollectionBase doc;
    doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
    ASSERT_NO_THROW(formats::loadDocument(doc, in, "", platform::utf8ToUtf16(name), registry));
    std::string text;
    ASSERT_NO_THROW(text = dump::dumpLayout(doc));
    dumpsBySource[dump::corpusSource(name)] += "=== " + name + "\n" + text;
  }
  for (const auto& [source, text] : dumpsBySource)
    EXPECT_EQ(dump::compareWithGolden(text, fs::path("tests/wp/layout/golden") / (source + ".txt")), "");
}

}  // namespace
}  // namespace folion::wp
