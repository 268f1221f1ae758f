// The folion command line through the entry the program uses: help, option errors with their
// suggestions, "--" and "-", exit codes, output folders, colliding outputs and load warnings.

#include "cli/CliRun.h"
#include "cli/Command.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace folion::cli::test {
namespace {

namespace fs = std::filesystem;

// Fixture paths are relative, so the tests need the working directory these paths resolve from.
const std::string kLetter = "tests/cli/fixtures/letter.rtf";
const std::string kBox = "tests/cli/fixtures/box.emf";
// The reader repairs the unknown code page and says so.
const std::string kRepairedRtf = "{\\rtf1\\ansi\\ansicpg9999 Repaired text.\\par}";

class ScratchFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart; remove_all clears anything left by an
    // earlier crashed run.
    FDir = fs::temp_directory_path() /
           ("folion-cli-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string path(const std::string& name) const { return (FDir / name).string(); }
  fs::path FDir;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, HelpForTheToolAndEveryCommand) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool onOut;  // else on stderr
    std::vector<std::string> says;
  };
  // Running with no arguments prints usage on stderr and exits 2; asking for help prints it on
  // stdout and exits 0.
  std::vector<Case> cases = {
      {{}, 2, false, {"Usage: folion <command>", "convert", "formats", "Exit codes:", "3  the engine library"}},
      {{"--help"}, 0, true, {"Usage: folion <command>", "Exit codes:"}},
      {{"help"}, 0, true, {"Usage: folion <command>", "recode"}},
      {{"help", "convert"}, 0, true, {"folion convert", "--dpi N", "-o,--output", "Exit codes:"}},
      {{"--version"}, 0, true, {"folion "}},
  };
  // Adds a case for each registered command, so a new command is checked without editing this
  // list.
  for (const Command& c : commands())
    cases.push_back({{c.name, "--help"}, 0, true, {"folion " + c.name, "-q,--quiet", "-v,--verbose", "Exit codes:"}});
  for (const Case& c : cases) {
    const CliResult r = runCli(c.args);
    EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args);
    for (const std::string& s : c.says) EXPECT_TRUE(has(c.onOut ? r.out : r.err, s)) << s << " in\n" << r.out << r.err;
  }
  // Older spellings work but are not shown.
  const CliResult convertHelp = runCli({"convert", "--help"});
  EXPECT_FALSE(has(convertHelp.out, "--resolution")) << convertHelp.out;
  EXPECT_FALSE(has(runCli({"layout", "-h"}).out, "--ppi"));
  EXPECT_FALSE(has(runCli({"dump", "-h"}).out, "--format"));
}

TEST(CommandLine, UnknownNamesAreRefusedWithTheNameMeant) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Each refusal exits with kExitUsage and writes nothing to stdout. The --zzzzzzzz case expects
  // the newline straight after the name, meaning no suggestion is offered.
  const Case cases[] = {
      {{"layout", kLetter, "--real"}, "folion layout: unknown option --real; did you mean --real-fonts?"},
      {{"convert", kBox, "--titel", "T", "-o", "x.pdf"}, "unknown option --titel; did you mean --title?"},
      {{"dump", "--form=RTF", kLetter}, "unknown option --form; did you mean --from?"},
      {{"render", kBox, "-o", "x.txt", "--dip", "72"}, "unknown option --dip; did you mean --dpi?"},
      {{"recode", "a", "-o", "b", "--quite"}, "unknown option --quite; did you mean --quiet?"},
      {{"dump", kLetter, "--zzzzzzzz"}, "unknown option --zzzzzzzz\n"},
      {{"recod", "a"}, "folion: unknown command \"recod\"; did you mean recode?"},
      {{"--verison"}, "folion: unknown option --verison; did you mean --version?"},
      {{"help", "nosuch"}, "unknown command \"nosuch\""},
      {{"recode", "a", "-o", "b", "--from"}, "option --from needs a value"},
      {{"layout", kLetter, "--dpi"}, "option --dpi needs a value"},
  };
  for (const Case& c : cases) {
    const CliResult r = runCli(c.args);
    EXPECT_EQ(r.code, kExitUsage) << c.says;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(CommandLine, DoubleDashEndsOptionsAndDashIsStandardInput) {
  // After "--" a name that looks like an option is a file.
  CliResult r = runCli({"dump", "--", "--text-only"});
  EXPECT_EQ(r.code, kExitDocumentFailed);
  EXPECT_TRUE(has(r.err, "folion dump: --text-only: ")) << r.err;

  const std::string letter = platform::readFile(kLetter);
  r = runCli({"dump", "--text-only", "-"}, letter);
  ASSERT_EQ(r.code, 0) << r.err;
  // Standard input must give exactly the output of the same file named on the command line.
  EXPECT_EQ(r.out, runCli({"dump", kLetter, "--text-only"}).out);
  EXPECT_TRUE(has(r.out, "Folion fixture letter.")) << r.out;

  r = runCli({"layout", "-"}, letter);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, runCli({"layout", kLetter}).out);

  // The literal is split so that the hex escape does not take the following "e" as one more digit.
  r = runCli({"recode", "--from", "1252", "-", "-o", "-"}, "Gr\xFC\xDF" "e");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Grüße");

  r = runCli({"render", "-", "-o", "-"}, platform::readFile(kBox));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.out, "RECT 10 10 60 30\n")) << r.out;  // the trace of the one rectangle
}

class CommandOutput : public ScratchFolder {};

TEST_F(CommandOutput, MissingFoldersAreCreated) {
  // This run leaves out.txt as a file, which the failing case at the end needs.
  ASSERT_EQ(runCli({"recode", "samples/welcome-1252.txt", "-o", path("a/b/out.txt")}).code, 0);
  EXPECT_TRUE(fs::exists(path("a/b/out.txt")));
  const CliResult r = runCli({"render", kBox, "-o", path("c/box.png"), "--trace", path("d/box.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_GT(fs::file_size(path("c/box.png")), 0u);
  EXPECT_TRUE(has(platform::readFile(path("d/box.txt")), "RECT 10 10 60 30\n"));
  // A folder cannot be made inside a file.
  const CliResult bad = runCli({"recode", "samples/welcome-1252.txt", "-o", path("a/b/out.txt/x.txt")});
  EXPECT_EQ(bad.code, kExitDocumentFailed);
  EXPECT_TRUE(has(bad.err, "cannot create the folder")) << bad.err;
}

TEST_F(CommandOutput, CollidingOutputsAreRefusedBeforeAnyWork) {
  fs::create_directories(path("a"));
  fs::create_directories(path("b"));
  fs::copy_file(kLetter, path("a/x.rtf"));
  fs::copy_file(kBox, path("b/x.emf"));
  // a/x.rtf and b/x.emf both map to out/x.pdf, while letter.rtf maps to its own name. The engine
  // path does not exist, so success here depends on refusing before the engine is touched.
  const CliResult r = runCli({"convert", path("a/x.rtf"), path("b/x.emf"), kLetter, "-o", path("out/"),
                              "--engine", path("no-engine.so")});
  EXPECT_EQ(r.code, kExitUsage);
  EXPECT_TRUE(has(r.err, "would write the same file")) << r.err;
  EXPECT_TRUE(has(r.err, path("out/x.pdf") + " <- " + path("a/x.rtf") + " " + path("b/x.emf"))) << r.err;
  EXPECT_FALSE(has(r.err, "letter")) << r.err;  // only the collision is listed
  // No output folder may exist, showing that nothing was created before the refusal.
  EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(CommandOutput, ArgumentsThatCannotWorkAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {{"convert", kLetter, "-o", path("x.docx"), "--to", "docx"}, kExitUsage, "no writer for docx"},
      {{"convert", kLetter, kBox, "-o", "-"}, kExitUsage, "-o - (standard output) takes one input"},
      {{"convert", "-", "-", "-o", path("out/")}, kExitUsage, "standard input (\"-\") can be read once"},
      {{"render", kBox, "-o", path("x.bmp")}, kExitUsage, "the output must end in .png"},
      {{"render", kBox, "-o", "-", "--to", "gif"}, kExitUsage, "no writer for gif"},
      {{"render", kLetter, "-o", path("letter.png")}, kExitUsage, "a document renders only as its trace"},
      {{"formats", "extra"}, kExitUsage, "takes no arguments"},
  };
  for (const Case& c : cases) {
    const CliResult r = runCli(c.args);
    EXPECT_EQ(r.code, c.code) << c.says;
    EXPECT_TRUE(has(r.err, c.says)) << r.err;
  }
  // Every case is refused before writing, so the scratch folder stays empty.
  EXPECT_TRUE(fs::is_empty(FDir));
}

TEST_F(CommandOutput, LoadWarningsQuietAndFailOnWarnings) {
  platform::writeFileAtomic(path("repaired.rtf"), kRepairedRtf);
  const std::string warning = "folion: warning: " + path("repaired.rtf") + ": byte 24: code page 9999 read as 1252\n";
  struct Case {
    std::vector<std::string> options;
    int code;
    bool warns;
    bool fails;
  };
  // -q hides the warning, and --fail-on-warnings turns it into exit 1 with no output on stdout.
  const Case cases[] = {
      {{}, 0, true, false},
      {{"-q"}, 0, false, false},
      {{"--fail-on-warnings"}, 1, true, true},
      {{"--fail-on-warnings", "-q"}, 1, false, true},
  };
  // dump and layout must treat warnings the same way.
  for (const std::string command : {"dump", "layout"}) {
    for (const Case& c : cases) {
      std::vector<std::string> args = {command, path("repaired.rtf")};
      args.insert(args.end(), c.options.begin(), c.options.end());
      const CliResult r = runCli(args);
      const std::string what = command + " " + ::testing::PrintToString(c.options);
      EXPECT_EQ(r.code, c.code) << what << r.err;
      EXPECT_EQ(has(r.err, warning), c.warns) << what << r.err;
      EXPECT_EQ(has(r.err, "--fail-on-warnings is given"), c.fails) << what << r.err;
      EXPECT_EQ(r.out.empty(), c.fails) << what;
    }
  }
  // A file the reader takes as it is gives no warning.
  const CliResult clean = runCli({"dump", kLetter, "--fail-on-warnings"});
  EXPECT_EQ(clean.code, 0);
  EXPECT_TRUE(clean.err.empty()) << clean.err;
}

TEST_F(CommandOutput, DumpShowsProblemsAndRenderTracesDocumentPages) {
  platform::writeFileAtomic(path("repaired.rtf"), kRepairedRtf);
  // -q silences stderr only; the problems still appear in the dump itself.
  const CliResult dump = runCli({"dump", path("repaired.rtf"), "-q"});
  ASSERT_EQ(dump.code, 0) << dump.err;
  EXPECT_TRUE(has(dump.out, "problems")) << dump.out;
  EXPECT_TRUE(has(dump.out, "code page 9999 read as 1252")) << dump.out;

  // The trace of every page, the same text to a file and to standard output.
  const CliResult file = runCli({"render", kLetter, "-o", path("t/letter.txt")});
  ASSERT_EQ(file.code, 0) << file.err;
  const std::string trace = platform::readFile(path("t/letter.txt"));
  EXPECT_TRUE(has(trace, "page 1")) << trace.substr(0, 400);
  EXPECT_TRUE(has(trace, "Folion")) << trace.substr(0, 2000);
  EXPECT_FALSE(has(trace, "error:")) << trace;
  const CliResult out = runCli({"render", kLetter, "-o", "-"});
  ASSERT_EQ(out.code, 0) << out.err;
  // The trace written to standard output must match the file byte for byte.
  EXPECT_EQ(out.out, trace);
}

TEST(CommandLine, FormatsListsTheRegistry) {
  const CliResult r = runCli({"formats"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "readers:\n  RTF (also DOC)  class TVoRTFReader, recognised by content\nwriters:\n  (none registered)\n");
  // The commands read with the registry they are given.
  const wp::TQuilletBasicEnviroment empty;
  // The empty registry has no reader, so loading fails as a document error rather than a usage
  // error.
  const CliResult none = runCli({"dump", kLetter}, {}, false, empty);
  EXPECT_EQ(none.code, kExitDocumentFailed);
  EXPECT_EQ(runCli({"formats"}, {}, false, empty).out, "readers:\n  (none registered)\nwriters:\n  (none registered)\n");
}

TEST(CommandLine, ClosestNameAllowsAThirdOfTheWordWrong) {
  const std::vector<std::string> names = {"--title", "--author", "--dpi", "--real-fonts"};
  struct Case {
    const char* word;
    const char* meant;
  };
  // Close misspellings map to the name meant; "--x", "--colour" and the empty word have no
  // suggestion.
  const Case cases[] = {
      {"--titel", "--title"}, {"--autor", "--author"}, {"--dp", "--dpi"}, {"--real", "--real-fonts"},
      {"--dip", "--dpi"},     {"--x", ""},             {"--colour", ""}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(closestName(c.word, names), c.meant) << c.word;
}

}  // namespace
}  // namespace folion::cli::test
