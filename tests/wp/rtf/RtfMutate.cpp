// Long mutation run over RTF files: rtf_mutate [--seeds N] FILE...
// Build it in the sanitizer tree; any crash or sanitizer report names the file and seed.
// rtf_mutate --text FILE prints the paragraph tree of a file instead.

#include "wp/rtf/RtfReader.h"

#include "RtfMutations.h"
#include "RtfTestUtil.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  std::uint32_t seeds = 200;
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--text" && i + 1 < argc) {
      std::ifstream in(argv[++i], std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      folion::wp::rtftest::Loaded l(s.str());
      std::printf("%s\n", l.tree().c_str());
      for (const auto& b : l.result.Blocks)
        std::printf("block %d: %s\n", static_cast<int>(b.Kind), folion::wp::rtftest::describeBlock(b).c_str());
      for (const auto& p : l.result.Problems) std::printf("problem: %s\n", p.describe().c_str());
      for (const auto& st : l.result.Status) std::printf("status %d: %s\n", st.first, st.second.c_str());
      continue;
    }
    if (arg == "--seeds" && i + 1 < argc) {
      seeds = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string data = s.str();
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
      folion::wp::TVoRTFProps props;
      // With style and numbering collections, so that style sheets and list tables are read too.
      folion::wp::TVoRTFNumberStyleCollection numbers(props);
      folion::wp::TVoRTFStyleCollection styles(props);
      props.SetNumStyles(&numbers);
      props.SetParStyles(&styles);
      props.Init();
      folion::wp::TVoRTFReader reader(props, &styles);
      try {
        (void)reader.Parse(folion::wp::rtftest::mutate(data, seed));
      } catch (const std::exception& e) {
        std::printf("%s seed %u: %s\n", arg.c_str(), seed, e.what());
        ++failures;
      }
    }
    std::printf("%s: %u mutants\n", arg.c_str(), seeds);
  }
  return failures == 0 ? 0 : 1;
}
