#pragma once
// TVoRTFEnginePaintPages: one page as arranged on the scrolling desktop of an engine. Desktop
// pixels (zoom applied) for the position; screen pixels at zoom 100 % for the paper.

#include "wp/model/attributes/VoSet.h"
#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>

namespace folion::wp {

enum class TVoPaintPageMode : std::uint8_t {
  voSoftPageBreak, voNoXMargins, voNoYMargins, voUseTextHeight, voUseProvidedWidthHeight, voDrawFunctionMode,
  voNoViewPortAPI, voNoViewPortOrgAPI, voUseWorldScaling, voUpsideDownPrinting, voRTF2DestResConversion,
};
using TVoPaintPageModes = VoSet<TVoPaintPageMode>;

struct TVoRTFEnginePaintPages {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // on the desktop
  std::int32_t RTFXOff = 0, RTFYOff = 0;  // the negative scaled margin where margins are hidden
  std::int32_t RTFPageNr = 0;             // one-based page of the displayed block; 0 = host page
  TVoPaintPageModes Modes;
  bool DontFreeExternPageRef = false, DontFreeWatermarkRef = false;
  platform::gfx::ColorRef Color = 0xFFFFFF;
  void* ExternPageRef = nullptr;  // the host's page object, observed
  void* WatermarkRef = nullptr;   // the host's watermark object, observed
  std::int32_t Width = 0, Height = 0;        // paper, screen resolution
  std::int32_t WidthTw = 0, HeightTw = 0;    // paper, twips
  std::int32_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // screen resolution
  std::int32_t RTFTextHeight = 0;    // lowest text line, screen resolution
  std::int32_t LastPrintedYPos = 0;  // the same minus the top margin; scaled after arrangement
};

}  // namespace folion::wp
