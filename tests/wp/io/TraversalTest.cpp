/*
 * Tests the order in which WriteText visits blocks, paragraphs, tables and objects. A
 * RecordingWriter over a fake document logs one string per writer hook in calls, and each test
 * compares that log with an expected sequence. The fixture builds body paragraphs and tables
 * directly. write() passes an optional start and end paragraph with character offsets and lets a
 * test set writer options first. Small subclasses override single hooks to log more events or to
 * return failure.
 */
#include "wp/io/CustomTextWriter.h"

#include "platform/io/ByteStream.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include "IOFakes.h"
#include "IOTestFormats.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class Traversal : public ::testing::Test {
protected:
  FakeBlock& body() { return doc.fake(doc.body); }

  // A table of rows × cols cells named "r<row>c<col>", appended to the body.
  TParagraph* table(int rows, int cols) {
    TParagraph* t = body().Add();
    t->SetParagraphType(TVoParagraphType::voIsTable);
    for (int r = 0; r < rows; ++r) {
      // Rows and cells are built standalone with the document's props and the body as owner, then
      // handed to AppendChild, whose returned pointer is kept for adding cells. Cell r=1, c=2
      // reads "r1c2", and one digit per index assumes fewer than ten rows and columns.
      auto row = std::make_unique<TParagraph>(doc.props, &body());
      row->SetParagraphType(TVoParagraphType::voIsTableRow);
      TParagraph* rowRaw = t->AppendChild(std::move(row));
      for (int c = 0; c < cols; ++c) {
        auto cell = std::make_unique<TParagraph>(doc.props, &body());
        cell->InsertQuickly(0, u"r" + std::u16string(1, char16_t(u'0' + r)) + u"c" + std::u16string(1, char16_t(u'0' + c)), 0);
        rowRaw->AppendChild(std::move(cell));
      }
    }
    return t;
  }
  // Children(r) is row r of the table, and Children(c) of that row is cell c.
  TParagraph* cell(TParagraph* t, int r, int c) { return t->Children(r)->Children(c); }

  // With no paragraphs and e = -1 the whole body is written. s and e are character offsets into ps
  // and pe. ok keeps WriteText's result, and flushChars runs before the log is returned so that
  // pending characters appear in it.
  std::vector<std::string> write(TParagraph* ps = nullptr, TParagraph* pe = nullptr, int s = 0, int e = -1,
                                 const std::function<void(RecordingWriter&)>& setup = {}) {
    RecordingWriter w(doc);
    if (setup) setup(w);
    platform::MemoryStream out;
    ok = w.WriteText(out, doc.body, ps, pe, s, e);
    w.flushChars();
    return w.calls;
  }
  using Calls = std::vector<std::string>;
  FakeIODocument doc;
  bool ok = false;
};

// Blocks are written as header, footer, body, then footnote, whatever order they were appended in.
// The deleted block and kind 9 are skipped, and the body gets no "block" line of its own.
TEST_F(Traversal, BlockOrderHeadersThenBodyThenTheRest) {
  body().Add(u"body");
  auto add = [&](int kind, std::u16string text) {
    IVoParagraphBlock* b = doc.AppendBlock(kind, 0, u"", 0);
    doc.fake(b).Add(text);
  };
  add(IVoIODocument::voIsFootnote, u"note");
  add(IVoIODocument::voIsFooter, u"foot");
  add(IVoIODocument::voIsDeleted, u"gone");
  add(IVoIODocument::voIsHeader, u"head");
  add(9, u"kind nine");  // kinds above 7 are never written
  const Calls expected = {"header", "block 1.4", "par head", "chars head", "end", "block 2.2", "par foot",
                          "chars foot", "end", "par body", "chars body", "end", "block 3.1", "par note",
                          "chars note", "end", "footer"};
  EXPECT_EQ(write(), expected);
  EXPECT_TRUE(ok);
}

TEST_F(Traversal, PartialLastParagraphGetsNoEnd) {
  TParagraph* a = body().Add(u"first");
  TParagraph* b = body().Add(u"second");
  // Offsets 2 and 3 take "rst" of "first" and "sec" of "second". Because the last paragraph is cut
  // short, no "end" follows it. With end 6, the length of "second", it does get one.
  // FNeedEndParInSelections forces "end" even for a partial last paragraph, here offsets 1 to 3,
  // "ec".
  const Calls expected = {"header", "par first", "chars rst", "end", "par second", "chars sec", "footer"};
  EXPECT_EQ(write(a, b, 2, 3), expected);
  // The whole last paragraph, or a writer that asks for it, ends it.
  const Calls whole = {"header", "par first", "chars first", "end", "par second", "chars second", "end", "footer"};
  EXPECT_EQ(write(a, b, 0, 6), whole);
  const Calls asked = {"header", "par second", "chars ec", "end", "footer"};
  EXPECT_EQ(write(b, b, 1, 3, [](RecordingWriter& w) { w.FNeedEndParInSelections = true; }), asked);
}

TEST_F(Traversal, SelectionFromCellToAfterTableOpensTableAndRow) {
  TParagraph* t = table(2, 2);
  TParagraph* after = body().Add(u"after");
  // Starting in cell r0c1 at offset 1 ("0c1"), the writer still opens the table and the row. Cell
  // r0c0 before the start is skipped, row 1 is written whole, and the text after the table ends at
  // offset 2, "af".
  const Calls expected = {"header", "table{", "row{", "cell{r0c1", "par r0c1", "chars 0c1", "end", "}cell", "}row",
                          "row{", "cell{r1c0", "par r1c0", "chars r1c0", "end", "}cell", "cell{r1c1", "par r1c1",
                          "chars r1c1", "end", "}cell", "}row", "}table", "par after", "chars af", "footer"};
  EXPECT_EQ(write(cell(t, 0, 1), after, 1, 2), expected);
}

TEST_F(Traversal, CellSelectionWritesOnlyRowsWithSelectedCells) {
  TParagraph* t = table(3, 3);
  // Start cell r1c2 and end cell r2c1 span columns 1 to 2 of rows 1 to 2, each cell written whole.
  // Row 0 is not written at all.
  const Calls expected = {"header", "table{", "row{", "cell{r1c1", "par r1c1", "chars r1c1", "end", "}cell",
                          "cell{r1c2", "par r1c2", "chars r1c2", "end", "}cell", "}row", "row{", "cell{r2c1",
                          "par r2c1", "chars r2c1", "end", "}cell", "cell{r2c2", "par r2c2", "chars r2c2", "end",
                          "}cell", "}row", "}table", "footer"};
  EXPECT_EQ(write(cell(t, 1, 2), cell(t, 2, 1), 0, -1), expected);
}

TEST_F(Traversal, OpenPairsAreClosedInReverseOrder) {
  TParagraph* p = body().Add(u"x");
  auto put = [&](TParagraph* par, std::u16string name, char16_t ch) {
    auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjBookmark);
    o->SetName(std::move(name));
    par->AppendObject(std::move(o), 0, ch);
  };
  put(p, u"outer", kObjectOpenChar);
  put(p, u"inner", kObjectOpenChar);
  TParagraph* q = body().Add(u"y");
  put(q, u"inner", kObjectCloseChar);
  put(q, u"outer", kObjectCloseChar);
  // Only the first paragraph: both pairs are left open and closed at the end, inner first.
  const Calls expected = {"header", "par x", "chars x", "obj outer open", "obj inner open", "end",
                          "obj inner close", "obj outer close", "footer"};
  // Offsets 0 to 3 cover "x" and the two opening object characters, so the matching closings lie
  // only in the second paragraph.
  EXPECT_EQ(write(p, p, 0, 3), expected);
}

TEST_F(Traversal, SuppressedObjectsAndSkipToClosing) {
  TParagraph* p = body().Add(u"a");
  auto put = [&](TVoTextObjType type, std::u16string name, char16_t ch) {
    auto o = std::make_unique<TVoTextObjEx>(type);
    o->SetName(std::move(name));
    p->AppendObject(std::move(o), 0, ch);
  };
  put(TVoTextObjType::voobjHyperlink, u"link", kObjectOpenChar);
  p->Append(u"in", 0);
  put(TVoTextObjType::voobjHyperlink, u"link", kObjectCloseChar);
  const Calls none = {"header", "par ain", "chars ain", "end", "footer"};
  // FOptNoHyperlinks drops the link objects, and "ain" is still written as one run.
  EXPECT_EQ(write(nullptr, nullptr, 0, -1, [](RecordingWriter& w) { w.FOptNoHyperlinks = true; }), none);

  struct Skipper : RecordingWriter {
    using RecordingWriter::RecordingWriter;
    bool WriteObject(TVoTextObjEx& o, TParagraph& par, std::int32_t pos) override {
      // Setting SkipToClosingObj on an opening object makes the writer jump to its closing one, so
      // "in" is not written, even though the paragraph start still reports "ain".
      SkipToClosingObj = o.IsStartTag();
      return RecordingWriter::WriteObject(o, par, pos);
    }
  } w(doc);
  platform::MemoryStream out;
  EXPECT_TRUE(w.WriteText(out, doc.body));
  const Calls skipped = {"header", "par ain", "chars a", "obj link open", "obj link close", "end", "footer"};
  EXPECT_EQ(w.calls, skipped);
}

TEST_F(Traversal, SoftLineBreaksAfterFormattedLines) {
  TParagraph* p = body().Add(u"abcdef");
  // Two formatted lines, "ab" and "cdef". Only with FOptSoftlinebreaks is the break at offset 2
  // logged, shown as "|".
  p->MakeLine(0).CharStart = 0;
  p->MakeLine(0).CharPLen = 2;
  p->MakeLine(1).CharStart = 2;
  p->MakeLine(1).CharPLen = 4;
  const Calls plain = {"header", "par abcdef", "chars abcdef", "end", "footer"};
  EXPECT_EQ(write(), plain);
  const Calls broken = {"header", "par abcdef", "chars ab|cdef", "end", "footer"};
  EXPECT_EQ(write(nullptr, nullptr, 0, -1, [](RecordingWriter& w) { w.FOptSoftlinebreaks = true; }), broken);
}

TEST_F(Traversal, HyphenAndAttributeChanges) {
  struct Attrs : RecordingWriter {
    using RecordingWriter::RecordingWriter;
    bool UpdateCharAttrEx(std::uint32_t index, TParagraph&, std::int32_t) override {
      return log("attr " + std::to_string(index));
    }
    bool WriteHyphen() override { return log("hyphen"); }
  } w(doc);
  // "ab" has attribute 1 and "cd" attribute 2. Character 3 ("d") gets attribute 2 plus
  // kCharFlagHyphenPoint, which calls the hyphen hook before "d" without logging a new attribute
  // change.
  TParagraph* p = body().Add(u"ab", 1);
  p->Append(u"cd", 2);
  p->SetCharAttr(3, 2 | kCharFlagHyphenPoint);
  platform::MemoryStream out;
  EXPECT_TRUE(w.WriteText(out, doc.body));
  w.flushChars();
  const Calls expected = {"header", "par abcd", "attr 1", "chars ab", "attr 2", "chars c", "hyphen", "chars d",
                          "end", "footer"};
  EXPECT_EQ(w.calls, expected);
}

TEST_F(Traversal, FailingHookIsReportedButWritingGoesOn) {
  struct Failing : RecordingWriter {
    using RecordingWriter::RecordingWriter;
    // Returning false from every paragraph start makes WriteText return false, yet "footer" is
    // still the last call, so writing goes on to the end.
    bool WriteParagraphStart(TParagraph& p, TVoParagraphType t, TVoTextStyle* s) override {
      RecordingWriter::WriteParagraphStart(p, t, s);
      return false;
    }
  } w(doc);
  body().Add(u"a");
  body().Add(u"b");
  platform::MemoryStream out;
  EXPECT_FALSE(w.WriteText(out, doc.body));
  EXPECT_EQ(w.calls.back(), "footer");
}

}  // namespace
}  // namespace folion::wp::test
