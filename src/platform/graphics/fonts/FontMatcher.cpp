/*
 * Wraps one fontconfig configuration behind a mutex and turns its matches into FontMatch values.
 * matchFamily accepts a match only when the requested family is among the matched font's families.
 * aliasesOf reports the families that substitution places before the first generic name.
 * faceWithChar scans a sorted fallback chain, built once per bold and italic pair, for the first
 * font whose charset holds the code point. Loading and destroying the configuration take a
 * separate process-wide mutex.
 */
#include "platform/graphics/fonts/FontMatcher.h"

#include "platform/core/Errors.h"
#include "platform/graphics/fonts/FontSubstitutes.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace folion::platform::gfx {

namespace {

struct PatternCloser {
  void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternCloser>;

const FcChar8* fcText(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// Converts the OpenType weight to fontconfig's scale and asks for scalable fonts only.
Pattern makePattern(int weight, bool italic) {
  Pattern p(FcPatternCreate());
  if (!p) throw EVoError("Font matching ran out of memory");
  FcPatternAddInteger(p.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(p.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
  return p;
}

// The file is required; index, weight and slant keep their defaults when the pattern lacks them.
// Any slant other than roman, oblique included, counts as italic.
std::optional<FontMatch> toMatch(FcPattern* font, std::string family) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FontMatch m;
  m.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(font, FC_INDEX, 0, &m.index);
  int fcWeight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(font, FC_WEIGHT, 0, &fcWeight) == FcResultMatch) m.weight = FcWeightToOpenType(fcWeight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  m.italic = slant != FC_SLANT_ROMAN;
  if (family.empty()) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch && name) family = reinterpret_cast<const char*>(name);
  }
  m.family = std::move(family);
  return m;
}

// Checks every family the font lists, not only the first, so a face with several names matches any
// of them.
bool hasFamily(FcPattern* font, std::string_view family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (name && sameFamilyName(reinterpret_cast<const char*>(name), family)) return true;
  return false;
}

// Generic names stand for whatever the configuration prefers, so they are resolved through a match
// rather than treated as real families.
bool isGenericFamily(std::string_view name) {
  for (std::string_view g : {"sans-serif", "serif", "monospace", "sans", "mono", "cursive", "fantasy", "system-ui", "emoji", "math"})
    if (sameFamilyName(name, g)) return true;
  return false;
}

}  // namespace

namespace {

// Loading and freeing configurations touch fontconfig's process-wide caches.
std::mutex& configLifetimeMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

FontMatcher::FontMatcher() {
  std::lock_guard lock(configLifetimeMutex());
  FConfig = FcInitLoadConfigAndFonts();
  if (!FConfig) throw EVoError("The font configuration could not be loaded");
}

FontMatcher::~FontMatcher() {
  for (auto& row : FChains)
    for (FcFontSet* chain : row)
      if (chain) FcFontSetDestroy(chain);
  std::lock_guard lock(configLifetimeMutex());
  FcConfigDestroy(FConfig);
}

std::optional<FontMatch> FontMatcher::matchFamily(std::string_view family, int weight, bool italic) {
  const std::string name(family);
  if (name.empty()) return std::nullopt;
  std::lock_guard lock(FMutex);
  Pattern p = makePattern(weight, italic);
  FcPatternAddString(p.get(), FC_FAMILY, fcText(name));
  FcConfigSubstitute(FConfig, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(FConfig, p.get(), &result));
  // fontconfig answers with its closest font even for an unknown name, so a font without the
  // requested family among its names is refused.
  if (!font || !hasFamily(font.get(), name)) return std::nullopt;
  return toMatch(font.get(), name);
}

std::vector<std::string> FontMatcher::aliasesOf(std::string_view family) {
  const std::string name(family);
  std::vector<std::string> out;
  if (name.empty()) return out;
  std::lock_guard lock(FMutex);
  Pattern p(FcPatternCreate());
  if (!p) return out;
  FcPatternAddString(p.get(), FC_FAMILY, fcText(name));
  FcConfigSubstitute(FConfig, p.get(), FcMatchPattern);
  FcChar8* value = nullptr;
  if (isGenericFamily(name)) {
    // "serif", "monospace": the family the configuration prefers for them.
    FcDefaultSubstitute(p.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(FConfig, p.get(), &result));
    if (font && FcPatternGetString(font.get(), FC_FAMILY, 0, &value) == FcResultMatch && value)
      out.emplace_back(reinterpret_cast<const char*>(value));
    return out;
  }
  // After substitution the pattern lists the name, then its aliases, then generic names. With
  // families N, A, B, sans-serif, X, asking for N gives A and B; the name itself and empty entries
  // are skipped.
  for (int i = 0; FcPatternGetString(p.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    const std::string f = value ? reinterpret_cast<const char*>(value) : "";
    if (isGenericFamily(f)) break;
    if (!f.empty() && !sameFamilyName(f, name)) out.push_back(f);
  }
  return out;
}

// The caller must hold FMutex. Each chain is built on first use and kept until destruction; a
// failed sort leaves the slot null and is retried on the next call.
_FcFontSet* FontMatcher::chainLocked(bool bold, bool italic) {
  FcFontSet*& chain = FChains[bold ? 1 : 0][italic ? 1 : 0];
  if (chain) return chain;
  Pattern p = makePattern(bold ? 700 : 400, italic);
  const std::string family(kFallbackFamily);
  FcPatternAddString(p.get(), FC_FAMILY, fcText(family));
  FcConfigSubstitute(FConfig, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  FcResult result = FcResultNoMatch;
  // Trimmed: faces that add no characters to those before them are left out.
  chain = FcFontSort(FConfig, p.get(), FcTrue, nullptr, &result);
  return chain;
}

std::optional<FontMatch> FontMatcher::faceWithChar(char32_t codePoint, int weight, bool italic) {
  std::lock_guard lock(FMutex);
  // Weights of 600 and above use the bold chain.
  FcFontSet* chain = chainLocked(weight >= 600, italic);
  if (!chain) return std::nullopt;
  for (int i = 0; i < chain->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(chain->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && has &&
        FcCharSetHasChar(has, codePoint))
      return toMatch(chain->fonts[i], {});
  }
  return std::nullopt;
}

}  // namespace folion::platform::gfx
