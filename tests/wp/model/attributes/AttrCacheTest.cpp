/*
 * Tests TVoAttrCache, which maps each distinct character attribute set to a 32-bit index. Index 0
 * is reserved for the empty set, and new sets are numbered in order of first use. Lookups compare
 * sets by presence bits and values, so a set built in another order, or with a code removed, must
 * land on the same entry. Index words carry a flag byte in bits 24..31 that reads ignore and
 * writes keep. Further tests cover growth, a capacity limit, duplicate entries made by
 * OverrideCharAttr or EnumCharAttr, and the merge, intersect and font-list helpers that work on
 * stored entries.
 */
#include "wp/model/attributes/AttrCache.h"

#include "wp/model/attributes/AttrCodes.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <random>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

using testing::makeSet;

TEST(AttrCache, EmptySetIsZeroAndEqualSetsShareAnIndex) {
  TVoAttrCache cache;
  // The empty set gives index 0 without taking a new entry, so the first real set gets 1.
  EXPECT_EQ(cache.GetIndex(TVoCharAttr{}), 0u);
  std::uint32_t a = cache.GetIndex(makeSet({{1, 2}, {3, 1100}}));
  // The same codes and values added in the other order must hash and compare equal, so b reuses
  // index 1.
  std::uint32_t b = cache.GetIndex(makeSet({{3, 1100}, {1, 2}}));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(cache.GetIndex(makeSet({{1, 2}})), 2u);
}

TEST(AttrCache, ClearingACodeZeroesItsValueSoSetsBuiltDifferentlyCompareEqual) {
  TVoAttrCache cache;
  TVoCharAttr a = makeSet({{1, 2}, {8, 5}});
  a.Del(8);  // value must drop to 0, or the set would differ from one that never had code 8
  EXPECT_EQ(cache.GetIndex(a), cache.GetIndex(makeSet({{1, 2}})));
  TVoCharAttr b = makeSet({{1, 2}, {8, 5}});
  // The presence bit of code c is bit c-1, so bit 7 is code 8; comparison must ignore the value 5
  // left behind.
  b.MaskHash &= ~(1u << 7);  // presence bit cleared by hand, value left behind
  EXPECT_EQ(cache.GetIndex(b), cache.GetIndex(makeSet({{1, 2}})));
}

TEST(AttrCache, IndicesFollowFirstUseAndStayStableAcrossGrowth) {
  TVoAttrCache cache;
  // Indices run 1..2500 as sets are first seen; the reversed second pass must find every one again
  // after the table has grown.
  for (int i = 0; i < 2500; ++i) ASSERT_EQ(cache.GetIndex(makeSet({{3, i}})), static_cast<std::uint32_t>(i + 1));
  for (int i = 2499; i >= 0; --i) EXPECT_EQ(cache.GetIndex(makeSet({{3, i}})), static_cast<std::uint32_t>(i + 1));
  // 2500 stored sets plus the reserved entry 0.
  EXPECT_EQ(cache.Count(), 2501u);
  TVoCharAttr got;
  ASSERT_TRUE(cache.GetCharAttr(1234, got));
  // Index 1234 was given at i = 1233, which is the value stored for code 3.
  EXPECT_EQ(got.Get(3), 1233);
}

TEST(AttrCache, OutOfRangeReadsGiveAnEmptySetAndFalse) {
  TVoAttrCache cache;
  cache.GetIndex(makeSet({{1, 1}}));
  TVoCharAttr ca = makeSet({{2, 2}});
  // Index 0 is rejected here even though GetIndex returns it for the empty set; the output set is
  // still emptied.
  EXPECT_FALSE(cache.GetCharAttr(0, ca));
  EXPECT_TRUE(ca.IsEmpty());
  ca = makeSet({{2, 2}});
  // Only index 1 exists, so 2 is past the end.
  EXPECT_FALSE(cache.GetCharAttr(2, ca));
  EXPECT_TRUE(ca.IsEmpty());
  EXPECT_TRUE(cache.GetCharAttr(0xAB000001u, ca));  // flag bits are ignored
}

TEST(AttrCache, WordOperationsKeepTheFlagByte) {
  TVoAttrCache cache;
  std::uint32_t word = 0xC5000000u | cache.GetIndex(makeSet({{1, 1}}));
  // Adds code 3 to the set behind the word and returns the word of the resulting set, flag byte
  // kept.
  std::uint32_t changed = cache.GetNewIndex(word, 3, 1200);
  EXPECT_EQ(changed & 0xFF000000u, 0xC5000000u);
  TVoCharAttr ca = cache.CharAttrAt(changed);
  EXPECT_EQ(ca.Get(1), 1);
  EXPECT_EQ(ca.Get(3), 1200);
  EXPECT_EQ(cache.GetNewIndex(changed, 3, -1), word);  // removing the code gives the old set back
  EXPECT_EQ(cache.GetNewIndex(word, 3, 70000), word);  // not a character value: unchanged

  std::uint32_t w = 0x81000007u;
  // SetCharAttr rewrites the word in place: the index part becomes the set's index while the flag
  // byte 0x81 stays.
  cache.SetCharAttr(w, makeSet({{2, 9}}));
  EXPECT_EQ(w & 0xFF000000u, 0x81000000u);
  EXPECT_EQ(cache.CharAttrAt(w).Get(2), 9);
}

TEST(AttrCache, IndexSpaceExhaustionRaisesInsteadOfWrapping) {
  // Constructed with room for three sets; the loop's sets take indices 1, 2 and 3.
  TVoAttrCache cache(3);
  for (int i = 0; i < 3; ++i) cache.GetIndex(makeSet({{3, i}}));
  EXPECT_EQ(cache.GetIndex(makeSet({{3, 1}})), 2u);  // existing sets still resolve
  // A fourth distinct set has no index left and must throw ELimitExceeded rather than reuse a low
  // number.
  EXPECT_THROW(cache.GetIndex(makeSet({{3, 99}})), ELimitExceeded);
}

// The hash index must give exactly the index a first-match scan over the entries would give,
// also after OverrideCharAttr and EnumCharAttr have made duplicate entries.
TEST(AttrCache, HashIndexAgreesWithALinearScanAfterOverridesAndEnumeration) {
  TVoAttrCache cache;
  std::mt19937 rng(7);
  std::vector<TVoCharAttr> reference(1);
  // Reference model: slot 0 stands for the empty set, and a set not found in slots 1.. is
  // appended, numbering first use as the cache does.
  auto scan = [&](const TVoCharAttr& ca) -> std::uint32_t {
    if (ca.IsEmpty()) return 0;
    for (std::size_t i = 1; i < reference.size(); ++i)
      if (reference[i].SameAs(ca)) return static_cast<std::uint32_t>(i);
    reference.push_back(ca);
    return static_cast<std::uint32_t>(reference.size() - 1);
  };
  // Only 5 × 40 = 200 distinct sets exist, so 300 draws mix new sets with repeats.
  auto randomSet = [&] { return makeSet({{1, static_cast<int>(rng() % 5)}, {3, static_cast<int>(rng() % 40)}}); };
  for (int i = 0; i < 300; ++i) {
    TVoCharAttr ca = randomSet();
    ASSERT_EQ(cache.GetIndex(ca), scan(ca));
  }
  // Make entry 7 a copy of entry 3: the lowest index must still win.
  cache.OverrideCharAttr(7, reference[3]);
  // Mirrors the override, so both the model and the cache hold a copy of entry 3 at 7.
  reference[7] = reference[3];
  cache.EnumCharAttr([](std::uint32_t index, TVoCharAttr& set) {
    if (index % 10 == 0) set.MaskHash &= ~(1u << 2);  // drop code 3 by its presence bit only
  });
  // The model removes code 3 with Del, while the cache entries had only the presence bit cleared,
  // so matching must rest on presence bits.
  for (std::size_t i = 10; i < reference.size(); i += 10) reference[i].Del(3);
  for (int i = 0; i < 300; ++i) {
    TVoCharAttr ca = randomSet();
    // Queries without code 3 can now match several entries; the lowest index must be returned.
    if (i % 3 == 0) ca.Del(3);
    ASSERT_EQ(cache.GetIndex(ca), scan(ca)) << i;
  }
}

// One merge scenario: a base set, a top set stored in the cache, and the expected values of code 6
// (style mask) and code 7 (style on-bits) after merging.
struct MergeCase {
  const char* name;
  TVoCharAttr base;
  TVoCharAttr top;
  int mask;
  int on;
};

TEST(AttrCache, MergeStyleBits) {
  const int B = styleBit(afsBold), I = styleBit(afsItalic), U = styleBit(afsUnderline);
  const MergeCase cases[] = {
      {"mask and on-bits", {}, makeSet({{6, B | I}, {7, B}}), B | I, B},
      {"mask only: all bits on", {}, makeSet({{6, B}}), B, B},
      {"on-bits only: used as mask", {}, makeSet({{7, I}}), I, I},
      {"base keeps its other bits", makeSet({{6, B | U}, {7, B | U}}), makeSet({{6, B}, {7, 0}}), B | U, U},
      {"nothing defined", makeSet({{6, B}, {7, B}}), makeSet({{1, 3}}), B, B},
  };
  TVoAttrCache cache;
  for (const MergeCase& c : cases) {
    TVoCharAttr out;
    // The top set is passed by its cache index, so it goes through GetIndex first.
    cache.MergeCharAttr(c.base, cache.GetIndex(c.top), out);
    EXPECT_EQ(out.Get(6), c.mask) << c.name;
    EXPECT_EQ(out.Get(7), c.on) << c.name;
  }
}

TEST(AttrCache, RemoveDifferentPropsKeepsOnlyWhatBothAgreeOn) {
  TVoAttrCache cache;
  const int B = styleBit(afsBold), I = styleBit(afsItalic);
  TVoCharAttr a = makeSet({{1, 1}, {3, 1000}, {6, B | I}, {7, B | I}});
  // Shares code 1 and the style mask with a, but differs in code 3 and in the italic on-bit.
  std::uint32_t other = cache.GetIndex(makeSet({{1, 1}, {3, 1200}, {6, B | I}, {7, B}}));
  cache.RemoveDifferentProps(a, other);
  EXPECT_TRUE(a.Has(1));
  EXPECT_FALSE(a.Has(3));
  EXPECT_EQ(a.Get(3), 0);
  EXPECT_EQ(a.Get(6), B);
  EXPECT_EQ(a.Get(7), B);
}

TEST(AttrCache, FontFavoritesInOrderOfFirstUse) {
  TVoRTFProps props;
  props.Init(u"Arial");
  int courier = props.AddFontName(u"Courier New");
  // Courier is used first, then index 0 (the Init font Arial), then Courier again; the list keeps
  // first-use order without repeats.
  props.Attributes().GetIndex(makeSet({{1, courier}, {3, 100}}));
  props.Attributes().GetIndex(makeSet({{1, 0}}));
  props.Attributes().GetIndex(makeSet({{1, courier}}));
  std::vector<std::u16string> expected{u"Courier New", u"Arial"};
  EXPECT_EQ(props.Attributes().GetFontFavorites(props), expected);
}

}  // namespace
}  // namespace folion::wp
