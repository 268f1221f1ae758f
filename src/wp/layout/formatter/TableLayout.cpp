// Tables: width, rows with their cells side by side, row heights, vertical alignment, rows
// moved to the next page with the header rows repeated there.

#include "wp/layout/formatter/BlockFormatter.h"

#include "wp/layout/FormatEngine.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>
#include <vector>

namespace folion::wp {

namespace {

// Raises the referenced counter for the guard's lifetime and lowers it on every exit, so
// S.TableDepth counts the tables being laid out, nested ones included. Copying is deleted so that
// each guard changes the count exactly once each way.
struct DepthGuard {
  std::int32_t& depth;
  explicit DepthGuard(std::int32_t& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

// A hidden table lays out nothing. Header and footer rows are gathered from all visible child
// rows, wherever they stand, and a row flagged as both counts only as a header. The table is then
// placed, and it may be laid out a second time from a new page.
void TVoSTDRTFBlockFormatter::FormatTable(TParagraph& table, TReformatProp& rp) {
  if (table.prop.has(paprHidden)) return;
  const TVoFormatContext& ctx = S.Ctx;
  std::vector<TParagraph*> headers;
  if (!ctx.has(TVoFormatOptionEx::vofNoTableHeaderRows))
    for (TParagraph* r = table.ChildPar(); r; r = r->NextPar())
      if (r->IsRow() && r->prop.has(paprIsHeader) && !r->prop.has(paprHidden)) headers.push_back(r);
  std::vector<TParagraph*> footers;
  if (!ctx.has(TVoFormatOptionEx::vofNoTableFooterRows))
    for (TParagraph* r = table.ChildPar(); r; r = r->NextPar())
      if (r->IsRow() && r->prop.has(paprIsFooter) && !r->prop.has(paprIsHeader) && !r->prop.has(paprHidden))
        footers.push_back(r);

  // The page break may come from the table or from its first child. Only an outermost table (depth
  // 0) breaks, and only when it is not already at the top of the area.
  const bool newPage = table.prop.has(paprNewPage) || (table.ChildPar() && table.ChildPar()->prop.has(paprNewPage));
  if (newPage && S.TableDepth == 0 && !ctx.has(TVoFormatOptionEx2::vofIgnoreHardPagebreaks) && !AtTop(rp))
    NewPage(rp);

  // Width and position inside the area.
  const std::int32_t avail = std::max(rp.area_w - rp.extra_paddl - rp.extra_paddr - ctx.ScreenPixel, 1);
  // Width defaults to the area minus the extra paddings and one screen pixel, never below 1.
  std::int32_t width = avail;
  int v = 0;
  // An absolute width in twips wins over a percentage. The percentage is in hundredths of a
  // percent and is capped at 10000, and the cap is written back to the model. For example, avail
  // 600 with v 5000 gives 300.
  if (table.AGet(voat::BoxWidth, v) && v > 0) {
    width = ctx.TwipsToPixX(v);
  } else if (table.AGet(voat::BoxWidth_PC, v) && v > 0) {
    if (v > 10000) {
      v = 10000;
      table.ASet(voat::BoxWidth_PC, v);
    }
    width = static_cast<std::int32_t>(static_cast<std::int64_t>(avail) * v / 10000);
  }
  // A table less than 3 screen pixels wider than the area snaps to it; a table wider than that
  // keeps its width.
  if (width > avail && width - avail < 3 * ctx.ScreenPixel) width = avail;
  std::int32_t xoff = 0;
  int marginLeft = 0;
  table.AGet(voat::BoxMarginLeft, marginLeft);
  if (marginLeft > 0) {
    // A left margin shifts the table right but leaves at least 10 pixels of the area, and the
    // width shrinks to fit. For example, avail 600 with a 96-pixel margin gives xoff 96 and a
    // width of at most 504.
    xoff = std::min(ctx.TwipsToPixX(marginLeft), std::max(avail - 10, 0));
    width = std::min(width, avail - xoff);
  } else if (marginLeft < 0 && S.TableDepth == 0) {
    // A negative row indent ("\trleft-108" with "\trgaph108") puts the cell text, not the cell
    // border, on the text margin: the table reaches left into the margin, never off the page.
    // Aligned tables keep their alignment (below).
    const std::int32_t areaX = Rect(rp).x + rp.area_x + rp.extra_paddl;
    // xoff is negative and bounded by areaX, so the table's left edge never goes left of the
    // page's x = 0.
    xoff = -std::min(ctx.TwipsToPixX(-static_cast<std::int64_t>(marginLeft)), std::max(areaX, 0));
  }
  // A right margin narrows the table; the width stays at least 1 pixel afterwards.
  if (table.AGet(voat::BoxMarginRight, v) && v > 0) width -= ctx.TwipsToPixX(v);
  width = std::max(width, 1);
  // Alignment applies only when the table is narrower than the area: bit 0x10 puts it against the
  // right edge, and bit 0x08 centers it.
  if (width < avail) {
    const int boxAlign = table.AGetDef(voat::Box_Align, 0);
    if (boxAlign & 0x10) xoff = avail - width;
    else if (boxAlign & 0x08) xoff = (avail - width) / 2;
  }
  // tableX is in page pixels. The width is taken back into twips, because cell widths are shares
  // of it.
  const std::int32_t tableX = Rect(rp).x + rp.area_x + rp.extra_paddl + xoff;
  const std::int32_t tableWTw = ctx.PixToTwipsX(width);

  // Keep together: a table kept on one page that runs on beyond the next page is laid out
  // again from a new page, once, without the rule.
  bool keep = false;
  // A table with a forced page break never keeps together. vofDontBreakTables forces keep on, and
  // vofIgnoreKeep makes the attribute ignored.
  if (!newPage) {
    if (ctx.has(TVoFormatOption::vofDontBreakTables)) keep = true;
    else if (!ctx.has(TVoFormatOption::vofIgnoreKeep)) keep = table.AGetDefInherited(voat::ParKeep, 0) != 0;
  }
  // Keep is turned off when an empty non-table paragraph with a page break stands right before the
  // table.
  if (const TParagraph* prev = table.PrevPar();
      prev && !prev->IsTable() && prev->CharCount() == 0 && prev->prop.has(paprNewPage))
    keep = false;
  if (BeforeFormatTable) BeforeFormatTable(*S.Block, table, keep);

  // The depth stays raised through both attempts, so nested tables see depth > 0 and skip page
  // breaks and negative margins.
  DepthGuard depth(S.TableDepth);
  const bool startedAtTop = AtTop(rp);
  const Rollback tableStart = SavePoint(rp);
  // A second pass runs only when keep is on, the table did not start at the top, and it crossed
  // more than one page break, or exactly one with voKeepTogetherAlwaysNewPage. For example,
  // starting on page 3 and ending on page 5 gives pages 2 and a retry; ending on page 4 retries
  // only with that option. The retry restarts from the save point on a new page, and its result
  // stands.
  for (int attempt = 0; attempt < 2; ++attempt) {
    LayoutTableRows(table, rp, tableX, width, tableWTw, headers, footers);
    const std::int32_t pages = rp.pagenr - tableStart.rp.pagenr;
    const bool alwaysNewPage = ctx.has(TVoFormatOptionEx::voKeepTogetherAlwaysNewPage);
    if (attempt > 0 || !keep || startedAtTop || !(pages > 1 || (pages == 1 && alwaysNewPage))) break;
    RollBack(tableStart, rp);
    NewPage(rp);
  }
}

// Writes one table record per page, registers the table on S.Tables so that page breaks inside
// rows can repeat headers and footers, lays out rows in order, and puts the footer rows at the
// end. It then stores the table's formatted height and start page.
void TVoSTDRTFBlockFormatter::LayoutTableRows(TParagraph& table, TReformatProp& rp, std::int32_t tableX,
                                              std::int32_t width, std::int32_t tableWTw,
                                              const std::vector<TParagraph*>& headers,
                                              const std::vector<TParagraph*>& footers) {
  const std::int32_t startPage = rp.pagenr, startY = rp.YOff;

  // One table record per page the table touches.
  std::int32_t recPage = -1, recIdx = -1;
  // Adds a TableRecord line at y, measured from the print rectangle's top, and remembers its page
  // and index so closeRecord can set its height later. table_col is clamped to 16 bits.
  auto openRecord = [&](std::int32_t y) {
    IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
    TVoVirtPageImageLineRef ref;
    ref.Par = &table;
    ref.lineflags = lf::TableRecord | rp.InheritedParFlags;
    ref.x = tableX;
    ref.Y = Rect(rp).Y + y;
    ref.w = width;
    ref.table_col = static_cast<std::uint16_t>(std::clamp(rp.table_col, 0, 65535));
    recIdx = page.AddLine(ref, rp.rectnr);
    recPage = rp.pagenr;
  };
  // Sets the record's height from its top down to bottomY, never negative. It does nothing when no
  // record is open or when the index is no longer within the page's lines.
  auto closeRecord = [&](std::int32_t bottomY) {
    if (recIdx < 0) return;
    IVoFormatPage& page = S.Pages->GetPages(recPage);
    if (recIdx >= page.LineCount()) return;
    TVoVirtPageImageLineRef& ref = page.LineRef(recIdx);
    ref.h = std::max(bottomY - ref.Y, 0);
  };
  openRecord(rp.YOff);

  // Holds the flow state at the table's start; repeated headers and footers are later laid out
  // from this copy.
  ActiveTable active;
  active.Table = &table;
  active.Area = rp;
  active.X = tableX;
  active.W = width;
  active.WTw = tableWTw;
  active.Headers = &headers;
  active.Footers = footers;
  const std::int32_t outerFooterHeight = rp.footerheight;
  // Footer rows are laid out on a copy, measured and rolled back. If they spilled onto another
  // page, half the print height is used instead. The flow's footerheight then adds their height to
  // the outer one, counted as 0 when it is negative. For example, an outer height of 40 with
  // footers of 30 gives 70.
  if (!footers.empty()) {
    // Measured where they stand now, then taken back: the data rows leave room for them.
    TReformatProp mrp = rp;
    mrp.footerheight = -100000;
    const Rollback m = SavePoint(mrp);
    for (TParagraph* f : footers) FormatRow(*f, table, mrp, tableX, width, tableWTw, true);
    active.FooterHeight = mrp.pagenr == rp.pagenr ? mrp.YOff - rp.YOff : Rect(rp).maxh / 2;
    RollBack(m, mrp);
    rp.footerheight = std::max(outerFooterHeight, 0) + active.FooterHeight;
  }
  active.Area.footerheight = -100000;
  // Pop removes the entry on every exit, which keeps S.Tables matched through nested tables.
  S.Tables.push_back(&active);
  struct Pop {
    std::vector<ActiveTable*>& v;
    ~Pop() { v.pop_back(); }
  } pop{S.Tables};

  for (TParagraph* row = table.ChildPar(); row; row = row->NextPar()) {
    if (std::find(footers.begin(), footers.end(), row) != footers.end()) continue;
    // While a header row is laid out in place, the flag stops RepeatHeadersOnNewPage from
    // repeating the headers into that row's own break.
    active.LayingOutHeader = std::find(headers.begin(), headers.end(), row) != headers.end();
    if (!row->IsRow()) {
      // Text standing directly in a table is laid out at the table's place.
      FormatParagraph(*row, rp);
      continue;
    }
    if (row->prop.has(paprHidden)) continue;
    const std::int32_t pageBefore = rp.pagenr;
    FormatRow(*row, table, rp, tableX, width, tableWTw, false);
    // When the row ended on another page than the open record, the old record is closed at the
    // bottom of its page's print rectangle. `at` carries only the page number into Rect.
    if (rp.pagenr != pageBefore || recPage != rp.pagenr) {
      TReformatProp at;
      at.pagenr = recPage;
      const TVoVirtPagePrintRect r = Rect(at);
      closeRecord(r.Y + r.maxh);
      // The row's own page holds the rest of the table; its record starts at the page top.
      openRecord(0);
    }
  }
  // The footer rows close the table where it ends.
  rp.footerheight = outerFooterHeight;
  // The flags stop RepeatFootersBeforePageBreak from firing while the footers themselves break
  // across pages.
  active.LayingOutHeader = false;
  active.LayingOutFooter = true;
  for (TParagraph* f : footers) FormatRow(*f, table, rp, tableX, width, tableWTw, false);
  active.LayingOutFooter = false;
  // The last record closes at the flow's current Y.
  closeRecord(Rect(rp).Y + rp.YOff);
  // FFormattedHeight is the height used when the table stays on one page, else a full print
  // height. pagenr is stored minus the start page's page number offset.
  table.FFormattedHeight = rp.pagenr == startPage ? rp.YOff - startY : Rect(rp).maxh;
  table.pagenr = startPage - S.Pages->GetPages(startPage).State().FPagenrOffset;
}

// Works only on the innermost active table. HeaderBottom remembers where repeated headers ended on
// each page, so a second call on the same page only moves Y below them instead of adding them
// again.
void TVoSTDRTFBlockFormatter::RepeatHeadersOnNewPage(TReformatProp& rp) {
  if (S.Tables.empty()) return;
  ActiveTable& t = *S.Tables.back();
  if (t.LayingOutHeader || !t.Headers || t.Headers->empty()) return;
  for (const auto& [page, bottom] : t.HeaderBottom)
    if (page == rp.pagenr) {
      rp.YOff = std::max(rp.YOff, bottom);
      return;
    }
  // Headers start from the table's start state, moved to the flow's page, rectangle and Y, with
  // the last-line links reset.
  TReformatProp hrp = t.Area;
  hrp.pagenr = rp.pagenr;
  hrp.rectnr = rp.rectnr;
  hrp.YOff = rp.YOff;
  hrp.LastLinePage = -1;
  hrp.LastLineNr = -1;
  t.LayingOutHeader = true;
  RepeatHeaderRows(*t.Table, hrp, t.X, t.W, t.WTw, *t.Headers);
  t.LayingOutHeader = false;
  // The header rows themselves may have needed another page: the flow continues below them.
  rp.pagenr = hrp.pagenr;
  rp.YOff = hrp.YOff;
  t.HeaderBottom.emplace_back(rp.pagenr, rp.YOff);
}

// Repeats footers at most once per page for each table (FooterPages), and never while footers or
// headers are being laid out.
void TVoSTDRTFBlockFormatter::RepeatFootersBeforePageBreak(const TReformatProp& rp) {
  if (S.Tables.empty()) return;
  ActiveTable& t = *S.Tables.back();
  if (t.Footers.empty() || t.LayingOutFooter || t.LayingOutHeader) return;
  if (std::find(t.FooterPages.begin(), t.FooterPages.end(), rp.pagenr) != t.FooterPages.end()) return;
  t.FooterPages.push_back(rp.pagenr);
  TReformatProp frp = t.Area;
  frp.pagenr = rp.pagenr;
  frp.rectnr = rp.rectnr;
  // bottom is the print height minus the measured footer height.
  const std::int32_t bottom = Rect(frp).maxh - t.FooterHeight;
  // Below the rows when the break comes before a whole row; at the bottom when asked, or when
  // a row breaks inside (its cells stop above the room kept for the footer).
  const bool atBottom = S.Ctx.has(TVoFormatOptionEx2::vofAlignTableFootersAtBottom) || !S.RowMovesWhole;
  // For example, with maxh 1000 and FooterHeight 60, bottom is 940. A whole row moved with YOff
  // 700 puts the footers at 700; otherwise they go at 940. The min keeps them from ever starting
  // below 940.
  frp.YOff = atBottom ? bottom : std::min(rp.YOff, bottom);
  frp.LastLinePage = -1;
  frp.LastLineNr = -1;
  t.LayingOutFooter = true;
  for (TParagraph* f : t.Footers) FormatRow(*f, *t.Table, frp, t.X, t.W, t.WTw, true);
  t.LayingOutFooter = false;
}

void TVoSTDRTFBlockFormatter::RepeatHeaderRows(TParagraph& table, TReformatProp& rp, std::int32_t tableX,
                                               std::int32_t tableW, std::int32_t tableWTw,
                                               const std::vector<TParagraph*>& headers) {
  // Header rows are laid out inactive, one after another, on the caller's flow state.
  for (TParagraph* h : headers) FormatRow(*h, table, rp, tableX, tableW, tableWTw, true);
}

// Grid data rows get a fixed height. Other rows get height limits, a keep flag and pixel cell
// widths. Each cell is then laid out by FormatParagraph on a copy of rp at the row's top. The row
// is then either sized on one page, with vertical alignment and merged ranges, or moved whole to a
// new page once, or left to run on.
void TVoSTDRTFBlockFormatter::FormatRow(TParagraph& row, TParagraph& table, TReformatProp& rp, std::int32_t tableX,
                                        std::int32_t tableW, std::int32_t tableWTw, bool inactive) {
  const TVoFormatContext& ctx = S.Ctx;
  const std::int32_t inactiveFlag = inactive ? lf::lfInactive : 0;

  if (row.prop.has(paprGridDataRow) && row.prop.has(paprGridDataRowNeedData)) {
    int hv = 0;
    // The height comes from the row's or the table's max height (taken as absolute), else a fifth
    // of an inch. The row moves to a new page when it would pass the bottom limit and is not at
    // the top.
    std::int32_t h = (row.AGet(voat::BoxMaxHeight, hv) || table.AGet(voat::BoxMaxHeight, hv)) && hv != 0
                         ? ctx.TwipsToPixY(std::abs(hv))
                         : ctx.YPixelsPerInch / 5;
    if (!AtTop(rp) && rp.YOff + h > BottomLimit(rp)) NewPage(rp);
    IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
    TVoVirtPageImageLineRef ref;
    ref.Par = &row;
    ref.lineflags = lf::lfGridRow | rp.InheritedParFlags;
    ref.x = tableX;
    ref.Y = Rect(rp).Y + rp.YOff;
    ref.w = tableW;
    ref.h = h;
    page.AddLine(ref, rp.rectnr);
    rp.YOff += h;
    return;
  }

  // Height limits, never looser than the enclosing row's.
  int v = 0;
  std::int32_t minH = 0, maxH = 0;
  if (!ctx.has(TVoFormatOption::vofIgnoreMinimumRowheight) && row.AGet(voat::BoxMinHeight, v) && v > 0)
    minH = ctx.TwipsToPixY(v);
  if (!ctx.has(TVoFormatOption::vofIgnoreMaximumRowheight) && row.AGet(voat::BoxMaxHeight, v) && v != 0)
    maxH = ctx.TwipsToPixY(std::abs(v));
  // Limits are never looser than the enclosing ones, and min never exceeds max. For example, a row
  // max of 100 with parmaxheight 80 gives 80, and a min of 120 then drops to 80.
  minH = std::max(minH, rp.parminheight);
  if (rp.parmaxheight > 0) maxH = maxH > 0 ? std::min(maxH, rp.parmaxheight) : rp.parmaxheight;
  if (maxH > 0) minH = std::min(minH, maxH);

  bool keepRow = false;
  if (!row.prop.has(paprNewPage)) {
    if (ctx.has(TVoFormatOption::vofDontBreakTableRows)) keepRow = true;
    else if (!ctx.has(TVoFormatOption::vofIgnoreKeep)) keepRow = row.AGetDefInherited(voat::ParKeep, 0) != 0;
  }
  if (BeforeFormatTableRow) BeforeFormatTableRow(*S.Block, row, keepRow);

  // Cell widths: the model's shares of the table width, as pixel edges so that they add up.
  std::vector<TParagraph*> cells;
  for (TParagraph* c = row.ChildPar(); c; c = c->NextPar()) cells.push_back(c);
  std::vector<std::int32_t> widthsTw =
      cells.empty() ? std::vector<std::int32_t>{} : cells.front()->RowCellWidthsTw(tableWTw);
  widthsTw.resize(cells.size(), 0);
  std::vector<std::int32_t> cellX(cells.size(), 0), cellW(cells.size(), 0);
  {
    // Edges are converted from the running twip sum, so rounding never piles up. For example,
    // three cells of 1000 twips at 96 ppi give sums that convert near 66.7, 133.3 and 200; if the
    // conversion truncates, the edges 66, 133 and 200 give widths 66, 67 and 67. Negative widths
    // count by their absolute value.
    std::int64_t sumTw = 0;
    std::int32_t prevEdge = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      sumTw += std::abs(widthsTw[k]);
      const std::int32_t edge = ctx.TwipsToPixX(sumTw);
      cellX[k] = prevEdge;
      cellW[k] = std::max(edge - prevEdge, 0);
      prevEdge = edge;
    }
    // Horizontally merged cells give their width to the first cell of the group.
    for (std::size_t k = 1; k < cells.size(); ++k) {
      if (!cells[k]->prop.has(paprColMerge)) continue;
      // The walk goes back to the first cell of the group that is not merged. For example, widths
      // 100, 50 and 50 with cells 1 and 2 merged become 200, 0 and 0.
      std::size_t f = k;
      while (f > 0 && cells[f]->prop.has(paprColMerge)) --f;
      cellW[f] += cellW[k];
      cells[f]->prop.include(paprColMergeFirst);
      cellW[k] = 0;
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
      cells[k]->prop.exclude(paprIsClippedCell);
      // Unless voDontClipCells is set, a cell reaching past the table's right edge is cut to it.
      if (!ctx.has(TVoFormatOption::voDontClipCells) && cellX[k] + cellW[k] > tableW)
        cellW[k] = std::max(tableW - cellX[k], 0);
      // A cell left without width shows nothing; the flag tells painting and editing so.
      if (cellW[k] == 0 && !cells[k]->prop.has(paprColMerge)) cells[k]->prop.include(paprIsClippedCell);
    }
  }

  // An empty cell is as high as the lowest default line among the row's cells.
  std::int32_t emptyCellHeight = 0;
  for (TParagraph* c : cells) {
    if (c->prop.has(paprColMerge)) continue;
    // Cells that need it are initialized first. emptyCellHeight is the smallest positive
    // DefaultHeight, or 0 when there is none.
    if (c->prop.has(paprMustInit) || !c->Chars().HasCharPos()) {
      FEngine.InitializePar(*S.Block, *c);
      c->prop.exclude(paprMustInit);
    }
    if (c->DefaultHeight > 0) emptyCellHeight = emptyCellHeight ? std::min<std::int32_t>(emptyCellHeight, c->DefaultHeight) : c->DefaultHeight;
  }

  // For one cell, this holds its record, the range of line indices it added on the start page,
  // where it ended, whether its first line landed on a later page, and whether it belongs to a
  // merged range that runs down.
  struct CellRun {
    std::int32_t recIdx = -1, firstIdx = 0, lastIdx = 0, endPage = 0, endY = 0;
    bool firstLineOnNewPage = false;
    bool spansDown = false;
  };
  // Merged ranges are tracked only for active rows of the table on top of S.Tables.
  std::vector<ActiveTable::Merge>* merges =
      !inactive && !S.Tables.empty() && S.Tables.back()->Table == &table ? &S.Tables.back()->Merges : nullptr;

  for (int attempt = 0; attempt < 2; ++attempt) {
    const Rollback point = SavePoint(rp);
    const std::int32_t startPage = rp.pagenr, rowTop = rp.YOff;
    const TVoVirtPagePrintRect rect = Rect(rp);
    IVoFormatPage& page = S.Pages->GetPages(startPage);
    TVoVirtPageImageLineRef rowRef;
    rowRef.Par = &row;
    rowRef.lineflags = lf::TableRecord | rp.InheritedParFlags | inactiveFlag;
    rowRef.x = tableX;
    rowRef.Y = rect.Y + rowTop;
    rowRef.w = tableW;
    // The row record is added before the cells, so it precedes their records and lines on the
    // page.
    const std::int32_t rowIdx = page.AddLine(rowRef, rp.rectnr);

    std::vector<CellRun> runs(cells.size());
    std::int32_t endPage = startPage, endY = rowTop;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      TParagraph& cell = *cells[k];
      // A zero-width cell loses its lines and gets no record; its recIdx stays -1.
      if (cellW[k] <= 0) {
        cell.Lines.clear();
        continue;
      }
      TVoVirtPageImageLineRef cellRef;
      cellRef.Par = &cell;
      cellRef.lineflags = lf::CellRecord | rp.InheritedParFlags | inactiveFlag;
      cellRef.x = tableX + cellX[k];
      cellRef.Y = rect.Y + rowTop;
      cellRef.w = cellW[k];
      cellRef.table_col = static_cast<std::uint16_t>(k);
      runs[k].recIdx = S.Pages->GetPages(startPage).AddLine(cellRef, rp.rectnr);
      // firstIdx and lastIdx bracket the lines the cell added to the start page; the vertical
      // shift walks them.
      runs[k].firstIdx = S.Pages->GetPages(startPage).LineCount();

      // The cell starts at the row's top in its own column, measured from the print rectangle's x.
      // Paddings are cleared, and the row's height limits and inactive flag are passed down.
      TReformatProp crp = rp;
      crp.pagenr = startPage;
      crp.YOff = rowTop;
      crp.area_x = tableX - rect.x + cellX[k];
      crp.area_w = cellW[k];
      crp.extra_paddl = crp.extra_paddr = 0;
      crp.table_col = static_cast<std::int32_t>(k);
      crp.LastLinePage = -1;
      crp.LastLineNr = -1;
      crp.parminheight = minH;
      crp.parmaxheight = maxH;
      crp.InheritedParFlags = rp.InheritedParFlags | inactiveFlag;
      // EmptyCellHeight is set only while this cell is laid out.
      S.EmptyCellHeight = emptyCellHeight;
      FormatParagraph(cell, crp);
      S.EmptyCellHeight = 0;
      runs[k].lastIdx = S.Pages->GetPages(startPage).LineCount();
      runs[k].endPage = crp.pagenr;
      runs[k].endY = crp.YOff;
      runs[k].firstLineOnNewPage = !cell.Lines.empty() && cell.Lines.front().PageNum != startPage;
      const TParagraph* spanEnd = merges && cell.prop.has(paprRowMergeFirst) ? cell.EndSpanV() : nullptr;
      TParagraph* spanEndRow = spanEnd ? spanEnd->GetParentRow() : nullptr;
      // The first cell of a merged range that ends in a later row, and stays on this page, is
      // recorded and left out of this row's height.
      if (spanEndRow && spanEndRow != &row && crp.pagenr == startPage) {
        // Its height goes to the range's last row.
        merges->push_back({spanEndRow, startPage, runs[k].recIdx, rect.Y + rowTop, rect.Y + crp.YOff});
        runs[k].spansDown = true;
        continue;
      }
      // The latest page wins, and on that page the deepest Y wins.
      if (crp.pagenr > endPage) {
        endPage = crp.pagenr;
        endY = crp.YOff;
      } else if (crp.pagenr == endPage) {
        endY = std::max(endY, crp.YOff);
      }
    }

    // On the first attempt, a row that broke without starting at the area's top is rolled back and
    // moved to a new page when it keeps together or any cell's first line already moved.
    // RowMovesWhole tells the footer repeat to place footers below the rows. The second attempt
    // runs on wherever it breaks.
    if (endPage > startPage && attempt == 0 && rowTop > 0) {
      bool anyFirstMoved = false;
      for (const CellRun& r : runs) anyFirstMoved = anyFirstMoved || r.firstLineOnNewPage;
      if (keepRow || anyFirstMoved) {
        RollBack(point, rp);
        S.RowMovesWhole = true;
        NewPage(rp);  // footer rows below the page's last row, header rows on the new page
        S.RowMovesWhole = false;
        continue;
      }
    }

    IVoFormatPage& first = S.Pages->GetPages(startPage);
    if (endPage == startPage) {
      // The row is at least minH and grows to hold merged ranges that end here. A set max height
      // replaces the result entirely.
      std::int32_t rowH = std::max(endY - rowTop, minH);
      // Merged ranges that end in this row: it grows to hold what their first cell holds.
      if (merges)
        for (const auto& m : *merges)
          if (m.EndRow == &row && m.Page == startPage) rowH = std::max(rowH, m.BottomY - (rect.Y + rowTop));
      if (maxH > 0) rowH = maxH;
      const std::int32_t rowBottom = rect.Y + rowTop + rowH;
      if (merges) {
        // The first cells of merged ranges are stretched from their top down to this row's bottom;
        // those ranges are then removed from the list.
        for (const auto& m : *merges)
          if (m.EndRow == &row && m.Page == startPage && m.RecIdx >= 0 && m.RecIdx < first.LineCount())
            first.LineRef(m.RecIdx).h = rowBottom - m.TopY;
        std::erase_if(*merges, [&](const auto& m) { return m.EndRow == &row; });
      }
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const CellRun& r = runs[k];
        if (r.recIdx < 0) continue;
        first.LineRef(r.recIdx).h = rowH;  // a range's first cell grows where the range ends
        const std::int32_t cellH = r.endY - rowTop;
        std::int32_t shift = 0;
        // For example, with rowH 60 and cellH 20, centering shifts by 20 and bottom alignment by
        // 40. Cells in a row merge are not shifted, and negative shifts are ignored.
        if (!ctx.has(TVoFormatOptionEx::vofIgnoreVertAlignment) && !cells[k]->prop.has(paprRowMerge)) {
          const int va = cells[k]->AGetDefInherited(voat::VertAlignment, paralVertTop);
          if (va == paralVertCenter) shift = (rowH - cellH) / 2;
          else if (va == paralVertBottom) shift = rowH - cellH;
        }
        for (std::int32_t i = r.firstIdx; i < r.lastIdx && i < first.LineCount(); ++i) {
          TVoVirtPageImageLineRef& ref = first.LineRef(i);
          if (shift > 0) ref.Y += shift;
          // Lines crossing the bottom of a fixed-height row are flagged, and they are made
          // inactive unless the option keeps them shown.
          if (maxH > 0 && ref.Y + ref.h > rowBottom) {
            ref.lineflags |= lf::lfFixedRowHeight;
            if (!ctx.has(TVoFormatOptionEx2::vofDontHideOverflowLinesInTableCells)) ref.lineflags |= lf::lfInactive;
          }
        }
      }
      first.LineRef(rowIdx).h = rowH;
      // The flow continues directly below the row.
      rp.YOff = rowTop + rowH;
    } else {
      // A range cannot follow its rows onto another page: its first cell keeps its own height.
      if (merges) std::erase_if(*merges, [&](const auto& m) { return m.Page == startPage; });
      // The row continues on later pages; its records on the first page reach the bottom.
      const std::int32_t h = std::max(rect.maxh - rowTop, 0);
      // The row record and all cell records on the first page reach the print bottom.
      first.LineRef(rowIdx).h = h;
      for (const CellRun& r : runs)
        if (r.recIdx >= 0) first.LineRef(r.recIdx).h = h;
      rp.pagenr = endPage;
      rp.rectnr = 0;
      rp.YOff = std::max(endY, minH > 0 ? 0 : endY);
    }
    // The row keeps the page it started on.
    row.pagenr = startPage;
    return;
  }
}

}  // namespace folion::wp
