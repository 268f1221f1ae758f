/*
 * Tests dumpDocument, which writes a document collection as text: its blocks in list order, then
 * the document and section settings, the variables, and, when a load was given, its problems.
 * documentOnly turns off properties, styles, numbering and runs, so the expected text holds only
 * the document part.
 */
#include "wp/dump/DocumentDump.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

dump::DumpOptions documentOnly() {
  dump::DumpOptions o;
  o.Props = o.Styles = o.Numbering = false;
  o.Runs = false;
  return o;
}

TEST(DocumentDump, BlocksInListOrderThenSectionsAndVariables) {
  TVoRTFDataCollectionBase doc;
  doc.SelectBody().EnsureFirstPar()->SetText(u"body");
  // Get returns the header block shown for the first page; Append adds a named footnote block.
  TVoRTFDataBlock& header = doc.Get(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnFirstPage);
  header.EnsureFirstPar()->SetText(u"first page");
  // A block whose first paragraph has no text still lists it, as par "".
  doc.Append(TVoPagePropertyKind::voIsFootnote, TVoPagePropertyRange::voraNamed, u"FOOT_1").EnsureFirstPar();
  TVoRTFSectionProps& s = doc.AddSectionProps();
  // Only margins are selected and only the left margin is changed, so the section line repeats the
  // document values apart from margl=720.
  s.FSelect.include(vosec_Margins);
  s.SetLeftMargin(720);
  // Quotes inside the value are escaped with a backslash in the dump.
  doc.RTFVariables().AddString(u"Title", u"A \"title\"");

  const std::string text = dump::dumpDocument(doc, documentOnly());
  EXPECT_EQ(text,
            "block Body OnAllPages\n"
            "  par \"body\"\n"
            "block Header OnFirstPage\n"
            "  par \"first page\"\n"
            "block Footnote Named name=\"FOOT_1\"\n"
            "  par \"\"\n"
            "sections\n"
            "  document size=Letter paperw=12240 paperh=15840 margl=1880 margr=1880 margt=1440 margb=1440 "
            "header=720 footer=720 deftab=720\n"
            "  section 1 select=Margins size=Letter paperw=12240 paperh=15840 margl=720 margr=1880 margt=1440 "
            "margb=1440 header=720 footer=720 deftab=720\n"
            "variables\n"
            "  \"Title\" = \"A \\\"title\\\"\" options=SaveToRTF,LoadFromRTF\n")
      << text;
}

TEST(DocumentDump, ProblemsOfTheLoadFollowTheVariablesWithTheirOffsets) {
  TVoRTFDataCollectionBase doc;
  doc.SelectBody().EnsureFirstPar()->SetText(u"x");
  // An offset of -1 is shown as "-" instead of a byte number; the quote and line end in the third
  // message are escaped.
  const std::vector<TVoReadProblem> problems{
      {12, "cell outside a table"}, {-1, "objects dropped"}, {40, "quote \" and line\nend"}};
  dump::DumpOptions textOnly;
  // Runs stay on in this form, which is why the run line "0+1 -" appears under the paragraph.
  textOnly.Props = textOnly.Styles = textOnly.Numbering = textOnly.Document = false;
  // Even the text-only form shows the problems: a repair changes what the text means.
  EXPECT_EQ(dump::dumpDocument(doc, problems, textOnly),
            "block Body OnAllPages\n"
            "  par \"x\"\n"
            "    run 0+1 -\n"
            "problems\n"
            "  byte 12 \"cell outside a table\"\n"
            "  - \"objects dropped\"\n"
            "  byte 40 \"quote \\\" and line\\nend\"\n");
  // With the default options the problems come after the variables and before the fonts.
  const std::string full = dump::dumpDocument(doc, problems);
  EXPECT_LT(full.find("\nvariables\n"), full.find("\nproblems\n"));
  EXPECT_LT(full.find("\nproblems\n"), full.find("\nfonts\n"));
  // A load without problems still shows the section, so that a new problem is one added line.
  EXPECT_NE(dump::dumpDocument(doc, std::vector<TVoReadProblem>{}).find("\nproblems\nfonts\n"), std::string::npos);
  // A document that was not loaded has no load to report on.
  EXPECT_EQ(dump::dumpDocument(doc).find("problems"), std::string::npos);
}

// Dumping the same document twice must give the same text, so output can be compared with stored
// golden files.
TEST(DocumentDump, SameDocumentTwiceGivesSameText) {
  TVoRTFDataCollectionBase doc;
  doc.SelectBody().EnsureFirstPar()->SetText(u"x");
  EXPECT_EQ(dump::dumpDocument(doc), dump::dumpDocument(doc));
}

}  // namespace
}  // namespace folion::wp::test
