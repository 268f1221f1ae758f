/*
 * Backs the font cache with three pieces: a hash that lets logical fonts key the LRU list, a
 * provider that resolves cache misses, and the conversion from a face and a size in hundredths of
 * a point to a pixel-height logical font. A logical font is resolved again only after it has left
 * the cache through clearing or trimming.
 */
#include "wp/model/attributes/FontCache.h"

#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace folion::wp {

std::size_t TVoLogicalFontHash::operator()(const platform::gfx::LogicalFont& f) const noexcept {
  std::size_t h = std::hash<std::string>{}(f.faceName);
  // This is the usual hash-combine step over the face name and seven numeric fields, using the
  // golden-ratio constant.
  auto mix = [&h](std::int64_t v) { h ^= std::hash<std::int64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(f.height);
  mix(f.width);
  mix(f.escapement);
  mix(f.orientation);
  mix(f.weight);
  mix(f.italic);
  mix(f.charset);
  return h;
}

TVoFontCache::TVoFontCache(std::size_t capacity) : FCache(capacity) {}
TVoFontCache::~TVoFontCache() = default;

void TVoFontCache::SetProvider(std::shared_ptr<platform::gfx::FontMetricsProvider> provider) {
  {
    std::lock_guard lock(FProviderLock);
    FProvider = std::move(provider);
  }
  // Fonts of the old provider would measure differently.
  FCache.Clear();
}

std::shared_ptr<platform::gfx::FontMetricsProvider> TVoFontCache::Provider() {
  std::lock_guard lock(FProviderLock);
  // The default provider is attached on first use.
  if (!FProvider) FProvider = platform::gfx::FreeTypeFontProvider::shared();
  return FProvider;
}

std::shared_ptr<const platform::gfx::ResolvedFont> TVoFontCache::GetFont(const platform::gfx::LogicalFont& font) {
  // Provider() is called only on a miss, outside the cache lock.
  return FCache.GetOrAdd(font, [this](const platform::gfx::LogicalFont& f) { return Provider()->resolve(f); });
}

platform::gfx::LogicalFont TVoFontCache::MakeLogicalFont(std::u16string_view face, int size100, bool bold, bool italic,
                                                         int ppiY, bool symbol) {
  platform::gfx::LogicalFont f;
  f.faceName = platform::utf16ToUtf8(face);
  // Negative height: the character height (em) rather than the cell, as sizes in points mean.
  const double px = std::round(static_cast<double>(size100) * ppiY / 7200.0);
  f.height = -static_cast<std::int32_t>(std::clamp(px, 1.0, 100000.0));
  f.weight = bold ? 700 : 400;
  f.italic = italic;
  f.charset = symbol ? 2 : 1;
  return f;
}

}  // namespace folion::wp
