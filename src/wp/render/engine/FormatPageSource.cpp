/*
 * Adapts the virtual page lists owned by data blocks to the formatter's page interfaces. A
 * PageList wraps one block's list and hands out one PageAdapter per page index, which forwards
 * line and free-space calls to the page and keeps the formatter's per-page state in St. Body lists
 * persist per block; special lists are rebuilt on each request with a fixed width and
 * near-unlimited height. Flush, called from Finish or when a special list is replaced, copies St
 * into the pages, so the state reaches them only then.
 */
#include "wp/render/engine/FormatPageSource.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/layout/pages/VirtPage.h"
#include "wp/layout/pages/VirtPageList.h"
#include "wp/model/document/DataBlock.h"
#include "wp/render/engine/EngineUnits.h"

#include <algorithm>

namespace folion::wp {

namespace {

// Special blocks are laid out as high as line records may reach.
constexpr std::int32_t kSpecialHeightPx = TVoVirtPage::MaxLineCoordinate - 1000;

// Holds its page by reference; GetPages replaces the adapter when the list returns a different
// page object for its index.
class PageAdapter final : public IVoFormatPage {
public:
  explicit PageAdapter(TVoVirtPage& page) : P(page) {}
  TVoVirtPage& P;
  TVoFormatPageState St;
  std::int32_t LastStartX = 0;

  std::int32_t GetFreeRectCount() const override { return P.GetFreeRectCount(); }
  TVoVirtPagePrintRect GetFreeRect(std::int32_t nr) const override {
    const TVoVirtPagePrintRect* r = P.FreeRect(nr);
    return r ? *r : TVoVirtPagePrintRect{};
  }
  std::int32_t AddLine(const TVoVirtPageImageLineRef& ref, std::int32_t rectnr) override { return P.AddLine(ref, rectnr); }
  TVoVirtPageImageLineRef& LineRef(std::int32_t index) override { return *P.LineMutable(index); }
  std::int32_t LineCount() const override { return P.LineCount(); }
  void SetLineCount(std::int32_t count) override { P.SetLineCount(count); }
  TVoFreeSpace FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t maxx, std::int32_t y, std::int32_t h,
                            std::int32_t& nospaceuntil) override {
    const TVoFindPosResult r = P.FindStartPos(minx, x, maxx, y, 1, h, nospaceuntil);
    // Recorded after every search, whatever the result, for the FindEndPos of the same band.
    LastStartX = x;
    // voFoundXY maps to fsMovedStart; any other result except no space at all maps to fsFree.
    if (r == voNoSpaceAtAll) return TVoFreeSpace::fsNoSpaceAtAll;
    return r == voFoundXY ? TVoFreeSpace::fsMovedStart : TVoFreeSpace::fsFree;
  }
  void FindEndPos(std::int32_t& right, std::int32_t maxx, std::int32_t y, std::int32_t h) override {
    // The page wants the line's start: the one FindStartPos found for this band.
    std::int32_t x1 = std::min(right, maxx);
    P.FindEndPos(LastStartX, x1, y, h);
    right = x1;
  }
  void InsertAtBottom(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t height) override {
    TVoVirtPageRTFDataFrame_Record f;
    f.RTFData = &footnote;
    f.txtobj = anchor;
    // Footnote frames span the text width from the left margin, at z-order 1000.
    f.x = P.FMarginLeft;
    f.w = P.TextWidth();
    f.h = height;
    f.zorder = 1000;
    P.InsertAtBottom(f);
  }
  std::int32_t BottomLineCount() const override { return P.GetBottomLineCount(); }
  void SetBottomLineCount(std::int32_t count) override { P.SetBottomLineCount(count); }
  void SetLastPrintedYPos(std::int32_t y) override { P.SetLastPrintedYPos(y); }
  TVoFormatPageState& State() override { return St; }

  void Flush() {
    P.FStartPar = St.FStartPar;
    P.FLastTextPar = St.FLastTextPar;
    P.FStartedWithFF = St.FStartedWithFF;
    P.FPagenrOffset = St.FPagenrOffset;
    // A section ID of 0 or below keeps the page's own.
    if (St.FPageSectionID > 0) P.FPageSectionID = St.FPageSectionID;
    P.FPagenrAsDefined = St.FPagenrAsDefined;
    P.FRTFPageNrInSection = St.FRTFPageNrInSection;
    P._NoFurtherFootnote = St._NoFurtherFootnote;
    P._ReservedAreaAtBottom = St._ReservedAreaAtBottom;
    P.IgnoreKeepN = St.IgnoreKeepN;
  }
};

}  // namespace

class TVoVirtPageFormatSource::PageList final : public IVoFormatPageList {
public:
  PageList(TVoVirtPageFormatSource& owner, TVoRTFDataBlock& block, std::optional<TVoSpecialReformatParams> special)
      : FOwner(owner), FBlock(block), FList(PagesOf(block)), FSpecial(special) {}

  IVoFormatPage& GetPages(std::int32_t index) override {
    TVoVirtPage& page = FList.GetPages(index);
    while (static_cast<std::int32_t>(FAdapters.size()) <= index) FAdapters.emplace_back();
    auto& slot = FAdapters[static_cast<std::size_t>(index)];
    if (!slot || &slot->P != &page) slot = std::make_unique<PageAdapter>(page);
    return *slot;
  }
  std::int32_t GetPageCount() const override { return FList.GetPageCount(); }
  void SetPageCount(std::int32_t count) override {
    // Negative counts act as 0; adapters past the new count are dropped without being flushed.
    FList.Truncate(std::max(count, 0));
    if (static_cast<std::int32_t>(FAdapters.size()) > count) FAdapters.resize(static_cast<std::size_t>(std::max(count, 0)));
  }
  void InitPage(std::int32_t index, std::int32_t sectionID) override {
    auto& adapter = static_cast<PageAdapter&>(GetPages(index));
    // Formatter state and line counts are reset before setup, so a reused page starts empty.
    adapter.St = {};
    TVoVirtPage& page = adapter.P;
    page.SetLineCount(0);
    page.SetBottomLineCount(0);
    TVoPageSetup setup = FOwner.FSetup(sectionID);
    setup.SectionID = sectionID;
    // Special lists skip section setup: frames and images are cleared and the page is set to the
    // special width, resolution and height, with side margins only.
    if (FSpecial) {
      // A block on its own: the width of the page it is made for, no height limit.
      page.ClearAllRTFData();
      page.FreeImages();
      const std::int32_t heightTw = voPixelsToTwips(kSpecialHeightPx, FSpecial->YPixelsPerInch);
      page.Init(index + 1, FSpecial->XPixelsPerInch, FSpecial->YPixelsPerInch, FSpecial->WidthTW, heightTw,
                FSpecial->marginleft, 0, FSpecial->marginright, 0);
      return;
    }
    wp::InitPage(FBlock, page, index + 1, setup);
  }
  void Flush() {
    for (auto& a : FAdapters)
      if (a) a->Flush();
    // Only body lists record their page count into the block's layout.
    if (!FSpecial) LayoutOf(FBlock).FLastPageCount = FList.GetPageCount();
  }

private:
  TVoVirtPageFormatSource& FOwner;
  TVoRTFDataBlock& FBlock;
  TVoVirtPageList& FList;
  std::optional<TVoSpecialReformatParams> FSpecial;
  std::vector<std::unique_ptr<PageAdapter>> FAdapters;
};

TVoVirtPageFormatSource::TVoVirtPageFormatSource(std::function<TVoPageSetup(std::int32_t)> setup)
    : FSetup(std::move(setup)) {}

TVoVirtPageFormatSource::~TVoVirtPageFormatSource() = default;

IVoFormatPageList& TVoVirtPageFormatSource::BodyPages(TVoRTFDataBlock& body) {
  // Kept per block until Finish, so repeated calls return the same adapters and state.
  auto& slot = FLists[&body];
  if (!slot) slot = std::make_unique<PageList>(*this, body, std::nullopt);
  return *slot;
}

IVoFormatPageList& TVoVirtPageFormatSource::SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) {
  TVoSpecialReformatParams p;
  // Defaults are section 0's resolutions and the requested width in twips (600 px at 96 ppi gives
  // 9000); params set with SetSpecialParams replace them entirely.
  const TVoPageSetup setup = FSetup(0);
  p.XPixelsPerInch = setup.XPixelsPerInch;
  p.YPixelsPerInch = setup.YPixelsPerInch;
  p.WidthTW = voPixelsToTwips(widthPx, p.XPixelsPerInch);
  if (auto it = FSpecialParams.find(&block); it != FSpecialParams.end()) p = it->second;
  auto& slot = FLists[&block];
  // An existing list is flushed before the block's pages are cleared and the list replaced.
  if (slot) slot->Flush();
  // Laid out anew: the old pages go.
  PagesOf(block).ClearVirtPages();
  slot = std::make_unique<PageList>(*this, block, p);
  return *slot;
}

void TVoVirtPageFormatSource::SetSpecialParams(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) {
  // Replaces earlier params for the block; kept until Finish.
  FSpecialParams[&block] = params;
}

void TVoVirtPageFormatSource::Finish() {
  // Flushes every list, then drops both maps so the next layout starts fresh.
  for (auto& [block, list] : FLists)
    if (list) list->Flush();
  FLists.clear();
  FSpecialParams.clear();
}

}  // namespace folion::wp
