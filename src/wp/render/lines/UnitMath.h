#pragma once
// Twips to pixels as layout converts them: multiply-divide rounded half away from zero.

#include <cstdint>

namespace folion::wp {

// `den` > 0; 0 for a zero denominator.
inline std::int32_t MulDivRound(std::int64_t value, std::int64_t num, std::int64_t den) {
  if (den <= 0) return 0;
  const std::int64_t p = value * num;
  return static_cast<std::int32_t>((p >= 0 ? p + den / 2 : p - den / 2) / den);
}

inline std::int32_t TwipsToPixels(std::int64_t twips, int ppi) { return MulDivRound(twips, ppi, 1440); }

}  // namespace folion::wp
