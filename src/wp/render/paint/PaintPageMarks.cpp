/*
 * Each of the three painters reads the page geometry from run.view and draws on run.dc within the
 * view's Width and Height. The break line and the grid select pens and fonts and leave them
 * selected.
 */
#include "wp/layout/pages/PageSetup.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/render/engine/EngineUnits.h"
#include "wp/render/paint/EnginePaint.h"
#include "wp/render/paint/PageRun.h"
#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/images/ImageDecoder.h"

#include <cmath>
#include <string>

// What the page shows besides its text: the page-break line of the desktop, the section's
// background image and the measuring grid.

namespace folion::wp {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

void TVoRTFEnginePaint::paintPageBreakLine(PageRun& run) {
  // Drawn only in the manual page-break layout, on a desktop page after the first, painted with
  // voUseTextHeight; otherwise nothing appears.
  if (FLayoutMode != TVoLayoutMode::volayShowManualPageBreaks || !run.desktop || run.dpage == nullptr ||
      run.paintPageNr <= 0 || !run.pageModes.contains(TVoPaintPageMode::voUseTextHeight))
    return;
  const TVoPaintPageView& v = *run.view;
  const std::int32_t y = v.MarginTop - 1;
  const gfx::ColorRef blue = gfx::rgb(0, 0, 255);
  // A page begun with a form feed always gets a dashed line just above the top margin. Other pages
  // get a dotted line unless voDontDrawLineForSoftPageBreak is set.
  if (v.StartedWithFF || !FViewOptionsEx2.contains(TVoViewOptionEx2::voDontDrawLineForSoftPageBreak)) {
    run.dc.selectPen({v.StartedWithFF ? gfx::PenStyle::dash : gfx::PenStyle::dot, 0, blue});
    run.dc.moveTo({0, y});
    run.dc.lineTo({v.Width, y});
  }
  if (FViewOptions.contains(TVoViewOption::voShowPageNRinGap)) {
    const std::string number = std::to_string(run.paintPageNr);
    const std::u16string text =
        OnGetPageGapText ? OnGetPageGapText(*this, run.paintPageNr) : std::u16string(number.begin(), number.end());
    gfx::LogicalFont f;
    f.faceName = "Tahoma";
    f.height = -10;
    run.dc.selectFont(f);
    run.dc.setTextColor(blue);
    run.dc.setBkMode(gfx::BkMode::transparent);
    run.dc.setTextAlign(gfx::TextAlign::right | gfx::TextAlign::baseline);
    // The number is right-aligned to the paper edge with its baseline two pixels above the margin,
    // one pixel above the break line.
    run.dc.textOut({v.Width, v.MarginTop - 2}, text);
    run.dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::top);
  }
}

void TVoRTFEnginePaint::paintSectionBackground(PageRun& run) {
  const TVoPaintPageView& v = *run.view;
  // With no image bytes for the section, the page keeps its paper.
  const std::string& bytes = SectionOrHeader(RTFData(), v.SectionID).FBackgroundImage;
  if (bytes.empty()) return;
  try {
    // Decoded under the default input limits and stretched over the whole paper; only EVoError is
    // caught.
    run.dc.drawImage(gfx::decodeImage(bytes, InputLimits::defaults(), "section background"), {0, 0, v.Width, v.Height});
  } catch (const EVoError&) {
    // A damaged background leaves the paper as it is.
  }
}

void TVoRTFEnginePaint::paintGrid(PageRun& run) {
  const bool h = run.modes.contains(M::vopPaintHGrid), vgrid = run.modes.contains(M::vopPaintVGrid);
  // !(FGridStepCm > 0) turns away a zero, negative or NaN step alike.
  if ((!h && !vgrid) || run.modes.contains(M::vopTextAsBlocks) || !(FGridStepCm > 0)) return;
  const TVoPaintPageView& v = *run.view;
  // Example: 1 cm at 96 ppi is about 37.8 pixels, so lines fall near 37.8, 75.6 and 113.4 before
  // voRoundScaled, labelled 1, 2, 3.
  const double stepX = FGridStepCm * v.XPixelsPerInch / 2.54, stepY = FGridStepCm * v.YPixelsPerInch / 2.54;
  // A step below two pixels would paint the page solid: no grid then.
  if (stepX < 2 || stepY < 2) return;
  gfx::Device& dc = run.dc;
  dc.selectPen({gfx::PenStyle::solid, 0, gfx::systemColor(gfx::SystemColor::buttonShadow)});
  gfx::LogicalFont f;
  f.faceName = "Tahoma";
  // Labels are 4/72 inch tall with integer division: 96 ppi gives height -5, and the height never
  // drops below 1 pixel.
  f.height = -std::max(v.YPixelsPerInch * 4 / 72, 1);
  dc.selectFont(f);
  dc.setBkMode(gfx::BkMode::transparent);
  dc.setTextColor(gfx::systemColor(gfx::SystemColor::buttonShadow));
  const auto label = [&](gfx::Point p, int index) {
    const std::string s = std::to_string(index);
    dc.textOut(p, std::u16string(s.begin(), s.end()));
  };
  if (h) {
    int i = 1;
    // Positions accumulate in double and are rounded only when drawn, so rounding does not add up
    // from line to line. Lines stop before the paper's height, and labels sit one pixel below and
    // right of each line.
    for (double y = stepY; y < v.Height; y += stepY, ++i) {
      const std::int32_t yy = voRoundScaled(y);
      dc.moveTo({0, yy});
      dc.lineTo({v.Width, yy});
      label({1, yy + 1}, i);
    }
  }
  if (vgrid) {
    int i = 1;
    for (double x = stepX; x < v.Width; x += stepX, ++i) {
      const std::int32_t xx = voRoundScaled(x);
      dc.moveTo({xx, 0});
      dc.lineTo({xx, v.Height});
      label({xx + 1, 1}, i);
    }
  }
}

}  // namespace folion::wp
