#pragma once
// fontconfig behind one lock: finds the installed font file for a family, weight and slant,
// the aliases fontconfig's configuration gives a name, and a font that has a character.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _FcConfig;
struct _FcFontSet;

namespace folion::platform::gfx {

struct FontMatch {
  std::string file;
  int index = 0;         // face within a collection file
  std::string family;    // the family name the match was made under
  int weight = 400;      // OpenType weight class of the face found
  bool italic = false;   // the face found is italic or oblique
  friend bool operator==(const FontMatch&, const FontMatch&) = default;
};

class FontMatcher {
public:
  // Loads the system configuration and font list; raises EVoError when fontconfig cannot.
  FontMatcher();
  FontMatcher(const FontMatcher&) = delete;
  FontMatcher& operator=(const FontMatcher&) = delete;
  ~FontMatcher();

  // The installed face of exactly this family (any of its names), nearest in weight and slant.
  std::optional<FontMatch> matchFamily(std::string_view family, int weight, bool italic);
  // Families that fontconfig's configuration binds to a name before its generic defaults
  // ("Helvetica" → "Liberation Sans"); the name itself is not listed. A generic name ("serif",
  // "monospace") gives the family the configuration prefers for it.
  std::vector<std::string> aliasesOf(std::string_view family);
  // A face that has `codePoint`, preferring the given weight and slant: the first face of the
  // fallback chain (fontconfig's sorted list for kFallbackFamily) whose character set has it.
  // A chain is built once per weight class and slant, so a miss costs a walk over the chain's
  // character sets, never a new fontconfig match.
  std::optional<FontMatch> faceWithChar(char32_t codePoint, int weight, bool italic);

private:
  _FcFontSet* chainLocked(bool bold, bool italic);

  std::mutex FMutex;
  _FcConfig* FConfig = nullptr;
  _FcFontSet* FChains[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
};

}  // namespace folion::platform::gfx
