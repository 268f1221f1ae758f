/*
 * Turns UTF-16 text into what text drawing needs. ICU bidi analysis gives each code unit an
 * embedding level and lists the visual runs, and singleRun gives the same shape for plain
 * left-to-right text. assemblePlacement joins that analysis with a shaped glyph run. Its result
 * maps each logical unit to a visual position, with advances, caret offsets and the rounded total
 * width.
 */
#include "platform/graphics/fonts/BidiLayout.h"

#include "platform/core/Assert.h"
#include "platform/core/Errors.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace folion::platform::gfx {

namespace {

// Deleter for unique_ptr, so the ICU bidi object is closed on every throw path as well as on
// return.
struct BidiCloser {
  void operator()(UBiDi* b) const noexcept { ubidi_close(b); }
};

}  // namespace

BidiAnalysis analyzeBidi(std::u16string_view text, bool rtlBase) {
  BidiAnalysis result;
  if (text.empty()) return result;
  // ICU takes int32 lengths, so longer text is refused rather than truncated.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EConvertError("Text run too long for bidi analysis");
  const auto length = static_cast<std::int32_t>(text.size());

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &status));
  if (U_FAILURE(status)) throw EConvertError(std::string("Bidi analysis failed: ") + u_errorName(status));
  // Base level 1 makes the paragraph right-to-left and 0 makes it left-to-right; ICU keeps a
  // pointer to text, which outlives bidi here.
  ubidi_setPara(bidi.get(), text.data(), length, rtlBase ? 1 : 0, nullptr, &status);
  if (U_FAILURE(status)) throw EConvertError(std::string("Bidi analysis failed: ") + u_errorName(status));

  const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status)) throw EConvertError(std::string("Bidi analysis failed: ") + u_errorName(status));
  result.levels.assign(levels, levels + length);

  const std::int32_t count = ubidi_countRuns(bidi.get(), &status);
  if (U_FAILURE(status)) throw EConvertError(std::string("Bidi analysis failed: ") + u_errorName(status));
  result.visualRuns.reserve(static_cast<std::size_t>(count));
  // Runs come out in visual order, each with the logical start and length it covers and its
  // direction.
  for (std::int32_t i = 0; i < count; ++i) {
    BidiRun run;
    const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), i, &run.start, &run.length);
    run.rtl = dir == UBIDI_RTL;
    result.visualRuns.push_back(run);
  }
  return result;
}

BidiAnalysis singleRun(std::u16string_view text) {
  BidiAnalysis result;
  if (text.empty()) return result;
  result.levels.assign(text.size(), 0);
  result.visualRuns.push_back({0, static_cast<std::int32_t>(text.size()), false});
  return result;
}

CharacterPlacement assemblePlacement(std::size_t textLength, const BidiAnalysis& bidi, GlyphRun run) {
  CharacterPlacement p;
  p.order.assign(textLength, 0);
  p.advances.assign(textLength, 0);
  p.caretPositions.assign(textLength, 0);
  p.levels = bidi.levels;
  // Any level the analysis lacks counts as 0, which is left-to-right.
  p.levels.resize(textLength, 0);
  if (textLength == 0) {
    p.run = std::move(run);
    return p;
  }

  // clusterOf[i]: first unit of the cluster that unit i belongs to. A unit that no glyph names
  // (the low half of a pair, marks merged by the shaper) joins the nearest cluster before it.
  std::vector<bool> isStart(textLength, false);
  std::vector<double> clusterWidth(textLength, 0.0);
  for (const ShapedGlyph& g : run.glyphs) {
    VO_ASSERT(g.cluster < textLength, "glyph cluster outside its text");
    isStart[g.cluster] = true;
    clusterWidth[g.cluster] += g.advance;
  }
  // Unit 0 always starts a cluster, so units before the first named one still have an owner; for
  // example, glyphs naming units 0 and 2 of three units give clusterOf 0, 0, 2.
  isStart[0] = true;
  std::vector<std::size_t> clusterOf(textLength, 0);
  for (std::size_t i = 0, current = 0; i < textLength; ++i) {
    if (isStart[i]) current = i;
    clusterOf[i] = current;
  }

  // Visual sequence of characters: clusters in the order their first glyph appears, then any
  // cluster without glyphs in logical order; within a cluster the units follow its direction.
  std::vector<std::size_t> visualClusters;
  visualClusters.reserve(textLength);
  std::vector<bool> seen(textLength, false);
  for (const ShapedGlyph& g : run.glyphs) {
    const std::size_t c = clusterOf[g.cluster];
    if (!seen[c]) {
      seen[c] = true;
      visualClusters.push_back(c);
    }
  }
  // Clusters that no glyph names are added last, with zero width.
  for (std::size_t i = 0; i < textLength; ++i)
    if (clusterOf[i] == i && !seen[i]) visualClusters.push_back(i);

  double x = 0;
  std::int32_t v = 0;
  for (std::size_t c : visualClusters) {
    std::size_t end = c + 1;
    while (end < textLength && clusterOf[end] == c) ++end;
    const bool rtl = (p.levels[c] & 1) != 0;
    // Both edges are rounded from the running total instead of rounding each width, so rounding
    // never accumulates: widths 2.4, 2.4 and 2.4 give edges 0, 2, 5 and 7, widths 2, 3 and 2, and
    // a total of 7.
    const std::int32_t left = static_cast<std::int32_t>(std::lround(x));
    x += clusterWidth[c];
    const std::int32_t right = static_cast<std::int32_t>(std::lround(x));
    for (std::size_t k = 0; k < end - c; ++k) {
      // In a right-to-left cluster the first unit is drawn rightmost: it takes the width last.
      const std::size_t i = rtl ? end - 1 - k : c + k;
      const bool carriesWidth = i == c;
      // order maps a logical unit to its visual position, while advances is indexed by visual
      // position. Only the cluster's first logical unit carries the width, and every unit takes
      // the cluster's left edge as its caret.
      p.order[i] = v;
      p.advances[static_cast<std::size_t>(v)] = carriesWidth ? right - left : 0;
      p.caretPositions[i] = left;
      ++v;
    }
  }
  p.width = static_cast<std::int32_t>(std::lround(x));
  p.run = std::move(run);
  return p;
}

}  // namespace folion::platform::gfx
