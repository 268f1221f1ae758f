// folion convert through its command function: the roads from metafile and document files to PDF
// files, the options that reach the engine, and what happens to bad input.

#include "EngineTestSupport.h"

#include "cli/CliRun.h"
#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

namespace folion::convello::test {
namespace {

// Fixture that runs the convert subcommand and always appends the Unicode engine library with
// --engine. It keeps the last run's stdout and stderr in out and err for the assertions.
class ConvertCommandTest : public EngineTest {
protected:
  // input is fed to standard input, and terminal makes the runner act as on a terminal. Returns
  // the exit code, and each call overwrites out and err.
  int convert(std::vector<std::string> args, const std::string& input = {}, bool terminal = false) {
    args.insert(args.begin(), "convert");
    args.push_back("--engine");
    args.push_back(unicodeLibrary());
    const cli::test::CliResult r = cli::test::runCli(args, input, terminal);
    out = r.out;
    err = r.err;
    return r.code;
  }
  std::string out, err;
};

// kBox and kLetter are fixtures in the tree; the other three paths come from the test corpus
// through corpusPath.
const std::string kBox = "tests/cli/fixtures/box.emf";
const std::string kLetter = "tests/cli/fixtures/letter.rtf";
const std::string kGood = folion::test::corpusPath("emf/emf2svg-test-003.emf").string();
const std::string kGood2 = folion::test::corpusPath("emf/emf2svg-test-004.emf").string();
const std::string kCorrupted = folion::test::corpusPath("emf-corrupted/emf2svg-bad_corrupted_2014-12-02-215428.emf").string();

TEST_F(ConvertCommandTest, OneMetafileWithDocumentOptions) {
  FOLION_REQUIRE_CORPUS("emf");
  // The non-ASCII title must come back unchanged from the Info dictionary, and fullscreen must
  // become the /FullScreen name.
  ASSERT_EQ(convert({kGood, "-o", path("one.pdf"), "--title", "T\u00edtulo", "--page-mode", "fullscreen", "-v"}), 0)
      << err;
  const PdfFacts f = readPdf(path("one.pdf"));
  EXPECT_EQ(f.pages, 1);
  EXPECT_EQ(f.title, "T\u00edtulo");
  EXPECT_EQ(f.pageMode, "/FullScreen");
  EXPECT_NE(out.find(": AfterStartPage : 1"), std::string::npos) << out;  // -v prints named engine messages
}

TEST_F(ConvertCommandTest, BatchWithWorkersReportsEachFailureAndKeepsTheRest) {
  FOLION_REQUIRE_CORPUS("emf-corrupted");
  // Four inputs go to one folder with two workers: a valid file, a corrupted one, another valid
  // one and a missing one. Exit code 1 marks the failures, yet both valid inputs still get PDFs
  // named after their stems.
  EXPECT_EQ(convert({kGood, kCorrupted, kGood2, folion::test::corpusPath("emf/none.emf").string(), "-o", FDir.string(), "-j", "2"}), 1);
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-003.pdf")));
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-004.pdf")));
  // A failed input leaves no partial PDF behind.
  EXPECT_FALSE(std::filesystem::exists(path("emf2svg-bad_corrupted_2014-12-02-215428.pdf")));
  EXPECT_FALSE(std::filesystem::exists(path("none.pdf")));
  const std::string e = err;
  EXPECT_NE(e.find(kCorrupted + ": not an enhanced metafile"), std::string::npos) << e;
  EXPECT_NE(e.find("none.emf"), std::string::npos) << e;
}

// Documents take the document road in the same batch as metafiles; a file no reader takes fails
// alone and leaves no PDF behind.
TEST_F(ConvertCommandTest, DocumentsAndMetafilesInOneBatch) {
  FOLION_REQUIRE_CORPUS("rtf/striprtf-big-with-table.rtf");
  FOLION_REQUIRE_CORPUS("emf");
  const std::string rtf = folion::test::corpusPath("rtf/striprtf-big-with-table.rtf").string();
  // The length 14 is passed so the string takes exactly the two control bytes plus the 12
  // characters after them.
  platform::writeFileAtomic(path("junk.bin"), std::string("\x01\x02 no document", 14));
  EXPECT_EQ(convert({rtf, kGood, path("junk.bin"), "-o", FDir.string(), "-j", "2", "--resolution", "300"}), 1);
  const PdfFacts f = readPdf(path("striprtf-big-with-table.pdf"));
  EXPECT_GT(f.pages, 1);
  EXPECT_NEAR(f.pageSizes[0].first, 595.2, 0.5);  // A4, as the file says
  EXPECT_NE(pdfText(path("striprtf-big-with-table.pdf")).find("THIS IS A MUCH BIGGER FILE"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-003.pdf")));
  EXPECT_FALSE(std::filesystem::exists(path("junk.pdf")));
  EXPECT_NE(err.find("junk.bin"), std::string::npos) << err;
  // --resolution 10 and --dpi 10 both fail with the --dpi message, so both spellings go through
  // one range check; 300 above passes it.
  EXPECT_EQ(convert({rtf, "-o", path("x.pdf"), "--resolution", "10"}), 2);
  EXPECT_NE(err.find("--dpi takes"), std::string::npos);
  EXPECT_EQ(convert({rtf, "-o", path("x.pdf"), "--dpi", "10"}), 2);
  EXPECT_NE(err.find("--dpi takes"), std::string::npos);
}

TEST_F(ConvertCommandTest, EncryptedOutputNeedsItsPassword) {
  ASSERT_EQ(convert({kBox, "-o", path("s.pdf"), "--user-password", "pw", "--permissions", "5"}), 0) << err;
  // pdfinfo exits non-zero when it cannot open the file without the user password; with the
  // password, its permission line must match what --permissions 5 is tied to here.
  EXPECT_NE(runTool("pdfinfo " + shellQuote(path("s.pdf"))).status, 0);
  const ToolResult r = runTool("pdfinfo -upw pw " + shellQuote(path("s.pdf")));
  EXPECT_NE(r.output.find("print:yes copy:yes change:no"), std::string::npos) << r.output;
}

TEST_F(ConvertCommandTest, ProblemsGiveClearMessagesAndExitCodes) {
  // A plain file named file makes file/x.pdf impossible, so creating the folder fails with exit
  // code 1, not the usage code 2.
  platform::writeFileAtomic(path("file"), "not a folder");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Argument problems exit 2 and the one runtime failure exits 1; two inputs need -o to name a
  // folder, and -j 0 is not a valid worker count.
  const std::vector<Case> cases = {
      {{kBox}, 2, "expected IN... -o OUT"},
      {{kBox, "-o", path("x.pdf"), "--page-mode", "sideways"}, 2, "--page-mode takes"},
      {{kBox, "-o", path("x.pdf"), "-j", "0"}, 2, "-j takes"},
      {{kBox, kLetter, "-o", path("x.pdf")}, 2, "-o must name a folder"},
      {{kBox, "-o", path("file/x.pdf")}, 1, "cannot create the folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.args), c.code) << c.says;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
  // The engine library missing is the environment's fault: exit code 3.
  const cli::test::CliResult r =
      cli::test::runCli({"convert", kBox, "-o", path("x.pdf"), "--engine", path("libnothing.so")});
  // runCli is called directly because convert() always adds its own --engine argument. No PDF may
  // be left when the engine fails to load.
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("libnothing.so was not loaded"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(path("x.pdf")));
}

// Missing folders are created; "-" reads standard input and -o - writes standard output.
TEST_F(ConvertCommandTest, FoldersStandardInputAndOutput) {
  // The missing folders a and b are created on the way.
  ASSERT_EQ(convert({kBox, "-o", path("a/b/box.pdf")}), 0) << err;
  EXPECT_EQ(readPdf(path("a/b/box.pdf")).pages, 1);
  // The trailing slash makes c/ a folder. The - input is read from stdin, here given the letter's
  // bytes, and is written as stdin.pdf.
  ASSERT_EQ(convert({kBox, kLetter, "-", "-o", path("c/")}, platform::readFile(kLetter)), 0) << err;
  for (const char* name : {"c/box.pdf", "c/letter.pdf", "c/stdin.pdf"}) EXPECT_EQ(readPdf(path(name)).pages, 1) << name;
  EXPECT_NE(pdfText(path("c/stdin.pdf")).find("fixture letter"), std::string::npos);

  // With - for both input and output, box.emf comes in on stdin and the PDF bytes go to stdout.
  // They are captured in out and saved so the page count can be read back.
  ASSERT_EQ(convert({"-", "-o", "-"}, platform::readFile(kBox)), 0) << err;
  EXPECT_TRUE(out.starts_with("%PDF-")) << out.substr(0, 20);
  platform::writeFileAtomic(path("piped.pdf"), out);
  EXPECT_EQ(readPdf(path("piped.pdf")).pages, 1);
}

// The reader's repairs are warnings; --fail-on-warnings fails the file and keeps no PDF.
TEST_F(ConvertCommandTest, LoadWarningsAndFailOnWarnings) {
  platform::writeFileAtomic(path("repaired.rtf"), "{\\rtf1\\ansi\\ansicpg9999 Repaired text.\\par}");
  const std::string warning = "folion: warning: " + path("repaired.rtf") + ": byte 24: code page 9999 read as 1252";
  // The unknown code page 9999 is read as 1252 with a warning on stderr; the file still converts
  // and the exit code stays 0.
  ASSERT_EQ(convert({path("repaired.rtf"), kBox, "-o", path("out/")}), 0) << err;
  EXPECT_NE(err.find(warning), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::exists(path("out/repaired.pdf")));
  // -q silences the warning while the file still converts.
  ASSERT_EQ(convert({path("repaired.rtf"), "-o", path("quiet.pdf"), "-q"}), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
  // With --fail-on-warnings the warned file fails with exit code 1 and keeps no PDF, while box.emf
  // in the same batch still converts.
  EXPECT_EQ(convert({path("repaired.rtf"), kBox, "-o", path("strict/"), "--fail-on-warnings"}), 1);
  EXPECT_NE(err.find("--fail-on-warnings"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(path("strict/repaired.pdf")));
  EXPECT_TRUE(std::filesystem::exists(path("strict/box.pdf")));
}

// On a terminal the progress line names the file and, for a document of several pages, the page.
TEST_F(ConvertCommandTest, ProgressLineCountsPagesOnATerminal) {
  const std::string pages = "tests/cli/fixtures/three-pages.rtf";
  // With terminal set, the progress line shows [index/total] and, for the three-page RTF, the page
  // reached.
  ASSERT_EQ(convert({kBox, pages, "-o", path("p/")}, {}, true), 0) << err;
  EXPECT_NE(err.find("[1/2] " + kBox), std::string::npos) << err;
  EXPECT_NE(err.find("[2/2] " + pages + " page 3/3"), std::string::npos) << err;
  EXPECT_EQ(readPdf(path("p/three-pages.pdf")).pages, 3);
  // Without a terminal, or with -q on one, nothing reaches stderr.
  ASSERT_EQ(convert({kBox, pages, "-o", path("q/")}, {}, false), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
  ASSERT_EQ(convert({kBox, pages, "-o", path("r/"), "-q"}, {}, true), 0) << err;
  EXPECT_TRUE(err.empty()) << err;
}

}  // namespace
}  // namespace folion::convello::test
