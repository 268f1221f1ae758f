/*
 * Checks that a device and a bitmap each hand out a C handle record whose header magic, version
 * and size identify the object. The test also checks that the lookups return the object only when
 * the magic matches the asked kind and the header is valid.
 */
#include "platform/graphics/device/BitmapObject.h"
#include "platform/graphics/device/Handles.h"
#include "platform/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>


namespace gfx = folion::platform::gfx;

TEST(Handles, DeviceHandleRoundTripsAndRejectsOtherKinds) {
  gfx::RecordingDevice d;
  FolionDeviceHandle h = d.handle();
  EXPECT_EQ(h->header.magic, FOLION_HANDLE_MAGIC_DEVICE);
  EXPECT_EQ(h->header.size, sizeof(FolionHandleRecord));
  EXPECT_EQ(gfx::Device::fromHandle(h), &d);
  EXPECT_EQ(folionHandleObject(h, FOLION_HANDLE_MAGIC_METAFILE), nullptr);
  // A null handle looks up to null rather than failing.
  EXPECT_EQ(gfx::Device::fromHandle(nullptr), nullptr);
}

TEST(Handles, ForgedRecordsAreRejected) {
  int dummy = 0;
  struct Case {
    std::uint32_t magic, version, size;
  } cases[] = {
      {FOLION_HANDLE_MAGIC_DEAD, FOLION_HANDLE_VERSION, sizeof(FolionHandleRecord)},
      {FOLION_HANDLE_MAGIC_DEVICE, 0, sizeof(FolionHandleRecord)},
      {FOLION_HANDLE_MAGIC_DEVICE, FOLION_HANDLE_VERSION, sizeof(FolionHandleHeader)},  // too small to hold the object
  };
  for (const Case& c : cases) {
    // Each forged record carries a pointer to a live int, so a null result can only come from the
    // header checks.
    FolionHandleRecord r{{c.magic, c.version, c.size, 0}, &dummy};
    EXPECT_EQ(folionHandleObject(&r, FOLION_HANDLE_MAGIC_DEVICE), nullptr) << c.magic << " " << c.version << " " << c.size;
  }
  // A version above the current one and a size beyond the record are both accepted, whereas
  // version 0 and a header-only size were refused above.
  FolionHandleRecord ok{{FOLION_HANDLE_MAGIC_BITMAP, FOLION_HANDLE_VERSION + 1, sizeof(FolionHandleRecord) + 8, 0}, &dummy};
  EXPECT_EQ(folionHandleObject(&ok, FOLION_HANDLE_MAGIC_BITMAP), &dummy);  // newer producers may add fields
}

TEST(Handles, BitmapObjectIsFoundByItsHandleOnly) {
  gfx::Image img(2, 3);
  gfx::BitmapObject bitmap(std::move(img));
  FolionBitmapHandle h = bitmap.handle();
  EXPECT_EQ(gfx::BitmapObject::fromHandle(h), &bitmap);
  EXPECT_EQ(gfx::Device::fromHandle(h), nullptr);  // a bitmap is no device
  EXPECT_EQ(bitmap.view().height, 3);
  EXPECT_TRUE(bitmap.view().isValid());
}
