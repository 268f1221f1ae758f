/*
 * Implements set operations on a region held as a list of disjoint rectangles. Intersection pairs
 * every rectangle of one region with every rectangle of the other. Subtraction cuts each piece by
 * each rectangle of the other in turn, using subtractRect to split one rectangle into at most four
 * bands. Union and exclusive-or are built from subtraction, so the pieces stay disjoint. Every
 * combining method builds its result in a separate vector and assigns it only on success, so a
 * refusal at kMaxRects leaves the region as it was.
 */
#include "platform/graphics/device/ClipRegion.h"

#include <algorithm>

namespace folion::platform::gfx {

namespace {

// Pieces of a that lie outside b (at most four), appended to out.
void subtractRect(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  const Rect i = a.intersected(b);
  if (i.isEmpty()) {
    out.push_back(a);
    return;
  }
  // The top and bottom bands span the full width of a, and the side bands span only the
  // intersection's rows, so no two pieces overlap. For a {0,0,10,10} minus b {3,3,6,6}:
  // {0,0,10,3}, {0,6,10,10}, {0,3,3,6}, {6,3,10,6}.
  if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

std::vector<Rect> subtracted(std::vector<Rect> a, const std::vector<Rect>& b, bool& ok) {
  for (const Rect& cut : b) {
    std::vector<Rect> next;
    next.reserve(a.size() + 4);
    for (const Rect& piece : a) subtractRect(piece, cut, next);
    // Checked after each cut, so a run of many small cuts is stopped as soon as the piece count
    // passes the limit.
    if (next.size() > ClipRegion::kMaxRects) {
      ok = false;
      return {};
    }
    a = std::move(next);
  }
  return a;
}

}  // namespace

ClipRegion::ClipRegion(const Rect& r) {
  const Rect n = r.normalized();
  if (!n.isEmpty()) FRects.push_back(n);
}

Rect ClipRegion::bounds() const noexcept {
  if (FRects.empty()) return {};
  Rect b = FRects.front();
  for (const Rect& r : FRects) b = b.united(r);
  return b;
}

bool ClipRegion::contains(Point p) const noexcept {
  return std::any_of(FRects.begin(), FRects.end(), [p](const Rect& r) { return r.contains(p); });
}

bool ClipRegion::intersect(const ClipRegion& other) {
  std::vector<Rect> out;
  for (const Rect& a : FRects) {
    for (const Rect& b : other.FRects) {
      const Rect i = a.intersected(b);
      if (i.isEmpty()) continue;
      if (out.size() == kMaxRects) return false;
      out.push_back(i);
    }
  }
  FRects = std::move(out);
  return true;
}

bool ClipRegion::subtract(const ClipRegion& other) {
  bool ok = true;
  std::vector<Rect> out = subtracted(FRects, other.FRects, ok);
  if (!ok) return false;
  FRects = std::move(out);
  return true;
}

bool ClipRegion::unite(const ClipRegion& other) {
  bool ok = true;
  // Only the parts of other that this region does not already cover are appended, which keeps the
  // combined list disjoint.
  std::vector<Rect> added = subtracted(other.FRects, FRects, ok);
  if (!ok || FRects.size() + added.size() > kMaxRects) return false;
  FRects.insert(FRects.end(), added.begin(), added.end());
  return true;
}

bool ClipRegion::exclusiveOr(const ClipRegion& other) {
  bool ok = true;
  std::vector<Rect> left = subtracted(FRects, other.FRects, ok);
  // ok is never set back to true, so a failure in either subtraction is caught by the single test
  // below.
  std::vector<Rect> right = subtracted(other.FRects, FRects, ok);
  if (!ok || left.size() + right.size() > kMaxRects) return false;
  left.insert(left.end(), right.begin(), right.end());
  FRects = std::move(left);
  return true;
}

bool ClipRegion::combine(const ClipRegion& other, RegionMode mode) {
  switch (mode) {
    case RegionMode::andMode: return intersect(other);
    case RegionMode::orMode: return unite(other);
    case RegionMode::xorMode: return exclusiveOr(other);
    case RegionMode::diffMode: return subtract(other);
    case RegionMode::copyMode: *this = other; return true;
  }
  // Reached only for values outside the named cases, for example an integer cast from a metafile
  // record.
  return false;
}

}  // namespace folion::platform::gfx
