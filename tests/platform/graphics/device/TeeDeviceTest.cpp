/*
 * Checks that a TeeDevice passes each device call on to all its targets. The shared paint routine
 * issues every kind of call once, and a recording device reached through the tee must end with the
 * same trace as one painted directly. A second target without a font provider must still receive
 * identical text, because the advances come from the tee's provider. A tee over a trace, a Cairo
 * image and a null entry must both record and rasterise one clipped fill.
 */
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/device/TeeDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <gtest/gtest.h>

namespace gfx = folion::platform::gfx;
using gfx::Point;

namespace {

// Every kind of call once, so that a call the tee does not pass on shows as a missing line.
void paint(gfx::Device& d) {
  d.setMapMode(gfx::MapMode::anisotropic);
  d.setWindowExt({2, 2});
  d.setViewportOrg({5, 5});
  d.setGraphicsMode(gfx::GraphicsMode::advanced);
  d.setWorldTransform({1, 0, 0, -1, 0, 100});
  d.selectPen({gfx::PenStyle::dot, 0, 0x0000FF});
  d.selectBrush({gfx::BrushStyle::solid, 0x00FF00});
  d.selectFont({"Arial", -20});
  d.setTextColor(0x123456);
  d.setBkColor(0xABCDEF);
  d.setBkMode(gfx::BkMode::transparent);
  d.setROP2(gfx::Rop2::xorPen);
  // Going back to copyPen after xorPen sends both calls to the trace while the drawing that
  // follows uses the ordinary mix.
  d.setROP2(gfx::Rop2::copyPen);
  d.setPolyFillMode(gfx::PolyFillMode::winding);
  d.setMiterLimit(4);
  // This save is paired with the restore(-1) below, so the two clip rectangles affect only the
  // shapes drawn in between.
  d.save();
  d.intersectClipRect({0, 0, 150, 150});
  d.excludeClipRect({10, 10, 20, 20});
  d.fillRect({0, 0, 50, 50}, 0xFF0000);
  d.rectangle({1, 2, 30, 40});
  d.roundRect({1, 2, 30, 40}, {5, 6});
  d.ellipse({3, 4, 50, 60});
  d.arc({0, 0, 40, 40}, {40, 20}, {20, 0});
  d.chord({0, 0, 40, 40}, {40, 20}, {20, 0});
  d.pie({0, 0, 40, 40}, {40, 20}, {20, 0});
  d.moveTo({7, 7});
  d.arcTo({0, 0, 40, 40}, {40, 20}, {20, 0});
  d.lineTo({60, 60});
  const Point pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::uint32_t counts[] = {2, 2};
  d.polyline(pts);
  d.polygon(pts);
  d.polyPolygon(pts, counts);
  d.polyPolyline(pts, counts);
  d.polyBezier(pts);
  d.polylineTo(pts);
  d.polyBezierTo(std::span(pts, 3));
  d.setPixel({9, 9}, 0x00FFFF);
  d.gradientFill({0, 0, 100, 10}, 0, 0xFFFFFF, true);
  d.restore(-1);
  d.beginPath();
  d.rectangle({0, 0, 10, 10});
  d.closeFigure();
  d.endPath();
  d.strokeAndFillPath();
  d.textOut({10, 10}, u"abc");
  const std::int32_t pairs[] = {5, 1, 6, 2};
  const gfx::Rect box{0, 0, 20, 20};
  // With pdy the four values are x and y advance pairs for the two characters, and the box is
  // passed for clipping.
  d.extTextOut({10, 10}, gfx::TextOutOption::pdy | gfx::TextOutOption::clipped, &box, u"xy", pairs);
  d.setTextAlign(gfx::TextAlign::updateCP | gfx::TextAlign::baseline);
  // With updateCP the given point is ignored, so the second call must start where the first one
  // ended.
  d.textOut({0, 0}, u"cp");
  d.textOut({0, 0}, u"cp");
  std::vector<std::uint8_t> px(16, 0x80);
  d.attachOriginalImageData({"image/png", {1, 2, 3}});
  d.drawBitmap({2, 2, 8, gfx::PixelFormat::bgra32Premultiplied, px.data()}, {0, 0, 20, 20});
  gfx::ExportRecord r;
  r.code = 606;
  r.payload = "1.0";
  d.comment(gfx::encodeExportRecord(r));
  d.flush();
}

}  // namespace

TEST(TeeDevice, TargetsReceiveWhatTheTeeIsAsked) {
  gfx::FixedMetricsProvider fonts;
  gfx::RecordingDevice direct({}, &fonts);
  paint(direct);

  gfx::RecordingDevice viaTee({}, &fonts);
  gfx::RecordingDevice second;  // no provider: text still arrives with the tee's advances
  // The tee measures text with its own provider, which is how the provider-less target ends with
  // the same trace.
  gfx::TeeDevice tee({}, {&viaTee, &second}, &fonts);
  paint(tee);
  EXPECT_EQ(viaTee.text(), direct.text());
  EXPECT_EQ(second.text(), direct.text());
}

TEST(TeeDevice, RecordAndDraw) {
  gfx::DeviceOptions o;
  o.size = {20, 20};
  auto image = gfx::CairoDevice::createImage(o);
  gfx::RecordingDevice trace(o);
  gfx::TeeDevice tee(o, {&trace, image.get(), nullptr});
  tee.intersectClipRect({0, 0, 10, 20});
  tee.fillRect({0, 0, 20, 20}, gfx::rgb(255, 0, 0));
  // The image's right half stays white because the clip stops the fill at x = 10, which the two
  // pixel checks at 5 and 15 confirm.
  EXPECT_EQ(trace.text(), "CLIP 0 0 10 20\nFILLRECT 0 0 20 20 #ff0000\n");
  EXPECT_EQ(image->pixelAt(5, 5), gfx::rgb(255, 0, 0));
  EXPECT_EQ(image->pixelAt(15, 5), 0xFFFFFFu);
}
