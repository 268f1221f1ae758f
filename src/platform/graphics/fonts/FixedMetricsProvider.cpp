/*
 * Lays out text with a box font whose numbers come only from the options and the em height.
 * resolve derives the em from the requested height and hands out one cached FixedResolvedFont per
 * normalized font. That font computes its metrics once, in its constructor, and every measurement
 * then goes through advance. partialExtents sums advances into rounded running positions, and
 * characterPlacement shapes each bidi run into glyphs in visual order and passes them to
 * assemblePlacement.
 */
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include "platform/graphics/fonts/BidiLayout.h"
#include "platform/graphics/fonts/SymbolFonts.h"
#include "platform/text/Utf.h"

#include <cmath>

namespace folion::platform::gfx {

namespace {

// Combining marks and the zero-width characters named in the header advance 0. Every other code
// point, unassigned ones included, gets the full box width.
bool isZeroWidth(char32_t c) noexcept {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 ||
         c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x064B && c <= 0x065F) ||
         c == 0x0670 || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x200B && c <= 0x200F) ||
         c == 0x2060 || c == 0xFEFF;
}

std::int32_t roundToInt(double v) noexcept { return static_cast<std::int32_t>(std::lround(v)); }

class FixedResolvedFont final : public ResolvedFont {
public:
  // With the default options and em 20: ascent round(16) = 16, descent 4, height 20, internal
  // leading 20 − 20 = 0, average width 10 and maximum width 20. Asking for width 15 sets the scale
  // to 15 / (0.5·20) = 1.5, which gives average width 15 and maximum width 30.
  FixedResolvedFont(const FixedMetricsProvider::Options& options, LogicalFont font, double em)
      : FOptions(options), FFont(std::move(font)), FEm(em) {
    const auto& o = FOptions;
    FMetrics.ascent = roundToInt(o.ascentRatio * em);
    FMetrics.descent = roundToInt(o.descentRatio * em);
    FMetrics.height = FMetrics.ascent + FMetrics.descent;
    FMetrics.internalLeading = FMetrics.height - roundToInt(em);
    FMetrics.externalLeading = roundToInt(o.externalLeadingRatio * em);
    // The scale stays 1 unless a width is asked for and the advance ratio is positive, which also
    // rules out dividing by zero.
    if (FFont.width > 0 && o.advanceRatio > 0) FHorzScale = FFont.width / (o.advanceRatio * em);
    FMetrics.aveCharWidth = roundToInt(o.advanceRatio * em * FHorzScale);
    FMetrics.maxCharWidth = roundToInt(em * FHorzScale);
    FMetrics.weight = FFont.weight;
    FMetrics.italic = FFont.italic;
    FSymbol = FFont.charset == kSymbolCharset || symbolFontKind(FFont.faceName) != SymbolFontKind::none;
    FMetrics.symbolFont = FSymbol;
  }

  const LogicalFont& logicalFont() const noexcept override { return FFont; }
  const std::string& familyName() const noexcept override { return FFamily; }
  const TextMetrics& metrics() const noexcept override { return FMetrics; }
  double emSize() const noexcept override { return FEm; }
  double horizontalScale() const noexcept override { return FHorzScale; }
  bool isSymbolMapped() const noexcept override { return FSymbol; }

  // Sums the unrounded advances and rounds only the running total, so positions do not drift. With
  // advances of 6.5 the entries are 7, 13, 20, not 7, 14, 21.
  void partialExtents(std::u16string_view text, std::vector<std::int32_t>& out, bool) const override {
    out.resize(text.size());
    double x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t units = unitsAt(text, i);
      x += advance(codePointAt(text, i, units));
      out[i] = roundToInt(x);
      // The low half of a pair repeats the high half's extent. For "a", a pair and "b" at 10 units
      // each, the entries are 10, 20, 20, 30.
      if (units == 2) {
        out[i + 1] = out[i];
        ++i;
      }
    }
  }

  Size textExtent(std::u16string_view text, bool kerning) const override {
    std::vector<std::int32_t> ext;
    partialExtents(text, ext, kerning);
    return {ext.empty() ? 0 : ext.back(), FMetrics.height};
  }

  GlyphRun glyphRun(std::u16string_view text, bool) const override {
    GlyphRun run = shape(text, 0, text.size(), false);
    return run;
  }

  // Runs come left to right, so appending each run's glyphs in turn yields the visual order
  // assemblePlacement expects. Without the reorder flag the text stays one logical run.
  CharacterPlacement characterPlacement(std::u16string_view text, std::uint32_t flags) const override {
    const BidiAnalysis bidi = (flags & PlacementFlags::reorder)
                                  ? analyzeBidi(text, (flags & PlacementFlags::rtlReading) != 0)
                                  : singleRun(text);
    GlyphRun all;
    for (const BidiRun& r : bidi.visualRuns) {
      GlyphRun part = shape(text, static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.length), r.rtl);
      all.glyphs.insert(all.glyphs.end(), part.glyphs.begin(), part.glyphs.end());
      all.width += part.width;
    }
    return assemblePlacement(text.size(), bidi, std::move(all));
  }

  std::size_t faceCount() const noexcept override { return 0; }
  FT_Face ftFace(std::size_t) const noexcept override { return nullptr; }
  std::mutex* ftFaceMutex(std::size_t) const noexcept override { return nullptr; }
  std::string fontFile(std::size_t) const override { return {}; }
  int fontFileIndex(std::size_t) const noexcept override { return 0; }
  bool syntheticBold() const noexcept override { return false; }
  bool syntheticItalic() const noexcept override { return false; }

private:
  static std::size_t unitsAt(std::u16string_view text, std::size_t i) noexcept {
    return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
  }
  static char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t units) noexcept {
    if (units == 2) return combineSurrogates(text[i], text[i + 1]);
    // An unpaired surrogate becomes the replacement character and gets the full width.
    return isSurrogate(text[i]) ? char32_t(kReplacementChar) : char32_t(text[i]);
  }
  double advance(char32_t c) const noexcept { return FixedMetricsProvider::advanceOf(FOptions, c) * FEm * FHorzScale; }

  // Glyphs of text[start, start + length), in visual order for the run's direction.
  GlyphRun shape(std::u16string_view text, std::size_t start, std::size_t length, bool rtl) const {
    GlyphRun run;
    for (std::size_t i = start; i < start + length;) {
      // Clamped to the run's end, so a pair split by a run boundary is read one unit at a time,
      // and each unit becomes the replacement character.
      const std::size_t units = std::min(unitsAt(text, i), start + length - i);
      ShapedGlyph g;
      // Clusters are logical indices into the whole text, not into the run, and they survive the
      // reversal below.
      g.cluster = static_cast<std::uint32_t>(i);
      g.glyph = codePointAt(text, i, units);
      g.advance = advance(g.glyph);
      run.width += g.advance;
      run.glyphs.push_back(g);
      i += units;
    }
    if (rtl) std::reverse(run.glyphs.begin(), run.glyphs.end());
    return run;
  }

  // A copy: the font may outlive its provider.
  FixedMetricsProvider::Options FOptions;
  LogicalFont FFont;
  double FEm;
  double FHorzScale = 1;
  TextMetrics FMetrics;
  bool FSymbol = false;
  std::string FFamily = "Fixed Box";
};

}  // namespace

FixedMetricsProvider::FixedMetricsProvider() : FixedMetricsProvider(Options{}) {}
FixedMetricsProvider::FixedMetricsProvider(Options options) : FOptions(options) {}

double FixedMetricsProvider::advanceOf(const Options& options, char32_t codePoint) noexcept {
  return isZeroWidth(codePoint) ? 0.0 : options.advanceRatio;
}

// A negative height is the em itself, a positive height is the whole cell, and zero takes the
// default. With ratios 0.8 and 0.2, both 25 and -25 give em 25; with ratios 0.9 and 0.3, height 24
// gives em 20.
std::shared_ptr<const ResolvedFont> FixedMetricsProvider::resolve(const LogicalFont& font) {
  const LogicalFont key = normalizedFont(font);
  double em = kDefaultEmHeight;
  if (key.height < 0) {
    em = -static_cast<double>(key.height);
  } else if (key.height > 0) {
    const double cellRatio = FOptions.ascentRatio + FOptions.descentRatio;
    em = cellRatio > 0 ? key.height / cellRatio : key.height;
  }
  // Requests with equal normalized face name, height, width, weight, slant and charset share one
  // instance, which keeps the first request's LogicalFont.
  const auto cacheKey = std::make_tuple(key.faceName, key.height, key.width, key.weight, key.italic, key.charset);
  std::lock_guard lock(FMutex);
  auto& slot = FCache[cacheKey];
  if (!slot) slot = std::make_shared<FixedResolvedFont>(FOptions, key, em);
  return slot;
}

}  // namespace folion::platform::gfx
