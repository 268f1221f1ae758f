#include "PaintTestUtil.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/settings/TextHeader.h"
#include "platform/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;
using namespace painttest;
using M = TVoPaintMode;
using K = TVoPagePropertyKind;
using Rg = TVoPagePropertyRange;

bool has(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.compare(l.find_first_not_of(' ') == std::string::npos ? 0 : l.find_first_not_of(' '), prefix.size(),
                     prefix) == 0;
  });
}

// A body page with a text line, a cell, an image under and one over the text, a header, a footer
// and a footnote with the separator; each frame's block has one page with one line.
class PagePainter : public ::testing::Test {
protected:
  void SetUp() override {
    doc = &e.RTFData();
    body = &doc->SelectBody();
    header = &doc->Append(K::voIsHeader, Rg::voraOnAllPages);
    footer = &doc->Append(K::voIsFooter, Rg::voraOnAllPages);
    footnote = &doc->Append(K::voIsFootnote, Rg::voraNamed, u"FOOT_1");
    FakePage page;
    page.lines = {lineAt(96, 300, lf::CellRecord), lineAt(96, 100)};
    page.rects.push_back({96, 96, 624, 0, 864, 864, 0, 0, 0, 0, 0});
    TVoVirtPageImage under, over;
    under.x = 10, under.y = 20, under.w = 1, under.h = 5;
    under.Mode = {TVoVirtPageImageMode::voImageUnderPage};
    over.x = 30, over.y = 40, over.w = 2, over.h = 5;
    page.images = {under, over};
    page.frames = {frameAt(*footnote, 96, 900, 1000, FrameFlagSeparator), frameAt(*footer, 96, 1000),
                   frameAt(*header, 96, 48)};
    e.pages[body] = {page};
    for (TVoRTFDataBlock* b : {header, footer, footnote}) {
      FakePage p;
      p.lines = {lineAt(0, 2)};
      e.pages[b] = {p};
    }
    e.SetLinePainter(&painter);
    e.SetFormatter([](TVoRTFEngineBasis&, TVoRTFDataBlock&, bool) {});
  }

  TVoPaintPageView bodyView() { return *e.BlockPageView(*body, 0); }

  bool paint(gfx::Device& dc, TVoPaintModes modes) {
    const TVoPaintPageView v = bodyView();
    return e.PaintRTFPage(-1, 0, 0, 0, 0, dc, modes, dc.dpiX(), dc.dpiY(), -1, -1, {}, &v);
  }

  FakePagesEngine e;
  LogPainter painter;
  TVoRTFDataCollectionBase* doc = nullptr;
  TVoRTFDataBlock *body = nullptr, *header = nullptr, *footer = nullptr, *footnote = nullptr;
};

TEST_F(PagePainter, StagesRunInOrderAndFramesLieWhereThePageSays) {
  gfx::RecordingDevice dc;
  ASSERT_TRUE(paint(dc, {M::vopInPaintForLumo}));
  EXPECT_EQ(painter.log, (std::vector<std::string>{
                             "line header 96,50",        // frames behind the body
                             "image 10,20 w=1",          // images under the text
                             "cellbg body 96,300",       // cell shading under all text
                             "line body 96,100",         // text
                             "cellborders body 96,300",  // borders after all text
                             "image 30,40 w=2",          // images over the text
                             "line footer 96,1002",      // footers and footnotes of z-order 0
                             "line footnote 96,902",     // frames with a z-order
                             "endpage",
                         }));
  const auto& t = dc.lines();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front().rfind("CMT 606", 0), 0u) << "the page starts with its record";
  // The separator: a line ppi/30 above the first footnote, from its left to its right edge.
  EXPECT_TRUE(has(t, "LINE 96 897 720 897")) << dc.text();
  EXPECT_EQ(e.FInPaintRTFPage, 0);
  EXPECT_EQ(dc.saveLevel(), 0);
}

TEST_F(PagePainter, TwoPassModePaintsImagesFirstAndKeepsTextOffThem) {
  gfx::RecordingDevice dc;
  paint(dc, {M::vopPaintAllParBackground});
  ASSERT_GE(painter.log.size(), 3u);
  EXPECT_EQ(painter.log[0], "image 10,20 w=1");
  EXPECT_EQ(painter.log[1], "image 30,40 w=2");
  EXPECT_EQ(std::count_if(painter.log.begin(), painter.log.end(),
                          [](const std::string& s) { return s.rfind("image", 0) == 0; }),
            2)
      << "each image once";
  EXPECT_TRUE(has(dc.lines(), "CLIP 0 0 816 1056 rects=")) << dc.text();
}

TEST_F(PagePainter, HeaderFooterAndFootnotesFollowThePaintModes) {
  gfx::RecordingDevice dc;
  paint(dc, {M::vopNoHeaderFooter});
  EXPECT_EQ(std::count_if(painter.log.begin(), painter.log.end(),
                          [](const std::string& s) { return s.rfind("line", 0) == 0; }),
            1);
  painter.log.clear();
  e._FootNoteLineHeight = -1;
  gfx::RecordingDevice dc2;
  paint(dc2, {M::vopGrayAll, M::vopNoImages});
  EXPECT_FALSE(has(dc2.lines(), "LINE 96 897")) << "a negative line height: no separator";
  EXPECT_FALSE(has(painter.log, "image"));
  EXPECT_TRUE(has(painter.log, "line footer 96,1002 gray"));
  // A frame whose block left the document is not painted.
  painter.log.clear();
  TVoRTFDataBlock* gone = footer;
  e.pages.erase(footer);
  doc->DeleteRTFData(gone);
  gfx::RecordingDevice dc3;
  paint(dc3, {});
  EXPECT_FALSE(has(painter.log, "line footer"));
}

TEST_F(PagePainter, PaperIsFilledUnlessWhiteForThePdfEngine) {
  struct Case {
    TVoPaintModes modes;
    gfx::ColorRef paper;
    bool filled;
  };
  const Case cases[] = {
      {{M::vopInPaintForLumo}, 0xFFFFFF, false},
      {{M::vopInPaintForLumo}, 0x00FFFF, true},
      {{M::vopWhiteIsTransparent}, 0xFF000005, false},
      {{}, 0xFFFFFF, true},
      {{M::vopNoPageBackground}, 0x00FFFF, false},
  };
  for (const Case& c : cases) {
    e.FPaperColor = c.paper;
    gfx::RecordingDevice dc;
    paint(dc, c.modes);
    EXPECT_EQ(has(dc.lines(), "FILLRECT 0 0 816 1056"), c.filled) << c.paper << "\n" << dc.text();
  }
}

TEST_F(PagePainter, PageIsMappedToTheDestinationResolution) {
  gfx::DeviceOptions o;
  o.dpiX = o.dpiY = 72;
  gfx::RecordingDevice dc(o);
  paint(dc, {M::vopInPaintForLumo});
  const auto& t = dc.lines();
  EXPECT_TRUE(has(t, "FILLRECT") == false);
  EXPECT_TRUE(has(t, "MAPMODE anisotropic"));
  EXPECT_TRUE(has(t, "WINDOWEXT 816 1056"));
  EXPECT_TRUE(has(t, "VIEWPORTEXT 612 792")) << dc.text();
  EXPECT_DOUBLE_EQ(e.FCurrentStretchValue, 0.75);
  // No resolution given: the device's, through its current mapping (here two units a pixel).
  gfx::RecordingDevice mapped;
  mapped.setMapMode(gfx::MapMode::anisotropic);
  mapped.setWindowExt({2, 2});
  mapped.setViewportExt({1, 1});
  const TVoPaintPageView v = bodyView();
  e.PaintRTFPage(-1, 0, 0, 0, 0, mapped, {}, 0, 0, -1, -1, {}, &v);
  EXPECT_TRUE(has(mapped.lines(), "VIEWPORTEXT 1632 2112")) << mapped.text();
}

TEST_F(PagePainter, WatermarkHookOnlyForDesktopListPages) {
  int calls = 0;
  gfx::Rect seen;
  e.OnPaintWatermark = [&](TVoRTFEnginePaint&, gfx::Device&, const gfx::Rect& r, std::int32_t, std::int32_t rtfpage,
                           void*, std::int32_t, std::int32_t, double, TVoPaintModes) {
    ++calls;
    seen = r;
    EXPECT_EQ(rtfpage, 1);
  };
  gfx::RecordingDevice dc;
  paint(dc, {});
  EXPECT_EQ(calls, 0) << "a page passed directly";
  e.FLayoutMode = TVoLayoutMode::volayLayout;
  e.InitializePaintPages();
  e.ReorderPaintPages();
  ASSERT_EQ(e._PaintPages.size(), 1u);
  EXPECT_TRUE(e.PaintRTFPage(0, 5, 5, 0, 0, dc, {}, 96, 96, -1, -1, {}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, (gfx::Rect{5, 5, 821, 1061}));
  e.PaintRTFPage(0, 5, 5, 0, 0, dc, {M::vopNoWatermarks}, 96, 96, -1, -1, {});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.PaintRTFPage(7, 0, 0, 0, 0, dc, {}, 96, 96, -1, -1, {})) << "index outside the list";
  // A hook that rebuilds the desktop list while the page is painted leaves the page intact.
  e.OnPaintWatermark = [&](TVoRTFEnginePaint&, gfx::Device&, const gfx::Rect&, std::int32_t, std::int32_t, void*,
                           std::int32_t, std::int32_t, double, TVoPaintModes) {
    e._PaintPages.clear();
    e._PaintPages.shrink_to_fit();
  };
  painter.log.clear();
  EXPECT_TRUE(e.PaintRTFPage(0, 5, 5, 0, 0, dc, {}, 96, 96, -1, -1, {}));
  EXPECT_TRUE(has(painter.log, "line body 96,100"));
}

TEST_F(PagePainter, HeaderImagesShownWithTheHeaderOnlyWhenAsked) {
  TVoVirtPageImage logo;
  logo.x = 5, logo.y = 6, logo.w = 3, logo.h = 3;
  e.pages[header][0].images = {logo};
  gfx::RecordingDevice dc;
  paint(dc, {});
  EXPECT_FALSE(has(painter.log, "image 5,6 w=3"));
  painter.log.clear();
  e.FViewOptionsEx.include(TVoViewOptionEx::voShowImagesLinkedByHeader);
  gfx::RecordingDevice dc2;
  paint(dc2, {});
  EXPECT_TRUE(has(painter.log, "image 5,6 w=3")) << "a header's images lie at their own page position";
}

TEST_F(PagePainter, SectionPageBorderFollowsItsFrameBits) {
  struct Case {
    TVoPageFrame frame;
    const char* want;  // a line of the trace, or "" for no border
  };
  // Sides 0.6 cm (23 pixels) inside the paper; the top starts below the header (48 + 40) and
  // the bottom ends at the footer (1000) unless the header and footer bits say otherwise.
  const Case cases[] = {
      {{vopag_Enabled, vopag_Top, vopag_Bottom, vopag_Left, vopag_Right}, "RECT 23 88 793 1000"},
      {{vopag_Enabled, vopag_Header, vopag_Footer, vopag_Top, vopag_Bottom, vopag_Left, vopag_Right},
       "RECT 23 23 793 1033"},
      {{vopag_Enabled, vopag_Top}, "LINE 23 88 793 88"},
      {{vopag_Top, vopag_Left}, ""},
  };
  for (const Case& c : cases) {
    doc->Header().FPageFrame = c.frame;
    gfx::RecordingDevice dc;
    paint(dc, {});
    if (*c.want) {
      EXPECT_TRUE(has(dc.lines(), c.want)) << c.want << "\n" << dc.text();
      EXPECT_TRUE(has(dc.lines(), "PEN solid 2 #000000"));
    } else {
      EXPECT_FALSE(has(dc.lines(), "PEN solid 2"));
    }
  }
}

TEST_F(PagePainter, GridAndPageBreakLineOnlyWhereAsked) {
  gfx::RecordingDevice dc;
  paint(dc, {M::vopPaintHGrid});
  EXPECT_TRUE(has(dc.lines(), "LINE 0 38 816 38")) << "1 cm at 96 pixels per inch";
  gfx::RecordingDevice blocks;
  paint(blocks, {M::vopPaintHGrid, M::vopTextAsBlocks});
  EXPECT_FALSE(has(blocks.lines(), "LINE 0 38 816 38"));
  // Layout 2 on the desktop: a dotted blue line above the top margin of every page but the first.
  e.FLayoutMode = TVoLayoutMode::volayShowManualPageBreaks;
  e.pages[body].push_back(e.pages[body][0]);
  e.InitializePaintPages();
  e.ReorderPaintPages();
  ASSERT_EQ(e._PaintPages.size(), 2u);
  gfx::RecordingDevice first, second;
  const TVoPaintModes desk{M::vopInPaintDesktop};
  e.PaintRTFPage(0, 0, 0, 0, 0, first, desk, 96, 96, -1, -1, e._PaintPages[0].Modes);
  e.PaintRTFPage(1, 0, 0, 0, 0, second, desk, 96, 96, -1, -1, e._PaintPages[1].Modes);
  EXPECT_FALSE(has(first.lines(), "PEN dot 0 #0000ff"));
  EXPECT_TRUE(has(second.lines(), "PEN dot 0 #0000ff")) << second.text();
  EXPECT_TRUE(has(second.lines(), "LINE 0 95 816 95"));
}

TEST_F(PagePainter, StateIsRestoredWhenAHookRaises) {
  e.OnCustomLinePaintBefore = [](TVoRTFEnginePaint&, const TVoVirtPageImageLineRef&, std::int32_t, std::int32_t,
                                 bool) { throw std::runtime_error("host"); };
  gfx::RecordingDevice dc;
  EXPECT_THROW(paint(dc, {M::vopInPaintForLumo}), std::runtime_error);
  EXPECT_EQ(e.FInPaintRTFPage, 0);
  EXPECT_FALSE(e.FPaintState.contains(TVoPaintStateFlag::voLocked));
  EXPECT_EQ(dc.saveLevel(), 0);
  EXPECT_TRUE(e._CurrentPaintMode.empty());
  // Black text is for the page painted, not for what is painted later.
  e.OnCustomLinePaintBefore = nullptr;
  gfx::RecordingDevice dc2;
  paint(dc2, {M::vopAllFontsAreBlack});
  EXPECT_FALSE(e.RTFProps().FAllColorsAreBlack);
}


// A line painter that saves or restores without a match, as a broken painter path or a host's
// hook would.
class UnbalancedPainter final : public IVoPageLinePainter {
public:
  explicit UnbalancedPainter(int opened) : FOpened(opened) {}
  void PaintLine(const TVoLinePaintContext& c, const TVoVirtPageImageLineRef&) override {
    if (c.Block.Kind() != K::voIsBody) return;
    for (int i = 0; i < FOpened; ++i) c.Canvas.save();
    if (FOpened < 0) c.Canvas.restore(FOpened);
  }
  void PaintCellBackground(const TVoLinePaintContext&, const TVoVirtPageImageLineRef&) override {}
  void PaintCellBorders(const TVoLinePaintContext&, const TVoVirtPageImageLineRef&) override {}
  void PaintImage(const TVoLinePaintContext&, const TVoVirtPageImage&, std::int32_t, std::int32_t) override {}

private:
  int FOpened;
};

// Without the check a page that left levels open was closed silently by the page's own restore,
// and one that restored too many took the caller's level with it unnoticed.
TEST_F(PagePainter, UnbalancedSaveLevelIsAnErrorAndThePageIsPutBack) {
  struct Case {
    const char* name;
    int opened;
    bool noSaveDC;
    const char* error;
  };
  const Case cases[] = {
      {"balanced", 0, false, nullptr},
      {"two left open", 2, false, "unbalanced save level 2 at end of page 1"},
      {"one left open without the page's save", 1, true, "unbalanced save level 1 at end of page 1"},
      {"one restored too many", -1, false, "unbalanced save level -1 at end of page 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnbalancedPainter unbalanced(c.opened);
    e.SetLinePainter(&unbalanced);
    e.PaintErrors.clear();
    gfx::RecordingDevice dc;
    ASSERT_EQ(dc.save(), 1);  // the caller's own level
    TVoPaintModes modes{M::vopInPaintForLumo};
    if (c.noSaveDC) modes.include(M::vopNoSaveDC);
    ASSERT_TRUE(paint(dc, modes));
    if (c.error) {
      EXPECT_EQ(e.PaintErrors, std::vector<std::string>{c.error});
    } else {
      EXPECT_TRUE(e.PaintErrors.empty());
    }
    // Levels left open are closed; the caller's level stays.
    EXPECT_EQ(dc.saveLevel(), 1);
  }
}

}  // namespace
}  // namespace folion::wp
