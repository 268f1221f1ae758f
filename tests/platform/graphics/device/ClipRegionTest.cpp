/*
 * Checks ClipRegion's set operations on two rectangles against the exact area and bounds each
 * should give. Two local helpers support this: one sums the areas of the pieces, and one confirms
 * that no two pieces overlap, which is what makes that sum a true area. Further tests cover point
 * containment around a subtracted hole, the swapping of inverted corners, and the refusal of a
 * subtraction that would split the region into more than kMaxRects pieces.
 */
#include "platform/graphics/device/ClipRegion.h"

#include <gtest/gtest.h>

namespace gfx = folion::platform::gfx;
using gfx::ClipRegion;
using gfx::Rect;
using gfx::RegionMode;

namespace {

// Area as the sum of the disjoint pieces: a region whose pieces overlap would count twice.
std::int64_t area(const ClipRegion& r) {
  std::int64_t a = 0;
  for (const Rect& x : r.rects()) a += std::int64_t(x.width()) * x.height();
  return a;
}

// Compares every pair of pieces; any non-empty intersection means some area would be counted twice
// by the area helper.
bool disjoint(const ClipRegion& r) {
  for (std::size_t i = 0; i < r.rects().size(); ++i)
    for (std::size_t j = i + 1; j < r.rects().size(); ++j)
      if (!r.rects()[i].intersected(r.rects()[j]).isEmpty()) return false;
  return true;
}

}  // namespace

TEST(ClipRegion, CombinationsKeepDisjointPiecesAndExactArea) {
  struct Case {
    RegionMode mode;
    Rect a, b;
    std::int64_t area;
    Rect bounds;
  } cases[] = {
      {RegionMode::andMode, {0, 0, 10, 10}, {5, 5, 20, 20}, 25, {5, 5, 10, 10}},
      {RegionMode::andMode, {0, 0, 10, 10}, {10, 0, 20, 10}, 0, {}},  // touching: right edge exclusive
      {RegionMode::diffMode, {0, 0, 10, 10}, {2, 2, 8, 8}, 64, {0, 0, 10, 10}},
      {RegionMode::diffMode, {0, 0, 10, 10}, {-5, -5, 20, 20}, 0, {}},
      {RegionMode::orMode, {0, 0, 10, 10}, {5, 5, 20, 20}, 100 + 225 - 25, {0, 0, 20, 20}},
      {RegionMode::xorMode, {0, 0, 10, 10}, {5, 5, 20, 20}, 100 + 225 - 50, {0, 0, 20, 20}},
      {RegionMode::copyMode, {0, 0, 10, 10}, {5, 5, 20, 20}, 225, {5, 5, 20, 20}},
  };
  // Worked numbers for the two 10×10 and 15×15 squares, which overlap in a 5×5 block of 25: or
  // gives 100 + 225 − 25; xor removes the overlap from both shapes, so 100 + 225 − 50; copy keeps
  // only b, so 15·15 = 225.
  for (const Case& c : cases) {
    ClipRegion r(c.a);
    ASSERT_TRUE(r.combine(ClipRegion(c.b), c.mode));
    EXPECT_EQ(area(r), c.area) << int(c.mode);
    EXPECT_EQ(r.bounds(), c.bounds) << int(c.mode);
    EXPECT_TRUE(disjoint(r)) << int(c.mode);
  }
}

TEST(ClipRegion, ExcludedHoleIsNotInside) {
  ClipRegion r(Rect{0, 0, 100, 100});
  ASSERT_TRUE(r.subtract(ClipRegion(Rect{40, 40, 60, 60})));
  EXPECT_FALSE(r.contains({50, 50}));
  EXPECT_TRUE(r.contains({39, 50}));
  EXPECT_TRUE(r.contains({60, 50}));  // the excluded rectangle's right edge is exclusive
  EXPECT_FALSE(r.isSimple());
}

TEST(ClipRegion, InvertedRectangleIsNormalised) {
  EXPECT_EQ(ClipRegion(Rect{10, 10, 0, 0}).bounds(), (Rect{0, 0, 10, 10}));
}

TEST(ClipRegion, HostileNumberOfPiecesIsRefusedAndLeavesRegion) {
  ClipRegion r(Rect{0, 0, 100000, 10});
  bool refused = false;
  // Each subtraction punches a 5×6 hole every 10 units along the strip, so the piece count keeps
  // growing until a combine is refused. The loop stops at the first refusal, and the region must
  // still be within kMaxRects and disjoint.
  for (int i = 0; i < 10000 && !refused; ++i) {
    refused = !r.subtract(ClipRegion(Rect{i * 10, 2, i * 10 + 5, 8}));
    if (refused) {
      EXPECT_LE(r.rects().size(), ClipRegion::kMaxRects);
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(disjoint(r));
}
