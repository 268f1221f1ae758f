/*
 * Checks the tab-stop list of TVoTextStyle: adding, reading, replacing, moving and deleting tabs,
 * and searching for the next or previous stop from a position. Every test builds fresh styles on
 * the fixture's shared TVoRTFProps. The expectations show that a tab's position, kind, fill and
 * colour come back intact, that out-of-range positions and colours are clamped rather than
 * shifted, that each position holds one tab, and that a default grid step is used when no tab
 * applies.
 */
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <gtest/gtest.h>

#include "AttrTestFakes.h"

namespace folion::wp {
namespace {

class TabsTest : public ::testing::Test {
protected:
  TVoRTFProps props;
};

// -14400 and 247743 are the smallest and largest positions that survive storage, the bounds the
// clamping cases below expect. A failed TabstopGet, here index 2 past two tabs, resets v to 0.
TEST_F(TabsTest, WordPackingAndRange) {
  TVoTextStyle s(props);
  s.TabstopAdd(-14400, TTabKind::tkDecimal, TTabFill::tkDots, 5);
  s.TabstopAdd(247743, TTabKind::tkRight);
  int v = 0, color = 0;
  TTabKind kind;
  TTabFill fill;
  ASSERT_TRUE(s.TabstopGet(0, v, kind, fill, color));
  EXPECT_EQ(v, -14400);
  EXPECT_EQ(kind, TTabKind::tkDecimal);
  EXPECT_EQ(fill, TTabFill::tkDots);
  EXPECT_EQ(color, 5);
  ASSERT_TRUE(s.TabstopGet(1, v, kind, fill, color));
  EXPECT_EQ(v, 247743);
  EXPECT_FALSE(s.TabstopGet(2, v, kind, fill, color));
  EXPECT_EQ(v, 0);
}

// Out-of-range fields used to spill into their neighbours, moving the tab.
TEST_F(TabsTest, FieldsThatDoNotFitAreClampedNotShifted) {
  // Each case uses a fresh style, so its single tab is always index 0.
  struct Case {
    int pos, color;
    int wantPos, wantColor;
  } cases[] = {
      {720, 300, 720, 0},          // a palette index beyond 255 falls back to 0
      {720, -1, 720, 0},
      {-20000, 3, -14400, 3},      // positions are clamped to the storable range
      {300000, 3, 247743, 3},
  };
  for (const Case& c : cases) {
    TVoTextStyle s(props);
    s.TabstopAdd(c.pos, TTabKind::tkCenter, TTabFill::tkArrow, c.color);
    int v = 0, color = 0;
    TTabKind kind;
    TTabFill fill;
    ASSERT_TRUE(s.TabstopGet(0, v, kind, fill, color));
    EXPECT_EQ(v, c.wantPos);
    EXPECT_EQ(color, c.wantColor);
    EXPECT_EQ(kind, TTabKind::tkCenter);
    EXPECT_EQ(fill, TTabFill::tkArrow);
  }
}

// TabstopAdd returns true only for a new position; adding at an occupied position replaces that
// tab and returns false. Deleting a position that holds no tab returns false.
TEST_F(TabsTest, OneTabPerPosition) {
  TVoTextStyle s(props);
  EXPECT_TRUE(s.TabstopAdd(720, TTabKind::tkLeft));
  EXPECT_FALSE(s.TabstopAdd(720, TTabKind::tkRight));  // replaced
  EXPECT_EQ(s.TabstopCount(), 1);
  s.TabstopAdd(1440, TTabKind::tkLeft);
  EXPECT_TRUE(s.TabstopMove(1440, 720));  // moving onto a tab replaces it
  EXPECT_EQ(s.TabstopCount(), 1);
  EXPECT_FALSE(s.TabstopDelete(1440));
  EXPECT_TRUE(s.TabstopDelete(720));
  EXPECT_EQ(s.TabstopCount(), 0);
}

// TabstopGetNext returns 10000 when the value comes from the default grid, a tab index when a tab
// is found, and -1 when nothing is found. From 718 the grid gives 720, but from 719 it skips to
// 1440; a negative start gives 0. A right tab beyond until yields until itself, 5000. The tab at
// 1000 was added second and is reported as index 1.
TEST_F(TabsTest, NextTabStop) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, TTabKind>> tabs;
    int after, until, step;
    int result, value;
    TTabKind kind;
  } cases[] = {
      {"default step from 0", {}, 0, 10000, 720, 10000, 720, TTabKind::tkLeft},
      {"default step from 718", {}, 718, 10000, 720, 10000, 720, TTabKind::tkLeft},
      {"default step from 719", {}, 719, 10000, 720, 10000, 1440, TTabKind::tkLeft},
      {"negative start", {}, -1000, 10000, 720, 10000, 0, TTabKind::tkLeft},
      {"default not below until", {}, 700, 720, 720, 0, 720, TTabKind::tkLeft},
      {"no step", {}, 0, 10000, 0, -1, 0, TTabKind::tkLeft},
      {"nearest tab", {{3000, TTabKind::tkCenter}, {1000, TTabKind::tkRight}}, 500, 5000, 720, 1, 1000, TTabKind::tkRight},
      {"right tab beyond until", {{6000, TTabKind::tkRight}}, 500, 5000, 720, 0, 5000, TTabKind::tkRight},
      {"bar tabs are ignored", {{1000, TTabKind::tkBarTab}}, 500, 5000, 0, -1, 0, TTabKind::tkLeft},
  };
  for (const Case& c : cases) {
    TVoTextStyle s(props);
    for (auto [p, k] : c.tabs) s.TabstopAdd(p, k);
    int value = 0;
    TTabKind kind = TTabKind::tkLeft;
    // value and kind are only meaningful when a stop was found.
    EXPECT_EQ(s.TabstopGetNext(c.after, c.until, value, kind, c.step), c.result) << c.name;
    if (c.result != -1) {
      EXPECT_EQ(value, c.value) << c.name;
      EXPECT_EQ(kind, c.kind) << c.name;
    }
  }
}

// The holder has no tabs, so the search falls back to style 1's tabs. Style 1 names itself as its
// own base, and the call must still return.
TEST_F(TabsTest, NextTabStopAsksTheBaseStyleWhenTheHolderHasNone) {
  testing::FakeStyles styles(props);
  styles.Style(1).TabstopAdd(1000, TTabKind::tkDecimal);
  styles.Style(1).FStyle = 1;  // self-reference must not hang
  TVoTextStyle s(props);
  s.FStyle = 1;
  int value = 0;
  TTabKind kind;
  EXPECT_EQ(s.TabstopGetNext(0, 5000, value, kind, 720), 0);
  EXPECT_EQ(value, 1000);
  EXPECT_EQ(kind, TTabKind::tkDecimal);
}

// TabstopGetPrev: from 2000 with step 720 the grid point is 1440 (2 × 720). A tab at 1500 lies
// above it and wins, but a tab at 500 loses to it. Before 500 there is no grid point, so the
// result is -1. With step 0 the nearest tab below 1000, 900 at index 1, is returned.
TEST_F(TabsTest, PreviousTabStop) {
  struct Case {
    const char* name;
    std::vector<int> tabs;
    int before, step;
    int result, value;
  } cases[] = {
      {"no tabs: default grid", {}, 2000, 720, 10000, 1440},
      {"tabs but none before", {3000}, 2000, 720, -1, 0},
      {"a tab after the grid point", {1500}, 2000, 720, 0, 1500},
      {"a tab below the grid point", {500}, 2000, 720, 10000, 1440},
      {"nothing before the first grid point", {}, 500, 720, -1, 0},
      {"without a step", {500, 900}, 1000, 0, 1, 900},
  };
  for (const Case& c : cases) {
    TVoTextStyle s(props);
    for (int p : c.tabs) s.TabstopAdd(p, TTabKind::tkLeft);
    // -5 shows that value is written even when the result is -1.
    int value = -5;
    TTabKind kind;
    EXPECT_EQ(s.TabstopGetPrev(c.before, value, kind, c.step), c.result) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

}  // namespace
}  // namespace folion::wp
