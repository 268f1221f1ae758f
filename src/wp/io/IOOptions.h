/*
 * Five one-byte scoped enumerations, each paired with a VoSet alias, carry the options that reach
 * readers and writers. LoadFromStream copies the request's TLoadOptionSet and TLoadHTMLOptionSet
 * into the reader unless the reader protects them, then may add style options of its own.
 * SaveToStream copies TStoreOptionSet and THTMLStoreOptionSet into the writer unchanged.
 * TVoTextWriterModes is a set of the same kind that neither function touches.
 */
#pragma once
// The load and store option sets that the document and the editor hand to every reader and
// writer. Bit n of a set is the n-th value: hooks and stored settings see the bits, so the order
// of each enumeration is part of the interface.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

// 29 values, bits 0 to 28; appending keeps every existing bit, while inserting or reordering
// renumbers all later values.
enum class TLoadOptions : std::uint8_t {
  loIgnoreDefaultTabstop,
  loIgnorePageSize,
  loIgnoreHeaderFooter,
  loDontLoadRTFVariables,
  loDontAddRTFVariables,
  loIgnorePageMargins,
  loIgnoreOutlineStyles,
  loIgnoreFonts,
  loIgnoreFontSize,
  loIgnoreColorTable,
  loPrintHeaderFooterParameter,
  loIgnoreStylesheet,
  // LoadFromStream includes this and loDontOverwriteExistingStyles itself when the document's
  // style lock mode has bit 0 set, even for a reader that protects its options.
  loIgnoreUnknownStyles,
  loDontOverwriteExistingStyles,
  loAddOnlyUsedStyles,
  loIgnoreListTable,
  loIgnoreOldStyleListTable,
  loIgnoreNumberDefs,
  loDontIgnoreNumberText,
  loDontDeleteAttrEqualToParStyle,
  loNoCharStyles,
  loANSIFormfeedCode,
  loLoadKEEPNProperty,
  loSelectionMarker,
  loIgnoreGraphics,
  loIgnoreQuilletObjects,
  loNoRTFStartTags,
  loIgnorePageFrame,
  // Read back from the reader after parsing and passed on as the placement's
  // AlwaysAppendInTopLevel.
  loAlwaysAppendTextInTopLevel,
};
using TLoadOptionSet = VoSet<TLoadOptions>;

// 10 values, bits 0 to 9.
enum class TLoadHTMLOptions : std::uint8_t {
  loIgnoreEmbeddedCSSStyleSheet,
  loIgnoreEmbeddedScript,
  loIgnoreLinkedCSSStyleSheet,
  loIgnoreSPANTag,
  loDoNotCreateSPANObjects,
  loIgnoreStyleParameter,
  loIgnoreStdHTMLParams,
  loIgnoreShading,
  loIgnoreTextOutsideOfHTMLTag,
  loIgnoreTextOutsideOfBodyTag,
};
using TLoadHTMLOptionSet = VoSet<TLoadHTMLOptions>;

// 25 values, bits 0 to 24; the document's style lock bit 2 suppresses styles through a separate
// writer flag, not through soNoStyleTable.
enum class TStoreOptions : std::uint8_t {
  soDontSaveListText,
  soDontSaveListStyle,
  soSaveOldPNNumbering,
  soNoStyleTable,
  soAllStylesInCollection,
  soWriteObjectsAsRTFBinary,
  soAlwaysEmbedFilesInRTF,
  soNoQuilletHeaderFooterRTF,
  soNoHeaderText,
  soNoFooterText,
  soSelectionMarker,
  soWriteDefaultBorderProps,
  soNoNoNestTableText,
  soNoCharacterAttributes,
  soNoRTFStartTags,
  soUseUnicode,
  soNoFontTable,
  soNoColorTableInRTF,
  soNoPageFormatInRTF,
  soNoSectionFormatInRTF,
  soNoShadingInformation,
  soANSIFormfeedCode,
  soNoRTFVariables,
  soWriteCellsAsParagraphs,
  soDontWriteOpenTagsAutsideOfStartPar,
};
using TStoreOptionSet = VoSet<TStoreOptions>;

// 13 values, bits 0 to 12.
enum class THTMLStoreOptions : std::uint8_t {
  soStrictXHTML,
  spDontWriteNBSP,
  soOnlyHTMLBody,
  soDontWriteStyleSheet,
  soWriteBasefontTag,
  soNoSPANBackgroundColor,
  soSPANInsteadOfFontTag,
  soOnlyFieldTags,
  soNoEntities,
  soCreateImageEventForAllImages,
  soAllUnicodeEntities,
  soNoHeaderFooterText,
  soWriteFragmentCode,
};
using THTMLStoreOptionSet = VoSet<THTMLStoreOptions>;

enum class TVoTextWriterMode : std::uint8_t {
  vowrMarkPageFormat,
  vowpMarkColumnFormat,
  vowpMarkKeepN,
  vowpMarkOutline,
  vowpMarkNumbering,
  vowpMarkBorders,
  vowpMarkTabs,
  vowpMarkSpacing,
  vowpMarkShading,
  vowpMarkIndents,
  vowpMarkCharAttr,
  vowpUpdateCharAttrAtParEnd,
};
using TVoTextWriterModes = VoSet<TVoTextWriterMode>;

}  // namespace folion::wp
