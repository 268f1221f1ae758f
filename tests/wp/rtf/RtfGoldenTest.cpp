// Every corpus RTF, loaded into a document through the format registry, against its reviewed
// canonical dump in tests/wp/rtf/golden/: one golden per corpus source (the file name's part
// before the first "-"), each file's dump (with the problems its load reported) under a
// "=== name" line in name order. Files of the known-fault list load without error, and their
// golden holds the reason instead of a dump that would pin wrong output.
// FOLION_UPDATE_GOLDENS=1 writes the dumps afresh (review the diff before committing).

#include "support/Corpus.h"
#include "RtfTestUtil.h"

#include "wp/dump/DocumentDump.h"
#include "wp/dump/GoldenFile.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/model/document/DataCollection.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

// Loads that are known to give wrong output, with the fault in one line.
struct KnownFault {
  std::string_view File;
  std::string_view Reason;
};
constexpr KnownFault kKnownFaults[] = {
    {"rpk-test10001Encoding.rtf",
     "Japanese text in \\fcharset78 (Mac Shift-JIS, \\ansicpg10001) is read as single bytes: mojibake"},
};

const KnownFault* knownFault(std::string_view file) {
  for (const KnownFault& k : kKnownFaults)
    if (k.File == file) return &k;
  return nullptr;
}

TEST(RtfGolden, CorpusDumpsAreStable) {
  FOLION_REQUIRE_CORPUS("rtf");
  const TQuilletBasicEnviroment& registry = rtftest::builtinEnvironment();
  const std::vector<fs::path> files = dump::corpusFiles(folion::test::corpusPath("rtf"), ".rtf");
  ASSERT_FALSE(files.empty());
  std::map<std::string, std::string> dumpsBySource;
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string name = f.filename().string();
    const std::string bytes = platform::readFile(f);
    platform::ReadOnlyMemoryStream in(bytes);
    TVoRTFDataCollectionBase doc;
    formats::TVoLoadReport report;
    ASSERT_NO_THROW(report = formats::loadDocument(doc, in, "", platform::utf8ToUtf16(name), registry));
    EXPECT_EQ(report.Format, "RTF");
    std::string& out = dumpsBySource[dump::corpusSource(name)];
    out += "=== " + name + "\n";
    if (const KnownFault* k = knownFault(name))
      out += "FIXME known fault, dump not compared: " + std::string(k->Reason) + "\n";
    else
      out += dump::dumpDocument(doc, report.Problems);
  }
  for (const auto& [source, text] : dumpsBySource)
    EXPECT_EQ(dump::compareWithGolden(text, fs::path("tests/wp/rtf/golden") / (source + ".txt")), "");
}

}  // namespace
}  // namespace folion::wp
