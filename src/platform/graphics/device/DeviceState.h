#pragma once
// Everything a device context saves and restores: mapping, world transform, clip, selected
// objects, colours and modes. One record per save level; the state machine in Device owns them.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/device/ClipRegion.h"

#include <optional>

namespace folion::platform::gfx {

struct DeviceState {
  MapMode mapMode = MapMode::text;
  Point windowOrg;
  Size windowExt{1, 1};
  Point viewportOrg;
  Size viewportExt{1, 1};
  GraphicsMode graphicsMode = GraphicsMode::compatible;
  XForm world;
  // Device pixels; no value = no clip region (the whole surface).
  std::optional<ClipRegion> clip;
  LogicalFont font;
  Pen pen;
  Brush brush;
  ColorRef textColor = 0x000000;
  ColorRef bkColor = 0xFFFFFF;
  BkMode bkMode = BkMode::opaque;
  Rop2 rop2 = Rop2::copyPen;
  std::uint32_t textAlign = TextAlign::left | TextAlign::top;
  PolyFillMode polyFillMode = PolyFillMode::alternate;
  std::int32_t miterLimit = 10;
  Point currentPosition;

  // Page transform (window → viewport) of the mapping mode.
  XForm pageTransform() const noexcept;
  // Logical → device: world transform first, then the page transform.
  XForm logicalToDevice() const noexcept { return world.combined(pageTransform()); }

  friend bool operator==(const DeviceState&, const DeviceState&) = default;
};

// Inverse of an invertible transform; identity when singular (the state machine never stores
// a singular transform).
XForm inverted(const XForm& m) noexcept;

// Logical coordinates the device accepts: the platform's 27-bit coordinate space. Figures beyond
// it are refused, so that no width or offset computed from them overflows.
inline constexpr std::int32_t kMaxLogicalCoord = (1 << 27) - 1;
// Mapped coordinates are clamped to this, so that the difference of two still fits 32 bits.
inline constexpr std::int32_t kMaxDeviceCoord = (1 << 30) - 1;

inline bool inCoordRange(std::int32_t v) noexcept { return v >= -kMaxLogicalCoord && v <= kMaxLogicalCoord; }
inline bool inCoordRange(Point p) noexcept { return inCoordRange(p.x) && inCoordRange(p.y); }
inline bool inCoordRange(const Rect& r) noexcept {
  return inCoordRange(r.left) && inCoordRange(r.top) && inCoordRange(r.right) && inCoordRange(r.bottom);
}

// Rounded half away from zero, as the platform's coordinate conversions round; clamped to
// ±kMaxDeviceCoord.
std::int32_t roundCoord(double v) noexcept;

}  // namespace folion::platform::gfx
