// folion convert through its command function: the roads from metafile and document files to PDF
// files, the options that reach the engine, and what happens to bad input.

#include "EngineTestSupport.h"

#include "cli/CommandLine.h"
#include "platform/io/ByteStream.h"

#include <sstream>

namespace folion::convello::test {
namespace {

class ConvertCommandTest : public EngineTest {
protected:
  int convert(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.push_back("--engine");
    args.push_back(unicodeLibrary());
    return cli::convertCommand().run(args, out, err);
  }
  std::ostringstream out, err;
};

const std::string kGood = "../shared/corpus/emf/emf2svg-test-003.emf";
const std::string kGood2 = "../shared/corpus/emf/emf2svg-test-004.emf";
const std::string kCorrupted = "../shared/corpus/emf-corrupted/emf2svg-bad_corrupted_2014-12-02-215428.emf";

TEST_F(ConvertCommandTest, OneMetafileWithDocumentOptions) {
  ASSERT_EQ(convert({kGood, "-o", path("one.pdf"), "--title", "T\u00edtulo", "--page-mode", "fullscreen", "-v"}), 0)
      << err.str();
  const PdfFacts f = readPdf(path("one.pdf"));
  EXPECT_EQ(f.pages, 1);
  EXPECT_EQ(f.title, "T\u00edtulo");
  EXPECT_EQ(f.pageMode, "/FullScreen");
  EXPECT_NE(out.str().find(": AfterStartPage : 1"), std::string::npos) << out.str();  // -v prints named engine messages
}

TEST_F(ConvertCommandTest, BatchWithWorkersReportsEachFailureAndKeepsTheRest) {
  EXPECT_EQ(convert({kGood, kCorrupted, kGood2, "../shared/corpus/emf/none.emf", "-o", FDir.string(), "-j", "2"}), 1);
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-003.pdf")));
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-004.pdf")));
  EXPECT_FALSE(std::filesystem::exists(path("emf2svg-bad_corrupted_2014-12-02-215428.pdf")));
  EXPECT_FALSE(std::filesystem::exists(path("none.pdf")));
  const std::string e = err.str();
  EXPECT_NE(e.find(kCorrupted + ": not an enhanced metafile"), std::string::npos) << e;
  EXPECT_NE(e.find("none.emf"), std::string::npos) << e;
}

// Documents take the document road in the same batch as metafiles; a file no reader takes fails
// alone and leaves no PDF behind.
TEST_F(ConvertCommandTest, DocumentsAndMetafilesInOneBatch) {
  const std::string rtf = "../shared/corpus/rtf/striprtf-big-with-table.rtf";
  platform::writeFileAtomic(path("junk.bin"), std::string("\x01\x02 no document", 14));
  EXPECT_EQ(convert({rtf, kGood, path("junk.bin"), "-o", FDir.string(), "-j", "2", "--resolution", "300"}), 1);
  const PdfFacts f = readPdf(path("striprtf-big-with-table.pdf"));
  EXPECT_GT(f.pages, 1);
  EXPECT_NEAR(f.pageSizes[0].first, 595.2, 0.5);  // A4, as the file says
  EXPECT_NE(pdfText(path("striprtf-big-with-table.pdf")).find("THIS IS A MUCH BIGGER FILE"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(path("emf2svg-test-003.pdf")));
  EXPECT_FALSE(std::filesystem::exists(path("junk.pdf")));
  EXPECT_NE(err.str().find("junk.bin"), std::string::npos) << err.str();
  EXPECT_EQ(convert({rtf, "-o", path("x.pdf"), "--resolution", "10"}), 2);
  EXPECT_NE(err.str().find("--resolution takes"), std::string::npos);
}

TEST_F(ConvertCommandTest, EncryptedOutputNeedsItsPassword) {
  ASSERT_EQ(convert({kGood, "-o", path("s.pdf"), "--user-password", "pw", "--permissions", "5"}), 0) << err.str();
  EXPECT_NE(runTool("pdfinfo " + shellQuote(path("s.pdf"))).status, 0);
  const ToolResult r = runTool("pdfinfo -upw pw " + shellQuote(path("s.pdf")));
  EXPECT_NE(r.output.find("print:yes copy:yes change:no"), std::string::npos) << r.output;
}

TEST_F(ConvertCommandTest, ProblemsGiveClearMessagesAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{kGood}, 2, "expected IN... -o OUT"},
      {{kGood, "-o", path("x.pdf"), "--page-mode", "sideways"}, 2, "--page-mode takes"},
      {{kGood, "-o", path("x.pdf"), "-j", "0"}, 2, "-j takes"},
      {{kGood, kGood2, "-o", path("x.pdf")}, 2, "-o must name an existing folder"},
      {{kGood, "-o", path("missing/x.pdf")}, 1, "cannot create the PDF file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convert(c.args), c.code) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  std::vector<std::string> args = {kGood, "-o", path("x.pdf"), "--engine", path("libnothing.so")};
  EXPECT_EQ(cli::convertCommand().run(args, out, err), 1);
  EXPECT_NE(err.str().find("libnothing.so was not loaded"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(path("x.pdf")));
}

}  // namespace
}  // namespace folion::convello::test
