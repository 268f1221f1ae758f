// Every corpus RTF, loaded into a document through the format registry, against its reviewed
// canonical dump in tests/wp/rtf/golden/: one golden per corpus source (the file name's part
// before the first "-"), each file's dump under a "=== name" line in name order.
// FOLION_UPDATE_GOLDENS=1 writes the dumps afresh (review the diff before committing).

#include "wp/dump/DocumentDump.h"
#include "wp/dump/GoldenFile.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataCollection.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RtfGolden, CorpusDumpsAreStable) {
  const fs::path dir = "../shared/corpus/rtf";
  if (!fs::exists(dir)) GTEST_SKIP() << "no corpus";
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  const std::vector<fs::path> files = dump::corpusFiles(dir, ".rtf");
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::string> dumpsBySource;
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string name = f.filename().string();
    const std::string bytes = readAll(f);
    platform::ReadOnlyMemoryStream in(bytes);
    TVoRTFDataCollectionBase doc;
    ASSERT_NO_THROW(formats::loadDocument(doc, in, "", platform::utf8ToUtf16(name), registry));
    dumpsBySource[dump::corpusSource(name)] += "=== " + name + "\n" + dump::dumpDocument(doc);
  }
  for (const auto& [source, text] : dumpsBySource)
    EXPECT_EQ(dump::compareWithGolden(text, fs::path("tests/wp/rtf/golden") / (source + ".txt")), "");
}

}  // namespace
}  // namespace folion::wp
