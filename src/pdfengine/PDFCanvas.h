#pragma once
// The drawing canvas on the engine's page: the platform device behind the handle that the
// engine's DC entry point returned. It observes only: the engine owns the device, which ends
// with the page, so a canvas is used while its page is open and never touches a device after
// it was detached.

#include "pdfengine/LumoContract.h"
#include "platform/graphics/device/Device.h"

namespace folion::pdf {

class TPDFCanvas {
public:
  explicit TPDFCanvas(LumoDC handle) noexcept
      : FHandle(handle), FDevice(platform::gfx::Device::fromHandle(handle)) {}
  TPDFCanvas(const TPDFCanvas&) = delete;
  TPDFCanvas& operator=(const TPDFCanvas&) = delete;

  LumoDC Handle() const noexcept { return FHandle; }
  // The page device; null when the handle named no live device or the canvas was detached.
  platform::gfx::Device* device() const noexcept { return FDevice; }
  // Forgets handle and device without touching the device (it may already be gone).
  void detach() noexcept {
    FHandle = nullptr;
    FDevice = nullptr;
  }

private:
  LumoDC FHandle;
  platform::gfx::Device* FDevice;
};

}  // namespace folion::pdf
