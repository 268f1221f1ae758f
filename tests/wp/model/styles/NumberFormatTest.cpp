/*
 * Tests turning a list number into text for each numbering mode, and the two-way table between
 * stored basic number styles and modes. It also tests the counter that numbers successive list
 * paragraphs by style identity, level and start value.
 */
#include "wp/model/styles/NumberCounter.h"
#include "wp/model/styles/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace folion::wp {
namespace {

// Copies each UTF-16 unit into a char, which is enough for the ASCII results compared here.
std::string narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Casts any address to a style pointer, so the counter can tell lists apart by identity alone.
TVoNumberInput input(const void* style, int mode, int level = 0) {
  TVoNumberInput in;
  in.Style = static_cast<const TVoTextStyle*>(style);
  in.Mode = mode;
  in.Level = level;
  return in;
}

struct FormatCase {
  int mode;
  int n;
  const char* text;
};

TEST(NumberFormat, TextOfNumbersPerMode) {
  // Letters count with no zero digit: 27 is "aa", 53 is "ba" and 702 is "zz", and 703 starts over
  // at "a". Roman shows 1 to 3999, and zero, negatives, non-counting modes and unknown mode 99
  // give empty text. DecimalZero puts one zero in front, so 7 gives 07 and 12 gives 012.
  const FormatCase cases[] = {
      {vonm::LowerLetter, 1, "a"},     {vonm::LowerLetter, 26, "z"},   {vonm::LowerLetter, 27, "aa"},
      {vonm::LowerLetter, 52, "az"},   {vonm::LowerLetter, 53, "ba"},  {vonm::LowerLetter, 702, "zz"},
      {vonm::LowerLetter, 703, "a"},   {vonm::UpperLetter, 28, "AB"},  {vonm::LowerLetter, 0, ""},
      {vonm::LowerLetter, -5, ""},     {vonm::UpperRoman, 1994, "MCMXCIV"}, {vonm::LowerRoman, 1994, "mcmxciv"},
      {vonm::UpperRoman, 0, ""},       {vonm::UpperRoman, 3999, "MMMCMXCIX"},
      // Beyond the cap a file's huge start value shows in decimal, not as millions of "M".
      {vonm::UpperRoman, 2000000000, "2000000000"},
      {vonm::Decimal, 42, "42"},       {vonm::DecimalZero, 7, "07"},   {vonm::DecimalZero, 12, "012"},
      {vonm::Bullet, 3, ""},           {vonm::Ordinal, 3, ""},         {vonm::Circle, 1, ""},
      {99, 4, ""},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(narrow(FormatNumber(c.mode, c.n)), c.text) << "mode " << c.mode << " n " << c.n;
}

TEST(NumberFormat, OrdinalsAndModesInOneTable) {
  // The ordinals are stored in files (basic style numbers 1–13).
  EXPECT_EQ(NumberStyleToMode(TVoNumberStyle::vo_1), vonm::Decimal);
  // Files store vo_1 as 3 and vo_bullet as 1, so these values must stay fixed.
  EXPECT_EQ(static_cast<int>(TVoNumberStyle::vo_1), 3);
  EXPECT_EQ(static_cast<int>(TVoNumberStyle::vo_bullet), 1);
  // Every stored style maps to a mode and back to itself.
  for (int s = 0; s < voNumberStyleCount; ++s) {
    auto style = static_cast<TVoNumberStyle>(s);
    EXPECT_EQ(ModeToNumberStyle(NumberStyleToMode(style)), style) << s;
  }
  for (int unknown : {9, 14, 17, 20, 25, 1000, -1}) EXPECT_EQ(ModeToNumberStyle(unknown), TVoNumberStyle::vo_none);
  // NumberModeCounts separates modes that produce a counting number from those that do not.
  for (int m : {0, 1, 5, 6, 20, 23, 25}) EXPECT_TRUE(NumberModeCounts(m)) << m;
  for (int m : {7, 8, 15, 16, 19, 24}) EXPECT_FALSE(NumberModeCounts(m)) << m;
}

TEST(NumberCounter, SimpleListsRestartOnlyForAnotherCountingList) {
  int a = 0, b = 0, bullet = 0;  // identities only
  const void *A = &a, *B = &b, *U = &bullet;
  TVoNumberCounter c;
  EXPECT_EQ(c.Next(input(A, vonm::Decimal)).Number, 1);
  EXPECT_EQ(c.Next(input(A, vonm::Decimal)).Number, 2);
  // A bullet list in between gets its own 1 but does not restart A, so 3 follows 2. The other
  // counting list B does restart it, so A's next item is 1.
  EXPECT_EQ(c.Next(input(U, vonm::Bullet)).Number, 1);
  EXPECT_EQ(c.Next(input(A, vonm::Decimal)).Number, 3);
  EXPECT_EQ(c.Next(input(B, vonm::Decimal)).Number, 1);
  EXPECT_EQ(c.Next(input(A, vonm::Decimal)).Number, 1);
}

TEST(NumberCounter, StartValuesFromFilesSaturate) {
  int a = 0;
  const void* A = &a;
  TVoNumberCounter c;
  TVoNumberInput in = input(A, vonm::Decimal);
  // A start of INT_MAX is kept, and the next item saturates at INT_MAX instead of overflowing.
  in.NumberStart = INT_MAX;
  EXPECT_EQ(c.Next(in).Number, INT_MAX);
  EXPECT_EQ(c.Next(input(A, vonm::Decimal)).Number, INT_MAX);
  TVoNumberInput outline = input(A, vonm::Decimal, 1);
  outline.NumberStart = INT_MAX;
  EXPECT_EQ(c.Next(outline).Number, INT_MAX);
  // Without its own start, the outline level continues from INT_MAX and also saturates.
  outline.NumberStart.reset();
  EXPECT_EQ(c.Next(outline).Number, INT_MAX);
}

}  // namespace
}  // namespace folion::wp
