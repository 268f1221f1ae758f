// `folion layout` end to end: load, lay out, dump, as a user runs it.

#include "cli/CliRun.h"
#include "cli/Command.h"

#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace folion::cli {
namespace {

const std::string kTable = folion::test::corpusPath("rtf/docsharp-Table_-_simple.rtf").string();
const std::string kLetter = "tests/cli/fixtures/letter.rtf";

// Puts "layout" in front of the arguments so each case lists only what follows the command name.
int runLayout(std::vector<std::string> args, std::string& out, std::string& err) {
  args.insert(args.begin(), "layout");
  const test::CliResult r = test::runCli(args);
  out = r.out;
  err = r.err;
  return r.code;
}

TEST(LayoutCommand, IsListedWithTheOtherCommands) {
  const auto& all = commands();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Command& c) { return c.name == "layout"; }));
}

TEST(LayoutCommand, PrintsTheGoldenLayoutOfACorpusFile) {
  FOLION_REQUIRE_CORPUS("rtf/docsharp-Table_-_simple.rtf");
  std::string out, err;
  ASSERT_EQ(runLayout({kTable}, out, err), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
  // The box font by default: exactly what the layout golden of the file holds.
  const std::string golden = platform::readFile("tests/wp/layout/golden/docsharp.txt");
  const std::string head = "=== docsharp-Table_-_simple.rtf\n";
  // The section of the golden file for this document begins after its header line.
  const std::size_t at = golden.find(head);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + head.size();
  // The slice runs up to and including the newline before the next header. When this is the last
  // section, find returns npos, npos + 1 wraps to 0, and the length clamps to the rest of the
  // file.
  EXPECT_EQ(out, golden.substr(from, golden.find("\n=== ", from) + 1 - from));

  ASSERT_EQ(runLayout({"--ppi", "96", kTable}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("layout ppi=96 pages=1\n")) << out;
  // At 96 ppi a page of 8.5 by 11 inches is 816 by 1056 pixels.
  EXPECT_NE(out.find(" 816x1056px "), std::string::npos) << out;

  ASSERT_EQ(runLayout({kTable, "--real-fonts", "--ppi=600"}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("layout ppi=600 pages=")) << out;
  EXPECT_NE(out.find(" cell "), std::string::npos) << out;

  // --dpi is the name every command uses; --ppi stays for scripts.
  std::string byDpi;
  ASSERT_EQ(runLayout({"--dpi", "96", kTable}, byDpi, err), 0) << err;
  ASSERT_EQ(runLayout({"--ppi", "96", kTable}, out, err), 0) << err;
  // --dpi and --ppi must give identical output.
  EXPECT_EQ(byDpi, out);
}

TEST(LayoutCommand, LaysOutTheFixtureWithoutTheCorpus) {
  std::string out, err;
  ASSERT_EQ(runLayout({"--dpi", "96", kLetter}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("layout ppi=96 pages=1\n")) << out;
  // A4, 210 by 297 mm, at 96 ppi rounds down to 793 by 1122 pixels.
  EXPECT_NE(out.find(" 793x1122px "), std::string::npos) << out;  // A4, as the file says
  EXPECT_TRUE(err.empty()) << err;
}

TEST(LayoutCommand, UnreadableInputGivesOneLineAndExitCode1) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"no/such/file.rtf"}, "folion layout: no/such/file.rtf: "},
      {{"CMakeLists.txt", "--format", "NOSUCHFORMAT"}, "No matching reader class"},
      {{"CMakeLists.txt", "--from", "NOSUCHFORMAT"}, "No matching reader class"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(runLayout(c.args, out, err), 1) << c.args[0];
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The only newline is the last character, so the whole failure fits on one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_TRUE(out.empty());
  }
}

TEST(LayoutCommand, WrongArgumentsGiveExitCode2) {
  // In order: no input, two inputs, a zero value, a missing value, zero, above the 4800 limit, a
  // negative value, a trailing unit, an empty value, and a bare prefix of an option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {kTable, kTable},
      {kTable, "--dpi", "0"},
      {kTable, "--ppi"},
      {kTable, "--ppi", "0"},
      {kTable, "--ppi", "4801"},
      {kTable, "--ppi", "-96"},
      {kTable, "--ppi", "96dpi"},
      {kTable, "--ppi", ""},
      {kTable, "--real"},
  };
  for (const auto& args : cases) {
    std::string out, err;
    EXPECT_EQ(runLayout(args, out, err), 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(err.starts_with("folion layout: ")) << err;
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace folion::cli
