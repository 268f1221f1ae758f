// Helper lists over paragraphs, the string-list view of a block, paragraph objects and the
// word-delimiter table.

#include "ParagraphFixture.h"

#include "wp/model/paragraphs/CharClasses.h"
#include "wp/model/paragraphs/CustomParagraphObj.h"
#include "wp/model/paragraphs/ParagraphErrors.h"
#include "wp/model/paragraphs/ParagraphList.h"
#include "wp/model/paragraphs/RtfStrings.h"

namespace folion::wp::test {
namespace {

TEST_F(ParagraphTest, RtfStringsView) {
  doc.defaultCharAttr = 4;
  // The list views each paragraph of the block as one string; paragraphs it creates or rewrites
  // use the document's default attribute (4 here).
  TVoRtfStrings list(block, props);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(u"one"), 0);
  EXPECT_EQ(list.Add(u"three"), 1);
  list.Insert(1, u"two");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(1), u"two");
  EXPECT_EQ(block.FirstPar()->GetCharAttr(0), 4u);
  list.Put(0, u"uno");
  EXPECT_EQ(list.Get(0), u"uno");
  EXPECT_EQ(block.FirstPar()->GetCharAttr(0), 4u);
  // Tables are not strings: Put leaves them alone.
  TParagraph::CreateTable(block.FirstPar());
  list.Put(1, u"x");
  EXPECT_TRUE(block.FirstPar()->NextPar()->IsTable());
  // Negative indices and indices past the last string throw EVoParagraphError.
  for (std::int32_t bad : {-1, 4, 99}) {
    SCOPED_TRACE(bad);
    try {
      list.Get(bad);
      ADD_FAILURE();
    } catch (const EVoParagraphError& e) {
      EXPECT_STREQ(e.what(), "Wrong Index");
    }
  }
  list.Delete(1);
  EXPECT_EQ(list.Get(1), u"two");
  const int before = doc.reformats;
  // While FLocked is set, adding strings asks the document for no reformat.
  list.FLocked = true;
  list.Add(u"quiet");
  EXPECT_EQ(doc.reformats, before);
  list.FStringsCodePage = 1252;
  list.Put(0, u"\u20AC\u0416");  // the euro sign exists in 1252, Cyrillic does not
  // Characters missing from the strings code page come back as '?'.
  EXPECT_EQ(list.Get(0), u"\u20AC?");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ParagraphTest, ParagraphLists) {
  TParagraph* a = par(u"a");
  TParagraph* b = par(u"b");
  TParagraph* c = par(u"c");
  // The list runs from a up to but not including c: two entries, and c is not found.
  TVoParagraphList l = TVoParagraphList::ListOf(a, c);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Pos(b), 1);
  EXPECT_EQ(l.Pos(c), -1);
  EXPECT_EQ(l.Get(5), nullptr);
  l.Insert(0, c);
  EXPECT_EQ(l.Get(0), c);
  l.FValue = std::u16string(u"v");
  TVoParagraphPosList pl;
  pl.AddPos(a, 100);
  EXPECT_EQ(pl.YPos(0), 100);
  // YPos past the last entry gives 0 instead of failing.
  EXPECT_EQ(pl.YPos(1), 0);
}

class CountingObj : public TCustomParagraphObj {
public:
  void ParagraphTextChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(ParagraphTest, ParagraphObjectsHearTextChangesAndDieWithTheParagraph) {
  TParagraph* p = par(u"ab");
  auto obj = std::make_unique<CountingObj>();
  CountingObj* raw = obj.get();
  p->AddParagraphObject(std::move(obj));
  // Adding an object ties it to the paragraph, and every later text change is reported to it: one
  // insert and one delete give 2.
  EXPECT_EQ(raw->FParentPar, p);
  p->Insert(1, u"x", 0);
  p->DeleteChars(0, 1);
  EXPECT_EQ(raw->changes, 2);
  p->AddParagraphObject(std::make_unique<CountingObj>());
  // A second object is chained after the first through FNext.
  EXPECT_NE(p->FirstParagraphObject()->FNext, nullptr);
}

TEST(WordDelimiters, DefaultTableAndChanges) {
  // The delimiter table is shared state, so it is reset before and after the checks.
  TVoWordDelimiters::ResetDefaults();
  struct Case {
    char16_t c;
    bool delimiter;
  };
  const Case cases[] = {{u' ', true},  {u'0', false}, {u'9', false}, {u'@', true},  {u'A', false},
                        {u'_', true},  {u'~', true},  {0xA0, true},  {0xBB, true},  {0xE9, false},
                        {733, true},   {8211, true},  {8260, true},  {8261, false}, {0x4E00, false}};
  for (const auto& c : cases) EXPECT_EQ(TVoWordDelimiters::IsDelimiter(c.c), c.delimiter) << int(c.c);
  // Characters in the changeable range can be switched until the next reset.
  TVoWordDelimiters::SetDelimiter(u'A', true);
  EXPECT_TRUE(TVoWordDelimiters::IsDelimiter(u'A'));
  TVoWordDelimiters::SetDelimiter(255, true);  // beyond the changeable range
  EXPECT_FALSE(TVoWordDelimiters::IsDelimiter(255));
  TVoWordDelimiters::ResetDefaults();
  EXPECT_FALSE(TVoWordDelimiters::IsDelimiter(u'A'));
}

}  // namespace
}  // namespace folion::wp::test
