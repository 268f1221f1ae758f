#pragma once
// Paragraph kinds, the paragraph property set and the per-character flag bits. The numeric
// values are an interface: the native format, hooks and other engine parts see them.

#include <cstdint>

namespace folion::wp {

enum class TVoParagraphType : std::uint8_t {
  voIsSTDPar = 0,  // ordinary paragraph and table cell
  voIsHTML_DIV = 1,
  voIsHTML_LI = 2,
  voIsHTML_CODE = 3,
  voIsXMLTag = 4,
  voIsXMLComment = 5,
  voIsTable = 6,
  voIsTableRow = 7,
  voIsXMLTopLevel = 8,
  voIsXMLSubLevel = 9,
  voIsXMLDataLevel = 10,
  voIsReportGroup = 11,
  voIsReportHeaderBand = 12,
  voIsReportDataBand = 13,
  voIsReportFooterBand = 14,
  voIsHTML_UOL = 15,
  voIsTextBoxPar = 16,
  voIsTableRowGroup = 17,
  voIsTableTemplateList = 18,
};

// Bit set over paragraph types (bit n = type n), as AGetInheritedEx takes it.
constexpr std::uint32_t parTypeBit(TVoParagraphType t) { return 1u << static_cast<unsigned>(t); }

// Elements of the property set `prop`; element n is bit n.
enum TParOneProp : std::uint8_t {
  paprNewPage = 0,
  paprNewSection = 1,
  paprPagenrRestart = 2,
  paprNewColumn = 3,
  paprMustInit = 4,
  paprMustReformat = 5,
  paprIsSelected = 6,
  paprCellIsSelected = 7,
  paprHasDroppedMarker = 8,
  paprInActive = 9,
  paprIsTable = 10,  // the paragraph is a table cell
  paprIsPositioned = 11,
  paprColMerge = 12,
  paprColMergeFirst = 13,
  paprRowMerge = 14,
  paprRowMergeFirst = 15,
  paprIsHeader = 16,
  paprIsFooter = 17,
  paprGridTable = 18,
  paprGridDataRow = 19,
  paprGridDataRowNeedData = 20,
  paprAutoFit = 21,
  paprReadFromHTML = 22,
  paprDisableAutoFit = 23,
  paprRightToLeft = 24,
  paprDisableHyphenation = 25,
  paprIsMergeCommandStart = 26,
  paprIsMergeCommandEnd = 27,
  paprIsCollapsed = 28,
  paprCanRemoveInAppend = 29,
  paprHidden = 30,
  paprHasMarkedChar = 31,
  paprHasGraphics = 32,
  paprHasHyphenation = 33,
  paprHasCharSpacing = 34,
  paprDebugMarker = 35,
  paprNeedPreparePaintEvent = 36,
  paprNeedSpellCheckBeforePaint = 37,
  paprIsClippedCell = 38,
  paprIgnoreSPANStyles = 39,
  paprIsCellLabel = 40,
};

// The 64-bit property set. A plain value type so that copies and comparisons are cheap.
class TParProps {
public:
  constexpr TParProps() = default;
  constexpr explicit TParProps(std::uint64_t bits) : FBits(bits) {}
  constexpr bool has(TParOneProp p) const { return (FBits >> p) & 1u; }
  constexpr void include(TParOneProp p) { FBits |= bit(p); }
  constexpr void exclude(TParOneProp p) { FBits &= ~bit(p); }
  constexpr void set(TParOneProp p, bool on) { on ? include(p) : exclude(p); }
  constexpr std::uint64_t bits() const { return FBits; }
  static constexpr std::uint64_t bit(TParOneProp p) { return std::uint64_t{1} << p; }
  friend constexpr bool operator==(TParProps, TParProps) = default;

private:
  std::uint64_t FBits = 0;
};

// Bits that never travel with a copy of a paragraph: selection, marker, layout requests and
// the debug marker (the layout bits are set fresh on the copy).
inline constexpr std::uint64_t kParPropsNotCopied =
    TParProps::bit(paprIsSelected) | TParProps::bit(paprCellIsSelected) | TParProps::bit(paprHasDroppedMarker) |
    TParProps::bit(paprMustInit) | TParProps::bit(paprMustReformat) | TParProps::bit(paprDebugMarker);

// Per-character attribute word: bits 0–23 the attribute cache index, bits 24–31 flags.
inline constexpr std::uint32_t kCharAttrIndexMask = 0x00FFFFFFu;
inline constexpr std::uint32_t kCharAttrFlagMask = 0xFF000000u;
inline constexpr std::uint32_t kCharFlagHyphenPoint = 1u << 24;
inline constexpr std::uint32_t kCharFlagSpellChecked = 1u << 25;
inline constexpr std::uint32_t kCharFlagMisspelled = 1u << 26;
// Bit 27 carries no meaning but is cleared with the spell bits so that a word is checked again.
inline constexpr std::uint32_t kCharFlagsClearedOnInsert = (1u << 25) | (1u << 26) | (1u << 27);
inline constexpr std::uint32_t kCharFlagWebLink = 1u << 30;
inline constexpr std::uint32_t kCharFlagDeleteMark = 1u << 31;

// Code units 0–8 are not text. 1 holds an inline object; 2/3 hold the opening/closing part of
// an object pair.
inline constexpr char16_t kObjectChar = 1;
inline constexpr char16_t kObjectOpenChar = 2;
inline constexpr char16_t kObjectCloseChar = 3;
constexpr bool isNonTextChar(char16_t c) { return c <= 8; }

// Copy modes of Duplicate and CreateCopyList (element n is bit n).
enum TVoParCopyMode : std::uint8_t {
  voParCopyName = 0,
  voParCopyStyles = 1,
  voNoParagraphObjects = 2,
  voAssignCopyToSourceTemplateRef = 3,
  voDontCopyCellSubParagaraphs = 4,
  voDoNotLinkNewParToSource = 5,
};
using TVoParCopyModes = std::uint32_t;
constexpr TVoParCopyModes parCopyMode(TVoParCopyMode m) { return 1u << m; }

// Modes of splitting a cell or a row (element n is bit n).
enum TVoSplitCellMode : std::uint8_t {
  voOnlySplitMergedCells = 0,
  voSplitDontBreakUpInGroups = 1,
  voSplitCreateBefore = 2,
};
using TVoSplitCellModes = std::uint32_t;
constexpr TVoSplitCellModes splitCellMode(TVoSplitCellMode m) { return 1u << m; }

}  // namespace folion::wp
