/*
 * Tests loading documents through the format registry, end to end. The fixture registers the
 * built-in formats into its own environment. `load` wraps bytes in a read-only memory stream and
 * calls `loadDocument` with an optional format name and file name. `text` dumps only block and
 * paragraph text. The tests cover registering twice, refusing input no reader takes, RTF content
 * reaching the body, header, page setup and info variables, and choosing a format by content. They
 * also check the returned load report: the format name, where each problem was found, the cap on
 * listed problems, and a reader that lives in a private environment.
 */
#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/io/CustomTextReader.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/TextHeader.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp::formats {
namespace {

class DocumentLoadTest : public ::testing::Test {
protected:
  // Runs for every test, so each test starts with a registry that holds the built-in formats
  // exactly once.
  DocumentLoadTest() { registerBuiltinFormats(registry); }

  // An empty format leaves the choice to `loadDocument`; the test at 67 shows content still picks
  // RTF under a `.txt` name. The returned report is ignored here.
  void load(std::string_view bytes, std::string_view format = "", std::u16string_view name = u"in.rtf") {
    platform::ReadOnlyMemoryStream in(bytes);
    loadDocument(doc, in, format, name, registry);
  }
  std::string text() {
    dump::DumpOptions o;
    // With properties, styles, numbering, document settings, runs and paragraph attributes turned
    // off, the dump keeps only block and paragraph lines such as `par "Hello"`, so comparisons do
    // not depend on formatting.
    o.Props = o.Styles = o.Numbering = o.Document = false;
    o.Runs = o.ParAttrs = false;
    return dump::dumpDocument(doc, o);
  }

  TQuilletBasicEnviroment registry;
  TVoRTFDataCollectionBase doc;
};

TEST_F(DocumentLoadTest, RegisteringTwiceKeepsOneClassPerFormat) {
  // Counted after the fixture has already registered once, so the second call must add no reader.
  const std::size_t n = registry.ReaderCount();
  registerBuiltinFormats(registry);
  EXPECT_EQ(registry.ReaderCount(), n);
}

TEST_F(DocumentLoadTest, InputNoReaderTakesIsRefusedAndChangesNothing) {
  // The document holds text before the failed load, so the test can prove the refused input leaves
  // it untouched and leaves no transaction open.
  doc.SelectBody().EnsureFirstPar()->SetText(u"kept");
  const std::string before = text();
  EXPECT_THROW(load("no format knows this", "NOSUCHFORMAT", u"x.unknown"), EVoError);
  EXPECT_EQ(text(), before);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentLoadTest, RtfBodyBlocksSectionsAndVariablesReachTheDocument) {
  doc.SelectBody().EnsureFirstPar()->SetText(u"replaced");
  // Traced: `\paperw11906` gives page width 11906, `\margl1000` gives left margin 1000,
  // `{\info{\title T}}` gives the variable Title = "T", `{\header head}` makes a Header block, and
  // `\par` splits Hello and World into two body paragraphs.
  load("{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1000{\\info{\\title T}}{\\header head}Hello\\par World}");
  const std::string t = text();
  EXPECT_NE(t.find("block Body OnAllPages\n  par \"Hello\"\n  par \"World\"\n"), std::string::npos) << t;
  EXPECT_NE(t.find("block Header"), std::string::npos) << t;
  // The paragraph written before the load must be gone, so the load replaces the body rather than
  // appending to it.
  EXPECT_EQ(t.find("replaced"), std::string::npos) << t;
  EXPECT_EQ(doc.Header().PageWidth(), 11906);
  EXPECT_EQ(doc.Header().LeftMargin(), 1000);
  EXPECT_EQ(doc.RTFVariables().GetString(u"Title"), u"T");
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentLoadTest, RtfChosenByContentWhateverTheExtension) {
  // No format name and a `.txt` name, yet content starting with `{\rtf1` selects the RTF reader.
  load("{\\rtf1 by content}", "", u"file.txt");
  EXPECT_NE(text().find("par \"by content\""), std::string::npos) << text();
}

// ---- the load report ----

std::string listed(const TVoLoadReport& report) {
  // One `describe()` per line; used only to show the actual problems when an assertion fails.
  std::string out;
  for (const TVoLoadProblem& p : report.Problems) out += p.describe() + "\n";
  return out;
}

TEST_F(DocumentLoadTest, ReportNamesRtfAndWhereTheReaderRepairedTheInput) {
  // Faults the reader repairs as it meets them, each at a known place of the input.
  const std::string rtf = "{\\rtf1\\ansi a\\cell b{\\*\\vobininfo{\\vobindata 41}} c\\ansicpg12345 d}";
  platform::ReadOnlyMemoryStream in(rtf);
  const TVoLoadReport report = loadDocument(doc, in, "", u"in.rtf", registry);
  EXPECT_EQ(report.Format, "RTF");
  // The offset is where the reader stood when it met the fault: just after the word that
  // showed it (with its delimiter), after the group it ended, or at the end for what the end
  // of the input left open.
  const std::size_t firstCell = rtf.find("\\cell ") + 6;
  const std::vector<std::pair<std::size_t, std::string>> expected{
      {firstCell, "Table nesting problem: cell outside a table"},
      {rtf.find("41}") + 3, "named binary data without a name"},
      {rtf.find("\\ansicpg12345 ") + 14, "code page 12345 read as 1252"},
      {rtf.size(), "Table nesting problem: unfinished row"},
  };
  // An ASSERT, not an EXPECT, so the indexed loop below never reads past the end.
  ASSERT_EQ(report.Problems.size(), expected.size()) << listed(report);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(report.Problems[i].describe());
    EXPECT_EQ(report.Problems[i].Offset, static_cast<std::int64_t>(expected[i].first));
    // Only a substring is required, so text the reader adds around the message does not matter.
    EXPECT_NE(report.Problems[i].Message.find(expected[i].second), std::string::npos);
  }
  // `rfind(prefix, 0) == 0` checks that `describe()` starts with "byte <offset>: ".
  EXPECT_EQ(report.Problems[0].describe().rfind("byte " + std::to_string(firstCell) + ": ", 0), 0u);
  // The document now makes its objects with the registry it was loaded with.
  EXPECT_EQ(doc.ObjectClasses(), &registry.ObjectClasses());
}

// Three more faults than the cap: the report must list `kMaxReadProblems` real entries plus one
// summary entry with offset -1.
TEST_F(DocumentLoadTest, ReportListsAtMostTheCapAndCountsTheRest) {
  std::string rtf = "{\\rtf1 ";
  for (std::size_t i = 0; i < kMaxReadProblems + 3; ++i) rtf += "\\ansicpg12345 x";
  rtf += "}";
  platform::ReadOnlyMemoryStream in(rtf);
  const TVoLoadReport report = loadDocument(doc, in, "", u"in.rtf", registry);
  ASSERT_EQ(report.Problems.size(), kMaxReadProblems + 1) << listed(report);
  for (std::size_t i = 1; i < kMaxReadProblems; ++i)
    ASSERT_LT(report.Problems[i - 1].Offset, report.Problems[i].Offset) << "input order at " << i;
  EXPECT_EQ(report.Problems.back(), (TVoReadProblem{-1, "3 more problems not listed"}));
}

// A reader of lines: skips empty ones and says where, the way every reader reports repairs.
class LineReader : public TVoCustomTextReader {
public:
  using TVoCustomTextReader::TVoCustomTextReader;
  // The base `Parse` runs first to set up the loaded body. Then every newline-separated piece
  // becomes a paragraph or a problem. For "one\n\ntwo\n": "one" at 0..3, an empty piece at 4,
  // "two" at 5..8, and an empty piece at 9 after the last newline. This gives the offsets 4 and 9
  // expected below.
  IVoParagraphBlock* Parse(platform::ByteStream& s) override {
    IVoParagraphBlock* block = TVoCustomTextReader::Parse(s);
    const std::string_view input = Input();
    // `<=` visits the position just after a trailing newline. There, `find` returns npos, which
    // `min` clamps to the size, so the piece is empty.
    for (std::size_t at = 0; at <= input.size();) {
      const std::size_t end = std::min(input.find('\n', at), input.size());
      // The offset is `at` plus `ReadBufferInitPos`, in bytes.
      if (end == at) AddProblem(static_cast<std::int64_t>(ReadBufferInitPos + at), "empty line skipped");
      else NewParagraph()->InsertQuickly(0, std::u16string(input.begin() + at, input.begin() + end), 0);
      at = end + 1;
    }
    return block;
  }
};

TEST_F(DocumentLoadTest, ReportOfAReaderInAPrivateRegistry) {
  struct Case {
    std::vector<std::string> formatNames;
    std::string expected;  // the first format name, else the class name
  };
  // With format names, the report names the first one; with none, it falls back to the class name.
  const Case cases[] = {{{"LINES", "LNS"}, "LINES"}, {{}, "TVoTestLineReader"}};
  for (const Case& c : cases) {
    // A fresh environment for each case, so the two registrations never meet.
    TQuilletBasicEnviroment own;  // knows nothing but this reader
    TVoTextReaderClass cls;
    cls.ClassName = "TVoTestLineReader";
    cls.FormatNames = c.formatNames;
    // The factory binds each new `LineReader` to the document being loaded.
    cls.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> { return std::make_unique<LineReader>(&d); };
    own.RegisterReader(std::span(&cls, 1));
    TVoRTFDataCollectionBase lines;
    platform::ReadOnlyMemoryStream in(std::string_view("one\n\ntwo\n"));
    // The format argument is the class name, so the lookup succeeds even when the class has no
    // format names.
    const TVoLoadReport report = loadDocument(lines, in, "TVoTestLineReader", u"in.txt", own);
    EXPECT_EQ(report.Format, c.expected);
    EXPECT_EQ(report.Problems, (std::vector<TVoReadProblem>{{4, "empty line skipped"}, {9, "empty line skipped"}}));
  }
  // The built-in registry does not know the private reader.
  platform::ReadOnlyMemoryStream in(std::string_view("one"));
  // The same class name against the fixture's registry finds nothing and throws.
  EXPECT_THROW(loadDocument(doc, in, "TVoTestLineReader", u"in.txt", registry), EVoError);
}

}  // namespace
}  // namespace folion::wp::formats
