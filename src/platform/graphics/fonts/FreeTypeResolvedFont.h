#pragma once
// A logical font resolved by the FreeType provider (see FreeTypeFontProvider.h for the rules).

#include "platform/graphics/fonts/FontCatalog.h"
#include "platform/graphics/fonts/ResolvedFont.h"
#include "platform/graphics/fonts/SymbolFonts.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace folion::platform::gfx {

class FreeTypeResolvedFont final : public ResolvedFont {
public:
  // `font` has its weight and height already normalised (no 0).
  FreeTypeResolvedFont(std::shared_ptr<FontCatalog> catalog, LogicalFont font);

  const LogicalFont& logicalFont() const noexcept override { return FFont; }
  const std::string& familyName() const noexcept override { return FFamily; }
  const TextMetrics& metrics() const noexcept override { return FMetrics; }
  double emSize() const noexcept override { return FEm; }
  double horizontalScale() const noexcept override { return FHorzScale; }
  bool isSymbolMapped() const noexcept override { return FSymbolKind != SymbolFontKind::none; }

  void partialExtents(std::u16string_view text, std::vector<std::int32_t>& out, bool kerning) const override;
  Size textExtent(std::u16string_view text, bool kerning) const override;
  CharacterPlacement characterPlacement(std::u16string_view text, std::uint32_t flags) const override;
  GlyphRun glyphRun(std::u16string_view text, bool kerning) const override;

  std::size_t faceCount() const noexcept override;
  FT_Face ftFace(std::size_t index) const noexcept override;
  std::mutex* ftFaceMutex(std::size_t index) const noexcept override;
  std::string fontFile(std::size_t index) const override;
  int fontFileIndex(std::size_t index) const noexcept override;
  bool syntheticBold() const noexcept override { return FSyntheticBold; }
  bool syntheticItalic() const noexcept override { return FSyntheticItalic; }

private:
  struct CharGlyph {
    std::uint16_t face = 0;
    std::uint32_t glyph = 0;
    double advance = 0;
  };

  char32_t mapped(char32_t codePoint) const noexcept;
  // Glyph of an already mapped code point: the face's own, a fallback face's, or .notdef.
  CharGlyph glyphFor(char32_t codePoint) const;
  CharGlyph fallbackGlyph(char32_t codePoint) const;
  std::uint16_t faceIndexLocked(const std::shared_ptr<FontFace>& face) const;
  // Shapes text[start, start + length) in one direction; glyphs in visual order.
  GlyphRun shape(std::u16string_view text, std::size_t start, std::size_t length, bool rtl, bool kerning) const;
  // Appends the glyphs of text[start, end) shaped with one face.
  void shapeSegment(std::u16string_view text, std::size_t start, std::size_t end, std::uint16_t face, bool rtl,
                    bool kerning, GlyphRun& run) const;
  GlyphRun nominalRun(std::u16string_view text) const;
  std::shared_ptr<FontFace> faceAt(std::size_t index) const noexcept;

  std::shared_ptr<FontCatalog> FCatalog;
  LogicalFont FFont;
  std::string FFamily;
  std::shared_ptr<FontFace> FPrimary;
  SymbolFontKind FSymbolKind = SymbolFontKind::none;
  double FEm = 0;
  double FScale = 0;  // logical units per font unit of the primary face
  double FHorzScale = 1;
  double FScaleX = 0;  // FScale × FHorzScale: advances
  TextMetrics FMetrics;
  bool FSyntheticBold = false;
  bool FSyntheticItalic = false;

  mutable std::mutex FMutex;
  mutable std::vector<std::shared_ptr<FontFace>> FFaces;  // [0] = FPrimary, then fallbacks
  mutable std::map<char32_t, CharGlyph> FFallbackGlyphs;
};

}  // namespace folion::platform::gfx
