// Page set-up: header and footer choice, their frames and reservations, page geometry.

#include "wp/layout/pages/PageSetup.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"

#include <algorithm>
#include <cstdlib>

namespace folion::wp {

namespace {

using R = TVoPagePropertyRange;
using P = TVoPrintHeaderFooter;

// Footer reservations are skipped for paper at least this high (twips): the pixel arithmetic
// of layout would overflow long before.
constexpr std::int32_t kMaxFooterPaperHeight = 14'400'000;
// The fixed gap between the text and the footer (twips).
constexpr std::int32_t kFooterGapTW = 57;
// Footnote pages after the first leave this much (twips) for the separator.
constexpr std::int32_t kFootnoteContinuedTopTW = 288;

std::int32_t pixToTwips(std::int64_t px, std::int32_t ppi) {
  return ppi > 0 ? static_cast<std::int32_t>(px * 1440 / ppi) : 0;
}
std::int32_t twipsToPix(std::int64_t tw, std::int32_t ppi) { return static_cast<std::int32_t>(tw * ppi / 1440); }

bool sameParams(const TVoSpecialReformatParams& a, const TVoSpecialReformatParams& b) {
  return a.XPixelsPerInch == b.XPixelsPerInch && a.YPixelsPerInch == b.YPixelsPerInch && a.WidthTW == b.WidthTW &&
         a.HeightTW == b.HeightTW && a.marginleft == b.marginleft && a.margintop == b.margintop &&
         a.marginright == b.marginright && a.marginbottom == b.marginbottom &&
         a.IgnoreTopOffsetFirstPage == b.IgnoreTopOffsetFirstPage &&
         a.IgnoreTrailingEmptyPars == b.IgnoreTrailingEmptyPars;
}

// Height in pixels of a header or footer laid out on its own for these settings; laid out
// again only when the block changed or the settings did.
std::int32_t specialHeight(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params, const TVoPageSetup& setup) {
  TVoBlockLayout& state = LayoutOf(block);
  if (state.FSpecialValid && !block.FNeedReformat && sameParams(state.FSpecialParams, params))
    return state.FSpecialHeight;
  std::int32_t h = setup.ReformatSpecial ? setup.ReformatSpecial(block, params) : TextHeightOnPage(block, 0);
  state.FSpecialHeight = std::max(0, h);
  state.FSpecialParams = params;
  state.FSpecialValid = true;
  return state.FSpecialHeight;
}

bool printParameterAllows(P print, std::int32_t pnr, bool lastPage) {
  switch (print) {
    case P::vorNever: return false;
    case P::vorNotOnFirstPage: return pnr != 1;
    case P::vorNotOnFirstAndLastPages: return pnr != 1 && !lastPage;
    case P::vorNotOnLastPage: return !lastPage;
    case P::vorOnlyOnFirstPage: return pnr == 1;
    case P::vorOnlyOnOddPages: return pnr % 2 == 1;
    case P::vorOnlyOnEvenPages: return pnr % 2 == 0;
    default: return true;
  }
}

}  // namespace

const TVoRTFSectionProps& SectionOrHeader(TVoRTFDataCollectionBase& doc, std::int32_t id) {
  if (id > 0)
    for (int i = 0; i < doc.SectionPropertyCount(); ++i)
      if (const TVoRTFSectionProps* s = doc.SectionProperty(i); s && s->SectionID() == id) return *s;
  return doc.Header();
}

std::int32_t TextHeightOnPage(TVoRTFDataBlock& block, std::int32_t pageIndex) {
  TVoVirtPageList* pages = FindPagesOf(block);
  TVoVirtPage* page = pages ? pages->Page(pageIndex) : nullptr;
  return page ? page->TextHeight() : 0;
}

TVoRTFDataBlock* ChooseHeaderFooter(TVoRTFDataBlock& body, TVoPagePropertyKind Kind, std::int32_t pnr,
                                    bool lastPage, const TVoVirtPage& page, const TVoPageSetup& setup) {
  TVoRTFDataCollectionBase& doc = body.DataCollection();
  if (!printParameterAllows(setup.PrintHeaderFooter, pnr, lastPage)) return nullptr;
  const std::int32_t S = std::max(0, setup.SectionID);
  if (setup.PrintHeaderFooter == P::vorUseOnlyALLPAGEStext) {
    if (TVoRTFDataBlock* b = doc.Find(Kind, R::voraOnAllPages, u"*", S)) return b;
    return S > 0 ? doc.Find(Kind, R::voraOnAllPages, u"*", 0) : nullptr;
  }
  // The first page of a section shows the section's first-page header; odd and even still
  // follow the document's page numbers. Page set-up stamps each page with its section before
  // the flow goes on, so the page before tells whether the section starts here.
  std::int32_t pagenr = pnr - 1;
  if (S > 0) {
    const TVoVirtPageList* pages = FindPagesOf(body);
    const TVoVirtPage* before = pages ? pages->Page(pnr - 2) : nullptr;
    if (!before || before->FPageSectionID != S) pagenr = 0;
  }
  TParagraph* par = page.FStartPar;
  TVoRTFDataBlock* b = doc.FindSpecialText(par, 0, pagenr, Kind, lastPage, S, true);
  if (b) return b;

  const TVoRTFSectionProps& section = SectionOrHeader(doc, S);
  const bool ownChoice = section.Select().contains(vosec_SelectHeaderFooter);
  if (S > 0 && doc.SectionPropertyCount() >= 1 && !ownChoice &&
      !doc.FFormatOptionsEx3.contains(TVoFormatOptionEx3::vofNeverLookForInheritedHeaderFooterInSections)) {
    // Inherit the all-pages text of the nearest earlier section that has one.
    if (TVoVirtPageList* pages = FindPagesOf(body)) {
      std::int32_t tried = S;
      for (std::int32_t i = std::min(pnr - 2, pages->GetPageCount() - 1); i >= 0; --i) {
        const std::int32_t s = pages->Page(i)->FPageSectionID;
        if (s == tried || s == S) continue;
        tried = s;
        if (TVoRTFDataBlock* inherited = doc.Find(Kind, R::voraOnAllPages, u"*", s)) return inherited;
      }
    }
  }
  if (!ownChoice && S > 0) {
    b = doc.FindSpecialText(par, 0, pnr - 1, Kind, lastPage, 0, true);
    // Only the host may hand over a block made for another section.
    if (b && b->FUsedForSectionID != 0 && b->FUsedForSectionID != S && !doc.OnGetSpecialText) b = nullptr;
  }
  return b;
}

void InitPage(TVoRTFDataBlock& block, TVoVirtPage& page, std::int32_t pnr, const TVoPageSetup& setup) {
  TVoRTFDataCollectionBase& doc = block.DataCollection();
  TVoBlockLayout& state = LayoutOf(block);
  const std::int32_t ppiX = setup.XPixelsPerInch > 0 ? setup.XPixelsPerInch : 96;
  const std::int32_t ppiY = setup.YPixelsPerInch > 0 ? setup.YPixelsPerInch : 96;
  pnr = std::max(1, pnr);

  const bool lastPage = pnr >= state.FLastPageCount;
  const bool previousLast = pnr == state.FLastPageCount;
  const std::int32_t previousLastFoot = previousLast ? doc.FLastPageFooterHeight : 0;

  page.ClearAllRTFData();
  page.FreeImages();
  page._AbortInit = false;
  // A page kept from an earlier pass must not keep the section it had then.
  page.FPageSectionID = std::max(0, setup.SectionID);
  page.FRTFPageNr = pnr - 1;
  page.FMarginHeaderTop = 0;

  const TVoRTFSectionProps& section = SectionOrHeader(doc, setup.SectionID);
  const std::int32_t paperW = std::max(0, section.PageWidth());
  const std::int32_t paperH = std::max(0, section.PageHeight());
  std::int32_t left = section.LeftMargin(), right = section.RightMargin();
  const std::int32_t sectTop = section.TopMargin(), sectBottom = section.BottomMargin();

  if (block.Kind() == TVoPagePropertyKind::voIsFootnote) {
    // The body's text area, or the size the footnote is laid out for.
    const TVoSpecialReformatParams* sp = setup.Special;
    const std::int32_t areaW = sp ? sp->WidthTW : paperW - left - right;
    const std::int32_t areaH = sp ? sp->HeightTW : paperH - sectTop - sectBottom;
    std::int32_t offset = pnr > 1 ? kFootnoteContinuedTopTW : state.TopOffsetFirstPage;
    if (pnr == 1 && sp && sp->IgnoreTopOffsetFirstPage) offset = 0;
    page.Init(pnr, ppiX, ppiY, std::max(0, areaW), std::max(0, areaH - offset), 0, 0, 0, 0);
    return;
  }
  if (block.Kind() != TVoPagePropertyKind::voIsBody) {
    if (const TVoSpecialReformatParams* p = setup.Special)
      page.Init(pnr, ppiX, ppiY, p->WidthTW, p->HeightTW, p->marginleft, p->margintop, p->marginright,
                p->marginbottom);
    else
      page.Init(pnr, ppiX, ppiY, paperW, paperH, left, 0, right, 0);
    return;
  }

  // Mirrored margins: left and right swap on the pages the parity picks, and the header and
  // footer frames move with the text.
  std::int32_t shiftTW = 0;
  if (section.marginmirror()) {
    const bool evenPage = pnr % 2 == 0;
    const bool book = doc.FFormatOptionsEx2.contains(TVoFormatOptionEx2::voMarginMirrorBookPrint);
    if (evenPage != book) {
      std::swap(left, right);
      shiftTW = left - right;
    }
  }

  TVoSpecialReformatParams special;
  special.XPixelsPerInch = ppiX;
  special.YPixelsPerInch = ppiY;
  special.WidthTW = paperW;
  special.HeightTW = paperH;
  special.marginleft = section.LeftMargin();
  special.margintop = sectTop;
  special.marginright = section.RightMargin();
  special.marginbottom = sectBottom;

  std::int32_t top = sectTop, bottom = sectBottom;
  std::vector<TVoVirtPageRTFDataFrame_Record> frames;
  if (TVoRTFDataBlock* header = ChooseHeaderFooter(block, TVoPagePropertyKind::voIsHeader, pnr, lastPage, page, setup)) {
    std::int32_t hTW = pixToTwips(specialHeight(*header, special, setup), ppiY);
    if (static_cast<std::int64_t>(hTW) * 4 > static_cast<std::int64_t>(paperH) * 3) hTW = paperH / 2;
    TVoVirtPageRTFDataFrame_Record f;
    f.RTFData = header;
    f.x = twipsToPix(shiftTW, ppiX);
    f.Y = twipsToPix(section.MarginHeader(), ppiY);
    f.w = twipsToPix(paperW, ppiX);
    f.h = twipsToPix(hTW, ppiY);
    frames.push_back(f);
    const bool ignoreEmpty = !doc.FFormatOptionsEx.contains(TVoFormatOptionEx::vofDontIgnoreEmptyHeader);
    if (!(ignoreEmpty && header->IsEmpty())) top = std::max(sectTop, hTW + section.MarginHeader());
  }
  if (paperH < kMaxFooterPaperHeight) {
    if (TVoRTFDataBlock* footer =
            ChooseHeaderFooter(block, TVoPagePropertyKind::voIsFooter, pnr, lastPage, page, setup)) {
      TVoSpecialReformatParams fp = special;
      fp.IgnoreTrailingEmptyPars = doc.FFormatOptionsEx.contains(TVoFormatOptionEx::vofIgnoreTrailingEmptyParAtFooter);
      std::int32_t b = pixToTwips(specialHeight(*footer, fp, setup), ppiY) + section.MarginFooter();
      if (static_cast<std::int64_t>(b) * 4 > static_cast<std::int64_t>(paperH) * 3) b = paperH / 2;
      if (footer->Range() == R::voraOnLastPage) doc.FLastPageFooterHeight = b;
      TVoVirtPageRTFDataFrame_Record f;
      f.RTFData = footer;
      f.x = twipsToPix(shiftTW, ppiX);
      f.Y = twipsToPix(paperH, ppiY) - twipsToPix(b, ppiY);
      f.w = twipsToPix(paperW, ppiX);
      f.h = twipsToPix(b, ppiY);
      frames.push_back(f);
      if (!footer->IsEmpty()) {
        if (doc.FFormatOptions.contains(TVoFormatOption::voFooterMinimumDistanceToText))
          bottom = std::max(b, sectBottom);
        else
          bottom = std::max(b + kFooterGapTW, sectBottom);
      }
    }
    if (previousLast && previousLastFoot > 0) bottom = std::max(bottom, previousLastFoot);
  }

  // Reservations that leave no room for the body are dropped; margins that leave none are too.
  const std::int64_t minBody = std::max(0, setup.MinBodyHeightTW);
  if (static_cast<std::int64_t>(top) + bottom + minBody > paperH) {
    top = sectTop;
    bottom = sectBottom;
    if (static_cast<std::int64_t>(top) + bottom + minBody > paperH) top = bottom = 0;
  }

  TVoMeasurePageParam m;
  m.pagenr = pnr;
  m.WidthTW = paperW;
  m.HeightTW = paperH;
  m.marginleft = left;
  m.margintop = top;
  m.marginright = right;
  m.marginbottom = bottom;
  m.ColCount = state._frmColumns;
  m.RTFpage = &page;
  m.colmargin = state._frmColumnsGap > 0 ? state._frmColumnsGap : setup.DefaultColumnGapTW;
  m.colflags = state._frmColumnsFlags;
  m.colmode = page.defcolmode;
  if (setup.OnMeasureTextPage) {
    const TVoMeasurePageParam offered = m;
    setup.OnMeasureTextPage(m);
    if (!m.changed) m = offered;  // what a hook wrote without saying so does not count
    else if (m.WidthTW != paperW || m.marginleft != left || m.marginright != right) page.fLockedSize = true;
  }
  page.Init(pnr, ppiX, ppiY, m.WidthTW, m.HeightTW, m.marginleft, m.margintop, m.marginright, m.marginbottom,
            state._frmColumns_y, m.ColCount, m.colflags, m.colmargin);
  page.FMarginHeaderTop = twipsToPix(std::max(0, m.margintop - sectTop), ppiY);
  for (const auto& f : frames) page.AddRTFData(f);
}

}  // namespace folion::wp
