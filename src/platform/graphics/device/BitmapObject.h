#pragma once
// A decoded image that can be handed across the library boundary as a bitmap handle (the PDF
// engine draws it by handle). The image is a value; this object pins it at one address for as
// long as a handle to it may be in use.

#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/images/Image.h"

namespace folion::platform::gfx {

class BitmapObject {
public:
  explicit BitmapObject(Image image) : FImage(std::move(image)) {}
  BitmapObject(const BitmapObject&) = delete;
  BitmapObject& operator=(const BitmapObject&) = delete;

  const Image& image() const noexcept { return FImage; }
  // The pixels in the form Device::drawBitmap takes.
  BitmapView view() const noexcept { return viewOf(FImage); }

  FolionBitmapHandle handle() const noexcept { return FAnchor.handle(); }
  // nullptr for anything that is not a live bitmap handle.
  static BitmapObject* fromHandle(const void* handle) noexcept { return Anchor::fromHandle(handle); }

private:
  using Anchor = HandleAnchor<BitmapObject, FOLION_HANDLE_MAGIC_BITMAP>;
  Image FImage;
  Anchor FAnchor{this};
};

}  // namespace folion::platform::gfx
