/*
 * Tests the paint engine without a printer. A fixture loads RTF into the engine's data using box
 * fonts and reformats everything. Tests then call Draw to paint a band of text and resume from the
 * offset it returns, read paragraph tops per page with ParagraphsOnPage, and call PaintDesktop to
 * paint the page desktop with a zoom, a scroll offset and page-number options. The desktop tests
 * set the static screen resolution to 96 and put the previous value back at the end.
 */
#include "wp/render/paint/EnginePaint.h"

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/engine/EngineUnits.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace folion::wp {
namespace {

namespace gfx = platform::gfx;

// An engine showing a document loaded from RTF, measured with box fonts at 96 pixels per inch.
class LoadedEngine : public ::testing::Test {
protected:
  // The font provider is set before loading, and ReformatAll runs after loading, so Draw,
  // ParagraphsOnPage and PaintDesktop see a laid-out document.
  void load(const std::string& rtf) {
    e.RTFProps().SetFontProvider(fonts);
    TQuilletBasicEnviroment registry;
    formats::registerBuiltinFormats(registry);
    platform::ReadOnlyMemoryStream in(rtf);
    formats::loadDocument(e.RTFData(), in, "RTF", u"x.rtf", registry);
    e.ReformatAll(true);
  }
  // Unlike the printer test's helper, this one counts only lines that have both "TEXT " and "
  // dx[".
  static std::string texts(const gfx::RecordingDevice& dc) {
    std::string out;
    for (const std::string& l : dc.lines()) {
      const auto dx = l.rfind(" dx[");
      if (l.find("TEXT ") == std::string::npos || dx == std::string::npos) continue;
      const auto end = l.rfind('"', dx);
      const auto start = l.rfind('"', end - 1);
      out += l.substr(start + 1, end - start - 1) + "|";
    }
    return out;
  }
  std::shared_ptr<gfx::FixedMetricsProvider> fonts = std::make_shared<gfx::FixedMetricsProvider>();
  TVoRTFEnginePaint e;
};

TEST_F(LoadedEngine, DrawStopsAtHardPageBreaksAndContinues) {
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 First\\par Second\\par\\page Third\\par}");
  ASSERT_EQ(e.BlockPageCount(e.DisplayedText()), 2);
  gfx::RecordingDevice dc;
  // Draws with an area height of 100000 at 96 dpi from offset 0 with page breaks honoured. The
  // returned value is where the next call resumes, and -1 means nothing is left.
  const std::int32_t next = e.Draw(dc, 10, 10, 100000, 96, 96, 0, true);
  EXPECT_GT(next, 0);
  EXPECT_EQ(texts(dc), "First|Second|");
  gfx::RecordingDevice dc2;
  EXPECT_EQ(e.Draw(dc2, 10, 10, 100000, 96, 96, next, true), -1);
  EXPECT_EQ(texts(dc2), "Third|");
  // Without page breaks everything flows into one area.
  gfx::RecordingDevice dc3;
  // Passing false makes the hard page break no longer stop the drawing, so all three paragraphs
  // come out in one call.
  EXPECT_EQ(e.Draw(dc3, 0, 0, 100000, 96, 96, 0, false), -1);
  EXPECT_EQ(texts(dc3), "First|Second|Third|");
}

TEST_F(LoadedEngine, ParagraphsOnPageGiveTheirFirstLineTop) {
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\margt1440\\pard\\f0\\fs24 First\\par Second\\par\\page Third\\par}");
  const auto p0 = e.ParagraphsOnPage(0);
  ASSERT_EQ(p0.size(), 2u);
  EXPECT_EQ(p0[0].Par->Text(), u"First");
  // \margt1440 puts the first line's top at 1440, so TopTw is in twips measured from the top of
  // the paper.
  EXPECT_EQ(p0[0].TopTw, 1440);
  EXPECT_GT(p0[1].TopTw, p0[0].TopTw);
  const auto p1 = e.ParagraphsOnPage(1);
  ASSERT_EQ(p1.size(), 1u);
  EXPECT_EQ(p1[0].Par->Text(), u"Third");
  // A page index past the last page gives an empty list.
  EXPECT_TRUE(e.ParagraphsOnPage(2).empty());
}

TEST_F(LoadedEngine, DrawIntoASmallAreaReturnsTheLastWholeLine) {
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 One\\par Two\\par Three\\par Four\\par}");
  gfx::RecordingDevice dc;
  const std::int32_t lineH = 40;  // fits two lines of 12 pt box text, not four
  const std::int32_t next = e.Draw(dc, 0, 0, lineH, 96, 96, 0, false);
  EXPECT_GT(next, 0);
  // The returned offset lies within the area height; resuming from it shows Four and not One, so
  // the second draw continues after the lines that were already painted.
  EXPECT_LE(next, lineH);
  gfx::RecordingDevice dc2;
  EXPECT_EQ(e.Draw(dc2, 0, 0, 100000, 96, 96, next, false), -1);
  EXPECT_NE(texts(dc2).find("Four"), std::string::npos);
  EXPECT_EQ(texts(dc2).find("One"), std::string::npos);
}

TEST_F(LoadedEngine, DesktopZoomScalesThePages) {
  const std::int32_t old = TVoScreenResolution::Get();
  TVoScreenResolution::Set(96);
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\pard\\f0\\fs24 Half size\\par}");
  e.FLayoutMode = TVoLayoutMode::volayLayout;
  // A zoom of 50 becomes 0.5. At 96 ppi, 12240 by 15840 twips is 816 by 1056 px, which halves to
  // the 408 by 528 checked below.
  e.SetZooming(50);
  gfx::RecordingDevice dc;
  e.PaintDesktop(dc, 900, 700, {});
  EXPECT_DOUBLE_EQ(e.FDesktopCurrentZoom, 0.5);
  ASSERT_EQ(e._PaintPages.size(), 1u);
  EXPECT_EQ(e._PaintPages[0].Right - e._PaintPages[0].Left, 408);
  EXPECT_NE(dc.text().find("VIEWPORTEXT 408 528"), std::string::npos) << dc.text().substr(0, 3000);
  TVoScreenResolution::Set(old);
}

TEST_F(LoadedEngine, DesktopPaintsVisiblePagesWithFrames) {
  const std::int32_t old = TVoScreenResolution::Get();
  TVoScreenResolution::Set(96);
  load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 On the desk\\par\\page Below\\par}");
  e.FLayoutMode = TVoLayoutMode::volayLayout;
  gfx::RecordingDevice dc;
  e.PaintDesktop(dc, 900, 700, {});
  ASSERT_EQ(e._PaintPages.size(), 2u);
  EXPECT_EQ(texts(dc), "On the desk|") << "the second page lies below the window";
  EXPECT_NE(dc.text().find("RECT 9 9 827 1067"), std::string::npos) << dc.text().substr(0, 2000);
  // Scrolled down: the second page is painted.
  e.F_TopOffset = e._PaintPages[1].Top;
  gfx::RecordingDevice dc2;
  e.PaintDesktop(dc2, 900, 700, {});
  EXPECT_NE(texts(dc2).find("Below"), std::string::npos);
  // Page numbers in the gap: centred under pages, "--- n" at the right in the page-gap layouts.
  e.SetViewOptions(TVoViewOptions{TVoViewOption::voShowPageNRinGap});
  e.F_TopOffset = 0;
  gfx::RecordingDevice numbered;
  e.PaintDesktop(numbered, 900, 700, {});
  EXPECT_NE(numbered.text().find("center|top \"Tahoma\" -12 #000000 \"1\""), std::string::npos) << numbered.text();
  e.FLayoutMode = TVoLayoutMode::volayPageGap;
  e.FPaintState.include(TVoPaintStateFlag::voNotReordered);
  gfx::RecordingDevice gap;
  e.PaintDesktop(gap, 900, 700, {});
  EXPECT_NE(gap.text().find("\"--- 1\""), std::string::npos);
  // Without a formatter the desktop says so instead.
  e.SetFormatter({});
  gfx::RecordingDevice dc3;
  e.PaintDesktop(dc3, 900, 700, {});
  EXPECT_NE(dc3.text().find("Please link unit"), std::string::npos);
  TVoScreenResolution::Set(old);
}

}  // namespace
}  // namespace folion::wp
