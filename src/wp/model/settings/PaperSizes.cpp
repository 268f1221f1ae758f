/*
 * Keeps the paper table as a constant array, one entry per TVoPageSettings ordinal, and turns its
 * sizes into twips using each entry's own unit flag. PaperSize indexes the table by ordinal, the
 * width and height helpers convert one entry, and FindPaperSize scans every real paper in table
 * order, matching a size in either orientation within a tolerance.
 */
#include "wp/model/settings/PaperSizes.h"

#include "platform/core/Assert.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace folion::wp {

namespace {

// Entries must stay in TVoPageSettings ordinal order, since PaperSize indexes this array by the
// enum value; vo_Custom carries the A4 numbers, so PaperWidthTwips(vo_Custom) yields an A4 sheet.
constexpr std::array<TVoPaperSize, 10> kPapers{{
    {vo_Custom, -1, false, 21.0f, 29.7f, "Custom"},
    {vo_Letter, 1, true, 8.5f, 11.0f, "Letter 8 1/2 x 11 in"},
    {vo_Legal, 5, true, 8.5f, 14.0f, "Legal 8 1/2 x 14 in"},
    {vo_Executive, 7, true, 7.25f, 10.5f, "Executive 7.25 x 10.5 in"},
    {vo_DinA1, -1, false, 59.4f, 84.0f, "DIN A1 594 x 840 mm"},
    {vo_DinA2, -1, false, 42.0f, 59.4f, "DIN A2 420 x 594 mm"},
    {vo_DinA3, 8, false, 29.7f, 42.0f, "DIN A3 297 x 420 mm"},
    {vo_DinA4, 9, false, 21.0f, 29.7f, "DIN A4 210 x 297 mm"},
    {vo_DinA5, 11, false, 14.8f, 21.0f, "DIN A5 148 x 210 mm"},
    {vo_DinA6, 70, false, 10.5f, 14.8f, "DIN A6 105 x 148 mm"},
}};

int toTwips(const TVoPaperSize& p, float v) {
  return p.Inch ? InchToTwips(v) : CentimeterToTwips(v);
}

}  // namespace

std::span<const TVoPaperSize> PaperSizeTable() { return kPapers; }

const TVoPaperSize& PaperSize(TVoPageSettings kind) {
  const auto i = static_cast<std::size_t>(kind);
  VO_ASSERT(i < kPapers.size(), "unknown paper kind");
  return kPapers[i];
}

// Uses the table's own factor, so A4 becomes 21 × 566.929 = 11905.509 → 11906 wide and about 16838
// high.
int CentimeterToTwips(double cm) { return static_cast<int>(std::lround(cm * voTwipsPerCm)); }
// Letter gives 8.5 × 1440 = 12240 by 11 × 1440 = 15840, the TVoLayout defaults.
int InchToTwips(double inch) { return static_cast<int>(std::lround(inch * 1440.0)); }

int PaperWidthTwips(TVoPageSettings kind) {
  const TVoPaperSize& p = PaperSize(kind);
  return toTwips(p, p.Width);
}

int PaperHeightTwips(TVoPageSettings kind) {
  const TVoPaperSize& p = PaperSize(kind);
  return toTwips(p, p.Height);
}

TVoPageSettings FindPaperSize(int widthTW, int heightTW, int toleranceTW) {
  // Subtracting in long long keeps extreme inputs such as INT_MIN and INT_MAX from overflowing.
  const auto near = [toleranceTW](int a, int b) { return std::abs(static_cast<long long>(a) - b) <= toleranceTW; };
  for (const TVoPaperSize& p : kPapers) {
    // Skipped because it shares A4's size: an A4 sheet would otherwise be reported as vo_Custom.
    if (p.Kind == vo_Custom) continue;
    const int w = toTwips(p, p.Width), h = toTwips(p, p.Height);
    // The first entry that fits in either orientation wins, so 16838 × 11906 also finds vo_DinA4.
    if ((near(w, widthTW) && near(h, heightTW)) || (near(w, heightTW) && near(h, widthTW))) return p.Kind;
  }
  return vo_Custom;
}

}  // namespace folion::wp
