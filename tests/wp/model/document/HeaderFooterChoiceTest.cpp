// Which header or footer a page gets.

#include "DocumentFixture.h"

#include <string>

namespace folion::wp::test {
namespace {

using K = TVoPagePropertyKind;
using R = TVoPagePropertyRange;

// One header block to append: its range, its name and the section it belongs to.
struct Block {
  R range;
  std::u16string name;
  std::int32_t section;
};

struct Case {
  const char* what;
  std::vector<Block> blocks;
  std::int32_t pagenr;  // 0-based
  bool lastPage;
  std::int32_t section;
  int expected;  // index into blocks, −1 = none
};

// Each case builds a fresh document holding only the listed header blocks and asks FindSpecialText
// for a 0-based page, a last-page flag and a section. Page 0 counts as odd and page 1 as even, and
// "#3" matches page 2. Blocks of another section never match, and inside a section other than 0 a
// last-page block is never chosen. The lookup itself must create no block.
TEST_F(DocumentTest, HeaderFooterChoiceTable) {
  const Case cases[] = {
      {"all+first, page 1", {{R::voraOnAllPages, u"", 0}, {R::voraOnFirstPage, u"", 0}}, 0, false, 0, 1},
      {"all+first, page 2", {{R::voraOnAllPages, u"", 0}, {R::voraOnFirstPage, u"", 0}}, 1, false, 0, 0},
      {"all+first, page 3 last", {{R::voraOnAllPages, u"", 0}, {R::voraOnFirstPage, u"", 0}}, 2, true, 0, 0},
      {"odd+even, page 1 of many", {{R::voraOnOddPages, u"", 0}, {R::voraOnEvenPages, u"", 0}}, 0, false, 0, 0},
      {"odd+even, single page", {{R::voraOnOddPages, u"", 0}, {R::voraOnEvenPages, u"", 0}}, 0, true, 0, 0},
      {"odd+even, page 2", {{R::voraOnOddPages, u"", 0}, {R::voraOnEvenPages, u"", 0}}, 1, false, 0, 1},
      {"given page 3", {{R::voraOnAllPages, u"", 0}, {R::voraOnGivenPageNr, u"#3", 0}}, 2, false, 0, 1},
      {"given page 3 not on 4", {{R::voraOnAllPages, u"", 0}, {R::voraOnGivenPageNr, u"#3", 0}}, 3, false, 0, 0},
      {"section first page → first",
       {{R::voraOnAllPages, u"", 2}, {R::voraOnOddPages, u"", 2}, {R::voraOnFirstPage, u"", 2}}, 0, false, 2, 2},
      {"section first page → odd", {{R::voraOnAllPages, u"", 2}, {R::voraOnOddPages, u"", 2}}, 0, false, 2, 1},
      {"section first page → all", {{R::voraOnAllPages, u"", 2}}, 0, false, 2, 0},
      {"section even page → even", {{R::voraOnAllPages, u"", 2}, {R::voraOnEvenPages, u"", 2}}, 1, false, 2, 1},
      {"section even page → all", {{R::voraOnAllPages, u"", 2}, {R::voraOnOddPages, u"", 2}}, 1, false, 2, 0},
      {"section odd page → odd", {{R::voraOnAllPages, u"", 2}, {R::voraOnOddPages, u"", 2}}, 2, false, 2, 1},
      {"section last page never last-page block",
       {{R::voraOnAllPages, u"", 2}, {R::voraOnLastPage, u"", 2}}, 2, true, 2, 0},
      {"other section's blocks ignored", {{R::voraOnAllPages, u"", 1}}, 1, false, 2, -1},
      {"last page → last-page block",
       {{R::voraOnAllPages, u"", 0}, {R::voraOnLastPage, u"", 0}}, 4, true, 0, 1},
      {"middle page → not first and last",
       {{R::voraOnAllPages, u"", 0}, {R::voraNotOnFirstAndLastPages, u"", 0}}, 2, false, 0, 1},
      {"not on first page, page 2", {{R::voraNotOnFirstPage, u"", 0}}, 1, false, 0, 0},
      {"not on first page, page 1", {{R::voraNotOnFirstPage, u"", 0}}, 0, false, 0, -1},
      {"not on last page, last page", {{R::voraNotOnLastPage, u"", 0}}, 3, true, 0, -1},
      {"not on last page, page 1", {{R::voraNotOnLastPage, u"", 0}}, 0, false, 0, 0},
      {"first page only, page 2", {{R::voraOnFirstPage, u"", 0}}, 1, false, 0, -1},
  };
  for (const Case& c : cases) {
    TVoRTFDataCollectionBase d;
    std::vector<TVoRTFDataBlock*> made;
    for (const Block& b : c.blocks) made.push_back(&d.Append(K::voIsHeader, b.range, b.name, b.section));
    TVoRTFDataBlock* got = d.FindSpecialText(nullptr, 0, c.pagenr, K::voIsHeader, c.lastPage, c.section);
    // An expected index of -1 means no block at all.
    TVoRTFDataBlock* want = c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(got, want) << c.what;
    EXPECT_EQ(d.Count(), static_cast<int>(c.blocks.size())) << c.what << ": nothing created";
  }
}

// With vofAutomaticHeaderOnEachPage, asking for a header creates a voraOnGivenPageNr block named
// '#' plus the page counted from 1, so page 4 gives "#5". Asking again returns that same block
// instead of a third one.
TEST_F(DocumentTest, AutomaticHeaderCreatesGivenPageBlockWithoutReformatLoop) {
  doc.FFormatOptionsEx3.include(TVoFormatOptionEx3::vofAutomaticHeaderOnEachPage);
  doc.Append(K::voIsHeader, R::voraOnAllPages, u"", 0);
  engine.msgs.clear();
  TVoRTFDataBlock* b = doc.FindSpecialText(nullptr, 0, 4, K::voIsHeader, false, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), u"#5");
  EXPECT_EQ(b->Range(), R::voraOnGivenPageNr);
  // Created from layout: the engines learn of the block but no new full reformat is asked for.
  EXPECT_EQ(engine.Codes(), std::vector<int>{voMsgBlockAddedOrCleared});
  EXPECT_EQ(doc.FindSpecialText(nullptr, 0, 4, K::voIsHeader, false, 0), b);
  EXPECT_EQ(doc.Count(), 2);
  // Footers are not affected by the header switch.
  EXPECT_EQ(doc.FindSpecialText(nullptr, 0, 4, K::voIsFooter, false, 0), nullptr);
}

// The hook receives the page counted from 1. It wins outright when it sets UseThis. A hook that
// leaves text unset lets the plain scan fall back to the all-pages block.
TEST_F(DocumentTest, HookTakesOverOnlyWithUseThis) {
  TVoRTFDataBlock& all = doc.Append(K::voIsFooter, R::voraOnAllPages, u"", 0);
  TVoRTFDataBlock& special = doc.Append(K::voIsFooter, R::voraNamed, u"special", 0);
  bool use = true;
  std::int32_t seenPage = 0;
  doc.OnGetSpecialText = [&](TVoRTFDataCollectionBase&, TParagraph*, std::int32_t, std::int32_t page, K, bool&,
                             bool& UseThis, TVoRTFDataBlock*& text) {
    seenPage = page;
    UseThis = use;
    text = &special;
  };
  EXPECT_EQ(doc.FindSpecialText(nullptr, 0, 1, K::voIsFooter, false, 0), &special);
  EXPECT_EQ(seenPage, 2);  // the hook sees page numbers from 1
  use = false;
  // Without UseThis the proposal comes after the fitting ranges and before the plain scan.
  EXPECT_EQ(doc.FindSpecialText(nullptr, 0, 1, K::voIsFooter, false, 0), &special);
  doc.OnGetSpecialText = [](TVoRTFDataCollectionBase&, TParagraph*, std::int32_t, std::int32_t, K, bool&, bool&,
                            TVoRTFDataBlock*&) {};
  EXPECT_EQ(doc.FindSpecialText(nullptr, 0, 1, K::voIsFooter, false, 0), &all);
}

}  // namespace
}  // namespace folion::wp::test
