#pragma once
// Record types of the enhanced metafile format and the fixed size of each record the reader
// knows. Numbers are those stored in files.

#include <cstdint>

namespace folion::platform::gfx {

enum class EmfRecordType : std::uint32_t {
  header = 1, polyBezier = 2, polygon = 3, polyline = 4, polyBezierTo = 5, polylineTo = 6,
  polyPolyline = 7, polyPolygon = 8, setWindowExtEx = 9, setWindowOrgEx = 10, setViewportExtEx = 11,
  setViewportOrgEx = 12, setBrushOrgEx = 13, eof = 14, setPixelV = 15, setMapperFlags = 16,
  setMapMode = 17, setBkMode = 18, setPolyFillMode = 19, setRop2 = 20, setStretchBltMode = 21,
  setTextAlign = 22, setColorAdjustment = 23, setTextColor = 24, setBkColor = 25, offsetClipRgn = 26,
  moveToEx = 27, setMetaRgn = 28, excludeClipRect = 29, intersectClipRect = 30,
  scaleViewportExtEx = 31, scaleWindowExtEx = 32, saveDC = 33, restoreDC = 34, setWorldTransform = 35,
  modifyWorldTransform = 36, selectObject = 37, createPen = 38, createBrushIndirect = 39,
  deleteObject = 40, angleArc = 41, ellipse = 42, rectangle = 43, roundRect = 44, arc = 45, chord = 46,
  pie = 47, selectPalette = 48, createPalette = 49, setPaletteEntries = 50, resizePalette = 51,
  realizePalette = 52, extFloodFill = 53, lineTo = 54, arcTo = 55, polyDraw = 56, setArcDirection = 57,
  setMiterLimit = 58, beginPath = 59, endPath = 60, closeFigure = 61, fillPath = 62,
  strokeAndFillPath = 63, strokePath = 64, flattenPath = 65, widenPath = 66, selectClipPath = 67,
  abortPath = 68, gdiComment = 70, fillRgn = 71, frameRgn = 72, invertRgn = 73, paintRgn = 74,
  extSelectClipRgn = 75, bitBlt = 76, stretchBlt = 77, maskBlt = 78, plgBlt = 79,
  setDIBitsToDevice = 80, stretchDIBits = 81, extCreateFontIndirectW = 82, extTextOutA = 83,
  extTextOutW = 84, polyBezier16 = 85, polygon16 = 86, polyline16 = 87, polyBezierTo16 = 88,
  polylineTo16 = 89, polyPolyline16 = 90, polyPolygon16 = 91, polyDraw16 = 92, createMonoBrush = 93,
  createDIBPatternBrushPt = 94, extCreatePen = 95, polyTextOutA = 96, polyTextOutW = 97,
  setICMMode = 98, createColorSpace = 99, setColorSpace = 100, deleteColorSpace = 101,
  glsRecord = 102, glsBoundedRecord = 103, pixelFormat = 104, drawEscape = 105, extEscape = 106,
  smallTextOut = 108, forceUfiMapping = 109, namedEscape = 110, colorCorrectPalette = 111,
  setICMProfileA = 112, setICMProfileW = 113, alphaBlend = 114, setLayout = 115,
  transparentBlt = 116, gradientFill = 118, setLinkedUfis = 119, setTextJustification = 120,
  colorMatchToTargetW = 121, createColorSpaceW = 122,
};

// "EMR_POLYLINE16" style name for messages; "EMR_#n" for types the format does not define.
const char* emfRecordName(std::uint32_t type) noexcept;

// Bytes a record of this type needs at least (its fixed part, the 8-byte record header
// included); 8 for types without a fixed part or unknown to the reader.
std::uint32_t emfRecordMinimumSize(std::uint32_t type) noexcept;

inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kEmfHeaderMinimumSize = 88;
// Identifiers at the start of comment data.
inline constexpr std::uint32_t kEmfPlusCommentId = 0x2B464D45;   // "EMF+"
inline constexpr std::uint32_t kPublicCommentId = 0x43494447;    // "GDIC"

}  // namespace folion::platform::gfx
