/*
 * Builds the window-to-viewport page transform, inverts affine transforms and rounds mapped
 * coordinates into the clamped device range.
 */
#include "platform/graphics/device/DeviceState.h"

#include <cmath>

namespace folion::platform::gfx {

XForm DeviceState::pageTransform() const noexcept {
  // Extents are never 0: the state machine refuses zero extents.
  const double sx = double(viewportExt.cx) / double(windowExt.cx);
  const double sy = double(viewportExt.cy) / double(windowExt.cy);
  // Window org x 10, window ext 2 and viewport ext 4 give sx 2, so logical x 10 lands on the
  // viewport origin and 11 lands two pixels right of it.
  return {sx, 0, 0, sy, viewportOrg.x - windowOrg.x * sx, viewportOrg.y - windowOrg.y * sy};
}

XForm inverted(const XForm& m) noexcept {
  const double det = m.determinant();
  if (det == 0 || !std::isfinite(det)) return {};
  XForm r;
  r.m11 = m.m22 / det;
  r.m12 = -m.m12 / det;
  r.m21 = -m.m21 / det;
  r.m22 = m.m11 / det;
  r.dx = -(m.dx * r.m11 + m.dy * r.m21);
  r.dy = -(m.dx * r.m12 + m.dy * r.m22);
  return r;
}

std::int32_t roundCoord(double v) noexcept {
  // v == v is false only for NaN, which becomes 0; infinities fall to the clamps below.
  if (!(v == v)) return 0;
  const double r = std::round(v);
  if (r <= -kMaxDeviceCoord) return -kMaxDeviceCoord;
  if (r >= kMaxDeviceCoord) return kMaxDeviceCoord;
  return static_cast<std::int32_t>(r);
}

}  // namespace folion::platform::gfx
