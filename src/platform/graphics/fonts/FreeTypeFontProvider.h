#pragma once
// The font provider of real documents: fontconfig picks the installed face (metric-compatible
// substitutes first), FreeType's tables give the metrics, HarfBuzz shapes, ICU orders bidi text.
//
// Metrics follow the original platform: with s the scale from font units to logical units
// (em / unitsPerEm for height < 0; height / (winAscent + winDescent) for height > 0),
//   ascent = round(usWinAscent·s), descent = round(usWinDescent·s), height = ascent + descent,
//   internal leading = height − round(em),
//   external leading = max(0, round((hhea ascender − hhea descender + hhea lineGap
//                                    − usWinAscent − usWinDescent)·s)),
//   average width = round(xAvgCharWidth·s), maximum width = round(advanceWidthMax·s).
// Advances are the unhinted advances of the nominal glyphs scaled by s, summed unrounded and
// rounded per position. Characters the face lacks are measured in a face that has them (or a
// look-alike); control characters the face lacks measure 0.

#include "platform/graphics/fonts/FontMetricsProvider.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace folion::platform::gfx {

class FontCatalog;

class FreeTypeFontProvider final : public FontMetricsProvider {
public:
  // Raises EVoError when fontconfig or FreeType cannot start.
  FreeTypeFontProvider();
  ~FreeTypeFontProvider() override;

  std::shared_ptr<const ResolvedFont> resolve(const LogicalFont& font) override;

  // The provider the process shares, created on first use (thread-safe). Engines on several
  // threads share its faces and glyph caches; tests that need isolation make their own.
  static std::shared_ptr<FreeTypeFontProvider> shared();

  // Drops every cached font, face and glyph (for benchmarks of a cold start; fonts already
  // handed out stay valid).
  void clearCaches();

private:
  using Key = std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t, bool, std::uint8_t>;
  std::shared_ptr<FontCatalog> FCatalog;
  std::mutex FMutex;
  std::map<Key, std::shared_ptr<const ResolvedFont>> FFonts;
};

}  // namespace folion::platform::gfx
