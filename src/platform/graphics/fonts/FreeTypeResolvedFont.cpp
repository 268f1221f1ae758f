/*
 * Measures and shapes text in one resolved logical font. The constructor picks the primary face
 * through the catalog and derives scale and metrics once. When a needed symbol font is missing,
 * its codes are mapped to Unicode and measured in an ordinary face. Every measurement reads code
 * points from UTF-16 and looks each one up in the primary face. Misses fall back to catalog faces,
 * which are appended to FFaces and cached per code point under FMutex. Shaping splits a run
 * wherever the face changes and passes each piece through HarfBuzz; bidi placement shapes the
 * visual runs in turn.
 */
#include "platform/graphics/fonts/FreeTypeResolvedFont.h"

#include "platform/core/Assert.h"
#include "platform/graphics/fonts/BidiLayout.h"
#include "platform/graphics/fonts/FontSubstitutes.h"
#include "platform/text/Utf.h"

#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace folion::platform::gfx {

namespace {

// Fallback glyphs one font caches: text that walks through all of Unicode must not grow it.
constexpr std::size_t kMaxFallbackGlyphs = 16384;

// std::lround rounds halves away from zero: 2.5 gives 3 and −2.5 gives −3.
std::int32_t roundToInt(double v) noexcept { return static_cast<std::int32_t>(std::lround(v)); }

// Characters that show nothing: measured 0 when the face has no glyph of its own for them,
// instead of the width of a missing-glyph box.
bool isControl(char32_t c) noexcept {
  // Covers C0 controls, DEL and the C1 range, plus whatever ICU marks as a default-ignorable code
  // point, such as U+200D.
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// One code point starting at text[i]; `units` receives 1 or 2. Lone surrogates read as U+FFFD.
char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t end, std::size_t& units) noexcept {
  // A pair is only combined when its low half lies before `end`; a high surrogate whose partner
  // lies beyond that bound reads as U+FFFD.
  if (isHighSurrogate(text[i]) && i + 1 < end && isLowSurrogate(text[i + 1])) {
    units = 2;
    return combineSurrogates(text[i], text[i + 1]);
  }
  units = 1;
  return isSurrogate(text[i]) ? char32_t(kReplacementChar) : char32_t(text[i]);
}

struct BufferCloser {
  void operator()(hb_buffer_t* b) const noexcept { hb_buffer_destroy(b); }
};

}  // namespace

FreeTypeResolvedFont::FreeTypeResolvedFont(std::shared_ptr<FontCatalog> catalog, LogicalFont font)
    : FCatalog(std::move(catalog)), FFont(std::move(font)) {
  VO_ASSERT(FFont.height != 0 && FFont.weight > 0, "logical font not normalised");
  const SymbolFontKind kind = symbolFontKind(FFont.faceName);
  FontCatalog::Resolution r;
  std::optional<FontCatalog::Resolution> installed;
  // Webdings has no code table: flagged as a symbol font, measured as it is.
  const bool mappable = kind != SymbolFontKind::none && kind != SymbolFontKind::webdings;
  // A mappable symbol font is first looked up exactly. When it is installed it is used with its
  // own codes. Only when it is absent is FSymbolKind set, which makes mapped() translate the
  // codes.
  if (mappable && !(installed = FCatalog->resolveExact(FFont.faceName, FFont.weight, FFont.italic))) {
    // The symbol font itself is missing: its codes are mapped to Unicode and measured in an
    // ordinary face.
    FSymbolKind = kind;
    r = FCatalog->resolve(std::string(kFallbackFamily), FFont.weight, FFont.italic);
  } else {
    r = installed ? *installed : FCatalog->resolve(FFont.faceName, FFont.weight, FFont.italic);
  }
  FPrimary = r.face;
  FFamily = r.match.family;
  // FFaces[0] is always the primary face, which is what ShapedGlyph::face 0 refers to; fallback
  // faces are appended after it.
  FFaces.push_back(FPrimary);
  // Bold or italic that the found face lacks is reported through syntheticBold() and
  // syntheticItalic(), e.g. weight 700 on a face of weight 400.
  FSyntheticBold = FFont.weight >= 600 && r.match.weight < 600;
  FSyntheticItalic = FFont.italic && !r.match.italic;

  const FaceTables& t = FPrimary->tables();
  const int cell = t.winAscent + t.winDescent;
  // A negative height fixes the em directly: −16 with 2048 units per em gives a scale of
  // 0.0078125.
  if (FFont.height < 0) {
    FEm = -static_cast<double>(FFont.height);
    FScale = FEm / t.unitsPerEm;
  } else {
    // A positive height fills the win cell: 20 with winAscent 1854 and winDescent 434 gives
    // 20/2288 ≈ 0.008741 and an em of about 17.9; an empty cell falls back to units per em.
    FScale = cell > 0 ? static_cast<double>(FFont.height) / cell : static_cast<double>(FFont.height) / t.unitsPerEm;
    FEm = FScale * t.unitsPerEm;
  }
  // With the −16 example and the same win values: ascent round(14.48) = 14, descent round(3.39) =
  // 3, height 17, internal leading 17 − 16 = 1.
  FMetrics.ascent = roundToInt(t.winAscent * FScale);
  FMetrics.descent = roundToInt(t.winDescent * FScale);
  FMetrics.height = FMetrics.ascent + FMetrics.descent;
  FMetrics.internalLeading = FMetrics.height - roundToInt(FEm);
  const int hheaLine = t.hheaAscender - t.hheaDescender + t.hheaLineGap;
  // The difference is negative when the hhea line is shorter than the win cell, hence the clamp to
  // 0.
  FMetrics.externalLeading = std::max(0, roundToInt((hheaLine - cell) * FScale));
  // When the table gives an average width of 0 or less, the advance of 'x' stands in for it.
  const double naturalAverage = t.avgCharWidth > 0 ? t.avgCharWidth * FScale : FPrimary->glyph(U'x').advance * FScale;
  // Normalised widths are never negative: width 10 over a natural average of 7 gives a horizontal
  // scale of about 1.43, while width 0 keeps 1.
  if (FFont.width > 0 && naturalAverage > 0) FHorzScale = FFont.width / naturalAverage;
  FScaleX = FScale * FHorzScale;
  // Uses the stretched average, so a stretched font reports the requested width, rounded.
  FMetrics.aveCharWidth = roundToInt(naturalAverage * FHorzScale);
  FMetrics.maxCharWidth = roundToInt(t.maxAdvance * FScaleX);
  FMetrics.weight = FFont.weight;
  FMetrics.italic = FFont.italic;
  // Set for the symbol charset, any recognised symbol face name, or a face whose tables report a
  // symbol cmap, whether or not codes get mapped.
  FMetrics.symbolFont = FFont.charset == kSymbolCharset || kind != SymbolFontKind::none || t.symbolCmap;
}

char32_t FreeTypeResolvedFont::mapped(char32_t codePoint) const noexcept {
  return FSymbolKind == SymbolFontKind::none ? codePoint : symbolToUnicode(FSymbolKind, codePoint);
}

FreeTypeResolvedFont::CharGlyph FreeTypeResolvedFont::glyphFor(char32_t codePoint) const {
  const FontFace::Glyph g = FPrimary->glyph(codePoint);
  // Glyph 0 is .notdef, so a nonzero id means the primary face has the character; its advance is
  // in font units and is scaled by FScaleX.
  if (g.id != 0) return {0, g.id, g.advance * FScaleX};
  // A control character the face lacks gets glyph 0 and no width instead of a box.
  if (isControl(codePoint)) return {0, 0, 0.0};
  return fallbackGlyph(codePoint);
}

// The caller holds FMutex. Returns the face's existing index or appends the face. 0xFFFF means the
// list is full; it is never stored, since stored indices stop at 0xFFFE.
std::uint16_t FreeTypeResolvedFont::faceIndexLocked(const std::shared_ptr<FontFace>& face) const {
  for (std::size_t i = 0; i < FFaces.size(); ++i)
    if (FFaces[i] == face) return static_cast<std::uint16_t>(i);
  // Runs of real text need a handful of fallback faces; a bound keeps the index in 16 bits.
  if (FFaces.size() >= 0xFFFF) return 0xFFFF;
  FFaces.push_back(face);
  return static_cast<std::uint16_t>(FFaces.size() - 1);
}

FreeTypeResolvedFont::CharGlyph FreeTypeResolvedFont::fallbackGlyph(char32_t codePoint) const {
  std::lock_guard lock(FMutex);
  auto it = FFallbackGlyphs.find(codePoint);
  if (it != FFallbackGlyphs.end()) return it->second;

  // Used when nothing has the character: the primary face's .notdef glyph with its own advance, so
  // the character measures as a missing-glyph box.
  CharGlyph result{0, 0, FPrimary->advanceOfGlyph(0) * FScaleX};
  auto fromFace = [&](char32_t c) -> bool {
    if (const FontFace::Glyph own = FPrimary->glyph(c); own.id != 0) {
      result = {0, own.id, own.advance * FScaleX};
      return true;
    }
    auto face = FCatalog->fallbackFace(c, FFont.weight, FFont.italic);
    if (!face || face == FPrimary) return false;
    const FontFace::Glyph g = face->glyph(c);
    if (g.id == 0) return false;
    const std::uint16_t index = faceIndexLocked(face);
    if (index == 0xFFFF) return false;
    // Scaled by the fallback face's own units per em so its glyphs keep the primary em: advance
    // 600 in a 1000-unit face at em 16 gives 9.6.
    result = {index, g.id, g.advance * FEm * FHorzScale / face->tables().unitsPerEm};
    return true;
  };
  if (!fromFace(codePoint)) {
    // The look-alike is a second attempt, and its result is cached under the original code point.
    if (const char32_t alike = lookAlikeFor(codePoint); alike != 0) fromFace(alike);
  }
  // Text that walks through all of Unicode must not grow the cache without end.
  if (FFallbackGlyphs.size() < kMaxFallbackGlyphs) FFallbackGlyphs.emplace(codePoint, result);
  return result;
}

void FreeTypeResolvedFont::partialExtents(std::u16string_view text, std::vector<std::int32_t>& out, bool kerning) const {
  out.resize(text.size());
  if (text.empty()) return;
  if (kerning) {
    // Without the reorder flag the placement is a single left-to-right run, and `order` maps each
    // logical character to its advance.
    const CharacterPlacement p = characterPlacement(text, PlacementFlags::kerning);
    std::int32_t x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      x += p.advances[static_cast<std::size_t>(p.order[i])];
      out[i] = x;
    }
    return;
  }
  // Advances are summed unrounded and each position is rounded, so errors do not accumulate: three
  // advances of 3.4 give 3, 7, 10.
  double x = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t units = 1;
    const char32_t c = codePointAt(text, i, text.size(), units);
    x += glyphFor(mapped(c)).advance;
    out[i] = roundToInt(x);
    if (units == 2) out[i + 1] = out[i];
    i += units;
  }
}

Size FreeTypeResolvedFont::textExtent(std::u16string_view text, bool kerning) const {
  // Both branches give the same width as the last partial extent: the kerned one takes it
  // directly, and the other rounds the unrounded sum once.
  if (kerning) {
    std::vector<std::int32_t> ext;
    partialExtents(text, ext, true);
    return {ext.empty() ? 0 : ext.back(), FMetrics.height};
  }
  double x = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t units = 1;
    const char32_t c = codePointAt(text, i, text.size(), units);
    x += glyphFor(mapped(c)).advance;
    i += units;
  }
  return {roundToInt(x), FMetrics.height};
}

GlyphRun FreeTypeResolvedFont::nominalRun(std::u16string_view text) const {
  // Emits one glyph per code point with its nominal advance, so there is no kerning, ligature or
  // mark placement; each cluster is the UTF-16 index of the character's first unit.
  GlyphRun run;
  run.glyphs.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t units = 1;
    const char32_t c = codePointAt(text, i, text.size(), units);
    const CharGlyph g = glyphFor(mapped(c));
    ShapedGlyph s;
    s.glyph = g.glyph;
    s.face = g.face;
    s.cluster = static_cast<std::uint32_t>(i);
    s.advance = g.advance;
    run.width += g.advance;
    run.glyphs.push_back(s);
    i += units;
  }
  return run;
}

GlyphRun FreeTypeResolvedFont::glyphRun(std::u16string_view text, bool kerning) const {
  return kerning ? shape(text, 0, text.size(), false, true) : nominalRun(text);
}

GlyphRun FreeTypeResolvedFont::shape(std::u16string_view text, std::size_t start, std::size_t length, bool rtl,
                                     bool kerning) const {
  GlyphRun run;
  if (length == 0) return run;
  const std::size_t end = start + length;
  // Split the run where the face that has the characters changes, so that a script the face
  // lacks (Arabic in a Latin face) is shaped as a whole in the face that has it. Marks and
  // joiners stay with the characters before them.
  struct Segment {
    std::size_t start, end;
    std::uint16_t face;
  };
  std::vector<Segment> segments;
  for (std::size_t i = start; i < end;) {
    std::size_t units = 1;
    const char32_t c = mapped(codePointAt(text, i, end, units));
    // A character starts in the face of the segment before it. Marks, U+200C, U+200D and controls
    // therefore never split a segment, except at the very start.
    std::uint16_t face = segments.empty() ? 0 : segments.back().face;
    const bool attaches = !segments.empty() && (u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK ||
                                                  c == 0x200C || c == 0x200D);
    // glyphFor may append a fallback face. A Latin letter followed by an Arabic one that the
    // primary face lacks gives two segments: face 0, then a fallback index.
    if (!attaches) face = isControl(c) ? face : glyphFor(c).face;
    if (segments.empty() || segments.back().face != face)
      segments.push_back({i, i + units, face});
    else
      segments.back().end = i + units;
    i += units;
  }
  // HarfBuzz already returns an RTL segment's glyphs in visual order, so only the order of the
  // segments needs reversing.
  if (rtl) std::reverse(segments.begin(), segments.end());
  for (const Segment& seg : segments) shapeSegment(text, seg.start, seg.end, seg.face, rtl, kerning, run);
  return run;
}

void FreeTypeResolvedFont::shapeSegment(std::u16string_view text, std::size_t start, std::size_t end, std::uint16_t faceIndex,
                                        bool rtl, bool kerning, GlyphRun& run) const {
  const std::shared_ptr<FontFace> face = faceIndex == 0 ? FPrimary : faceAt(faceIndex);
  VO_ASSERT(face != nullptr, "shaping with a face the font does not hold");
  // Each face scales its units per em to the shared em, so fallback text comes out at the primary
  // size.
  const double scaleY = FEm / face->tables().unitsPerEm;
  const double scaleX = scaleY * FHorzScale;

  std::unique_ptr<hb_buffer_t, BufferCloser> buffer(hb_buffer_create());
  hb_buffer_t* buf = buffer.get();
  hb_buffer_set_content_type(buf, HB_BUFFER_CONTENT_TYPE_UNICODE);
  for (std::size_t i = start; i < end;) {
    std::size_t units = 1;
    const char32_t c = codePointAt(text, i, end, units);
    // Clusters are absolute UTF-16 indices into `text`, not offsets within the segment, so glyphs
    // map straight back to the caller's string.
    hb_buffer_add(buf, mapped(c), static_cast<unsigned>(i));
    i += units;
  }
  if (!hb_buffer_allocation_successful(buf)) throw EVoError("Text shaping ran out of memory");
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buf);
  // Ligatures would merge characters the formatter measures one by one; kerning only when the
  // document asks for it.
  const hb_feature_t features[] = {
      {HB_TAG('k', 'e', 'r', 'n'), kerning ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('l', 'i', 'g', 'a'), 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
      {HB_TAG('c', 'l', 'i', 'g'), 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
  };
  hb_shape(face->hbFont(), buf, features, 3);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
  for (unsigned k = 0; k < count; ++k) {
    ShapedGlyph g;
    g.glyph = info[k].codepoint;
    g.cluster = info[k].cluster;
    g.face = faceIndex;
    g.advance = pos[k].x_advance * scaleX;
    g.xOffset = pos[k].x_offset * scaleX;
    // HarfBuzz's y axis points up, while ShapedGlyph's points down.
    g.yOffset = -pos[k].y_offset * scaleY;
    // The code point at the cluster's first unit decides: a visible character gets a fallback
    // glyph with its offsets dropped, and a control keeps glyph 0 at zero width.
    if (g.glyph == 0 && g.cluster < end) {
      // Still missing (a mark no face pairs with its base): drawn alone from a face that has it.
      std::size_t units = 1;
      const char32_t c = mapped(codePointAt(text, g.cluster, end, units));
      if (!isControl(c)) {
        const CharGlyph fb = fallbackGlyph(c);
        g.glyph = fb.glyph;
        g.face = fb.face;
        g.advance = fb.advance;
        g.xOffset = g.yOffset = 0;
      } else {
        g.advance = 0;
      }
    }
    run.width += g.advance;
    run.glyphs.push_back(g);
  }
}

CharacterPlacement FreeTypeResolvedFont::characterPlacement(std::u16string_view text, std::uint32_t flags) const {
  const bool kerning = (flags & PlacementFlags::kerning) != 0;
  // Without `reorder` the text is one logical run; with it, ICU's visual runs are shaped in order
  // and their glyphs are concatenated left to right.
  const BidiAnalysis bidi = (flags & PlacementFlags::reorder)
                                ? analyzeBidi(text, (flags & PlacementFlags::rtlReading) != 0)
                                : singleRun(text);
  GlyphRun all;
  for (const BidiRun& r : bidi.visualRuns) {
    GlyphRun part = shape(text, static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.length), r.rtl, kerning);
    all.glyphs.insert(all.glyphs.end(), part.glyphs.begin(), part.glyphs.end());
    all.width += part.width;
  }
  return assemblePlacement(text.size(), bidi, std::move(all));
}

// Takes the lock because fallbackGlyph may append to FFaces on another thread; an index out of
// range gives nullptr.
std::shared_ptr<FontFace> FreeTypeResolvedFont::faceAt(std::size_t index) const noexcept {
  std::lock_guard lock(FMutex);
  return index < FFaces.size() ? FFaces[index] : nullptr;
}

std::size_t FreeTypeResolvedFont::faceCount() const noexcept {
  std::lock_guard lock(FMutex);
  return FFaces.size();
}

FT_Face FreeTypeResolvedFont::ftFace(std::size_t index) const noexcept {
  auto face = faceAt(index);
  return face ? face->ftFace() : nullptr;
}

std::mutex* FreeTypeResolvedFont::ftFaceMutex(std::size_t index) const noexcept {
  auto face = faceAt(index);
  return face ? &face->ftMutex() : nullptr;
}

std::string FreeTypeResolvedFont::fontFile(std::size_t index) const {
  auto face = faceAt(index);
  return face ? face->file() : std::string();
}

int FreeTypeResolvedFont::fontFileIndex(std::size_t index) const noexcept {
  auto face = faceAt(index);
  return face ? face->index() : 0;
}

}  // namespace folion::platform::gfx
