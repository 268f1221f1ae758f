#pragma once
// The C++ side of a boundary handle: an object embeds one anchor, hands out handle() and finds
// itself again with fromHandle(). The anchor's address is the handle, so it is neither copied
// nor moved; an object that moves keeps its anchor on the heap.

#include "platform/graphics/device/Handles.h"

#include <cstdint>

namespace folion::platform::gfx {

template <typename T, std::uint32_t Magic>
class HandleAnchor {
public:
  explicit HandleAnchor(T* owner) noexcept {
    FRecord.header.magic = Magic;
    FRecord.header.version = FOLION_HANDLE_VERSION;
    FRecord.header.size = sizeof(FolionHandleRecord);
    FRecord.header.reserved = 0;
    FRecord.object = owner;
  }
  ~HandleAnchor() {
    // Volatile: stores into an object that ends are otherwise dropped by the optimiser.
    *static_cast<volatile std::uint32_t*>(&FRecord.header.magic) = FOLION_HANDLE_MAGIC_DEAD;
  }
  HandleAnchor(const HandleAnchor&) = delete;
  HandleAnchor& operator=(const HandleAnchor&) = delete;

  const FolionHandleRecord* handle() const noexcept { return &FRecord; }

  // nullptr unless `handle` is a live record of this kind.
  static T* fromHandle(const void* handle) noexcept {
    return static_cast<T*>(folionHandleObject(handle, Magic));
  }

private:
  FolionHandleRecord FRecord{};
};

}  // namespace folion::platform::gfx
