/*
 * Builds the painter's view of one laid-out page. Geometry, margins, section and form-feed state
 * are copied field by field. The page's line, print-rect and image records are referenced in place
 * through spans, and its frame records are copied into the view's vector.
 */
#include "wp/render/paint/PageViews.h"

#include "wp/layout/pages/VirtPage.h"

namespace folion::wp {

TVoPaintPageView ViewOfPage(TVoVirtPage& page) {
  TVoPaintPageView v;
  v.Page = &page;
  v.Owner = page.Owner();
  v.PageIndex = page.FRTFPageNr;
  v.Width = page.FWidth;
  v.Height = page.FHeight;
  v.WidthTw = page.FPageWidth;
  v.HeightTw = page.FPageHeight;
  v.XPixelsPerInch = page.FXPixelsPerInch;
  v.YPixelsPerInch = page.FYPixelsPerInch;
  v.MarginLeft = page.FMarginLeft;
  v.MarginTop = page.FMarginTop;
  v.MarginRight = page.FMarginRight;
  v.MarginBottom = page.FMarginBottom;
  v.MarginLeftTw = page.FPageMarginLeft;
  v.MarginTopTw = page.FPageMarginTop;
  v.MarginRightTw = page.FPageMarginRight;
  v.MarginBottomTw = page.FPageMarginBottom;
  v.LastPrintedYPos = page.FLastPrintedYPos;
  v.SectionID = page.FPageSectionID;
  v.StartedWithFF = page.FStartedWithFF;
  // The records are stored contiguously; the view spans them.
  if (page.LineCount() > 0) v.Lines = {page.Line(0), static_cast<std::size_t>(page.LineCount())};
  // Each span points into storage the page owns, so the view is usable only while the page keeps
  // those records unchanged. A zero count leaves the span empty, so FreeRect(0) or GetImageRef(0)
  // is never asked for.
  if (page.GetFreeRectCount() > 0) v.PrintRects = {page.FreeRect(0), static_cast<std::size_t>(page.GetFreeRectCount())};
  if (page.GetImageRefCount() > 0) v.Images = {page.GetImageRef(0), static_cast<std::size_t>(page.GetImageRefCount())};
  for (std::int32_t i = 0; i < page.RTFDataCount(); ++i) v.Frames.push_back(*page.GetRTFData(i));
  return v;
}

}  // namespace folion::wp
