#pragma once
// The formatter of text blocks: lays a block's paragraphs out onto its page list. The
// abstract class is what the document and the engines hold; TVoSTDRTFBlockFormatter is the
// one implementation: paragraphs into lines, lines onto pages and columns, tables row by row,
// keep rules, footnotes, sections and page numbers.

#include "wp/layout/formatter/FormatContext.h"
#include "wp/layout/formatter/FormatPages.h"
#include "wp/layout/formatter/LineBuilder.h"
#include "wp/layout/formatter/ReformatProp.h"
#include "platform/core/Errors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace folion::wp {

class IVoFormatEngine;
class TParagraph;
class TVoRTFDataBlock;
class TVoRTFDataCollectionBase;

// A pass that cannot end: runaway paragraph loops ("Problem in Text") and pages too small for
// anything ("Page too small [10000]").
class EVoFormatError : public EVoError {
public:
  using EVoError::EVoError;
};

class TVoAbstractRTFDataBlockFormatter {
public:
  virtual ~TVoAbstractRTFDataBlockFormatter() = default;
  // Lays `block` out. FromPage/ToPage limit a re-layout of the body (−1: no limit); rowparams
  // lays out rowparams->startpar alone with the given flow states.
  virtual void Format(TVoRTFDataBlock& block, std::int32_t FromPage, std::int32_t ToPage,
                      const TVoReformatOneParProps* rowparams) = 0;
  // The narrowest and widest the paragraph's content can be laid out (table auto-fit).
  virtual void CalcMinimumWidth(TParagraph& par, std::int32_t& minimum, std::int32_t& maximum) = 0;
  bool _UseForAllBodyKinds = false;
};

class TVoSTDRTFBlockFormatter : public TVoAbstractRTFDataBlockFormatter {
public:
  TVoSTDRTFBlockFormatter(IVoFormatEngine& engine, IVoFormatPageSource& pages);

  void Format(TVoRTFDataBlock& block, std::int32_t FromPage, std::int32_t ToPage,
              const TVoReformatOneParProps* rowparams) override;
  void CalcMinimumWidth(TParagraph& par, std::int32_t& minimum, std::int32_t& maximum) override;
  // Lays out a header, footer, footnote or text box on its own one-page list of the given
  // width and returns its height in format pixels.
  std::int32_t ReformatSpecial(TVoRTFDataBlock& block, std::int32_t widthPx);
  // The same for the page size and margins page set-up gives (its TVoReformatSpecial).
  std::int32_t ReformatSpecial(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params);

  // Hooks of the host.
  TVoHyphenateEvent OnHyphenate;
  std::function<void(TVoRTFDataBlock& RTFData, TParagraph& tablepar, bool& KeepTogether)> BeforeFormatTable;
  std::function<void(TVoRTFDataBlock& RTFData, TParagraph& tablerow, bool& KeepRowTogether)> BeforeFormatTableRow;

  // Results of the last pass.
  bool PageSizeToSmallError = false;
  bool LastReformatWasSpeedReformat = false;
  std::int32_t TextHeight() const noexcept { return FTextHeight; }
  std::int32_t FootnoteCounter() const noexcept { return FFootnoteNr; }

  // Runaway guards.
  static constexpr std::int32_t MaxParagraphIterations = 1'000'000;
  static constexpr std::int32_t MaxPageIndex = 10000;
  static constexpr std::int32_t MaxEmptyPagesBeyondLimit = 10;
  static constexpr std::int32_t MaxPagesWithoutRects = 1000;
  static constexpr std::int32_t MaxKeepWithNextChain = 1000;

private:
  // Where a paragraph or row started, to lay it out again elsewhere.
  struct Rollback {
    TReformatProp rp;
    std::int32_t lineCount = 0, bottomCount = 0, imageCount = 0, touched = 0, footnoteNr = 0;
    std::size_t footnoteParts = 0;
  };
  // A part of a footnote that did not fit on its reference's page, for a later page.
  struct FootnotePart {
    std::int32_t Page = 0;
    TVoRTFDataBlock* Block = nullptr;  // observed
    TVoTextObj* Anchor = nullptr;      // observed
    std::int32_t Part = 0;
  };

  // onlyRow: only the context is set up, for Format's rowparams.
  void RunPass(TVoRTFDataBlock& block, IVoFormatPageList& pages, bool special, bool onlyRow);
  void FormatChain(TParagraph* first, TReformatProp& rp);
  void FormatParagraph(TParagraph& par, TReformatProp& rp);
  void FormatTextPar(TParagraph& par, TReformatProp& rp);
  // Lays the paragraph's lines out; forceBreakLine ≥ 0 starts a new page before that line.
  void LayoutLines(TParagraph& par, TReformatProp& rp, std::int32_t forceBreakLine);
  void PlaceFloatingObjects(TParagraph& par, TReformatProp& rp);
  void PlaceEmptyLine(TParagraph& par, const TVoParLayout& lay, TReformatProp& rp);
  std::int32_t PlaceRecord(TParagraph& par, std::int32_t lineNr, TReformatProp& rp, std::int32_t x, std::int32_t w,
                           std::int32_t h, std::int32_t tybase, std::int32_t txoff, std::int32_t flags);
  void FormatTable(TParagraph& table, TReformatProp& rp);
  void LayoutTableRows(TParagraph& table, TReformatProp& rp, std::int32_t tableX, std::int32_t width,
                       std::int32_t tableWTw, const std::vector<TParagraph*>& headers,
                       const std::vector<TParagraph*>& footers);
  // Lays out one row at rp (inactive: a header row repeated on a new page).
  void FormatRow(TParagraph& row, TParagraph& table, TReformatProp& rp, std::int32_t tableX, std::int32_t tableW,
                 std::int32_t tableWTw, bool inactive);
  void RepeatHeaderRows(TParagraph& table, TReformatProp& rp, std::int32_t tableX, std::int32_t tableW,
                        std::int32_t tableWTw, const std::vector<TParagraph*>& headers);

  // Flow between rectangles and pages.
  TVoVirtPagePrintRect Rect(const TReformatProp& rp);
  std::int32_t BottomLimit(const TReformatProp& rp);
  void NextRectOrPage(TReformatProp& rp);
  void NewPage(TReformatProp& rp);
  void SkipPagesWithoutRects(TReformatProp& rp);
  // On a new page inside a table: the header rows first, once per page.
  void RepeatHeadersOnNewPage(TReformatProp& rp);
  // Before a page inside a table is left: the footer rows at its bottom, once per page.
  void RepeatFootersBeforePageBreak(const TReformatProp& rp);
  void TouchPage(std::int32_t index);
  Rollback SavePoint(const TReformatProp& rp);
  void RollBack(const Rollback& point, TReformatProp& rp);
  static bool AtTop(const TReformatProp& rp) { return rp.YOff <= 0; }

  // Keep rules.
  std::int32_t MeasureParHeight(TParagraph& par, const TReformatProp& rp);
  bool KeepWithNextMoves(TParagraph& par, TReformatProp& rp);
  std::int32_t ReserveFootnotes(const TVoBuiltLine& line, TReformatProp& rp, bool measureOnly);
  // Lays the footnote out in pages of `room` height: the first at the bottom of this page, the
  // others on the pages after it. False when there is too little room to begin it here.
  bool ContinueFootnote(TVoRTFDataBlock& footnote, TVoTextObj* anchor, std::int32_t width, std::int32_t room,
                        const TReformatProp& rp);
  // On a page begun: the parts of continued footnotes it shows.
  void ShowFootnoteParts(std::int32_t page);
  // Under columns: how far below the rectangle's top the page's lowest line reaches.
  std::int32_t UsedOnPage(const TReformatProp& rp);
  void ShowFootnotePart(const FootnotePart& part);
  // A footnote this much or more may begin on its reference's page and continue after it.
  std::int32_t MinFootnoteRoom() const { return S.Ctx.YPixelsPerInch / 2; }

  void SwitchSection(TParagraph& par);
  // A top-level paragraph with COLUMNS of another count opens a column set where the flow is.
  void ApplyColumns(TParagraph& par, TReformatProp& rp);
  void NumberPages();
  void CenterPagesVertically();
  TVoLineArea LineArea(const TParagraph& par, const TVoParLayout& lay, const TReformatProp& rp, bool firstLine);
  void StatusMsg(int code, const std::u16string& text);

  IVoFormatEngine& FEngine;
  IVoFormatPageSource& FPageSource;

  // A table whose rows are being laid out: a new page repeats its header rows at the top.
  struct ActiveTable {
    TParagraph* Table = nullptr;
    TReformatProp Area;  // the table's flow state: area and inherited flags
    std::int32_t X = 0, W = 0, WTw = 0;
    const std::vector<TParagraph*>* Headers = nullptr;
    bool LayingOutHeader = false;                // the row being laid out is a header row
    std::vector<std::pair<std::int32_t, std::int32_t>> HeaderBottom;  // page → below its headers
    std::vector<TParagraph*> Footers;            // repeated at the bottom of every page left
    std::int32_t FooterHeight = 0;
    bool LayingOutFooter = false;
    std::vector<std::int32_t> FooterPages;       // pages that have their footer rows
    // Cells merged down over later rows: their text counts for the last row of the range.
    struct Merge {
      TParagraph* EndRow = nullptr;
      std::int32_t Page = 0, RecIdx = -1, TopY = 0, BottomY = 0;
    };
    std::vector<Merge> Merges;
  };

  // State of one pass; a block laid out on its own inside the body's pass saves and restores it.
  struct PassState {
    TVoFormatContext Ctx;
    TVoRTFDataBlock* Block = nullptr;
    IVoFormatPageList* Pages = nullptr;
    bool Special = false;
    std::int32_t Touched = -1;      // highest page initialised in this pass
    std::int32_t Iterations = 0;
    std::int32_t EmptyPageRun = 0;
    std::int32_t SectionInForce = 0;
    std::int32_t PagenrOffset = 0;
    std::int32_t TableDepth = 0;
    bool HasKeepN = false;
    bool UseFormattedHeights = false;
    std::int32_t TextHeight = 0;
    std::vector<ActiveTable*> Tables;  // observed; innermost last
    std::int32_t EmptyCellHeight = 0;  // an empty cell of the row being laid out takes this
    bool RowMovesWhole = false;        // the page break is taken before a whole row
    std::vector<FootnotePart> FootnoteParts;
    std::int32_t FirstPageLimit = 0;  // a block laid out on its own: room on its first page (0: all)
  };
  PassState S;
  std::int32_t FFootnoteNr = 0;
  std::int32_t FTextHeight = 0;
  std::int32_t FSpecialLevel = 0;
  std::int32_t FLastSpecialPageCount = 0;  // pages of the last block laid out on its own
  std::int32_t FNextSpecialFirstPageLimit = 0;
  static constexpr std::int32_t MaxSpecialNesting = 4;
};

}  // namespace folion::wp
