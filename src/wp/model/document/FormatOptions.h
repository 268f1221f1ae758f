/*
 * Four enums name the document's layout and editing switches, each held in a VoSet, and four
 * constants give the sets a new document starts with. The document keeps one set of each kind.
 * Code tests single members with contains: Clear reads the screen-resolution option,
 * NumberingOptions reads numbering bits from the Ex and Ex3 sets, and FindSpecialText reads the
 * automatic header and footer bits of Ex3. Adding a member at the end of an enum leaves the bits
 * of the existing members in place.
 */
#pragma once
// The document's four format option sets. Element n is bit n; hooks and stored settings see
// the bits, so the order below is an interface.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

// vofAlwaysFormatWithScreenRes is read when Clear reinitialises the properties.
enum class TVoFormatOption : std::uint8_t {
  voDisableAutosizeTables, voNoMinimumCellPadding, vofDontBreakTables, vofDontBreakTableRows,
  voDontClipCells, vofIgnoreMinimumRowheight, vofIgnoreMaximumRowheight, voTableRowIndicator,
  vofIgnoreKeep, vofIgnoreKeepN, vofKeepOutlineWithNext, vofAvoidWidows, vofAvoidOrphans,
  vofCenterOnPageVert, vofHangingIndentWithTab, vofDontTabToIndentFirst, voJustifySoftLinebreaks,
  voJustifyHardLinebreaks, voUseHyphenation, voFooterMinimumDistanceToText, voShowBookmarkCodes,
  voShowHyperlinkCodes, voShowSPANCodes, voShowInvisibleText, vofHideEmptyParElements,
  vofXMLOutlineMode, voWriteRightToLeft, voAutoWriteRightToLeft, voUseAbsoluteFontHeight,
  vofAlwaysFormatWithScreenRes, voDisableSpeedReformat, voDontAdjustFloatingImagePosition,
};

// vofAutoRestartSimpleNumbering, vofSimpleNumberingPriorityOverOutlines and
// vofNumberingControlledByStyles feed NumberingOptions.
enum class TVoFormatOptionEx : std::uint8_t {
  voDontAddExternalFontLeading, vofKeepTablesInTextArea, voKeepTogetherAlwaysNewPage,
  voKeepTogetherAdjacentTables, voDontUseTablePadding, vofIgnoreVertAlignment, vofKeepNUsesParImages,
  voDontIgnoreSpacebeforeOnTopOfPage, voDontUseRowPadding, voDontUseBorderPadding,
  voDontInheritCellAttr, voDontUseSPANStyles, voAlwaysContinueBorderAfterCR, voNoDefaultParStyles,
  vofAutoRestartSimpleNumbering, vofNestedNumberingInTableCells,
  vofSimpleNumberingPriorityOverOutlines, vofNoAutoDecTabInTable, vofNoTableHeaderRows,
  vofNoTableFooterRows, vofDisableJustifiedText, voAllow_VoAT_NoWrap, vofMixRTLText,
  vofStoreVoObjectsInRTFDataProps, voCharEffectIsUserAttribute, vofIgnoreTrailingEmptyParAtFooter,
  vofDontHideParAboveNestedTable, vofDontCombineDifferentStylePars, vofNumberingControlledByStyles,
  vofSectionsRestartFootnoteNumbers, vofDontIgnoreKeepNInTable, vofDontIgnoreEmptyHeader,
};

enum class TVoFormatOptionEx2 : std::uint8_t {
  vofSectionsRestartPageNumbers, vofUseKerning, vofCodeObjectAsXMLTags, voDisableBalancedColumns,
  vofCodeObjectCheckParStyles, vofNewKeepNSupport, vofHideParagraphWithHiddenText,
  voAllowFullWidthImagesInHeaderFooter, voMarginMirrorBookPrint, voIgnboreAllTabsInPageMargin,
  voAlwaysContinueShadingAfterCR, voUseDIVTree, vofShowProtectionObjects, vofLabelAllowSoftPagebreak,
  vofIgnoreHardPagebreaks, vofIgnoreSoftPagebreaks, vofRestartOutlineNumbersAfterRegularText,
  vofIgnorePropertyNumberStart, vofSectionsWithPagesizeStartNewPage,
  vofDontHideOverflowLinesInTableCells, vofHideFirstTableHeaderRowAtStart,
  vofHideSecondTableHeaderRowAtStart, vofHideTableFooterRowAtEnd,
  vofUseFloatingImagesOfHiddenParagraph, vofAlwaysGenerateParBetweenTables,
  vofAlignTableFootersAtBottom, vofNoSecondTableHeaderRows, vofIgnoreSoftParagraphbreaks,
  vofKeepFootnotesOnPage, voHideReporterBands,
};

// The first two members make FindSpecialText return a block named after each page number.
// voDisableNumberPropsInStyles feeds NumberingOptions.
enum class TVoFormatOptionEx3 : std::uint8_t {
  vofAutomaticHeaderOnEachPage, vofAutomaticFooterOnEachPage,
  vofNeverLookForInheritedHeaderFooterInSections, vofDisableScaleImagesToTableCells,
  vofOnImageScaleUseMaximumRowHeight, vofDontCloseBordersAtBottomOfPage, vofDisableAutoTabForNumbers,
  vofDisableAllNestedObjectStyles, vofClipNoWrapParagraph, voCopyNumberSettingsFromStyleToParagraphs,
  voCopyNumberSettingsFromStyleOnEnter, voDisableNumberPropsInStyles, voKeepTogetherMergedRows,
};

using TVoFormatOptions = VoSet<TVoFormatOption>;
using TVoFormatOptionsEx = VoSet<TVoFormatOptionEx>;
using TVoFormatOptionsEx2 = VoSet<TVoFormatOptionEx2>;
using TVoFormatOptionsEx3 = VoSet<TVoFormatOptionEx3>;

// A new document's sets.
inline constexpr TVoFormatOptions voDefaultFormatOptions{TVoFormatOption::voDisableAutosizeTables};
// The Ex and Ex3 sets start empty.
inline constexpr TVoFormatOptionsEx voDefaultFormatOptionsEx{};
inline constexpr TVoFormatOptionsEx2 voDefaultFormatOptionsEx2{TVoFormatOptionEx2::vofNewKeepNSupport};
inline constexpr TVoFormatOptionsEx3 voDefaultFormatOptionsEx3{};

}  // namespace folion::wp
