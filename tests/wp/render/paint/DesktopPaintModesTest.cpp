/*
 * Tests how PaintDesktopPrepareExView turns a desktop paint input (layout mode, view options and
 * desktop modes) into a set of paint modes. One table checks, for each layout, whether header and
 * footer, the page frame and the page background are kept. A second test changes one input step by
 * step, so each later check builds on the options set before it.
 */
#include "wp/render/paint/PaintDesktopModes.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

using M = TVoPaintMode;
using L = TVoLayoutMode;

TEST(DesktopPaintModes, LayoutDecidesHeaderFooterFrameAndBackground) {
  struct Case {
    L layout;
    bool headerFooter, pageFrame, background;
  };
  const Case cases[] = {
      {L::volayNormal, false, false, false},        {L::volayPageGap, false, false, true},
      {L::volayShrunkenLayout, true, true, true},   {L::volayLayout, false, true, true},
      {L::volayFullLayout, true, true, true},       {L::voDualPageView, true, true, true},
      {L::voThumbNailView, true, true, true},
  };
  for (const Case& c : cases) {
    TVoDesktopPaintInput in;
    in.LayoutMode = c.layout;
    const TVoPaintModes m = PaintDesktopPrepareExView(in);
    EXPECT_EQ(!m.contains(M::vopNoHeaderFooter), c.headerFooter) << static_cast<int>(c.layout);
    EXPECT_EQ(m.contains(M::vopPrintPageFrame), c.pageFrame) << static_cast<int>(c.layout);
    EXPECT_EQ(!m.contains(M::vopNoPageBackground), c.background) << static_cast<int>(c.layout);
  }
}

TEST(DesktopPaintModes, OptionsMapToModes) {
  TVoDesktopPaintInput in;
  // A default input greys header and footer, shows the selection and shows hot styles.
  TVoPaintModes m = PaintDesktopPrepareExView(in);
  EXPECT_TRUE(m.contains(M::vopGrayHeaderFooter));
  EXPECT_TRUE(m.contains(M::vopShowSelection));
  EXPECT_TRUE(m.contains(M::vopShowHotStyles));
  in.ViewOptions = {TVoViewOption::voDontGrayHeaderFooterInLayout, TVoViewOption::voHideSelectionNonFocussed,
                    TVoViewOption::voDontPaintPageFrame, TVoViewOption::voDrawPageMarginLines};
  in.DesktopModes = {TVoPaintDesktopMode::voDontUseDoubleBuffer, TVoPaintDesktopMode::voDontPaintPageBackground};
  m = PaintDesktopPrepareExView(in);
  EXPECT_FALSE(m.contains(M::vopGrayHeaderFooter));
  // The input is not focused by default, so voHideSelectionNonFocussed removes the selection.
  EXPECT_FALSE(m.contains(M::vopShowSelection)) << "not focused";
  EXPECT_FALSE(m.contains(M::vopPrintPageFrame));
  EXPECT_TRUE(m.contains(M::vopShowMargins));
  EXPECT_TRUE(m.contains(M::vopPaintAllParBackground));
  // The earlier options stay set: the page shade brings the frame back despite
  // voDontPaintPageFrame, and voDrawFocusOptional brings back the selection along with
  // vopShowFocusOptional.
  in.ViewOptionsEx = {TVoViewOptionEx::voPaintPageShade};
  in.DesktopModes.include(TVoPaintDesktopMode::voDrawFocusOptional);
  m = PaintDesktopPrepareExView(in);
  EXPECT_TRUE(m.contains(M::vopPrintPageFrame)) << "the shade keeps the frame";
  EXPECT_TRUE(m.contains(M::vopShowSelection));
  EXPECT_TRUE(m.contains(M::vopShowFocusOptional));
}

}  // namespace
}  // namespace folion::wp
