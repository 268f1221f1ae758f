/*
 * Works out how one character looks and selects that look on a device. SetCanvasAttr builds a
 * TVoCharLook in layers. First the effective character attribute supplies font values and style
 * bits, and the colours come from the document's palette. Next, the special-text kinds gathered
 * from the object flags, the character's flag bits and its styles each lay their own look over the
 * result through applySpecial. Last, the record's font size, name and height are filled in, and if
 * a device is given SelectLook puts the font and colours on it, changing only what differs from
 * the device's current state.
 */
#include "wp/render/lines/CanvasAttr.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/CharFormatting.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/lines/UnitMath.h"
#include "platform/graphics/device/Device.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/CodePage.h"

#include <algorithm>

namespace folion::wp {

namespace gfx = platform::gfx;

namespace {

// Characters 0x80–0x9F are taken as Windows-1252 codes and mapped to Unicode. Every other value
// passes through unchanged.
char16_t windowsChar(char16_t c) {
  return (c >= 0x80 && c <= 0x9F) ? platform::windows1252ToUnicode(static_cast<unsigned char>(c)) : c;
}

// An undefined palette entry gives colour 0 instead of the undefined marker.
gfx::ColorRef paletteColor(const TVoRTFProps& props, int index) {
  const std::uint32_t c = props.GetColorTable(index);
  return c == voUndefinedColor ? 0 : c;
}

// Applies the look of one special-text kind (the document keeps one per kind) to the record.
void applySpecial(const TCharacterAttr& cpa, TVoPaintExtraParams& p, TVoFontCacheInput& font, bool showHidden) {
  const TCharacterAttr::Values& v = cpa.Get();
  if (v.Bold) font.Bold = true;
  if (v.Italic) font.Italic = true;
  // A double underline overrides any mode. A single underline only fills an empty mode, so an
  // underline chosen by the attribute or by an earlier kind stays.
  if (v.DoubleUnderline) p.UnderlineMode = voul::Double;
  else if (v.Underline && p.UnderlineMode == 0) p.UnderlineMode = voul::Single;
  if (v.UseUnderlineColor) {
    p.UnderlineColor = v.UnderlineColor;
    p.UseUnderlineColor = true;
  }
  if (v.StrikeOut && p.StrikeOut == 0) p.StrikeOut = 1;
  // Superscript clears subscript, but subscript leaves a superscript set earlier in place.
  if (v.SuperScript) {
    p.SuperScript = true;
    p.SubScript = false;
  } else if (v.SubScript) {
    p.SubScript = true;
  }
  if (v.UseTextColor) p.TextColor = v.TextColor;
  if (v.UseBackgroundColor) {
    p.BackgroundColor = v.BackgroundColor;
    p.UseBackgroundColor = true;
  }
  // Hidden can only be switched on here, and only when hidden text is not shown. current_cpa ends
  // up pointing at the last kind applied.
  if (v.Hidden && !showHidden) p.IsHidden = true;
  p.current_cpa = &cpa;
}

}  // namespace

gfx::LogicalFont TVoCharLook::LogicalFont(int ppiY, const TVoFontSettings& settings, bool smallCapsLower) const {
  // Example: the lower-case letters of superscript small capitals are scaled by voSuperSubScale
  // times voSmallCapsScale.
  double scale = 1.0;
  if (Params.SuperScript || Params.SubScript) scale = voSuperSubScale;
  if (smallCapsLower) scale *= voSmallCapsScale;
  return CanvasFont(Font, ppiY, settings, scale);
}

TVoRTFDataCollectionBase* TVoCanvasAttr::DocumentOf(const TParagraph& par) {
  // A document is returned only when the paragraph's block is a TVoRTFDataBlock. Any other block,
  // or no block, gives nullptr.
  auto* block = dynamic_cast<TVoRTFDataBlock*>(par.Block());
  return block ? &block->DataCollection() : nullptr;
}

bool TVoCanvasAttr::ChangesInUpperCase(char16_t c) {
  const char16_t w = windowsChar(c);
  return static_cast<char32_t>(w) != platform::toUpperChar(w);
}

char16_t TVoCanvasAttr::Capitalised(char16_t c, int mode) {
  const char16_t w = windowsChar(c);
  // Modes 1 and 2 convert to upper case and mode 3 to lower case. If the result lies outside 16
  // bits, the Windows-mapped character is kept. Any other mode still returns the mapped character.
  if (mode == 1 || mode == 2) {
    const char32_t u = platform::toUpperChar(w);
    return u <= 0xFFFF ? static_cast<char16_t>(u) : w;
  }
  if (mode == 3) {
    const char32_t l = platform::toLowerChar(w);
    return l <= 0xFFFF ? static_cast<char16_t>(l) : w;
  }
  return w;
}

TVoCharLook TVoCanvasAttr::SetCanvasAttr(TParagraph& par, std::int32_t pos_in_par, gfx::Device* aCanvas,
                                         bool Printing, TVoSpecialTextFlags objectFlags) const {
  TVoCharLook look;
  TVoPaintExtraParams& p = look.Params;
  TVoRTFProps& props = par.RTFProps();
  // Outside the text, or without attributes: the paragraph's loaded attribute.
  const bool inText = pos_in_par >= 0 && pos_in_par < par.CharCount() && par.Chars().HasAttrArray();
  const std::uint32_t word = inText ? par.Chars().Attr(pos_in_par) : par.LoadedCharAttr();
  const TVoCharAttr ca = VoEffectiveCharAttr(par, word);

  PropsToFontValues(props, ca, objectFlags, look.Font, FSettings.Fonts);
  const std::uint32_t styles = ca.Get(voat::CharStyleON);
  auto has = [styles](TOneWrtStyle s) { return (styles & styleBit(s)) != 0; };
  // The underline style gives a single line unless an UnderlineMode of 2 or more is stored. The
  // values 0 and 1 stay single.
  if (has(afsUnderline)) {
    p.UnderlineMode = voul::Single;
    if (ca.Has(voat::UnderlineMode) && ca.Get(voat::UnderlineMode) >= 2) p.UnderlineMode = ca.Get(voat::UnderlineMode);
  }
  // A stored value above 0 selects palette entry value − 1. A value of 0 leaves the underline
  // colour unset.
  if (ca.Get(voat::UnderlineColor) > 0) {
    p.UnderlineColor = paletteColor(props, ca.Get(voat::UnderlineColor) - 1);
    p.UseUnderlineColor = true;
  }
  // Double strike-out wins over single; DrawStrikeOut tells modes 1 and 2 apart.
  if (has(afsDoubleStrikeOut)) p.StrikeOut = 2;
  else if (has(afsStrikeOut)) p.StrikeOut = 1;
  p.SuperScript = has(afsSuper);
  // Superscript takes precedence, so after this line the two flags are never both set.
  p.SubScript = !p.SuperScript && has(afsSub);
  if (has(afsUppercaseStyle)) p.Capitalisation = 1;
  else if (has(afsSmallCaps)) p.Capitalisation = 2;
  else if (has(afsLowercaseStyle)) p.Capitalisation = 3;
  p.OutlineDraw = (ca.Get(voat::CharEffect) & 8) != 0;
  if (ca.Get(voat::CharBGColor) > 0) {
    p.BackgroundColor = paletteColor(props, ca.Get(voat::CharBGColor));
    p.UseBackgroundColor = true;
  }
  p.TextColor = ca.Get(voat::CharColor) > 0 ? paletteColor(props, ca.Get(voat::CharColor)) : FSettings.FStdTextColor;
  // The horizontal scale in percent is clamped to 1–1000. A stored 0 keeps the record's default.
  if (ca.Get(voat::CharWidth) > 0) p.TextHorzScale = std::clamp<int>(ca.Get(voat::CharWidth), 1, 1000);
  // Raised (lowered: 0x8000 + n) by n half points; letter spacing in twips (0x8000 + n: narrower).
  const auto signedValue = [](std::uint16_t v) { return (v & 0x8000) ? -static_cast<int>(v & 0x7FFF) : static_cast<int>(v); };
  // Example at FPpiY 96: CharLevel 6 (three points up) gives 6·96/144 = 4 pixels and 0x8006 gives
  // −4. CharSpacing 0x8000 + 30 twips gives 30·96/1440 = −2 pixels.
  if (ca.Get(voat::CharLevel) != 0) p.TextYDisplacement = MulDivRound(signedValue(ca.Get(voat::CharLevel)), FPpiY, 144);
  if (ca.Get(voat::CharSpacing) != 0) look.CharSpacingPx = MulDivRound(signedValue(ca.Get(voat::CharSpacing)), FPpiY, 1440);

  // Special-text kinds: the paragraph's, the objects', the character's flag bits.
  TVoRTFDataCollectionBase* doc = DocumentOf(par);
  // Hidden text is shown when either the settings or the document's format options ask for it.
  const bool showHidden =
      FSettings.ShowHiddenText || (doc && doc->FFormatOptions.contains(TVoFormatOption::voShowInvisibleText));
  TVoSpecialTextFlags flags = objectFlags;
  if (inText) {
    // The flag bits of the attribute word are read only for characters inside the text. The
    // web-link bit maps to the hyperlink kind or the word-highlight kind, depending on the
    // setting.
    if (word & kCharFlagWebLink)
      flags |= specialTextBit(FSettings.voUnderlineWebLinks ? TVoSpecialCharacterAttrKind::voHyperlink
                                                            : TVoSpecialCharacterAttrKind::voWordHighlight);
    // The misspelled bit takes precedence over the other spelling bit.
    if (word & kCharFlagMisspelled) p.SpellcheckMode = 1;
    else if (word & (1u << 27)) p.SpellcheckMode = 2;
  }
  if (has(afsHidden)) {
    flags |= specialTextBit(TVoSpecialCharacterAttrKind::voHiddenText);
    p.HasHiddenStyle = true;
    if (!showHidden) p.IsHidden = true;
  }
  if (has(afsProtected)) flags |= specialTextBit(TVoSpecialCharacterAttrKind::voProtectedText);
  p.SpecialTextFlags = flags;
  // Kinds are applied in ordinal order, so when two kinds set the same field, such as text colour,
  // the later kind wins. When printing, a kind without AlsoUseForPrintout is skipped.
  if (doc && !FSettings.DisableAllSpecialAttributes) {
    for (int k = 0; k < TVoRTFDataCollectionBase::voSpecialTextKinds; ++k) {
      const auto kind = static_cast<TVoSpecialCharacterAttrKind>(k);
      if (!(flags & specialTextBit(kind))) continue;
      const TCharacterAttr& cpa = doc->SpecialTextAttr(kind);
      if (Printing && !cpa.Get().AlsoUseForPrintout) continue;
      applySpecial(cpa, p, look.Font, showHidden);
    }
  }

  p.CurrFontSize = look.Font.Size;
  p.CurrFontName = look.Font.Name;
  // The height is computed without the small-caps shrink, so it is the height of the full-size
  // letters.
  p.CurrFontHeight = look.LogicalFont(FPpiY, FSettings.Fonts, false).height;
  // Only small capitals need this flag. It is set for a character that changes in upper case, for
  // example 'a' but not 'A', and the same flag selects the shrunken font on the device.
  if (p.Capitalisation == 2 && inText) p.NeedNextCharAttr = ChangesInUpperCase(par.CharItem(pos_in_par));
  if (aCanvas) SelectLook(*aCanvas, look, p.NeedNextCharAttr);
  return look;
}

void TVoCanvasAttr::SelectLook(gfx::Device& canvas, const TVoCharLook& look, bool smallCapsLower) const {
  // Only what changes is selected: every selection is a record in metafiles and PDF streams.
  if (!look.Params.IsHidden) {
    gfx::LogicalFont f = look.LogicalFont(FPpiY, FSettings.Fonts, smallCapsLower);
    // For a scaled look, the unscaled font is selected first so its average width can be read.
    // Example: 8 px at 150 % gives a width of 12, with a minimum of 1.
    if (look.Params.TextHorzScale != 100) {
      // Scaled glyphs: the average character width of the unscaled font, scaled.
      if (!(canvas.font() == f)) canvas.selectFont(f);
      const std::int32_t ave = canvas.textMetrics().aveCharWidth;
      // If the device reports no average width, the font keeps its default width.
      if (ave > 0) f.width = std::max(1, MulDivRound(ave, look.Params.TextHorzScale, 100));
    }
    if (!(canvas.font() == f)) canvas.selectFont(f);
  }
  if (canvas.textColor() != look.Params.TextColor) canvas.setTextColor(look.Params.TextColor);
  // The background colour is set only for opaque runs, so transparent runs leave the device's
  // colour as it was.
  const gfx::BkMode mode = look.Params.UseBackgroundColor ? gfx::BkMode::opaque : gfx::BkMode::transparent;
  if (look.Params.UseBackgroundColor && canvas.bkColor() != look.Params.BackgroundColor)
    canvas.setBkColor(look.Params.BackgroundColor);
  if (canvas.bkMode() != mode) canvas.setBkMode(mode);
}

}  // namespace folion::wp
