#pragma once
// Value types shared by the attribute holders, the attribute cache and the change lists.

#include "wp/model/attributes/VoSet.h"

#include <array>
#include <cstdint>

namespace folion::wp {

enum class TThreeState : std::uint8_t { tsIgnore, tsTRUE, tsFALSE };

// Colours at the drawing side are 0x00BBGGRR; this value means "no colour given".
inline constexpr std::uint32_t voUndefinedColor = 0x1FFFFFFF;

enum class TVoTextStyleProps : std::uint8_t {
  vostyDontFree,
  vostyDontChangeName,
  vostyTabsIgnore,
  vostyNeedAUpdate,
  vostyIgnoreTemplate,
};
using TVoTextStylePropsSet = VoSet<TVoTextStyleProps>;

enum class TParOneParState : std::uint8_t {
  vostystateProtectTabs,
  vostystateMarked,
  vostystateDebugLock,
  vostLevelBegin,
  vostLevelEnd,
  vostParIsBand,
  vostParError,
  vostParWarning,
  vostHidden,
  vostHidden2,
  vostUserState1,
  vostUserState2,
  vostUserState3,
  vostUserState4,
  vostAdjustBoxWidth,
  vostCellAutoWidth,
  vostIgnoreAlign,
  vostHasArabicText,
  vostBordersIncludeIndentRight,
  vostRowMergeLast,
  vostTemporaryMarkerForQuillet,
  vostLoadedFromHTML,
  vostStartingComment,
  vostIsDivTreeParagraph,
  vostClipParOnPaint,
};
using TParOneParStateSet = VoSet<TParOneParState>;

enum class TVoBackgroundImageModeFlag : std::uint8_t {
  vobkTile,
  vobkScaleAspectRatio,
  vobkStretchW,
  vobkStretchH,
  vobkHCenter,
  vobkRight,
  vobkBottom,
  vobkVCenter,
  vobkPaintCellRect,
  vobkFillAllLines,
};
using TVoBackgroundImageMode = VoSet<TVoBackgroundImageModeFlag>;

// Tab stop word: bits 0–2 kind, 3–5 fill, 6–13 fill colour (palette index), 14–31 position
// in twips + 14400.
enum class TTabKind : std::uint8_t { tkLeft, tkRight, tkCenter, tkDecimal, tkBarTab };
enum class TTabFill : std::uint8_t {
  tkNoFill, tkDots, tkMDots, tkHyphen, tkUnderline, tkTHyphen, tkEqualSig, tkArrow
};
inline constexpr int voTabMinPos = -14400;
inline constexpr int voTabMaxPos = (0x3FFFF) - 14400;  // 247743: 18 position bits

// Border sides in the order of the border side table.
enum class TOneBorderType : std::uint8_t {
  BlLeft, BlTop, BlRight, BLBottom, BlInsideV, BlInsideH, BlDiagLB, BlDiagRB, BLBar, BlEnabled
};
using TOneBorderTypeSet = VoSet<TOneBorderType>;
inline constexpr int voBorderSideCount = 9;

struct TBorder {
  TOneBorderTypeSet LineType;  // sides with a border; BlEnabled = any border flag set
  std::array<int, voBorderSideCount> BorderType{};
  std::array<int, voBorderSideCount> BorderColor{};
  std::array<int, voBorderSideCount> BorderWidth{};
  bool UseAllBorder = false;
  int AllBorderType = 0;
  int AllBorderColor = 0;
  int AllBorderWidth = 0;
  bool ComesFromStyle = false;
};

// How CharAttrModify changes one character code on a range.
enum class TVoCharAttrModifyMode : std::uint8_t {
  voSetValue, voSetColorValue, voDelete, voAddValue, voSubtractValue, voOrValue, voAndNotValue
};

enum class TVoTextStyleApplyRecOp : std::uint8_t {
  voStyleAClear = 0,
  voStyleASetBaseStyle = 1,
  voStyleASet = 2,
  voStyleADel = 3,
  voStyleAAdd = 4,
  voStyleASub = 5,
  voStyleAInc = 6,
  voCharAClear = 7,
  voCharASet = 8,
  voCharAAdd = 9,
  voCharASub = 10,
  voCharADel = 11,
  voCharAMask = 12,
  voCharAIncrement = 13,
  voTabClear = 14,
  voTabSet = 15,
  voTabMove = 16,
  voTabDel = 17,
  voSetStyle = 18,
  voAddCAFS = 19,
  voDelCAFS = 20,
  voSetNumberIndent = 21,
  voIncIndent = 22,
  voAutoIndent = 23,
  voClearParAttr = 24,
  voClearCharAttr = 25,
  voClearParAttrOverride = 26,
  voClearCharAttrOverride = 27,
  voParSetVoCSS = 28,
};

// One step of a change list (selection and found-text interfaces collect their writes so).
struct TVoTextStyleApplyRec {
  std::int32_t AValue = 0;
  std::uint32_t BValue = 0;
  std::int32_t CValue = 0;
  TVoTextStyleApplyRecOp Op = TVoTextStyleApplyRecOp::voStyleAClear;
  bool operator==(const TVoTextStyleApplyRec&) const = default;
};

// Sign extension of a stored 24-bit value.
inline constexpr std::int32_t voSignExtend24(std::uint32_t v) noexcept {
  return static_cast<std::int32_t>((v & 0xFFFFFFu) ^ 0x800000u) - 0x800000;
}

// 16-bit rotate-left-5 / XOR hash over bytes (character sets, border boxes).
inline constexpr std::uint16_t voHashStep(std::uint16_t h, std::uint8_t byte) noexcept {
  return static_cast<std::uint16_t>(((h << 5) | (h >> 11)) ^ byte);
}

}  // namespace folion::wp
