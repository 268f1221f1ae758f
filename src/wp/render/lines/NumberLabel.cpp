/*
 * Builds the list label of a numbered paragraph. The label text comes from the document's
 * numbering, and an empty text means no label. The look starts from the paragraph's first visible
 * character, with per-character effects cleared. The numbering style's font, size, colour, bold
 * and italic are laid on top where it sets them. The gap comes from the style, then from the
 * paragraph's own setting, and is converted to pixels.
 */
#include "wp/render/lines/NumberLabel.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/lines/UnitMath.h"

namespace folion::wp {

bool PrepareNumberLabel(TVoRTFDataCollectionBase& doc, TParagraph& par, const TVoCanvasAttr& attr, int ppiX,
                        bool Printing, TVoNumberLabel& out) {
  TVoTextStyle* numberStyle = nullptr;
  out = TVoNumberLabel{};
  out.Text = doc.GetNumberText(par, numberStyle, false);
  if (out.Text.empty()) return false;
  // The look of the first visible character.
  std::int32_t first = 0;
  while (first < par.CharCount() && isNonTextChar(par.CharItem(first))) ++first;
  // When every character is a non-text character, -1 asks for the paragraph's look rather than a
  // character's.
  out.Look = attr.SetCanvasAttr(par, first < par.CharCount() ? first : -1, nullptr, Printing);
  // The label keeps none of the character's hidden, script, caps, underline, strike-out or
  // spelling marks.
  out.Look.Params.IsHidden = false;
  out.Look.Params.SuperScript = out.Look.Params.SubScript = false;
  out.Look.Params.Capitalisation = 0;
  out.Look.Params.UnderlineMode = 0;
  out.Look.Params.StrikeOut = 0;
  out.Look.Params.SpellcheckMode = 0;
  int gap = voDefaultNumberSpace;
  if (numberStyle) {
    TVoRTFProps& props = par.RTFProps();
    int v = 0;
    // The font is taken only when the index names a font in the document's table.
    if (numberStyle->AGet(voat::CharFont, v) && !props.GetFontName(v).empty()) {
      out.Look.Font.FontNr = v;
      out.Look.Font.Name = props.GetFontName(v);
      out.Look.Font.Symbol = props.GetFontIsSymbol(v);
      out.Look.Font.Charset = out.Look.Font.Symbol ? 2 : 1;
    }
    if (numberStyle->AGet(voat::CharFontSize, v) && v > 0) out.Look.Font.Size = v;
    if (numberStyle->AHasAttrib(voat::CharColor)) {
      const std::uint32_t c = numberStyle->AGetColor(voat::CharColor);
      if (c != voUndefinedColor) out.Look.Params.TextColor = c;
    }
    std::uint32_t on = 0, mask = 0;
    numberStyle->AGetStylesEx(on, mask);
    if (mask & styleBit(afsBold)) out.Look.Font.Bold = (on & styleBit(afsBold)) != 0;
    if (mask & styleBit(afsItalic)) out.Look.Font.Italic = (on & styleBit(afsItalic)) != 0;
    if (numberStyle->AGet(voat::Number_SPACE, v)) gap = v;
  }
  int own = 0;
  // The paragraph's own Number_SPACE overrides the style's.
  if (par.AGet(voat::Number_SPACE, own)) gap = own;
  // A negative gap is clamped to zero before conversion.
  out.GapPx = TwipsToPixels(std::max(gap, 0), ppiX);
  // These are copied last so the params match the final font.
  out.Look.Params.CurrFontSize = out.Look.Font.Size;
  out.Look.Params.CurrFontName = out.Look.Font.Name;
  return true;
}

}  // namespace folion::wp
