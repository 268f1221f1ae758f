/*
 * Measures paragraphs for the formatter in pixels of the properties object's reference device,
 * using the same looks that painting selects. Each call builds a TVoCanvasAttr from the vertical
 * resolution cache and FSettings, selects a look inside a SavedDC scope and reads metrics or
 * extents back. MeasurePar fills the default metrics and one TVoCharPos per character, measuring
 * text in runs through MeasureRunWidths. Inline objects only get the line font there; their box
 * comes from MeasureObject, which a host may take over through OnMeasureObject.
 */
#include "wp/render/lines/ParMeasurer.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/render/lines/NumberLabel.h"
#include "wp/render/lines/TextRuns.h"
#include "wp/render/lines/UnitMath.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/SavedDC.h"

#include <algorithm>
#include <vector>

namespace folion::wp {

namespace gfx = platform::gfx;

namespace {

// Clamps before narrowing so values fit the 16-bit position fields: a negative ascent becomes 0
// and a width of 70000 becomes 65535 instead of wrapping.
std::uint16_t clamp16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF)); }

}  // namespace

gfx::Device& TVoParMeasurer::Canvas(TVoRTFProps& props) const { return props.RefCanvas(); }

// The block is not needed here, so the paragraph is measured on its own.
void TVoParMeasurer::InitializePar(TVoRTFDataBlock& /*block*/, TParagraph& par) { MeasurePar(par); }

void TVoParMeasurer::MeasurePar(TParagraph& par) {
  TVoRTFProps& props = par.RTFProps();
  gfx::Device& dc = Canvas(props);
  gfx::SavedDC saved(dc);
  const TVoCanvasAttr attr(props.FYPixelsPerInchCache, FSettings);

  // Defaults: the loaded (or inherited, or document) attribute; "A" for the width.
  const TVoCharLook def = attr.SetCanvasAttr(par, -1, nullptr, false);
  attr.SelectLook(dc, def, false);
  const gfx::TextMetrics dm = dc.textMetrics();
  par.DefaultHeight = clamp16(dm.height);
  par.DefaultBase = clamp16(dm.ascent);
  const std::int32_t defaultA = dc.textExtent(u"A").cx;
  par.DefaultWidth = clamp16(defaultA);

  const std::int32_t n = par.CharCount();
  // Cleared first and set again below by any run with character spacing, so the flag never
  // outlives a remeasure after the spacing was removed.
  par.prop.exclude(paprHasCharSpacing);
  par.NeedCharPos();
  std::span<TVoCharPos> cp = par.CharPos();
  const bool rtl = par.prop.has(paprRightToLeft);
  const bool hasAttr = par.Chars().HasAttrArray();
  std::u16string text;
  std::vector<std::int32_t> widths;
  std::int32_t i = 0;
  while (i < n) {
    // Only the masked index part of the attribute word decides run breaks. Without an attribute
    // array every character shares word 0, so runs break only at objects, small-capital class
    // changes and the run limit.
    const std::uint32_t word = hasAttr ? (par.Chars().Attr(i) & kCharAttrIndexMask) : 0;
    const TVoCharLook look = attr.SetCanvasAttr(par, i, nullptr, false);
    const TVoPaintExtraParams& p = look.Params;
    const bool smallCaps = p.Capitalisation == 2;
    // In small capitals, characters that change when upper-cased are measured apart from those
    // that do not, because SelectLook receives that class as its last argument.
    const bool lower = smallCaps && TVoCanvasAttr::ChangesInUpperCase(par.CharItem(i));
    const bool object = isNonTextChar(par.CharItem(i));
    // The run: equal attribute word, equal small-capitals class, no object inside, bounded.
    std::int32_t j = i + 1;
    if (!object) {
      // Example: small capitals over "aB" with one attribute word give the runs "a" and "B"; 500
      // plain characters give runs of 199, 199 and 102.
      while (j < n && j - i < voMaxMeasureRun && !isNonTextChar(par.CharItem(j)) &&
             (hasAttr ? (par.Chars().Attr(j) & kCharAttrIndexMask) : 0) == word &&
             (!smallCaps || TVoCanvasAttr::ChangesInUpperCase(par.CharItem(j)) == lower))
        ++j;
    }
    if (p.IsHidden) {
      // Hidden characters get a default position record, and no font is selected for them.
      for (std::int32_t k = i; k < j; ++k) cp[static_cast<std::size_t>(k)] = TVoCharPos{};
      i = j;
      continue;
    }
    attr.SelectLook(dc, look, lower);
    const gfx::TextMetrics tm = dc.textMetrics();
    if (object) {
      // Inline objects get their box from MeasureObject; the line still needs the font.
      cp[static_cast<std::size_t>(i)] = TVoCharPos{clamp16(tm.height), 0, clamp16(tm.ascent), 0};
      i = j;
      continue;
    }
    text.clear();
    // Each stored character yields exactly one display character, so `text` and `widths` share the
    // index k - i.
    for (std::int32_t k = i; k < j; ++k) text += VoDisplayChar(par.CharItem(k), p.Capitalisation, rtl);
    MeasureRunWidths(dc, text, rtl, widths);
    if (widths.size() != text.size()) {
      // The platform could not measure the run: every character as wide as "A".
      const std::int32_t a = dc.textExtent(u"A").cx;
      // If this extent is not positive either, the default look's "A" width measured above is
      // used.
      widths.assign(text.size(), a > 0 ? a : defaultA);
    }
    if (look.CharSpacingPx != 0) par.prop.include(paprHasCharSpacing);
    for (std::int32_t k = i; k < j; ++k) {
      TVoCharPos& c = cp[static_cast<std::size_t>(k)];
      // Spacing is added to each character: a 7-pixel advance with 2 pixels of spacing becomes 9,
      // and negative spacing larger than the advance gives 0.
      c.Width = clamp16(std::int64_t{widths[static_cast<std::size_t>(k - i)]} + look.CharSpacingPx);
      c.Height = clamp16(tm.height);
      c.BASE = clamp16(tm.ascent);
      c.xoff = 0;
    }
    i = j;
  }
}

std::int32_t TVoParMeasurer::MeasureNumberLabel(TVoRTFDataBlock& block, TParagraph& par) {
  TVoRTFProps& props = par.RTFProps();
  const TVoCanvasAttr attr(props.FYPixelsPerInchCache, FSettings);
  TVoNumberLabel label;
  // Returns 0 (no label) when PrepareNumberLabel declines.
  if (!PrepareNumberLabel(block.DataCollection(), par, attr, props.FXPixelsPerInchCache, false, label)) return 0;
  gfx::Device& dc = Canvas(props);
  gfx::SavedDC saved(dc);
  attr.SelectLook(dc, label.Look, false);
  // The label's extent in its own look plus the gap: 18 pixels of text and a 6-pixel gap give 24.
  return dc.textExtent(label.Text).cx + label.GapPx;
}

void TVoParMeasurer::InitParPadding(TVoRTFDataBlock& /*block*/, TParagraph& par) {
  const TVoRTFProps& props = par.RTFProps();
  TBorder border;
  const bool hasBorder = par.AGetBorder(border);
  // PaddingAll is the fallback for every side whose own padding is not set.
  const int all = par.AGetDefInherited(voat::PaddingAll, 0);
  auto side = [&](int code, TOneBorderType t, int ppi) {
    int twips = par.AGetDefInherited(code, all);
    // A side gains the border width only when the border draws that side; negative widths add
    // nothing.
    if (hasBorder && border.LineType.contains(t)) twips += std::max(border.BorderWidth[static_cast<std::size_t>(t)], 0);
    // Example: 120 twips of padding plus a 30-twip border at 96 pixels per inch give 150 × 96 /
    // 1440 = 10 pixels.
    return TwipsToPixels(std::max(twips, 0), ppi);
  };
  par.FPaddingL = side(voat::PaddingLeft, TOneBorderType::BlLeft, props.FXPixelsPerInchCache);
  par.FPaddingR = side(voat::PaddingRight, TOneBorderType::BlRight, props.FXPixelsPerInchCache);
  par.FPaddingT = side(voat::PaddingTop, TOneBorderType::BlTop, props.FYPixelsPerInchCache);
  par.FPaddingB = side(voat::PaddingBottom, TOneBorderType::BLBottom, props.FYPixelsPerInchCache);
}

TVoObjectExtent TVoParMeasurer::MeasureObject(TVoRTFDataBlock& block, TParagraph& par, std::int32_t posinpar,
                                              const TVoObjectMeasureArea& area) {
  TVoObjectExtent e;
  // Characters that are not a TVoTextObjEx get a zero box.
  auto* obj = dynamic_cast<TVoTextObjEx*>(par.GetObjectRef(posinpar));
  if (!obj) return e;
  // A true return from the hook ends the measurement with the box the hook set.
  if (OnMeasureObject && OnMeasureObject(*obj, par, posinpar, e)) return e;
  TVoRTFProps& props = par.RTFProps();
  const int ppiX = props.FXPixelsPerInchCache, ppiY = props.FYPixelsPerInchCache;
  if (obj->IsImage(true)) {
    std::int32_t w = obj->Width(), h = obj->Height();
    // Both sizes are read as twips. When either is not positive, the referenced object's content
    // size is asked for both. Example: 1440 × 720 twips at 96 pixels per inch give 96 × 48.
    if ((w <= 0 || h <= 0) && obj->ObjRef()) obj->ObjRef()->GetContentsWH(w, h);
    e.Width = TwipsToPixels(std::max(w, 0), ppiX);
    e.Height = TwipsToPixels(std::max(h, 0), ppiY);
    return e;
  }
  if (obj->ObjType() == TVoTextObjType::voobjHorizontalLine) {
    e.Width = std::max(area.AreaW, 0);
    // Full area width, at least 3 pixels tall: a 15-twip line at 96 pixels per inch converts to 1
    // and is raised to 3.
    e.Height = std::max(TwipsToPixels(std::max(obj->Height(), 0), ppiY), 3);
    return e;
  }
  TVoFieldContext ctx = FieldContext;
  // Set on a copy, so measuring never changes FieldContext itself.
  ctx.InFootnoteBlock = block.Kind() == TVoPagePropertyKind::voIsFootnote;
  const std::u16string text = VoFieldText(*obj, par, ctx);
  // Fields without text take no room.
  if (text.empty()) return e;
  gfx::Device& dc = Canvas(props);
  gfx::SavedDC saved(dc);
  const TVoCanvasAttr attr(ppiY, FSettings);
  // Footnote references pass the footnote special-text bit, so their look follows the special-text
  // attributes.
  const TVoSpecialTextFlags flags = obj->ObjType() == TVoTextObjType::voobjFootnote
                                        ? specialTextBit(TVoSpecialCharacterAttrKind::voFootnote)
                                        : 0;
  TVoCharLook look = attr.SetCanvasAttr(par, posinpar, nullptr, false, flags);
  // The field's own font changes are applied after the attribute look and before selection, so the
  // extent includes them.
  VoApplyFieldFont(*obj, look.Font);
  attr.SelectLook(dc, look, false);
  e.Width = dc.textExtent(text).cx;
  e.Height = dc.textMetrics().height;
  return e;
}

}  // namespace folion::wp
