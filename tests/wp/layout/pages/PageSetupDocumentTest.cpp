// Page set-up of a loaded document: headers and footers chosen per page across two sections.

#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/PageSetup.h"
#include "wp/model/document/DataCollection.h"
#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

#include <gtest/gtest.h>

#include <string>

namespace folion::wp {
namespace {

TEST(PageSetupDocument, HeadersAndFootersFollowPagesAndSections) {
  FOLION_REQUIRE_CORPUS("rtf/docsharp-Headers_and_footers.rtf");
  TQuilletBasicEnviroment registry;
  formats::registerBuiltinFormats(registry);
  TVoRTFDataCollectionBase doc;
  const std::string rtf = platform::readFile(test::corpusPath("rtf/docsharp-Headers_and_footers.rtf"));
  platform::ReadOnlyMemoryStream in(rtf);
  formats::loadDocument(doc, in, "RTF", u"Headers_and_footers.rtf", registry);
  TVoRTFDataBlock& body = *doc.Body();
  TVoPageSetup setup;
  // Stands in for laying out a header or footer: it clears FNeedReformat so the block counts as
  // formatted and reports a height of 40.
  setup.ReformatSpecial = [](TVoRTFDataBlock& b, const TVoSpecialReformatParams&) {
    b.FNeedReformat = false;
    return 40;
  };
  // The page count of the previous pass, which the page set-up consults for ranges tied to the
  // last page.
  LayoutOf(body).FLastPageCount = 6;
  // Pages 1-3 in the document's first section, 4-6 in section 1 (its pages 1-3).
  const char* expected[] = {"FirstPage/0", "EvenPages/0", "OddPages/0", "OddPages/1", "OddPages/1", "EvenPages/1"};
  for (int pnr = 1; pnr <= 6; ++pnr) {
    TVoVirtPage& page = PagesOf(body).GetPages(pnr - 1);
    // Section and page number within that section are set before each InitPage, because the choice
    // among FirstPage, OddPages and EvenPages blocks reads them.
    setup.SectionID = pnr <= 3 ? 0 : 1;
    page.FRTFPageNrInSection = pnr <= 3 ? pnr : pnr - 3;
    InitPage(body, page, pnr, setup);
    std::string got[2];
    for (int i = 0; i < page.RTFDataCount(); ++i) {
      const TVoRTFDataBlock& b = *page.GetRTFData(i)->RTFData;
      // Header frames fill slot 0 and footers slot 1; the range name loses its first two
      // characters to match the expected strings, and the section comes from the chosen block.
      const int slot = b.Kind() == TVoPagePropertyKind::voIsHeader ? 0 : 1;
      got[slot] = std::string(PagePropertyRangeName(b.Range()).substr(2)) + "/" + std::to_string(b.FUsedForSectionID);
    }
    EXPECT_EQ(got[0], expected[pnr - 1]) << "header of page " << pnr;
    EXPECT_EQ(got[1], expected[pnr - 1]) << "footer of page " << pnr;
    // 708 twips header distance + 40 px at 96 ppi (600 twips) stay within the 1417 top margin.
    EXPECT_EQ(page.FPageMarginTop, 1417);
    EXPECT_EQ(page.FPageWidth, 11906);
  }
}

}  // namespace
}  // namespace folion::wp
