#pragma once
// Units of the engines: twips (1/1440 inch) as stored, format pixels as laid out, screen pixels
// as shown. Every conversion is one multiply-divide rounded half away from zero, clamped to the
// 32-bit range so that hostile sizes cannot wrap.

#include <cstdint>

namespace folion::wp {

// value × num / den rounded half away from zero; 0 when den is 0.
std::int32_t voMulDiv(std::int64_t value, std::int64_t num, std::int64_t den) noexcept;
// value × factor rounded half away from zero, clamped; NaN gives 0.
std::int32_t voRoundScaled(double value) noexcept;

// Twips at `ppi` pixels per inch and back.
inline std::int32_t voTwipsToPixels(std::int64_t twips, std::int32_t ppi) noexcept { return voMulDiv(twips, ppi, 1440); }
inline std::int32_t voPixelsToTwips(std::int64_t pixels, std::int32_t ppi) noexcept { return voMulDiv(pixels, 1440, ppi); }
// Pixels of one resolution at another.
inline std::int32_t voConvertRes(std::int64_t pixels, std::int32_t fromPpi, std::int32_t toPpi) noexcept {
  return voMulDiv(pixels, toPpi, fromPpi);
}

// The screen's pixels per inch: one value for the process, set by the host at start-up (the
// screen device's vertical resolution); 96 until then. Safe to read from any thread.
class TVoScreenResolution {
public:
  static std::int32_t Get() noexcept;
  // Values below 1 are refused (the value stays).
  static void Set(std::int32_t ppi) noexcept;
};

}  // namespace folion::wp
