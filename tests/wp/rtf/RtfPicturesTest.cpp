// Pictures, shapes, linked pictures, background images and horizontal lines as the RTF reader
// places them: tables of RTF → the object line of the canonical dump.

#include "wp/rtf/RtfReader.h"

#include "../objects/PictureBytes.h"
#include "RtfTestUtil.h"
#include "wp/dump/ParagraphDump.h"
#include "wp/formats/BuiltinObjectClasses.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataCollection.h"
#include "wp/objects/image/CustomImage.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folion::wp {
namespace {

namespace fs = std::filesystem;
using namespace picturetest;
using rtftest::Loaded;

// Same minimal RTF wrapper as the other tests; each case passes only its body.
std::string wrap(std::string_view body) { return "{\\rtf1\\ansi " + std::string(body) + "}"; }

// Lower-case hex, two digits per byte with the high nibble first; for example the byte 0x89
// becomes "89", the form RTF uses for picture data.
std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The space after the words ends the last control word, so the first hex digits are not taken as
// its numeric parameter.
std::string pict(std::string_view words, std::string_view bytes) {
  return "{\\pict" + std::string(words) + " " + hex(bytes) + "}";
}

// The object lines of the body's dump, without their indent.
std::string objectLines(const Loaded& l) {
  // Dumps the body paragraphs with the reader's own properties. It keeps only lines whose first
  // non-blank text is "obj ", without their indent, one per line.
  const std::string d = dump::dumpParagraphs(l.result.Body.get(), l.props);
  std::string out;
  std::size_t at = 0;
  while (at < d.size()) {
    std::size_t end = d.find('\n', at);
    // A last line without a trailing newline is still examined.
    if (end == std::string::npos) end = d.size();
    std::string line = d.substr(at, end - at);
    at = end + 1;
    const std::size_t b = line.find_first_not_of(' ');
    // Blank lines give npos here and are skipped.
    if (b != std::string::npos && line.compare(b, 4, "obj ") == 0) out += line.substr(b) + "\n";
  }
  return out;
}

class RtfPictures : public ::testing::Test {};

struct PictureCase {
  std::string body;
  std::vector<std::string> expect;  // fragments of the one object line
};

TEST_F(RtfPictures, PictureGroupsBecomeImageObjects) {
  const std::string png96 = png(96, 48);
  const std::string d = dib(8, 4, 24);
  // Worked sizes follow, in twips at 1440 per inch. A 96x48 PNG at 96 dpi is 1440x720. With a goal
  // of 300x600 and \picscalex50, the size is 150x600. Cropping 100+140 from a width of 1440 leaves
  // 1200, and \picscaley200 turns 720 into 1440. Crops of 1000+1000 exceed 1440, so the crop is
  // dropped and the trailing space pins the exact height. A DIB gains a 14-byte BMP file header.
  // For the plain metafile, 2540 hundredths of a millimetre is one inch, so 1440.
  const PictureCase cases[] = {
      // natural size from the PNG header at 96 pixels per inch
      {pict("\\pngblip", png96), {"obj 0 Image size=1440x720", "embedded=TVoOCustomImage:PNG:", "pixels=96x48",
                                  "natural=1440x720", "goal=1440x720"}},
      // goal size, then scaling in percent
      {pict("\\pngblip\\picw96\\pich48\\picwgoal300\\pichgoal600\\picscalex50", png96), {"size=150x600", "goal=300x600"}},
      // cropping is taken from the goal size before scaling
      {pict("\\pngblip\\picwgoal1440\\pichgoal720\\piccropl100\\piccropr140\\picscaley200", png96),
       {"size=1200x1440", "crop=100,0,140,0"}},
      // cropped to nothing: the cropping is dropped
      {pict("\\pngblip\\picwgoal1440\\pichgoal720\\piccropl1000\\piccropr1000", png96), {"size=1440x720 "}},
      {pict("\\jpegblip\\picwgoal600\\pichgoal400", jpeg(30, 20, 1, 72)),
       {"embedded=TVoOCustomImage:JPG:", "pixels=30x20@72dpi", "natural=600x400"}},
      // a device-independent bitmap is kept as a BMP file
      {pict("\\dibitmap0\\wbmbitspixel24\\picw8\\pich4", d),
       {"embedded=TVoOCustomImage:BMP:" + std::to_string(d.size() + 14) + ":", "pixels=8x4"}},
      {pict("\\emfblip", emf(2540, 1270, 96, 48)), {"size=1440x720", "embedded=TVoOCustomImage:EMF:", "natural=1440x720"}},
      // a plain metafile states no size: the size words (0.01 mm) give it
      {pict("\\wmetafile8\\picw2540\\pich1270", plainWmf()), {"size=1440x720", "embedded=TVoOCustomImage:WMF:"}},
      {pict("\\pngblip\\shprotation90", png96), {"rotation=90"}},
      // broken data: kept, shown as a placeholder
      {"{\\pict\\pngblip\\picwgoal200\\pichgoal100 89504e47zz0d}",
       {"size=200x100", "embedded=TVoOCustomImage:PNG:5:", "placeholder"}},
      {"{\\pict\\picwgoal200\\pichgoal100 0102}", {"embedded=TVoObject:???:2:"}},
      // this system's own words before the picture
      {"\\ppar\\vorelx500\\rely300\\picwrap4\\vooframe2\\voobjw720\\voobjh360{\\*\\vopicname{Pic 1}}"
       "{\\*\\vopicsource{src.png}}" + pict("\\pngblip", png96),
       {"name=\"Pic 1\" source=\"src.png\" size=720x360 at=500,300 wrap=Both frame=2 modes=RelativeToParagraph"}},
      {"\\voomode16\\vorender1" + pict("\\pngblip", png96), {"render=1 modes=RelativeToPage"}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.body);
    const Loaded l(wrap(c.body));
    const std::string lines = objectLines(l);
    // Exactly one object line per body, so a picture is neither lost nor added twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    for (const std::string& f : c.expect) EXPECT_NE(lines.find(f), std::string::npos) << lines << "  missing: " << f;
  }
}

// \ppag and \vorelx10 go to the first picture only; the second falls back to character positioning
// with RelX 0.
TEST_F(RtfPictures, OwnWordsAreTakenByOnePictureOnly) {
  const Loaded l(wrap("\\ppag\\vorelx10" + pict("\\pngblip", png(4, 4)) + pict("\\pngblip", png(4, 4))));
  ASSERT_EQ(l.result.Images.size(), 2u);
  EXPECT_EQ(l.result.Images[0]->PositionMode(), TTextObjType::vootPage);
  EXPECT_EQ(l.result.Images[1]->PositionMode(), TTextObjType::vootChar);
  EXPECT_EQ(l.result.Images[1]->RelX(), 0);
  // Words whose object never came end with their paragraph.
  const Loaded dropped(wrap("\\ppag\\vorelx10 a\\par " + pict("\\pngblip", png(4, 4))));
  // Own words given before "\par" expire with that paragraph, so the picture after it is placed by
  // character.
  ASSERT_EQ(dropped.result.Images.size(), 1u);
  EXPECT_EQ(dropped.result.Images[0]->PositionMode(), TTextObjType::vootChar);
}

// "\bin" followed by the byte count takes exactly that many raw bytes as picture data instead of
// hex.
TEST_F(RtfPictures, BinaryDataAndIgnoredGraphics) {
  const std::string j = jpeg(30, 20);
  const std::string body = "a{\\pict\\jpegblip\\bin" + std::to_string(j.size()) + " " + j + "}b";
  const Loaded l(wrap(body));
  const std::string lines = objectLines(l);
  EXPECT_NE(lines.find("embedded=TVoOCustomImage:JPG:" + std::to_string(j.size())), std::string::npos) << lines;
  EXPECT_NE(lines.find("pixels=30x20"), std::string::npos) << lines;
  EXPECT_EQ(l.tree(), "P(a{img}b)");
  TVoRTFProps props;
  props.Init();
  // A reader built directly with IgnoreGraphics skips the picture group entirely, leaving only
  // "ab".
  TVoRTFReader reader(props);
  reader.Options().IgnoreGraphics = true;
  EXPECT_EQ(rtftest::describe(reader.Parse(wrap(body))), "P(ab)");
  // "\bin" longer than the input takes what there is
  const Loaded cut(wrap("{\\pict\\pngblip\\bin999999999 \x89PNG"));
  // A "\bin" count far beyond the input takes the remaining bytes and still yields one image.
  EXPECT_EQ(cut.result.Images.size(), 1u);
}

TEST_F(RtfPictures, CutAndCorruptedPictureGroupsLoad) {
  // Every cut of picture and shape groups, and every hex digit flipped, under the sanitizers:
  // the text loads, a picture that is there is an image object, broken ones are placeholders.
  const std::string groups[] = {
      pict("\\pngblip\\picwgoal300\\pichgoal300\\piccropl10", png(30, 30, 3780)),
      pict("\\jpegblip", jpeg(30, 20, 2, 118)),
      pict("\\dibitmap0", dib(4, 4, 8)),
      pict("\\emfblip", emf(2540, 2540, 96, 96)),
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright99\\shpbottom99{\\sp{\\sn pib}{\\sv " +
          pict("\\pngblip", png(2, 2)) + "}}{\\sp{\\sn fHorizRule}{\\sv 1}}}}",
  };
  // Every prefix of the wrapped document is loaded. Any image that does come out must carry an
  // embedded object.
  for (const std::string& g : groups) {
    const std::string full = wrap("a" + g + "b");
    for (std::size_t n = 0; n < full.size(); ++n) {
      const Loaded l(full.substr(0, n));
      for (const TVoTextObjEx* img : l.result.Images) EXPECT_NE(img->ObjRef(), nullptr);
    }
    // The hex run of the first "\pict" in the text: from after the space that ends its words up to
    // the next "}". In the shape group this is the picture inside "pib".
    const std::size_t hexStart = full.find(' ', full.find("\\pict")) + 1, hexEnd = full.find('}', hexStart);
    for (std::size_t i = hexStart; i < hexEnd; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(full[i]))) continue;
      std::string bad = full;
      // Each hex digit changes value: "0" becomes "f" and any other digit becomes "0".
      bad[i] = bad[i] == '0' ? 'f' : '0';
      const Loaded l(bad);
      // The text before the picture must still load as the first character.
      EXPECT_EQ(l.first().CharItem(0), u'a');
    }
  }
}

struct ShapeCase {
  std::string inst;  // the shape's instruction words before its properties
  std::string props;
  std::vector<std::string> expect;
};

// The shape's picture comes from its "pib" property. The \shprslt picture must not be added as a
// second object, as the tree shows. Sizes come from the bounds; for example 1540-100 gives 1440
// and 920-200 gives 720.
TEST_F(RtfPictures, ShapesPlaceTheirPicture) {
  const std::string pib = "{\\sp{\\sn pib}{\\sv " + pict("\\pngblip", png(96, 48)) + "}}";
  const ShapeCase cases[] = {
      {"\\shpleft100\\shptop200\\shpright1540\\shpbottom920\\shpbxpage\\shpbypage\\shpwr2\\shpwrk1", "",
       {"size=1440x720 at=100,200 wrap=Left modes=RelativeToPage"}},
      // the defaults: vertically the paragraph, horizontally the column (from the left margin)
      {"\\shpleft0\\shptop50\\shpright720\\shpbottom410\\shpbypara\\shpwr3", "",
       {"size=720x360 at=0,50 wrap=None modes=RelativeToParagraph,PosHRelativeToLeftMargin"}},
      {"\\shpbxpage\\shpbymargin\\shpwr1\\shpfblwtxt1", "",
       {"wrap=UseWholeLine modes=RelativeToPage,ObjectUnderText,PosVRelativeToTopMargin"}},
      {"\\shpbxpage\\shpbypage\\shpwr2\\shpwrk0", "", {"wrap=Both"}},
      {"\\shpbxpage\\shpbypage", "{\\sp{\\sn wzName}{\\sv PowerPlusWaterMarkObject357}}{\\sp{\\sn rotation}{\\sv 2949120}}",
       {"name=\"PowerPlusWaterMarkObject357\"", "render=1", "rotation=45"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.inst + c.props);
    const Loaded l(wrap("a{\\shp{\\*\\shpinst" + c.inst + pib + c.props + "}{\\shprslt " +
                        pict("\\pngblip", png(2, 2)) + "}}b"));
    // A shape named by wzName shows that name in the tree; the others show "img". A rotation of
    // 2949120 is 45*65536, hence "rotation=45".
    EXPECT_EQ(l.tree(), "P(a{" + std::string(c.props.find("wzName") != std::string::npos ? "PowerPlusWaterMarkObject357" : "img") +
                            "}b)");
    const std::string lines = objectLines(l);
    for (const std::string& f : c.expect) EXPECT_NE(lines.find(f), std::string::npos) << lines << "  missing: " << f;
  }
}

// The text box takes the shape's bounds: 1450-10 gives 1440 and 740-20 gives 720.
TEST_F(RtfPictures, TextBoxesTakeTheShapesLayout) {
  const Loaded l(wrap("a{\\shp{\\*\\shpinst\\shpleft10\\shptop20\\shpright1450\\shpbottom740\\shpbxpage\\shpbypage"
                      "\\shpwr3{\\shptxt box\\par}}}b"));
  EXPECT_EQ(l.tree(), "P(a{TXTBOX_1}b)");
  const std::string lines = objectLines(l);
  EXPECT_NE(lines.find("size=1440x720 at=10,20 wrap=None modes=RelativeToPage"), std::string::npos) << lines;
}

TEST_F(RtfPictures, HorizontalLines) {
  const Loaded words(wrap("a\\vohzlinc5\\vohzlino2\\vohzlinw3000\\vohzlinetw40 b\\vohzline2 c"));
  EXPECT_EQ(objectLines(words),
            "obj 1 HorizontalLine size=3000x40 extra:\"Offsets\"=\"2\" extra:\"Color\"=\"5\"\n"
            "obj 3 HorizontalLine size=0x40\n");
  const Loaded shape(wrap("{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright5000\\shpbottom30"
                          "{\\sp{\\sn fHorizRule}{\\sv 1}}{\\sp{\\sn dxHeightHR}{\\sv 20}}}"
                          "{\\shprslt{\\pict\\wmetafile8 0100}}}"));
  // Width comes from the bounds (5000-0) and thickness from dxHeightHR (20), not from the 30 of
  // the bounds. The metafile in the result adds no object.
  EXPECT_EQ(objectLines(shape), "obj 0 HorizontalLine size=5000x20\n");
}

// A temporary folder named after gtest's random seed. "a.png" lies inside the load folder doc/,
// while "secret.png" sits one level above it, outside.
class RtfLinkedPictures : public RtfPictures {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("folion-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(FDir / "doc" / "pics");
    write(FDir / "doc" / "pics" / "a.png", png(96, 48));
    write(FDir / "secret.png", png(10, 10));
  }
  void TearDown() override { fs::remove_all(FDir); }
  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

  // Parses with LoadPath set to doc/ with a trailing slash and with the built-in environment so
  // linked files can be read; the result goes into the given Loaded, which keeps its own
  // properties.
  void load(Loaded& l, const std::string& body) const {
    const std::string rtf = wrap(body);
    TVoRTFReader reader(l.props);
    reader.Options().LoadPath = (FDir / "doc").u16string() + u"/";
    reader.Options().Environment = &rtftest::builtinEnvironment();
    l.result = reader.Parse(rtf);
  }
  fs::path FDir;
};

TEST_F(RtfLinkedPictures, IncludePictureReadsOnlyInsideTheLoadFolder) {
  struct Case {
    std::string name;  // as the field instruction holds it (RTF escapes applied)
    bool loaded;
  };
  // Links that leave the folder through "..", an absolute path or a drive root, and a missing
  // file, still produce an image object with a stream name, but it stays empty and is marked
  // voobjImageNotLoaded.
  const Case cases[] = {
      {"pics\\\\\\\\a.png", true},
      {"pics/a.png", true},
      {"../secret.png", false},
      {"pics/../../secret.png", false},
      {(FDir / "secret.png").string(), false},
      {"C:\\\\\\\\secret.png", false},
      {"pics/missing.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loaded l("");
    // The field switches set what the assertions check: \w 300 is the width, \pm 1 positions by
    // paragraph, \py 20 is RelY and \pw 3 means no wrap.
    load(l, "{\\field{\\*\\fldinst{INCLUDEPICTURE \"" + c.name + "\" \\\\d \\\\w 300 \\\\h 200 \\\\pm 1 \\\\px 10 "
                    "\\\\py 20 \\\\pw 3}}{\\fldrslt x}}");
    ASSERT_EQ(l.result.Images.size(), 1u);
    const TVoTextObjEx& o = *l.result.Images[0];
    EXPECT_EQ(o.Width(), 300);
    EXPECT_EQ(o.PositionMode(), TTextObjType::vootPar);
    EXPECT_EQ(o.RelY(), 20);
    EXPECT_EQ(o.Wrap(), TTextObjWrap::vowrNone);
    const TVoObject* emb = o.ObjRef();
    ASSERT_NE(emb, nullptr);
    EXPECT_FALSE(emb->FStreamName.empty());
    EXPECT_EQ(!emb->IsEmpty(), c.loaded);
    EXPECT_EQ(o.HasMode(voobjImageNotLoaded), !c.loaded);
    // The field's result text "x" comes first, with the image after it.
    EXPECT_EQ(rtftest::parText(l.first()), "x{img}");
  }
}

TEST_F(RtfLinkedPictures, IncludePictureWithItsPictureInTheResult) {
 Loaded l("");
  load(l, "{\\field{\\*\\fldinst{INCLUDEPICTURE \"pics/a.png\" \\\\d}}{\\fldrslt " + pict("\\pngblip", png(4, 4)) +
                  "}}");
  // A picture inside the field result is not added beside the linked one; the single image keeps
  // the link text as its raw source.
  ASSERT_EQ(l.result.Images.size(), 1u);
  EXPECT_EQ(l.result.Images[0]->RawSource(), u"pics/a.png");
}

TEST_F(RtfLinkedPictures, BackgroundImages) {
  Loaded file("");
  load(file, "{\\*\\vobackbmp1027 pics/a.png}text\\par next");
  const TParagraph& p = file.first();
  ASSERT_NE(p.FBackgroundImage, nullptr);
  EXPECT_EQ(p.FBackgroundImageURL, u"pics/a.png");
  // 1027 is 0x403; the reader stores the 0x400 bit as 0x100, giving 0x103.
  EXPECT_EQ(p.FBackgroundImageMode.bits(), 0x103u);  // 0x400 is stored as 0x100
  EXPECT_EQ(p.FBackgroundImage->CurrentExt(), "PNG");
  // The background belongs to the first paragraph only.
  EXPECT_EQ(p.NextPar()->FBackgroundImage, nullptr);

  Loaded outside("");
  load(outside, "{\\*\\vobackbmp1 ../secret.png}text\\par");
  EXPECT_EQ(outside.first().FBackgroundImage, nullptr);
  // A link outside the load folder is not read, but its text is kept as the URL.
  EXPECT_EQ(outside.first().FBackgroundImageURL, u"../secret.png");

  Loaded picture("");
  // \voparpic carries the picture itself rather than a link, and adds no text to the paragraph.
  load(picture, "{\\*\\voparpic" + pict("\\pngblip", png(8, 8)) + "}text\\par");
  ASSERT_NE(picture.first().FBackgroundImage, nullptr);
  EXPECT_EQ(picture.first().FBackgroundImage->CurrentExt(), "PNG");
  EXPECT_EQ(rtftest::parText(picture.first()), "text");
}

TEST_F(RtfPictures, DocumentOwnsTheLoadedPictures) {
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  const std::string rtf = wrap("a" + pict("\\pngblip", png(96, 48)) + "b" + pict("\\jpegblip", jpeg(3, 3)));
  platform::ReadOnlyMemoryStream in(rtf);
  TVoRTFDataCollectionBase doc;
  // With an empty format string the load still reads the RTF, and the document's referenced-object
  // list takes both pictures.
  formats::loadDocument(doc, in, "", u"x.rtf", registry);
  EXPECT_EQ(doc.ReferencedObjects().Count(), 2u);
  const TVoRTFDataBlock* body = doc.Items(0);
  ASSERT_NE(body, nullptr);
  // Index 1 is the first picture, right after "a".
  const auto* img = dynamic_cast<const TVoTextObjEx*>(body->FirstPar()->GetObjectRef(1));
  ASSERT_NE(img, nullptr);
  ASSERT_NE(img->ObjRef(), nullptr);
  EXPECT_EQ(img->ObjRef()->CurrentExt(), "PNG");

  // "-noimages" reads the text without them.
  platform::ReadOnlyMemoryStream again(rtf);
  TVoRTFDataCollectionBase plain;
  formats::loadDocument(plain, again, "RTF-noimages,", u"x.rtf", registry);
  EXPECT_EQ(plain.ReferencedObjects().Count(), 0u);
  // Without images only "a" and "b" remain, so two characters.
  EXPECT_EQ(plain.Items(0)->FirstPar()->CharCount(), 2);
}

}  // namespace
}  // namespace folion::wp
