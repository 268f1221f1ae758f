/*
 * Table test of BoundsDevice, which tracks the device-pixel box of everything drawn on it. Pen
 * width, clipping, the surface edge, text cells from fixed font metrics and the mapping mode all
 * shape the box, and drawing nothing yields no bounds. It also forwards each call to its target
 * devices, which is checked against a RecordingDevice trace.
 */
#include "platform/graphics/device/BoundsDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"

#include <gtest/gtest.h>

#include <functional>

namespace gfx = folion::platform::gfx;
using gfx::Rect;

TEST(BoundsDevice, InkBoundsTable) {
  struct Case {
    const char* name;
    std::function<void(gfx::Device&)> draw;
    std::optional<Rect> bounds;
  } cases[] = {
      {"nothing", [](gfx::Device&) {}, std::nullopt},
      {"fill", [](gfx::Device& d) { d.fillRect({10, 10, 20, 20}, 0); }, Rect{10, 10, 20, 20}},
      {"thin outline stays inside", [](gfx::Device& d) { d.rectangle({10, 10, 20, 20}); }, Rect{10, 10, 20, 20}},
      {"wide pen sticks out",
       [](gfx::Device& d) {
         // A 4-wide pen centred on the edges adds 2 on each side: 10 - 2 = 8 and 20 + 2 = 22.
         d.selectPen({gfx::PenStyle::solid, 4, 0});
         d.rectangle({10, 10, 20, 20});
       },
       Rect{8, 8, 22, 22}},
      {"horizontal line covers a row",
       [](gfx::Device& d) {
         // A horizontal line covers one pixel row, so the box runs from y 5 up to 6 exclusive.
         d.moveTo({0, 5});
         d.lineTo({10, 5});
       },
       Rect{0, 5, 10, 6}},
      {"clipped away", [](gfx::Device& d) {
         d.intersectClipRect({0, 0, 5, 5});
         d.fillRect({10, 10, 20, 20}, 0);
       }, std::nullopt},
      {"cut by the surface", [](gfx::Device& d) { d.fillRect({-10, -10, 20, 20}, 0); }, Rect{0, 0, 20, 20}},
      {"text cell",
       [](gfx::Device& d) {
         d.selectFont({"Arial", -20});
         // Three characters in a 20-high cell starting at x 10 end at x 40. FixedMetricsProvider
         // therefore gives each character 10 units at this size.
         d.textOut({10, 10}, u"abc");
       },
       Rect{10, 10, 40, 30}},
      {"filled path",
       [](gfx::Device& d) {
         d.selectPen({gfx::PenStyle::null});
         d.beginPath();
         d.ellipse({30, 30, 50, 40});
         d.endPath();
         d.fillPath();
       },
       Rect{30, 30, 50, 40}},
      {"mapped to device pixels",
       [](gfx::Device& d) {
         d.setMapMode(gfx::MapMode::twips);  // y up: the page's top edge is at y = 0
         // At 1440 twips per inch and the 96 pixels per inch the expected box implies, x
         // 1440..2880 becomes 96..192. With y flipped to point down, y -1440..-720 becomes 96..48,
         // which gives the box 48 to 96.
         d.fillRect({1440, -1440, 2880, -720}, 0);
       },
       Rect{96, 48, 192, 96}},
  };
  gfx::FixedMetricsProvider fonts;
  for (const Case& c : cases) {
    gfx::DeviceOptions o;
    o.size = {400, 400};
    gfx::BoundsDevice d(o, &fonts);
    c.draw(d);
    EXPECT_EQ(d.inkBounds(), c.bounds) << c.name;
  }
}

// Bounds while drawing: the bounds device passes what it measures on to its targets.
TEST(BoundsDevice, PassesDrawingOnToItsTargets) {
  gfx::FixedMetricsProvider fonts;
  gfx::RecordingDevice trace({}, &fonts);
  gfx::BoundsDevice bounds({}, &fonts, {&trace});
  bounds.save();
  bounds.gradientFill({0, 0, 10, 4}, 0, 0xFFFFFF, false);
  bounds.moveTo({0, 20});
  bounds.lineTo({30, 20});
  bounds.restore();
  // The box is the union of the gradient, 0..10 by 0..4, and the line's row, 0..30 by 20..21. The
  // trace shows every call, save and restore included, reaching the target in order.
  EXPECT_EQ(bounds.inkBounds(), (Rect{0, 0, 30, 21}));
  EXPECT_EQ(trace.text(),
            "SAVE 1\n  GRADIENT 0 0 10 4 #000000 #ffffff h\n  MOVE 0 20\n  LINE 0 20 30 20\nRESTORE 0\n");
}
