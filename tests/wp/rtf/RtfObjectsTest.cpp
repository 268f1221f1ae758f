// This system's own words in RTF: object data read back into embedded objects (written here by
// the objects' own stream writer), the properties written before inline objects, "QUILLETOBJ"
// pairs, named binary data, report bands, the page frame and the marker words.

#include "wp/rtf/RtfReader.h"

#include "../io/IOFakes.h"
#include "RtfMutations.h"
#include "RtfTestUtil.h"
#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/textobjects/VoObjectRegistry.h"
#include "wp/rtf/RtfFormat.h"
#include "platform/core/Errors.h"
#include "platform/io/TextCodecs.h"

#include <gtest/gtest.h>

#include <string>

namespace folion::wp {
namespace {

std::string wrap(std::string_view body) { return "{\\rtf1\\ansi " + std::string(body) + "}"; }

// An object class as an application registers it; "Picture" variants write their own RTF.
class TestShape : public TVoObject {
public:
  explicit TestShape(std::string name, bool rtf) : FName(std::move(name)), FRtf(rtf) {}
  std::string ClassName() const override { return FName; }
  bool CanSaveAsRTF(bool) const override { return FRtf; }

private:
  std::string FName;
  bool FRtf;
};

// The built-in formats plus the application's object classes above.
const TQuilletBasicEnviroment& applicationEnvironment() {
  static TQuilletBasicEnviroment env;
  static const bool registered = [] {
    formats::registerBuiltinFormats(env);
    const TVoObjectClassEntry classes[] = {
        {"TVoOTestShape", {}, [] { return std::make_unique<TestShape>("TVoOTestShape", false); }},
        {"TVoOTestPicture", {}, [] { return std::make_unique<TestShape>("TVoOTestPicture", true); }},
    };
    env.RegisterVoObject(classes);
    return true;
  }();
  (void)registered;
  return env;
}

// RTF read with the application's object classes.
struct Loaded : rtftest::Loaded {
  explicit Loaded(std::string_view rtf) : rtftest::Loaded(rtf, {}, &applicationEnvironment()) {}
};

class RtfObjects : public ::testing::Test {
protected:

  // The object's stream as this system writes it, as the hex text of a destination.
  static std::string streamHex(const std::string& cls, std::string data, std::int32_t w = 0, std::int32_t h = 0) {
    TestShape obj(cls, false);
    obj.SetData(std::move(data));
    obj.FWidthTW = w;
    obj.FHeightTW = h;
    obj.FObjName = u"shape1";
    platform::MemoryStream m;
    obj.SaveVCL(m, true);
    // Line breaks inside the hex, as writers wrap long data.
    std::string hex = platform::hexEncode(m.data());
    for (std::size_t i = 64; i < hex.size(); i += 65) hex.insert(i, "\r\n");
    return hex;
  }

  static const TVoTextObjEx* objAt(const TParagraph& p, int i) { return textObjAt(p, i); }
};

TEST_F(RtfObjects, ObjectDataBecomesAnEmbeddedObjectOfItsClass) {
  for (const char* word : {"quillet", "voobjdata"}) {
    SCOPED_TRACE(word);
    Loaded l(wrap("a\\voiparam7\\vorender2{\\*\\" + std::string(word) + " " +
                  streamHex("TVoOTestShape", "hello", 1000, 500) + "}b"));
    EXPECT_EQ(l.tree(), "P(a{shape1}b)");
    const TVoTextObjEx* o = objAt(l.first(), 1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ObjType(), TVoTextObjType::voobjImage);
    ASSERT_NE(o->ObjRef(), nullptr);
    EXPECT_EQ(o->ObjRef()->ClassName(), "TVoOTestShape");
    EXPECT_EQ(o->ObjRef()->Data(), "hello");
    EXPECT_EQ(o->ObjClass(), u"TVoOTestShape");
    EXPECT_EQ(o->Width(), 1000);
    EXPECT_EQ(o->Height(), 500);
    EXPECT_EQ(o->IParam(), 7);
    EXPECT_EQ(RenderModeToInt(o->RenderMode()), 2);
    EXPECT_EQ(o->Frame() & frameMask(TVoTextObjFrame::voframeCrossedOut), 0);
    EXPECT_TRUE(l.result.Problems.empty());
  }
}

TEST_F(RtfObjects, AlternativePictureOfAnObjectThatWritesItsOwnRtfIsNotRead) {
  // The writer's form for an embedded image: data, position words, name, then the picture.
  const std::string tail = "\\ppar\\vorelx300\\rely400\\picwrap4\\voomode0\\vooframe2{\\*\\vopicname{n}}"
                           "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}x";
  Loaded own(wrap("{\\*\\quillet " + streamHex("TVoOTestPicture", "PIC", 200, 100) + "}" + tail));
  ASSERT_EQ(own.first().CharCount(), 2);
  const TVoTextObjEx* o = objAt(own.first(), 0);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->ObjRef(), nullptr);
  EXPECT_EQ(o->ObjRef()->ClassName(), "TVoOTestPicture");
  EXPECT_EQ(o->PositionMode(), TTextObjType::vootPar);
  EXPECT_EQ(o->RelX(), 300);
  EXPECT_EQ(o->RelY(), 400);
  EXPECT_EQ(o->Wrap(), TTextObjWrap::vowrBoth);
  EXPECT_EQ(FrameToInt(o->Frame()), 2);

  // An object that cannot write RTF keeps the picture after it.
  Loaded other(wrap("{\\*\\quillet " + streamHex("TVoOTestShape", "S") + "}" + tail));
  EXPECT_EQ(other.first().CharCount(), 3);
  // Without a picture after it the object is placed when its group ends.
  Loaded alone(wrap("{{\\*\\quillet " + streamHex("TVoOTestPicture", "P") + "}}y"));
  EXPECT_EQ(alone.tree(), "P({shape1}y)");
}

TEST_F(RtfObjects, ObjectDataInsideAPictureStandsForIt) {
  // An object that writes its own RTF replaces the picture that carries its data; one that
  // cannot comes before the picture.
  Loaded own(wrap("a{\\pict\\pngblip{\\*\\voobjdata " + streamHex("TVoOTestPicture", "P", 300, 200) +
                  "} 89504e470d0a1a0a}b"));
  EXPECT_EQ(own.tree(), "P(a{shape1}b)");
  const TVoTextObjEx* o = objAt(own.first(), 1);
  ASSERT_TRUE(o && o->ObjRef());
  EXPECT_EQ(o->ObjRef()->ClassName(), "TVoOTestPicture");
  Loaded other(wrap("a{\\pict\\pngblip{\\*\\voobjdata " + streamHex("TVoOTestShape", "S") + "} 89504e470d0a1a0a}b"));
  EXPECT_EQ(other.first().CharCount(), 4);
  const TVoTextObjEx* first = objAt(other.first(), 1);
  ASSERT_TRUE(first && first->ObjRef());
  EXPECT_EQ(first->ObjRef()->ClassName(), "TVoOTestShape");
}

TEST_F(RtfObjects, DamagedOrUnknownObjectDataBecomesAPlaceholder) {
  platform::MemoryStream good;
  TestShape("TVoOTestShape", false).SaveVCL(good, true);
  std::string hugeBlock = good.data().substr(0, 4 + 14);  // header of "TVoOTestShape"
  hugeBlock += std::string("\xff\xff\xff\x7f", 4);        // property block claims 2 GiB
  std::string longName = good.data();
  longName[2] = '\xff';  // class-name length 65535
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"no header", "\x01\x02\x03", "without an object header"},
      {"empty", "", "without an object header"},
      {"unknown class", [] {
         platform::MemoryStream m;
         TestShape("TVoONoSuchClass", false).SaveVCL(m, true);
         return m.data();
       }(), "unknown object class \"TVoONoSuchClass\""},
      {"property block beyond the data", hugeBlock, "damaged data"},
      {"class name length beyond the limit", longName, "without an object header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded l(wrap("a{\\*\\quillet " + platform::hexEncode(c.bytes) + "}b"));
    ASSERT_EQ(l.first().CharCount(), 3);
    const TVoTextObjEx* o = objAt(l.first(), 1);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->ObjRef(), nullptr);
    EXPECT_EQ(o->ObjRef()->ClassName(), "TVoObject");
    EXPECT_EQ(o->ObjRef()->Data(), c.bytes);  // nothing of the document is lost
    EXPECT_NE(o->Frame() & frameMask(TVoTextObjFrame::voframeCrossedOut), 0);
    ASSERT_EQ(l.result.Problems.size(), 1u);
    EXPECT_NE(l.result.Problems[0].Message.find(c.problem), std::string::npos) << l.result.Problems[0].Message;
  }
}

TEST_F(RtfObjects, PropertiesWrittenBeforeAnObjectGoToTheNextOne) {
  Loaded l(wrap("\\voiparam5\\vorender2\\voframeparam1\\vomodeparam8{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"
                "\\vomodeparam16{\\*\\bkmkstart b}x{\\*\\bkmkend b}{\\field{\\*\\fldinst NUMPAGES}}"));
  const TParagraph& p = l.first();
  const TVoTextObjEx* page = objAt(p, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Name(), u"PAGE");
  EXPECT_EQ(page->IParam(), 5);
  EXPECT_EQ(RenderModeToInt(page->RenderMode()), 2);
  EXPECT_EQ(FrameToInt(page->Frame()), 1);
  EXPECT_EQ(ModeToInt(page->Mode()), 8);
  const TVoTextObjEx* bm = objAt(p, 1);
  ASSERT_NE(bm, nullptr);
  EXPECT_TRUE(bm->HasMode(voobjIsOpening));  // the pair bits stay the object's own
  EXPECT_TRUE(bm->HasMode(voobjRelativeToPage));
  const TVoTextObjEx* numpages = objAt(p, 4);
  ASSERT_NE(numpages, nullptr);
  EXPECT_EQ(numpages->IParam(), 0);  // spent by the first object
  EXPECT_EQ(numpages->Mode(), 0u);
}

TEST_F(RtfObjects, QuilletObjFieldsAreCustomObjectsAndPairs) {
  Loaded l(wrap("{\\field\\vofopen12\\*\\vofldinst{QUILLETOBJ myobj p1 p2}}in{\\field{\\vofclose12\\*\\vofldinst{QUILLETOBJ}}}"
                "{\\field{\\*\\fldinst{QUILLETOBJ single x}}{\\fldrslt shown}}"));
  const TParagraph& p = l.first();
  ASSERT_EQ(rtftest::parText(p), "{myobj}in{/}{single}");
  const TVoTextObjEx* open = objAt(p, 0);
  const TVoTextObjEx* close = objAt(p, 3);
  const TVoTextObjEx* single = objAt(p, 4);
  ASSERT_TRUE(open && close && single);
  EXPECT_EQ(open->ObjType(), TVoTextObjType::voobjCustom);
  EXPECT_TRUE(open->HasMode(voobjIsOpening));
  EXPECT_EQ(open->Tag(), 12);
  EXPECT_EQ(open->Params(), u"p1 p2");
  EXPECT_TRUE(close->HasMode(voobjIsClosing));
  EXPECT_EQ(close->Tag(), 12);
  EXPECT_EQ(single->Mode(), 0u);
  EXPECT_EQ(single->Params(), u"x");
}

TEST_F(RtfObjects, NamedBinaryData) {
  Loaded l(wrap("{\\*\\vobininfo{\\vobinname blob}\\proptype30{\\vobindata 41 42\r\n43}"
                "{\\vobinname odd}{\\vobindata 4g1 4}{\\vobindata ff}}x"));
  ASSERT_EQ(l.result.BinaryData.size(), 2u);
  EXPECT_EQ(l.result.BinaryData[0].Name, u"blob");
  EXPECT_EQ(l.result.BinaryData[0].Data, "ABC");
  EXPECT_EQ(l.result.BinaryData[1].Name, u"odd");
  EXPECT_EQ(l.result.BinaryData[1].Data, "A");  // stray letters skipped, the odd nibble dropped
  EXPECT_EQ(l.tree(), "P(x)");
  ASSERT_EQ(l.result.Problems.size(), 1u);  // the third data had no name
}

TEST_F(RtfObjects, PageFrameWords) {
  struct Case {
    const char* words;
    int frame;
  } cases[] = {
      {"", 0},
      {"\\pgbrdrhead\\pgbrdrfoot", 0x06},  // what a border would enclose; no border
      {"\\pgbrdrt\\brdrs\\brdrw10\\brsp480", 0x09},
      {"\\pgbrdrhead\\pgbrdrfoot\\pgbrdrt\\pgbrdrb\\pgbrdrl\\pgbrdrr\\pgbrdropt32", 0x7F},
      {"\\pgbrdrl\\pgbrdrr", 0x61},
  };
  for (const auto& c : cases) {
    Loaded l(wrap(std::string(c.words) + " x"));
    EXPECT_EQ(l.result.Sections.back().Layout.PageFrame, c.frame) << c.words;
  }
  // Each section has its own frame; a section starts with the one in force.
  Loaded s(wrap("\\pgbrdrt a\\sect\\pgbrdrb b"));
  ASSERT_EQ(s.result.Sections.size(), 2u);
  EXPECT_EQ(s.result.Sections[0].Layout.PageFrame, 0x09);
  EXPECT_EQ(s.result.Sections[1].Layout.PageFrame, 0x19);
}

TEST_F(RtfObjects, PageBorderWordsLeaveParagraphBordersAlone) {
  Loaded l(wrap("\\brdrb\\brdrs\\brdrw10 a\\pgbrdrt\\brdrdb\\brdrw60\\pgbrdrb\\brdrdb\\brdrw60 b\\par"));
  EXPECT_EQ(l.first().AGetDef(voat::BorderWidthB, -1), 10);
  EXPECT_EQ(l.first().AGetDef(voat::BorderTypeB, -1), 0);
}

TEST_F(RtfObjects, MarkerWordsAreAcceptedSilently) {
  Loaded l(wrap("\\vortf\\vonr1\\vosnr2\\vofnnr3\\volevel4\\voformatted\\voparsel3\\vocellsel\\voresoutl1 x"));
  EXPECT_EQ(l.tree(), "P(x)");
  EXPECT_TRUE(l.result.Problems.empty());
}

TEST_F(RtfObjects, OwnParagraphAndSectionWords) {
  // The writer's two forms of a page break before a table: the row starts the page and no
  // empty paragraph is left before it.
  for (const char* brk : {"\\voignpar\\page\\par", "\\vopage"}) {
    Loaded l(wrap("a\\par" + std::string(brk) + "\\trowd\\cellx1000\\pard\\intbl x\\cell\\row\\pard b"));
    EXPECT_EQ(l.tree(), "P(a)T[R[C(x)]]P(b)") << brk;
    const TParagraph* table = l.result.Body->NextPar();
    ASSERT_TRUE(table && table->ChildPar());
    EXPECT_TRUE(table->ChildPar()->prop.has(paprNewPage)) << brk;
  }
  // "\\voignpar" changes only the "\\page\\par" right after it.
  EXPECT_EQ(Loaded(wrap("a\\par\\voignpar\\b\\par b")).tree(), "P(a)P()P(b)");

  Loaded hide(wrap("\\pard\\voparhide1 h\\par x"));
  EXPECT_TRUE(hide.first().prop.has(paprHidden));
  EXPECT_FALSE(hide.first().NextPar()->prop.has(paprHidden));

  Loaded sect(wrap("a\\sect\\sectd\\voresoutl1 b"));
  EXPECT_FALSE(sect.result.Sections.front().Layout.ResetOutlineNumbers);
  EXPECT_TRUE(sect.result.Sections.back().Layout.ResetOutlineNumbers);

  Loaded ro(wrap("{\\header \\voreadonly1 H}{\\footer F}x"));
  ASSERT_EQ(ro.result.Blocks.size(), 2u);
  EXPECT_TRUE(ro.result.Blocks[0].ReadOnly);
  EXPECT_FALSE(ro.result.Blocks[1].ReadOnly);
}

TEST_F(RtfObjects, HeaderAndFooterRangesOfTheOwnWords) {
  Loaded l(wrap("{\\*\\elementname{last}}{\\*\\voheader4 L}{\\*\\vofooter9 N}{\\*\\voheader A}"
                "{\\*\\voheader77 U}x"));
  ASSERT_EQ(l.result.Blocks.size(), 4u);
  EXPECT_EQ(l.result.Blocks[0].Range, TVoRTFBlockRange::LastPage);
  EXPECT_EQ(l.result.Blocks[0].Name, u"last");
  EXPECT_EQ(l.result.Blocks[1].Kind, TVoRTFBlockKind::Footer);
  EXPECT_EQ(l.result.Blocks[1].Range, TVoRTFBlockRange::NotOnFirstPage);
  EXPECT_EQ(l.result.Blocks[2].Range, TVoRTFBlockRange::All);
  EXPECT_EQ(l.result.Blocks[3].Range, TVoRTFBlockRange::All);  // an unknown range, reported
  EXPECT_EQ(l.result.Problems.size(), 1u);
  EXPECT_EQ(l.tree(), "P(x)");

  // The special model: odd and even words carry the last-page and middle-page blocks, which
  // facing pages do not decide.
  Loaded special(wrap("\\vospecialhf{\\headerr R}{\\headerl L}{\\header A}x"));
  ASSERT_EQ(special.result.Blocks.size(), 3u);
  EXPECT_EQ(special.result.Blocks[0].Range, TVoRTFBlockRange::LastPage);
  EXPECT_FALSE(special.result.Blocks[0].Deleted);
  EXPECT_EQ(special.result.Blocks[1].Range, TVoRTFBlockRange::NotOnFirstAndLastPages);
  EXPECT_FALSE(special.result.Blocks[1].Deleted);
  EXPECT_EQ(special.result.Blocks[2].Range, TVoRTFBlockRange::All);
}

TEST_F(RtfObjects, OleObjectsKeepOnlyTheirResult) {
  Loaded l(wrap("a{\\object\\objemb\\objw100\\objh50{\\*\\objclass Excel.Sheet}{\\*\\objname x}"
                "{\\*\\objdata 01050000020000000b000000}{\\result shown}}b"));
  EXPECT_EQ(l.tree(), "P(ashownb)");
}

TEST_F(RtfObjects, MutatedOwnWordsNeverFailTheLoad) {
  const std::string rtf = wrap(
      "\\pgbrdrt\\pgbrdrl{\\*\\vobininfo{\\vobinname blob}{\\vobindata 414243}}"
      "{\\*\\vomergepar{0 group}}{\\*\\vomergevar{orders}}\\vomergestart\\pard G\\par"
      "{\\*\\vomergepar{1 data}}\\pard D\\par{\\*\\vomergepar{}}\\pard E\\par"
      "\\voiparam3{\\field\\vofopen12\\*\\vofldinst{QUILLETOBJ o p}}in{\\field{\\vofclose12\\*\\vofldinst{QUILLETOBJ}}}"
      "a{\\*\\quillet " + streamHex("TVoOTestPicture", "hello", 1000, 500) +
      "}\\ppar\\vorelx3{\\pict\\pngblip 8950}{\\*\\voobjdata " + streamHex("TVoOTestShape", "x") + "}b\\par");
  const TQuilletBasicEnviroment& registry = applicationEnvironment();
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const std::string m = rtftest::mutate(rtf, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_NO_THROW(Loaded l(m));
    platform::ReadOnlyMemoryStream in(m);
    TVoRTFDataCollectionBase doc;
    try {
      formats::loadDocument(doc, in, "RTF", u"x.rtf", registry);
    } catch (const EVoError&) {
      // A report group whose start became a table is refused with a message; that is no crash.
    }
  }
}

TEST_F(RtfObjects, TargetWithoutObjectListGetsNoDanglingReferences) {
  test::FakeIODocument doc;  // keeps no embedded objects
  IVoParagraphBlock* loaded = nullptr;
  {
    TVoRTFFormatReader reader(&doc);
    reader.FEnvironment = &applicationEnvironment();
    const std::string rtf = wrap("a{\\*\\quillet " + streamHex("TVoOTestShape", "hello") + "}b");
    platform::ReadOnlyMemoryStream in(rtf);
    loaded = reader.Parse(in);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(reader.FProblems.empty());
  }
  const TVoTextObjEx* o = textObjAt(*loaded->FirstPar(), 1);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ObjRef(), nullptr);  // the reader and its objects are gone
  EXPECT_EQ(o->ObjClass(), u"TVoOTestShape");
}

// ---- through the format registry into a document ----

std::string loadedDump(const std::string& rtf) {
  return rtftest::loadedDocumentDump(rtf, "RTF", applicationEnvironment());
}

TEST_F(RtfObjects, DocumentGetsObjectsDataBandsAndFrame) {
  const std::string dump = loadedDump(wrap(
      "\\pgbrdrt\\pgbrdrl{\\*\\vobininfo{\\vobinname blob}{\\vobindata 414243}}"
      "{\\*\\vomergepar{0 group}}{\\*\\vomergevar{orders}}\\vomergestart\\pard G\\par"
      "{\\*\\vomergepar{3 head}}\\pard H\\par{\\*\\vomergepar{1 data}}\\pard D\\par"
      "{\\*\\vomergepar{}}\\pard E\\par"
      "a{\\*\\quillet " + streamHex("TVoOTestShape", "hello", 1000, 500) + "}b\\par"));
  for (const char* fragment : {
           "ReportGroup \"G\"",
           "ReportHeaderBand \"H\"",
           "ReportDataBand \"D\"",
           "BANDPAR_STR=\"3 head\"",
           "embedded=TVoOTestShape:???:5:",
           "class=\"TVoOTestShape\"",
           "pageframe=Enabled,Top,Left",
           "\"blob\" data=3:",
       }) {
    EXPECT_NE(dump.find(fragment), std::string::npos) << fragment << "\n" << dump;
  }
}

}  // namespace
}  // namespace folion::wp
