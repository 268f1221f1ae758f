/*
 * Runs the recode subcommand through the in-process CLI runner. It checks the exit code, the
 * written bytes, the summary line and the loss report for a real conversion, and checks the usage
 * message for each malformed argument list.
 */
#include "cli/CliRun.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace folion;

namespace {

// Puts the subcommand name in front, so callers pass only what follows it; args is taken by value,
// so the caller's vector is not changed.
cli::test::CliResult recode(std::vector<std::string> args) {
  args.insert(args.begin(), "recode");
  return cli::test::runCli(args);
}

TEST(RecodeCommand, ConvertsTheShippedSample) {
  // The process id in the name keeps two test processes from writing the same output file.
  const auto target = std::filesystem::temp_directory_path() / ("folion-recode-" + std::to_string(::getpid()));
  const auto r = recode({"samples/welcome-1252.txt", "-o", target.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(platform::readFile(target), "Grüße aus Folion – “Dokumente” für 20 €.\n");
  // The summary counts characters, not bytes: the sample line has 41 characters counting the final
  // newline, though its UTF-8 form is longer.
  EXPECT_EQ(r.out, "samples/welcome-1252.txt (code page 1252) -> " + target.string() + " (code page 65001), 41 characters\n");
  // The older form names the output as a second argument.
  std::filesystem::remove(target);
  // The file is removed first, so this check proves the two-argument form wrote it and not the
  // earlier run.
  ASSERT_EQ(recode({"samples/welcome-1252.txt", target.string()}).code, 0);
  EXPECT_EQ(platform::readFile(target), "Grüße aus Folion – “Dokumente” für 20 €.\n");

  // Back to Shift-JIS: none of "üß–“”€" exist there except via best fit, so it reports loss.
  const auto back = recode({"--from", "utf-8", "--to", "932", target.string(), "-o", target.string()});
  // Input and output are the same path here, and lost characters do not change the exit code; the
  // loss only shows on stderr.
  EXPECT_EQ(back.code, 0);
  EXPECT_NE(back.err.find("became \"?\""), std::string::npos);
  std::filesystem::remove(target);
}

TEST(RecodeCommand, BadArgumentsGiveUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Every case must exit with 2 and print the given substring; -o mixed with two positional files
  // is rejected, as is an option left without its value at the end.
  const Case cases[] = {
      {{"only-one"}, "expected an input and an output file"},
      {{"a", "b", "-o", "c"}, "expected an input and an output file"},
      {{"--from", "abc", "a", "-o", "b"}, "a code page is a number"},
      {{"--to", "12345", "a", "-o", "b"}, "unknown code page 12345"},
      {{"--from", "abc", "a", "b"}, "a code page is a number"},
      {{"a", "b", "--from"}, "needs a value"},
      {{"a", "-o"}, "needs a value"},
  };
  for (const auto& c : cases) {
    const auto r = recode(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
