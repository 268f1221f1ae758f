/*
 * Holds the print settings of one document as a plain value class: page range and page list, the
 * sides to print, offsets, title, header and footer choice per page position, paper bins, print
 * options and duplex. Every field is public and has a default, so the copy in Assign and the
 * defaulted comparison both work member by member.
 */
#pragma once
// TVoPrintParameter: what a document is printed with (one per document): page range and sides,
// offsets, header and footer choice, paper sources, print options and duplex.

#include "wp/layout/pages/PageSetup.h"
#include "wp/model/attributes/VoSet.h"

#include <cstdint>
#include <string>

namespace folion::wp {

enum class TVoPageRange : std::uint8_t { vorAllPages, vorPageList };
enum class TVoPageSides : std::uint8_t { vosAll, vosEven, vosOdd };

// TVoPrintHeaderFooter: with page set-up, which it steers.

enum class TVoHeaderFooterPart : std::uint8_t { vorHeader, vorFooter };
using TVoHeaderFooterParts = VoSet<TVoHeaderFooterPart>;
inline constexpr TVoHeaderFooterParts voBothHeaderFooter{TVoHeaderFooterPart::vorHeader, TVoHeaderFooterPart::vorFooter};

enum class TVoPrintOption : std::uint8_t {
  voIgnoreBorders, voIgnoreShading, voIgnoreText, voIgnoreGraphics, voUsePrintPageNumber,
  voDoNotChangePrinterDefaults, voDontPrintWatermark, voDontReadPapernamesFromPrinter, voAlwaysHideFieldmarkers,
  voDontAllowSelectionPrinting, voCompareWidthHeightToDetectLandscape, voAllColorsAreBlack, voNoHeaderFooter,
};
using TVoPrintOptions = VoSet<TVoPrintOption>;

enum class TVoDuplexMode : std::uint8_t { vodDontChangeDuplex, vodNone, vodHorizontal, vodVertical };

class TVoPrintParameter {
public:
  TVoPageRange FPageRange = TVoPageRange::vorAllPages;
  std::u16string FPageList;  // "1-3,5"
  TVoPageSides FPageSides = TVoPageSides::vosAll;
  bool FRespectPhysicalMargins = true;
  std::int32_t FPrintXOffset = 0, FPrintYOffset = 0;
  std::u16string FPrintTitle;
  TVoPrintHeaderFooter FPrintHeaderFooter = TVoPrintHeaderFooter::vorOnAllPages;
  // Each of the six header and footer sets starts with both parts, header and footer.
  TVoHeaderFooterParts FPrintHeaderLastPage = voBothHeaderFooter;
  TVoHeaderFooterParts FPrintHeaderFirstPage = voBothHeaderFooter;
  TVoHeaderFooterParts FPrintHeaderAllPages = voBothHeaderFooter;
  TVoHeaderFooterParts FPrintFooterLastPage = voBothHeaderFooter;
  TVoHeaderFooterParts FPrintFooterFirstPage = voBothHeaderFooter;
  TVoHeaderFooterParts FPrintFooterAllPages = voBothHeaderFooter;
  std::int32_t FFirstPagePaperSource = 0, FAllPagePaperSource = 0;  // printer bins, 0 = default
  TVoPrintOptions FPrintOptions;
  TVoDuplexMode FDuplexMode = TVoDuplexMode::vodDontChangeDuplex;

  // Assign uses the implicit copy assignment and operator== is defaulted, so a field added to the
  // class takes part in both without further code.
  void Assign(const TVoPrintParameter& Source) { *this = Source; }
  bool operator==(const TVoPrintParameter&) const = default;
};

}  // namespace folion::wp
