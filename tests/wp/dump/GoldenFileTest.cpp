/*
 * Tests compareWithGolden, which returns an empty string when the text matches the golden file and
 * otherwise a message naming the first differing line and ending in a unified diff of the first
 * changed region. A missing golden file fails unless FOLION_UPDATE_GOLDENS is set, in which case
 * the file is written. The fixture gives each process its own temporary folder and clears that
 * variable before and after each test, so a value set in the shell cannot turn comparisons into
 * rewrites.
 */
#include "wp/dump/GoldenFile.h"

#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace folion::wp::test {
namespace {

class GoldenFileTest : public ::testing::Test {
protected:
  GoldenFileTest() {
    // The process id in the folder name keeps test processes running at the same time apart.
    dir = std::filesystem::temp_directory_path() / ("folion-golden-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    unsetenv("FOLION_UPDATE_GOLDENS");
  }
  ~GoldenFileTest() override {
    unsetenv("FOLION_UPDATE_GOLDENS");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(GoldenFileTest, NamesTheFirstDifferingLine) {
  const auto g = dir / "a.txt";
  platform::writeFileAtomic(g, "one\ntwo\nthree\n");
  // An empty result means the text matches.
  EXPECT_EQ(dump::compareWithGolden("one\ntwo\nthree\n", g), "");
  const std::string diff = dump::compareWithGolden("one\nTWO\nthree\n", g);
  EXPECT_NE(diff.find("differs at line 2\n  expected: two\n  actual:   TWO"), std::string::npos) << diff;
  EXPECT_NE(dump::compareWithGolden("one\ntwo\n", g).find("line 3"), std::string::npos);
}

// Each failure ends with the first region of differences as a unified diff.
TEST_F(GoldenFileTest, ShowsTheFirstDifferingRegionAsAUnifiedDiff) {
  struct Case {
    const char* name;
    const char* golden;
    const char* actual;
    const char* diff;
  };
  const Case cases[] = {
      {"change in the middle", "a\nb\nc\nd\ne\nf\ng\nh\n", "a\nb\nc\nX\ne\nf\ng\nh\n",
       "--- golden\n+++ actual\n@@ -1,7 +1,7 @@\n a\n b\n c\n-d\n+X\n e\n f\n g\n"},
      // Context starts three lines before the change; only the first region is shown.
      {"first of two regions", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "1\n2\n3\n4\n5\nfive\n6\n7\n8\n9\nten\n11\n12\n",
       "--- golden\n+++ actual\n@@ -3,6 +3,7 @@\n 3\n 4\n 5\n+five\n 6\n 7\n 8\n"},
      {"added lines at the end", "a\nb\n", "a\nb\nc\nd\n", "--- golden\n+++ actual\n@@ -1,2 +1,4 @@\n a\n b\n+c\n+d\n"},
      {"lines missing at the end", "a\nb\nc\n", "a\n", "--- golden\n+++ actual\n@@ -1,3 +1,1 @@\n a\n-b\n-c\n"},
      {"removed line", "a\nb\nc\nd\ne\n", "a\nc\nd\ne\n", "--- golden\n+++ actual\n@@ -1,5 +1,4 @@\n a\n-b\n c\n d\n e\n"},
      {"empty actual", "a\n", "", "--- golden\n+++ actual\n@@ -1,1 +0,0 @@\n-a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto g = dir / "d.txt";
    platform::writeFileAtomic(g, c.golden);
    const std::string failure = dump::compareWithGolden(c.actual, g);
    // Only the part from the diff header on is compared; the line report before it is checked in
    // the test above.
    const std::size_t at = failure.find("--- golden");
    ASSERT_NE(at, std::string::npos) << failure;
    EXPECT_EQ(failure.substr(at), c.diff);
  }
}

// All 100 lines differ, giving one region of 100 removed and 100 added lines.
TEST_F(GoldenFileTest, LongRegionsAreCut) {
  const auto g = dir / "long.txt";
  std::string golden, actual;
  for (int i = 0; i < 100; ++i) {
    golden += "g" + std::to_string(i) + "\n";
    actual += "a" + std::to_string(i) + "\n";
  }
  platform::writeFileAtomic(g, golden);
  const std::string failure = dump::compareWithGolden(actual, g);
  EXPECT_NE(failure.find("@@ -1,100 +1,100 @@\n"), std::string::npos) << failure;
  // 200 lines less the 160 cut leaves 40 shown.
  EXPECT_NE(failure.find("\n... 160 more lines of this region\n"), std::string::npos) << failure;
  EXPECT_LT(failure.size(), 1000u);
}

TEST_F(GoldenFileTest, MissingGoldenFailsUnlessRewritingIsAsked) {
  // The sub folder does not exist, and the rewrite must create it for the read below to work.
  const auto g = dir / "sub" / "b.txt";
  EXPECT_NE(dump::compareWithGolden("x\n", g).find("is missing"), std::string::npos);
  setenv("FOLION_UPDATE_GOLDENS", "1", 1);
  EXPECT_EQ(dump::compareWithGolden("x\n", g), "");
  // Clearing the variable first makes the last call a real comparison against the file just
  // written.
  unsetenv("FOLION_UPDATE_GOLDENS");
  EXPECT_EQ(platform::readFile(g), "x\n");
  EXPECT_EQ(dump::compareWithGolden("x\n", g), "");
}

}  // namespace
}  // namespace folion::wp::test
