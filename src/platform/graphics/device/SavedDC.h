#pragma once
// One save level of a device held for a scope: saved when constructed, restored when the scope
// ends, also on early returns and exceptions. It restores the level its own save returned, so
// the state comes back as it was even when the code inside left further levels open; a save the
// device refused (nesting limit, clip budget) restores nothing.
//
//   gfx::SavedDC saved(dc);
//   dc.intersectClipRect(cell);      // undone when `saved` goes

#include "platform/graphics/device/Device.h"

namespace folion::platform::gfx {

class SavedDC {
public:
  explicit SavedDC(Device& dc) : FDc(&dc), FLevel(dc.save()) {}
  // `save` false holds nothing (a caller that was asked not to save the device).
  SavedDC(Device& dc, bool save) : FDc(&dc), FLevel(save ? dc.save() : 0) {}
  ~SavedDC() { restore(); }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

  // Whether the device took the save; false also after restore().
  bool saved() const noexcept { return FLevel > 0; }
  explicit operator bool() const noexcept { return saved(); }
  // The level the save returned (0 when nothing is held).
  int level() const noexcept { return FLevel; }
  // Restores now instead of at the end of the scope; later calls do nothing.
  void restore() {
    if (FLevel > 0) FDc->restore(FLevel);
    FLevel = 0;
  }

private:
  Device* FDc;
  int FLevel;
};

}  // namespace folion::platform::gfx
