/*
 * Tests DeleteTextRange on paragraph trees that the fixture builds from outline strings and prints
 * back in the same notation, so each case compares one string before and one after. The range ends
 * are found by scanning for bracket characters, which stay in the text, so a join shows up as
 * "[]". Besides the outline, each case checks the returned collapsed range and that every table
 * still validates. Other tests check that removed inline objects are freed and that markers in
 * removed paragraphs move to the join point. They also cover ends in either order, clamped
 * positions, and refused ends that throw and leave the tree unchanged.
 */
#include "wp/model/paragraphs/TextRangeDelete.h"

#include "wp/model/paragraphs/ParagraphErrors.h"

#include "ParagraphFixture.h"

#include <sstream>

namespace folion::wp::test {
namespace {

// Trees written as outlines: one token per paragraph in document order, ">" per level, "#T" a
// table, "#R" a row (its children are cells), "~" an empty paragraph, otherwise the text.
class TextRangeDelete : public ParagraphTest {
protected:
  // A token may be at most one level deeper than the one before it; the ASSERT checks this so that
  // last[depth - 1] exists.
  void build(const std::string& outline) {
    std::istringstream in(outline);
    std::vector<TParagraph*> last;  // the last paragraph at each depth
    for (std::string tok; in >> tok;) {
      // Counts the leading ">" as depth; e.g. ">>c1" gives depth 2 and body "c1".
      const std::size_t depth = tok.find_first_not_of('>');
      const std::string body = tok.substr(depth);
      ASSERT_LE(depth, last.size()) << tok;
      // Top-level tokens go through the fixture's par(); deeper ones become the last child of the
      // newest paragraph one level up.
      TParagraph* p = depth == 0 ? par() : last[depth - 1]->AppendChild();
      if (body == "#T")
        p->SetParagraphType(TVoParagraphType::voIsTable);
      else if (body == "#R")
        p->SetParagraphType(TVoParagraphType::voIsTableRow);
      else if (body != "~")
        p->InsertQuickly(0, std::u16string(body.begin(), body.end()), 0);
      // Children of a row are cells, so besides their parent link they get paprIsTable.
      if (depth > 0 && last[depth - 1]->IsRow()) p->prop.include(paprIsTable);
      // Drops entries deeper than this token, so a following deeper token attaches under p and not
      // under an older sibling's children.
      last.resize(depth);
      last.push_back(p);
    }
  }
  std::string outline() const {
    std::string out;
    // Visits every paragraph in document order with its depth, the inverse of build for these
    // trees; the type checks come before the text.
    for (TParagraph* p = block.FirstPar(); p; p = p->Next()) {
      if (!out.empty()) out += ' ';
      out += std::string(static_cast<std::size_t>(p->depth()), '>');
      const std::string t = narrow(p->Text());
      out += p->IsTable() ? "#T" : p->IsRow() ? "#R" : t.empty() ? "~" : t;
    }
    return out;
  }
  // The range runs from after the first "[" to the first "]".
  static bool mark(const FakeBlock& b, char16_t c, TParagraph*& par, std::int32_t& pos) {
    for (TParagraph* p = b.FirstPar(); p; p = p->Next())
      for (std::int32_t i = 0; i < p->CharCount(); ++i)
        if (p->CharItem(i) == c) {
          par = p;
          // For "[" the position is just after it and for "]" just at it, so neither bracket is
          // deleted; e.g. "a[bc]d" gives 2 and 4.
          pos = c == u'[' ? i + 1 : i;
          return true;
        }
    // Not found: the caller's ASSERT then fails.
    return false;
  }
  // Every table still has its shape: nothing for the repair to do.
  void expectTablesValid() {
    expectConsistent(block);
    for (TParagraph* p = block.FirstPar(); p; p = p->Next())
      if (p->IsTable()) {
        EXPECT_FALSE(p->ValidateTable()) << outline();
      }
  }
};

struct RangeCase {
  const char* name;
  const char* before;
  const char* after;
  // Whether the end paragraph's remaining text is merged into the start paragraph.
  bool joined;
};

TEST_F(TextRangeDelete, TrimsRemovesAndJoinsWhereTheTableShapeAllows) {
  const RangeCase cases[] = {
      {"one paragraph", "a[bc]d", "a[]d", true},
      {"siblings", "x a[b c d]e y", "x a[]e y", true},
      {"a whole table inside", "a[b #T >#R >>c1 >>c2 d]e", "a[]e", true},
      {"a paragraph's children", "a[b >c >d]e f", "a[]e f", true},
      {"one cell's paragraphs", "#T >#R >>a[1 >>>c2 >>>c]3 >>b", "#T >#R >>a[]3 >>b", true},
      {"a nested table in one cell", "#T >#R >>a[ >>>#T >>>>#R >>>>>n >>>z]z >>b", "#T >#R >>a[]z >>b", true},
      // Ends in different cells: the cells between only lose their text, no row goes.
      {"across cells", "#T >#R >>a[1 >>b1 >#R >>a2 >>b]2", "#T >#R >>a[ >>~ >#R >>~ >>]2", false},
      {"across cells with cell paragraphs", "#T >#R >>a[1 >>>x >>b1 >>>y >#R >>a]2", "#T >#R >>a[ >>~ >#R >>]2", false},
      {"out of a table", "p #T >#R >>x[1 >>y1 >#R >>x2 q r]s", "p #T >#R >>x[ >>~ >#R >>~ ]s", false},
      {"into a table", "a[b c #T >#R >>x1 >>y]1 >#R >>x2", "a[ #T >#R >>~ >>]1 >#R >>x2", false},
      {"from table to table", "#T >#R >>a[1 mid #T >#R >>b]1 >>c", "#T >#R >>a[ #T >#R >>]1 >>c", false},
      {"out of a nested table", "#T >#R >>c >>>#T >>>>#R >>>>>n[1 >>>>>n2 >>>d e]f",
       "#T >#R >>c >>>#T >>>>#R >>>>>n[ >>>>>~ ]f", false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree per case.
    {
      // The chain is detached from the block before it is freed, so the block never points at
      // freed paragraphs.
      TParagraph* first = block.FirstPar();
      block.SetFirstParLink(nullptr);
      TParagraph::FreeChain(first);
    }
    build(c.before);
    TParagraph *s = nullptr, *e = nullptr;
    std::int32_t ps = 0, pe = 0;
    ASSERT_TRUE(mark(block, u'[', s, ps) && mark(block, u']', e, pe));
    const TVoCollapsedRange r = DeleteTextRange(*s, ps, *e, pe);
    EXPECT_EQ(outline(), c.after);
    // The collapsed range starts at the start mark; its EndPar is the start paragraph after a join
    // and the surviving end paragraph otherwise.
    EXPECT_EQ(r.Par, s);
    EXPECT_EQ(r.Pos, ps);
    EXPECT_EQ(r.Joined, c.joined);
    EXPECT_EQ(r.EndPar, c.joined ? s : e);
    expectTablesValid();
  }
}

TEST_F(TextRangeDelete, EndsInEitherOrderAndClampedPositions) {
  build("ab cd ef");
  TParagraph* a = block.FirstPar();
  TParagraph* c = a->NextPar()->NextPar();
  // c is "ef", given first at -5, which clamps to 0; a is given second at 99, which clamps to 2.
  // From "ab" at 2 to "ef" at 0, "cd" goes and "ef" joins.
  const TVoCollapsedRange r = DeleteTextRange(*c, -5, *a, 99);
  EXPECT_EQ(outline(), "abef");
  EXPECT_EQ(r.Par, a);
  EXPECT_EQ(r.Pos, 2);
  // Reversed positions in one paragraph too: 1 to 3 of "abef" removes "be".
  DeleteTextRange(*a, 3, *a, 1);
  EXPECT_EQ(outline(), "af");
}

TEST_F(TextRangeDelete, RefusesStructureEndsAndEndsOfTwoTrees) {
  build("a #T >#R >>c");
  TParagraph* a = block.FirstPar();
  TParagraph* table = a->NextPar();
  EXPECT_THROW(DeleteTextRange(*a, 0, *table, 0), EVoParagraphError);
  // table->ChildPar() is the row.
  EXPECT_THROW(DeleteTextRange(*table->ChildPar(), 0, *a, 0), EVoParagraphError);
  std::unique_ptr<TParagraph> loose = TParagraph::Create(props, &block);
  // The paragraph is created for the block but never linked into its tree.
  EXPECT_THROW(DeleteTextRange(*a, 0, *loose, 0), EVoParagraphError);
  EXPECT_EQ(outline(), "a #T >#R >>c");
}

TEST_F(TextRangeDelete, FreesTheObjectsOfRemovedTextAndKeepsMarkersOnLiveParagraphs) {
  build("a[b mid >kid c]d");
  TParagraph* s = block.FirstPar();
  TParagraph* mid = s->NextPar();
  TParagraph* kid = mid->ChildPar();
  TParagraph* e = mid->NextPar();
  CountedObj::live = 0;
  s->Insert(3, std::make_unique<CountedObj>(u"cut"), 0);  // a[b@ : trimmed away
  kid->Insert(0, std::make_unique<CountedObj>(u"gone"), 0);
  e->Insert(0, std::make_unique<CountedObj>(u"head"), 0);
  // e is now "@c]d@"; its first object lies inside the range, its last after it.
  e->Insert(e->CharCount(), std::make_unique<CountedObj>(u"kept"), 0);  // after the range
  ASSERT_EQ(CountedObj::live, 4);
  block.markers = {{kid, 1}, {mid, 2}, {e, 3}};
  // In "@c]d@" position 2 is the "]", so "b@", mid, kid and "@c" are removed.
  DeleteTextRange(*s, 2, *e, 2);  // to just before "]"
  EXPECT_EQ(dump(*s), "a/0 [/0 ]/0 d/0 @kept/0");
  EXPECT_EQ(CountedObj::live, 1);
  for (const TVoTextMarker& m : block.markers) EXPECT_EQ(m.Paragraph, s);
  EXPECT_EQ(block.markers[0].Position, 2);
  EXPECT_EQ(block.markers[1].Position, 2);
  // The end paragraph's marker moves by the 2 characters removed before it and the 2 kept in front
  // of the join: 3 - 2 + 2 = 3.
  EXPECT_EQ(block.markers[2].Position, 3);  // still before the "d"
}

}  // namespace
}  // namespace folion::wp::test
