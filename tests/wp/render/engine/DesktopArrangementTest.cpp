/*
 * Checks how the editing engine arranges pages on its desktop. InitializePaintPagesFrom builds
 * paint pages from page geometries, host pages and padding. ReorderPaintPages then places them in
 * pixels according to layout mode, zoom, auto-zoom, column count and window size. The fixture
 * fixes the screen resolution at 96 ppi, because every pixel value below depends on it, and
 * restores the old value afterwards. Results are compared as strings of rectangles.
 */
#include "wp/render/engine/EngineEdit.h"
#include "wp/render/engine/EngineUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp {
namespace {

using L = TVoLayoutMode;
using AZ = TVoAutoZoom;

// Letter pages with one-inch margins whose text ends 500 pixels (96 ppi) below the paper top.
std::vector<TVoPageGeometry> letterPages(int n, int widthTw = 12240) {
  // At 96 ppi, 12240 × 15840 twips is 816 × 1056 pixels (1440 twips per inch), and each 1440-twip
  // margin is 96 pixels.
  TVoPageGeometry g;
  g.WidthTw = widthTw;
  g.HeightTw = 15840;
  g.MarginLeftTw = g.MarginTopTw = g.MarginRightTw = g.MarginBottomTw = 1440;
  g.LastPrintedYPos = 500;
  g.YPixelsPerInch = 96;
  return std::vector<TVoPageGeometry>(static_cast<std::size_t>(n), g);
}

// Joins (Left,Top,Right,Bottom) of every paint page in order, so one string checks both position
// and order.
std::string rects(const TVoRTFEngineEdit& e) {
  std::string out;
  for (const auto& p : e._PaintPages)
    out += "(" + std::to_string(p.Left) + "," + std::to_string(p.Top) + "," + std::to_string(p.Right) + "," +
           std::to_string(p.Bottom) + ")";
  return out;
}

class DesktopArrangement : public ::testing::Test {
protected:
  void SetUp() override {
    // The resolution is process-wide, so the previous value is kept and given back in TearDown.
    FOldPpi = TVoScreenResolution::Get();
    TVoScreenResolution::Set(96);
  }
  void TearDown() override { TVoScreenResolution::Set(FOldPpi); }
  std::int32_t FOldPpi = 96;
};

TEST_F(DesktopArrangement, LayoutModesPlacePagesAsTheirTableSays) {
  struct Case {
    const char* name;
    L mode;
    int window;
    std::string want;
  };
  // Offsets and gaps are 144 twips = 10 pixels; paper 816 × 1056 with 96-pixel margins.
  const Case cases[] = {
      {"normal: text area only, directly below", L::volayNormal, 0, "(10,0,634,404)(10,404,634,808)"},
      {"manual breaks: one pixel between", L::volayShowManualPageBreaks, 0, "(10,10,634,414)(10,415,634,819)"},
      {"page gap: text width, text height, gap", L::volayPageGap, 0, "(10,10,634,510)(10,520,634,1020)"},
      {"extended gap: full width, no y margins", L::volayExtendedPageGap, 0, "(10,10,826,414)(10,424,826,828)"},
      {"shrunken: paper height less margins", L::volayShrunkenLayout, 2000, "(10,10,826,874)(10,884,826,1748)"},
      {"layout: one column of full pages", L::volayLayout, 2000, "(10,10,826,1066)(10,1076,826,2132)"},
  };
  // For example, normal mode keeps 816 − 2·96 = 624 pixels of width, from 10 to 634. It keeps 500
  // − 96 = 404 pixels of height, the text below the top margin, and the next page starts right at
  // 404.
  for (const Case& c : cases) {
    TVoRTFEngineEdit e;
    e.FLayoutMode = c.mode;
    e.FWindowWidth = c.window;
    // Even with two columns set, every mode here stacks the two pages in one column.
    e.FPageColumns = 2;
    e.InitializePaintPagesFrom(letterPages(2));
    e.ReorderPaintPages();
    EXPECT_EQ(rects(e), c.want) << c.name;
  }
}

// At 200 % the hidden 96-pixel margins become offsets of −192. LastPrintedYPos doubles from 404 to
// 808.
TEST_F(DesktopArrangement, HiddenMarginsShiftTheContent) {
  TVoRTFEngineEdit e;
  e.FLayoutMode = L::volayNormal;
  e.SetZooming(200);
  e.InitializePaintPagesFrom(letterPages(1));
  e.ReorderPaintPages();
  const auto& p = e._PaintPages.at(0);
  EXPECT_EQ(p.RTFXOff, -192);
  EXPECT_EQ(p.RTFYOff, -192);
  EXPECT_TRUE(p.Modes.contains(TVoPaintPageMode::voNoXMargins));
  EXPECT_TRUE(p.Modes.contains(TVoPaintPageMode::voUseTextHeight));
  EXPECT_EQ(p.LastPrintedYPos, 808);
  // A point at the top-left of the text area lies at the page's left edge on the window.
  const auto pt = e.PageToWindow(p, 96, 96, 96, 96);
  EXPECT_EQ(pt.x, p.Left);
  EXPECT_EQ(pt.y, p.Top);
  // Window offset (20,40) at zoom 2 is (10,20) page pixels, plus the 96-pixel margins, giving
  // (106,116).
  const TVoDesktopHit hit = e.WindowToPage({p.Left + 20, p.Top + 40}, 96, 96);
  EXPECT_EQ(hit.PaintPageNr, 0);
  EXPECT_EQ(hit.X, 106);
  EXPECT_EQ(hit.Y, 116);
  // A point outside every page gives page number −1.
  EXPECT_EQ(e.WindowToPage({-5, -5}, 96, 96).PaintPageNr, -1);
}

TEST_F(DesktopArrangement, AutoZoomAndEdgeCases) {
  // Full layout, two columns, 1000-pixel window, 10-pixel offsets and gaps, 800-pixel pages.
  {
    // Two 12000-twip pages are 800 pixels wide each. The width is the window minus three 10-pixel
    // offsets or gaps, divided by two pages plus one gap each: 970 / 1620.
    TVoRTFEngineEdit e;
    e.FLayoutMode = L::volayFullLayout;
    e.FAutoZoom = AZ::voAutoZoomWidth;
    e.FPageColumns = 2;
    e.FWindowWidth = 1000;
    e.FWindowHeight = 800;
    e.InitializePaintPagesFrom(letterPages(2, 12000));
    e.ReorderPaintPages();
    EXPECT_NEAR(e.FDesktopCurrentZoom, (1000.0 - 30) / (810 * 2), 1e-9);
    EXPECT_EQ(e._PaintPages[1].Top, e._PaintPages[0].Top) << "two pages share a row";
  }
  // Thumbnails in a window narrower than one thumbnail: one column, scaled to fit.
  {
    TVoRTFEngineEdit e;
    e.FLayoutMode = L::voThumbNailView;
    e.FWindowWidth = 100;
    e.FWindowHeight = 2000;
    e.InitializePaintPagesFrom(letterPages(2));
    e.ReorderPaintPages();
    // The 100-pixel window minus the 10-pixel offset, 90, over the 816-pixel page plus its
    // 10-pixel gap, 826.
    EXPECT_NEAR(e.FDesktopCurrentZoom, 90.0 / 826, 1e-9);
    EXPECT_GT(e._PaintPages[1].Top, e._PaintPages[0].Bottom);
  }
  // Zoom 0 is stored as 1 %, never 0.
  {
    TVoRTFEngineEdit e;
    int changes = 0;
    e.OnChangeZooming = [&](TVoRTFEngineBasis&) { ++changes; };
    // Zoom 0 is stored as 1 %. OnChangeZooming fires only when the zoom actually changes.
    e.SetZooming(0);
    EXPECT_EQ(e.FZooming, 1);
    e.InitializePaintPagesFrom(letterPages(1));
    e.ReorderPaintPages();
    EXPECT_DOUBLE_EQ(e.FDesktopCurrentZoom, 0.01);
    EXPECT_EQ(changes, 1);
    e.ReorderPaintPages();
    EXPECT_EQ(changes, 1) << "same zoom: no second notification";
  }
  // Dual-page view starts on the right unless told otherwise.
  {
    TVoRTFEngineEdit e;
    e.FLayoutMode = L::voDualPageView;
    // 1662 = 10 + 816 + 10 + 816 + 10, so two full pages fit at zoom 1. The first page sits alone
    // in the right-hand slot.
    e.FWindowWidth = 1662;
    e.InitializePaintPagesFrom(letterPages(3));
    e.ReorderPaintPages();
    EXPECT_NEAR(e.FDesktopCurrentZoom, 1.0, 1e-9);
    EXPECT_EQ(rects(e), "(836,10,1652,1066)(10,1076,826,2132)(836,1076,1652,2132)");
  }
}

TEST_F(DesktopArrangement, RowsFillAsPagesFitAndAreCentred) {
  struct Case {
    bool centre;
    std::string want;
  };
  // Two pages fit in 1800 pixels, since 10 + 816 + 10 + 816 = 1652, but three do not. Centring
  // shifts the pair by (1800 − 1642) / 2 = 79 and the single page by (1800 − 816) / 2 = 492.
  const Case cases[] = {
      {false, "(10,10,826,1066)(836,10,1652,1066)(10,1076,826,2132)"},
      {true, "(79,10,895,1066)(905,10,1721,1066)(492,1076,1308,2132)"},
  };
  for (const Case& c : cases) {
    TVoRTFEngineEdit e;
    e.FLayoutMode = L::volayLayout;
    e.FAutoZoom = AZ::voAutoZoomAsManyAsPossibleInRow;
    e.FWindowWidth = 1800;
    if (c.centre) e.FViewOptions.include(TVoViewOption::voCenterPaintPages);
    e.InitializePaintPagesFrom(letterPages(3));
    e.ReorderPaintPages();
    EXPECT_EQ(rects(e), c.want) << c.centre;
  }
  // Horizontal tiles keep every page in one row.
  TVoRTFEngineEdit e;
  e.FLayoutMode = L::volayLayout;
  e.FAutoZoom = AZ::voAutoZoomHorizontalTiles;
  e.FWindowWidth = 900;
  e.InitializePaintPagesFrom(letterPages(3));
  e.ReorderPaintPages();
  EXPECT_EQ(e._PaintPages[2].Top, e._PaintPages[0].Top);
  // The desk ends one 10-pixel offset after the last page's right edge.
  EXPECT_EQ(e.FDeskWidth, e._PaintPages[2].Right + 10);
}

// The resulting order is: the at-position page, the before-first page, page 1, the after-page-1
// page, the before-page-2 page, page 2, then the after-last page. The every-page reference is
// attached to each body page.
TEST_F(DesktopArrangement, HostPagesGoWhereTheirRulesSay) {
  using R = TVoExternPageRule;
  int a = 0, b = 0, c = 0, d = 0, f = 0, every = 0;
  TVoRTFEngineEdit e;
  e.FExternPageRefs = {{&a, R::voepAfterLast}, {&b, R::voepBeforeFirst},   {&c, R::voepBeforePage, 2},
                       {&d, R::voepAfterPage, 1}, {&f, R::voepAtPosition, 0}, {&every, R::voepOnEveryPage}};
  e.FExternPageRefs[0].WidthTw = 2880;
  e.FExternPageRefs[0].HeightTw = 1440;
  e.InitializePaintPagesFrom(letterPages(2));
  std::string order;
  for (const auto& p : e._PaintPages) {
    const void* r = p.ExternPageRef;
    order += r == &a ? "a" : r == &b ? "b" : r == &c ? "c" : r == &d ? "d" : r == &f ? "f" : "";
    // Body pages add their number, with "*" when they carry the every-page reference.
    order += p.RTFPageNr > 0 ? std::to_string(p.RTFPageNr) + (r == &every ? "*" : "") : "";
    order += " ";
  }
  EXPECT_EQ(order, "f b 1* d c 2* a ");
  // 2880 twips at 96 ppi is 192 pixels.
  EXPECT_EQ(e._PaintPages.back().Width, 192) << "a host page may bring its own size";
}

TEST_F(DesktopArrangement, PageCountRulesAndHostHook) {
  TVoRTFEngineEdit e;
  e.PageMultiplicator = 2;
  std::vector<int> seen;
  // The hook sees each paint page with its page number and may change its colour.
  e.OnInitPage = [&](TVoRTFEngineEdit&, std::int32_t paintpagenr, std::int32_t rtfpagenr, void*&, void*&,
                     platform::gfx::ColorRef& color, std::int32_t&, std::int32_t&, std::int32_t&, std::int32_t&,
                     std::int32_t&, std::int32_t&) {
    seen.push_back(paintpagenr * 10 + rtfpagenr);
    if (rtfpagenr == 2) color = 0x00FFFF;
  };
  e.InitializePaintPagesFrom(letterPages(3));
  // The padding page has page number 0. The hook recorded 1, 12, 23 and 30, that is paint page ×
  // 10 + page number. Page 2 is paint page 1, which gets the colour.
  ASSERT_EQ(e._PaintPages.size(), 4u) << "3 pages rounded up to a multiple of 2";
  EXPECT_EQ(e._PaintPages[3].RTFPageNr, 0);
  EXPECT_EQ(e._PaintPages[1].Color, 0x00FFFFu);
  EXPECT_EQ(seen, (std::vector<int>{1, 12, 23, 30}));

  // PageMaxCount cuts the list at two pages and sets PageOverflow.
  e.PageMultiplicator = 0;
  e.PageMaxCount = 2;
  e.InitializePaintPagesFrom(letterPages(3));
  EXPECT_EQ(e._PaintPages.size(), 2u);
  EXPECT_TRUE(e.PageOverflow);

  e.PageMaxCount = 0;
  // In single-page mode, a requested page number beyond the end is clamped to the last page,
  // leaving one paint page.
  e.FSinglePageMode = true;
  e.FLastSetPageNumber = 99;
  e.InitializePaintPagesFrom(letterPages(3));
  ASSERT_EQ(e._PaintPages.size(), 1u);
  EXPECT_EQ(e._PaintPages[0].RTFPageNr, 3) << "clamped to the last page";
}

}  // namespace
}  // namespace folion::wp
