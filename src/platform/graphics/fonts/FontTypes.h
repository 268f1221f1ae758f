#pragma once
// Results of measuring and shaping, shared by the font providers, the device and its backends.
// All lengths are logical units of the font as it was resolved (the LogicalFont's height unit).

#include <cstdint>
#include <vector>

// FreeType's own declaration, repeated so that users of the interface need not see FreeType.
struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

namespace folion::platform::gfx {

// Options of characterPlacement(), combinable.
namespace PlacementFlags {
inline constexpr std::uint32_t none = 0;
// Reorder right-to-left runs into visual order (ICU bidi). Without it the run is laid out in
// logical order, left to right, as a single level.
inline constexpr std::uint32_t reorder = 1;
// The paragraph reads right to left (base level 1); only meaningful with `reorder`.
inline constexpr std::uint32_t rtlReading = 2;
// Apply the font's kerning; the formatter asks for it only with vofUseKerning.
inline constexpr std::uint32_t kerning = 4;
}  // namespace PlacementFlags

// One glyph of a shaped run. `face` indexes ResolvedFont::ftFace(): 0 is the face the font
// resolved to, higher values are fallback faces for characters the first one lacks.
struct ShapedGlyph {
  std::uint32_t glyph = 0;    // glyph index in its face
  std::uint32_t cluster = 0;  // index of the first UTF-16 unit of the characters it shows
  std::uint16_t face = 0;
  double xOffset = 0;         // from the pen position of the glyph, y grows downwards
  double yOffset = 0;
  double advance = 0;         // unhinted, unrounded
};

// Glyphs of a run in visual (left-to-right drawing) order.
struct GlyphRun {
  std::vector<ShapedGlyph> glyphs;
  double width = 0;  // sum of the advances
};

// What the original platform's character placement returns, for one run of text.
// Per-character arrays are indexed by UTF-16 unit; the low half of a surrogate pair and the
// further characters of a cluster (marks, ligature parts) carry width 0 and share the caret of
// the cluster's first unit.
struct CharacterPlacement {
  // order[i]: visual position (0 = leftmost) of logical character i.
  std::vector<std::int32_t> order;
  // advances[v]: advance of the character at visual position v, integers that add up to `width`
  // with cumulative rounding (the width of logical character i is advances[order[i]]).
  std::vector<std::int32_t> advances;
  // caretPositions[i]: x of the left edge of logical character i from the left end of the run,
  // the value the caret of a right-to-left paragraph is placed by.
  std::vector<std::int32_t> caretPositions;
  // Embedding level per logical character (odd = right to left).
  std::vector<std::uint8_t> levels;
  // The glyphs that paint the run, visual order.
  GlyphRun run;
  std::int32_t width = 0;
};

}  // namespace folion::platform::gfx
