#pragma once
// A box font for hermetic layout tests: no font files, the same numbers on every machine.
//
// With E the em height (height < 0: −height; height > 0: the cell height divided by
// ascentRatio + descentRatio; 0: kDefaultEmHeight):
//   ascent = round(ascentRatio·E), descent = round(descentRatio·E), height = ascent + descent,
//   internal leading = height − round(E), external leading = round(externalLeadingRatio·E),
//   average width = round(advanceRatio·E), maximum width = round(E);
//   with width w > 0 the glyphs are stretched by h = w / (advanceRatio·E): average width w,
//   maximum width round(E·h);
//   every character advances advanceRatio·E·h, except combining marks, zero-width characters
//   (U+200B–U+200F, U+2060, U+FEFF) and the low half of a surrogate pair, which advance 0;
//   a character's glyph index is its code point. There is no kerning.
// The defaults give E = 20 → ascent 16, descent 4, every character 10 units wide.

#include "platform/graphics/fonts/FontMetricsProvider.h"

#include <map>
#include <mutex>
#include <tuple>

namespace folion::platform::gfx {

class FixedMetricsProvider final : public FontMetricsProvider {
public:
  struct Options {
    double ascentRatio = 0.8;
    double descentRatio = 0.2;
    double externalLeadingRatio = 0.0;
    double advanceRatio = 0.5;
  };

  FixedMetricsProvider();
  explicit FixedMetricsProvider(Options options);

  std::shared_ptr<const ResolvedFont> resolve(const LogicalFont& font) override;

  // Advance of one code point in units of the em (advanceRatio or 0).
  static double advanceOf(const Options& options, char32_t codePoint) noexcept;
  const Options& options() const noexcept { return FOptions; }

private:
  Options FOptions;
  std::mutex FMutex;
  std::map<std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t, bool, std::uint8_t>,
           std::shared_ptr<const ResolvedFont>> FCache;
};

}  // namespace folion::platform::gfx
