/*
 * Tests the text dump of a laid-out document. Each test loads RTF into the fixture's document
 * through a registry of the builtin formats, setting a fixed-metrics font provider first, then
 * calls dumpLayout with default or adjusted options. The dump lists pages with their free rects,
 * frames and lines, nesting table, row, cell and cell-text lines, and then the header block's own
 * pages. Options set the pixel resolution, how many characters of each line's text are shown and
 * whether frame blocks are listed, and a resolution out of range throws.
 */
#include "wp/dump/LayoutDump.h"

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "platform/core/Errors.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace folion::wp {
namespace {

// A document measured with the box font: every character 10 units wide per 20 units of em.
class LayoutDumpTest : public ::testing::Test {
protected:
  TVoRTFDataCollectionBase doc;

  void load(const std::string& rtf) {
    // Set before loading so every later layout is measured with fixed metrics; the widths and
    // heights expected below depend on it.
    doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    platform::ReadOnlyMemoryStream in(rtf);
    // The format is named outright as RTF, and the registry is filled above so the loader can find
    // it.
    formats::loadDocument(doc, in, "RTF", u"x.rtf", registry);
  }
};

TEST_F(LayoutDumpTest, TwoPagesWithTableAndHeader) {
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440"
       "\\margb1440\\headery720{\\header\\pard Head\\par}"
       "\\pard\\f0\\fs24 First page\\par"
       "\\trowd\\cellx3000\\cellx6000\\intbl A1\\cell B1\\cell\\row"
       "\\pard\\page Second page\\par}");
  // At 1440 ppi pixels equal twips: text width 12240 - 2*1440 = 9360, page height 15840 - 2*1440 =
  // 12960, the header sits at \headery720 and the 12-point font gives 240-high lines. Cells follow
  // \cellx: each is 3000 wide, the second starts at 1440 + 3000 = 4440, and their text is set 15
  // in from each side (width 2970).
  const std::string expected = R"(layout ppi=1440 pages=2
page 1 paper=12240x15840tw 12240x15840px margins=1440,1440,1440,1440tw 1440,1440,1440,1440px bottom=1935
  rect 0 x=1440 Y=1440 w=9360 h=0 maxh=12960 lines=7
  frame block 1 Header OnAllPages x=0 Y=720 w=12240 h=240 page=1
  line 0 text x=1440 Y=1440 w=9360 h=240 base=192 par=0 ln=0 rect=0 flags=FirstOnPage,BeforePageBreak at=0+10 "First page"
  line 1 table x=1440 Y=1680 w=6000 h=255 par=1 rect=0
    line 2 row x=1440 Y=1680 w=6000 h=255 par=2 rect=0
      line 3 cell x=1440 Y=1680 w=3000 h=255 par=3 col=0 rect=0
        line 4 text x=1455 Y=1680 w=2970 h=255 base=207 par=3 ln=0 rect=0 flags=FirstOnPage at=0+2 "A1"
      line 5 cell x=4440 Y=1680 w=3000 h=255 par=4 col=1 rect=0
        line 6 text x=4455 Y=1680 w=2970 h=255 base=207 par=4 ln=0 col=1 rect=0 flags=FirstOnPage at=0+2 "B1"
page 2 paper=12240x15840tw 12240x15840px margins=1440,1440,1440,1440tw 1440,1440,1440,1440px bottom=1680
  rect 0 x=1440 Y=1440 w=9360 h=0 maxh=12960 lines=1
  frame block 1 Header OnAllPages x=0 Y=720 w=12240 h=240 page=1
  line 0 text x=1440 Y=1440 w=9360 h=240 base=192 par=5 ln=0 rect=0 flags=FirstOnPage at=0+11 "Second page"
block 1 Header OnAllPages pages=1
  page 1 paper=12240x15840tw 12240x15840px margins=1440,1440,1440,1440tw 1440,1440,1440,1440px bottom=240
    rect 0 x=1440 Y=1440 w=9360 h=0 maxh=12960 lines=1
    line 0 text x=1440 Y=0 w=9360 h=240 base=192 par=0 ln=0 rect=0 flags=FirstOnPage at=0+4 "Head"
)";
  const std::string first = dump::dumpLayout(doc);
  EXPECT_EQ(first, expected);
  // Laying out again gives the same records: nothing of the first pass leaks into the second.
  EXPECT_EQ(dump::dumpLayout(doc), first);
}

// Lines show only the first characters, escaped as the model dump escapes them; the rest is
// counted.
TEST_F(LayoutDumpTest, LineTextIsCutAndEscaped) {
  // The first paragraph holds 15 characters (a, tab, b, space, quote, q, quote, space and seven
  // digits); the second holds seven x, the supplementary character and yz.
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 a\\tab b \"q\" 1234567\\par"
       "\\pard xxxxxxx\\u-10176?\\u-9216?yz\\par}");
  dump::LayoutDumpOptions o;
  // With 8 shown, the first line prints the first eight characters and +7 for the rest; the second
  // prints seven x and the placeholder, then +2, so the placeholder counts as one character.
  o.TextChars = 8;
  o.FrameBlocks = false;
  const std::string t = dump::dumpLayout(doc, o);
  EXPECT_NE(t.find(" at=0+15 \"a\\tb \\\"q\\\" \" +7\n"), std::string::npos) << t;
  // The supplementary character is held as an object placeholder.
  EXPECT_NE(t.find(" at=0+10 \"xxxxxxx\\x01\" +2\n"), std::string::npos) << t;
}

// At another resolution the records are in its pixels; paper and margins stay in twips too.
TEST_F(LayoutDumpTest, PixelsFollowTheResolution) {
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440"
       "\\margb1440\\pard\\f0\\fs24 One\\par}");
  dump::LayoutDumpOptions o;
  // At 96 ppi each twip value is scaled by 96/1440: 12240 becomes 816, 1440 becomes 96, 9360
  // becomes 624, a 240 line becomes 16 and base 192 becomes 12.8, printed as 13.
  o.Ppi = 96;
  const std::string t = dump::dumpLayout(doc, o);
  EXPECT_NE(t.find("page 1 paper=12240x15840tw 816x1056px margins=1440,1440,1440,1440tw 96,96,96,96px"),
            std::string::npos) << t;
  EXPECT_NE(t.find("line 0 text x=96 Y=96 w=624 h=16 base=13"), std::string::npos) << t;
}

// A page-positioned picture is listed with its box, wrap mode and anchor.
TEST_F(LayoutDumpTest, FloatingImageIsListed) {
  // A 2×2 PNG.
  const std::string png =
      "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000001049444154789c63f8cfc000440c100a001fee03fd8b5f14d40000000049454e44ae426082";
  // The shape spans 100 to 1540 across and 200 to 920 down, relative to the page, so the listing
  // expects x=100, y=200, w=1440 and h=720.
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 a{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1540"
       "\\shpbottom920\\shpbxpage\\shpbypage\\shpwr2\\shpwrk1{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png + "}}}}}b\\par}");
  const std::string t = dump::dumpLayout(doc);
  EXPECT_NE(t.find("\n  image 0 Image x=100 y=200 w=1440 h=720 mode=LeftWrap anchor=1@0,0\n"), std::string::npos) << t;
}

TEST_F(LayoutDumpTest, ResolutionOutOfRangeIsAnError) {
  load("{\\rtf1\\ansi One\\par}");
  // Zero, a negative value and 4801 are each expected to fail with EAssertionFailed.
  for (const std::int32_t ppi : {0, -96, 4801}) {
    dump::LayoutDumpOptions o;
    o.Ppi = ppi;
    EXPECT_THROW(dump::dumpLayout(doc, o), EAssertionFailed) << ppi;
  }
}

}  // namespace
}  // namespace folion::wp
