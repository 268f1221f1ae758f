#pragma once
// Value types shared by the device, its backends, fonts and metafiles. Coordinates are logical
// units of the device they are used on; the numeric values of the enumerations are those stored
// in enhanced metafiles, so records map onto them without translation tables.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace folion::platform::gfx {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct PointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

struct Size {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as for every rectangle the original platform fills.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const noexcept { return right - left; }
  std::int32_t height() const noexcept { return bottom - top; }
  bool isEmpty() const noexcept { return right <= left || bottom <= top; }
  bool contains(Point p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect normalized() const noexcept {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  Rect intersected(const Rect& o) const noexcept {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.isEmpty() ? Rect{} : r;
  }
  Rect offset(std::int32_t dx, std::int32_t dy) const noexcept { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // The smallest rectangle holding both (of normalised rectangles; empty ones count too).
  Rect united(const Rect& o) const noexcept {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The box of a figure's points: the smallest and largest coordinates, so the right and bottom
// edge hold points too (a caller that fills it adds the one unit itself). Rect{} without points.
constexpr Rect boundsOf(std::span<const Point> points) noexcept {
  if (points.empty()) return {};
  Rect b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// 0x00BBGGRR. kNoColor means "no colour given"; 0xFF0000nn is the system colour with index nn.
using ColorRef = std::uint32_t;
inline constexpr ColorRef kNoColor = 0x1FFFFFFF;
inline constexpr ColorRef kSystemColorFlag = 0xFF000000;

constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c) noexcept { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t greenOf(ColorRef c) noexcept { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(ColorRef c) noexcept { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr bool isSystemColor(ColorRef c) noexcept { return (c & 0xFFFFFF00) == kSystemColorFlag; }

// Indices of the system colours the painter and editor use (values of the original platform).
enum class SystemColor : std::uint8_t {
  window = 5,
  windowText = 8,
  highlight = 13,
  highlightText = 14,
  buttonFace = 15,
  buttonShadow = 16,
  grayText = 17,
  buttonHighlight = 20,
};
constexpr ColorRef systemColor(SystemColor c) noexcept { return kSystemColorFlag | static_cast<ColorRef>(c); }

// 2-D affine transform, x' = x·m11 + y·m21 + dx, y' = x·m12 + y·m22 + dy.
struct XForm {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  PointF apply(PointF p) const noexcept { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
  // This transform followed by `then`.
  XForm combined(const XForm& then) const noexcept {
    return {m11 * then.m11 + m12 * then.m21, m11 * then.m12 + m12 * then.m22,
            m21 * then.m11 + m22 * then.m21, m21 * then.m12 + m22 * then.m22,
            dx * then.m11 + dy * then.m21 + then.dx, dx * then.m12 + dy * then.m22 + then.dy};
  }
  double determinant() const noexcept { return m11 * m22 - m12 * m21; }
  bool isIdentity() const noexcept { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
  friend bool operator==(const XForm&, const XForm&) = default;
};

enum class MapMode : std::int32_t {
  text = 1, lometric = 2, himetric = 3, loenglish = 4, hienglish = 5, twips = 6, isotropic = 7, anisotropic = 8
};
enum class GraphicsMode : std::int32_t { compatible = 1, advanced = 2 };
enum class BkMode : std::int32_t { transparent = 1, opaque = 2 };
enum class PolyFillMode : std::int32_t { alternate = 1, winding = 2 };
// Raster operations of lines and fills; only these two are used by the system.
enum class Rop2 : std::int32_t { xorPen = 7, notXorPen = 10, copyPen = 13 };

// Text alignment flags, combinable: one horizontal, one vertical value.
namespace TextAlign {
inline constexpr std::uint32_t noUpdateCP = 0, updateCP = 1;
inline constexpr std::uint32_t left = 0, right = 2, center = 6;
inline constexpr std::uint32_t top = 0, bottom = 8, baseline = 24;
inline constexpr std::uint32_t rtlReading = 256;
inline constexpr std::uint32_t horizontalMask = 6, verticalMask = 24;
}  // namespace TextAlign

enum class PenStyle : std::int32_t { solid = 0, dash = 1, dot = 2, dashDot = 3, dashDotDot = 4, null = 5, insideFrame = 6 };
// width 0 = the thinnest line of the device (one device pixel), whatever the mapping.
struct Pen {
  PenStyle style = PenStyle::solid;
  std::int32_t width = 0;
  ColorRef color = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : std::int32_t { solid = 0, null = 1, hatched = 2 };
struct Brush {
  BrushStyle style = BrushStyle::solid;
  ColorRef color = 0xFFFFFF;
  std::int32_t hatch = 0;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// A font as asked for. Height < 0: em height in logical units; > 0: cell height (em + internal
// leading); 0: a default size. Angles in tenths of a degree. Underline and strike-out are never
// font attributes here: the painter draws them as lines.
struct LogicalFont {
  std::string faceName;  // UTF-8
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  bool italic = false;
  std::uint8_t charset = 1;  // 1 = default character set, 2 = symbol
  friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

// Metrics of a selected font in logical units, as the original platform reports them.
struct TextMetrics {
  std::int32_t height = 0;  // ascent + descent
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t internalLeading = 0;
  std::int32_t externalLeading = 0;
  std::int32_t aveCharWidth = 0;
  std::int32_t maxCharWidth = 0;
  std::int32_t weight = 400;
  bool italic = false;
  bool symbolFont = false;
  friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

enum class DeviceKind { screen, printer, metafile, pdfEngine, bitmap };

}  // namespace folion::platform::gfx
