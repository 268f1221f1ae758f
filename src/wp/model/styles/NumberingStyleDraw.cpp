// Drawing a numbering style's label, for lists of styles in dialogs and menus.
#include "wp/model/styles/NumberingStyle.h"

#include "wp/model/attributes/FontCache.h"
#include "wp/model/attributes/RTFProps.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/SavedDC.h"

#include <cmath>

namespace folion::wp {

void TVoRTFNumberingStyle::DrawTo(platform::gfx::Device& toCanvas, int Number, int x, int Y, int yres, int Width) {
  namespace gfx = platform::gfx;
  const std::u16string text = GetNumberString(Number);
  TVoTextStyle& holder = TextStyle();
  TVoRTFProps& props = *FARTFProps;
  // The canvas font, with the style's face and size where it sets them.
  gfx::LogicalFont font = toCanvas.font();
  int fontNr = 0;
  if (holder.AGet(voat::CharFont, fontNr) && !props.GetFontName(fontNr).empty()) {
    const bool symbol = props.GetFontIsSymbol(fontNr);
    font.faceName = TVoFontCache::MakeLogicalFont(props.GetFontName(fontNr), 1200, false, false, 96).faceName;
    font.charset = symbol ? 2 : 1;
  }
  int size = 0;
  if (holder.AGet(voat::CharFontSize, size) && size > 0)
    font.height = TVoFontCache::MakeLogicalFont(u"", size, false, false, yres > 0 ? yres : toCanvas.dpiY()).height;
  gfx::SavedDC saved(toCanvas);
  toCanvas.selectFont(font);
  if (Width > 0 && !text.empty()) {
    const int w = toCanvas.textExtent(text).cx;
    if (w > Width) {
      // Shrink the label to fit; the height scales with the width.
      font.height = static_cast<std::int32_t>(std::lround(static_cast<double>(font.height) * Width / w));
      if (font.height == 0) font.height = -1;
      toCanvas.selectFont(font);
    }
  }
  const std::uint32_t color = holder.AHasAttrib(voat::CharColor) ? holder.AGetColor(voat::CharColor) : voUndefinedColor;
  toCanvas.setTextColor(color == voUndefinedColor ? gfx::systemColor(gfx::SystemColor::windowText) : color);
  toCanvas.setBkMode(gfx::BkMode::transparent);
  toCanvas.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::baseline);
  toCanvas.textOut({x, Y}, text);
}

}  // namespace folion::wp
