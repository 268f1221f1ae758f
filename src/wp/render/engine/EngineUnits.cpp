/*
 * Keeps the process-wide screen resolution in an atomic and does the rounded, clamped
 * multiply-divide that unit conversions use.
 */
#include "wp/render/engine/EngineUnits.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace folion::wp {

namespace {
std::atomic<std::int32_t> gScreenPpi{96};

// Values beyond the 32-bit range saturate at its ends.
std::int32_t clamp32(long double v) noexcept {
  constexpr auto lo = static_cast<long double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto hi = static_cast<long double>(std::numeric_limits<std::int32_t>::max());
  if (v <= lo) return std::numeric_limits<std::int32_t>::min();
  if (v >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t voMulDiv(std::int64_t value, std::int64_t num, std::int64_t den) noexcept {
  // A zero denominator gives 0 instead of dividing; e.g. 1440 twips at 96 ppi is 1440 × 96 / 1440
  // = 96.
  if (den == 0) return 0;
  // long double keeps 64 bits of mantissa: products of 32-bit page values stay exact.
  const long double q = static_cast<long double>(value) * static_cast<long double>(num) / static_cast<long double>(den);
  return clamp32(std::round(q));
}

std::int32_t voRoundScaled(double value) noexcept {
  if (std::isnan(value)) return 0;
  return clamp32(std::round(static_cast<long double>(value)));
}

std::int32_t TVoScreenResolution::Get() noexcept { return gScreenPpi.load(std::memory_order_relaxed); }

void TVoScreenResolution::Set(std::int32_t ppi) noexcept {
  // Values below 1 are ignored, so the stored resolution stays at least 1.
  if (ppi >= 1) gScreenPpi.store(ppi, std::memory_order_relaxed);
}

}  // namespace folion::wp
