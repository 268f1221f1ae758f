#pragma once
// A logical font resolved to an installed face at one size: metrics, measuring and shaping.
// Obtained from a FontMetricsProvider, which caches it; immutable and safe to use from several
// threads at once. What a backend paints with these glyphs and advances is exactly what was
// measured.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/fonts/FontTypes.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {

class ResolvedFont {
public:
  virtual ~ResolvedFont() = default;

  // The font as it was asked for (after height 0 became the default size).
  virtual const LogicalFont& logicalFont() const noexcept = 0;
  // Family of the face actually used ("Liberation Sans" for "Arial").
  virtual const std::string& familyName() const noexcept = 0;
  // Metrics as the original platform reports them (see the provider for the rules).
  virtual const TextMetrics& metrics() const noexcept = 0;
  // Em height in logical units, unrounded: the size glyphs are drawn at.
  virtual double emSize() const noexcept = 0;
  // Horizontal stretch of the glyphs (1 unless LogicalFont::width asks for an average character
  // width other than the face's own); every advance already includes it.
  virtual double horizontalScale() const noexcept = 0;
  // True when the font was asked for as, or resolved to, a symbol font whose 8-bit codes are
  // mapped to Unicode before measuring and painting (Symbol, Wingdings, Wingdings 2/3).
  virtual bool isSymbolMapped() const noexcept = 0;

  // Cumulative x after each UTF-16 unit of `text` (partial extents): out[i] is the width of
  // text[0..i]; a character's width is the difference to its predecessor. The high half of a
  // surrogate pair carries the pair's advance, the low half 0. Advances are added unrounded and
  // rounded once per position, so the error never exceeds half a unit however long the run.
  virtual void partialExtents(std::u16string_view text, std::vector<std::int32_t>& out,
                              bool kerning = false) const = 0;
  // Width of the whole text (the last partial extent) and the cell height.
  virtual Size textExtent(std::u16string_view text, bool kerning = false) const = 0;
  // Bidi reordering, shaping, per-character advances and caret positions of one run.
  virtual CharacterPlacement characterPlacement(std::u16string_view text, std::uint32_t flags) const = 0;
  // Glyphs that paint `text` left to right in logical order (no reordering), the same glyphs
  // and advances that partialExtents measured.
  virtual GlyphRun glyphRun(std::u16string_view text, bool kerning = false) const = 0;

  // FreeType faces behind the glyphs: 0 is the resolved face, higher indices the fallback faces
  // named by ShapedGlyph::face. nullptr for providers without FreeType (fixed metrics). A face is
  // shared by every size and style of its file: whoever sets a size on it or loads glyphs from
  // it holds ftFaceMutex(i) meanwhile; measuring never touches it. The face lives as long as
  // this resolved font, so a backend whose caches outlive it (cairo's) opens fontFile(i) itself
  // rather than keying anything on the FT_Face. Fallback
  // faces are added as characters need them, so faceCount() may grow after a measurement.
  virtual std::size_t faceCount() const noexcept = 0;
  virtual FT_Face ftFace(std::size_t index = 0) const noexcept = 0;
  virtual std::mutex* ftFaceMutex(std::size_t index = 0) const noexcept = 0;
  // The face's font file and index within it (empty for fixed metrics).
  virtual std::string fontFile(std::size_t index = 0) const = 0;
  virtual int fontFileIndex(std::size_t index = 0) const noexcept = 0;
  // Bold or italic asked for but the face has none: the painter emboldens or slants the outline.
  virtual bool syntheticBold() const noexcept = 0;
  virtual bool syntheticItalic() const noexcept = 0;
};

}  // namespace folion::platform::gfx
