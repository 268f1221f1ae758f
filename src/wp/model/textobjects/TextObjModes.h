#pragma once
// Mode bits, frames, render modes and the small enums of inline text objects. In memory a mode
// set is a 32-bit word with element n at bit n; files hold a different, persistent integer
// (ModeToInt/IntToMode), so a raw set must never be written out.

#include "wp/model/paragraphs/TextObject.h"

#include <cstdint>

namespace folion::wp {

// Elements of FObjMode beyond the four the paragraph seam declares (same enum type).
inline constexpr TVoTextObjModeBit voobjDrawAsRect = static_cast<TVoTextObjModeBit>(1);
inline constexpr TVoTextObjModeBit voobjDrawAsText = static_cast<TVoTextObjModeBit>(2);
inline constexpr TVoTextObjModeBit voobjImageNotLoaded = static_cast<TVoTextObjModeBit>(5);
inline constexpr TVoTextObjModeBit voobjRelativeToParagraph = static_cast<TVoTextObjModeBit>(6);
inline constexpr TVoTextObjModeBit voobjRelativeToPage = static_cast<TVoTextObjModeBit>(7);
inline constexpr TVoTextObjModeBit voobjWithinEditable = static_cast<TVoTextObjModeBit>(8);
inline constexpr TVoTextObjModeBit voobjWithinProtected = static_cast<TVoTextObjModeBit>(9);
inline constexpr TVoTextObjModeBit voobjPositionAtRight = static_cast<TVoTextObjModeBit>(10);
inline constexpr TVoTextObjModeBit voobjPositionAtCenter = static_cast<TVoTextObjModeBit>(11);
inline constexpr TVoTextObjModeBit voobjPositionInMargin = static_cast<TVoTextObjModeBit>(12);
inline constexpr TVoTextObjModeBit voobjLockedPos = static_cast<TVoTextObjModeBit>(13);
inline constexpr TVoTextObjModeBit voobjCreateAutoName = static_cast<TVoTextObjModeBit>(14);
inline constexpr TVoTextObjModeBit voobjSizingDisabled = static_cast<TVoTextObjModeBit>(15);
inline constexpr TVoTextObjModeBit voobjSizingAspectRatio = static_cast<TVoTextObjModeBit>(16);
inline constexpr TVoTextObjModeBit voobjObjectUnderText = static_cast<TVoTextObjModeBit>(17);
inline constexpr TVoTextObjModeBit voobjReadSourceFromEmbeddedText = static_cast<TVoTextObjModeBit>(18);
inline constexpr TVoTextObjModeBit voobjDisableAutoSize = static_cast<TVoTextObjModeBit>(19);
inline constexpr TVoTextObjModeBit voobjUseForMailmerge = static_cast<TVoTextObjModeBit>(20);
inline constexpr TVoTextObjModeBit voobjForceNewLineAtObj = static_cast<TVoTextObjModeBit>(21);
inline constexpr TVoTextObjModeBit voobjSizeToContents = static_cast<TVoTextObjModeBit>(22);
inline constexpr TVoTextObjModeBit voobjPosHRelativeToPChar = static_cast<TVoTextObjModeBit>(23);
inline constexpr TVoTextObjModeBit voobjIsSelected = static_cast<TVoTextObjModeBit>(25);
inline constexpr TVoTextObjModeBit voobjUseFixedWidthAndPaintObj = static_cast<TVoTextObjModeBit>(26);
inline constexpr TVoTextObjModeBit voobjLockEmbeddedText = static_cast<TVoTextObjModeBit>(27);
inline constexpr TVoTextObjModeBit voobjPosHRelativeToLeftMargin = static_cast<TVoTextObjModeBit>(28);
inline constexpr TVoTextObjModeBit voobjPosVRelativeToTopMargin = static_cast<TVoTextObjModeBit>(29);

// The in-memory mode set.
using TVoTextObjModes = std::uint32_t;
constexpr TVoTextObjModes modeMask(TVoTextObjModeBit b) noexcept { return 1u << static_cast<unsigned>(b); }

// Named in-memory masks.
inline constexpr TVoTextObjModes voobjPairModes =
    modeMask(voobjUsedPairwise) | modeMask(voobjIsOpening) | modeMask(voobjIsClosing);
inline constexpr TVoTextObjModes voobjRelativePositionModes =
    modeMask(voobjRelativeToParagraph) | modeMask(voobjRelativeToPage);
inline constexpr TVoTextObjModes voobjAlignModes = modeMask(voobjPositionAtRight) | modeMask(voobjPositionAtCenter);
// Elements that have a persistent value; the others are runtime state.
TVoTextObjModes persistentModeMask() noexcept;

// The persistent integer of a mode set and back; elements without a value are dropped.
std::int32_t ModeToInt(TVoTextObjModes mode) noexcept;
TVoTextObjModes IntToMode(std::int32_t value) noexcept;

enum class TVoTextObjFrame : std::uint8_t { voframeFine, voframe1pt, voframe2pt, voframeShadow, voframeCrossedOut };
using TVoTextObjFrames = std::uint8_t;  // element n at bit n
constexpr TVoTextObjFrames frameMask(TVoTextObjFrame f) noexcept {
  return static_cast<TVoTextObjFrames>(1u << static_cast<unsigned>(f));
}
// Persistent as the low four bits; crossed-out is not persistent.
std::int32_t FrameToInt(TVoTextObjFrames frames) noexcept;
TVoTextObjFrames IntToFrame(std::int32_t value) noexcept;

enum class TVoTextObjTextRenderMode : std::uint8_t {
  voPrintAsBitmap,
  voTextRotate90,
  voTextRotate180,
  voTextRotate270,
  voPrintTextUsingD2D,
};
using TVoTextObjTextRenderModes = std::uint8_t;  // element n at bit n
constexpr TVoTextObjTextRenderModes renderMask(TVoTextObjTextRenderMode m) noexcept {
  return static_cast<TVoTextObjTextRenderModes>(1u << static_cast<unsigned>(m));
}
// 1 = bitmap, one of 2/4/8 = the first rotation set (90, 180, 270), 0x10 = accelerated text.
std::int32_t RenderModeToInt(TVoTextObjTextRenderModes modes) noexcept;
TVoTextObjTextRenderModes IntToRenderMode(std::int32_t value) noexcept;

enum class TTextObjWrap : std::uint8_t {
  vowrAutomatic,
  vowrLeft,
  vowrRight,
  vowrNone,
  vowrBoth,
  vowrUnchanged,  // a request only: never stored
  vowrUseWholeLine,
};
enum class TTextObjType : std::uint8_t { vootChar, vootPar, vootPage };
enum class TTextObjAlign : std::uint8_t { voalUnchanged, voalLeft, voalCenter, voalRight };
enum class TVoTextObjPairMode : std::uint8_t { voobjSingle, voobjOpening, voobjClosing };
enum class TVoTextFieldType : std::uint8_t {
  vooPageNumber,
  vooNextPage,
  vooPriorPage,
  vooNumPages,
  vooDate,
  vooTime,
  vooSectionNumPages,
  voFormCheckbox,
};

}  // namespace folion::wp
