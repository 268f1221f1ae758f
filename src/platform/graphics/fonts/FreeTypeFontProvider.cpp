/*
 * Caches resolved fonts by their normalised attributes and builds a FreeTypeResolvedFont on a
 * miss. The map is guarded by FMutex, but the font is built outside it, and every font receives
 * the one FontCatalog the provider owns.
 */
#include "platform/graphics/fonts/FreeTypeFontProvider.h"

#include "platform/graphics/fonts/FontCatalog.h"
#include "platform/graphics/fonts/FreeTypeResolvedFont.h"

#include <cctype>

namespace folion::platform::gfx {

namespace {

// Zooming through many sizes must not grow the cache without end.
constexpr std::size_t kMaxCachedFonts = 4096;

}  // namespace

FreeTypeFontProvider::FreeTypeFontProvider() : FCatalog(std::make_shared<FontCatalog>()) {}

FreeTypeFontProvider::~FreeTypeFontProvider() = default;

std::shared_ptr<FreeTypeFontProvider> FreeTypeFontProvider::shared() {
  static const std::shared_ptr<FreeTypeFontProvider> instance = std::make_shared<FreeTypeFontProvider>();
  return instance;
}

std::shared_ptr<const ResolvedFont> FreeTypeFontProvider::resolve(const LogicalFont& font) {
  const LogicalFont normal = normalizedFont(font);
  std::string lowered = normal.faceName;
  // The face name is lower-cased for the key only, so "Sans" and "SANS" share one entry.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Key key{lowered, normal.height, normal.width, normal.weight, normal.italic, normal.charset};
  {
    std::lock_guard lock(FMutex);
    auto it = FFonts.find(key);
    if (it != FFonts.end()) return it->second;
  }
  // Resolving reads font files: outside the lock, so other threads keep measuring.
  std::shared_ptr<FontCatalog> catalog;
  {
    std::lock_guard lock(FMutex);
    catalog = FCatalog;
  }
  // Two threads missing on the same key may both build a font; emplace keeps the one inserted
  // first and returns it to both, and the other is dropped.
  auto resolved = std::make_shared<const FreeTypeResolvedFont>(catalog, normal);
  std::lock_guard lock(FMutex);
  // At 4096 entries the whole map is emptied rather than evicting one; fonts already returned stay
  // alive through their callers' shared pointers.
  if (FFonts.size() >= kMaxCachedFonts) FFonts.clear();
  return FFonts.emplace(key, std::move(resolved)).first->second;
}

void FreeTypeFontProvider::clearCaches() {
  std::lock_guard lock(FMutex);
  FFonts.clear();
  FCatalog->clear();
}

}  // namespace folion::platform::gfx
