/*
 * Lays out a document block's paragraphs onto pages and records where each line, image and
 * footnote goes. Format runs whole passes over the body, and ReformatSpecial lays out a footnote
 * or similar block into its own page list and returns its height. Each pass starts in RunPass,
 * which fills the format context, then walks the paragraphs through FormatParagraph, FormatTextPar
 * and LayoutLines down to PlaceRecord. The pass state S is shared by every method; ReformatSpecial
 * saves and restores it around its nested pass. SavePoint and RollBack let a paragraph be laid out
 * again when keep, widow or orphan rules move it, and pages are counted, centered and numbered
 * after the flow.
 */
#include "wp/layout/formatter/BlockFormatter.h"

#include "wp/layout/FormatEngine.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/TextObjModes.h"

#include <algorithm>
#include <string>
#include <utility>

namespace folion::wp {

namespace {

// Linear search by SectionID that skips null entries and returns the first match, or null when
// none matches.
const TVoRTFSectionProps* findSection(const TVoRTFDataCollectionBase& doc, std::int32_t id) {
  for (int i = 0; i < doc.SectionPropertyCount(); ++i)
    if (const TVoRTFSectionProps* s = doc.SectionProperty(i); s && s->SectionID() == id) return s;
  return nullptr;
}

// Digits and the minus sign are ASCII, so widening each char gives the same text in UTF-16, e.g.
// -12 becomes u"-12".
std::u16string numberText(std::int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Bit tested in the inherited ParFlags value of the paragraph's base style; when set,
// FormatTextPar treats the paragraph as starting a new page.
constexpr std::int32_t kStyleFlagPageBreakBefore = 0x100;

// The number mark at the start of a footnote's text ("SYMBOL" with source "FOOTNR", or a
// "FOOTNR" field) shows the number of the reference that placed the footnote.
void numberFootnoteMarks(TVoRTFDataBlock& fn, std::int32_t nr) {
  // Only the first paragraph of the footnote is scanned, and every matching mark in it gets the
  // same number.
  TParagraph* par = fn.FirstPar();
  if (!par) return;
  for (std::int32_t i = 0; i < par->CharCount(); ++i) {
    // Objects stand in the text as kObjectChar; the cast drops any object that is not an extended
    // text object.
    if (par->CharItem(i) != kObjectChar) continue;
    auto* mark = dynamic_cast<TVoTextObjEx*>(par->GetObjectRef(i));
    if (mark && mark->ObjType() == TVoTextObjType::voobjTextObject &&
        (mark->NameIs(u"FOOTNR") || (mark->NameIs(u"SYMBOL") && mark->Source() == u"FOOTNR")))
      mark->SetCParam(nr);
  }
}

}  // namespace

// Keeps references only, so the engine and the page source must outlive the formatter.
TVoSTDRTFBlockFormatter::TVoSTDRTFBlockFormatter(IVoFormatEngine& engine, IVoFormatPageSource& pages)
    : FEngine(engine), FPageSource(pages) {}

// Does nothing until a pass has set S.Block, since the message goes to that block's document.
void TVoSTDRTFBlockFormatter::StatusMsg(int code, const std::u16string& text) {
  if (S.Block) S.Block->DataCollection().StatusMsg(code, text);
}

// Lays out a whole block, or with rowparams a single paragraph at a given position, then adds
// repeat passes when keep-with-next or last-page headers need them.
void TVoSTDRTFBlockFormatter::Format(TVoRTFDataBlock& block, std::int32_t FromPage, std::int32_t ToPage,
                                     const TVoReformatOneParProps* rowparams) {
  TVoRTFDataCollectionBase& doc = block.DataCollection();
  // While the document holds an update lock, nothing is laid out and all earlier results stay as
  // they are.
  if (doc.UpdateDataLock() >= 1) return;
  PageSizeToSmallError = false;
  // Every pass lays out from the first page: a partial pass would rest on pages it keeps.
  (void)FromPage;
  (void)ToPage;
  LastReformatWasSpeedReformat = false;
  IVoFormatPageList& pages = FPageSource.BodyPages(block);
  // The single-paragraph path runs RunPass with onlyRow, which only fills the context; S.Touched
  // is then set to the last existing page so TouchPage does not initialize those pages again.
  // Without a start paragraph nothing changes.
  if (rowparams) {
    if (!rowparams->startpar) return;
    S = PassState{};
    S.Block = &block;
    S.Pages = &pages;
    RunPass(block, pages, false, true);
    S.Touched = pages.GetPageCount() - 1;
    TReformatProp rp = rowparams->startprop;
    FormatParagraph(*rowparams->startpar, rp);
    return;
  }
  // Numbers are cleared first so RenumberText cannot leave a stale number on a paragraph it skips.
  for (TParagraph* p = block.FirstPar(); p; p = p->NextPar()) p->Number = 0;
  doc.RenumberText(block);
  // Kept to tell afterwards whether the number of pages, and so which page is last, changed.
  const std::int32_t pagesBefore = pages.GetPageCount();
  S = PassState{};
  RunPass(block, pages, false, false);
  bool formattedHeights = false;
  // HasKeepN is read from the first pass's state before S is reset; the second pass uses each
  // paragraph's FFormattedHeight from the first pass instead of measuring again.
  if (S.HasKeepN && S.Ctx.has(TVoFormatOptionEx2::vofNewKeepNSupport)) {
    S = PassState{};
    S.UseFormattedHeights = formattedHeights = true;
    RunPass(block, pages, false, false);
  }
  // Which page is the last decides its header and footer: once more when that moved.
  if (block.Kind() == TVoPagePropertyKind::voIsBody && pages.GetPageCount() != pagesBefore &&
      (doc.HasSpecialTextForLastPage(TVoPagePropertyKind::voIsHeader, 0) ||
       doc.HasSpecialTextForLastPage(TVoPagePropertyKind::voIsFooter, 0))) {
    // The extra pass keeps the height mode of the pass before it so its keep-with-next decisions
    // come out the same.
    S = PassState{};
    S.UseFormattedHeights = formattedHeights;
    RunPass(block, pages, false, false);
  }
}

// The width in twips less both margins is turned into pixels with mulDivRound, using 96 pixels per
// inch when the params give none. A result below 1 becomes 1, so a zero or negative width still
// gives a layout.
std::int32_t TVoSTDRTFBlockFormatter::ReformatSpecial(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) {
  FPageSource.SetSpecialParams(block, params);
  const std::int64_t tw = static_cast<std::int64_t>(params.WidthTW) - params.marginleft - params.marginright;
  const std::int32_t ppi = params.XPixelsPerInch > 0 ? params.XPixelsPerInch : 96;
  return ReformatSpecial(block, std::max(TVoFormatContext::mulDivRound(tw, ppi), 1));
}

// The nested pass replaces S, and ReserveFootnotes calls this from inside a body pass, so S is
// saved here and restored on both the normal and the exception path. FNextSpecialFirstPageLimit is
// consumed with exchange and so applies only to this one call.
std::int32_t TVoSTDRTFBlockFormatter::ReformatSpecial(TVoRTFDataBlock& block, std::int32_t widthPx) {
  // A footnote or text box that names its own block must not lay itself out forever.
  if (FSpecialLevel >= MaxSpecialNesting) return 0;
  IVoFormatPageList& pages = FPageSource.SpecialPages(block, widthPx);
  const PassState saved = S;
  ++FSpecialLevel;
  std::int32_t height = 0;
  try {
    S = PassState{};
    S.FirstPageLimit = std::exchange(FNextSpecialFirstPageLimit, 0);
    RunPass(block, pages, true, false);
    height = S.TextHeight;
    // ReserveFootnotes reads this after the call to learn whether the footnote spans several
    // pages.
    FLastSpecialPageCount = pages.GetPageCount();
    // Laid out for the body's pages (footnote parts, headers for their page): not again alone.
    if (FSpecialLevel == 1) block.FNeedReformat = false;
  } catch (...) {
    --FSpecialLevel;
    S = saved;
    throw;
  }
  --FSpecialLevel;
  S = saved;
  return height;
}

// Fills the context from the block's document and properties, then, unless onlyRow, lays out every
// paragraph from page 0 and finishes the page list.
void TVoSTDRTFBlockFormatter::RunPass(TVoRTFDataBlock& block, IVoFormatPageList& pages, bool special,
                                      bool onlyRow) {
  TVoRTFDataCollectionBase& doc = block.DataCollection();
  // The caller sets only UseFormattedHeights before calling; it is carried across these
  // assignments.
  const bool useFormatted = S.UseFormattedHeights;
  S.Block = &block;
  S.Pages = &pages;
  S.Special = special;
  S.UseFormattedHeights = useFormatted;
  TVoFormatContext& ctx = S.Ctx;
  ctx.Block = &block;
  ctx.Engine = &FEngine;
  const TVoRTFProps& props = block.RTFProps();
  // Cached pixel rates of zero or less fall back to 96.
  ctx.XPixelsPerInch = props.FXPixelsPerInchCache > 0 ? props.FXPixelsPerInchCache : 96;
  ctx.YPixelsPerInch = props.FYPixelsPerInchCache > 0 ? props.FYPixelsPerInchCache : 96;
  // The ratio of device to screen pixels, rounded by adding 0.49 and at least 1: a ratio of 4.0
  // gives 4, one of 0.5 gives 0.99, which truncates to 0 and is raised to 1.
  ctx.ScreenPixel = std::max(1, static_cast<int>(static_cast<double>(ctx.XPixelsPerInch) /
                                                     TVoRTFProps::voScreenPixelsPerInch + 0.49));
  ctx.Options = doc.FFormatOptions;
  ctx.OptionsEx = doc.FFormatOptionsEx;
  ctx.OptionsEx2 = doc.FFormatOptionsEx2;
  ctx.OptionsEx3 = doc.FFormatOptionsEx3;
  ctx.OnHyphenate = OnHyphenate;
  TParagraph* first = block.FirstPar();
  if (first) {
    const int tab = doc.GetPageProps(*first).DefaultTabstop();
    // Twips; 720 is half an inch, used when the page properties give no tab stop.
    ctx.DefaultTabstopTw = tab > 0 ? tab : 720;
  }

  if (onlyRow) return;  // Format lays the one paragraph out itself
  // A special pass runs nested inside a body pass, so only a body pass restarts footnote
  // numbering.
  if (!special) FFootnoteNr = 0;
  StatusMsg(3, u"");
  // The first paragraph's section is in force before page 0 is initialized, so that page gets its
  // section ID.
  if (first && first->prop.has(paprNewSection) && first->SectionID != 0) S.SectionInForce = first->SectionID;

  TReformatProp rp;
  rp.pagenr = 0;
  // TouchPage(0) initializes page 0 before anything is placed on it.
  if (!special) pages.SetColumns(1, 0, 0);
  TouchPage(0);
  SkipPagesWithoutRects(rp);
  rp.area_w = Rect(rp).w;
  if (first) FormatChain(first, rp);
  // A footnote may continue beyond the body's last page.
  for (const FootnotePart& f : S.FootnoteParts) TouchPage(f.Page);
  // The count is set to the highest page touched, which drops pages left from an earlier, longer
  // pass.
  pages.SetPageCount(S.Touched + 1);
  if (!special && S.Ctx.has(TVoFormatOption::vofCenterOnPageVert)) CenterPagesVertically();
  if (!special) NumberPages();
  pages.PassFinished();
  // TextHeight is clamped so no pass reports a negative height.
  S.TextHeight = std::max(S.TextHeight, 0);
  if (special) {
    StatusMsg(4, u"Reformat Special :Height=" + numberText(S.TextHeight));
  } else {
    FTextHeight = S.TextHeight;
    StatusMsg(4, u"Reformat Body");
  }
}

// Initializes each page from the last touched one up to index, in order, with the section and
// page-number offset in force at that moment, then places any continued footnote parts on it. A
// page already touched in this pass is not initialized again.
void TVoSTDRTFBlockFormatter::TouchPage(std::int32_t index) {
  while (S.Touched < index) {
    ++S.Touched;
    S.Pages->GetPages(S.Touched);
    S.Pages->InitPage(S.Touched, S.SectionInForce);
    TVoFormatPageState& st = S.Pages->GetPages(S.Touched).State();
    st.FPagenrOffset = S.PagenrOffset;
    st.FPageSectionID = S.SectionInForce;
    ShowFootnoteParts(S.Touched);
  }
}

// An index outside the page's free rectangles, e.g. on a page with none, gives an empty rectangle.
TVoVirtPagePrintRect TVoSTDRTFBlockFormatter::Rect(const TReformatProp& rp) {
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  if (rp.rectnr < 0 || rp.rectnr >= page.GetFreeRectCount()) return TVoVirtPagePrintRect{};
  TVoVirtPagePrintRect r = page.GetFreeRect(rp.rectnr);
  // A block laid out on its own starts at its frame's top: its height is its text's.
  if (S.Special && rp.rectnr == 0) r.Y = 0;
  return r;
}

// With soft page breaks ignored, the limit is three times the rectangle's height. A negative
// footerheight counts as 0. FirstPageLimit caps only the first page of a special pass: maxh 900,
// footer 60 and limit 500 give 500.
std::int32_t TVoSTDRTFBlockFormatter::BottomLimit(const TReformatProp& rp) {
  const TVoVirtPagePrintRect r = Rect(rp);
  if (S.Ctx.has(TVoFormatOptionEx2::vofIgnoreSoftPagebreaks)) return 3 * r.maxh;
  const std::int32_t limit = r.maxh - std::max(rp.footerheight, 0);
  if (S.Special && rp.pagenr == 0 && S.FirstPageLimit > 0) return std::min(limit, S.FirstPageLimit);
  return limit;
}

// Outside tables the flow moves to the next free rectangle (column) of the same page; inside a
// table row it always goes to a new page.
void TVoSTDRTFBlockFormatter::NextRectOrPage(TReformatProp& rp) {
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  if (S.TableDepth == 0 && rp.rectnr + 1 < page.GetFreeRectCount()) {
    ++rp.rectnr;
    rp.YOff = 0;
    rp.area_x = 0;
    rp.area_w = Rect(rp).w;
    return;
  }
  NewPage(rp);
}

// Marks the last placed line as before a page break, opens the next page that has print rectangles
// and repeats table headers there. Past MaxPageIndex, more than MaxEmptyPagesBeyondLimit empty
// pages in a row raise an error.
void TVoSTDRTFBlockFormatter::NewPage(TReformatProp& rp) {
  RepeatFootersBeforePageBreak(rp);
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  if (rp.LastLinePage == rp.pagenr && rp.LastLineNr >= 0 && rp.LastLineNr < page.LineCount())
    page.LineRef(rp.LastLineNr).lineflags |= lf::lfBeforePageBreak;
  if (rp.pagenr >= MaxPageIndex && page.LineCount() == 0) {
    if (++S.EmptyPageRun > MaxEmptyPagesBeyondLimit)
      throw EVoFormatError("Page too small [" + std::to_string(MaxPageIndex) + "]");
  } else {
    S.EmptyPageRun = 0;
  }
  ++rp.pagenr;
  TouchPage(rp.pagenr);
  SkipPagesWithoutRects(rp);
  rp.rectnr = 0;
  rp.YOff = 0;
  // Inside a table the cell's horizontal area stays as it is on the new page.
  if (S.TableDepth == 0) {
    rp.area_x = 0;
    rp.area_w = Rect(rp).w;
  }
  RepeatHeadersOnNewPage(rp);
}

void TVoSTDRTFBlockFormatter::SkipPagesWithoutRects(TReformatProp& rp) {
  // Pages without print rectangles take no text; a page size that gives none on any page
  // ends the pass instead of making pages without end.
  for (int skipped = 0; S.Pages->GetPages(rp.pagenr).GetFreeRectCount() == 0; ++skipped) {
    // The message names MaxPageIndex whatever the number of pages skipped.
    if (skipped >= MaxPagesWithoutRects) throw EVoFormatError("Page too small [" + std::to_string(MaxPageIndex) + "]");
    ++rp.pagenr;
    TouchPage(rp.pagenr);
  }
}

// Records how much of the current page and of the pass state exists now, so RollBack can cut back
// to it.
TVoSTDRTFBlockFormatter::Rollback TVoSTDRTFBlockFormatter::SavePoint(const TReformatProp& rp) {
  Rollback r;
  r.rp = rp;
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  r.lineCount = page.LineCount();
  r.bottomCount = page.BottomLineCount();
  r.imageCount = page.GetImageRefCount();
  r.touched = S.Touched;
  r.footnoteNr = FFootnoteNr;
  r.footnoteParts = S.FootnoteParts.size();
  return r;
}

// Only the page where the save point was taken is cut back. Later pages are marked untouched
// through S.Touched, so TouchPage initializes them again when the flow returns.
void TVoSTDRTFBlockFormatter::RollBack(const Rollback& point, TReformatProp& rp) {
  IVoFormatPage& page = S.Pages->GetPages(point.rp.pagenr);
  page.SetLineCount(point.lineCount);
  page.SetBottomLineCount(point.bottomCount);
  page.SetImageRefCount(point.imageCount);
  // The line that was last at the save point must not link to records just dropped or keep its
  // page-break mark.
  if (point.rp.LastLinePage == point.rp.pagenr && point.rp.LastLineNr >= 0 &&
      point.rp.LastLineNr < page.LineCount()) {
    TVoVirtPageImageLineRef& last = page.LineRef(point.rp.LastLineNr);
    last.NextLineNr = 0;
    last.lineflags &= ~lf::lfBeforePageBreak;
  }
  // Later pages are emptied again when the flow reaches them, with their repeated headers.
  S.Touched = std::max(point.touched, point.rp.pagenr);
  // Table state from dropped pages is discarded: a merge on the save point's page goes when its
  // record index is at or past the kept line count.
  for (ActiveTable* t : S.Tables) {
    std::erase_if(t->HeaderBottom, [&](const auto& e) { return e.first > S.Touched; });
    std::erase_if(t->FooterPages, [&](std::int32_t p) { return p >= point.rp.pagenr; });
    std::erase_if(t->Merges, [&](const ActiveTable::Merge& m) {
      return m.Page > point.rp.pagenr || (m.Page == point.rp.pagenr && m.RecIdx >= point.lineCount);
    });
  }
  FFootnoteNr = point.footnoteNr;
  // Footnote parts are only shrunk to the saved count, never grown.
  if (S.FootnoteParts.size() > point.footnoteParts) S.FootnoteParts.resize(point.footnoteParts);
  rp = point.rp;
}

// Follows NextPar to the end of the sibling chain; each paragraph continues from where the
// previous one left rp.
void TVoSTDRTFBlockFormatter::FormatChain(TParagraph* first, TReformatProp& rp) {
  for (TParagraph* p = first; p; p = p->NextPar()) FormatParagraph(*p, rp);
}

void TVoSTDRTFBlockFormatter::FormatParagraph(TParagraph& par, TReformatProp& rp) {
  // The count covers the whole pass, relayouts included, so a cycle in the paragraph chain ends
  // with an error.
  if (++S.Iterations > MaxParagraphIterations) throw EVoFormatError("Problem in Text");
  // Tables with children go to FormatTable, and a row only carries its cells' paragraph chains.
  if (par.IsTable() && par.HasChildren()) {
    ApplyColumns(par, rp);
    FormatTable(par, rp);
    return;
  }
  if (par.IsRow()) {
    FormatChain(par.ChildPar(), rp);
    return;
  }
  FormatTextPar(par, rp);
  // A paragraph's children are laid out after its own lines.
  if (par.HasChildren()) FormatChain(par.ChildPar(), rp);
}

// A paragraph that opens a non-zero section puts it in force, and with the matching option
// footnote numbers restart at it.
void TVoSTDRTFBlockFormatter::SwitchSection(TParagraph& par) {
  if (par.prop.has(paprNewSection) && par.SectionID != 0) {
    S.SectionInForce = par.SectionID;
    if (S.Ctx.has(TVoFormatOptionEx::vofSectionsRestartFootnoteNumbers)) FFootnoteNr = 0;
  }
}

void TVoSTDRTFBlockFormatter::FormatTextPar(TParagraph& par, TReformatProp& rp) {
  rp.Par = &par;
  // Full initialization when flagged or when character positions are missing; otherwise only the
  // padding is refreshed.
  if (par.prop.has(paprMustInit) || !par.Chars().HasCharPos()) {
    FEngine.InitializePar(*S.Block, par);
    par.prop.exclude(paprMustInit);
  } else {
    FEngine.InitParPadding(*S.Block, par);
  }
  const bool hidden = par.prop.has(paprHidden);
  // A section counts as starting only when it differs from the one in force.
  const bool sectionStart = par.prop.has(paprNewSection) && par.SectionID != 0 && par.SectionID != S.SectionInForce;
  bool breakBefore = false;
  if (S.TableDepth == 0 && !hidden && !S.Ctx.has(TVoFormatOptionEx2::vofIgnoreHardPagebreaks)) {
    int styleFlags = 0;
    const TVoTextStyle* base = par.ABaseStyleElement();
    if (base) styleFlags = base->AGetDefInherited(voat::ParFlags, 0);
    breakBefore = par.prop.has(paprNewPage) || (styleFlags & kStyleFlagPageBreakBefore) != 0;
    if (!breakBefore && sectionStart && S.Ctx.has(TVoFormatOptionEx2::vofSectionsWithPagesizeStartNewPage)) {
      TVoRTFDataCollectionBase& doc = S.Block->DataCollection();
      // With no section in force yet, the document's first section properties stand for it; the
      // break is taken only when both sections are found and their page sizes differ.
      const TVoRTFSectionProps* now = S.SectionInForce ? findSection(doc, S.SectionInForce) : &doc.GetSectionProps(0);
      const TVoRTFSectionProps* next = findSection(doc, par.SectionID);
      breakBefore = now && next && !now->SamePageSize(*next);
    }
  }
  if (breakBefore) {
    // At the top of an area the break is already met, so the page is only marked as started by a
    // form feed and given the new section.
    if (AtTop(rp)) {
      SwitchSection(par);
      S.Pages->GetPages(rp.pagenr).State().FStartedWithFF = true;
      if (sectionStart) S.Pages->GetPages(rp.pagenr).State().FPageSectionID = S.SectionInForce;
    } else {
      SwitchSection(par);
      NewPage(rp);
    }
  } else {
    SwitchSection(par);
  }
  ApplyColumns(par, rp);
  if (par.prop.has(paprNewColumn) && S.TableDepth == 0) {
    S.Pages->GetPages(rp.pagenr).DisableBalance();
    if (!AtTop(rp)) NextRectOrPage(rp);
  }
  // Keep-with-next may move the paragraph to the next rectangle or page before its lines are
  // placed.
  if (KeepWithNextMoves(par, rp)) NextRectOrPage(rp);

  const bool startedAtTop = AtTop(rp);
  // Taken after all moves, so a rollback returns to the paragraph's planned start.
  const Rollback point = SavePoint(rp);
  LayoutLines(par, rp, -1);

  const bool checkSplit = S.TableDepth == 0 && rp.footerheight != -100000 && !par.Lines.empty();
  // Split rules apply only when the paragraph spans pages and did not start at the top; moving a
  // paragraph that already starts at the top would gain nothing.
  if (checkSplit && par.Lines.back().PageNum > par.Lines.front().PageNum && !startedAtTop) {
    const std::int32_t n = static_cast<std::int32_t>(par.Lines.size());
    const bool keep = !S.Ctx.has(TVoFormatOption::vofIgnoreKeep) && par.AGetDefInherited(voat::ParKeep, 0) != 0;
    const bool twoPages = par.Lines.back().PageNum == par.Lines.front().PageNum + 1;
    // As named here, widow means the first line is alone on the first page, and orphan means the
    // last line is alone on the next.
    const bool widow = S.Ctx.has(TVoFormatOption::vofAvoidWidows) && twoPages && n >= 2 &&
                       par.Lines[0].PageNum != par.Lines[1].PageNum;
    const bool orphan = S.Ctx.has(TVoFormatOption::vofAvoidOrphans) && twoPages && n >= 2 &&
                        par.Lines[static_cast<std::size_t>(n - 1)].PageNum !=
                            par.Lines[static_cast<std::size_t>(n - 2)].PageNum;
    if (keep || widow) {
      RollBack(point, rp);
      NextRectOrPage(rp);
      LayoutLines(par, rp, -1);
    } else if (orphan) {
      RollBack(point, rp);
      LayoutLines(par, rp, n - 2);
    }
  }
  if (!par.Lines.empty()) {
    const std::int32_t pg = par.Lines.front().PageNum;
    if (par.prop.has(paprPagenrRestart)) {
      // The page the paragraph starts on counts as its first page.
      S.PagenrOffset = pg;
      // Every page from the paragraph's page up to the last touched one gets the new offset.
      for (std::int32_t i = pg; i <= S.Touched; ++i) S.Pages->GetPages(i).State().FPagenrOffset = pg;
    }
    // A paragraph starting on page index 7 with offset 5 gets pagenr 2.
    par.pagenr = pg - S.Pages->GetPages(pg).State().FPagenrOffset;
  }
}

// Builds a line's horizontal bounds from the rectangle, the column area and the paragraph layout.
// For example r.x 100, area_x 0, PaddingL 10, IndentLeft 40, IndentFirst -30 and NumberArea 20
// give IndentLeftX 150, and for a first line a label start of 120 and LineStart 140.
TVoLineArea TVoSTDRTFBlockFormatter::LineArea(const TParagraph& par, const TVoParLayout& lay, const TReformatProp& rp,
                                              bool firstLine) {
  (void)par;
  const TVoVirtPagePrintRect r = Rect(rp);
  TVoLineArea a;
  a.AreaLeft = r.x + rp.area_x + rp.extra_paddl;
  a.AreaRight = r.x + rp.area_x + rp.area_w - rp.extra_paddr;
  a.IndentLeftX = a.AreaLeft + lay.PaddingL + lay.IndentLeft;
  // A hanging label may reach into the margin, never off the page.
  const std::int32_t labelStart = firstLine ? std::max(0, a.IndentLeftX + lay.IndentFirst) : a.IndentLeftX;
  a.LineStart = labelStart + (firstLine ? lay.NumberArea : 0);
  a.RightLimit = a.AreaRight - lay.PaddingR - lay.IndentRight;
  a.MaxObjectHeight = r.maxh;
  a.FirstLine = firstLine;
  a.Measure.AreaX = a.AreaLeft;
  a.Measure.AreaW = a.AreaRight - a.AreaLeft;
  a.Measure.AreaH = r.maxh;
  a.Measure.Y = r.Y + rp.YOff;
  return a;
}

// Adds one record to the current rectangle, links the previous record on the same page to it, then
// moves YOff down by h and raises the page's last printed Y and the pass's text height. Values
// going into 16-bit fields are clamped to 0..65535.
std::int32_t TVoSTDRTFBlockFormatter::PlaceRecord(TParagraph& par, std::int32_t lineNr, TReformatProp& rp,
                                                  std::int32_t x, std::int32_t w, std::int32_t h, std::int32_t tybase,
                                                  std::int32_t txoff, std::int32_t flags) {
  IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
  const TVoVirtPagePrintRect r = Rect(rp);
  TVoVirtPageImageLineRef ref;
  ref.Par = &par;
  ref.LineNr = static_cast<std::uint16_t>(std::clamp(lineNr, 0, 65535));
  ref.x = x;
  ref.Y = r.Y + rp.YOff;
  ref.w = std::max(w, 0);
  ref.h = h;
  ref.tybase = static_cast<std::uint16_t>(std::clamp(tybase, 0, 65535));
  ref.txoff = txoff;
  ref.table_col = static_cast<std::uint16_t>(std::clamp(rp.table_col, 0, 65535));
  // A record is first on its page when no line was placed yet or the last one was on another page.
  if (rp.LastLinePage != rp.pagenr || rp.LastLineNr < 0) flags |= lf::lfFirstOnPage;
  ref.lineflags = flags | rp.InheritedParFlags;
  const std::int32_t idx = page.AddLine(ref, rp.rectnr);
  TVoFormatPageState& st = page.State();
  // FStartPar is the first paragraph that begins on the page outside a table.
  if (lineNr == 0 && S.TableDepth == 0 && !st.FStartPar) st.FStartPar = &par;
  st.FLastTextPar = &par;
  if (rp.LastLinePage == rp.pagenr && rp.LastLineNr >= 0 && rp.LastLineNr < page.LineCount())
    page.LineRef(rp.LastLineNr).NextLineNr = static_cast<std::uint16_t>(std::clamp(idx, 0, 65535));
  rp.LastLinePage = rp.pagenr;
  rp.LastLineNr = idx;
  rp.YOff += h;
  page.SetLastPrintedYPos(ref.Y + h);
  S.TextHeight = std::max(S.TextHeight, ref.Y + h);
  return idx;
}

// Places the single record of an empty or hidden paragraph and gives it one line.
void TVoSTDRTFBlockFormatter::PlaceEmptyLine(TParagraph& par, const TVoParLayout& lay, TReformatProp& rp) {
  std::int32_t h = par.DefaultHeight, base = par.DefaultBase;
  // A configured empty-cell height only ever lowers the height inside cells.
  if (lay.InsideCell && S.EmptyCellHeight > 0 && S.EmptyCellHeight < h) {
    h = S.EmptyCellHeight;
    base = std::min(base, h);
  }
  if (lay.Hidden || (S.Ctx.has(TVoFormatOption::vofHideEmptyParElements) && par.HasChildren())) {
    h = 0;
    base = 0;
  } else {
    TVoLineBuilder::ApplyLineSpacing(lay, rp.parmaxheight, lay.InCell, h, base);
  }
  std::int32_t top = 0;
  // At most one move: after NextRectOrPage the record is placed on the next try whatever its
  // height.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool dropSB = AtTop(rp) && S.TableDepth == 0 &&
                        !S.Ctx.has(TVoFormatOptionEx::voDontIgnoreSpacebeforeOnTopOfPage);
    top = (dropSB ? 0 : lay.SpaceBefore) + lay.PaddingT;
    const std::int32_t recH = top + h + lay.SpaceAfter + lay.PaddingB;
    if (AtTop(rp) || rp.YOff + recH <= BottomLimit(rp)) break;
    NextRectOrPage(rp);
  }
  const TVoLineArea a = LineArea(par, lay, rp, true);
  TLine line;
  line.CharStart = 0;
  line.CharPLen = par.CharCount();
  line.RectWidth = a.RightLimit - a.LineStart;
  line.PageNum = rp.pagenr;
  line.Height = static_cast<std::uint16_t>(std::clamp(h, 0, 65535));
  line.BASE = static_cast<std::uint16_t>(std::clamp(base, 0, 65535));
  // A hidden paragraph takes no space, whatever its spacing and padding.
  const std::int32_t recH = lay.Hidden ? 0 : top + h + lay.SpaceAfter + lay.PaddingB;
  const std::int32_t flags = par.prop.has(paprInActive) ? lf::lfInactive : 0;
  // The record starts at the number label, and txoff tells how far in the text begins.
  const std::int32_t x = a.LineStart - lay.NumberArea;
  const std::int32_t idx = PlaceRecord(par, 0, rp, x, a.RightLimit - x, recH, top + base, lay.NumberArea, flags);
  // PageLineNr holds the record index plus one.
  line.PageLineNr = static_cast<std::uint16_t>(std::clamp(idx + 1, 0, 65535));
  par.Lines.push_back(line);
  par.FFormattedHeight = recH;
}

// Breaks the paragraph into lines with the line builder and places each line, moving on when
// floating objects, the bottom limit or footnotes need it. forceBreakLine names a line that must
// start a new rectangle or page; -1 means none.
void TVoSTDRTFBlockFormatter::LayoutLines(TParagraph& par, TReformatProp& rp, std::int32_t forceBreakLine) {
  const TVoParLayout lay = PrepareParLayout(par, S.Ctx, rp.parmaxheight);
  par.Lines.clear();
  par.FFormattedHeight = 0;
  if (par.CharCount() == 0 || lay.Hidden) {
    if (forceBreakLine == 0 && !AtTop(rp)) NextRectOrPage(rp);
    PlaceEmptyLine(par, lay, rp);
    return;
  }
  // Floating objects go on the page first so the free-space search below sees them.
  if (par.HasObjects()) PlaceFloatingObjects(par, rp);
  TVoLineBuilder builder(par, lay, S.Ctx);
  std::int32_t start = 0, lineNr = 0, total = 0;
  int retries = 0;
  while (start < par.CharCount()) {
    if (lineNr == forceBreakLine && !AtTop(rp)) {
      NextRectOrPage(rp);
      forceBreakLine = -1;
    }
    const bool first = lineNr == 0;
    TVoLineArea area = LineArea(par, lay, rp, first);
    // Floating objects may leave no room in this band or push the start right.
    {
      IVoFormatPage& page = S.Pages->GetPages(rp.pagenr);
      const TVoVirtPagePrintRect r = Rect(rp);
      // A band with no room at all moves YOff below the obstruction, at least one line height
      // down; when that passes the bottom limit the search stops and the line is placed anyway.
      for (int guard = 0; guard < 1000; ++guard) {
        std::int32_t x = area.LineStart, nospace = 0;
        const TVoFreeSpace fs = page.FindStartPos(area.AreaLeft, x, area.RightLimit, r.Y + rp.YOff,
                                                  std::max<std::int32_t>(par.DefaultHeight, 1), nospace);
        if (fs == TVoFreeSpace::fsNoSpaceAtAll) {
          const std::int32_t down = std::max(nospace - r.Y, rp.YOff + std::max<std::int32_t>(par.DefaultHeight, 1));
          if (down >= BottomLimit(rp)) break;
          rp.YOff = down;
          continue;
        }
        if (fs == TVoFreeSpace::fsMovedStart) {
          area.LineStart = x;
          par.prop.include(paprHasGraphics);
        }
        std::int32_t right = area.RightLimit;
        page.FindEndPos(right, area.AreaRight, r.Y + rp.YOff, std::max<std::int32_t>(par.DefaultHeight, 1));
        if (right < area.RightLimit) {
          area.RightLimit = std::max(right, area.LineStart + 1);
          par.prop.include(paprHasGraphics);
        }
        break;
      }
      area.Measure.Y = r.Y + rp.YOff;
    }
    // The bounds found here are passed to the builder, which decides how many characters fit.
    TVoBuiltLine built = builder.Build(start, area);
    std::int32_t h = built.Height, base = built.Base;
    if (h == 0) {
      h = par.DefaultHeight;
      base = par.DefaultBase;
    }
    // A line taller than 8 inches and than the rectangle is cut to fit.
    const TVoVirtPagePrintRect r = Rect(rp);
    // At 96 pixels per inch the threshold is 768; a 1000-pixel line in a rectangle with maxh 900
    // becomes 890.
    if (h > 8 * S.Ctx.YPixelsPerInch && h > r.maxh) h = std::max(r.maxh - 10, 1);
    TVoLineBuilder::ApplyLineSpacing(lay, rp.parmaxheight, first && lay.InCell, h, base);
    const bool dropSB =
        AtTop(rp) && S.TableDepth == 0 && !S.Ctx.has(TVoFormatOptionEx::voDontIgnoreSpacebeforeOnTopOfPage);
    const std::int32_t top = first ? (dropSB ? 0 : lay.SpaceBefore) + lay.PaddingT : 0;
    const std::int32_t bottom = built.IsLast ? lay.SpaceAfter + lay.PaddingB : 0;
    const std::int32_t recH = top + h + bottom;
    // A page a footnote continues on takes no new footnote.
    if (!built.Footnotes.empty() && !S.Special && retries < 2 &&
        S.Pages->GetPages(rp.pagenr).State()._NoFurtherFootnote) {
      ++retries;
      NextRectOrPage(rp);
      continue;
    }
    // A measure-only call gives the height the footnotes would need, without numbering or placing
    // them.
    const std::int32_t fnH = built.Footnotes.empty() ? 0 : ReserveFootnotes(built, rp, true);
    // A long footnote begins below its reference and continues on the next pages.
    // A footnote goes below every column of the page, not only below this one.
    const std::int32_t used = fnH > 0 ? std::max(rp.YOff + recH, UsedOnPage(rp)) : rp.YOff + recH;
    // A footnote of at least a quarter of the rectangle may be split across pages, when
    // MinFootnoteRoom still fits below the line, instead of moving the line.
    const bool fnContinues = fnH > 0 && !S.Ctx.has(TVoFormatOptionEx2::vofKeepFootnotesOnPage) &&
                             fnH >= Rect(rp).maxh / 4 && used + MinFootnoteRoom() <= BottomLimit(rp);
    // On an otherwise empty area moving on would gain nothing, so the line stays even if it does
    // not fit.
    const bool pageUsed = !AtTop(rp) || used > rp.YOff + recH;
    // With limit 1000, used 900 and fnH 150, 1050 exceeds the limit and the line moves on; after
    // two retries it is placed anyway, so the loop always ends.
    if (pageUsed && used + fnH > BottomLimit(rp) && !fnContinues && retries < 2) {
      ++retries;
      NextRectOrPage(rp);
      continue;
    }
    retries = 0;
    TLine line;
    line.CharStart = built.CharStart;
    line.CharPLen = built.CharPLen;
    line.RectWidth = area.RightLimit - area.LineStart;
    line.PageNum = rp.pagenr;
    line.Height = static_cast<std::uint16_t>(h);
    line.BASE = static_cast<std::uint16_t>(base);
    std::int32_t flags = par.prop.has(paprInActive) ? lf::lfInactive : 0;
    if (built.HyphenEnd) {
      flags |= lf::lfHyphenEnd;
      par.prop.include(paprHasHyphenation);
    }
    const std::int32_t txoff = first ? lay.NumberArea : 0;
    const std::int32_t x = area.LineStart - txoff;
    const std::int32_t idx = PlaceRecord(par, lineNr, rp, x, area.RightLimit - x, recH, top + base, txoff, flags);
    line.PageLineNr = static_cast<std::uint16_t>(std::clamp(idx + 1, 0, 65535));
    par.Lines.push_back(line);
    // The second call numbers the footnotes and places them at the bottom of the page.
    if (fnH > 0) ReserveFootnotes(built, rp, false);
    if (built.ImageShrunk) StatusMsg(11, u"Image was shrinked on page " + numberText(rp.pagenr + 1));
    total += recH;
    // At least one character is consumed so an empty build cannot stall the loop.
    start = built.CharStart + std::max(built.CharPLen, 1);
    ++lineNr;
  }
  par.FFormattedHeight = total;
}

// Measures each floating object in the paragraph and adds it to the page, either at page
// coordinates or relative to the current line and column area.
void TVoSTDRTFBlockFormatter::PlaceFloatingObjects(TParagraph& par, TReformatProp& rp) {
  for (std::int32_t i = 0; i < par.CharCount(); ++i) {
    if (par.CharItem(i) != kObjectChar) continue;
    auto* obj = dynamic_cast<TVoTextObjEx*>(par.GetObjectRef(i));
    if (!obj || !IsFloatingObject(*obj)) continue;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const TVoVirtPagePrintRect r = Rect(rp);
      TVoObjectMeasureArea area;
      area.AreaX = r.x + rp.area_x;
      area.AreaW = rp.area_w;
      area.AreaH = r.maxh;
      area.Y = r.Y + rp.YOff;
      const TVoObjectExtent ext = FEngine.MeasureObject(*S.Block, par, i, area);
      const std::int32_t w = std::max(ext.Width, 0), h = std::max(ext.Height, 0);
      std::int32_t x = 0, y = 0;
      if (obj->PositionMode() == TTextObjType::vootPage) {
        x = S.Ctx.TwipsToPixX(obj->RelX());
        y = S.Ctx.TwipsToPixY(obj->RelY());
      } else {
        y = r.Y + rp.YOff + S.Ctx.TwipsToPixY(obj->RelY());
        if (obj->HasMode(voobjPositionAtCenter)) x = area.AreaX + (area.AreaW - w) / 2;
        else if (obj->HasMode(voobjPositionAtRight)) x = area.AreaX + area.AreaW - w;
        else if (obj->HasMode(voobjPositionInMargin)) x = std::max(0, area.AreaX - w - S.Ctx.XPixelsPerInch / 5);
        else x = area.AreaX + S.Ctx.TwipsToPixX(obj->RelX());
        // An object that takes whole lines and does not fit below starts a new page.
        if (obj->Wrap() == TTextObjWrap::vowrUseWholeLine && attempt == 0 && !AtTop(rp) &&
            y + h > r.Y + BottomLimit(rp)) {
          NextRectOrPage(rp);
          continue;
        }
      }
      // Positions are clamped to the page's top-left corner.
      S.Pages->GetPages(rp.pagenr).AddImage(*obj, std::max(x, 0), std::max(y, 0), w, h);
      break;
    }
  }
}

// Lays out each footnote referenced on the line at the page's text width and returns the total
// height plus one gap. A footnote inside a special pass, one naming this block and a block that is
// not a footnote are skipped. Example at 96 pixels per inch: footnotes of 40 and 30 give 74.
std::int32_t TVoSTDRTFBlockFormatter::ReserveFootnotes(const TVoBuiltLine& line, TReformatProp& rp, bool measureOnly) {
  if (S.Special) return 0;
  TVoRTFDataCollectionBase& doc = S.Block->DataCollection();
  // The footnote spans the text area, also under a column.
  const std::int32_t area = S.Pages->GetPages(rp.pagenr).TextAreaWidth();
  const std::int32_t width = area > 0 ? area : Rect(rp).w;
  std::int32_t total = 0;
  for (TVoTextObj* obj : line.Footnotes) {
    auto* ex = dynamic_cast<TVoTextObjEx*>(obj);
    if (!ex || ex->Name().empty()) continue;
    TVoRTFDataBlock* fn = doc.FindAnyName(ex->Name());
    if (!fn || fn == S.Block || fn->Kind() != TVoPagePropertyKind::voIsFootnote) continue;
    if (!measureOnly) numberFootnoteMarks(*fn, FFootnoteNr + 1);
    const std::int32_t h = ReformatSpecial(*fn, width);
    const bool severalPages = FLastSpecialPageCount > 1;
    total += h;
    if (!measureOnly) {
      ex->SetCParam(++FFootnoteNr);
      // What the page has left below the line, less the gap and the separator.
      const std::int32_t room = BottomLimit(rp) - std::max(rp.YOff, UsedOnPage(rp)) - S.Ctx.YPixelsPerInch / 20 -
                                S.Ctx.YPixelsPerInch / 30;
      // A footnote that is too tall or spans pages is handed to ContinueFootnote; when that is not
      // needed or returns false, the whole footnote goes to the page bottom.
      if (!((h > room || severalPages) && ContinueFootnote(*fn, obj, width, room, rp)))
        S.Pages->GetPages(rp.pagenr).InsertAtBottom(*fn, obj, h);
    }
  }
  return total > 0 ? total + S.Ctx.YPixelsPerInch / 20 : 0;
}

// Estimates a paragraph's height without placing anything, for keep-with-next checks. Floating
// objects and footnotes are not counted, and an empty paragraph's padding is left out.
std::int32_t TVoSTDRTFBlockFormatter::MeasureParHeight(TParagraph& par, const TReformatProp& rp) {
  if (S.UseFormattedHeights || par.IsTable()) return par.FFormattedHeight;
  if (par.prop.has(paprMustInit) || !par.Chars().HasCharPos()) {
    FEngine.InitializePar(*S.Block, par);
    par.prop.exclude(paprMustInit);
  }
  const TVoParLayout lay = PrepareParLayout(par, S.Ctx, rp.parmaxheight);
  if (par.CharCount() == 0 || lay.Hidden) return lay.Hidden ? 0 : par.DefaultHeight + lay.SpaceBefore + lay.SpaceAfter;
  TVoLineBuilder builder(par, lay, S.Ctx);
  std::int32_t start = 0, total = 0;
  bool first = true;
  while (start < par.CharCount()) {
    const TVoBuiltLine built = builder.Build(start, LineArea(par, lay, rp, first));
    // Only the height falls back to the default; the base stays as built.
    std::int32_t h = built.Height ? built.Height : par.DefaultHeight, base = built.Base;
    TVoLineBuilder::ApplyLineSpacing(lay, rp.parmaxheight, false, h, base);
    total += h + (first ? lay.SpaceBefore + lay.PaddingT : 0) + (built.IsLast ? lay.SpaceAfter + lay.PaddingB : 0);
    start = built.CharStart + std::max(built.CharPLen, 1);
    first = false;
  }
  return total;
}

// Decides whether a keep-with-next paragraph must move on now so it stays on one page with what
// follows it; it returns true at most once per page.
bool TVoSTDRTFBlockFormatter::KeepWithNextMoves(TParagraph& par, TReformatProp& rp) {
  if (S.TableDepth > 0 || S.Ctx.has(TVoFormatOption::vofIgnoreKeepN)) return false;
  auto keepsWithNext = [](const TParagraph& p) { return p.AGetDefInherited(voat::ParKeepN, 0) != 0; };
  if (!keepsWithNext(par)) return false;
  const bool twoPass = S.Ctx.has(TVoFormatOptionEx2::vofNewKeepNSupport);
  // In the first of two passes it only notes that such paragraphs exist.
  if (twoPass && !S.UseFormattedHeights) {
    S.HasKeepN = true;  // the second pass decides with the heights of this one
    return false;
  }
  if (AtTop(rp)) return false;
  // In two-pass mode only the first paragraph of a chain decides.
  if (twoPass && par.PrevPar() && keepsWithNext(*par.PrevPar())) return false;
  TVoFormatPageState& st = S.Pages->GetPages(rp.pagenr).State();
  if (st.IgnoreKeepN) return false;
  const std::int32_t limit = BottomLimit(rp);
  std::int32_t sum = 0, count = 0;
  // Paragraphs of no height (hidden ones) never fill the page: the chain is bounded by count.
  for (TParagraph* p = &par; p && count < MaxKeepWithNextChain; p = p->NextPar(), ++count) {
    sum += MeasureParHeight(*p, rp);
    if (sum >= limit || !keepsWithNext(*p)) break;
  }
  // A chain taller than the page would not fit anywhere, so it is not moved.
  if (sum > limit) return false;
  // With limit 1000 at 96 pixels per inch in two-pass mode, room is 968; YOff 700 and sum 300 give
  // 1000, so the paragraph moves.
  const std::int32_t room = twoPass ? limit - S.Ctx.YPixelsPerInch / 3 : limit - 2 * S.Ctx.ScreenPixel;
  if (rp.YOff + sum <= room) return false;
  st.IgnoreKeepN = true;
  return true;
}

// Moves each page's lines and images so the block of content sits in the middle of the paper;
// pages without lines or paper height stay as they are.
void TVoSTDRTFBlockFormatter::CenterPagesVertically() {
  for (std::int32_t i = 0; i < S.Pages->GetPageCount(); ++i) {
    IVoFormatPage& page = S.Pages->GetPages(i);
    const std::int32_t paper = page.PaperHeight();
    if (paper <= 0 || page.LineCount() == 0) continue;
    std::int32_t top = page.LineRef(0).Y, bottom = top;
    for (std::int32_t k = 0; k < page.LineCount(); ++k) {
      const TVoVirtPageImageLineRef& l = page.LineRef(k);
      top = std::min(top, l.Y);
      bottom = std::max(bottom, l.Y + l.h);
    }
    // The whole paper, not the text area: the block of content sits in its middle.
    const std::int32_t dy = (paper + top - bottom) / 2 - top;
    if (dy == 0) continue;
    for (std::int32_t k = 0; k < page.LineCount(); ++k) page.LineRef(k).Y += dy;
    page.MoveImages(dy);
  }
}

// Gives each page a document page number and a number within its section, restarting the section
// count at every change of section ID.
void TVoSTDRTFBlockFormatter::NumberPages() {
  const TVoRTFDataCollectionBase& doc = S.Block->DataCollection();
  std::int32_t docNr = 0, sectionNr = 0, prevSection = 0;
  for (std::int32_t i = 0; i < S.Pages->GetPageCount(); ++i) {
    TVoFormatPageState& st = S.Pages->GetPages(i).State();
    if (i > 0) {
      ++docNr;
      ++sectionNr;
    }
    // Pages with section ID 0 keep counting in the previous section.
    if (st.FPageSectionID != 0 && st.FPageSectionID != prevSection) {
      const TVoRTFSectionProps* sec = findSection(doc, st.FPageSectionID);
      const bool restart = (sec && sec->Select().contains(vosec_ResetPageNumber)) ||
                           S.Ctx.has(TVoFormatOptionEx2::vofSectionsRestartPageNumbers);
      if (restart) docNr = 0;
      sectionNr = 0;
      prevSection = st.FPageSectionID;
    }
    st.FPagenrAsDefined = docNr + 1;
    st.FRTFPageNrInSection = sectionNr + 1;
  }
}

// Minimum is the widest word and maximum the widest run between line breaks, from the character
// widths. Spaces and tabs end a word but add to the line. With words of width 10 and a space of 3,
// "ab cd" gives 10 and 23. A paragraph that needs initializing while no block is set gives 0 and
// 0.
void TVoSTDRTFBlockFormatter::CalcMinimumWidth(TParagraph& par, std::int32_t& minimum, std::int32_t& maximum) {
  if (par.prop.has(paprMustInit) || !par.Chars().HasCharPos()) {
    if (!S.Block) {
      minimum = maximum = 0;
      return;
    }
    FEngine.InitializePar(*S.Block, par);
    par.prop.exclude(paprMustInit);
  }
  const auto cps = par.CharPos();
  std::int32_t word = 0, line = 0;
  minimum = 0;
  maximum = 0;
  for (std::int32_t i = 0; i < par.CharCount(); ++i) {
    const char16_t c = par.CharItem(i);
    const std::int32_t w = cps[static_cast<std::size_t>(i)].Width;
    if (c == u' ' || c == u'\t' || c == u'\n') {
      word = 0;
      if (c == u'\n') line = 0;
      else line += w;
      continue;
    }
    word += w;
    line += w;
    minimum = std::max(minimum, word);
    maximum = std::max(maximum, line);
  }
}

}  // namespace folion::wp
