/*
 * Derives one set of paint modes for all desktop pages from the desktop modes, view options and
 * layout mode. Later steps override earlier ones, so the order of the checks matters.
 */
#include "wp/render/paint/PaintDesktopModes.h"

namespace folion::wp {

TVoPaintModes PaintDesktopPrepareExView(const TVoDesktopPaintInput& in) {
  using M = TVoPaintMode;
  using D = TVoPaintDesktopMode;
  using V = TVoViewOption;
  using VX = TVoViewOptionEx;
  const auto& dm = in.DesktopModes;
  TVoPaintModes m;
  if (dm.contains(D::voDontPaintPageBackground)) m.include(M::vopNoPageBackground);
  if (dm.contains(D::voDontPaintImages)) m.include(M::vopNoImages);
  // Every paragraph background is painted only when neither double buffering nor the page
  // background is used. In label mode this also needs the background to be cleared.
  if (dm.contains(D::voDontUseDoubleBuffer) && dm.contains(D::voDontPaintPageBackground) &&
      (!in.LabelMode || !dm.contains(D::voDontClearBackground)))
    m.include(M::vopPaintAllParBackground);
  if (!in.ViewOptions.contains(V::voDontGrayHeaderFooterInLayout)) m.include(M::vopGrayHeaderFooter);
  if (!in.ViewOptions.contains(V::voHideSelection)) m.include(M::vopShowSelection);
  // voHideSelectionNonFocussed takes back the selection included above, unless the focus mode is
  // requested.
  if (in.ViewOptions.contains(V::voHideSelectionNonFocussed) && !dm.contains(D::voDrawFocusOptional))
    m.exclude(M::vopShowSelection);
  if (in.ViewOptions.contains(V::voDrawHeaderFooterLines)) m.include(M::vopShowSpecialTextAreas);
  if (in.ViewOptions.contains(V::voShowGridlines)) m.include(M::vopShowGridlines);
  if (in.TableRowIndicator) m.include(M::vopShowTableRowIndicator);
  if (!in.ViewOptions.contains(V::voDisableHotStyles)) m.include(M::vopShowHotStyles);
  const int layout = static_cast<int>(in.LayoutMode);
  // Numeric layout bands: up to 2 gives no frame, page background or header and footer; 3 and 4
  // give no frame or header and footer; from 5 up the frame is printed.
  if (layout <= 2) {
    m.exclude(M::vopPrintPageFrame);
    m.include(M::vopNoPageBackground);
    m.include(M::vopNoHeaderFooter);
  } else if (layout <= 4) {
    m.exclude(M::vopPrintPageFrame);
    m.include(M::vopNoHeaderFooter);
  } else {
    m.include(M::vopPrintPageFrame);
  }
  // voDontPaintPageFrame removes the frame in any band unless the page shade is on.
  if (in.ViewOptions.contains(V::voDontPaintPageFrame) && !in.ViewOptionsEx.contains(VX::voPaintPageShade))
    m.exclude(M::vopPrintPageFrame);
  if (in.ViewOptionsEx.contains(VX::voDontClearPageBackground)) m.include(M::vopNoPageBackground);
  if (dm.contains(D::voDrawFocusOptional)) m.include(M::vopShowFocusOptional);
  if (in.ViewOptions.contains(V::voDrawPageMarginLines)) m.include(M::vopShowMargins);
  // volayLayout hides headers and footers whatever its band chose.
  if (in.LayoutMode == TVoLayoutMode::volayLayout) m.include(M::vopNoHeaderFooter);
  return m;
}

}  // namespace folion::wp
