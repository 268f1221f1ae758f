/*
 * Tests the text object list on its own. The fixture's vector owns every object, and the list is
 * only handed raw pointers, so those pointers stay valid for the whole test. The tests cover
 * growth past the initial capacity, how entries shift on delete, the error text for bad indexes,
 * and the lookups by name, source and tag. They also cover the setters that update both halves of
 * a pair.
 */
#include "wp/model/textobjects/TextObjList.h"

#include "wp/model/textobjects/TextObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace folion::wp {
namespace {

class TextObjListTest : public ::testing::Test {
protected:
  // Every object made here is a hyperlink owned by objs, so a pointer given to the list outlives
  // each list operation in the test.
  TVoTextObjEx* make(std::u16string name, std::u16string source = u"", std::int32_t tag = 0) {
    objs.push_back(std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjHyperlink));
    objs.back()->SetName(std::move(name));
    objs.back()->SetSource(std::move(source));
    objs.back()->SetTag(tag);
    return objs.back().get();
  }
  std::vector<std::unique_ptr<TVoTextObjEx>> objs;
  TVoTextObjList list;
};

TEST_F(TextObjListTest, GrowsPastInitialCapacityAndDeleteShifts) {
  EXPECT_GE(list.Capacity(), TVoTextObjList::voInitialCapacity);
  // The 75 names cycle through nA to nZ, so names repeat; a count of 75 shows that duplicates are
  // kept.
  for (int i = 0; i < 75; ++i) list.Add(make(u"n" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
  EXPECT_EQ(list.Count(), 75);
  TVoTextObjEx* third = list.AItem(2);
  // Deleting index 1 moves the former entry at index 2 down to index 1 and lowers the count by
  // one.
  list.Delete(1);
  EXPECT_EQ(list.AItem(1), third);
  EXPECT_EQ(list.Count(), 74);
  EXPECT_TRUE(list.DeleteLast());
  EXPECT_EQ(list.Count(), 73);
}

TEST_F(TextObjListTest, OutOfRangeAccessNamesTheIndex) {
  list.Add(make(u"a"));
  // Both sides of the range are checked: a negative index, the first index at Count() (1 here),
  // and one far past it.
  for (int bad : {-1, 1, 100}) {
    try {
      list.AItem(bad);
      FAIL() << bad;
    } catch (const EVoTextObjListError& e) {
      EXPECT_EQ(std::string(e.what()), "Index value " + std::to_string(bad) + " for this TVoTextObjList is incorrect");
    }
  }
  // Calls that throw leave the list as it was, which the unchanged count of 1 shows.
  EXPECT_THROW(list.Delete(5), EVoTextObjListError);
  EXPECT_THROW(list.SetAName(3, u"x"), EVoTextObjListError);
  EXPECT_EQ(list.Count(), 1);
  TVoTextObjList empty;
  // On an empty list DeleteLast reports false instead of throwing, and First gives null.
  EXPECT_FALSE(empty.DeleteLast());
  EXPECT_EQ(empty.First(), nullptr);
}

TEST_F(TextObjListTest, LookupsAndPairedSetters) {
  TVoTextObjEx* open = make(u"Link", u"HTTP://Example.org/page", 4);
  TVoTextObjEx* close = make(u"Link", u"", 4);
  list.Add(make(u"first", u"mailto:x", 9));
  // Adding two objects stores the pair as one entry at index 1. The closing half is not an entry
  // of its own, so IndexOf(close) gives -1 while IndexOfClosing finds 1.
  list.Add(open, close);
  list.Add(make(u"last", u"", 4));
  // Name lookup ignores case.
  EXPECT_EQ(list.IndexOfName(u"LINK"), 1);
  // With true, the stored source only has to start with the argument, ignoring case. With false
  // the whole source must match, though still without regard to case.
  EXPECT_EQ(list.IndexOfSource(u"http://example.org", true), 1);
  EXPECT_EQ(list.IndexOfSource(u"http://example.org", false), -1);
  EXPECT_EQ(list.IndexOfSource(u"http://EXAMPLE.org/page", false), 1);
  // Tag 4 is held by the pair at 1 and by "last" at 2; the forward search gives the first and the
  // backward search gives the last.
  EXPECT_EQ(list.IndexOfTag(4), 1);
  EXPECT_EQ(list.IndexOfTagBackwards(4), 2);
  EXPECT_EQ(list.IndexOfClosing(close), 1);
  EXPECT_EQ(list.IndexOf(close), -1);
  // Both setters write through to the closing half of the pair as well.
  list.SetASource(1, u"http://new");
  list.SetAName(1, u"renamed");
  EXPECT_EQ(close->Source(), u"http://new");
  EXPECT_EQ(close->Name(), u"renamed");
  EXPECT_EQ(list.AssignTo()[1].first, u"renamed");
  // The last entry was added without a closing object, so LastClosing is null.
  EXPECT_EQ(list.LastClosing(), nullptr);
  EXPECT_EQ(list.First()->Name(), u"first");
}

}  // namespace
}  // namespace folion::wp
