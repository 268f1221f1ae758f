#pragma once
// Setting a page of a text block up: which header and footer it shows, where their frames go,
// how much room they leave the body, mirrored margins, and the page geometry of body and
// footnote pages.

#include "wp/layout/pages/BlockReformat.h"
#include "wp/layout/pages/VirtPage.h"

#include <cstdint>
#include <functional>

namespace folion::wp {

class TVoRTFDataCollectionBase;
class TVoRTFSectionProps;

// Which pages print headers and footers (a print parameter of the document).
enum class TVoPrintHeaderFooter : std::uint8_t {
  vorNever,
  vorOnAllPages,
  vorNotOnFirstPage,
  vorOnlyOnFirstPage,
  vorUseOnlyALLPAGEStext,
  vorNotOnFirstAndLastPages,
  vorNotOnLastPage,
  vorOnlyOnOddPages,
  vorOnlyOnEvenPages,
};

// What one formatting pass hands page set-up.
struct TVoPageSetup {
  std::int32_t XPixelsPerInch = 96, YPixelsPerInch = 96;
  TVoPrintHeaderFooter PrintHeaderFooter = TVoPrintHeaderFooter::vorOnAllPages;
  // The section in force when the flow reaches the page (0 = none).
  std::int32_t SectionID = 0;
  // Column gap (twips) when the block's columns name none.
  std::int32_t DefaultColumnGapTW = 720;
  // When the header and footer reservations leave the body less than this (twips), they are
  // dropped; when even the section margins leave less, the page has no margins at all.
  std::int32_t MinBodyHeightTW = 720;
  // Lays headers and footers out on their own; without it their laid-out height is used.
  TVoReformatSpecial ReformatSpecial;
  // The page-measure hook of body pages (the painter's, then the host's).
  std::function<void(TVoMeasurePageParam&)> OnMeasureTextPage;
  // Pages of blocks other than the body and footnotes: the size they are laid out for.
  const TVoSpecialReformatParams* Special = nullptr;
};

// Sets up `page`, page `pnr` (one-based) of the block's list.
void InitPage(TVoRTFDataBlock& block, TVoVirtPage& page, std::int32_t pnr, const TVoPageSetup& setup);

// The header (voIsHeader) or footer (voIsFooter) page `pnr` (one-based) of the body shows under
// the print parameter and the section rules, or nullptr.
TVoRTFDataBlock* ChooseHeaderFooter(TVoRTFDataBlock& body, TVoPagePropertyKind Kind, std::int32_t pnr,
                                    bool lastPage, const TVoVirtPage& page, const TVoPageSetup& setup);

// Lowest line bottom on the block's page `pageIndex` (zero-based), 0 when there is no such page.
std::int32_t TextHeightOnPage(TVoRTFDataBlock& block, std::int32_t pageIndex);

// The section's settings without creating a section object (0 or an unknown id: the header).
const TVoRTFSectionProps& SectionOrHeader(TVoRTFDataCollectionBase& doc, std::int32_t id);

}  // namespace folion::wp
