// `folion dump` end to end: through the registry, the document and the dump, as a user runs it.

#include "cli/CliRun.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

namespace folion::cli {
namespace {

// Prepends the `dump` subcommand, copies stdout and stderr to the callers' strings and returns the
// exit code.
int runDump(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.begin(), "dump");
  const test::CliResult r = test::runCli(args);
  out = r.out;
  err = r.err;
  return r.code;
}

TEST(DumpCommand, PrintsTheDumpOfACorpusFile) {
  FOLION_REQUIRE_CORPUS("rtf/docsharp-Table_-_simple.rtf");
  const std::string table = folion::test::corpusPath("rtf/docsharp-Table_-_simple.rtf").string();
  std::string out, err;
  ASSERT_EQ(runDump({table}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("block Body OnAllPages\n")) << out;
  EXPECT_NE(out.find("\n  table "), std::string::npos) << out;
  EXPECT_NE(out.find("\nsections\n"), std::string::npos);
  EXPECT_NE(out.find("\nfonts\n"), std::string::npos);
  // A second run must print byte-identical output, so the dump is deterministic.
  std::string again;
  ASSERT_EQ(runDump({table}, again, err), 0);
  EXPECT_EQ(out, again);
}

TEST(DumpCommand, UnreadableInputGivesOneLineAndExitCode1) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A missing file is reported with its path as a prefix. An unknown format given with either
  // `--format` or `--from` reports that no reader class matches.
  const Case cases[] = {
      {{"no/such/file.rtf"}, "no/such/file.rtf: "},
      {{"CMakeLists.txt", "--format", "NOSUCHFORMAT"}, "No matching reader class"},
      {{"CMakeLists.txt", "--from", "NOSUCHFORMAT"}, "No matching reader class"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(runDump(c.args, out, err), 1) << c.args[0];
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The only newline is the last character, so the error is exactly one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_TRUE(out.empty());
  }
}

TEST(DumpCommand, WrongArgumentsGiveUsageExitCode2) {
  std::string out, err;
  // No file, two files, or an unknown option each give exit code 2. The misspelled `--text` also
  // gets a suggestion.
  EXPECT_EQ(runDump({}, out, err), 2);
  EXPECT_EQ(runDump({"a", "b"}, out, err), 2);
  EXPECT_EQ(runDump({"a", "--text"}, out, err), 2);
  EXPECT_NE(err.find("did you mean --text-only?"), std::string::npos) << err;
}

}  // namespace
}  // namespace folion::cli
