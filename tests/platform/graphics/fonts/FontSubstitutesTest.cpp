/*
 * Tests the table that maps a requested face name to substitute families, and the case-insensitive
 * comparison of family names.
 */
#include "platform/graphics/fonts/FontSubstitutes.h"

#include <gtest/gtest.h>

namespace gfx = folion::platform::gfx;

// Lookup ignores case and trailing spaces. Metric-compatible families come first, and unknown or
// empty names give an empty list.
TEST(FontSubstitutes, TableListsMetricTwinsFirst) {
  using L = std::vector<std::string>;
  EXPECT_EQ(gfx::substituteFamilies("Arial"), (L{"Liberation Sans", "Arimo"}));
  EXPECT_EQ(gfx::substituteFamilies("TIMES NEW ROMAN "), (L{"Liberation Serif", "Tinos"}));
  EXPECT_EQ(gfx::substituteFamilies("Courier New"), (L{"Liberation Mono", "Cousine"}));
  EXPECT_EQ(gfx::substituteFamilies("Arial Narrow"), (L{"Liberation Sans Narrow", "Liberation Sans"}));
  EXPECT_EQ(gfx::substituteFamilies("Calibri"), (L{"Carlito"}));
  EXPECT_EQ(gfx::substituteFamilies("Cambria"), (L{"Caladea"}));
  EXPECT_EQ(gfx::substituteFamilies("Segoe UI Emoji").front(), "Noto Color Emoji");
  EXPECT_TRUE(gfx::substituteFamilies("Unknown Face").empty());
  EXPECT_TRUE(gfx::substituteFamilies("").empty());
}

// A trailing space and case differences don't matter, but a longer name that shares a prefix is
// still a different family.
TEST(FontSubstitutes, FamilyNamesCompareWithoutCase) {
  EXPECT_TRUE(gfx::sameFamilyName("Liberation Sans", "liberation sans "));
  EXPECT_FALSE(gfx::sameFamilyName("Liberation Sans", "Liberation Sans Narrow"));
  EXPECT_TRUE(gfx::sameFamilyName("", ""));
}
