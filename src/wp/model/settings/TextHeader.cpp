/*
 * Holds the page settings of the whole document together with the default sheet and margins that
 * Clear turns into the live layout. The defaults come from the paper table through
 * SetDefaultPageSize or from another section through SetDefaultWH. Clear first makes the default
 * page wide and tall enough for its margins, then writes the layout record and signals the change.
 */
#include "wp/model/settings/TextHeader.h"

#include "wp/model/settings/PaperSizes.h"

#include <algorithm>
#include <climits>

namespace folion::wp {

TTextHeader::TTextHeader(IVoSectionOwner* Owner) : TVoRTFSectionProps(nullptr, Owner, 0) {
  FPageSize = FDefaultPageSize;
}

void TTextHeader::SetDefaultPageSize(TVoPageSettings size) {
  FDefaultPageSize = size;
  FDefaultPageWidth = PaperWidthTwips(size);
  FDefaultPageHeight = PaperHeightTwips(size);
}

void TTextHeader::SetDefaultWH(const TVoRTFSectionProps& SourcePW) {
  FDefaultPageWidth = SourcePW.LogPageWidth();
  FDefaultPageHeight = SourcePW.LogPageHeight();
  FDefaultPageSize = SourcePW.PageSize();
}

void TTextHeader::Clear() {
  // A page narrower than its margins has no text area: widen the default itself so that the
  // next Clear starts from the same sound page. The defaults describe the portrait sheet.
  const auto atLeast = [](int& length, long long a, long long b) {
    // Negative margins count as zero and the sum is formed in long long, so huge margins cannot
    // overflow. With the default 1880 + 1880 margins the least width is 3860 twips, which 12240
    // already exceeds.
    const long long least = std::max(0LL, a) + std::max(0LL, b) + 100;
    if (length < least) length = static_cast<int>(std::min<long long>(least, INT_MAX));
  };
  // In landscape the horizontal edge of the page is the portrait height.
  int& horizontal = FDefaultLandscape ? FDefaultPageHeight : FDefaultPageWidth;
  int& vertical = FDefaultLandscape ? FDefaultPageWidth : FDefaultPageHeight;
  atLeast(horizontal, FDefaultLeftMargin, FDefaultRightMargin);
  // The cap is applied after widening, so it wins when the margins alone would need a wider sheet;
  // the vertical edge has no cap.
  horizontal = std::min(horizontal, voMaxPageWidth);
  atLeast(vertical, FDefaultTopMargin, FDefaultBottomMargin);

  TVoLayout l;
  l.landscape = FDefaultLandscape;
  l.paperw = FDefaultPageWidth;
  l.paperh = FDefaultPageHeight;
  l.margl = FDefaultLeftMargin;
  l.margr = FDefaultRightMargin;
  l.margt = FDefaultTopMargin;
  l.margb = FDefaultBottomMargin;
  l.marg_header = FDefaultMarginHeader;
  l.marg_footer = FDefaultMarginFooter;
  l.deftabstop = 720;
  Layout = l;
  FPageSize = FDefaultPageSize;
  changed();
}

void TTextHeader::Assign(const TVoRTFSectionProps& Source) {
  if (&Source == this) return;
  TVoRTFSectionProps::Assign(Source);
  const auto* h = dynamic_cast<const TTextHeader*>(&Source);
  // From a section that is not a header only the section properties are copied; the defaults, unit
  // and tab character stay.
  if (h == nullptr) return;
  FDefaultPageWidth = h->FDefaultPageWidth;
  FDefaultPageHeight = h->FDefaultPageHeight;
  FDefaultTopMargin = h->FDefaultTopMargin;
  FDefaultBottomMargin = h->FDefaultBottomMargin;
  FDefaultRightMargin = h->FDefaultRightMargin;
  FDefaultLeftMargin = h->FDefaultLeftMargin;
  FDefaultLandscape = h->FDefaultLandscape;
  FDefaultMarginHeader = h->FDefaultMarginHeader;
  FDefaultMarginFooter = h->FDefaultMarginFooter;
  FDefaultPageSize = h->FDefaultPageSize;
  FUnit = h->FUnit;
  FDecimalTabChar = h->FDecimalTabChar;
  FPrintHeaderFooterInPageMargins = h->FPrintHeaderFooterInPageMargins;
}

}  // namespace folion::wp
