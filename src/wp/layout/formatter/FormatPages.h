#pragma once
// What the formatter needs of the pages it fills: a block's page list, and on each page its
// print rectangles, its line records, the room floating objects leave and the space footnotes
// take at the bottom. The page classes implement it; the formatter never owns a page.

#include "wp/layout/pages/PageRecords.h"
#include "wp/layout/pages/BlockReformat.h"

#include <cstdint>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoTextObj;

// What IVoFormatPage::FindStartPos found in the band of a line.
enum class TVoFreeSpace : std::uint8_t { fsFree, fsMovedStart, fsNoSpaceAtAll };

// The page's fields the formatter keeps up to date.
struct TVoFormatPageState {
  TParagraph* FStartPar = nullptr;    // first paragraph starting on the page
  TParagraph* FLastTextPar = nullptr;
  bool FStartedWithFF = false;
  std::int32_t FPagenrOffset = 0;
  std::int32_t FPageSectionID = 0;
  std::int32_t FPagenrAsDefined = 0;  // one-based document page number
  std::int32_t FRTFPageNrInSection = 0;
  bool _NoFurtherFootnote = false;
  std::int32_t _ReservedAreaAtBottom = 0;
  bool IgnoreKeepN = false;
};

class IVoFormatPage {
public:
  virtual ~IVoFormatPage() = default;
  virtual std::int32_t GetFreeRectCount() const = 0;
  // Rectangle nr (0-based), with maxh already reduced by what the bottom of the page holds.
  virtual TVoVirtPagePrintRect GetFreeRect(std::int32_t nr) const = 0;
  // Stores the record in rectangle rectnr and returns its index in the page's line list.
  virtual std::int32_t AddLine(const TVoVirtPageImageLineRef& ref, std::int32_t rectnr) = 0;
  virtual TVoVirtPageImageLineRef& LineRef(std::int32_t index) = 0;
  virtual std::int32_t LineCount() const = 0;
  // Drops the records from count on (rolling a paragraph or table back).
  virtual void SetLineCount(std::int32_t count) = 0;
  // Where text of height h may start at y between minx and maxx; x is moved past floating
  // objects, nospaceuntil tells how far down they leave no room.
  virtual TVoFreeSpace FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t maxx, std::int32_t y,
                                        std::int32_t h, std::int32_t& nospaceuntil) = 0;
  // Pulls the right end of text of height h at y in past floating objects (the line starts
  // where the last FindStartPos put it).
  virtual void FindEndPos(std::int32_t& right, std::int32_t maxx, std::int32_t y, std::int32_t h) = 0;
  // Reserves height at the bottom of the page for a footnote block; the rectangles shrink.
  virtual void InsertAtBottom(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t height) = 0;
  // Shows page `part` of a footnote block laid out before (no new layout) at the bottom and
  // returns its height; a footnote that does not fit continues so on the following pages.
  virtual std::int32_t InsertFootnotePart(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t part) {
    (void)footnote;
    (void)anchor;
    (void)part;
    return 0;
  }
  // The text area's size without footnotes (0: not known); footnotes span its width.
  virtual std::int32_t TextAreaHeight() const { return 0; }
  virtual std::int32_t TextAreaWidth() const { return 0; }
  // Footnotes registered so far; SetBottomLineCount rolls them back.
  virtual std::int32_t BottomLineCount() const = 0;
  virtual void SetBottomLineCount(std::int32_t count) = 0;
  virtual void SetLastPrintedYPos(std::int32_t y) = 0;
  // Floating objects: registered with their box in page pixels; FindStartPos and FindEndPos
  // then flow text around them. A page without them keeps none.
  virtual void AddImage(TVoTextObj& obj, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    (void)obj;
    (void)x;
    (void)y;
    (void)w;
    (void)h;
  }
  virtual std::int32_t GetImageRefCount() const { return 0; }
  virtual void SetImageRefCount(std::int32_t count) { (void)count; }
  // The paper's height in pixels (0: not known) and a vertical move of the page's floating
  // objects, for content centred on the paper.
  virtual std::int32_t PaperHeight() const { return 0; }
  virtual void MoveImages(std::int32_t dy) { (void)dy; }
  // Column sets. The running set's column count; SetHorzColumns closes the running set at y
  // (page pixels, never above a placed line) and splits the room below into `count` columns
  // (gap and height limit in twips, 0: to the bottom), returning the first new rectangle or −1
  // when the count is the running one. BalanceColumns evens out the running set's lines and
  // returns its new bottom in y (0: nothing moved). A page without columns keeps one.
  virtual std::int32_t ColumnCount() const { return 1; }
  virtual std::int32_t SetHorzColumns(std::int32_t y, std::int32_t count, std::int32_t gapTw, std::int32_t maxHTw,
                                      std::int32_t flags) {
    (void)y;
    (void)count;
    (void)gapTw;
    (void)maxHTw;
    (void)flags;
    return -1;
  }
  virtual std::int32_t BalanceColumns(std::int32_t& y) {
    (void)y;
    return 0;
  }
  // The running set keeps its lines where they are (a column break, a limited height).
  virtual void DisableBalance() {}
  virtual TVoFormatPageState& State() = 0;
};

// The page list of one block. GetPages creates pages on demand; InitPage prepares one for use.
class IVoFormatPageList {
public:
  virtual ~IVoFormatPageList() = default;
  virtual IVoFormatPage& GetPages(std::int32_t index) = 0;
  virtual std::int32_t GetPageCount() const = 0;
  // Drops pages from count on.
  virtual void SetPageCount(std::int32_t count) = 0;
  // Empties the page (lines, footnotes, state, also when kept from an earlier pass) and sets
  // its print rectangles for the section (0: the document's page settings).
  virtual void InitPage(std::int32_t index, std::int32_t sectionID) = 0;
  // The pass is over: what the formatter wrote into the pages' states is final.
  virtual void PassFinished() {}
  // The columns pages initialised from now on start with (gap in twips, 0: the default).
  virtual void SetColumns(std::int32_t count, std::int32_t gapTw, std::int32_t flags) {
    (void)count;
    (void)gapTw;
    (void)flags;
  }
};

// The page lists of a document's blocks: the body's pages, and a one-page list per header,
// footer, footnote or text box that is laid out on its own for the given page size.
class IVoFormatPageSource {
public:
  virtual ~IVoFormatPageSource() = default;
  virtual IVoFormatPageList& BodyPages(TVoRTFDataBlock& body) = 0;
  virtual IVoFormatPageList& SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) = 0;
  // The page size and margins the next special list of the block is made for, when page
  // set-up asks for it.
  virtual void SetSpecialParams(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) {
    (void)block;
    (void)params;
  }
};

}  // namespace folion::wp
