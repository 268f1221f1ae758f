// The save guard: every way out of a scope puts the device back at the level it found, and a
// save the device refused restores nothing (a blind restore(-1) there would undo the caller's own
// level).
#include "platform/graphics/device/BoundsDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/device/SavedDC.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gfx = folion::platform::gfx;

namespace {

TEST(SavedDC, NestedGuardsRestoreInOrder) {
  gfx::RecordingDevice dc;
  dc.setTextColor(1);
  {
    gfx::SavedDC outer(dc);
    EXPECT_TRUE(outer.saved());
    EXPECT_EQ(outer.level(), 1);
    dc.setTextColor(2);
    {
      gfx::SavedDC inner(dc);
      EXPECT_EQ(inner.level(), 2);
      dc.setTextColor(3);
    }
    EXPECT_EQ(dc.saveLevel(), 1);
    EXPECT_EQ(dc.textColor(), 2u);
  }
  EXPECT_EQ(dc.saveLevel(), 0);
  EXPECT_EQ(dc.textColor(), 1u);
}

TEST(SavedDC, RestoresItsOwnLevelOverLevelsLeftOpenInside) {
  gfx::RecordingDevice dc;
  dc.save();  // the caller's level stays
  {
    gfx::SavedDC saved(dc);
    dc.save();
    dc.save();
  }
  EXPECT_EQ(dc.saveLevel(), 1);
}

TEST(SavedDC, EarlyReturnAndExceptionRestore) {
  gfx::RecordingDevice dc;
  const auto paint = [&](bool early) {
    gfx::SavedDC saved(dc);
    dc.setTextColor(7);
    if (early) return;
    throw std::runtime_error("hook failed");
  };
  paint(true);
  EXPECT_EQ(dc.saveLevel(), 0);
  EXPECT_THROW(paint(false), std::runtime_error);
  EXPECT_EQ(dc.saveLevel(), 0);
  EXPECT_EQ(dc.textColor(), 0u);
}

TEST(SavedDC, RefusedSaveRestoresNothing) {
  gfx::BoundsDevice dc;  // no trace: thousands of nested levels would indent it quadratically
  int depth = 0;
  while (dc.save() > 0) ++depth;
  ASSERT_GT(depth, 0);
  {
    gfx::SavedDC saved(dc);
    EXPECT_FALSE(saved.saved());
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.level(), 0);
  }
  EXPECT_EQ(dc.saveLevel(), depth);
}

TEST(SavedDC, ExplicitRestoreAndSkippedSave) {
  gfx::RecordingDevice dc;
  {
    gfx::SavedDC saved(dc);
    saved.restore();
    EXPECT_EQ(dc.saveLevel(), 0);
    EXPECT_FALSE(saved.saved());
    dc.save();  // a later level of the same number belongs to someone else
  }
  EXPECT_EQ(dc.saveLevel(), 1);
  {
    gfx::SavedDC none(dc, false);
    EXPECT_FALSE(none.saved());
    EXPECT_EQ(dc.saveLevel(), 1);
  }
  EXPECT_EQ(dc.saveLevel(), 1);
}

}  // namespace
