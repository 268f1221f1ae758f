/*
 * Produces the text layout dump. A LayoutDumper builds a TVoDocumentPrinter over the document at
 * the requested resolution, reads the page count, and walks the page views the paint engine gives
 * for the body. If FrameBlocks is set, it then does the same for every other block of the
 * collection that has pages. Each page view becomes a header line followed by its print
 * rectangles, frames, images and line records, all appended to one output string. Lines name their
 * paragraph through ParIndex, which numbers each block's paragraphs once, on first use, so the
 * output never depends on addresses.
 */
#include "wp/dump/LayoutDump.h"

#include "wp/dump/DumpText.h"
#include "wp/dump/ParagraphDump.h"
#include "wp/model/document/BlockKinds.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/TextObject.h"
#include "wp/render/paint/DocumentPrinter.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace folion::wp::dump {
namespace {

// Element names as the model dump shows them.
constexpr std::array<std::string_view, 7> kBlockKinds = {"Body",       "Header",  "Footer",       "Footnote",
                                                         "LoadedBody", "Deleted", "OwnerSelected"};

// Indexed by the numeric value of TVoVirtPageImageMode; appendImage tests the seven values in this
// order, so a mode value of 7 or more is never listed.
constexpr std::array<std::string_view, 7> kImageModes = {"UnderPage", "LeftWrap",     "RightWrap",      "OnlyPositionFrame",
                                                         "NoWrap",    "AlreadyMoved", "PositionedAsChar"};

// Line flags by name; the record kind (bits 0x13) is shown as the kind, not here.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 6> kLineFlags = {{
    {lf::lfFirstOnPage, "FirstOnPage"},
    {lf::lfBeforePageBreak, "BeforePageBreak"},
    {lf::lfInactive, "Inactive"},
    {lf::lfHyphenEnd, "HyphenEnd"},
    {lf::lfFixedRowHeight, "FixedRowHeight"},
    {lf::lfGridRow, "GridRow"},
}};

// Single formatter for every number in the dump; 32-bit values widen to int64 so one overload
// serves all fields.
std::string num(std::int64_t v) { return std::to_string(v); }

// Where each paragraph of a block stands in document order (pre-order over the tree) and how
// deep it is nested; lines name their paragraph by this number, never by address.
struct ParPlace {
  // Zero-based position in the pre-order walk of its block, counted across all nesting levels, so
  // a child gets a higher number than its parent and a lower one than the parent's next sibling.
  std::int32_t Nr = 0;
  // 0 for the paragraphs of the block's top chain, one more for each ChildPar step; appendLine
  // turns it into two spaces of indentation per level.
  std::int32_t Depth = 0;
};

// Caches one numbering per block, built the first time a line of that block asks for it, so each
// block is walked once however many pages and lines refer to it.
class ParIndex {
public:
  // Returns null when par is not reached by the walk from the block's first paragraph; a null
  // block is numbered as empty and cached like any other key, so it also gives null.
  const ParPlace* find(const TParagraph* par, const TVoRTFDataBlock* block) {
    auto it = FBlocks.find(block);
    // The first request for a block numbers it and stores the result; every later request reuses
    // that map.
    if (it == FBlocks.end()) it = FBlocks.emplace(block, number(block)).first;
    const auto p = it->second.find(par);
    return p == it->second.end() ? nullptr : &p->second;
  }

private:
  using Places = std::unordered_map<const TParagraph*, ParPlace>;
  std::unordered_map<const TVoRTFDataBlock*, Places> FBlocks;

  // Pre-order walk: a paragraph, then its children, then its next sibling. When a chain ends, the
  // walk climbs through ParentPar until an ancestor has a next sibling. Example: A with children
  // A1 and A2, then B, gives A=0 at depth 0, A1=1 and A2=2 at depth 1, and B=3 at depth 0.
  static Places number(const TVoRTFDataBlock* block) {
    Places out;
    if (block == nullptr) return out;
    std::int32_t nr = 0, depth = 0;
    // Iterative: nesting depth comes from the input.
    for (const TParagraph* p = block->FirstPar(); p != nullptr;) {
      out.emplace(p, ParPlace{nr++, depth});
      if (p->ChildPar() != nullptr) {
        p = p->ChildPar();
        ++depth;
        continue;
      }
      // Climbing stops at an ancestor that has a next sibling, or when ParentPar yields null,
      // which ends the walk.
      while (p != nullptr && p->NextPar() == nullptr) {
        p = p->ParentPar();
        --depth;
      }
      if (p != nullptr) p = p->NextPar();
    }
    return out;
  }
};

// Holds everything one dump needs: the printer that lays the document out, the paragraph numbering
// and the output buffer; dumpLayout builds a fresh instance for each call.
class LayoutDumper {
public:
  // FOptions is kept by reference, so the options passed in must outlive the dumper; the printer
  // is built from the document and options.Ppi, and every page view later comes from its engine.
  LayoutDumper(TVoRTFDataCollectionBase& doc, const LayoutDumpOptions& options)
      : FDoc(doc), FOptions(options), FPrinter(doc, options.Ppi) {}

  // The body is dumped with no indent; each other block follows under its own name line, with its
  // pages indented by two spaces.
  std::string run() {
    TVoRTFEnginePaint& engine = FPrinter.Engine();
    // The engine's displayed text is the body; the other blocks are compared with it by address,
    // so the body is never dumped twice.
    TVoRTFDataBlock& body = engine.DisplayedText();
    const std::int32_t pages = FPrinter.PageCount();
    FOut += "layout ppi=" + num(FOptions.Ppi) + " pages=" + num(pages) + '\n';
    appendPages(body, pages, 0);
    // Without FrameBlocks only the body is dumped.
    if (!FOptions.FrameBlocks) return std::move(FOut);
    for (int i = 0; i < FDoc.Count(); ++i) {
      TVoRTFDataBlock* b = FDoc.Items(i);
      if (b == nullptr || b == &body) continue;
      // Blocks the engine reports no pages for (a count of 0 or less) get no name line at all.
      const std::int32_t n = engine.BlockPageCount(*b);
      if (n <= 0) continue;
      FOut += blockName(b) + " pages=" + num(n) + '\n';
      appendPages(*b, n, 2);
    }
    return std::move(FOut);
  }

private:
  TVoRTFDataCollectionBase& FDoc;
  const LayoutDumpOptions& FOptions;
  // Declared after FDoc and FOptions, which the constructor reads to build it, so member order
  // matters here.
  TVoDocumentPrinter FPrinter;
  // Lives as long as the dumper, so each block is numbered once across all of its pages.
  ParIndex FPars;
  // Accumulates the whole dump; run moves it out at the end.
  std::string FOut;

  // Names a block by its index in the collection, its kind and its page-property range, and adds
  // its name quoted if it has one. A kind outside the table shows as "#" plus its number, e.g.
  // kind 9 gives "#9". A block not found in the collection, including null, gives "block ?".
  std::string blockName(const TVoRTFDataBlock* b) const {
    for (int i = 0; i < FDoc.Count(); ++i) {
      if (FDoc.Items(i) != b) continue;
      const auto kind = static_cast<std::size_t>(b->Kind());
      std::string t = "block " + num(i) + ' ' + (kind < kBlockKinds.size() ? std::string(kBlockKinds[kind]) : "#" + num(kind)) +
                      ' ' + std::string(PagePropertyRangeName(b->Range()));
      if (!b->Name().empty()) t += " name=" + quotedText(b->Name());
      return t;
    }
    return "block ?";
  }

  // Stops at the first page index the engine returns no view for, so a count larger than the views
  // available only shortens the output.
  void appendPages(TVoRTFDataBlock& block, std::int32_t count, int indent) {
    for (std::int32_t i = 0; i < count; ++i) {
      const auto v = FPrinter.Engine().BlockPageView(block, i);
      if (!v) break;
      appendPage(*v, indent);
    }
  }

  // Page numbers are shown one-based (PageIndex 0 gives "page 1"). Paper and margins appear twice,
  // in twips and in pixels at the dump resolution. The child records are indented two spaces
  // deeper than the page line and grouped by kind: rectangles, frames, images, then lines.
  void appendPage(const TVoPaintPageView& v, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string head = pad + "page " + num(v.PageIndex + 1) + " paper=" + num(v.WidthTw) + 'x' + num(v.HeightTw) +
                       "tw " + num(v.Width) + 'x' + num(v.Height) + "px margins=" + num(v.MarginLeftTw) + ',' +
                       num(v.MarginTopTw) + ',' + num(v.MarginRightTw) + ',' + num(v.MarginBottomTw) + "tw " +
                       num(v.MarginLeft) + ',' + num(v.MarginTop) + ',' + num(v.MarginRight) + ',' +
                       num(v.MarginBottom) + "px";
    // Section and break-before appear only when set; bottom is always written.
    if (v.SectionID != 0) head += " section=" + num(v.SectionID);
    if (v.StartedWithFF) head += " breakbefore";
    head += " bottom=" + num(v.LastPrintedYPos);
    FOut += head + '\n';
    const std::string in = pad + "  ";
    for (std::size_t r = 0; r < v.PrintRects.size(); ++r) appendRect(in, r, v.PrintRects[r]);
    for (const auto& f : v.Frames) appendFrame(in, f);
    for (std::size_t k = 0; k < v.Images.size(); ++k) appendImage(in, k, v.Images[k]);
    // Lines are numbered by their index in the page view; v.Owner is passed so the paragraph
    // numbers come from the block the lines belong to.
    for (std::size_t k = 0; k < v.Lines.size(); ++k) appendLine(in, k, v.Lines[k], v.Owner);
  }

  // Fields that usually hold their default are left out to keep goldens short: maxhmax when it
  // equals maxh, and zero column data, flags and options. Bit fields are shown in hex.
  void appendRect(const std::string& in, std::size_t nr, const TVoVirtPagePrintRect& r) {
    std::string t = in + "rect " + num(static_cast<std::int64_t>(nr)) + " x=" + num(r.x) + " Y=" + num(r.Y) +
                    " w=" + num(r.w) + " h=" + num(r.h) + " maxh=" + num(r.maxh);
    if (r.maxhmax != r.maxh) t += " maxhmax=" + num(r.maxhmax);
    t += " lines=" + num(r.LineCount);
    if (r.IsColumn != 0) t += " column=" + num(r.IsColumn);
    if (r.columnflags != 0) t += " colflags=" + hexText(static_cast<std::uint32_t>(r.columnflags));
    if (r.Flags != 0) t += " flags=" + hexText(static_cast<std::uint32_t>(r.Flags));
    if (r.Options != 0) t += " options=" + hexText(static_cast<std::uint32_t>(r.Options));
    FOut += t + '\n';
  }

  // The frame's block is named through blockName, and SelectedPage is shown one-based. The
  // separator bit is named on its own and masked out before the remaining flags are printed in
  // hex, so it never appears twice.
  void appendFrame(const std::string& in, const TVoVirtPageRTFDataFrame_Record& f) {
    std::string t = in + "frame " + blockName(f.RTFData) + " x=" + num(f.x) + " Y=" + num(f.Y) + " w=" + num(f.w) +
                    " h=" + num(f.h) + " page=" + num(f.SelectedPage + 1);
    if (f.zorder != 0) t += " z=" + num(f.zorder);
    if ((f.Flags & FrameFlagSeparator) != 0) t += " separator";
    if ((f.Flags & ~FrameFlagSeparator) != 0) t += " flags=" + hexText(f.Flags & ~FrameFlagSeparator);
    // Only the type name of the anchoring object is shown, taken from the paragraph dump's object
    // table.
    if (f.txtobj != nullptr) t += " anchor=" + objectTypeName(static_cast<std::size_t>(f.txtobj->ObjType()));
    FOut += t + '\n';
  }

  // Modes are listed by name in table order, separated by commas; e.g. a mode set holding values 1
  // and 6 gives "mode=LeftWrap,PositionedAsChar". The mode field is omitted when no known mode is
  // set.
  void appendImage(const std::string& in, std::size_t nr, const TVoVirtPageImage& im) {
    std::string t = in + "image " + num(static_cast<std::int64_t>(nr));
    if (im.textobj != nullptr) {
      t += ' ' + objectTypeName(static_cast<std::size_t>(im.textobj->ObjType()));
      if (!im.textobj->Name().empty()) t += " name=" + quotedText(im.textobj->Name());
    }
    t += " x=" + num(im.x) + " y=" + num(im.y) + " w=" + num(im.w) + " h=" + num(im.h);
    std::string modes;
    for (std::size_t k = 0; k < kImageModes.size(); ++k)
      if (im.Mode.contains(static_cast<TVoVirtPageImageMode>(k))) modes += (modes.empty() ? "" : ",") + std::string(kImageModes[k]);
    if (!modes.empty()) t += " mode=" + modes;
    // AnchorPage is shown one-based, like page numbers.
    t += " anchor=" + num(im.AnchorPage + 1) + '@' + num(im.AnchorX) + ',' + num(im.AnchorY);
    FOut += t + '\n';
  }

  // Classifies the record before writing it. Table-or-cell records are "cell" when the cell bit is
  // set, otherwise "table" if the paragraph is a table and "row" if not. Grid rows are "gridrow",
  // and everything else is "text". Baseline, line number and the line's own text are written only
  // for text lines.
  void appendLine(const std::string& in, std::size_t nr, const TVoVirtPageImageLineRef& l, const TVoRTFDataBlock* owner) {
    // A record without a paragraph, or whose paragraph is not in the owner's numbering, shows
    // par=?.
    const ParPlace* place = l.Par ? FPars.find(l.Par, owner) : nullptr;
    std::string kind = "text";
    if ((l.lineflags & lf::IsTableOrCell) != 0)
      kind = (l.lineflags & lf::IsCell) != 0 ? "cell" : (l.Par && l.Par->IsTable() ? "table" : "row");
    else if ((l.lineflags & lf::lfGridRow) == lf::lfGridRow)
      kind = "gridrow";
    // Nested as the tree is; a cell's own text lines one step inside its cell record.
    std::size_t depth = place ? static_cast<std::size_t>(place->Depth) : 0;
    if (kind == "text" && l.Par && l.Par->IsCell()) ++depth;
    // Two spaces per level on top of the page's child indent; e.g. depth 2 adds four spaces.
    const std::string pad(depth * 2, ' ');
    std::string t = in + pad + "line " + num(static_cast<std::int64_t>(nr)) + ' ' + kind + " x=" + num(l.x) +
                    " Y=" + num(l.Y) + " w=" + num(l.w) + " h=" + num(l.h);
    if (kind == "text") t += " base=" + num(l.tybase);
    if (l.extrah != 0) t += " extrah=" + num(l.extrah);
    if (l.txoff != 0) t += " txoff=" + num(l.txoff);
    t += " par=" + (place ? num(place->Nr) : std::string("?"));
    if (kind == "text") t += " ln=" + num(l.LineNr);
    // col is always written for cell records, even when the column is 0; for other kinds it is
    // written only when nonzero.
    if (kind == "cell" || l.table_col != 0) t += " col=" + num(l.table_col);
    t += " rect=" + num(l.rectset_nr);
    if (l.column_set != 0) t += " set=" + num(l.column_set);
    std::string flags;
    // Starts from every bit except the two record-kind bits. Each named flag that is found clears
    // its bits, and whatever is left is appended once in hex. A named flag counts only when every
    // bit of its mask is set.
    std::int32_t rest = l.lineflags & ~(lf::CellRecord | lf::TableRecord);
    for (const auto& [bit, name] : kLineFlags) {
      if ((l.lineflags & bit) != bit) continue;
      flags += (flags.empty() ? "" : ",") + std::string(name);
      rest &= ~bit;
    }
    if (rest != 0) flags += (flags.empty() ? "" : ",") + hexText(static_cast<std::uint32_t>(rest));
    if (!flags.empty()) t += " flags=" + flags;
    // ValidLine is checked first so that LineOffset and LineLength are only asked for a line the
    // paragraph has.
    if (kind == "text" && l.Par && l.Par->ValidLine(l.LineNr)) t += ' ' + lineText(*l.Par, l.LineNr);
    FOut += t + '\n';
  }

  // Writes "at=offset+length" and the quoted text, cut to TextChars UTF-16 units. Example: 55
  // units with TextChars 40 show 40 units and then " +15". If the 40th unit is a high surrogate,
  // 39 are shown and " +16" follows.
  std::string lineText(const TParagraph& par, std::int32_t lineNr) const {
    const std::int32_t start = par.LineOffset(lineNr), len = par.LineLength(lineNr);
    std::u16string text = par.GetSubText(start, len, false);
    std::size_t keep = std::min(text.size(), FOptions.TextChars);
    // Never cut a surrogate pair in half.
    if (keep > 0 && keep < text.size() && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    std::string out = "at=" + num(start) + '+' + num(len) + ' ' + quotedText(std::u16string_view(text).substr(0, keep));
    // The count of units left out, so a truncated line still tells how much text it has.
    if (keep < text.size()) out += " +" + num(static_cast<std::int64_t>(text.size() - keep));
    return out;
  }
};

}  // namespace

// Each call builds its own dumper, printer and paragraph numbering, so no state carries over
// between dumps.
std::string dumpLayout(TVoRTFDataCollectionBase& document, const LayoutDumpOptions& options) {
  return LayoutDumper(document, options).run();
}

}  // namespace folion::wp::dump
