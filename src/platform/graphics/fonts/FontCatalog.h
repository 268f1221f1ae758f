#pragma once
// Shared state of the FreeType provider: the matcher, the FreeType library,
// the loaded faces by file, the family chosen per face name and the fallback face per
// character. Resolved fonts keep it alive; every member function is thread-safe.

#include "platform/graphics/fonts/FontFace.h"
#include "platform/graphics/fonts/FontMatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace folion::platform::gfx {

class FontCatalog {
public:
  FontCatalog();

  struct Resolution {
    std::shared_ptr<FontFace> face;
    FontMatch match;
  };

  // The face a face name resolves to: the name's metric-compatible substitutes, the name
  // itself, fontconfig's aliases of it, then kFallbackFamily, then any face fontconfig offers.
  // Raises EVoError when no font is installed at all.
  Resolution resolve(const std::string& faceName, int weight, bool italic);
  // Installed under exactly this family, else nothing.
  std::optional<Resolution> resolveExact(const std::string& family, int weight, bool italic);
  // A face that has the character; nullptr when none does. Cached, including the misses.
  std::shared_ptr<FontFace> fallbackFace(char32_t codePoint, int weight, bool italic);

  // Forgets every cached face and match (fonts already resolved keep theirs).
  void clear();

private:
  std::shared_ptr<FontFace> faceFor(const FontMatch& match);

  std::shared_ptr<FreeTypeLibrary> FLibrary;
  FontMatcher FMatcher;
  std::mutex FMutex;
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> FFaces;
  std::map<std::tuple<std::string, int, bool>, Resolution> FResolutions;
  std::map<std::tuple<char32_t, bool, bool>, std::shared_ptr<FontFace>> FFallbacks;
};

}  // namespace folion::platform::gfx
