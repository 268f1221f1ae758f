// Corpus files load, and hostile or mangled input never crashes, hangs or trips a sanitizer.

#include "wp/rtf/RtfReader.h"

#include "RtfTestUtil.h"
#include "RtfMutations.h"
#include "platform/io/ByteStream.h"

#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;

// Collects the corpus's .rtf files and returns an empty list when the directory is missing, so
// each caller decides whether that fails. The list is sorted because directory_iterator gives no
// fixed order, and MutatedCorpusFiles picks its first six files from this order.
std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  const fs::path dir = folion::test::corpusPath("rtf");
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Reads in binary mode so that line ends and high bytes reach the parser exactly as stored.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks only the NextPar chain from p. A null head counts as 0.
std::size_t parCount(const TParagraph* p) {
  std::size_t n = 0;
  for (; p; p = p->NextPar()) ++n;
  return n;
}

// Every corpus file must give a non-null Body with at least one top-level paragraph. SCOPED_TRACE
// names the file that failed.
TEST(RtfCorpus, EveryFileLoads) {
  FOLION_REQUIRE_CORPUS("rtf");
  const auto files = corpusFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string data = readAll(f);
    rtftest::Loaded l(data);
    ASSERT_NE(l.result.Body, nullptr);
    EXPECT_GE(parCount(l.result.Body.get()), 1u);
  }
}

// Each fragment is a raw UTF-8 byte sequence that must occur somewhere in the file's text after
// conversion.
TEST(RtfCorpus, KnownTextIsRead) {
  struct Case {
    const char* file;
    const char* fragment;
  } cases[] = {
      {"pandoc-accent.rtf", "\xC3"},
      {"rpk-testJapaneseJisEncodingTwoFonts.rtf", "\xE4\xB8\xAD"},
      {"rpk-testUnicode.rtf", "\xE2\x80"},
  };
  FOLION_REQUIRE_CORPUS("rtf");
  for (const auto& c : cases) {
    const fs::path p = folion::test::corpusPath("rtf") / c.file;
    ASSERT_TRUE(fs::exists(p)) << c.file;
    rtftest::Loaded l(readAll(p));
    std::string all;
    // Joins each paragraph's text, with u'\n' passed to GetAllText, and converts it to UTF-8. A
    // plain byte search can then find the fragment, even across paragraphs.
    for (const TParagraph* q = l.result.Body.get(); q; q = q->NextPar()) all += platform::utf16ToUtf8(q->GetAllText(u'\n'));
    EXPECT_NE(all.find(c.fragment), std::string::npos) << c.file;
  }
}

TEST(RtfRobustness, PathologicalInputs) {
  // Nests 100000 groups around one letter, 200009 bytes in all. A reader that recursed once per
  // group could exhaust the stack.
  const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  // Opens 100000 groups and never closes them, so the parse ends at end of input with every group
  // still open.
  const std::string unbalanced = "{\\rtf1 " + std::string(100000, '{') + "x";
  const std::string longWord = "{\\rtf1 \\" + std::string(70, 'a') + "1 x}";
  // Declares 400 cell boundaries, at 10, 20, … 4000, then fills 400 cells before ending the row.
  const std::string manyCells = [] {
    std::string s = "{\\rtf1 \\trowd";
    for (int i = 1; i <= 400; ++i) s += "\\cellx" + std::to_string(i * 10);
    s += "\\pard\\intbl";
    for (int i = 0; i < 400; ++i) s += "c\\cell ";
    return s + "\\row}";
  }();
  // The last input is built with an explicit length of 12, so the embedded NUL byte stays in the
  // string instead of ending it.
  const std::vector<std::string> inputs = {
      deep,
      unbalanced,
      longWord,
      manyCells,
      "{\\rtf1 \\pard\\intbl\\itap999999 x\\nestcell\\nestrow y}",
      "{\\rtf1 {\\pict\\pngblip\\bin999999999 abc}}",
      "{\\rtf1 \\f-1 x\\f99999999 y\\cf-5 z\\s-3 w\\ls99999\\ilvl-1\\li99999999999999999 v}",
      "{\\rtf1 {\\pict\\pngblip 0102",
      "{\\rtf1 \\bin-5 abc}",
      "{\\rtf1 {\\field{\\field{\\field{\\*\\fldinst PAGE",
      "{\\rtf1 {\\header {\\header {\\footnote {\\footnote x}}}}}",
      "{\\rtf1 \\row\\row\\nestrow\\cell\\nestcell\\trowd\\cell\\row}",
      "{\\rtf1 \\u-99999999\\u99999999\\uc99999999\\u65 x}",
      "{\\rtf1 {\\fonttbl{\\f99999 X;}{\\f-3 Y;}{\\f0\\fcharset999 Z;}}\\f0 a}",
      "{\\rtf1 \\ansicpg932\\'82}",
      std::string("{\\rtf1 a\0b}", 12),
  };
  // A fresh props object and reader for each input keep state left by one input from reaching the
  // next.
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.substr(0, 80));
    TVoRTFProps props;
    props.Init();
    TVoRTFReader reader(props);
    // Even truncated or out-of-range input must return a non-null Body without throwing.
    EXPECT_NO_THROW({
      auto r = reader.Parse(in);
      EXPECT_NE(r.Body, nullptr);
    });
  }
}

// The group depth here, 20000, is past the cap. "x" must land in the bold group, and "y" must come
// after all 20000 groups close. Text "xy" together with a reported problem shows the excess groups
// were counted and not dropped.
TEST(RtfRobustness, DeepGroupsAreCountedPastTheCap) {
  // Groups past the cap are counted, so the text after them is still in the right group.
  const std::string in = "{\\rtf1 " + std::string(20000, '{') + "\\b x" + std::string(20000, '}') + "y}";
  rtftest::Loaded l(in);
  EXPECT_EQ(rtftest::parText(l.first()), "xy");
  EXPECT_FALSE(l.result.Problems.empty());
}

TEST(RtfRobustness, MutatedCorpusFiles) {
  FOLION_REQUIRE_CORPUS("rtf");
  auto files = corpusFiles();
  ASSERT_FALSE(files.empty());
  // A few small files under every mutation kind; tests/wp/rtf/mutate.sh runs the long version.
  std::vector<fs::path> chosen;
  // At most six files under 20000 bytes, taken in sorted order. With 12 seeds each, this makes at
  // most 72 parses.
  for (const auto& f : files)
    if (fs::file_size(f) < 20000 && chosen.size() < 6) chosen.push_back(f);
  for (const auto& f : chosen) {
    const std::string data = readAll(f);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      const std::string m = rtftest::mutate(data, seed);
      SCOPED_TRACE(f.string() + " seed " + std::to_string(seed));
      TVoRTFProps props;
      props.Init();
      TVoRTFReader reader(props);
      // Only the absence of an exception is checked. A mutant may legitimately produce any tree.
      EXPECT_NO_THROW((void)reader.Parse(m));
    }
  }
}

}  // namespace
}  // namespace folion::wp
