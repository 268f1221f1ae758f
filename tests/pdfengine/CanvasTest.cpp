// PDFCanvas follows the device handle that the engine's DC answers.
#include "pdfengine/PDFInterface.h"

#include "FixtureProbe.h"
#include "platform/graphics/device/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace folion::pdf::test {
namespace {

using platform::gfx::RecordingDevice;

intptr_t handleValue(const void* handle) { return reinterpret_cast<intptr_t>(handle); }

TEST(PDFCanvas, FollowsThePageDeviceAndNeverTouchesAnOldOne) {
  FixtureProbe probe(FIXTURE_ENGINE);
  TPDFInterface pdf;
  EXPECT_EQ(pdf.PDFCanvas(), nullptr);  // no engine
  ASSERT_TRUE(pdf.StartEngine(FIXTURE_ENGINE));
  EXPECT_EQ(pdf.PDFCanvas(), nullptr);  // no page: the engine answers no device

  auto first = std::make_unique<RecordingDevice>();
  probe.set("DC", handleValue(first->handle()));
  TPDFCanvas* canvas = pdf.PDFCanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->device(), first.get());
  EXPECT_EQ(canvas->Handle(), first->handle());
  EXPECT_EQ(pdf.PDFCanvas(), canvas);  // same handle: same canvas

  // The page ends and the engine's next page has another device; the old one is gone already,
  // so replacing the canvas must not touch it (the sanitizer would report it).
  auto second = std::make_unique<RecordingDevice>();
  first.reset();
  probe.set("DC", handleValue(second->handle()));
  TPDFCanvas* next = pdf.PDFCanvas();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->device(), second.get());

  // A handle that is not a live device gives a canvas without a device.
  static int object = 0;
  static const FolionHandleRecord bitmap{
      {FOLION_HANDLE_MAGIC_BITMAP, FOLION_HANDLE_VERSION, sizeof(FolionHandleRecord), 0}, &object};
  probe.set("DC", handleValue(&bitmap));
  ASSERT_NE(pdf.PDFCanvas(), nullptr);
  EXPECT_EQ(pdf.PDFCanvas()->device(), nullptr);

  pdf.StopEngine();
  EXPECT_EQ(pdf.PDFCanvas(), nullptr);
}

TEST(PDFCanvas, DetachForgetsTheDevice) {
  RecordingDevice device;
  TPDFCanvas canvas(device.handle());
  EXPECT_EQ(canvas.device(), &device);
  canvas.detach();
  EXPECT_EQ(canvas.device(), nullptr);
  EXPECT_EQ(canvas.Handle(), nullptr);
}

}  // namespace
}  // namespace folion::pdf::test
