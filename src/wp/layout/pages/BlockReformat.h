#pragma once
// Laying a header, footer, footnote or text box block out on its own. The formatter does it;
// page set-up only asks for the height through this callback, so tests can give fixed heights.

#include <cstdint>
#include <functional>

namespace folion::wp {

class TVoRTFDataBlock;

struct TVoSpecialReformatParams {
  std::int32_t XPixelsPerInch = 96, YPixelsPerInch = 96;
  std::int32_t WidthTW = 0, HeightTW = 0;
  std::int32_t marginleft = 0, margintop = 0, marginright = 0, marginbottom = 0;
  // Footnotes: lay out without the first-page top offset.
  bool IgnoreTopOffsetFirstPage = false;
  // Footers under vofIgnoreTrailingEmptyParAtFooter: trailing empty paragraphs do not count.
  bool IgnoreTrailingEmptyPars = false;
};

// Lays `block` out on its own page list and returns its height in pixels.
using TVoReformatSpecial = std::function<std::int32_t(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params)>;

}  // namespace folion::wp
