#pragma once
// What every step of a formatting pass reads: the block, the measuring engine, the format
// resolution and the document's format options, plus the host's hyphenation hook.

#include "wp/model/document/FormatOptions.h"

#include <array>
#include <cstdint>
#include <functional>

namespace folion::wp {

class IVoFormatEngine;
class TParagraph;
class TVoRTFDataBlock;

// Hyphenation points of one word: hypen[1..16] hold the number of the word's characters before
// each break, hyphencount how many there are.
using TSpellCheckHyphen = std::array<std::int32_t, 17>;
using TVoHyphenateEvent = std::function<void(TParagraph& Par, std::int32_t wordstart, std::int32_t wordlength,
                                             TSpellCheckHyphen& hypen, std::int32_t& hyphencount)>;

struct TVoFormatContext {
  TVoRTFDataBlock* Block = nullptr;   // observed
  IVoFormatEngine* Engine = nullptr;  // observed
  std::int32_t XPixelsPerInch = 96, YPixelsPerInch = 96;
  std::int32_t ScreenPixel = 1;       // one screen pixel at the format resolution
  std::int32_t DefaultTabstopTw = 720;
  TVoFormatOptions Options;
  TVoFormatOptionsEx OptionsEx;
  TVoFormatOptionsEx2 OptionsEx2;
  TVoFormatOptionsEx3 OptionsEx3;
  TVoHyphenateEvent OnHyphenate;

  bool has(TVoFormatOption o) const { return Options.contains(o); }
  bool has(TVoFormatOptionEx o) const { return OptionsEx.contains(o); }
  bool has(TVoFormatOptionEx2 o) const { return OptionsEx2.contains(o); }
  bool has(TVoFormatOptionEx3 o) const { return OptionsEx3.contains(o); }
  // 0.08 inch: the room a drawn hyphen takes.
  std::int32_t HyphenAllowance() const { return XPixelsPerInch * 2 / 25; }
  std::int32_t TwipsToPixX(std::int64_t tw) const { return mulDivRound(tw, XPixelsPerInch); }
  std::int32_t TwipsToPixY(std::int64_t tw) const { return mulDivRound(tw, YPixelsPerInch); }
  std::int32_t PixToTwipsX(std::int64_t px) const {
    return XPixelsPerInch > 0 ? static_cast<std::int32_t>(px * 1440 / XPixelsPerInch) : 0;
  }
  // value × ppi / 1440, half away from zero.
  static std::int32_t mulDivRound(std::int64_t tw, std::int32_t ppi) {
    const std::int64_t p = tw * ppi;
    return static_cast<std::int32_t>(p >= 0 ? (p + 720) / 1440 : -((-p + 720) / 1440));
  }
};

}  // namespace folion::wp
