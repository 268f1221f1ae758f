// Mapping, world transform, clip and save-level arithmetic of the device state machine, on the
// recording backend.
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace gfx = folion::platform::gfx;
using gfx::GraphicsMode;
using gfx::MapMode;
using gfx::Point;
using gfx::Rect;
using gfx::RecordingDevice;
using gfx::Size;
using gfx::XForm;

namespace {

// Gives the device a bounded surface; a default-constructed RecordingDevice has no size, so its
// clip box without a clip is empty.
gfx::DeviceOptions sized(std::int32_t w, std::int32_t h) {
  gfx::DeviceOptions o;
  o.size = {w, h};
  return o;
}

}  // namespace

TEST(DeviceMapping, LogicalToDeviceTable) {
  struct Case {
    const char* name;
    std::function<void(gfx::Device&)> setup;
    Point logical;
    Point device;
  } cases[] = {
      {"text mode is identity", [](gfx::Device&) {}, {10, 20}, {10, 20}},
      {"anisotropic origins and extents",
       [](gfx::Device& d) {
         // Worked: x = (600 − 100)·500/1000 = 250 and y = (300 − 100)·250/1000 = 50.
         d.setMapMode(MapMode::anisotropic);
         d.setWindowOrg({100, 100});
         d.setWindowExt({1000, 1000});
         d.setViewportExt({500, 250});
       },
       {600, 300}, {250, 50}},
      {"twips page with y flipped by the viewport",
       [](gfx::Device& d) {
         // x = 1440·96/1440 = 96; y = 1000 + 1440·(−96)/1440 = 904.
         d.setMapMode(MapMode::anisotropic);
         d.setWindowExt({1440, 1440});
         d.setViewportExt({96, -96});
         d.setViewportOrg({0, 1000});
       },
       {1440, 1440}, {96, 904}},
      {"lometric at 96 dpi, y up", [](gfx::Device& d) { d.setMapMode(MapMode::lometric); }, {254, -254}, {96, 96}},
      {"twips at 96 dpi", [](gfx::Device& d) { d.setMapMode(MapMode::twips); }, {1440, -720}, {96, 48}},
      {"himetric", [](gfx::Device& d) { d.setMapMode(MapMode::himetric); }, {2540, 0}, {96, 0}},
      {"upside-down world transform",
       [](gfx::Device& d) {
         // The matrix negates both axes and then translates: (−100 + 800, −50 + 600) = (700, 550).
         d.setGraphicsMode(GraphicsMode::advanced);
         d.setWorldTransform({-1, 0, 0, -1, 800, 600});
       },
       {100, 50}, {700, 550}},
      // World first, then page: (5 + 10) · 2, not 5 · 2 + 10.
      {"world before page",
       [](gfx::Device& d) {
         d.setGraphicsMode(GraphicsMode::advanced);
         d.setWorldTransform({1, 0, 0, 1, 10, 0});
         d.setMapMode(MapMode::anisotropic);
         d.setViewportExt({2, 2});
       },
       {5, 0}, {30, 0}},
      {"isotropic keeps the smaller scale",
       [](gfx::Device& d) {
         // The per-axis scales would be 400/100 = 4 and 200/100 = 2; isotropic mode uses the
         // smaller one for both axes, so (50, 50) maps to (100, 100).
         d.setMapMode(MapMode::isotropic);
         d.setWindowExt({100, 100});
         d.setViewportExt({400, 200});
       },
       {50, 50}, {100, 100}},
      {"rounds half away from zero (positive)",
       [](gfx::Device& d) {
         // With a window extent of 2 and a viewport extent of 1, the scale is ½: 1 → 0.5 rounds to
         // 1 and 3 → 1.5 rounds to 2, and the negative case mirrors this.
         d.setMapMode(MapMode::anisotropic);
         d.setWindowExt({2, 2});
       },
       {1, 3}, {1, 2}},
      {"rounds half away from zero (negative)",
       [](gfx::Device& d) {
         d.setMapMode(MapMode::anisotropic);
         d.setWindowExt({2, 2});
       },
       {-1, -3}, {-1, -2}},
      {"offsets add up",
       [](gfx::Device& d) {
         // The window origin of 5 cancels the logical 5, leaving 0, and the two viewport offsets
         // add up to (100, 50).
         d.offsetWindowOrg(5, 5);
         d.offsetViewportOrg(100, 0);
         d.offsetViewportOrg(0, 50);
       },
       {5, 5}, {100, 50}},
  };
  // Every case gets a fresh device, so no setup leaks into the next case.
  for (const Case& c : cases) {
    RecordingDevice d;
    c.setup(d);
    EXPECT_EQ(d.logicalToDevice(c.logical), c.device) << c.name;
  }
}

TEST(DeviceMapping, DeviceToLogicalInvertsExactMappings) {
  RecordingDevice d;
  d.setMapMode(MapMode::anisotropic);
  d.setWindowOrg({-300, 45});
  d.setWindowExt({1440, -1440});
  d.setViewportExt({96, 96});
  d.setViewportOrg({7, 9});
  d.setGraphicsMode(GraphicsMode::advanced);
  d.setWorldTransform({0, 1, -1, 0, 15, 45});  // 90° rotation
  // Scaling by 96/1440 divides by 15, so the test uses multiples of 15. Those map to whole device
  // pixels, and the round trip back to logical units comes out exact.
  for (Point p : {Point{0, 0}, Point{1500, -3000}, Point{-15, 1440}}) {
    EXPECT_EQ(d.deviceToLogical(d.logicalToDevice(gfx::Point{p.x * 15, p.y * 15})), (Point{p.x * 15, p.y * 15}));
  }
}

TEST(DeviceMapping, IsotropicAdjustsTheStoredViewportExtent) {
  RecordingDevice d;
  d.setMapMode(MapMode::isotropic);
  d.setWindowExt({100, -100});
  // The smaller magnitude of 400/100 and 200/|−100| is 2, so the viewport becomes 200 by 200. For
  // (100, 400) the smaller is 1, giving 100 by 100.
  d.setViewportExt({400, 200});
  EXPECT_EQ(d.viewportExt(), (Size{200, 200}));  // signs are kept: x stays positive
  d.setViewportExt({100, 400});
  EXPECT_EQ(d.viewportExt(), (Size{100, 100}));
}

TEST(DeviceMapping, FixedModesIgnoreExtentsAndZeroExtentsAreRefused) {
  RecordingDevice d;
  EXPECT_TRUE(d.setWindowExt({50, 50}));  // accepted and ignored in text mode
  EXPECT_EQ(d.windowExt(), (Size{1, 1}));
  d.setMapMode(MapMode::anisotropic);
  EXPECT_FALSE(d.setWindowExt({0, 10}));
  EXPECT_FALSE(d.setViewportExt({10, 0}));
  // A refused scale leaves the stored extents unchanged, as the checks below show.
  EXPECT_FALSE(d.scaleWindowExt(1, 0, 1, 1));
  EXPECT_FALSE(d.scaleViewportExt(0, 1, 1, 1));  // scales to a zero extent
  EXPECT_EQ(d.windowExt(), (Size{1, 1}));
  EXPECT_EQ(d.viewportExt(), (Size{1, 1}));
  // This accepted scale takes the window extent from (1, 1) to (3, 1).
  EXPECT_TRUE(d.scaleWindowExt(3, 1, 1, 2));
  EXPECT_EQ(d.windowExt(), (Size{3, 1}));
  // Going back to text mode resets the extents.
  d.setMapMode(MapMode::text);
  EXPECT_EQ(d.windowExt(), (Size{1, 1}));
}

TEST(DeviceMapping, WorldTransformRules) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RecordingDevice d;
  EXPECT_FALSE(d.setWorldTransform({2, 0, 0, 2, 0, 0}));  // compatible mode
  ASSERT_TRUE(d.setGraphicsMode(GraphicsMode::advanced));
  // Determinant 1·4 − 2·2 = 0, so the matrix has no inverse and is refused, as is any matrix with
  // a NaN. The identity stays in place.
  EXPECT_FALSE(d.setWorldTransform({1, 2, 2, 4, 0, 0}));  // singular
  EXPECT_FALSE(d.setWorldTransform({nan, 0, 0, 1, 0, 0}));
  EXPECT_TRUE(d.worldTransform().isIdentity());

  ASSERT_TRUE(d.setWorldTransform({2, 0, 0, 2, 0, 0}));
  // leftMultiply makes the new translation act first, before the existing ×2 scale: (0 + 10)·2 =
  // 20.
  ASSERT_TRUE(d.modifyWorldTransform({1, 0, 0, 1, 10, 0}, gfx::WorldTransformMode::leftMultiply));
  EXPECT_EQ(d.logicalToDevice(Point{0, 0}), (Point{20, 0}));  // translation applied before the scale
  // rightMultiply applies it after the existing transform: 20 + 10 = 30.
  ASSERT_TRUE(d.modifyWorldTransform({1, 0, 0, 1, 10, 0}, gfx::WorldTransformMode::rightMultiply));
  EXPECT_EQ(d.logicalToDevice(Point{0, 0}), (Point{30, 0}));
  ASSERT_TRUE(d.modifyWorldTransform({}, gfx::WorldTransformMode::identity));
  EXPECT_TRUE(d.worldTransform().isIdentity());

  ASSERT_TRUE(d.setWorldTransform({-1, 0, 0, 1, 0, 0}));
  // Leaving advanced mode also drops the world transform back to identity.
  ASSERT_TRUE(d.setGraphicsMode(GraphicsMode::compatible));
  EXPECT_TRUE(d.worldTransform().isIdentity());
}

TEST(DeviceMapping, RectanglesMapToNormalisedBoundingBoxes) {
  RecordingDevice d;
  d.setGraphicsMode(GraphicsMode::advanced);
  d.setWorldTransform({0, 1, -1, 0, 0, 0});  // (x, y) → (−y, x)
  // The corner (10, 20) maps to (−20, 10) and (30, 60) maps to (−60, 30); the result is their
  // normalised bounding box.
  EXPECT_EQ(d.logicalToDevice(Rect{10, 20, 30, 60}), (Rect{-60, 10, -20, 30}));
}

TEST(DeviceClip, ClipBoxTable) {
  struct Case {
    const char* name;
    std::function<void(gfx::Device&)> setup;
    Rect clipBox;
    bool hasClip;
  } cases[] = {
      {"no clip: the surface", [](gfx::Device&) {}, {0, 0, 200, 100}, false},
      {"no clip, window origin moved", [](gfx::Device& d) { d.setWindowOrg({10, 10}); }, {10, 10, 210, 110}, false},
      {"intersect", [](gfx::Device& d) { d.intersectClipRect({20, 20, 50, 40}); }, {20, 20, 50, 40}, true},
      {"intersect twice",
       [](gfx::Device& d) {
         // The second intersection only raises the left edge to 30; the other three edges come
         // from the first rectangle.
         d.intersectClipRect({20, 20, 50, 40});
         d.intersectClipRect({30, 0, 300, 300});
       },
       {30, 20, 50, 40}, true},
      {"intersect outside the surface", [](gfx::Device& d) { d.intersectClipRect({300, 300, 400, 400}); }, {}, true},
      {"exclude a hole keeps the bounds", [](gfx::Device& d) { d.excludeClipRect({20, 20, 50, 40}); }, {0, 0, 200, 100}, true},
      {"exclude the left half", [](gfx::Device& d) { d.excludeClipRect({0, 0, 100, 100}); }, {100, 0, 200, 100}, true},
      {"select replaces", [](gfx::Device& d) {
         d.intersectClipRect({0, 0, 10, 10});
         d.setClipRect({50, 50, 60, 70});
       }, {50, 50, 60, 70}, true},
      {"reset", [](gfx::Device& d) {
         d.intersectClipRect({0, 0, 10, 10});
         d.resetClip();
       }, {0, 0, 200, 100}, false},
      {"anisotropic: clip box in logical units",
       [](gfx::Device& d) {
         // The region is held in device pixels (1440 logical units are 96 pixels here), but
         // clipBox reports it back in logical units.
         d.setMapMode(MapMode::anisotropic);
         d.setWindowExt({1440, 1440});
         d.setViewportExt({96, 96});
         d.intersectClipRect({1440, 720, 2880, 1440});
       },
       {1440, 720, 2880, 1440}, true},
      {"y-up mapping: the box is normalised",
       [](gfx::Device& d) {
         // With a viewport y extent of −1 and origin 100, logical y 90 maps to 10 and y 80 maps to
         // 20. The box is returned with top 80 above bottom 90.
         d.setMapMode(MapMode::anisotropic);
         d.setViewportExt({1, -1});
         d.setViewportOrg({0, 100});
         d.intersectClipRect({10, 90, 20, 80});
       },
       {10, 80, 20, 90}, true},
      {"offset moves the region",
       [](gfx::Device& d) {
         // Offsetting shifts the region by (5, 6), so the box moves from 0..10 to 5..15 across and
         // 6..16 down.
         d.intersectClipRect({0, 0, 10, 10});
         d.offsetClipRegion(5, 6);
       },
       {5, 6, 15, 16}, true},
  };
  for (const Case& c : cases) {
    RecordingDevice d(sized(200, 100));
    c.setup(d);
    EXPECT_EQ(d.clipBox(), c.clipBox) << c.name;
    EXPECT_EQ(d.hasClip(), c.hasClip) << c.name;
  }
}

TEST(DeviceClip, RotatedClipUsesTheBoundingBox) {
  RecordingDevice d(sized(200, 200));
  d.setGraphicsMode(GraphicsMode::advanced);
  // (x, y) maps to (100 − y, x): the corner (10, 20) goes to (80, 10) and (30, 60) goes to (40,
  // 30). The stored device region is their bounding box, and clipBox maps it back to the original
  // logical rectangle.
  d.setWorldTransform({0, 1, -1, 0, 100, 0});
  d.intersectClipRect({10, 20, 30, 60});
  EXPECT_EQ(d.state().clip->bounds(), (Rect{40, 10, 80, 30}));
  EXPECT_EQ(d.clipBox(), (Rect{10, 20, 30, 60}));
}

TEST(DeviceClip, UnboundedSurfaceWithoutClipHasEmptyBoxButClipsWork) {
  RecordingDevice d;
  EXPECT_EQ(d.clipBox(), Rect{});
  // An unbounded surface has no area to exclude from, yet the exclude still succeeds. The later
  // intersect then leaves only x 10..20.
  EXPECT_TRUE(d.excludeClipRect({0, 0, 10, 10}));
  EXPECT_TRUE(d.intersectClipRect({0, 0, 20, 10}));
  EXPECT_EQ(d.clipBox(), (Rect{10, 0, 20, 10}));
}

TEST(DeviceSave, RestoreByLevelNumberAndRelative) {
  RecordingDevice d(sized(100, 100));
  // Each level gets a distinct colour, window origin and clip, so a restore shows which saved
  // state came back.
  auto stamp = [&](int i) {
    d.setTextColor(gfx::ColorRef(i));
    d.setWindowOrg({i, i});
    d.intersectClipRect({0, 0, 100 - i, 100});
  };
  stamp(1);
  EXPECT_EQ(d.save(), 1);
  stamp(2);
  EXPECT_EQ(d.save(), 2);
  stamp(3);
  EXPECT_EQ(d.save(), 3);
  stamp(4);

  // Refused: nothing changes.
  EXPECT_FALSE(d.restore(0));
  // With three saved levels, level 4 does not exist and −4 reaches below the bottom level; both
  // calls are refused and change nothing.
  EXPECT_FALSE(d.restore(4));
  EXPECT_FALSE(d.restore(-4));
  EXPECT_EQ(d.saveLevel(), 3);
  EXPECT_EQ(d.textColor(), 4u);

  EXPECT_TRUE(d.restore(-1));  // back to what save 3 kept
  EXPECT_EQ(d.saveLevel(), 2);
  EXPECT_EQ(d.textColor(), 3u);
  EXPECT_EQ(d.windowOrg(), (Point{3, 3}));

  EXPECT_TRUE(d.restore(1));  // absolute: what save 1 kept, pops everything above
  EXPECT_EQ(d.saveLevel(), 0);
  EXPECT_EQ(d.textColor(), 1u);
  EXPECT_EQ(d.windowOrg(), (Point{1, 1}));
  // At level 1 the window origin was (1, 1), so the logical clip 0..99 became device −1..98. The
  // 100×100 surface cut that to 0..98, which reads back as logical (1, 1, 99, 100).
  EXPECT_EQ(d.clipBox(), (Rect{1, 1, 99, 100}));  // the clip of level 1, cut by the surface
  EXPECT_FALSE(d.restore(-1));
}

TEST(DeviceSave, RestoreTwoLevelsAtOnce) {
  RecordingDevice d;
  d.save();
  d.setMapMode(MapMode::twips);
  d.save();
  d.setMapMode(MapMode::anisotropic);
  d.save();
  // Going from level 3 down to level 1 restores the state that the second save kept, which was
  // twips.
  EXPECT_TRUE(d.restore(-2));
  EXPECT_EQ(d.saveLevel(), 1);
  EXPECT_EQ(d.mapMode(), MapMode::twips);
}

TEST(DeviceSave, NestingIsBoundedByTheInputLimits) {
  const folion::InputLimits saved = folion::InputLimits::defaults();
  folion::InputLimits small = saved;
  small.maxNestingDepth = 3;
  // The limit is read when the device is built; restoring the defaults right after construction
  // does not lift the cap of 3 from this device. A refused save returns 0.
  folion::InputLimits::setDefaults(small);
  RecordingDevice d;
  folion::InputLimits::setDefaults(saved);
  EXPECT_EQ(d.save(), 1);
  EXPECT_EQ(d.save(), 2);
  EXPECT_EQ(d.save(), 3);
  EXPECT_EQ(d.save(), 0);
  EXPECT_EQ(d.saveLevel(), 3);
}

// A resolution of zero or below falls back to 96 on both axes.
TEST(DeviceOptions, ZeroResolutionMeans96) {
  gfx::DeviceOptions o;
  o.dpiX = 0;
  o.dpiY = -5;
  o.kind = gfx::DeviceKind::printer;
  RecordingDevice d(o);
  EXPECT_EQ(d.dpiX(), 96);
  EXPECT_EQ(d.dpiY(), 96);
  EXPECT_EQ(d.kind(), gfx::DeviceKind::printer);
}

// A metafile can build a clip region of thousands of pieces and then save thousands of times;
// every level holds a copy of the region, so the copies together are bounded.
TEST(DeviceSave, CopiesOfAComplexClipAreBounded) {
  RecordingDevice d(sized(100000, 10));
  d.setLogState(false);
  // Excluding 5×6 holes along the 100000-wide strip leaves well over 1000 disjoint pieces to copy
  // at every save.
  for (int i = 0; i < 2000; ++i) d.excludeClipRect({i * 10, 2, i * 10 + 5, 8});
  const std::size_t pieces = d.state().clip->rects().size();
  ASSERT_GT(pieces, 1000u);
  int levels = 0;
  while (d.save() != 0) ++levels;
  // Each level copies all the pieces. Saving stops at the last level that still fits within
  // kMaxSavedClipRects, so one more level would exceed it.
  EXPECT_LE(std::size_t(levels) * pieces, gfx::Device::kMaxSavedClipRects);
  EXPECT_GT(std::size_t(levels + 1) * pieces, gfx::Device::kMaxSavedClipRects);
  EXPECT_TRUE(d.restore(1));
  // Restoring to level 1 frees the copies held by every popped level, so the next save succeeds
  // and is numbered 1 again.
  EXPECT_EQ(d.save(), 1);  // the budget comes back with the levels
}
