#include "wp/model/attributes/AttrCache.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

TVoCharAttr set(std::initializer_list<std::pair<int, int>> codes) {
  TVoCharAttr ca;
  for (auto [c, v] : codes) ca.Set(c, static_cast<std::uint16_t>(v));
  return ca;
}

TEST(AttrCache, EmptySetIsZeroAndEqualSetsShareAnIndex) {
  TVoAttrCache cache;
  EXPECT_EQ(cache.GetIndex(TVoCharAttr{}), 0u);
  std::uint32_t a = cache.GetIndex(set({{1, 2}, {3, 1100}}));
  std::uint32_t b = cache.GetIndex(set({{3, 1100}, {1, 2}}));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(a, b);
  EXPECT_EQ(cache.GetIndex(set({{1, 2}})), 2u);
}

}  // namespace
}  // namespace folion::wp
