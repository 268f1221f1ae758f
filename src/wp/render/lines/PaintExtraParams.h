#pragma once
// What one character looks like when painted: filled by SetCanvasAttr for every run and handed
// to the underline and object hooks. Measuring reads the same record so that measured and
// painted text agree.

#include "wp/model/attributes/CharacterAttr.h"
#include "wp/model/attributes/AttrTypes.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <string>

namespace folion::wp {

// Bit k = TVoSpecialCharacterAttrKind k.
using TVoSpecialTextFlags = std::uint32_t;
constexpr TVoSpecialTextFlags specialTextBit(TVoSpecialCharacterAttrKind k) {
  return 1u << static_cast<unsigned>(k);
}

// Underline shapes (UnderlineMode); 16 draws like 1.
namespace voul {
inline constexpr int None = 0, Single = 1, Dotted = 2, Dashed = 3, DashDot = 4, DashDotDot = 5, Double = 6,
                     HeavyWave = 7, LongDash = 8, Thick = 9, ThickDotted = 10, ThickDashed = 11,
                     ThickDashDot = 12, ThickDashDotDot = 13, ThickLongDash = 14, DoubleWave = 15,
                     Word = 16, Wave = 17, SmallWave = 18;
}  // namespace voul

struct TVoPaintExtraParams {
  const TCharacterAttr* current_cpa = nullptr;  // the special-text look that applied last
  TVoSpecialTextFlags SpecialTextFlags = 0;
  int UnderlineMode = 0;
  platform::gfx::ColorRef UnderlineColor = 0;
  bool UseUnderlineColor = false;
  int StrikeOut = 0;  // 0 none, 1 single, 2 double
  bool SubScript = false, SuperScript = false;
  int Capitalisation = 0;  // 0 none, 1 all capitals, 2 small capitals, 3 lower case
  std::int32_t CurrFontHeight = 0;  // logical height of the selected font (negative: em height)
  std::int32_t CurrFontSize = 0;    // 1/100 pt
  std::u16string CurrFontName;
  bool IsHidden = false, HasHiddenStyle = false;
  int SpellcheckMode = 0;
  TVoTextEffect Effect = TVoTextEffect::voeffNone;
  platform::gfx::ColorRef EffectColor = 0;
  platform::gfx::ColorRef BackgroundColor = platform::gfx::kNoColor;
  bool UseBackgroundColor = false;
  platform::gfx::ColorRef TextColor = 0;
  int TextHorzScale = 100;
  std::int32_t TextYDisplacement = 0;
  bool OutlineDraw = false;
  bool NeedNextCharAttr = false;
  TThreeState BoldMode = TThreeState::tsIgnore;
};

}  // namespace folion::wp
