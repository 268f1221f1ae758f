/*
 * Converts the in-memory sets of text-object modes, frames and render modes to the integers kept
 * in files, and back. kPersistent gives, for each mode element, the single file bit it is saved
 * as, or 0 for runtime-only elements. Every non-zero entry is a distinct single bit, so persistent
 * elements survive a round trip unchanged.
 */
#include "wp/model/textobjects/TextObjModes.h"

#include <array>
#include <utility>

namespace folion::wp {

namespace {

// The persistent value of each element; 0 = not persistent. Order is bit order.
constexpr std::array<std::uint32_t, 30> kPersistent = {
    0x1,     0x20,    0x40,    0x2,     0x4,     0,       0x8,     0x10,    0x80, 0x100,
    0x200,   0x400,   0x1000,  0x2000,  0x800,   0x4000,  0x8000,  0x10000, 0,    0x20000,
    0x40000, 0x80000, 0,       0,       0,       0,       0,       0,       0,    0,
};

}  // namespace

// The elements whose kPersistent entry is non-zero; only these reach a file.
TVoTextObjModes persistentModeMask() noexcept {
  TVoTextObjModes m = 0;
  for (std::size_t b = 0; b < kPersistent.size(); ++b)
    if (kPersistent[b]) m |= 1u << b;
  return m;
}

// Each set element b adds kPersistent[b]; elements with a 0 entry, and any bit from 30 upwards,
// add nothing.
std::int32_t ModeToInt(TVoTextObjModes mode) noexcept {
  std::uint32_t v = 0;
  for (std::size_t b = 0; b < kPersistent.size(); ++b)
    if ((mode >> b) & 1u) v |= kPersistent[b];
  return static_cast<std::int32_t>(v);
}

// A file bit that no element maps to is ignored on reading.
TVoTextObjModes IntToMode(std::int32_t value) noexcept {
  const auto v = static_cast<std::uint32_t>(value);
  TVoTextObjModes m = 0;
  for (std::size_t b = 0; b < kPersistent.size(); ++b)
    if (kPersistent[b] && (v & kPersistent[b])) m |= 1u << b;
  return m;
}

// Only the low four bits are kept, so frame element 4, crossed-out, is never saved or restored.
std::int32_t FrameToInt(TVoTextObjFrames frames) noexcept { return frames & 0x0F; }

TVoTextObjFrames IntToFrame(std::int32_t value) noexcept { return static_cast<TVoTextObjFrames>(value & 0x0F); }

std::int32_t RenderModeToInt(TVoTextObjTextRenderModes modes) noexcept {
  using M = TVoTextObjTextRenderMode;
  std::int32_t v = 0;
  if (modes & renderMask(M::voPrintAsBitmap)) v |= 1;
  // The rotations exclude each other: with both 90 and 270 in the set, only 2 is written.
  if (modes & renderMask(M::voTextRotate90))
    v |= 2;
  else if (modes & renderMask(M::voTextRotate180))
    v |= 4;
  else if (modes & renderMask(M::voTextRotate270))
    v |= 8;
  if (modes & renderMask(M::voPrintTextUsingD2D)) v |= 0x10;
  return v;
}

TVoTextObjTextRenderModes IntToRenderMode(std::int32_t value) noexcept {
  using M = TVoTextObjTextRenderMode;
  TVoTextObjTextRenderModes m = 0;
  if (value & 1) m |= renderMask(M::voPrintAsBitmap);
  // On reading, the lowest rotation bit wins: a value of 6 gives rotate-90 alone.
  if (value & 2)
    m |= renderMask(M::voTextRotate90);
  else if (value & 4)
    m |= renderMask(M::voTextRotate180);
  else if (value & 8)
    m |= renderMask(M::voTextRotate270);
  if (value & 0x10) m |= renderMask(M::voPrintTextUsingD2D);
  return m;
}

}  // namespace folion::wp
