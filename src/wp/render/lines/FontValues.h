#pragma once
// From a character attribute set to the font that measures and paints it. Measuring and
// painting both go through here so that the widths the formatter stored are the widths drawn.

#include "wp/render/lines/PaintExtraParams.h"
#include "wp/model/attributes/CharAttr.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace folion::wp {

class TVoRTFProps;

// The font part of an attribute set.
struct TVoFontCacheInput {
  int FontNr = -1;          // font table index; -1 when the set names none
  std::u16string Name;      // after the font-name mapping
  int Size = 0;             // 1/100 pt
  bool Bold = false, Italic = false;
  std::uint8_t Charset = 1;  // 1 default, 2 symbol
  bool Symbol = false;
};

// The engine's font choices.
struct TVoFontSettings {
  std::u16string DefaultFont = u"Arial";
  // Size when neither the set nor the document's defaults give one (12 pt, the size of RTF
  // text without a size).
  int DefaultSize = 1200;
  // Scaling of every font (FCurrentResizing); values <= 0 count as 1.
  double CurrentResizing = 1.0;
  // Replaces the character set of fonts that are not symbol fonts (0 = keep).
  std::uint8_t OverrideCharset = 0;
  // Font-name mapping of the engine (empty = names as they stand).
  std::function<std::u16string(std::u16string_view)> FontNameMapping;
};

// Name, size, style bits and character set of `attr`.
void PropsToFontValues(TVoRTFProps& props, const TVoCharAttr& attr, TVoSpecialTextFlags SpecialTextFlags,
                       TVoFontCacheInput& out, const TVoFontSettings& settings = {});

// The logical font at `ppiY` pixels per inch, its size times `scale` (voSuperSubScale,
// voSmallCapsScale). Height is the negative em height.
platform::gfx::LogicalFont CanvasFont(const TVoFontCacheInput& values, int ppiY, const TVoFontSettings& settings,
                                      double scale = 1.0);

inline constexpr double voSuperSubScale = 2.0 / 3.0;
inline constexpr double voSmallCapsScale = 0.85;

}  // namespace folion::wp
