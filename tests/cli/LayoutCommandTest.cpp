// `folion layout` end to end: load, lay out, dump, as a user runs it.

#include "cli/commands/LayoutCommand.h"

#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace folion::cli {
namespace {

constexpr const char* kTable = "../shared/corpus/rtf/docsharp-Table_-_simple.rtf";

int runLayout(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::ostringstream o, e;
  const int rc = layoutCommand().run(args, o, e);
  out = o.str();
  err = e.str();
  return rc;
}

TEST(LayoutCommand, IsListedWithTheOtherCommands) {
  const auto& all = commands();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Command& c) { return c.name == "layout"; }));
}

TEST(LayoutCommand, PrintsTheGoldenLayoutOfACorpusFile) {
  std::string out, err;
  ASSERT_EQ(runLayout({kTable}, out, err), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
  // The box font by default: exactly what the layout golden of the file holds.
  const std::string golden = platform::readFile("tests/wp/layout/golden/docsharp.txt");
  const std::string head = "=== docsharp-Table_-_simple.rtf\n";
  const std::size_t at = golden.find(head);
  ASSERT_NE(at, std::string::npos);
  const std::size_t from = at + head.size();
  EXPECT_EQ(out, golden.substr(from, golden.find("\n=== ", from) + 1 - from));

  ASSERT_EQ(runLayout({"--ppi", "96", kTable}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("layout ppi=96 pages=1\n")) << out;
  EXPECT_NE(out.find(" 816x1056px "), std::string::npos) << out;

  ASSERT_EQ(runLayout({kTable, "--real-fonts", "--ppi=600"}, out, err), 0) << err;
  EXPECT_TRUE(out.starts_with("layout ppi=600 pages=")) << out;
  EXPECT_NE(out.find(" cell "), std::string::npos) << out;
}

TEST(LayoutCommand, UnreadableInputGivesOneLineAndExitCode1) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"no/such/file.rtf"}, "folion layout: no/such/file.rtf: "},
      {{"CMakeLists.txt", "--format", "NOSUCHFORMAT"}, "No matching reader class"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(runLayout(c.args, out, err), 1) << c.args[0];
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_TRUE(out.empty());
  }
}

TEST(LayoutCommand, WrongArgumentsGiveExitCode2) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {kTable, kTable},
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
