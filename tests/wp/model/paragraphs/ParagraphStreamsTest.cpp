// Loading and saving paragraphs through a registered format: where loaded paragraphs go, what
// the load options remove, and that a failing reader changes nothing.

#include "ParagraphFixture.h"

#include "platform/io/ByteStream.h"
#include "wp/model/attributes/AttrCodes.h"

#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace folion::wp::test {
namespace {

// One paragraph per line (attribute index 1, left indent 100); a line starting with ">" is a
// child of the line before; a line "!" raises.
class LinesFormat : public IVoParagraphFormat {
public:
  std::unique_ptr<TParagraph> ReadParagraphs(platform::ByteStream& in, TVoRTFProps& props, IVoParagraphBlock* block,
                                             std::u16string_view) const override {
    const std::string data = in.readBytes();
    std::unique_ptr<TParagraph> head;
    TParagraph* last = nullptr;
    std::size_t start = 0;
    // Empty input returns no paragraph. Otherwise the loop stops at the break once the last line
    // (no trailing newline) has been read.
    while (start <= data.size() && !data.empty()) {
      std::size_t end = data.find('\n', start);
      if (end == std::string::npos) end = data.size();
      std::string line = data.substr(start, end - start);
      start = end + 1;
      // Throwing here frees any paragraphs already built through head, so the caller gets nothing
      // back.
      if (line == "!") throw std::runtime_error("broken input");
      const bool child = !line.empty() && line[0] == '>';
      if (child) line.erase(0, 1);
      auto p = std::make_unique<TParagraph>(props, block);
      p->InsertQuickly(0, std::u16string(line.begin(), line.end()), 1);
      p->ASet(voat::IndentLeft, 100);
      p->ASet(voat::BGColor, 3);
      TParagraph* raw = p.get();
      // A child line attaches to the last top-level paragraph and does not become last. A ">" line
      // with no earlier paragraph is treated as top-level.
      if (child && last) {
        last->AppendChild(std::move(p));
        continue;
      }
      if (!head) head = std::move(p);
      else last->SetNextPar(std::move(p));
      last = raw;
      if (end == data.size()) break;
    }
    return head;
  }
  void WriteParagraphs(const TParagraph& first, const TParagraph* until, platform::ByteStream& out) const override {
    std::string text;
    // until is excluded; children are written only one level deep, each with a ">" prefix.
    for (const TParagraph* p = &first; p && p != until; p = p->NextPar()) {
      if (!text.empty()) text += '\n';
      text += narrow(p->Text());
      for (TParagraph* c = p->ChildPar(); c; c = c->NextPar()) text += "\n>" + narrow(c->Text());
    }
    out.write(text);
  }
};

class StreamTest : public ParagraphTest {
protected:
  StreamTest() { TVoParagraphFormats::Register("Lines", std::make_shared<LinesFormat>()); }
  // Registered as "Lines" and removed as "LINES"; the tests also load with "lines", so format
  // names are matched ignoring case.
  ~StreamTest() override { TVoParagraphFormats::Unregister("LINES"); }
};

TEST_F(StreamTest, LoadedParagraphsJoinAndFollow) {
  TParagraph* p = par(u"ab", 2);
  par(u"z");
  // The first loaded line merges into p's end, kid becomes p's child, and ef and gh are inserted
  // before z.
  ASSERT_TRUE(p->LoadFromString("cd\n>kid\nef\ngh", "lines"));
  EXPECT_EQ(order(block), "abcd >kid ef gh z");
  // The merged characters keep their loaded attribute 1, and p keeps its own paragraph attributes,
  // so its indent stays 0.
  EXPECT_EQ(dump(*p), "a/2 b/2 c/1 d/1");
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 0);  // the paragraph keeps its attributes
  expectConsistent(block);
}

TEST_F(StreamTest, LoadOptions) {
  struct Case {
    const char* name;
    TVoLoadParOptions options;
    const char* order;
    int indent, bgcolor;  // of the second loaded paragraph
  };
  const Case cases[] = {
      {"as children", loadParOption(voloadpar_AsChildrenPar), "x >a >b", 100, 3},
      {"indents cleared", loadParOption(voloadpar_ClearIndents), "xa b", 0, 3},
      {"shading cleared", loadParOption(voloadpar_ClearShading), "xa b", 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBlock local(props, &doc);
    auto p = local.Add(u"x", 0);
    ASSERT_TRUE(p->LoadFromString("a\nb", "LINES", c.options));
    EXPECT_EQ(order(local), c.order);
    // In child mode the third paragraph walked to is b. Otherwise a has merged into x and b is the
    // next one.
    TParagraph* second = local.FirstPar()->Next()->Next() ? local.FirstPar()->Next()->Next() : local.FirstPar()->Next();
    EXPECT_EQ(second->AGetDef(voat::IndentLeft, 0), c.indent);
    EXPECT_EQ(second->AGetDef(voat::BGColor, 0), c.bgcolor);
  }
}

TEST_F(StreamTest, OverwriteDestParPropertyAndWritingAttributes) {
  doc.defaultCharAttr = 6;
  TParagraph* p = par(u"x", 0);
  ASSERT_TRUE(p->LoadFromString("a", "lines",
                                loadParOption(voloadpar_OverwriteDestParProperty) | loadParOption(voloadpar_UseWritingAttr)));
  // The overwrite option gives p the loaded indent 100, and the writing-attribute option gives the
  // loaded characters the document default 6 instead of 1.
  EXPECT_EQ(p->AGetDef(voat::IndentLeft, 0), 100);
  EXPECT_EQ(dump(*p), "x/0 a/6");
}

TEST_F(StreamTest, IntoACellTheOthersBecomeTheCellsParagraphs) {
  TParagraph* t = TParagraph::CreateTable(par(u"p"));
  TParagraph* cell = t->AppendNewRow(true)->AppendNewCell(true);
  // The first line fills the cell itself; b and c become its two children instead of siblings
  // after the table.
  ASSERT_TRUE(cell->LoadFromString("a\nb\nc", "lines"));
  EXPECT_EQ(narrow(cell->GetAllText(u'|')), "a|b|c");
  EXPECT_EQ(cell->ChildrenCount(), 2);
  EXPECT_EQ(t->NextPar(), nullptr);
  expectConsistent(block);
}

TEST_F(StreamTest, EmptyInputAndMinOneChild) {
  TParagraph* p = par(u"x", 0);
  ASSERT_TRUE(p->LoadFromString("", "lines"));
  EXPECT_EQ(order(block), "x");
  // With empty input, MinOneChild still creates one child when loading as children.
  ASSERT_TRUE(p->LoadFromString("", "lines", loadParOption(voloadpar_AsChildrenPar) | loadParOption(voloadpar_MinOneChild)));
  EXPECT_EQ(p->ChildrenCount(), 1);
}

TEST_F(StreamTest, UnknownFormatAndFailingReaderChangeNothing) {
  TParagraph* p = par(u"keep", 1);
  EXPECT_FALSE(p->LoadFromString("a", "nosuchformat"));
  // The reader throws after building "a"; the exception reaches the caller and the block still
  // holds only "keep".
  EXPECT_THROW(p->LoadFromString("a\n!", "lines"), std::runtime_error);
  EXPECT_EQ(order(block), "keep");
  std::string out;
  EXPECT_FALSE(p->SaveToString(out, false, "nosuchformat"));
}

TEST_F(StreamTest, SaveAndLoadRoundTrip) {
  TParagraph* p = par(u"one", 1);
  p->AppendChild()->Insert(0, u"kid", 1);
  par(u"two");
  std::string whole, children;
  ASSERT_TRUE(p->SaveToString(whole, false, "lines"));
  // false writes p and its children but not the sibling "two"; true writes only the children.
  ASSERT_TRUE(p->SaveToString(children, true, "lines"));
  EXPECT_EQ(whole, "one\n>kid");  // the paragraph alone, with its children
  EXPECT_EQ(children, "kid");

  FakeBlock other(props, &doc);
  TParagraph* q = other.Add();
  ASSERT_TRUE(q->LoadFromString(whole, "lines"));
  std::string again;
  ASSERT_TRUE(q->SaveToString(again, false, "lines"));
  EXPECT_EQ(again, whole);
}

TEST_F(StreamTest, LoadFromFileNamesTheFormatByExtension) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("folion-par-" + std::to_string(::getpid()) + ".lines");
  platform::writeFileAtomic(file, "a\nb");
  TParagraph* p = par(u"", 0);
  // The ".lines" extension selects the format; an explicit unknown name overrides it, and that
  // load fails.
  EXPECT_TRUE(p->LoadFromFile(file));
  EXPECT_FALSE(p->LoadFromFile(file, "nosuchformat"));
  std::filesystem::remove(file);
  // "a" merged into the empty p and "b" followed; the failed second load added nothing.
  EXPECT_EQ(order(block), "a b");
}

}  // namespace
}  // namespace folion::wp::test
