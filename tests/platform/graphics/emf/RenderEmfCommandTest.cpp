// The developer command `folion render`: a metafile with text records becomes a PNG with the
// picture in place, an SVG, and a PDF whose text pdftotext extracts.

#include "cli/CliRun.h"
#include "platform/graphics/emf/EmfRecorder.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/images/ImageDecoder.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace folion;
using namespace folion::platform::gfx;

namespace {

// Exit code, standard output and standard error captured from one CLI run.
struct Result {
  int code;
  std::string out, err;
};

// Puts the subcommand name in front, so each call passes the arguments that follow "folion
// render".
Result render(std::vector<std::string> args) {
  args.insert(args.begin(), "render");
  const cli::test::CliResult r = cli::test::runCli(args);
  return {r.code, r.out, r.err};
}

class RenderEmfCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the name keeps concurrent test processes out of each other's files.
    FDir = fs::temp_directory_path() / ("folion-render-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    // 400 × 200 pixels at 96 dpi: a red block on the left, a line of text.
    EmfRecorder recorder({{400, 200}, 96, 96, std::nullopt, u""});
    recorder.fillRect({10, 10, 110, 110}, rgb(255, 0, 0));
    LogicalFont font;
    font.faceName = "Liberation Sans";
    font.height = -20;
    recorder.selectFont(font);
    recorder.setBkMode(BkMode::transparent);
    // Advances measured as a painter measures them, recorded with the text.
    FreeTypeFontProvider fonts;
    recorder.setFontProvider(&fonts);
    recorder.textOut({150, 50}, u"Folion metafile text");
    // Every test starts from this freshly written in.emf; TearDown removes the whole directory.
    recorder.finish().save(FDir / "in.emf");
  }
  void TearDown() override { fs::remove_all(FDir); }
  // Full path of a file inside the per-test directory.
  std::string path(const char* name) const { return (FDir / name).string(); }

  fs::path FDir;
};

TEST_F(RenderEmfCommand, PngHasThePictureAtItsPlace) {
  const Result r = render({path("in.emf"), "-o", path("out.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("400 x 200 pixels at 96 dpi"), std::string::npos) << r.out;
  const Image png = decodePng(platform::readFile(path("out.png")), InputLimits{});
  ASSERT_EQ(png.width(), 400);
  ASSERT_EQ(png.height(), 200);
  // 50,50 lies inside the red block at 10..110; 300,180 is below the text at y 50 and to the right
  // of the block, so it stays white.
  EXPECT_EQ(png.pixel(50, 50), 0xFFFF0000u);
  EXPECT_EQ(png.pixel(300, 180), 0xFFFFFFFFu);

  // Twice the resolution, twice the pixels.
  ASSERT_EQ(render({path("in.emf"), "-o", path("big.png"), "--dpi", "192"}).code, 0);
  // 192 dpi doubles the 400-pixel width to 800.
  EXPECT_EQ(decodePng(platform::readFile(path("big.png")), InputLimits{}).width(), 800);
}

TEST_F(RenderEmfCommand, PdfTextIsExtractableAndSvgIsWritten) {
  ASSERT_EQ(render({path("in.emf"), "-o", path("out.pdf")}).code, 0);
  ASSERT_EQ(render({path("in.emf"), "-o", path("out.svg")}).code, 0);
  EXPECT_NE(platform::readFile(path("out.svg")).find("<svg"), std::string::npos);
  const std::string pdf = platform::readFile(path("out.pdf"));
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  // The PDF header is checked first, so a missing pdftotext skips only the text extraction.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
  // Paths are single-quoted for the shell.
  const std::string command = "pdftotext '" + path("out.pdf") + "' '" + path("out.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(platform::readFile(path("out.txt")).find("Folion metafile text"), std::string::npos);
}

TEST_F(RenderEmfCommand, TraceAloneOrBesideThePicture) {
  // A .txt output holds the operations: the red block and the text with its font.
  const Result alone = render({path("in.emf"), "-o", path("out.txt")});
  ASSERT_EQ(alone.code, 0) << alone.err;
  const std::string trace = platform::readFile(path("out.txt"));
  EXPECT_NE(trace.find("FILLRECT 10 10 110 110 #ff0000\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"Liberation Sans\" -20 #000000 \"Folion metafile text\" dx["), std::string::npos) << trace;
  // A .txt output writes the trace in place of a picture, so no PNG appears.
  EXPECT_FALSE(fs::exists(path("out.png")));

  // Beside a picture, the trace is the same and the picture is still drawn.
  const Result both = render({path("in.emf"), "-o", path("out.png"), "--trace", path("both.txt")});
  ASSERT_EQ(both.code, 0) << both.err;
  // The command reports on standard output where the trace went.
  EXPECT_NE(both.out.find("trace -> " + path("both.txt")), std::string::npos) << both.out;
  // The trace written beside a PNG must match the one written alone, byte for byte.
  EXPECT_EQ(platform::readFile(path("both.txt")), trace);
  EXPECT_EQ(decodePng(platform::readFile(path("out.png")), InputLimits{}).pixel(50, 50), 0xFFFF0000u);

  // --trace alone needs no picture output.
  ASSERT_EQ(render({path("in.emf"), "--trace", path("only.txt")}).code, 0);
  EXPECT_EQ(platform::readFile(path("only.txt")), trace);

  const Result twice = render({path("in.emf"), "-o", path("a.txt"), "--trace", path("b.txt")});
  // A .txt output and --trace both ask for a trace, which is a usage error with exit code 2.
  EXPECT_EQ(twice.code, 2);
  EXPECT_NE(twice.err.find("already the trace"), std::string::npos) << twice.err;
  // Missing folders are created; one inside a file cannot be.
  ASSERT_EQ(render({path("in.emf"), "-o", path("x.png"), "--trace", path("missing/dir/t.txt")}).code, 0);
  EXPECT_TRUE(fs::exists(path("missing/dir/t.txt")));
  // in.emf is a file, so no directory can be created beneath it; a failed write exits with code 1.
  const Result unwritable = render({path("in.emf"), "-o", path("x.png"), "--trace", path("in.emf/t.txt")});
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

TEST_F(RenderEmfCommand, BadArgumentsAndInputs) {
  // Usage errors exit with 2 and name the problem; a --dpi of 0 and of 12x are both rejected.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{path("in.emf")}, 2, "expected IN.emf -o"},
      {{path("in.emf"), "-o", path("out.bmp")}, 2, ".png, .svg or .pdf"},
      {{path("in.emf"), "-o", path("out.png"), "--dpi", "0"}, 2, "--dpi"},
      {{path("in.emf"), "-o", path("out.png"), "--dpi", "12x"}, 2, "--dpi"},
  };
  for (const auto& c : cases) {
    const Result r = render(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  platform::writeFileAtomic(path("bad.emf"), "not a metafile at all, but long enough to hold a header......................");
  const Result bad = render({path("bad.emf"), "-o", path("bad.png")});
  // A file that is not a metafile is an input error with exit code 1, reported after the command
  // name and the path.
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.err.starts_with("folion render: " + path("bad.emf") + ": too short for an enhanced metafile")) << bad.err;
}

}  // namespace
