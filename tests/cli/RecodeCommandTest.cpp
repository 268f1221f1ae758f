#include "cli/CommandLine.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace folion;

namespace {

struct RecodeResult {
  int code;
  std::string out, err;
};

RecodeResult recode(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::recodeCommand().run(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(RecodeCommand, ConvertsTheShippedSample) {
  const auto target = std::filesystem::temp_directory_path() / ("folion-recode-" + std::to_string(::getpid()));
  const auto r = recode({"samples/welcome-1252.txt", target.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(platform::readFile(target), "Grüße aus Folion – “Dokumente” für 20 €.\n");

  // Back to Shift-JIS: none of "üß–“”€" exist there except via best fit, so it reports loss.
  const auto back = recode({"--from", "utf-8", "--to", "932", target.string(), target.string()});
  EXPECT_EQ(back.code, 0);
  EXPECT_NE(back.err.find("became \"?\""), std::string::npos);
  std::filesystem::remove(target);
}

TEST(RecodeCommand, BadArgumentsGiveUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"only-one"}, "expected an input and an output file"},
      {{"--from", "abc", "a", "b"}, "a code page is a number"},
      {{"--to", "12345", "a", "b"}, "unknown code page 12345"},
      {{"a", "b", "--from"}, "needs a value"},
  };
  for (const auto& c : cases) {
    const auto r = recode(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
