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
  EXPECT_EQ(dump::compareWithGolden("one\ntwo\nthree\n", g), "");
  const std::string diff = dump::compareWithGolden("one\nTWO\nthree\n", g);
  EXPECT_NE(diff.find("differs at line 2\n  expected: two\n  actual:   TWO"), std::string::npos) << diff;
  EXPECT_NE(dump::compareWithGolden("one\ntwo\n", g).find("line 3"), std::string::npos);
}

TEST_F(GoldenFileTest, MissingGoldenFailsUnlessRewritingIsAsked) {
  const auto g = dir / "sub" / "b.txt";
  EXPECT_NE(dump::compareWithGolden("x\n", g).find("is missing"), std::string::npos);
  setenv("FOLION_UPDATE_GOLDENS", "1", 1);
  EXPECT_EQ(dump::compareWithGolden("x\n", g), "");
  unsetenv("FOLION_UPDATE_GOLDENS");
  EXPECT_EQ(platform::readFile(g), "x\n");
  EXPECT_EQ(dump::compareWithGolden("x\n", g), "");
}

}  // namespace
}  // namespace folion::wp::test
