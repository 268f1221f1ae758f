/*
 * Declares the enumerations and option sets that configure an engine's display: view options in
 * three sets, image render mode, edit box modes, layout modes and auto zoom. Apart from one
 * constant default set and two layout predicates, nothing here has behaviour. Each option set is a
 * VoSet over its enumeration, so an enumerator's position decides which bit it occupies.
 */
#pragma once
// The configuration vocabulary of an engine: view options, layout modes, auto zoom, image render
// and edit box modes. Option sets are bit sets by ordinal: the order is an interface (stored
// settings and hooks see the bits).

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

// An option's ordinal is its bit. A new option belongs at the end, because inserting one shifts
// every later bit and changes how stored settings are read.
enum class TVoViewOption : std::uint8_t {
  voShowGridlines, voDisableHotStyles, voShowCR, voShowCRButNotInCells, voShowFF, voShowNL, voShowSPC,
  voShowHardSPC, voShowTAB, voShowParCalcNames, voShowParCalcCommands, voShowParNames, voNoEndOfDocumentLine,
  voHideSelection, voHideSelectionNonFocussed, voHideSelectionNonFocussedAndInactive,
  voTraditionalMisspellMarkers, voDisableMisspellMarkers, voShowPageNRinGap, voDrawFineUnderlines,
  voDontGrayHeaderFooterInLayout, voInfiniteTextArea, voDontPaintPageFrame, voCenterPaintPages,
  voUseOwnDoubleBuffer, voDrawPageMarginLines, voDontDrawSectionMarker, voDrawHeaderFooterLines,
  voDontDisplayScrollPageHint, voDontDrawObjectAnchors,
};
using TVoViewOptions = VoSet<TVoViewOption>;
// The default view options hold the traditional misspell markers flag and nothing else.
inline constexpr TVoViewOptions voDefaultViewOptions{TVoViewOption::voTraditionalMisspellMarkers};

// The extended options are a separate set with their own ordinals, so they never share bits with
// TVoViewOptions.
enum class TVoViewOptionEx : std::uint8_t {
  voAlwaysDrawImageAnchors, voAlwaysDrawTextboxAnchors, voAutoThumbnailMode, voDisableAllSpecialAttributes,
  voDisableCharacterStyles, voDisableColorInTableOfContents, voDontExtendSelectionToRightMargin,
  voInvertActiveRow, voInvertActiveRowExceptForProtected, voShowCurrentCellAsSelected,
  voShowCurrentRowAsSelected, voShowCurrentTableAsSelected, voCursorPreview, voUnderlineWebLinks,
  voHideParBordersBeforAndAfterPageBreaks, voShowColumns, voShowColumnCenterLine, voDontHideUnderlineAtLineEnd,
  voDisable2PassPaint, voDontClearPageBackground, voPaintThemedBackground, voPaintPageShade,
  voInstantDisplayAfterLoad, voDisableAutomaticImageAntialiasing, voInteractiveFORMTextObjects,
  vopNoBlueRectsAroundFootnotesWhileEditing, voDualPageViewStartsLeft, vopInteractiveCursor,
  vopInteractiveSelectionMarker, voHideDynamicCellSelection, voShowImagesLinkedByHeader,
  voDontExpandHighlightIfFullCellIsSelected,
};
using TVoViewOptionsEx = VoSet<TVoViewOptionEx>;

enum class TVoViewOptionEx2 : std::uint8_t {
  voNoBlueRectsAroundHeaderFooterWhileEditing, voNoBlueRectsAroundTextboxWhileEditing,
  voPaintSymbolTextObjectsUsingD2D, voDontFillDesktop, voDontDrawLineForSoftPageBreak,
  voAlignAllImagesToLinebottom, voHidePageFrames, voAdaptZoomingToMonitorRes,
};
using TVoViewOptionsEx2 = VoSet<TVoViewOptionEx2>;

enum class TVoImageRenderMode : std::uint8_t { voDefaultImageRenderMode, voHideImages };

enum class TVoEditBoxMode : std::uint8_t { voemLimitTextWidth, voemLimitTextHeight, voemAutoSizeWidth, voemAutoSizeHeight };
using TVoEditBoxModes = VoSet<TVoEditBoxMode>;

// Layout modes carry explicit values because the predicates below compare by number.
// voIsNormalLayout is true for every value up to 2, so a new mode placed there is treated as
// normal.
enum class TVoLayoutMode : std::uint8_t {
  volayNormal = 0,
  voWordWrapView = 1,
  volayShowManualPageBreaks = 2,
  volayPageGap = 3,
  volayExtendedPageGap = 4,
  volayShrunkenLayout = 5,
  volayLayout = 6,
  volayFullLayout = 7,
  voDualPageView = 8,
  voThumbNailView = 9,
};
// Layouts 0–2 show the text area only, pages directly below each other.
constexpr bool voIsNormalLayout(TVoLayoutMode m) noexcept { return static_cast<int>(m) <= 2; }
// Layouts 3–4 separate pages by a gap.
constexpr bool voIsPageGapLayout(TVoLayoutMode m) noexcept {
  // Example: volayExtendedPageGap (4) gives true here. volayShrunkenLayout (5) and every later
  // mode give false in both predicates.
  return m == TVoLayoutMode::volayPageGap || m == TVoLayoutMode::volayExtendedPageGap;
}

// The auto zoom values are explicit and are not interpreted anywhere in this header.
enum class TVoAutoZoom : std::uint8_t {
  voAutoZoomOff = 0,
  voAutoZoomWidth = 1,
  voAutoZoomFullPage = 2,
  voAutoZoomAdjustColumnCount = 3,
  voAutoZoomAsManyAsPossibleInRow = 4,
  voAutoZoomHorizontalTiles = 5,
};

}  // namespace folion::wp
