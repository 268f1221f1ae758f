#pragma once
// TVoVirtPage: one laid-out page of a text block. It holds the paper geometry, the print
// rectangles text flows into, the placed line records, the floating images text flows around
// and the frames of the header, footer and footnote blocks shown on it. The formatter writes
// it; the painter, the cursor and the mouse only read it between passes.

#include "wp/layout/pages/PageRecords.h"
#include "wp/layout/pages/BlockReformat.h"
#include "wp/model/document/BlockKinds.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoTextObj;
class TVoVirtPage;
class TVoVirtPageList;

// Results of FindStartPos and FindEndPos.
enum TVoFindPosResult : std::int32_t {
  voNoChange = 0,      // no image in the band
  voFoundY = 1,        // images in the band, none of them moves the text
  voFoundXY = 2,       // the start (end) was moved
  voNoSpaceAtAll = 3,  // no room in the band; see nospaceuntil
};

// The flow-state flags a page records (a table's header rows repeated on it, …).
enum class TVoReformatPropMode : std::uint8_t {
  vofrmParentHasHeader,
  vofrmParentHasFooter,
  vofrmMustKeepRowTogether,
  vofrmIsKeepRowTogether,
  vofrmHasNewPage,
  vofrmHasDynamic,
  vofrmHasFooterRows,
  vofrmForceNewPageAtStart,
};
using TVoReformatPropModes = VoSet<TVoReformatPropMode>;

// What the page-measure hook may change for a body page.
struct TVoMeasurePageParam {
  bool _InternalChanged = false;
  bool changed = false;
  std::int32_t pagenr = 0;
  std::int32_t WidthTW = 0, HeightTW = 0;
  std::int32_t marginleft = 0, margintop = 0, marginright = 0, marginbottom = 0;
  std::int32_t ColCount = 0;
  TVoVirtPage* RTFpage = nullptr;
  std::int32_t colmargin = 0;
  std::int32_t colmode = 0;
  std::int32_t colflags = 0;
};

class TVoVirtPage {
public:
  // Tracing that 0 ≤ x < this and 0 < y < this: larger values mean the caller lost its place.
  static constexpr std::int32_t MaxLineCoordinate = 32000;
  // Line records are added in steps of this many.
  static constexpr std::size_t LineGrowStep = 100;

  explicit TVoVirtPage(TVoRTFDataBlock* owner = nullptr, TVoVirtPageList* list = nullptr);
  TVoVirtPage(const TVoVirtPage&) = delete;
  TVoVirtPage& operator=(const TVoVirtPage&) = delete;

  // --- geometry ---
  // Sets paper size and margins (twips, stored also in pixels of the given resolution) and
  // the print rectangles: one text area, or ColCount columns of the width left after the
  // gaps (twips). A positive frmColumns_y (twips) is the height the columns still have from
  // the page before; a full-width rectangle below them takes the rest. Empties the lines.
  void Init(std::int32_t logPageNr, std::int32_t XPixelsPerInch, std::int32_t YPixelsPerInch, std::int32_t WidthTW,
            std::int32_t HeightTW, std::int32_t marginleft, std::int32_t margintop, std::int32_t marginright,
            std::int32_t marginbottom, std::int32_t frmColumns_y = 0, std::int32_t ColCount = 1,
            std::int32_t colflags = 0, std::int32_t columnGapTW = 720);
  // Pixel values of twips on this page's axes (truncated toward zero).
  std::int32_t TwipsToPixX(std::int64_t tw) const noexcept;
  std::int32_t TwipsToPixY(std::int64_t tw) const noexcept;
  std::int32_t PixToTwipsX(std::int64_t px) const noexcept;
  std::int32_t PixToTwipsY(std::int64_t px) const noexcept;
  std::int32_t TextWidth() const noexcept { return FWidth - FMarginLeft - FMarginRight; }
  std::int32_t TextAreaHeight() const noexcept { return FHeight - FMarginTop - FMarginBottom; }

  // --- lines ---
  // Appends a copy stamped with the current column set and the rectangle; counts it there.
  std::int32_t AddLine(const TVoVirtPageImageLineRef& lineData, std::int32_t rectnr);
  // Builds the record; raises EAssertionFailed "Wrong X or Y values:x;y" for coordinates out of
  // 0 ≤ x < 32000, 0 < y < 32000.
  std::int32_t AddLine(std::int32_t RectNr, TParagraph* aPar, std::int32_t aLinNr, std::int32_t x, std::int32_t y,
                       std::int32_t w, std::int32_t h, std::int32_t txoff = 0);
  // False (and lineData untouched) for an index out of range.
  bool GetLine(std::int32_t index, TVoVirtPageImageLineRef& lineData) const;
  const TVoVirtPageImageLineRef* Line(std::int32_t index) const;
  TVoVirtPageImageLineRef* LineMutable(std::int32_t index);
  std::int32_t LineCount() const noexcept { return iLineResCount; }
  // Sum of the heights of the text lines.
  std::int32_t GetLineTotalHeight() const;
  // Truncates (rollback); the rectangles' line counts follow. A larger count changes nothing.
  void SetLineCount(std::int32_t n);
  // Index of the record of line `line` of `par`, or −1.
  std::int32_t LineNrFromParLin(const TParagraph* par, std::int32_t line) const;
  // Lowest line bottom (also stored in FLastPrintedYPos).
  std::int32_t TextHeight();
  // Cuts every line reaching below maxy; true when any was cut.
  bool ReduceMaxY(std::int32_t maxy);
  void ClearLastPrintedYPos() noexcept { FLastPrintedYPos = 0; FLastPrintedXPos = 0; }
  void SetLastPrintedYPos(std::int32_t y) noexcept { FLastPrintedYPos = y; }

  // --- print rectangles ---
  // Creates empty rectangles up to index (index < 0 gives nullptr).
  TVoVirtPagePrintRect* GetFreeRect(std::int32_t index);
  const TVoVirtPagePrintRect* FreeRect(std::int32_t index) const;
  std::int32_t GetFreeRectCount() const noexcept { return static_cast<std::int32_t>(FFreePageRects.size()); }
  void SetFreeRectCount(std::int32_t n);
  void ClearFreeRects() { FFreePageRects.clear(); }
  std::int32_t AddFrameRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // Opens a column set at Y; see the definition for the rules. Returns the index of the first
  // new rectangle, or −1 when the count is that of the running set.
  std::int32_t SetHorzColumns(std::int32_t Y, std::int32_t ColumnCount, std::int32_t columnGapTW, std::int32_t MaxHTw,
                              std::int32_t& frmColumns_y_rest, std::int32_t Flags);
  // Evens out the lines of the current column set; returns the balanced height (0 = not done).
  // Not done with defcolmode bit 0 or the owner document's voDisableBalancedColumns.
  std::int32_t BalanceColumns(std::int32_t& y, bool end_of_page);
  // Lowest line bottom of the set's lines, relative to the set's top.
  std::int32_t GetColumnHeight(std::int32_t ColumnSet) const;

  // --- floating images ---
  // A page-positioned object; returns its index.
  std::int32_t AddImage(TVoTextObj* textobj, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                        TVoVirtPageImageModes mode);
  // A paragraph-anchored object at (x + xoff, y).
  std::int32_t AddImage(TVoTextObj* textobj, std::int32_t x, std::int32_t y, std::int32_t xoff, std::int32_t w,
                        std::int32_t h, TVoVirtPageImageModes mode, std::int32_t anchorX, std::int32_t anchorY);
  // The wrap mode an object's wrap setting gives, with the image's box on this page.
  TVoVirtPageImageModes TXTObjImageMode(const TVoTextObj& textobj, const TVoVirtPageImage& imageobj) const;
  bool MoveImage(const TVoTextObj* textobj, std::int32_t x, std::int32_t y);
  std::int32_t FindImage(const TVoTextObj* textobj) const;
  void DeleteImageRefs(const TVoTextObj* textobj);
  void DeleteImageRefsUntil(std::int32_t count) { SetImageRefCount(count); }
  const TVoVirtPageImage* GetImageRef(std::int32_t index) const;
  std::int32_t GetImageRefCount() const noexcept { return static_cast<std::int32_t>(FImageRefs.size()); }
  void SetImageRefCount(std::int32_t n);
  void FreeImages() { FImageRefs.clear(); }
  // Where a line of width w may start in [x, x1] over the band y … y + h.
  TVoFindPosResult FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t x1, std::int32_t y, std::int32_t w,
                                std::int32_t h, std::int32_t& nospaceuntil) const;
  // Where a line starting at x must end before x1 over the band y … y + h (x1 returned).
  TVoFindPosResult FindEndPos(std::int32_t x, std::int32_t& x1, std::int32_t y, std::int32_t h) const;
  std::int32_t ImageGap() const noexcept { return FXPixelsPerInch / 25; }

  // --- frames of other blocks ---
  std::int32_t AddRTFData(TVoRTFDataBlock* RTFData);
  std::int32_t AddRTFData(const TVoVirtPageRTFDataFrame_Record& RTFFrame);
  // Drops the frames anchored by the object (footnotes, text boxes).
  void RemoveRTFDataLink(const TVoTextObj* RefToText);
  // Drops every frame showing the block.
  void RemoveRTFData(const TVoRTFDataBlock* RTFData);
  const TVoVirtPageRTFDataFrame_Record* GetRTFData(std::int32_t index) const;
  TVoVirtPageRTFDataFrame_Record* GetRTFDataMutable(std::int32_t index);
  std::int32_t RTFDataCount() const noexcept { return static_cast<std::int32_t>(fRTFDataRefLinks.size()); }
  // Drops the frames of blocks of these kinds (nothing: every frame).
  void ClearRTFData(TVoPagePropertyKinds Kinds);
  void ClearAllRTFData();
  std::int32_t FindRTFData(const TVoRTFDataBlock* RTFData) const;
  // Index of the topmost frame containing the point, or −1.
  std::int32_t FindRTFDataXY(std::int32_t x, std::int32_t y) const;
  // Reserves room for part `selectedPage` of a footnote block: the first part is laid out
  // through `reformat` at the text width; fills DataRef with the frame and lowers every
  // print rectangle by its height. Returns the frame height.
  std::int32_t CalculateFootnoteDataRef(TVoVirtPageRTFDataFrame_Record& DataRef, TVoRTFDataBlock& rtfdataobj,
                                        TVoTextObj* aTextObject, const TVoReformatSpecial& reformat,
                                        std::int32_t selectedPage = 0);
  // Adds the footnote frame at the bottom and stacks all bottom frames upwards from the
  // bottom margin; the first carries the separator flag.
  std::int32_t InsertAtBottom(const TVoVirtPageRTFDataFrame_Record& rtfDataRec);
  std::int32_t GetBottomLineCount() const noexcept { return static_cast<std::int32_t>(_BottomLines.size()); }
  // Rollback: drops the later bottom frames (and their frames) and restacks.
  void SetBottomLineCount(std::int32_t n);

  // --- queries ---
  // Index of the line record under the point, or −1; sets _FindLineXYBelowText.
  std::int32_t FindLineXY(std::int32_t x, std::int32_t Y, bool OnlyTextIgnoreX);
  std::int32_t FindFirstTextLine() const;
  std::int32_t FindLastTextLine() const;
  // First record of the paragraph, or −1.
  std::int32_t FindPar(const TParagraph* par) const;
  std::int32_t GetPageNr() const;
  bool IsLastPage() const;
  TVoRTFDataBlock* Owner() const noexcept { return FOwner; }
  TVoVirtPageList* List() const noexcept { return FList; }

  // --- painting ---
  // Calls back for every line record in order; CellsOnly: only table and cell records.
  // The callback returns false to stop.
  using TLineCallback = std::function<bool(TVoVirtPage& page, std::int32_t index, const TVoVirtPageImageLineRef& line)>;
  void LineCallback(const TLineCallback& CallBack, bool CellsOnly = false);

  // --- fields (names as layout and painting use them) ---
  std::int32_t defcolmode = 0;
  bool fLockedSize = false;
  std::int32_t FPageHeight = 0, FPageWidth = 0;  // twips
  std::int32_t FPageMarginLeft = 0, FPageMarginRight = 0, FPageMarginTop = 0, FPageMarginBottom = 0;
  std::int32_t FPagenrOffset = 0;
  std::int32_t FWidth = 0, FHeight = 0;  // pixels
  std::int32_t FMarginLeft = 0, FMarginRight = 0, FMarginTop = 0, FMarginBottom = 0;
  std::int32_t FXPixelsPerInch = 96, FYPixelsPerInch = 96;
  std::int32_t FLastPrintedYPos = 0, FLastPrintedXPos = 0;
  std::int32_t _Curr_Column_Set = 0, _Curr_Column_Set_Max = 0;
  std::int32_t _LastColumnCount = 1;
  std::int32_t _Curr_DisableBalanceForThisSet = -1;
  bool _NoFurtherFootnote = false;
  std::int32_t _ReservedAreaAtBottom = 0;
  bool _FindLineXYBelowText = false;
  std::int32_t _LastCellNr = 0;
  TVoVirtPageImage _ImageUnderText;  // found under the text by the last image hit test
  std::int32_t FPageSectionID = 0;
  std::int32_t FMarginHeaderTop = 0;
  TVoReformatPropModes FMode;
  std::int32_t FPagenrAsDefined = 0;
  std::int32_t FRTFPageNrInSection = 0;
  TParagraph* FStartPar = nullptr;
  TParagraph* FLastTextPar = nullptr;
  std::int32_t FHeaderRowHeight = 0;
  std::int32_t Fmaxy_on_page = 0, Fmaxy_on_page_possible = 0;
  bool FStartedWithFF = false;
  std::int32_t FRTFPageNr = 0;
  bool _AbortInit = false;
  bool IgnoreKeepN = false;

private:
  friend class TVoVirtPageList;
  TVoRTFDataBlock* FOwner;
  TVoVirtPageList* FList;
  std::vector<TVoVirtPageImageLineRef> fLineRes;  // only the first iLineResCount are valid
  std::int32_t iLineResCount = 0;
  std::vector<TVoVirtPagePrintRect> FFreePageRects;
  std::vector<TVoVirtPageImage> FImageRefs;
  std::vector<TVoVirtPageRTFDataFrame_Record> fRTFDataRefLinks;
  std::vector<std::int32_t> _BottomLines;
  std::int32_t FCurSetFirstRect = 0;  // first rectangle of the running column set

  void RestackBottom();
  // Print rectangles keep the room of exactly the footnotes at the bottom (and the separator).
  void ReserveFootnoteRoom();
  // Drops frames; the bottom list follows the new indices.
  void RemoveFrames(const std::function<bool(const TVoVirtPageRTFDataFrame_Record&)>& drop);
  std::int32_t GapTwipsToPix(std::int32_t gapTW) const noexcept { return TwipsToPixX(gapTW); }
};

}  // namespace folion::wp
