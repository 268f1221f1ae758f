#pragma once
// A clip region in device pixels: a set of disjoint rectangles, right/bottom exclusive. Every
// region the state machine builds (intersect, exclude, select, combine) stays exact for
// axis-aligned mappings; a rotated world transform clips to the bounding box of the rotated
// rectangle.

#include "platform/graphics/GraphicsTypes.h"

#include <cstddef>
#include <vector>

namespace folion::platform::gfx {

// How a new region combines with the current one; values of the metafile format.
enum class RegionMode : std::int32_t { andMode = 1, orMode = 2, xorMode = 3, diffMode = 4, copyMode = 5 };

class ClipRegion {
public:
  // Hostile metafiles can exclude many small rectangles; beyond this many pieces a combination
  // is refused and the region stays as it was.
  static constexpr std::size_t kMaxRects = 4096;

  ClipRegion() = default;
  explicit ClipRegion(const Rect& r);

  bool isEmpty() const noexcept { return FRects.empty(); }
  // True when the region is one rectangle (or empty).
  bool isSimple() const noexcept { return FRects.size() <= 1; }
  const std::vector<Rect>& rects() const noexcept { return FRects; }
  Rect bounds() const noexcept;
  bool contains(Point p) const noexcept;

  // Each returns false, leaving the region unchanged, when the result would exceed kMaxRects.
  bool intersect(const ClipRegion& other);
  bool subtract(const ClipRegion& other);
  bool unite(const ClipRegion& other);
  bool exclusiveOr(const ClipRegion& other);
  bool combine(const ClipRegion& other, RegionMode mode);

  friend bool operator==(const ClipRegion&, const ClipRegion&) = default;

private:
  std::vector<Rect> FRects;
};

}  // namespace folion::platform::gfx
