/*
 * Adapts the document's own pages to the formatter's page interfaces. TVoDocumentPageSource keeps
 * one TVoVirtPageFormatList per block, and each list wraps the block's TVoVirtPageList pages in
 * TVoVirtPageFormatPage objects that forward line, rectangle, image and footnote calls to a
 * TVoVirtPage. During a pass the formatter writes into each wrapper's TVoFormatPageState: InitPage
 * resets it, and PassFinished copies it into the pages and records the page count. Lists and pages
 * hold a reference to the source's FReformat, so a callback set later by SetReformatSpecial also
 * reaches lists made before it.
 */
#include "wp/layout/formatter/VirtPageFormatAccess.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "platform/core/Assert.h"

#include <algorithm>

namespace folion::wp {

// A rectangle number the page has no record for yields an all-zero rectangle instead of failing.
TVoVirtPagePrintRect TVoVirtPageFormatPage::GetFreeRect(std::int32_t nr) const {
  const TVoVirtPagePrintRect* r = FPage->FreeRect(nr);
  return r ? *r : TVoVirtPagePrintRect{};
}

// The returned reference points into the page's own line storage, so the formatter edits the
// placed record in place.
TVoVirtPageImageLineRef& TVoVirtPageFormatPage::LineRef(std::int32_t index) {
  TVoVirtPageImageLineRef* ref = FPage->LineMutable(index);
  VO_ASSERT(ref != nullptr, "line record out of range");
  return *ref;
}

TVoFreeSpace TVoVirtPageFormatPage::FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t maxx,
                                                 std::int32_t y, std::int32_t h, std::int32_t& nospaceuntil) {
  // The room a line needs beside an image: half an inch, or the whole width when it is narrower.
  // Asking for the whole width would push every line below any image in its band.
  const std::int32_t need = std::max(1, std::min(maxx - x, FPage->FXPixelsPerInch / 2));
  // When x is already beyond maxx, need falls to 1. At 96 pixels per inch with 300 pixels of room,
  // need is 48. The page may move x, and FindEndPos measures from the start that is kept here.
  const TVoFindPosResult r = FPage->FindStartPos(minx, x, maxx, y, need, h, nospaceuntil);
  FLastStartX = x;
  switch (r) {
    case voNoSpaceAtAll:
      return TVoFreeSpace::fsNoSpaceAtAll;
    case voFoundXY:
      return TVoFreeSpace::fsMovedStart;
    default:
      return TVoFreeSpace::fsFree;
  }
}

// FindStartPos must have run for the same line first, because the page measures from FLastStartX.
// right is clipped to maxx first: right 700 with maxx 640 searches from 640.
void TVoVirtPageFormatPage::FindEndPos(std::int32_t& right, std::int32_t maxx, std::int32_t y, std::int32_t h) {
  std::int32_t x1 = std::min(right, maxx);
  FPage->FindEndPos(FLastStartX, x1, y, h);
  right = x1;
}

// The height argument is ignored, because the frame record's height comes from
// CalculateFootnoteDataRef, which can lay the block out through FReformat.
void TVoVirtPageFormatPage::InsertAtBottom(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t /*height*/) {
  TVoVirtPageRTFDataFrame_Record rec;
  FPage->CalculateFootnoteDataRef(rec, footnote, anchor, FReformat);
  FPage->InsertAtBottom(rec);
}

std::int32_t TVoVirtPageFormatPage::InsertFootnotePart(TVoRTFDataBlock& footnote, TVoTextObj* anchor,
                                                      std::int32_t part) {
  TVoVirtPageRTFDataFrame_Record rec;
  // No layout callback: the part shows the block's pages as the formatter left them.
  const std::int32_t h = FPage->CalculateFootnoteDataRef(rec, footnote, anchor, TVoReformatSpecial{}, part);
  FPage->InsertAtBottom(rec);
  return h;
}

// The object is added twice. The first add, without modes, gives TXTObjImageMode a record to
// choose the mode from. Cutting the count back to i drops that record and any after it, and the
// second add stores the chosen mode. Without a record at i, the first add stands with no modes.
void TVoVirtPageFormatPage::AddImage(TVoTextObj& obj, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int32_t i = FPage->AddImage(&obj, x, y, w, h, TVoVirtPageImageModes{});
  if (const TVoVirtPageImage* img = FPage->GetImageRef(i)) {
    const TVoVirtPageImageModes mode = FPage->TXTObjImageMode(obj, *img);
    FPage->SetImageRefCount(i);
    FPage->AddImage(&obj, x, y, w, h, mode);
  }
}

// The page also reports a remainder through rest, which this interface discards.
std::int32_t TVoVirtPageFormatPage::SetHorzColumns(std::int32_t y, std::int32_t count, std::int32_t gapTw,
                                                  std::int32_t maxHTw, std::int32_t flags) {
  std::int32_t rest = 0;
  return FPage->SetHorzColumns(y, count, gapTw, maxHTw, rest, flags);
}

void TVoVirtPageFormatPage::MoveImages(std::int32_t dy) {
  for (std::int32_t i = 0; i < FPage->GetImageRefCount(); ++i)
    if (const TVoVirtPageImage* img = FPage->GetImageRef(i)) FPage->MoveImage(img->textobj, img->x, img->y + dy);
}

void TVoVirtPageFormatPage::ResetState(std::int32_t sectionID) {
  FState = TVoFormatPageState{};
  FState.FPageSectionID = sectionID;
}

void TVoVirtPageFormatPage::WriteBack() {
  TVoVirtPage& p = *FPage;
  p.FStartPar = FState.FStartPar;
  p.FLastTextPar = FState.FLastTextPar;
  p.FStartedWithFF = FState.FStartedWithFF;
  p.FPagenrOffset = FState.FPagenrOffset;
  p.FPageSectionID = FState.FPageSectionID;
  p.FPagenrAsDefined = FState.FPagenrAsDefined;
  p.FRTFPageNrInSection = FState.FRTFPageNrInSection;
  p._NoFurtherFootnote = FState._NoFurtherFootnote;
  p._ReservedAreaAtBottom = FState._ReservedAreaAtBottom;
  p.IgnoreKeepN = FState.IgnoreKeepN;
}

// Wrappers are made on demand for every index up to the one asked for. Each is held by unique_ptr,
// so references already handed out survive the vector growing. Each call re-attaches the wrapper
// to the page object the list returns now.
IVoFormatPage& TVoVirtPageFormatList::GetPages(std::int32_t index) {
  VO_ASSERT(index >= 0, "negative page index");
  TVoVirtPageList& list = PagesOf(FBlock);
  list.GetPages(index);
  while (static_cast<std::int32_t>(FPages.size()) <= index) {
    const auto i = static_cast<std::int32_t>(FPages.size());
    FPages.push_back(std::make_unique<TVoVirtPageFormatPage>(list.GetPages(i), FReformat));
  }
  TVoVirtPageFormatPage& page = *FPages[static_cast<std::size_t>(index)];
  page.Attach(list.GetPages(index));
  return page;
}

std::int32_t TVoVirtPageFormatList::GetPageCount() const { return PagesOf(FBlock).GetPageCount(); }

void TVoVirtPageFormatList::SetPageCount(std::int32_t count) {
  PagesOf(FBlock).Truncate(count);
  if (static_cast<std::int32_t>(FPages.size()) > count) FPages.resize(static_cast<std::size_t>(std::max(count, 0)));
}

// InitPage gets the page number counted from one. A block whose resolution cache is empty is set
// up at 96 pixels per inch. Only the section survives the state reset.
void TVoVirtPageFormatList::InitPage(std::int32_t index, std::int32_t sectionID) {
  auto& page = static_cast<TVoVirtPageFormatPage&>(GetPages(index));
  TVoPageSetup setup = Setup;
  setup.SectionID = sectionID;
  setup.ReformatSpecial = FReformat;
  const TVoRTFProps& props = FBlock.RTFProps();
  setup.XPixelsPerInch = props.FXPixelsPerInchCache > 0 ? props.FXPixelsPerInchCache : 96;
  setup.YPixelsPerInch = props.FYPixelsPerInchCache > 0 ? props.FYPixelsPerInchCache : 96;
  folion::wp::InitPage(FBlock, page.Page(), index + 1, setup);
  page.Page().SetLineCount(0);
  page.ResetState(sectionID);
}

void TVoVirtPageFormatList::PassFinished() {
  for (std::int32_t i = 0; i < GetPageCount() && i < static_cast<std::int32_t>(FPages.size()); ++i)
    static_cast<TVoVirtPageFormatPage&>(GetPages(i)).WriteBack();
  LayoutOf(FBlock).FLastPageCount = GetPageCount();
}

void TVoVirtPageFormatList::SetColumns(std::int32_t count, std::int32_t gapTw, std::int32_t flags) {
  TVoBlockLayout& layout = LayoutOf(FBlock);
  layout._frmColumns = std::max(count, 1);
  layout._frmColumnsGap = std::max(gapTw, 0);
  layout._frmColumnsFlags = flags;
}

TVoVirtPageFormatList& TVoDocumentPageSource::ListOf(TVoRTFDataBlock& block) {
  auto& slot = FLists[&block];
  if (!slot) slot = std::make_unique<TVoVirtPageFormatList>(block, FReformat);
  return *slot;
}

// Clearing Special makes a list that was used for a special layout use the full page set-up again.
IVoFormatPageList& TVoDocumentPageSource::BodyPages(TVoRTFDataBlock& body) {
  TVoVirtPageFormatList& list = ListOf(body);
  list.Setup.PrintHeaderFooter = PrintHeaderFooter;
  list.Setup.Special = nullptr;
  return list;
}

void TVoDocumentPageSource::SetSpecialParams(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) {
  FSpecial[&block] = params;
}

// Params stored by SetSpecialParams win. Otherwise the first call stores params derived from
// widthPx, and later calls reuse them whatever width they pass. For example, 480 pixels at 96
// pixels per inch gives 480 * 1440 / 96 = 7200 twips, with the product taken in 64 bits. The
// stored pointer stays valid because std::map entries do not move.
IVoFormatPageList& TVoDocumentPageSource::SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) {
  TVoVirtPageFormatList& list = ListOf(block);
  auto it = FSpecial.find(&block);
  if (it == FSpecial.end()) {
    // Asked without page set-up: the width alone, no margins, room for any height.
    const TVoRTFProps& props = block.RTFProps();
    TVoSpecialReformatParams p;
    p.XPixelsPerInch = props.FXPixelsPerInchCache > 0 ? props.FXPixelsPerInchCache : 96;
    p.YPixelsPerInch = props.FYPixelsPerInchCache > 0 ? props.FYPixelsPerInchCache : 96;
    p.WidthTW = static_cast<std::int32_t>(static_cast<std::int64_t>(widthPx) * 1440 / p.XPixelsPerInch);
    p.HeightTW = 31680;
    it = FSpecial.emplace(&block, p).first;
  }
  list.Setup.Special = &it->second;
  return list;
}

}  // namespace folion::wp
