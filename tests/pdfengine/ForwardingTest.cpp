// Calls forwarded to the engine: arguments, text form and the special cases.
#include "pdfengine/PDFInterface.h"

#include "FixtureProbe.h"
#include "SystemCodePageScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folion::pdf::test {
namespace {

struct ForwardCase {
  const char* what;
  std::function<std::intptr_t(TPDFInterface&)> call;
  // DrawDIB, DrawBMP, DrawJPEG, DrawBitmapFile and TextRect answer -1. The other methods answer 0.
  std::intptr_t withoutEngine;  // the answer when no engine runs
  std::intptr_t withEngine;     // the fixture's default answer
  std::string line;             // what the engine saw, after "<Entry> h=N"
};

// Every forwarding method once; results are widened to intptr_t (void methods answer 0).
std::vector<ForwardCase> forwardCases() {
  // The same zero block serves as both DIB pointers. The trace shows them only as "info bits".
  static const std::uint8_t emf[40] = {};
  static int object = 0;
  // The metafile and bitmap handle records share one dummy object. The DrawMetafileEx case shows
  // that a bitmap-tagged record is traced as invalid.
  static const FolionHandleRecord meta{
      {FOLION_HANDLE_MAGIC_METAFILE, FOLION_HANDLE_VERSION, sizeof(FolionHandleRecord), 0}, &object};
  static const FolionHandleRecord bitmap{
      {FOLION_HANDLE_MAGIC_BITMAP, FOLION_HANDLE_VERSION, sizeof(FolionHandleRecord), 0}, &object};
  static const char jpeg[] = "\xFF\xD8\xFF";
  static char16_t utf16[] = u"ab";
  // Wraps a call to a void method so that it returns 0, like the other cases.
  auto none = [](auto f) {
    return [f](TPDFInterface& p) -> std::intptr_t {
      f(p);
      return 0;
    };
  };
  return {
      {"BeginDoc", [](TPDFInterface& p) { return p.BeginDoc(u"out.pdf", 2); }, 0, 1, "BeginDocW file=out.pdf us=2"},
      {"EndDoc", none([](TPDFInterface& p) { p.EndDoc(); }), 0, 0, "EndDoc"},
      {"StartPage", none([](TPDFInterface& p) { p.StartPage(); }), 0, 0, "StartPage"},
      {"StartPageEx", none([](TPDFInterface& p) { p.StartPageEx(100, 200, 90); }), 0, 0, "StartPageEx 100 200 90"},
      {"EndPage", none([](TPDFInterface& p) { p.EndPage(); }), 0, 0, "EndPage"},
      {"StartWatermark", none([](TPDFInterface& p) { p.StartWatermark(u"wm"); }), 0, 0, "StartWatermark wm"},
      {"StartWatermarkEx", none([](TPDFInterface& p) { p.StartWatermarkEx(u"wm", 10, 20); }), 0, 0,
       "StartWatermarkEx wm 10 20"},
      {"EndWatermark", none([](TPDFInterface& p) { p.EndWatermark(); }), 0, 0, "EndWatermark"},
      {"DrawWatermark", none([](TPDFInterface& p) { p.DrawWatermark(u"wm", 45); }), 0, 0, "DrawWatermark wm 45"},
      {"SetSProp", [](TPDFInterface& p) { return std::intptr_t(p.SetSProp(5, u"Title")); }, 0, 1, "SetSProp 5 Title"},
      {"SetIProp", [](TPDFInterface& p) { return std::intptr_t(p.SetIProp(42, -1028)); }, 0, 1, "SetIProp 42 -1028"},
      {"ExecCommand", [](TPDFInterface& p) { return p.ExecCommand(1100, 7, nullptr, 0); }, 0, 0,
       "ExecCommand 1100 value=7 buflen=0 buf=(null)"},
      {"ExecCommandEx", [](TPDFInterface& p) { return p.ExecCommandEx(1030, 0, utf16, 2); }, 0, 0,
       "ExecCommand 1030 value=0 buflen=2 buf=ab"},
      {"ExecIntCommand", [](TPDFInterface& p) { return p.ExecIntCommand(1001, 1); }, 0, 0,
       "ExecCommand 1001 value=1 buflen=0 buf=(null)"},
      {"ExecStrCommand", [](TPDFInterface& p) { return p.ExecStrCommand(1002, u"in.rtf"); }, 0, 0,
       "ExecCommand 1002 value=0 buflen=6 buf=in.rtf"},
      {"DrawMetafile", none([](TPDFInterface& p) { p.DrawMetafile(&meta, 1, 2, 3, 4); }), 0, 0,
       "DrawMetafile valid 1 2 3 4"},
      {"DrawMetafileEx", none([](TPDFInterface& p) { p.DrawMetafileEx(&bitmap, 1, 2, 3, 4, 300, 600); }), 0, 0,
       "DrawMetafileEx invalid 1 2 3 4 300 600"},  // a bitmap handle is no metafile
      {"DrawDIB", [](TPDFInterface& p) { return std::intptr_t(p.DrawDIB(1, 2, 3, 4, emf, emf)); }, -1, 1,
       "DrawDIB 1 2 3 4 info bits"},
      {"DrawBMP", [](TPDFInterface& p) { return std::intptr_t(p.DrawBMP(1, 2, 3, 4, &bitmap)); }, -1, 2,
       "DrawBMP 1 2 3 4 valid"},
      {"DrawJPEG", [](TPDFInterface& p) { return std::intptr_t(p.DrawJPEG(1, 2, 3, 4, 5, 6, jpeg, 3)); }, -1, 3,
       "DrawJPEG 1 2 3 4 5 6 buf 3"},
      {"DrawBitmapFile", [](TPDFInterface& p) { return std::intptr_t(p.DrawBitmapFile(1, 2, 3, 4, u"a.png")); }, -1,
       4, "DrawBitmapFile 1 2 3 4 a.png"},
      {"DrawBitmapClone", none([](TPDFInterface& p) { p.DrawBitmapClone(1, 2, 3, 4, 9); }), 0, 0,
       "DrawBitmapClone 1 2 3 4 9"},
      {"DC", [](TPDFInterface& p) { return reinterpret_cast<std::intptr_t>(p.DC()); }, 0, 0, "DC"},
      {"TextOut", none([](TPDFInterface& p) { p.TextOut(5, 6, u"Hello"); }), 0, 0, "TextOut 5 6 Hello"},
      {"TextRect", [](TPDFInterface& p) { return std::intptr_t(p.TextRect(1, 2, 3, 4, u"abc", 1, 2)); }, -1, -1,
       "TextRect 1 2 3 4 bc align=2"},
      {"MoveTo", none([](TPDFInterface& p) { p.MoveTo(7, 8); }), 0, 0, "MoveTo 7 8"},
      {"LineTo", none([](TPDFInterface& p) { p.LineTo(9, 10); }), 0, 0, "LineTo 9 10"},
      {"Rectangle", none([](TPDFInterface& p) { p.Rectangle(1, 2, 3, 4); }), 0, 0, "Rectangle 1 2 3 4"},
      {"Hyperlink", none([](TPDFInterface& p) { p.Hyperlink(1, 2, 3, 4, u"https://x.org"); }), 0, 0,
       "Hyperlink 1 2 3 4 https://x.org"},
      {"Bookmark", none([](TPDFInterface& p) { p.Bookmark(1, 2, u"mark"); }), 0, 0, "Bookmark 1 2 mark"},
      {"Outline", none([](TPDFInterface& p) { p.Outline(2, 3, 4, u"name", u"Caption"); }), 0, 0,
       "OutlineW 2 3 4 name Caption"},
      {"SetTextDefaultAttr", none([](TPDFInterface& p) { p.SetTextDefaultAttr(u"Arial", 12); }), 0, 0,
       "SetTextDefaultAttr Arial 12"},
      {"SetTextAttr", none([](TPDFInterface& p) { p.SetTextAttr(u"Arial", 12, 1, 0, 1); }), 0, 0,
       "SetTextAttr Arial 12 1 0 1"},
      {"SetTextAttrEx", none([](TPDFInterface& p) { p.SetTextAttrEx(u"Arial", 12, 238, 0, 1, 0, 0xFF); }), 0, 0,
       "SetTextAttrEx Arial 12 238 0 1 0 255"},
      {"SetPenAttr", none([](TPDFInterface& p) { p.SetPenAttr(1, 2, 0x0000FF00); }), 0, 0, "SetPenAttr 1 2 65280"},
      {"SetBrushAttr", none([](TPDFInterface& p) { p.SetBrushAttr(1, 0x00FF0000); }), 0, 0,
       "SetBrushAttr 1 16711680"},
      {"SetResult", none([](TPDFInterface& p) { p.SetResult(1, "answer", -1); }), 0, 0,
       "SetResult type=1 size=-1 text=answer"},
  };
}

// Dropping the handle keeps the expected lines independent of it. For example, "SetIProp h=3 42
// -1028" becomes "SetIProp 42 -1028".
std::string lineOf(const std::string& traced, LumoHandle h) {
  // "Entry h=N rest" -> "Entry rest"
  const std::string tag = " h=" + std::to_string(h);
  std::string line = traced;
  const auto at = line.find(tag);
  if (at != std::string::npos) line.erase(at, tag.size());
  return line;
}

TEST(Forwarding, EveryMethodReachesItsEntryPointWithItsArguments) {
  FixtureProbe probe(FIXTURE_ENGINE);
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  for (const ForwardCase& c : forwardCases()) {
    SCOPED_TRACE(c.what);
    // The reset makes the last trace line the one produced by this case's call.
    probe.reset();
    EXPECT_EQ(c.call(pdf), c.withEngine);
    const auto trace = probe.traceOf(pdf.FPDF());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(lineOf(trace.back(), pdf.FPDF()), c.line);
  }
}

// Without an engine every method answers its "no engine" value and the library sees nothing,
// also while the library is loaded after a failed initialisation.
TEST(Forwarding, WithoutEngineNothingIsCalled) {
  // This fixture loads, but its initialisation fails.
  FixtureProbe probe(FIXTURE_ENGINE_INITFAIL);
  TPDFInterface never;
  TPDFInterface failed;
  ASSERT_FALSE(failed.StartEngine(FIXTURE_ENGINE_INITFAIL));
  // The library stays loaded after the failed start. This shows that the binding tests for a
  // running engine, not merely for a loaded library.
  ASSERT_NE(failed.FDLLHandle(), nullptr);
  const auto before = probe.trace().size();
  for (const ForwardCase& c : forwardCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(never), c.withoutEngine);
    EXPECT_EQ(c.call(failed), c.withoutEngine);
  }
  // An unchanged trace length means no case reached the library.
  EXPECT_EQ(probe.trace().size(), before);
}

TEST(Forwarding, BeginDocSendsTheFourPropertiesCurrentAtThatMoment) {
  struct Case {
    TPDFBindingVariant variant;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {TPDFBindingVariant::program,
       {"SetIProp 13 1", "SetIProp 22 5", "SetIProp 23 1", "SetIProp 4 6", "BeginDocW file=a.pdf us=0"}},
      {TPDFBindingVariant::control, {"SetIProp 13 1", "SetIProp 22 5", "SetIProp 23 1", "BeginDocW file=a.pdf us=0"}},
  };
  for (const Case& c : cases) {
    FixtureProbe probe(FIXTURE_ENGINE);
    TPDFInterface pdf(c.variant);
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
    // Set after the start: only BeginDoc carries them to the engine.
    pdf.SECURITY_Security = 1;
    pdf.PDF_CidFonts = 5;
    pdf.PDF_PDFAMode = 1;
    pdf.PDF_FontMode = TPDFFontMode::EmbedType3;
    probe.reset();
    EXPECT_EQ(pdf.BeginDoc(u"a.pdf", 0), 1);
    std::vector<std::string> seen;
    for (const auto& l : probe.traceOf(pdf.FPDF())) seen.push_back(lineOf(l, pdf.FPDF()));
    EXPECT_EQ(seen, c.expected);

    pdf.PDF_PDFAMode = 0;
    probe.reset();
    pdf.BeginDoc(u"b.pdf", 1);
    // Entry 2 reflects the new value 0, so the properties are read at every BeginDoc.
    EXPECT_EQ(lineOf(probe.traceOf(pdf.FPDF()).at(2), pdf.FPDF()), "SetIProp 23 0");
  }
}

// The 8-bit library has no W entries. Text goes through code page 1252, BeginDoc and Outline use
// their 8-bit forms, and a null metafile in DrawMetafileEx is traced as a plain DrawMetafile.
TEST(Forwarding, EightBitLibraryGetsSystemCodePageTextAndTheFallbacks) {
  SystemCodePageScope codePage(1252);
  FixtureProbe probe(FIXTURE_ENGINE_8BIT);
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_8BIT));
  EXPECT_FALSE(pdf.IsUnicodeDLL());
  // A null BeginDocW entry confirms that the fallback path is the one exercised.
  EXPECT_EQ(pdf.EntryPoints().LUMO_BeginDocW, nullptr);
  const LumoHandle h = pdf.FPDF();
  probe.reset();
  pdf.BeginDoc(u"r\u00E9sum\u00E9.pdf", 0);
  pdf.SetSProp(1, u"Andr\u00E9 \u20AC");
  pdf.DrawMetafileEx(nullptr, 1, 2, 3, 4, 300, 300);
  // The trace's "two-buffers" shows that the two strings of Outline are converted into separate
  // buffers.
  pdf.Outline(1, 0, 0, u"N\u00E4me", u"Capti\u00F6n");
  pdf.Hyperlink(0, 0, 1, 1, u"#top");
  std::vector<std::string> seen;
  for (const auto& l : probe.traceOf(h)) seen.push_back(lineOf(l, h));
  const std::vector<std::string> expected = {
      "SetIProp 13 0",
      "SetIProp 22 0",
      "SetIProp 23 0",
      "SetIProp 4 0",
      "BeginDoc file=r\xE9sum\xE9.pdf us=0",
      "SetSProp 1 Andr\xE9 \x80",
      "DrawMetafile null 1 2 3 4",
      "Outline 1 0 0 N\xE4me Capti\xF6n two-buffers",
      "Hyperlink 0 0 1 1 #top",
  };
  EXPECT_EQ(seen, expected);
}

TEST(Forwarding, ConversionBuffersHoldTheirTextUntilReused) {
  SystemCodePageScope codePage(1252);
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_8BIT));
  const std::u16string a = u"first", b = u"second";
  auto p1 = static_cast<const char*>(pdf.MakeCharPtr(a));
  auto p2 = static_cast<const char*>(pdf.MakeCharPtr2(b));
  // Both pointers still read correctly after the second conversion, so the two calls do not share
  // one buffer.
  EXPECT_STREQ(p1, "first");
  EXPECT_STREQ(p2, "second");

  TPDFInterface wide;
  ASSERT_TRUE(wide.StartEngine(FIXTURE_ENGINE));
  // For a Unicode library the pointer is the string's own data, with no copy.
  EXPECT_EQ(wide.MakeCharPtr(a), a.c_str());  // a Unicode library gets the text itself
  EXPECT_EQ(wide.MakeCharPtr2(b), b.c_str());
}

// Fixed: the length passed with ExecStrCommand was the character count, which cut multi-byte
// text for an 8-bit library. It is the length of what is passed.
TEST(Forwarding, ExecStrCommandPassesTheLengthOfWhatItPasses) {
  SystemCodePageScope codePage(65001);
  struct Case {
    const char* library;
    std::string expected;
  };
  // Both traces show the same bytes, so only buflen tells the forms apart: 10 UTF-16 units for the
  // Unicode library against 14 UTF-8 bytes for the 8-bit one.
  const Case cases[] = {
      {FIXTURE_ENGINE, "ExecCommand 1002 value=0 buflen=10 buf=d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC.rtf"},
      {FIXTURE_ENGINE_8BIT, "ExecCommand 1002 value=0 buflen=14 buf=d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    FixtureProbe probe(c.library);
    TPDFInterface pdf;
    ASSERT_TRUE(pdf.StartEngine(c.library));
    probe.reset();
    pdf.ExecStrCommand(1002, u"d\u00E9j\u00E0 \u20AC.rtf");
    EXPECT_EQ(lineOf(probe.traceOf(pdf.FPDF()).back(), pdf.FPDF()), c.expected);
  }
}

struct TextRectCase {
  const char* what;
  std::u16string text;
  std::int32_t startPos;
  // -1 asks the fixture to answer null, meaning all the text fitted.
  intptr_t engineStop;  // unit (byte for 8-bit) in the passed text where the engine stops; -1 = null
  std::int32_t expected;
  // Whether the engine is expected to be reached at all.
  bool called;
};

// The answer is startPos plus the stop index minus 1, the last character that fitted. For example,
// start 2 with stop 4 gives 5. Null, a stop past the passed text, a bad start or empty text give
// -1.
TEST(Forwarding, TextRectArithmetic) {
  SystemCodePageScope codePage(65001);
  const TextRectCase unicodeCases[] = {
      {"start before the text", u"abc", -1, 0, -1, false},
      {"start at the end", u"abc", 3, 0, -1, false},
      {"empty text", u"", 0, 0, -1, false},
      {"everything fitted", u"abcdef", 0, -1, -1, true},
      {"stopped at index k gives k - 1", u"abcdef", 0, 4, 3, true},
      {"counted from the whole text", u"abcdef", 2, 1, 2, true},
      {"stopped at the end", u"abcdef", 2, 4, 5, true},
      {"address beyond the text", u"abcdef", 2, 5, -1, true},
      {"address far outside", u"abcdef", 0, 1 << 20, -1, true},
  };
  const TextRectCase eightBitCases[] = {
      // "aé€b": bytes a(0) é(1,2) €(3,4,5) b(6)
      {"stop at a multi-byte character", u"a\u00E9\u20ACb", 0, 3, 1, true},
      {"stop inside a character", u"a\u00E9\u20ACb", 0, 4, 1, true},
      {"stop at the last character", u"a\u00E9\u20ACb", 0, 6, 2, true},
      {"from a start position", u"a\u00E9\u20ACb", 1, 2, 1, true},
      {"address beyond the bytes", u"a\u00E9\u20ACb", 1, 7, -1, true},
  };
  auto run = [](const char* library, const auto& cases) {
    FixtureProbe probe(library);
    TPDFInterface pdf;
    ASSERT_TRUE(pdf.StartEngine(library));
    for (const TextRectCase& c : cases) {
      SCOPED_TRACE(c.what);
      probe.reset();
      // Sets the offset at which the fixture's TextRect stops in the passed text.
      probe.set("TextRect", c.engineStop);
      EXPECT_EQ(pdf.TextRect(0, 0, 100, 100, c.text, c.startPos, 0), c.expected);
      // An invalid start or empty text must not reach the engine at all.
      EXPECT_EQ(probe.traceOf(pdf.FPDF()).size(), c.called ? 1u : 0u);
    }
  };
  run(FIXTURE_ENGINE, unicodeCases);
  run(FIXTURE_ENGINE_8BIT, eightBitCases);
}

}  // namespace
}  // namespace folion::pdf::test
