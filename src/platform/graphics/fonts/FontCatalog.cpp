/*
 * Resolves face names to loaded faces and caches every step under one mutex. faceFor loads each
 * file and index once, resolve walks a candidate list of families and remembers the answer per
 * lowercased name, weight and slant, and fallbackFace finds a face for a single character. The
 * lock is held only to read or insert into the maps; matching and loading files run unlocked. Two
 * threads may therefore do the same work, but the map keeps the first result and both return it.
 */
#include "platform/graphics/fonts/FontCatalog.h"

#include "platform/core/Errors.h"
#include "platform/graphics/fonts/FontSubstitutes.h"
#include "platform/system/DebugOutput.h"

#include <hb.h>

#include <cctype>

namespace folion::platform::gfx {

namespace {

// One entry per character met that the asked-for faces lack; bounded for hostile text.
constexpr std::size_t kMaxFallbackEntries = 65536;

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

FontCatalog::FontCatalog() : FLibrary(std::make_shared<FreeTypeLibrary>()) {
  // HarfBuzz creates its default language lazily on first use; done here, before measuring
  // threads start, so that creation never races with a reader.
  hb_language_get_default();
}

std::shared_ptr<FontFace> FontCatalog::faceFor(const FontMatch& match) {
  {
    std::lock_guard lock(FMutex);
    auto it = FFaces.find({match.file, match.index});
    if (it != FFaces.end()) return it->second;
  }
  // Loading reads the file: done outside the lock; a face loaded twice at once is harmless.
  auto face = std::make_shared<FontFace>(FLibrary, match.file, match.index);
  std::lock_guard lock(FMutex);
  // emplace leaves an existing entry alone, so when two threads load the same face the later copy
  // is dropped and both callers share the first.
  auto [it, inserted] = FFaces.emplace(std::make_pair(match.file, match.index), face);
  return it->second;
}

std::optional<FontCatalog::Resolution> FontCatalog::resolveExact(const std::string& family, int weight, bool italic) {
  auto m = FMatcher.matchFamily(family, weight, italic);
  if (!m) return std::nullopt;
  try {
    return Resolution{faceFor(*m), *m};
  } catch (const EFileError& e) {
    debugOutput(std::string("fonts: ") + e.what());
    return std::nullopt;
  }
}

FontCatalog::Resolution FontCatalog::resolve(const std::string& faceName, int weight, bool italic) {
  const auto key = std::make_tuple(lowered(faceName), weight, italic);
  {
    std::lock_guard lock(FMutex);
    auto it = FResolutions.find(key);
    if (it != FResolutions.end()) return it->second;
  }
  std::vector<std::string> candidates = substituteFamilies(faceName);
  candidates.push_back(faceName);
  for (std::string& alias : FMatcher.aliasesOf(faceName)) candidates.push_back(std::move(alias));
  candidates.emplace_back(kFallbackFamily);

  std::optional<Resolution> found;
  for (const std::string& family : candidates)
    if ((found = resolveExact(family, weight, italic))) break;
  if (!found) {
    // Last resort: the first face in the fallback chain that has the letter a.
    if (auto any = FMatcher.faceWithChar(U'a', weight, italic)) {
      try {
        found = Resolution{faceFor(*any), *any};
      } catch (const EFileError&) {
      }
    }
  }
  if (!found) throw EVoError("No usable font is installed (asked for \"" + faceName + "\")");
  if (!sameFamilyName(found->match.family, faceName))
    debugOutput("fonts: \"" + faceName + "\" drawn with \"" + found->match.family + "\"");
  std::lock_guard lock(FMutex);
  // If another thread cached this key in the meantime, its resolution is kept and returned.
  return FResolutions.emplace(key, *found).first->second;
}

std::shared_ptr<FontFace> FontCatalog::fallbackFace(char32_t codePoint, int weight, bool italic) {
  // Weights fall into two classes at 600: 400 and 500 share a regular entry, while 600 and 900
  // share a bold one.
  const bool bold = weight >= 600;
  const auto key = std::make_tuple(codePoint, bold, italic);
  {
    std::lock_guard lock(FMutex);
    auto it = FFallbacks.find(key);
    if (it != FFallbacks.end()) return it->second;
  }
  std::shared_ptr<FontFace> face;
  if (auto m = FMatcher.faceWithChar(codePoint, bold ? 700 : 400, italic)) {
    try {
      face = faceFor(*m);
    } catch (const EFileError& e) {
      debugOutput(std::string("fonts: ") + e.what());
    }
  }
  std::lock_guard lock(FMutex);
  // Past the bound the face is still returned but not stored, so the map stops growing.
  if (FFallbacks.size() >= kMaxFallbackEntries) return face;
  // A null face is stored as well, so a character that no face has is not searched for again.
  return FFallbacks.emplace(key, face).first->second;
}

void FontCatalog::clear() {
  std::lock_guard lock(FMutex);
  FFaces.clear();
  FResolutions.clear();
  FFallbacks.clear();
}

}  // namespace folion::platform::gfx
