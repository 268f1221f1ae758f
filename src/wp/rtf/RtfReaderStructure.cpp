// Paragraphs, tables and sections: paragraph words, the paragraph tree that tables build, the
// repair of malformed table structure, and page layout.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/AttrTypes.h"

#include <string>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// Holds a value to ±0x7FFFFF, the range every attribute written here is kept in; 9000000 becomes
// 8388607 and -9000000 becomes -8388607.
constexpr int clamp24(int v) { return std::clamp(v, -0x7FFFFF, 0x7FFFFF); }

// Attribute of a border side: type, width, colour, padding for sides 0–3, 9 (all), 4/5 inner
// vertical/horizontal, 6/7 diagonals, 8 bar.
int borderCode(int side, int what) {
  // The four tables are indexed by side in the same order. kPad holds 0 for the inner, diagonal
  // and bar sides, so for those sides borderCode returns 0 and parProperty drops the spacing word.
  static constexpr int kType[] = {voat::BorderTypeL, voat::BorderTypeT, voat::BorderTypeR, voat::BorderTypeB,
                                  voat::BorderTypeV, voat::BorderTypeH, voat::BorderTypeDiaTLBR,
                                  voat::BorderTypeDiaTRBL, voat::BorderTypeBar, voat::BorderType};
  static constexpr int kWidth[] = {voat::BorderWidthL, voat::BorderWidthT, voat::BorderWidthR, voat::BorderWidthB,
                                   voat::BorderWidthV, voat::BorderWidthH, voat::BorderWidthDiaTLBR,
                                   voat::BorderWidthDiaTRBL, voat::BorderWidthBar, voat::BorderWidth};
  static constexpr int kColor[] = {voat::BorderColorL, voat::BorderColorT, voat::BorderColorR, voat::BorderColorB,
                                   voat::BorderColorV, voat::BorderColorH, voat::BorderColorDiaTLBR,
                                   voat::BorderColorDiaTRBL, voat::BorderColorBar, voat::BorderColor};
  static constexpr int kPad[] = {voat::PaddingLeft, voat::PaddingTop, voat::PaddingRight, voat::PaddingBottom,
                                 0, 0, 0, 0, 0, voat::PaddingAll};
  // A side outside 0–9 yields 0 for any attribute, and the caller treats 0 as "no attribute".
  if (side < 0 || side > 9) return 0;
  const auto i = static_cast<std::size_t>(side);
  switch (what) {
    case 0: return kType[i];
    case 1: return kWidth[i];
    case 2: return kColor[i];
    // Any value of what other than 0–2 selects padding.
    default: return kPad[i];
  }
}

// Border-side bits of BorderFlags: L, T, R, B, then inner and diagonal sides.
int borderFlag(int side) { return side == 9 ? 0x0F : (side >= 0 && side < 9 ? (1 << side) : 0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// paragraphs

int TVoRTFReader::requiredDepth() const {
  // The depth is 0 for plain text, otherwise the 1-based table level the next text belongs to.
  const ParState& s = par();
  if (!s.InTable) {
    // Many writers leave out "\intbl": text under a row definition that no "\row" has ended yet
    // is read as a cell of that row, unless "\intbl" text opened the row and "\pard" left it.
    const Flow& f = *FFlows[FCurFlow];
    if (f.Tables.empty()) return 0;
    const TableLevel& L = f.Tables.front();
    // For example, a fresh "\trowd" with no row yet gives depth 1. So does a row opened by text
    // that had no "\intbl" (RowImplied). A row that "\intbl" text opened and "\pard" then left
    // gives 0.
    return L.DefFresh && (!L.Row || L.RowImplied) ? 1 : 0;
  }
  // An "\intbl" without "\itap" (Itap 0) still counts as level 1, and deeper values are capped at
  // kMaxTableDepth.
  return std::clamp(std::max(s.Itap, 1), 1, kMaxTableDepth);
}

// Returns the paragraph that receives text at the current depth, creating it, and any missing
// table, row or cell, first.
TParagraph& TVoRTFReader::textParagraph() {
  const int d = requiredDepth();
  // ensureDepth also closes tables deeper than d, so text after a nested table ends it.
  ensureDepth(d);
  Flow& f = flow();
  if (d == 0) {
    if (!f.Open) {
      auto p = TParagraph::Create(FProps);
      TParagraph* raw = p.get();
      raw->SectionID = FSectionID;
      if (f.Last) {
        f.Last->SetNextPar(std::move(p));
      } else {
        f.First = std::move(p);
      }
      f.Last = raw;
      f.Open = raw;
      // Pending section, page and column breaks are consumed only by top-level paragraphs of the
      // main flow (BlockIndex < 0). Inside other flows they stay pending for later text.
      if (f.BlockIndex < 0) {
        if (FSectionPending) {
          raw->prop.include(paprNewSection);
          if (sectionBreaksPage()) raw->prop.include(paprNewPage);
          FSectionPending = false;
        }
        if (FPageBreakPending) {
          raw->prop.include(paprNewPage);
          FPageBreakPending = false;
        }
        if (FColumnBreakPending) {
          raw->prop.include(paprNewColumn);
          FColumnBreakPending = false;
        }
      }
      raw->SetCapacity(16);  // most runs of a paragraph are short; the arrays grow geometrically
    }
    return *f.Open;
  }
  // Table level k lives at index k-1 of f.Tables.
  TableLevel& L = f.Tables[static_cast<std::size_t>(d - 1)];
  if (!L.Open) {
    // The first paragraph of a cell is the cell paragraph itself; only the second and later ones
    // are appended as its children.
    if (!L.CellHasPar) {
      L.Open = L.Cell;
      L.CellHasPar = true;
    } else {
      auto p = TParagraph::Create(FProps);
      p->SectionID = FSectionID;
      L.Open = L.Cell->AppendChild(std::move(p));
    }
  }
  return *L.Open;
}

// Copies a ParState onto a finished paragraph: attributes, tab stops, direction, page break,
// numbering and style.
void TVoRTFReader::applyParState(TParagraph& p, const ParState& s) {
  finishParagraphPictures(p);
  for (const auto& [code, value] : s.Attrs) p.ASet(code, value);
  // Each tab is packed as kind in bits 0–7, fill in bits 8–15 and colour from bit 16 up, the
  // layout built by the TabPos case below.
  for (const auto& [pos, packed] : s.Tabs)
    p.TabstopAdd(pos, static_cast<TTabKind>(packed & 0xFF), static_cast<TTabFill>((packed >> 8) & 0xFF), packed >> 16);
  if (s.Rtl) p.prop.include(paprRightToLeft);
  if (s.PageBreakBefore) p.prop.include(paprNewPage);
  if (s.PnStyle > 0) p.ASet(voat::NumberStyle, s.PnStyle);
  if (s.ListOverride > 0) applyListNumbering(p, s);
  if (s.Style >= 0) {
    // Looking the style up may create its document style on first use; 0 means no style and leaves
    // FStyle unchanged.
    if (const int nr = docStyleFor(s.Style, false); nr > 0) p.FStyle = nr;
  }
}

void TVoRTFReader::endParagraph() {
  // With ParAsNewLine the whole text stays one paragraph, and "\par" only adds a line feed.
  if (FOptions.ParAsNewLine) {
    emitChar(10);
    return;
  }
  // Calling textParagraph here means an empty "\par" still produces an empty paragraph or cell.
  TParagraph& p = textParagraph();
  applyParState(p, par());
  const int d = requiredDepth();
  Flow& f = flow();
  // Clearing Open makes the next text start a new paragraph at the same depth.
  if (d == 0) f.Open = nullptr;
  else f.Tables[static_cast<std::size_t>(d - 1)].Open = nullptr;
  FLastWasPar = true;
}

// ---------------------------------------------------------------------------------------------
// tables

void TVoRTFReader::ensureDepth(int depth) {
  Flow& f = flow();
  // Levels deeper than the requested depth are closed before the shallower ones are completed.
  if (f.Depth > depth) closeTablesFrom(depth + 1);
  if (static_cast<int>(f.Tables.size()) < depth) f.Tables.resize(static_cast<std::size_t>(depth));
  // Every level up to depth gets a table, a row and a cell, outermost first, because each inner
  // table is appended to the cell of the level above.
  for (int k = 1; k <= depth; ++k) {
    TableLevel& L = f.Tables[static_cast<std::size_t>(k - 1)];
    if (!L.Table) openTable(k);
    if (!L.Row) openRow(k);
    if (!L.Cell) openCell(k);
  }
  f.Depth = std::max(f.Depth, depth);
}

// Creates the table paragraph of a level. Level 1 is linked into the flow's top-level list; deeper
// levels become a child of the outer level's current cell.
void TVoRTFReader::openTable(int level) {
  Flow& f = flow();
  auto t = TParagraph::Create(FProps);
  t->SetParagraphType(TVoParagraphType::voIsTable);
  t->SectionID = FSectionID;
  TParagraph* raw = t.get();
  if (level == 1) {
    // The unfinished text gets the current ParState now, since the table takes over the flow.
    if (f.Open) {
      // Text before the table was not ended by "\par": it stays a paragraph of its own.
      applyParState(*f.Open, par());
      f.Open = nullptr;
    }
    if (f.Last) f.Last->SetNextPar(std::move(t));
    else f.First = std::move(t);
    f.Last = raw;
    if (f.BlockIndex < 0) {
      if (FSectionPending) {
        raw->prop.include(paprNewSection);
        if (sectionBreaksPage()) raw->prop.include(paprNewPage);
        FSectionPending = false;
      }
    }
  } else {
    TableLevel& outer = f.Tables[static_cast<std::size_t>(level - 2)];
    // The outer cell's open paragraph is ended, and CellHasPar makes text after the inner table go
    // into a new child paragraph.
    if (outer.Open) outer.Open = nullptr;
    outer.CellHasPar = true;
    outer.Cell->AppendChild(std::move(t));
  }
  TableLevel& L = f.Tables[static_cast<std::size_t>(level - 1)];
  L.Table = raw;
  // A new table starts with no row or cell; TableWidth -1 means the first row will set it.
  L.Row = L.Cell = L.Open = nullptr;
  L.CellHasPar = false;
  L.CellCount = 0;
  L.TableWidth = -1;
  f.Depth = std::max(f.Depth, level);
}

void TVoRTFReader::openRow(int level) {
  Flow& f = flow();
  TableLevel& L = f.Tables[static_cast<std::size_t>(level - 1)];
  // Only a row definition not yet used by a "\row" supplies a width; otherwise the width is -1 and
  // no split is made.
  const int width = L.DefFresh ? L.Def.width() : -1;
  // For example, with TableWidth 9000, a new definition of width 9030 starts a new table, while
  // 9015 continues the old one. A table that has no rows yet is never split.
  if (L.TableWidth >= 0 && width >= 0 && std::abs(width - L.TableWidth) > 20 && L.Table->ChildPar()) {
    // Rows of another width form a table of their own, directly after this one.
    TParagraph* old = L.Table;
    auto t = TParagraph::Create(FProps);
    t->SetParagraphType(TVoParagraphType::voIsTable);
    t->SectionID = FSectionID;
    TParagraph* raw = t.get();
    old->SetNextPar(std::move(t));
    // The new table replaces the old one as the flow's last top-level paragraph, so later
    // paragraphs follow it.
    if (level == 1 && f.Last == old) f.Last = raw;
    L.Table = raw;
    L.TableWidth = -1;
  }
  auto r = TParagraph::Create(FProps);
  r->SetParagraphType(TVoParagraphType::voIsTableRow);
  r->SectionID = FSectionID;
  // A pending page break is put on the first row of a top-level table in the main flow.
  if (FPageBreakPending && level == 1 && f.BlockIndex < 0) {
    r->prop.include(paprNewPage);
    FPageBreakPending = false;
  }
  L.Row = L.Table->AppendChild(std::move(r));
  // A row opened by text without "\intbl" is marked implied, which keeps requiredDepth returning 1
  // for that row.
  L.RowImplied = level == 1 && !par().InTable;
  L.CellCount = 0;
  if (L.TableWidth < 0 && width > 0) L.TableWidth = width;
}

void TVoRTFReader::openCell(int level) {
  TableLevel& L = flow().Tables[static_cast<std::size_t>(level - 1)];
  // Once kMaxCellsPerRow cells exist, text of further cells goes into the row's last cell, as
  // additional paragraphs.
  if (L.CellCount >= kMaxCellsPerRow) {
    // Past the cell limit further cells share the last one.
    if (L.Row->LastChild()) {
      L.Cell = L.Row->LastChild();
      L.CellHasPar = true;
      L.Open = nullptr;
      return;
    }
  }
  auto c = TParagraph::Create(FProps);
  c->prop.include(paprIsTable);
  c->SectionID = FSectionID;
  L.Cell = L.Row->AppendChild(std::move(c));
  L.CellHasPar = false;
  L.Open = nullptr;
  ++L.CellCount;
}

// Ends the current cell of a level. ensureDepth first, so that a "\cell" with no text still
// produces an (empty) cell.
void TVoRTFReader::endCell(int level) {
  ensureDepth(level);
  Flow& f = flow();
  closeTablesFrom(level + 1);
  TableLevel& L = f.Tables[static_cast<std::size_t>(level - 1)];
  // A cell whose only paragraph is the cell itself receives the ParState directly; a cell whose
  // text was already ended by "\par" gets nothing here.
  if (L.Open) applyParState(*L.Open, par());
  else if (!L.CellHasPar) applyParState(*L.Cell, par());
  // Clearing Cell makes the next text at this level open a new cell in the same row.
  L.Cell = nullptr;
  L.Open = nullptr;
  L.CellHasPar = false;
  FLastWasPar = true;
}

void TVoRTFReader::endRow(int level) {
  Flow& f = flow();
  // A "\row" with no open row at that level is reported and only consumes the row definition.
  if (f.Depth < level || !f.Tables[static_cast<std::size_t>(level - 1)].Row) {
    status(20, "Cellcount = 0 in TableDepth " + std::to_string(level));
    // Clearing DefFresh stops requiredDepth from treating later text as belonging to this
    // definition.
    if (level <= static_cast<int>(f.Tables.size())) f.Tables[static_cast<std::size_t>(level - 1)].DefFresh = false;
    return;
  }
  closeTablesFrom(level + 1);
  TableLevel& L = f.Tables[static_cast<std::size_t>(level - 1)];
  if (L.Cell) {
    // Text after the last "\cell" of the row: it is the row's last cell.
    if (L.Open || L.CellHasPar) {
      problem("RTFReader: Table nesting problem: row ends inside a cell at " + std::to_string(FTok->position()));
      endCell(level);
    } else {
      // An opened cell that received no text is removed rather than kept as an empty last cell.
      L.Row->DeleteParagraph();
      L.Cell = nullptr;
    }
  }
  // The geometry is applied before Row is cleared, because finishRowGeometry reads L.Row.
  finishRowGeometry(L, level);
  L.Row = nullptr;
  L.Cell = L.Open = nullptr;
  L.DefFresh = false;
  // A row removed by finishRowGeometry for having no cells can leave its table empty, which is
  // reported here.
  if (L.Table && !L.Table->ChildPar()) {
    status(20, "Cellcount = 0 in TableDepth " + std::to_string(level));
  }
}

// Applies the row definition to a finished row: row flags, height, padding and spacing. For the
// table's first row it also sets table margin, width and alignment, and it sets each cell's width
// and merge flags.
void TVoRTFReader::finishRowGeometry(TableLevel& L, int level) {
  TParagraph* row = L.Row;
  if (!row) return;
  const TVoRTFRowDef& d = L.Def;
  // A row with no cells is deleted, so L.Row must not be used afterwards by the caller.
  if (!row->ChildPar()) {
    status(20, "Cellcount = 0 in TableDepth " + std::to_string(level));
    row->DeleteParagraph();
    return;
  }
  for (const auto& [code, value] : d.Attrs) row->ASet(code, value);
  // RowFlag words OR their values into Flags; the bits tested here become header, footer, keep,
  // right-to-left and hidden.
  if (d.Flags & 1) row->prop.include(paprIsHeader);
  if (d.Flags & 2) row->prop.include(paprIsFooter);
  if (d.Flags & 4) row->ASet(voat::ParKeep, 1);
  if (d.Flags & 2048) row->SetHidden(true);
  if (d.Flags & 32) row->prop.include(paprRightToLeft);
  if (d.AutoFit) row->prop.include(paprAutoFit);
  if (!FOptions.IgnoreRowHeight && d.Height != 0) {
    // A height of 0 sets nothing. A negative height gives its absolute value as both minimum and
    // maximum.
    const int h = std::min(std::abs(d.Height), 0x7FFFFF);
    // In nested tables a height of 17280 or more is dropped entirely.
    if (!(level > 1 && h >= 17280)) {
      row->ASet(voat::BoxMinHeight, h);
      if (d.Height < 0) row->ASet(voat::BoxMaxHeight, h);
    }
  }
  for (int i = 0; i < 4; ++i) {
    static constexpr int kPad[] = {voat::PaddingLeft, voat::PaddingTop, voat::PaddingRight, voat::PaddingBottom};
    static constexpr int kSpace[] = {voat::CellSpaceL, voat::CellSpaceT, voat::CellSpaceR, voat::CellSpaceB};
    // Padding and spacing are written only when their unit word gave 3; other units leave the side
    // unset.
    if (d.HasPad[static_cast<std::size_t>(i)] && d.PadUnit[static_cast<std::size_t>(i)] == 3)
      row->ASet(kPad[i], clamp24(d.Pad[static_cast<std::size_t>(i)]));
    if (d.HasSpace[static_cast<std::size_t>(i)] && d.SpaceUnit[static_cast<std::size_t>(i)] == 3)
      row->ASet(kSpace[i], clamp24(d.Space[static_cast<std::size_t>(i)]));
  }
  // The gap fills left and right padding only when neither side has explicit padding.
  if (d.Gap >= 0 && !d.HasPad[0] && !d.HasPad[2]) {
    row->ASet(voat::PaddingLeft, clamp24(d.Gap));
    row->ASet(voat::PaddingRight, clamp24(d.Gap));
  }
  TParagraph* table = L.Table;
  // Only the first row of a table decides the table's left margin, width and alignment.
  if (table && table->ChildPar() == row) {
    if (d.Left != 0) table->ASet(voat::BoxMarginLeft, clamp24(d.Left));
    if (FOptions.IgnoreTableWidth) {
      // "-ignoretablewidth": the table takes no width from its rows and is laid out by its cells.
    } else if (d.WidthUnit == 2 && d.WidthValue > 0) table->ASet(voat::BoxWidth_PC, clamp24(d.WidthValue * 2));
    else if (d.WidthUnit == 3 && d.WidthValue > 0) table->ASet(voat::BoxWidth, clamp24(d.WidthValue));
    else if (d.width() > 0) table->ASet(voat::BoxWidth, clamp24(d.width()));
    if (d.Align == 1) table->ASet(voat::Box_Align, 8);
    if (d.Align == 2) table->ASet(voat::Box_Align, 16);
  }
  // Cell widths are differences of successive right edges, starting at the row's left edge. For
  // example, Left 100 with "\cellx2000" and "\cellx5000" gives widths 1900 and 3000.
  int prevRight = d.Left;
  std::size_t i = 0;
  TParagraph* above = nullptr;
  (void)above;
  for (TParagraph* c = row->ChildPar(); c; c = c->NextPar(), ++i) {
    // Cells beyond the definition's cell list keep no definition attributes or width.
    if (i >= d.Cells.size()) break;
    const TVoRTFCellDef& cd = d.Cells[i];
    for (const auto& [code, value] : cd.Attrs) c->ASet(code, value);
    const int w = cd.Right - prevRight;
    prevRight = cd.Right;
    // A preferred width with unit 2 takes precedence and is doubled like the table width. A
    // non-positive difference sets no width.
    if (cd.PrefUnit == 2 && cd.PrefWidth > 0) c->ASet(voat::COLWIDTH_PC, clamp24(cd.PrefWidth * 2));
    else if (w > 0) c->ASet(voat::COLWIDTH, clamp24(w));
    if (cd.HMerge == 1) c->prop.include(paprColMergeFirst);
    if (cd.HMerge == 2) c->prop.include(paprColMerge);
    if (!FOptions.IgnoreRowMerge) {
      if (cd.VMerge == 1) c->prop.include(paprRowMergeFirst);
      if (cd.VMerge == 2) c->prop.include(paprRowMerge);
    }
  }
}

// Closes table levels from the deepest down to level. Unfinished rows are finished and reported,
// empty tables are removed, and each level is reset to a default TableLevel.
void TVoRTFReader::closeTablesFrom(int level) {
  Flow& f = flow();
  for (int k = f.Depth; k >= level && k >= 1; --k) {
    TableLevel& L = f.Tables[static_cast<std::size_t>(k - 1)];
    if (L.Row) {
      // A row that never saw its "\row": finished here and reported.
      status(20, "Table Nesting Problem");
      problem("RTFReader: Table nesting problem: unfinished row at " + std::to_string(FTok ? FTok->position() : 0));
      if (L.Cell) {
        if (L.Open) applyParState(*L.Open, par());
        // The cell is deleted when it has neither an open paragraph nor any text paragraph.
        if (!L.Open && !L.CellHasPar) {
          L.Cell->DeleteParagraph();
        }
        L.Cell = L.Open = nullptr;
      }
      finishRowGeometry(L, k);
    }
    if (L.Table && !L.Table->ChildPar()) {
      TParagraph* t = L.Table;
      // An empty top-level table that is the flow's last paragraph is unlinked, so Last moves to
      // its predecessor before deletion.
      if (k == 1 && f.Last == t) f.Last = t->PrevPar();
      // When the empty table is also the flow's first paragraph, ownership sits in f.First.
      // Resetting f.First then frees it.
      if (k == 1 && f.First.get() == t) {
        std::unique_ptr<TParagraph> head = t->UnlinkParagraph();
        (void)head;
        f.First.reset();
      } else {
        t->DeleteParagraph();
      }
    }
    L = TableLevel{};
  }
  // Closing level 1 also ends any open top-level paragraph.
  if (level <= 1) f.Open = nullptr;
  f.Depth = std::min(f.Depth, level - 1);
}

// Returns the table level a row or cell definition word applies to: "\itap" when given, at least 2
// inside nested-table properties, and always within 1..kMaxTableDepth.
int TVoRTFReader::rowDefDepth() const {
  const Frame& f = FStack.back();
  const ParState& s = par();
  int d = std::max(s.Itap, 1);
  if (f.InNestProps) d = std::max(d, 2);
  return std::clamp(d, 1, kMaxTableDepth);
}

// ---------------------------------------------------------------------------------------------
// sections

void TVoRTFReader::startSection() {
  Flow& f = flow();
  // Inside another flow, or with IgnoreSections, "\sect" only ends the open paragraph and starts
  // no section.
  if (f.BlockIndex >= 0 || FOptions.IgnoreSections) {
    if (f.Open) endParagraph();
    return;
  }
  if (f.Open) endParagraph();
  ++FSectionID;
  // The new section record starts with the current layout. Later layout words update it through
  // Sections.back().
  FResult.Sections.push_back(TVoRTFReadSection{FSectionID, FLayout});
  // The flag is consumed by the next top-level paragraph or table, which gets paprNewSection.
  FSectionPending = true;
}

// A section starts on a new page unless it runs on ("\sbknone") or starts a column ("\sbkcol");
// "\sbkeven" and "\sbkodd" break the page at least.
bool TVoRTFReader::sectionBreaksPage() const {
  // With no section recorded there is no page break.
  return !FResult.Sections.empty() && FResult.Sections.back().Layout.BreakMode < 3;
}

void TVoRTFReader::pageLayoutWord(const TVoRTFTagParams& e, int v, bool sectionDefault) {
  TVoRTFPageLayout& L = FLayout;
  // Layout values are kept non-negative and within 24 bits.
  const int t = std::clamp(v, 0, 0x7FFFFF);
  switch (e.ActionID) {
    case A::PaperW: L.PaperWidth = t; break;
    case A::PaperH: L.PaperHeight = t; break;
    case A::MargL: L.MarginLeft = t; break;
    case A::MargR: L.MarginRight = t; break;
    case A::MargT: L.MarginTop = t; break;
    case A::MargB: L.MarginBottom = t; break;
    case A::HeaderY: L.HeaderY = t; break;
    case A::FooterY: L.FooterY = t; break;
    case A::DefTab:
      if (!FOptions.IgnoreDefaultTabstop) L.DefaultTab = t;
      break;
    case A::Landscape: L.Landscape = true; break;
    case A::FacingP: L.FacingPages = v != 0; break;
    case A::TitlePg: L.TitlePage = v != 0; break;
    case A::MarginMirror: L.MirrorMargins = true; break;
    // The column count is limited to 1..99; 0 or a negative count gives 1.
    case A::Cols: L.Columns = std::clamp(v, 1, 99); break;
    case A::ColsX: L.ColumnSpace = t; break;
    // Bit 0 of ColumnFlags records the line between columns and is set or cleared by the
    // parameter.
    case A::LineBetCol: L.ColumnFlags = v ? (L.ColumnFlags | 1) : (L.ColumnFlags & ~1); break;
    case A::SectBreak: L.BreakMode = v; break;
    case A::PgnStart: L.PageNumberStart = t; break;
    case A::PgnRestart: L.RestartPageNumbers = true; break;
    default: break;
  }
  (void)sectionDefault;
  // Paper whose height is less than its width turns on landscape, but this is checked only after a
  // paper-size word.
  if (L.PaperHeight < L.PaperWidth && (e.ActionID == A::PaperW || e.ActionID == A::PaperH)) L.Landscape = true;
  // The current section record is kept equal to FLayout after every layout word.
  FResult.Sections.back().Layout = L;
}

// ---------------------------------------------------------------------------------------------
// paragraph, table and section words

void TVoRTFReader::parProperty(const TVoRTFTagParams& e, int v, bool hasParam, bool sectionDefault) {
  Frame& fr = FStack.back();
  (void)hasParam;
  switch (e.ActionID) {
    case A::Par:
      // Outside normal text, "\par" becomes a line feed, except in skipped destinations, where it
      // is dropped.
      if (fr.Dest == TVoRDS::rdsNorm) endParagraph();
      else if (fr.Dest != TVoRDS::rdsSkip && fr.Dest != TVoRDS::rdsSkipText) emitChar(10);
      return;
    case A::Line:
      emitChar(10);
      return;
    case A::Page:
      // With NoPageBreaks, every page word except a parameter of 10 is ignored.
      if (fr.Dest != TVoRDS::rdsNorm || (FOptions.NoPageBreaks && v != 10)) return;
      if (flow().BlockIndex >= 0) return;
      // A parameter of 10 ends the open paragraph and sets no break.
      if (v == 10) {
        if (flow().Open) endParagraph();
        return;
      }
      // Top-level text already written is ended first, so the break lands on the next paragraph or
      // row rather than on this one.
      if (requiredDepth() == 0 && flow().Open && flow().Open->CharCount() > 0) endParagraph();
      FPageBreakPending = true;
      return;
    case A::PageBB:
      writablePar().PageBreakBefore = true;
      return;
    case A::Column:
      if (fr.Dest != TVoRDS::rdsNorm) return;
      if (flow().Open) endParagraph();
      // Column breaks are remembered only in the main flow, just as textParagraph consumes them.
      if (flow().BlockIndex < 0) FColumnBreakPending = true;
      return;
    case A::Pard: {
      // Inside a style entry "\pard" does nothing, so the entry keeps the paragraph attributes
      // collected so far.
      if (fr.InStyleEntry) return;
      ParState& s = writablePar();
      s = ParState{};
      // "\pard" also returns from a font or colour table destination to normal text.
      if (fr.Dest == TVoRDS::rdsFontTbl || fr.Dest == TVoRDS::rdsColorTable) fr.Dest = TVoRDS::rdsNorm;
      return;
    }
    case A::LeftIndent: writablePar().set(voat::IndentLeft, clamp24(v)); return;
    case A::RightIndent: writablePar().set(voat::IndentRight, clamp24(v)); return;
    case A::FirstIndent: writablePar().set(voat::IndentFirst, clamp24(v)); return;
    case A::SpaceBefore: writablePar().set(voat::SpaceBefore, std::clamp(v, 0, 0x7FFFFF)); return;
    case A::SpaceAfter: writablePar().set(voat::SpaceAfter, std::clamp(v, 0, 0x7FFFFF)); return;
    case A::LineSpacing:
    case A::LineMult: {
      ParState& s = writablePar();
      if (e.ActionID == A::LineSpacing) {
        // A value of 1000 means no line spacing, as 0 does. A value given with "\slmult" later is
        // kept.
        s.LineSpacing = v == 1000 ? 0 : clamp24(v);
        s.HasLineSpacing = true;
      } else {
        s.LineMult = v != 0;
      }
      // Without a usable spacing, both line-height attributes are removed, so a reset spacing does
      // not keep an old value.
      if (!s.HasLineSpacing || s.LineSpacing == 0) {
        s.del(voat::LineHeight);
        s.del(voat::SpaceBetween);
        return;
      }
      if (s.LineMult) {
        // A multiple is stored as a rounded percentage of 240. For example, 360 gives
        // (36000+120)/240 = 150, and 480 gives 200.
        s.set(voat::LineHeight, static_cast<int>((static_cast<long long>(std::abs(s.LineSpacing)) * 100 + 120) / 240));
        s.del(voat::SpaceBetween);
      } else {
        s.set(voat::SpaceBetween, s.LineSpacing);
        s.del(voat::LineHeight);
      }
      return;
    }
    case A::Align: writablePar().set(voat::Alignment, v); return;
    case A::VertAlign: writablePar().set(voat::VertAlignment, v); return;
    case A::Keep: if (v) writablePar().set(voat::ParKeep, 1); else writablePar().del(voat::ParKeep); return;
    case A::KeepN:
      // Only the word spelled "keepn" is ignored under IgnoreKeepN; other words with the same
      // action still apply.
      if (FOptions.IgnoreKeepN && e.Name == "keepn") return;
      if (v) writablePar().set(voat::ParKeepN, 1); else writablePar().del(voat::ParKeepN); return;
    case A::ParProt: writablePar().set(voat::ParProtected, 1); return;
    case A::WidowCtl: return;
    case A::RtlPar: writablePar().Rtl = v != 0; return;
    case A::OutlineLevel: return;
    case A::Toc:
      if (v) writablePar().set(voat::ParIsOutline, clamp24(v));
      else writablePar().del(voat::ParIsOutline);
      return;
    case A::OutlineBreak: writablePar().set(voat::ParOutlineBreak, 1); return;
    case A::ParID: writablePar().set(voat::ParID, clamp24(v)); return;
    case A::ParFlags: writablePar().set(voat::ParFlags, clamp24(v)); return;
    case A::CellFrm: writablePar().set(voat::PAR_FORMAT, clamp24(v)); return;
    case A::MaxPar: writablePar().set(voat::paresK, clamp24(v)); return;
    case A::NoWrap:
      // "\nowwrap0" switches it off again.
      if (v) writablePar().set(voat::NoWrap, 1);
      else writablePar().del(voat::NoWrap);
      return;
    case A::ParHide: return;
    case A::ReadOnly: return;
    case A::ParStyle:
      // Within a style entry the word sets the entry's number and kind instead of the paragraph's
      // style.
      if (fr.InStyleEntry) return styleEntryWord(e, v);
      if (!FOptions.NoParStyles) writablePar().Style = v;
      return;
    case A::StyleProp:
      if (fr.InStyleEntry) styleEntryWord(e, v);
      return;
    case A::ListOverride:
      if (fr.Dest == TVoRDS::rdsListOverride) {
        // Inside the list override table, the word numbers the last override read and marks the
        // list index for rebuilding.
        if (!FListOverrides.empty()) FListOverrides.back().Nr = v;
        FListIndexDirty = true;
        return;
      }
      if (fr.InStyleEntry) FStyleEntry.ListOverride = std::max(v, 0);
      else if (fr.Dest == TVoRDS::rdsNorm) writablePar().ListOverride = std::max(v, 0);
      return;
    case A::ListLevelNr:
      if (fr.InStyleEntry) FStyleEntry.ListLevel = std::clamp(v, 0, 8);
      else if (fr.Dest == TVoRDS::rdsNorm) writablePar().ListLevel = std::clamp(v, 0, 8);
      return;
    case A::TabKind: writablePar().TabKind = v; return;
    case A::TabFill: writablePar().TabFill = v; return;
    case A::TabColor: writablePar().TabColor = std::clamp(v, 0, 0xFF); return;
    case A::TabPos:
    case A::TabBar: {
      ParState& s = writablePar();
      // Bar tabs ignore the pending kind, and other kinds are limited to 0–3.
      const int kind = e.ActionID == A::TabBar ? static_cast<int>(TTabKind::tkBarTab) : std::clamp(s.TabKind, 0, 3);
      const int pos = std::clamp(v, voTabMinPos, voTabMaxPos);
      // At most 1000 tab stops are kept per paragraph state.
      if (s.Tabs.size() < 1000)
        s.Tabs.emplace_back(pos, kind | (std::clamp(s.TabFill, 0, 7) << 8) | (mapColor(s.TabColor) << 16));
      // Kind, fill and colour apply to one tab stop only and are reset after it.
      s.TabKind = s.TabFill = s.TabColor = 0;
      return;
    }
    case A::Shading: {
      int val = v / 100;
      // A shading value from 1 to 99 still gives 1, so a small shading is not lost. For example,
      // 50 gives 1 and 2500 gives 25.
      if (v > 0 && val == 0) val = 1;
      writablePar().set(voat::ShadingValue, std::clamp(val, 0, 100));
      return;
    }
    case A::ShadingBg: writablePar().set(voat::BGColor, mapColor(v)); return;
    case A::ShadingFg: writablePar().set(voat::FGColor, mapColor(v)); return;
    // A negative shading type is stored as 2.
    case A::ShadingType: writablePar().set(voat::ShadingType, v < 0 ? 2 : v); return;
    case A::BorderSide:
      writablePar().BorderSide = v;
      return;
    case A::BorderStyle:
    case A::BorderWidth:
    case A::BorderColor:
    case A::BorderSpace: {
      ParState& s = writablePar();
      // BorderSide packs a group in its hundreds and a side in its remainder. For example, 203 is
      // group 2, side 3 (bottom).
      int side = s.BorderSide;
      if (side < 0) return;
      const int group = side / 100;
      side %= 100;
      // For files whose WrittenByQuilletVersion is 1 to 3, every border word applies to all sides.
      if (FResult.WrittenByQuilletVersion > 0 && FResult.WrittenByQuilletVersion < 4) side = 9;
      int value = v;
      int what = 0;
      if (e.ActionID == A::BorderWidth) {
        what = 1;
        value = std::clamp(v, 0, 750);
      } else if (e.ActionID == A::BorderColor) {
        what = 2;
        value = mapColor(v);
      } else if (e.ActionID == A::BorderSpace) {
        what = 3;
        value = clamp24(v);
        // For WrittenByQuilletVersion 1 or 2, spacing is scaled by 5/2; for example, 40 becomes
        // 100.
        if (FResult.WrittenByQuilletVersion > 0 && FResult.WrittenByQuilletVersion < 3) value = value * 5 / 2;
      }
      const int code = borderCode(side, what);
      if (code == 0) return;
      std::vector<std::pair<int, int>>* target = &s.Attrs;
      TableLevel* L = nullptr;
      // Group 1 goes to the row definition's attributes and group 2 to the pending cell
      // definition. Group 3 is dropped, and any other group goes to the paragraph.
      if (group == 1 || group == 2) {
        Flow& f = flow();
        const int d = rowDefDepth();
        if (static_cast<int>(f.Tables.size()) < d) f.Tables.resize(static_cast<std::size_t>(d));
        L = &f.Tables[static_cast<std::size_t>(d - 1)];
        target = group == 1 ? &L->Def.Attrs : &L->Def.Pending.Attrs;
      } else if (group == 3) {
        return;
      }
      // put replaces an existing attribute of the same code, so a repeated border word overrides
      // rather than duplicates.
      auto put = [&](int c, int val) {
        for (auto& a : *target)
          if (a.first == c) {
            a.second = val;
            return;
          }
        target->emplace_back(c, val);
      };
      put(code, value);
      // Setting a border type also marks the side in BorderFlags, keeping the bits already set.
      // For example, side 9 adds 0x0F.
      if (what == 0) {
        int flags = 0;
        for (auto& a : *target)
          if (a.first == voat::BorderFlags) flags = a.second;
        put(voat::BorderFlags, flags | borderFlag(side));
      }
      return;
    }
    case A::PageBorder:
      return;
    case A::IgnorePar:
      return;
    // ---- tables ----
    case A::InTable:
      writablePar().InTable = true;
      return;
    case A::Itap: {
      ParState& s = writablePar();
      if (v > kMaxTableDepth) problem("table nesting deeper than " + std::to_string(kMaxTableDepth));
      // Nesting beyond kMaxTableDepth is reported and capped. An "\itap0" leaves the table.
      s.Itap = std::clamp(v, 0, kMaxTableDepth);
      s.InTable = s.Itap > 0;
      return;
    }
    case A::Trowd: {
      Flow& f = flow();
      const int d = rowDefDepth();
      if (static_cast<int>(f.Tables.size()) < d) f.Tables.resize(static_cast<std::size_t>(d));
      TableLevel& L = f.Tables[static_cast<std::size_t>(d - 1)];
      // "\trowd" starts an empty definition at its level; DefFresh marks it unused by any "\row".
      L.Def = TVoRTFRowDef{};
      L.DefFresh = true;
      fr.InRowDef = true;
      return;
    }
    case A::CellDefStatus:
      return;
    case A::RowIndex:
      return;
    default:
      break;
  }
  // Row and cell definition words.
  if (e.ActionID >= A::Cellx && e.ActionID <= A::CellDefStatus) {
    Flow& f = flow();
    const int d = rowDefDepth();
    if (static_cast<int>(f.Tables.size()) < d) f.Tables.resize(static_cast<std::size_t>(d));
    TableLevel& L = f.Tables[static_cast<std::size_t>(d - 1)];
    TVoRTFRowDef& R = L.Def;
    // The word's default value selects the side, 0–3, for padding and spacing words.
    const auto idx = static_cast<std::size_t>(std::clamp(e.DefaultValue, 0, 3));
    switch (e.ActionID) {
      case A::Cellx: {
        if (static_cast<int>(R.Cells.size()) >= kMaxCellsPerRow) return;
        const int prev = R.Cells.empty() ? R.Left : R.Cells.back().Right;
        int right = clamp24(v);
        // A right edge that does not pass the previous one is moved 30 beyond it. For example,
        // edges 2000 then 1500 become 2000 then 2030.
        if (right <= prev) right = prev + 30;
        R.Pending.Right = right;
        // Attributes gathered for the pending cell belong to the cell this "\cellx" closes.
        R.Cells.push_back(std::move(R.Pending));
        R.Pending = TVoRTFCellDef{};
        return;
      }
      case A::Cell:
      case A::NestCell:
      case A::Row:
      case A::NestRow:
        break;
      case A::RowLeft: R.Left = clamp24(v); return;
      case A::RowGap: R.Gap = std::clamp(v, 0, 0x7FFFFF); return;
      case A::RowHeight: R.Height = clamp24(v); return;
      case A::RowAlign: R.Align = v; return;
      case A::RowFlag: R.Flags |= v; return;
      case A::AutoFit: R.AutoFit = v != 0; return;
      case A::RowPadding: R.Pad[idx] = v; R.HasPad[idx] = true; return;
      // Padding and spacing units take the word's raw parameter, not the value v.
      case A::RowPaddingUnit: R.PadUnit[std::min<std::size_t>(idx, 3)] = FRawParam; return;
      case A::RowSpacing: R.Space[idx] = v; R.HasSpace[idx] = true; return;
      case A::RowSpacingUnit: R.SpaceUnit[idx] = FRawParam; return;
      case A::RowWidth: R.WidthValue = clamp24(v); return;
      case A::RowWidthUnit: R.WidthUnit = v; return;
      case A::CellMerge: R.Pending.HMerge = v; return;
      case A::CellVMerge: R.Pending.VMerge = v; return;
      case A::CellWidth: R.Pending.PrefWidth = clamp24(v); return;
      case A::CellWidthUnit: R.Pending.PrefUnit = v; return;
      case A::CellPadding: {
        static constexpr int kPad[] = {voat::PaddingLeft, voat::PaddingTop, voat::PaddingRight, voat::PaddingBottom};
        R.Pending.Attrs.emplace_back(kPad[idx], clamp24(v));
        return;
      }
      case A::CellPaddingUnit: return;
      case A::CellShading: R.Pending.Attrs.emplace_back(voat::ShadingValue, std::clamp(v / 100, 0, 100)); return;
      case A::CellBg: R.Pending.Attrs.emplace_back(voat::BGColor, mapColor(v)); return;
      case A::CellFg: R.Pending.Attrs.emplace_back(voat::FGColor, mapColor(v)); return;
      case A::CellShadingType: R.Pending.Attrs.emplace_back(voat::ShadingType, v); return;
      case A::CellVertAlign: R.Pending.Attrs.emplace_back(voat::VertAlignment, v); return;
      default: return;
    }
    const bool nested = e.ActionID == A::NestCell || e.ActionID == A::NestRow;
    // Outside normal text, cell and row words are ignored, except "\nestrow" inside nested-table
    // properties.
    if (fr.Dest != TVoRDS::rdsNorm && !(fr.InNestProps && e.ActionID == A::NestRow)) return;
    int depth = requiredDepth();
    const bool isRow = e.ActionID == A::Row || e.ActionID == A::NestRow;
    // A "\row" after the text state left the table still ends the deepest open table row.
    if (depth == 0 && isRow && flow().Depth > 0) depth = flow().Depth;
    if (depth == 0 && isRow) {
      status(20, "Cellcount = 0 in TableDepth 1");
      return;
    }
    if (depth == 0) {
      problem("RTFReader: Table nesting problem: cell outside a table at " + std::to_string(FTok->position()));
      status(20, "Table Nesting Problem");
      // A stray "\cell" is reported and then treated as table text at its "\itap" depth.
      depth = std::clamp(std::max(par().Itap, 1), 1, kMaxTableDepth);
      writablePar().InTable = true;
    }
    // Nested words always work at level 2 or deeper. A plain "\cell" without "\itap" above 1
    // always works at level 1.
    if (nested && depth < 2) depth = 2;
    if (!nested && !isRow && par().Itap <= 1) depth = 1;
    // A plain "\row" with "\itap" at most 1 ends the outer row even while deeper tables are open;
    // endRow closes those deeper tables first.
    if (e.ActionID == A::Row && depth > 1 && par().Itap <= 1) depth = 1;
    if (e.ActionID == A::Cell || e.ActionID == A::NestCell) {
      endCell(depth);
    } else {
      endRow(depth);
    }
    return;
  }
  if (e.ActionID == A::TableStart || e.ActionID == A::TableEnd) return;
  // Sections and page layout.
  switch (e.ActionID) {
    case A::Sect:
      // "\sect" inside other destinations does not start a section.
      if (fr.Dest == TVoRDS::rdsNorm) startSection();
      return;
    case A::Sectd:
      // The section's columns start over; its page settings stay as the file left them.
      FLayout.Columns = 1;
      FLayout.ColumnSpace = 0;
      FLayout.ColumnFlags = 0;
      FLayout.BreakMode = 0;
      FResult.Sections.back().Layout = FLayout;
      return;
    default:
      // Every remaining word is handed to pageLayoutWord, which ignores actions it does not know.
      pageLayoutWord(e, v, sectionDefault);
      return;
  }
}

}  // namespace folion::wp
