// Every corpus RTF against its reviewed canonical dump in tests/wp/rtf/golden/.
// FOLION_UPDATE_GOLDEN=1 writes the dumps afresh (review the diff before committing).

#include "wp/rtf/RtfReader.h"

#include "wp/dump/ParagraphDump.h"
#include "wp/dump/PropsDump.h"
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string loadedDump(const std::string& rtf) {
  TVoRTFProps props;
  props.Init();
  TVoRTFReader reader(props);
  TVoRTFLoadResult r = reader.Parse(rtf);
  std::string out = "== body\n" + dump::dumpParagraphs(r.Body.get(), props);
  static constexpr const char* kKinds[] = {"body", "header", "footer", "footnote", "?", "?", "textbox"};
  static constexpr const char* kRanges[] = {"all", "odd", "even", "first", "named"};
  for (const auto& b : r.Blocks) {
    out += std::string("== ") + kKinds[static_cast<int>(b.Kind)] + " " + kRanges[static_cast<int>(b.Range)];
    if (!b.Name.empty()) out += " " + platform::utf16ToUtf8(b.Name);
    if (b.Deleted) out += " deleted";
    out += "\n" + dump::dumpParagraphs(b.First.get(), props);
  }
  out += "== sections\n";
  for (const auto& s : r.Sections) {
    const auto& l = s.Layout;
    out += std::to_string(s.ID) + ": paper " + std::to_string(l.PaperWidth) + "x" + std::to_string(l.PaperHeight) +
           " margins " + std::to_string(l.MarginLeft) + "," + std::to_string(l.MarginTop) + "," +
           std::to_string(l.MarginRight) + "," + std::to_string(l.MarginBottom) + (l.Landscape ? " landscape" : "") +
           "\n";
  }
  out += "== variables\n";
  for (const auto& [n, v] : r.Variables) out += platform::utf16ToUtf8(n) + "=" + platform::utf16ToUtf8(v) + "\n";
  out += "== pictures\n";
  for (const auto& p : r.Pictures)
    out += platform::utf16ToUtf8(p.Kind) + " " + std::to_string(p.Data.size()) + (p.Broken ? " broken" : "") + "\n";
  out += "== status\n";
  for (const auto& [c, t] : r.Status) out += std::to_string(c) + " " + t + "\n";
  out += "== props\n" + dump::dumpProps(props);
  return out;
}

TEST(RtfGolden, CorpusDumpsAreStable) {
  const fs::path dir = "../shared/corpus/rtf";
  if (!fs::exists(dir)) GTEST_SKIP() << "no corpus";
  const fs::path goldenDir = "tests/wp/rtf/golden";
  const char* env = std::getenv("FOLION_UPDATE_GOLDEN");
  const bool update = env && std::string(env) == "1";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::string got = loadedDump(readAll(f));
    const fs::path golden = goldenDir / (f.stem().string() + ".txt");
    if (update) {
      fs::create_directories(goldenDir);
      std::ofstream(golden, std::ios::binary) << got;
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " missing: run with FOLION_UPDATE_GOLDEN=1";
    EXPECT_EQ(got, readAll(golden)) << f;
  }
}

}  // namespace
}  // namespace folion::wp
