/*
 * Turns a character attribute set into font values, and font values into a device logical font.
 * PropsToFontValues resets its output, then resolves the name from the font table, the default
 * font and the name mapping, in that order. The character set is chosen by precedence: symbol
 * font, then override, then the attribute. CanvasFont converts the size from 1/100 pt into pixels.
 */
#include "wp/render/lines/FontValues.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace folion::wp {

void PropsToFontValues(TVoRTFProps& props, const TVoCharAttr& attr, TVoSpecialTextFlags /*SpecialTextFlags*/,
                       TVoFontCacheInput& out, const TVoFontSettings& settings) {
  out = TVoFontCacheInput{};
  std::u16string name;
  if (attr.Has(voat::CharFont)) {
    out.FontNr = attr.Get(voat::CharFont);
    name = props.GetFontName(out.FontNr);
  }
  // A missing font attribute, or a table entry with no name, falls back to the settings' default
  // font, or to Arial when that is empty too.
  if (name.empty()) name = settings.DefaultFont.empty() ? std::u16string(u"Arial") : settings.DefaultFont;
  if (settings.FontNameMapping) {
    std::u16string mapped = settings.FontNameMapping(name);
    if (!mapped.empty()) name = std::move(mapped);
  }
  out.Name = std::move(name);
  out.Size = attr.Get(voat::CharFontSize) > 0 ? attr.Get(voat::CharFontSize) : settings.DefaultSize;
  const std::uint32_t styles = attr.Get(voat::CharStyleON);
  out.Bold = (styles & styleBit(afsBold)) != 0;
  out.Italic = (styles & styleBit(afsItalic)) != 0;
  // A font counts as a symbol font only when the set gave a font number and the table marks that
  // font as a symbol font.
  out.Symbol = out.FontNr >= 0 && props.GetFontIsSymbol(out.FontNr);
  if (out.Symbol) {
    out.Charset = 2;
  } else if (settings.OverrideCharset) {
    out.Charset = settings.OverrideCharset;
  } else if (attr.Has(voat::CharCharset)) {
    // The value is clamped before narrowing, so 300 becomes 255 rather than wrapping to 44.
    out.Charset = static_cast<std::uint8_t>(std::min<int>(attr.Get(voat::CharCharset), 255));
    // Charset 0 (ANSI) and 1 (default) measure alike; 2 stays the symbol set.
    if (out.Charset == 0) out.Charset = 1;
  }
}

platform::gfx::LogicalFont CanvasFont(const TVoFontCacheInput& values, int ppiY, const TVoFontSettings& settings,
                                      double scale) {
  platform::gfx::LogicalFont f;
  f.faceName = platform::utf16ToUtf8(values.Name);
  const double resizing = settings.CurrentResizing > 0 ? settings.CurrentResizing : 1.0;
  // 7200 is 72 pt per inch times 100: size 1200 at 96 ppi gives 16 px, or 24 px with a resizing of
  // 1.5.
  double px = std::round(static_cast<double>(values.Size) * resizing * ppiY / 7200.0);
  // The scale is applied to the rounded pixel size, so 16 px times 2/3 gives 11.
  if (scale != 1.0) px = std::round(px * scale);
  f.height = -static_cast<std::int32_t>(std::clamp(px, 1.0, 100000.0));
  f.weight = values.Bold ? 700 : 400;
  f.italic = values.Italic;
  f.charset = values.Charset;
  return f;
}

}  // namespace folion::wp
