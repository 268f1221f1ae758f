// Loading, binding, starting and stopping an engine library.
#include "pdfengine/EngineRegistry.h"
#include "pdfengine/PDFInterface.h"

#include "FixtureProbe.h"
#include "SystemCodePageScope.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace folion::pdf::test {
namespace {

// Counts the lines that begin with prefix. rfind(prefix, 0) can only match at position 0, so it
// acts as a starts-with test, and the bool adds 0 or 1. For example, {"InitializeEx h=3",
// "ExecCommand h=3 20 ..."} with prefix "InitializeEx" gives 1. An empty prefix matches every
// line.
std::size_t countLines(const std::vector<std::string>& lines, const std::string& prefix) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

// Every test in this fixture gets a FixtureProbe on FIXTURE_ENGINE before its body runs. The tests
// read calls back through trace, traceOf and lastInitRecord, and steer the engine's answers with
// set.
class StartStop : public ::testing::Test {
protected:
  FixtureProbe probe{FIXTURE_ENGINE};
};

TEST_F(StartStop, StartsOnceAndTellsTheEngineItsEventSink) {
  TPDFInterface pdf;
  // Set before StartEngine so that the value appears in the ExecCommand line checked below.
  pdf.OCXEVENTS = 0x1234;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE)) << pdf.FErr();
  EXPECT_NE(pdf.FPDF(), 0u);
  EXPECT_NE(pdf.FDLLHandle(), nullptr);
  EXPECT_TRUE(pdf.IsUnicodeDLL());
  EXPECT_TRUE(pdf.FErr().empty());
  EXPECT_EQ(EngineRegistry::instance().find(pdf.FPDF()), &pdf);

  // A second start while an engine is running still returns true. The trace check that follows
  // shows that InitializeEx was not called again.
  EXPECT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));  // already running: nothing happens
  const auto trace = probe.trace();
  EXPECT_EQ(countLines(trace, "InitializeEx"), 1u);
  const std::string h = " h=" + std::to_string(pdf.FPDF());
  // The sink hand-over is the last call StartEngine makes: ExecCommand 20 with the OCXEVENTS value
  // (0x1234 prints as 4660) and no buffer.
  EXPECT_EQ(trace.back(), "ExecCommand" + h + " 20 value=" + std::to_string(0x1234) + " buflen=0 buf=(null)");

  // After a restart the sink is handed over again.
  pdf.StopEngine();
  // Stopping and starting again gives a new handle, so traceOf is asked about that handle. Its
  // last call must be the same hand-over, which shows the sink is passed on every successful
  // start.
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  EXPECT_EQ(probe.traceOf(pdf.FPDF()).back(), "ExecCommand h=" + std::to_string(pdf.FPDF()) +
                                                  " 20 value=" + std::to_string(0x1234) + " buflen=0 buf=(null)");
}

TEST_F(StartStop, MissingLibraryIsReportedByName) {
  TPDFInterface pdf;
  // A path that cannot be loaded gives false. FErr names the path, FErrCause mentions the file,
  // and neither a library handle nor an engine handle is kept.
  EXPECT_FALSE(pdf.StartEngine("/nonexistent/engine.so"));
  EXPECT_EQ(pdf.FErr(), "/nonexistent/engine.so was not loaded");
  EXPECT_NE(pdf.FErrCause().find("engine.so"), std::string::npos);
  EXPECT_EQ(pdf.FDLLHandle(), nullptr);
  EXPECT_EQ(pdf.FPDF(), 0u);
  // With nothing bound, DoInitialize returns 0 and does not call into a library.
  EXPECT_EQ(pdf.DoInitialize(), 0u);  // nothing bound: nothing called
}

// Every required export, hidden one at a time, makes the library "not correct"; the optional ones
// do not.
TEST_F(StartStop, EveryRequiredExportIsChecked) {
  // LUMO_FOR_EACH_REQUIRED_ENTRY expands NAME once for each required export and stringises its
  // name into the vector. Pinning the count at 36 means any change to the list shows up here.
  std::vector<std::string> required;
#define NAME(n) required.push_back(#n);
  LUMO_FOR_EACH_REQUIRED_ENTRY(NAME)
#undef NAME
  ASSERT_EQ(required.size(), 36u);
  for (const std::string& name : required) {
    SCOPED_TRACE(name);
    auto log = std::make_shared<LoaderLog>();
    TPDFInterface pdf;
    // countingLoader hides the named export and records loads and unloads in the shared log, so
    // each pass tests exactly one missing symbol.
    pdf.setLibraryLoader(countingLoader(log, name));
    EXPECT_FALSE(pdf.StartEngine(FIXTURE_ENGINE));
    EXPECT_EQ(pdf.FErr(), std::string(FIXTURE_ENGINE) + " was not correct");
    EXPECT_NE(pdf.FErrCause().find(name), std::string::npos);
    EXPECT_EQ(pdf.FDLLHandle(), nullptr);
    // After the failure both the first and the last bound pointers shown are null, so a partial
    // binding is not left behind.
    EXPECT_EQ(pdf.EntryPoints().LUMO_InitializeEx, nullptr);
    EXPECT_EQ(pdf.EntryPoints().LUMO_Finalize, nullptr);
    // Each failed attempt loads the library once and unloads it once, so it neither leaks nor
    // double-frees.
    EXPECT_EQ(log->loads, 1);
    EXPECT_EQ(log->unloads, 1);
  }
  // No attempt reached InitializeEx: the export check fails before the engine is initialised.
  EXPECT_EQ(countLines(probe.trace(), "InitializeEx"), 0u);

  std::vector<std::string> optional;
#define NAME(n) optional.push_back(#n);
  LUMO_FOR_EACH_OPTIONAL_ENTRY(NAME)
#undef NAME
  for (const std::string& name : optional) {
    SCOPED_TRACE(name);
    TPDFInterface pdf;
    pdf.setLibraryLoader(countingLoader(std::make_shared<LoaderLog>(), name));
    EXPECT_TRUE(pdf.StartEngine(FIXTURE_ENGINE)) << pdf.FErr();
  }
}

// The same check with a real library built without LUMO_SetBrushAttr. isLibraryMapped confirms
// that the failed start leaves it unmapped in the process.
TEST(StartStopLibraries, RealLibraryWithoutARequiredExportIsUnloaded) {
  TPDFInterface pdf;
  EXPECT_FALSE(pdf.StartEngine(FIXTURE_ENGINE_NOBRUSH));
  EXPECT_EQ(pdf.FErr(), std::string(FIXTURE_ENGINE_NOBRUSH) + " was not correct");
  EXPECT_NE(pdf.FErrCause().find("LUMO_SetBrushAttr"), std::string::npos);
  EXPECT_EQ(pdf.FDLLHandle(), nullptr);
  EXPECT_FALSE(isLibraryMapped(FIXTURE_ENGINE_NOBRUSH));
}

// Fixed: a second StartEngine after a failed initialisation used to answer true without an
// engine, because the library had stayed loaded. It now tries once more and tells the truth.
TEST(StartStopLibraries, FailedInitialisationIsNeverReportedAsARunningEngine) {
  // Unlike a missing export, a failed initialisation keeps the library loaded but reports no
  // engine. A second StartEngine calls InitializeEx again (two calls in all) instead of answering
  // true. No ExecCommand is ever sent, because the sink is only handed over after a successful
  // initialisation.
  FixtureProbe probe(FIXTURE_ENGINE_INITFAIL);
  // Captures debug output so the test can check the message written when initialisation fails.
  platform::DebugOutputCapture debug;
  TPDFInterface pdf;
  EXPECT_FALSE(pdf.StartEngine(FIXTURE_ENGINE_INITFAIL));
  EXPECT_EQ(pdf.FErr(), std::string(FIXTURE_ENGINE_INITFAIL) + " initialization failed");
  EXPECT_TRUE(debug.contains("cannot innitialize"));
  EXPECT_NE(pdf.FDLLHandle(), nullptr);  // the library stays loaded
  EXPECT_EQ(pdf.FPDF(), 0u);

  EXPECT_FALSE(pdf.StartEngine(FIXTURE_ENGINE_INITFAIL));
  EXPECT_EQ(pdf.FPDF(), 0u);
  EXPECT_EQ(countLines(probe.trace(), "InitializeEx"), 2u);
  EXPECT_EQ(countLines(probe.trace(), "ExecCommand"), 0u);  // no event sink without an engine
}

TEST_F(StartStop, RetryAfterFailedInitialisationCanSucceed) {
  TPDFInterface pdf;
  // With the probe answering 0 to InitializeEx the start fails. With -1 the retry on the same
  // binding succeeds and clears FErr.
  probe.set("InitializeEx", 0);
  EXPECT_FALSE(pdf.StartEngine(FIXTURE_ENGINE));
  probe.set("InitializeEx", -1);
  EXPECT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  EXPECT_NE(pdf.FPDF(), 0u);
  EXPECT_TRUE(pdf.FErr().empty());
}

TEST_F(StartStop, InitRecordCarriesTheSettings) {
  // Sets the system code page for this test only. The narrow strings in the init record are
  // converted with it, which fixes the bytes expected for the owner password and the author.
  SystemCodePageScope codePage(65001);
  TPDFInterface pdf;
  pdf.PDF_Encoding = TPDFEncoding::Hex;
  pdf.PDF_Compression = TPDFCompression::fast_deflate;
  pdf.PDF_BitCompression = TPDFBitCompression::jpeg_compression;
  pdf.PDF_ThumbNails = TPDFThumbNails::monochrome_thumbnailes;
  pdf.PDF_FontMode = TPDFFontMode::EmbedCIDFonts;
  pdf.PDF_PageMode = TPDFPageMode::Asfullscreen;
  pdf.INPUT_Mode = TPDFInputFileMode::UseInputAsWatermark;
  pdf.PDF_JPEGCompress = TPDFJPEGCompress::jpeg_100;
  pdf.PDF_EnhancedOptions = -7;
  pdf.PAGE_PDFXRes = 120;
  pdf.PAGE_PDFYRes = 96;
  pdf.PAGE_PDFWidth = 945;
  pdf.PAGE_PDFHeight = 1000;
  pdf.INPUT_PDFFile = std::u16string(200, u'f');
  pdf.PDF_MailMergeStart = u"<<MERGE>>";
  pdf.SECURITY_Permission = 0x0F0F;
  pdf.SECURITY_UserPassword = u"user-password-longer-than-19";
  pdf.SECURITY_OwnerPassword = u"own\u00E9r";
  pdf.INFO_Date = u"D:20260101";
  pdf.INFO_ModDate = u"D:20260102";
  pdf.INFO_Author = std::u16string(300, u'\u00E9');  // 2 bytes each in UTF-8
  pdf.INFO_Producer = u"Producer";
  pdf.INFO_Title = u"Title";
  pdf.INFO_Subject = u"Subject";
  pdf.INFO_Keywords = u"a,b";
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  const auto record = probe.lastInitRecord();
  ASSERT_TRUE(record);
  const TPDFInitRecord& r = *record;
  // The record carries its own size. Pinning 2080 catches any change to its layout.
  EXPECT_EQ(r.Size, 2080);
  const int32_t ordinals[] = {r.PDF_Encoding, r.PDF_Compression, r.PDF_BitCompression, r.PDF_ThumbNails,
                              r.PDF_FontMode, r.PDF_PageMode,    r.INPUT_Mode,         r.PDF_JPEGCompress};
  // Each enum setting reaches the record as an int32 ordinal. The expected values follow the same
  // order as the ordinals array above.
  const int32_t expectedOrdinals[] = {2, 3, 2, 2, 7, 3, 3, 5};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ordinals[i], expectedOrdinals[i]) << "ordinal " << i;
  EXPECT_EQ(r.PDF_EnhancedOptions, -7);
  EXPECT_EQ(r.PAGE_PDFXRes, 120);
  EXPECT_EQ(r.PAGE_PDFYRes, 96);
  EXPECT_EQ(r.PAGE_PDFWidth, 945);
  EXPECT_EQ(r.PAGE_PDFHeight, 1000);
  // Text longer than its field is cut: 200 characters become 127, "<<MERGE>>" becomes 7
  // characters, and the user password keeps 19.
  EXPECT_EQ(std::string(r.INPUT_PDFFile), std::string(127, 'f'));
  EXPECT_EQ(std::string(r.PDF_MailMergeStart), "<<MERGE");
  EXPECT_EQ(r.SECURITY_Permission, 0x0F0F);
  EXPECT_EQ(std::string(r.SECURITY_UserPassword), "user-password-longe");
  EXPECT_EQ(std::string(r.SECURITY_OwnerPassword), "own\xC3\xA9r");
  EXPECT_EQ(std::string(r.INFO_Date), "D:20260101");
  EXPECT_EQ(std::string(r.INFO_ModDate), "D:20260102");
  // 300 two-byte characters are cut at a character boundary. 127 characters take 254 bytes, and a
  // 128th would need 256, so no character is split.
  EXPECT_EQ(std::strlen(r.INFO_Author), 254u);  // 127 whole characters fit 255 bytes
  EXPECT_EQ(std::string(r.INFO_Producer), "Producer");
  EXPECT_EQ(std::string(r.INFO_Title), "Title");
  EXPECT_EQ(std::string(r.INFO_Subject), "Subject");
  EXPECT_EQ(std::string(r.INFO_Keywords), "a,b");
  // All six callbacks in the record must be filled in before the engine sees it.
  EXPECT_TRUE(r.StreamOpen && r.StreamWrite && r.StreamClose && r.Error && r.Message && r.GetText);

  // Zero-filled: behind every string terminator and in the padding.
  auto zeroFrom = [](const char* field, std::size_t size) {
    for (std::size_t i = std::strlen(field); i < size; ++i)
      if (field[i] != 0) return false;
    return true;
  };
  EXPECT_TRUE(zeroFrom(r.INPUT_PDFFile, sizeof r.INPUT_PDFFile));
  EXPECT_TRUE(zeroFrom(r.INFO_Title, sizeof r.INFO_Title));
  EXPECT_TRUE(zeroFrom(r.INFO_Author, sizeof r.INFO_Author));
  EXPECT_TRUE(zeroFrom(r.SECURITY_OwnerPassword, sizeof r.SECURITY_OwnerPassword));
  EXPECT_EQ(std::memcmp(r.Padding, "\0\0\0\0", 4), 0);
}

// Untouched settings give 72 for both resolutions, a width of 0, font mode ordinal 0 and an empty
// title.
TEST_F(StartStop, DefaultSettingsGiveResolution72AndEmptyTexts) {
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  const auto r = probe.lastInitRecord();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->PAGE_PDFXRes, 72);
  EXPECT_EQ(r->PAGE_PDFYRes, 72);
  EXPECT_EQ(r->PAGE_PDFWidth, 0);
  EXPECT_EQ(r->PDF_FontMode, 0);
  EXPECT_EQ(r->INFO_Title[0], 0);
}

TEST_F(StartStop, StopFinalizesUnregistersAndUnloads) {
  // The log is shared with the loader and outlives the binding, so unloads done by the destructor
  // can still be counted.
  auto log = std::make_shared<LoaderLog>();
  LumoHandle handle = 0;
  {
    TPDFInterface pdf;
    pdf.setLibraryLoader(countingLoader(log));
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
    handle = pdf.FPDF();
    pdf.StopEngine();
    EXPECT_EQ(pdf.FPDF(), 0u);
    EXPECT_EQ(pdf.FDLLHandle(), nullptr);
    // StopEngine clears the bound entry points as well as the handles and the registry entry.
    EXPECT_EQ(pdf.EntryPoints().LUMO_TextOut, nullptr);  // every bound pointer is forgotten
    EXPECT_EQ(pdf.EntryPoints().LUMO_BeginDocW, nullptr);
    EXPECT_EQ(EngineRegistry::instance().find(handle), nullptr);
    EXPECT_EQ(log->unloads, 1);
    // A second stop does not unload again.
    pdf.StopEngine();  // twice: harmless
    EXPECT_EQ(log->unloads, 1);

    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
    handle = pdf.FPDF();
  }  // the destructor stops the engine
  // Leaving the scope runs the destructor. It finalises the second engine (Finalize is its last
  // traced call), removes it from the registry and brings the total to two unloads with no engine
  // instances left.
  EXPECT_EQ(probe.traceOf(handle).back(), "Finalize h=" + std::to_string(handle));
  EXPECT_EQ(EngineRegistry::instance().find(handle), nullptr);
  EXPECT_EQ(log->unloads, 2);
  EXPECT_EQ(probe.instanceCount(), 0);
}

// Two bindings get different handles. A restart gives a handle different from the old one, and the
// other binding stays registered under its own.
TEST_F(StartStop, HandlesAreUniqueAndNeverReused) {
  TPDFInterface a;
  TPDFInterface b;
  ASSERT_TRUE(a.StartEngine(FIXTURE_ENGINE));
  ASSERT_TRUE(b.StartEngine(FIXTURE_ENGINE));
  const LumoHandle first = a.FPDF();
  EXPECT_NE(first, b.FPDF());
  a.StopEngine();
  ASSERT_TRUE(a.StartEngine(FIXTURE_ENGINE));
  EXPECT_NE(a.FPDF(), first);
  EXPECT_EQ(EngineRegistry::instance().find(b.FPDF()), &b);
}

TEST(StartStopLibraries, NoFreeLibKeepsTheLibraryOnlyInTheProgramVariant) {
  struct Case {
    TPDFBindingVariant variant;
    bool noFreeLib;
    int unloads;
    int releases;
  };
  // NoFreeLib only changes the program variant: there, stopping releases the library instead of
  // unloading it. The control variant unloads whatever the flag says.
  const Case cases[] = {
      {TPDFBindingVariant::program, false, 1, 0},
      {TPDFBindingVariant::program, true, 0, 1},
      {TPDFBindingVariant::control, true, 1, 0},
  };
  for (const Case& c : cases) {
    auto log = std::make_shared<LoaderLog>();
    TPDFInterface pdf(c.variant);
    pdf.NoFreeLib = c.noFreeLib;
    pdf.setLibraryLoader(countingLoader(log));
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_8BIT));
    pdf.StopEngine();
    EXPECT_EQ(log->unloads, c.unloads);
    EXPECT_EQ(log->releases, c.releases);
  }
}

TEST(StartStopLibraries, OlderControlKeepsItsLibraryAndPassesEightBitText) {
  FixtureProbe probe(FIXTURE_ENGINE_8BIT);
  auto log = std::make_shared<LoaderLog>();
  {
    // The legacy control variant keeps its library across StopEngine. Restarting makes a new
    // engine in the same library without a second load, and the single unload happens when the
    // binding is destroyed.
    TPDFInterface pdf(TPDFBindingVariant::legacyControl);
    pdf.setLibraryLoader(countingLoader(log));
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_8BIT));
    probe.reset();
    pdf.BeginDoc(u"a.pdf", 0);
    std::vector<std::string> seen;
    // Keeps only the first word of each traced line, so the test checks the call order (three
    // SetIProp calls, then BeginDoc) and not the arguments.
    for (const auto& l : probe.traceOf(pdf.FPDF())) seen.push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(seen, (std::vector<std::string>{"SetIProp", "SetIProp", "SetIProp", "BeginDoc"}));

    const LumoHandle first = pdf.FPDF();
    pdf.StopEngine();  // ends the engine, keeps the library
    EXPECT_EQ(pdf.FPDF(), 0u);
    EXPECT_NE(pdf.FDLLHandle(), nullptr);
    EXPECT_EQ(log->unloads, 0);
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_8BIT));  // a new engine in the same library
    EXPECT_NE(pdf.FPDF(), first);
    EXPECT_EQ(log->loads, 1);
  }
  EXPECT_EQ(log->unloads, 1);  // unloaded when the binding goes

  // Even with a Unicode library it neither asks nor uses the W entry points.
  TPDFInterface legacy(TPDFBindingVariant::legacyControl);
  // Even with the Unicode fixture library, the legacy variant reports IsUnicodeDLL false and
  // leaves the W entry points unbound.
  ASSERT_TRUE(legacy.StartEngine(FIXTURE_ENGINE));
  EXPECT_FALSE(legacy.IsUnicodeDLL());
  EXPECT_EQ(legacy.EntryPoints().LUMO_BeginDocW, nullptr);
  EXPECT_EQ(legacy.EntryPoints().LUMO_OutlineW, nullptr);
}

TEST(StartStopLibraries, TypeLibraryHookGetsTheBindingsModulePath) {
  FixtureProbe probe(FIXTURE_ENGINE_TYPELIB);
  // Resolves the running executable through /proc/self/exe. The type library hook must be the
  // first traced call, and it receives this path with handle 0.
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  {
    TPDFInterface pdf;
    ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_TYPELIB));
    EXPECT_TRUE(pdf.FAdvancedCOM());
    EXPECT_EQ(probe.trace().front(), "VoInitTypelib h=0 " + self);
  }
  probe.reset();
  // With the hook answering 1, FAdvancedCOM stays false. A library without the hook also gives
  // false.
  probe.set("VoInitTypelib", 1);
  TPDFInterface pdf;
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE_TYPELIB));
  EXPECT_FALSE(pdf.FAdvancedCOM());

  TPDFInterface plain;
  ASSERT_TRUE(plain.StartEngine(FIXTURE_ENGINE_8BIT));
  EXPECT_FALSE(plain.FAdvancedCOM());
}

}  // namespace
}  // namespace folion::pdf::test
