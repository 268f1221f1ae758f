/*
 * Tests for the integer unit arithmetic, covering three things. The first is voMulDiv's rounding
 * and clamping. The second is the twip, pixel and resolution conversions built on it. The third is
 * the process-wide screen resolution and an engine's twip-to-screen conversion under zoom and
 * monitor DPI. ScreenResGuard keeps each test's change to the global resolution from leaking into
 * later tests.
 */
#include "wp/render/engine/EngineBasis.h"
#include "wp/render/engine/EngineUnits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace folion::wp {
namespace {

TEST(EngineUnits, MulDivRoundsHalfAwayFromZeroAndClamps) {
  struct Case {
    std::int64_t v, num, den;
    std::int32_t want;
  };
  // Worked cases: 15·1/2 = 7.5 gives 8, and −7.5 gives −8. 14/4 = 3.5 gives 4. A zero denominator
  // gives 0. 12240·72/1440 = 612. 2⁴⁰·2²⁰ = 2⁶⁰ clamps to the int32 limits.
  const Case cases[] = {
      {1440, 96, 1440, 96},      {720, 96, 1440, 48},     {15, 1, 2, 8},   {-15, 1, 2, -8},
      {14, 1, 4, 4},             {1, 1, 0, 0},            {12240, 72, 1440, 612},
      {std::int64_t{1} << 40, 1 << 20, 1, std::numeric_limits<std::int32_t>::max()},
      {-(std::int64_t{1} << 40), 1 << 20, 1, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(voMulDiv(c.v, c.num, c.den), c.want) << c.v << "*" << c.num << "/" << c.den;
  EXPECT_EQ(voTwipsToPixels(1440, 72), 72);
  EXPECT_EQ(voPixelsToTwips(96, 96), 1440);
  // 100 pixels at 96 ppi in 72 ppi: 100·72/96 = 75.
  EXPECT_EQ(voConvertRes(100, 96, 72), 75);
}

// Sets the global resolution for one test and restores the previous value on destruction, even
// when an assertion fails early.
class ScreenResGuard {
public:
  explicit ScreenResGuard(std::int32_t ppi) : FOld(TVoScreenResolution::Get()) { TVoScreenResolution::Set(ppi); }
  ~ScreenResGuard() { TVoScreenResolution::Set(FOld); }

private:
  std::int32_t FOld;
};

// Zero and negative resolutions are ignored, so the value set by the guard stays.
TEST(EngineUnits, ScreenResolutionRefusesNonPositive) {
  ScreenResGuard g(120);
  TVoScreenResolution::Set(0);
  TVoScreenResolution::Set(-5);
  EXPECT_EQ(TVoScreenResolution::Get(), 120);
}

TEST(EngineUnits, TwipToScreenAndBackFollowZoomAndMonitor) {
  ScreenResGuard g(96);
  struct Case {
    double zoom;
    std::int32_t monitor;
    std::int64_t twips;
    std::int32_t screen;
  };
  // At 96 ppi, 1440 twips is one inch, or 96 px. A zoom of 1.5 gives 144 and 0.5 gives 48. A
  // monitor DPI of 144 replaces the screen's 96. 15 twips is 15·96/1440 = 1 px.
  const Case cases[] = {
      {1.0, 0, 1440, 96}, {1.5, 0, 1440, 144}, {0.5, 0, 1440, 48}, {1.0, 144, 1440, 144},
      {1.0, 0, 15, 1},    {1.0, 0, -15, -1},   {2.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TVoRTFEngineBasis e;
    e.FDesktopCurrentZoom = c.zoom;
    e.SetMonitorDPI(c.monitor, c.monitor);
    EXPECT_EQ(e.TwipToScreen(c.twips), c.screen) << c.zoom << " " << c.monitor << " " << c.twips;
    // Only whole inches are checked on the way back, where both directions are exact.
    if (c.twips % 1440 == 0) {
      EXPECT_EQ(e.ScreenToTwip(c.screen), c.twips);
    }
  }
}

}  // namespace
}  // namespace folion::wp
