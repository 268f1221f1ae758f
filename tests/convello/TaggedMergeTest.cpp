// Tagged documents through the finishing pass: artifacts marked as such, and the structure tree
// kept consistent when the document is appended to an input PDF or drawn over one. Every result
// is checked against its pages: each marked MCID is reached through the parent tree, and each
// element's content is on its page.

#include "EngineTestSupport.h"
#include "support/Corpus.h"

#include "platform/text/Utf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <functional>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;
namespace gfx = platform::gfx;

// A two-page corpus document without structure.
const char* const kCorpusPdf = "reference/pdf/pandoc-pageref.docx.pdf";

class TaggedMergeTest : public EngineTest {
protected:
  // Two tagged pages: a header frame, a paragraph with an underline in it, a list, and a table
  // cell whose paragraph goes on over the page end. Every text starts with `word`, `down` pixels
  // lower than the first document's (an input drawn under ours stays readable).
  void writeTagged(TPDFInterface& pdf, const std::string& file, const std::string& word, std::int32_t down = 0) {
    const std::u16string w = utf8ToUtf16(word);
    pdf.SetIProp(LUMO_IPROP_OPTION41, 1);
    ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(file), LUMO_USESTREAM_FILE), 1);
    drawPage(pdf, [&](gfx::Device& d) {
      d.comment(element(3014, 0x7fff, 0, 12, "Layout"));
      d.textOut({40, 20 + down}, w + u" header");
      d.comment(element(3015, 0x7fff, 0, 4, "Layout"));
      d.comment(element(3014, 10, 0, 8, "P", "/StyNo 1;"));
      d.textOut({40, 60 + down}, w + u" intro");
      d.comment(simple(3015));
      d.comment(element(3014, 0x7fff, 0, 4, "Layout"));
      d.moveTo({40, 76 + down});
      d.lineTo({140, 76 + down});
      d.comment(element(3015, 0x7fff, 0, 4, "Layout"));
      d.comment(element(3014, 10, 0, 8, "P", "/StyNo 1;"));
      d.textOut({150, 60 + down}, w + u" goes on");
      d.comment(simple(3015));
      d.comment(element(3018, 50, 0, 8, "L"));
      d.comment(element(3014, 51, 0, 8, "LI"));
      d.textOut({40, 100 + down}, w + u" item");
      d.comment(simple(3015));
      d.comment(simple(3019, {}, "L"));
      d.comment(element(3013, 20, 0, 0, "Table"));
      d.comment(element(3013, 21, 20, 0, "TR"));
      d.comment(element(3013, 22, 21, 0, "TD"));
      d.comment(element(3014, 22, 0, 8, "TD"));
      d.textOut({40, 140 + down}, w + u" cell");
      d.comment(simple(3015));
      d.comment(element(3014, 24, 0, 8, "P"));
      d.textOut({40, 160 + down}, w + u" cell text");
    });
    drawPage(pdf, [&](gfx::Device& d) {
      d.comment(element(3014, 24, 0, 8, "P"));
      d.textOut({40, 40 + down}, w + u" cell text ends");
      d.comment(simple(3015));
    });
    pdf.EndDoc();
    ASSERT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors[0].second);
  }

  // What the file's readers say is wrong with it: qpdf's warnings on reading every page, and
  // pdfinfo's view of its tagging.
  void expectSoundTaggedPdf(const std::string& file) {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processFile(file.c_str());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(q).getAllPages()) {
      page.parseContents(&FIgnore);
    }
    for (const QPDFExc& w : q.getWarnings()) ADD_FAILURE() << w.what();
    const ToolResult info = runTool("pdfinfo " + shellQuote(file));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Tagged:          yes"), std::string::npos) << info.output;
    // Its reading of the tree: one document element, each element where it may be.
    const ToolResult tree = runTool("pdfinfo -struct " + shellQuote(file));
    EXPECT_EQ(tree.status, 0);
    EXPECT_EQ(tree.output.find("Warning"), std::string::npos) << tree.output;
    EXPECT_EQ(tree.output.find("Error"), std::string::npos) << tree.output;
    EXPECT_EQ(structureFaults(file), std::vector<std::string>{});
  }

  // A two-page input without structure: the corpus document when the corpus is there, else two
  // pages drawn here without tagging, so that a bare clone still checks appending to one.
  std::string untaggedInput() {
    if (folion::test::corpusHas(kCorpusPdf)) return folion::test::corpusPath(kCorpusPdf).string();
    const std::string file = path("untagged-input.pdf");
    if (std::filesystem::exists(file)) return file;
    TPDFInterface pdf;
    start(pdf);
    EXPECT_EQ(pdf.BeginDoc(utf8ToUtf16(file), LUMO_USESTREAM_FILE), 1);
    for (const char16_t* text : {u"untagged first", u"untagged second"}) {
      // Low on the page, so that a page drawn over it as a watermark stays readable.
      drawPage(pdf, [&](gfx::Device& d) { d.textOut({40, 600}, text); });
    }
    pdf.EndDoc();
    EXPECT_TRUE(errors.empty()) << platform::utf16ToUtf8(errors[0].second);
    return file;
  }

  std::vector<std::u16string> notes() const {
    std::vector<std::u16string> out;
    for (const auto& [n, t] : messages) {
      if (n == 0) out.push_back(t);
    }
    return out;
  }

private:
  class Ignore final : public QPDFObjectHandle::ParserCallbacks {
  public:
    void handleObject(QPDFObjectHandle) override {}
    void handleEOF() override {}
  } FIgnore;
};

bool contains(const std::vector<std::string>& operators, const std::string& part) {
  return std::any_of(operators.begin(), operators.end(), [&](const std::string& o) { return o.find(part) != std::string::npos; });
}

const char* const kOwnTree = "P L(LI) Table(TR(TD(P)))";

// Headers and underlines are artifacts, not content of the paragraph they interrupt; the
// paragraph stays one element, and the cell keeps its own text beside its paragraph.
TEST_F(TaggedMergeTest, ArtifactsAreMarkedAndLeaveTheTree) {
  TPDFInterface pdf;
  start(pdf);
  writeTagged(pdf, path("tagged.pdf"), "own");
  EXPECT_EQ(structureTree(path("tagged.pdf")), kOwnTree);
  expectSoundTaggedPdf(path("tagged.pdf"));
  const std::vector<std::vector<std::string>> marked = markedContent(path("tagged.pdf"));
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_TRUE(contains(marked[0], "/Artifact << /Type /Pagination >> BDC"));
  EXPECT_TRUE(contains(marked[0], "/Artifact << /Type /Layout >> BDC"));
  EXPECT_FALSE(contains(marked[0], "/NonStruct"));
  const std::string text = pdfText(path("tagged.pdf"));
  for (const char* part : {"own header", "own intro", "own goes on", "own cell text ends"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_TRUE(notes().empty());
}

// A watermark on a tagged page is a pagination artifact.
TEST_F(TaggedMergeTest, WatermarksOfATaggedDocumentAreArtifacts) {
  TPDFInterface pdf;
  start(pdf);
  pdf.SetIProp(LUMO_IPROP_OPTION41, 1);
  ASSERT_EQ(pdf.BeginDoc(utf8ToUtf16(path("wm.pdf")), LUMO_USESTREAM_FILE), 1);
  pdf.StartWatermark(u"draft");
  pdf.TextOut(100, 100, u"DRAFT");
  pdf.EndWatermark();
  drawPage(pdf, [&](gfx::Device& d) {
    pdf.DrawWatermark(u"draft", 45);
    d.comment(element(3014, 10, 0, 8, "P"));
    d.textOut({40, 60}, u"body");
    d.comment(simple(3015));
  });
  pdf.EndDoc();
  ASSERT_TRUE(errors.empty());
  EXPECT_EQ(structureTree(path("wm.pdf")), "P");
  expectSoundTaggedPdf(path("wm.pdf"));
  EXPECT_TRUE(contains(markedContent(path("wm.pdf"))[0], "/Subtype /Watermark /Type /Pagination >> BDC"));
}

// Appended to an input PDF or drawn over one, the document keeps its structure; the input's own
// tree is kept beside it when the pages are appended, and dropped with one note when the input
// becomes watermarks.
TEST_F(TaggedMergeTest, InputPdfModesKeepOneConsistentTree) {
  {
    TPDFInterface first;
    start(first);
    first.SetSProp(LUMO_SPROP_LANGUAGE, u"en-GB");
    writeTagged(first, path("input-tagged.pdf"), "input", 400);
  }
  const std::string untagged = untaggedInput();
  struct Case {
    const char* name;
    std::string input;
    pdf::TPDFInputFileMode mode;
    int pages;
    std::string tree;
    bool dropNote;
  };
  const std::string both = std::string(kOwnTree) + " Part(" + kOwnTree + ")";
  const std::vector<Case> cases = {
      {"append to untagged", untagged, pdf::TPDFInputFileMode::AppendToInputPDFfile, 4, kOwnTree, false},
      {"append to tagged", path("input-tagged.pdf"), pdf::TPDFInputFileMode::AppendToInputPDFfile, 4, both, false},
      {"untagged as watermark", untagged, pdf::TPDFInputFileMode::UseInputAsWatermark, 2, kOwnTree, false},
      {"tagged as watermark", path("input-tagged.pdf"), pdf::TPDFInputFileMode::UseInputAsWatermark, 2, kOwnTree, true},
      {"tagged into watermarks", path("input-tagged.pdf"), pdf::TPDFInputFileMode::ConvertInputToWatermarks, 2,
       kOwnTree, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    TPDFInterface pdf;
    pdf.INPUT_PDFFile = utf8ToUtf16(c.input);
    pdf.INPUT_Mode = c.mode;
    start(pdf);
    pdf.SetSProp(LUMO_SPROP_LANGUAGE, u"de-DE");
    const std::string file = path(std::string(c.name) + ".pdf");
    writeTagged(pdf, file, "own");
    EXPECT_EQ(readPdf(file).pages, c.pages);
    EXPECT_EQ(structureTree(file), c.tree);
    expectSoundTaggedPdf(file);
    const std::vector<std::u16string> n = notes();
    EXPECT_EQ(n.size(), c.dropNote ? 1u : 0u);
    if (c.dropNote && !n.empty()) {
      EXPECT_NE(n[0].find(u"structure of the input PDF is not kept"), std::u16string::npos);
    }
    const ToolResult last = runTool("pdftotext -f " + std::to_string(c.pages) + " " + shellQuote(file) + " -");
    EXPECT_NE(last.output.find("own cell text ends"), std::string::npos) << last.output;
  }
}

// Appended after a tagged input, the input's pages keep the language the input states and ours
// say their own; after an input without one, the document takes ours.
TEST_F(TaggedMergeTest, AppendedStructureKeepsItsLanguage) {
  {
    TPDFInterface first;
    start(first);
    first.SetSProp(LUMO_SPROP_LANGUAGE, u"en-GB");
    writeTagged(first, path("input.pdf"), "input");
  }
  TPDFInterface pdf;
  pdf.INPUT_PDFFile = utf8ToUtf16(path("input.pdf"));
  pdf.INPUT_Mode = pdf::TPDFInputFileMode::AppendToInputPDFfile;
  start(pdf);
  pdf.SetSProp(LUMO_SPROP_LANGUAGE, u"de-DE");
  writeTagged(pdf, path("out.pdf"), "own");
  QPDF q;
  q.processFile(path("out.pdf").c_str());
  EXPECT_EQ(q.getRoot().getKey("/Lang").getUTF8Value(), "en-GB");
  std::vector<std::string> languages;
  QPDFObjectHandle document = q.getRoot().getKey("/StructTreeRoot").getKey("/K").getArrayItem(0);
  for (QPDFObjectHandle e : document.getKey("/K").aitems()) {
    languages.push_back(e.getKey("/S").getName() + ":" +
                        (e.getKey("/Lang").isString() ? e.getKey("/Lang").getUTF8Value() : "-"));
  }
  EXPECT_EQ(languages, (std::vector<std::string>{"/P:-", "/L:-", "/Table:-", "/Part:de-DE"}));
}

// A damaged input keeps what it has: numbers at the top of the range leave no room for ours, so
// the appended pages lose their structure with one note; a parent tree that contains itself is
// read as empty and ours goes beside it. Nothing points anywhere wrong.
TEST_F(TaggedMergeTest, DamagedInputStructureNeverBreaksTheParentTree) {
  struct Case {
    const char* name;
    std::function<void(QPDF&)> damage;
    const char* tree;
  };
  const std::vector<Case> cases = {
      {"numbers at the top",
       [](QPDF& q) {
         QPDFPageDocumentHelper(q).getAllPages()[0].getObjectHandle().replaceKey(
             "/StructParents", QPDFObjectHandle::newInteger(2147483646));
       },
       ""},
      {"tree in itself",
       [](QPDF& q) {
         QPDFObjectHandle tree = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
         tree.replaceKey("/Kids", QPDFObjectHandle::newArray({tree}));
         QPDFObjectHandle root = q.makeIndirectObject(QPDFObjectHandle::newDictionary());
         root.replaceKey("/Type", QPDFObjectHandle::newName("/StructTreeRoot"));
         root.replaceKey("/ParentTree", tree);
         q.getRoot().replaceKey("/StructTreeRoot", root);
       },
       "Part(P L(LI) Table(TR(TD(P))))"},
  };
  const std::string untagged = untaggedInput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    const std::string input = path(std::string(c.name) + "-in.pdf"), file = path(std::string(c.name) + ".pdf");
    {
      QPDF q;
      q.processFile(untagged.c_str());
      c.damage(q);
      QPDFWriter w(q, input.c_str());
      w.write();
    }
    TPDFInterface pdf;
    pdf.INPUT_PDFFile = utf8ToUtf16(input);
    pdf.INPUT_Mode = pdf::TPDFInputFileMode::AppendToInputPDFfile;
    start(pdf);
    writeTagged(pdf, file, "own");
    EXPECT_EQ(readPdf(file).pages, 4);
    EXPECT_EQ(structureTree(file), c.tree);
    EXPECT_EQ(structureFaults(file), std::vector<std::string>{});
    const std::vector<std::u16string> n = notes();
    ASSERT_EQ(n.size(), std::string(c.tree).empty() ? 1u : 0u);
    if (!n.empty()) {
      EXPECT_NE(n[0].find(u"structure of the document is not kept"), std::u16string::npos);
    }
    EXPECT_NE(pdfText(file).find("own cell text ends"), std::string::npos);
  }
}

}  // namespace
}  // namespace folion::convello::test
