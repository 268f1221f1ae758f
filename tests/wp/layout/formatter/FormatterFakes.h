/*
 * Lets formatter tests run without fonts or real pages. BoxEngine fills each paragraph's character
 * positions with fixed sizes and counts how often it is called. FakePageList creates FakePage
 * objects on demand whenever the formatter asks for a page index, and each page records the lines,
 * images and bottom insertions it receives. FakePageSource returns its one body list for every
 * block, and for each data block a new, very tall special list of the requested width, replacing
 * any earlier list for that block.
 */
#pragma once
// Hermetic stand-ins for the formatter's neighbours: a box-metrics engine (every character W
// pixels wide, H high with ascent A) and page lists with fixed print rectangles, so that every
// expected position in a test is plain arithmetic.

#include "wp/layout/FormatEngine.h"
#include "wp/layout/formatter/FormatPages.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace folion::wp::fmttest {

// Gives every character W by H with baseline A, except newlines and non-text characters, which get
// zero width; number labels always measure LabelWidth and objects always measure ObjectExtent.
class BoxEngine : public IVoFormatEngine {
public:
  std::uint16_t W = 10, H = 20, A = 16;
  std::int32_t LabelWidth = 30;
  TVoObjectExtent ObjectExtent{40, 40};
  // Increased once per InitializePar, so tests can count how often paragraphs were measured.
  int MeasureCalls = 0;
  std::function<void(TParagraph&)> Adjust;  // changes a paragraph's measurements after the boxes

  void InitializePar(TVoRTFDataBlock&, TParagraph& par) override {
    ++MeasureCalls;
    par.NeedCharPos();
    auto cps = par.CharPos();
    for (std::int32_t i = 0; i < par.CharCount(); ++i) {
      const char16_t c = par.CharItem(i);
      TVoCharPos& cp = cps[static_cast<std::size_t>(i)];
      // Each entry is reset first, so fields the box model does not set start from their defaults.
      cp = TVoCharPos{};
      cp.Height = H;
      cp.BASE = A;
      cp.Width = (c == u'\n' || isNonTextChar(c)) ? 0 : W;
    }
    par.DefaultHeight = H;
    par.DefaultBase = A;
    par.DefaultWidth = W;
    // Adjust runs last, so it can override any size set above.
    if (Adjust) Adjust(par);
  }
  std::int32_t MeasureNumberLabel(TVoRTFDataBlock&, TParagraph&) override { return LabelWidth; }
  void InitParPadding(TVoRTFDataBlock&, TParagraph&) override {}
  TVoObjectExtent MeasureObject(TVoRTFDataBlock&, TParagraph&, std::int32_t, const TVoObjectMeasureArea&) override {
    return ObjectExtent;
  }
};

// Text area of each page in pixels, split into Columns columns with Gap pixels between them.
struct PageGeometry {
  std::int32_t X = 0, Y = 0, W = 100, H = 100;
  std::int32_t Columns = 1, Gap = 0;
};

class FakePage : public IVoFormatPage {
public:
  explicit FakePage(const PageGeometry& g) : G(g) {}
  PageGeometry G;
  std::vector<TVoVirtPageImageLineRef> Lines;
  std::vector<std::int32_t> Footnotes;  // heights
  TVoFormatPageState St;
  std::int32_t LastY = 0;

  std::int32_t GetFreeRectCount() const override { return G.Columns; }
  TVoVirtPagePrintRect GetFreeRect(std::int32_t nr) const override {
    TVoVirtPagePrintRect r;
    // The gaps come off before dividing, e.g. X 96, W 624, two columns, Gap 48: (624-48)/2 = 288,
    // and column 1 starts at 96+288+48 = 432. Integer division drops any remainder.
    const std::int32_t colW = (G.W - (G.Columns - 1) * G.Gap) / G.Columns;
    r.x = G.X + nr * (colW + G.Gap);
    r.Y = G.Y;
    r.w = colW;
    // Every footnote height inserted at the bottom shortens maxh for all columns alike, while
    // maxhmax keeps the full height.
    std::int32_t reserved = 0;
    for (std::int32_t h : Footnotes) reserved += h;
    r.maxh = G.H - reserved;
    r.maxhmax = G.H;
    return r;
  }
  std::int32_t AddLine(const TVoVirtPageImageLineRef& ref, std::int32_t rectnr) override {
    Lines.push_back(ref);
    // The returned index is the line's position in Lines; rectset_nr records which column it went
    // to.
    Lines.back().rectset_nr = static_cast<std::uint16_t>(rectnr);
    return static_cast<std::int32_t>(Lines.size()) - 1;
  }
  TVoVirtPageImageLineRef& LineRef(std::int32_t i) override { return Lines.at(static_cast<std::size_t>(i)); }
  std::int32_t LineCount() const override { return static_cast<std::int32_t>(Lines.size()); }
  void SetLineCount(std::int32_t n) override {
    // Only shrinks; a larger n is ignored, as with the image and footnote counts.
    if (n < LineCount()) Lines.resize(static_cast<std::size_t>(n));
  }
  struct Image {
    TVoTextObj* Obj;
    std::int32_t x, y, w, h;
  };
  std::vector<Image> Images;
  void AddImage(TVoTextObj& obj, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    Images.push_back({&obj, x, y, w, h});
  }
  std::int32_t GetImageRefCount() const override { return static_cast<std::int32_t>(Images.size()); }
  void SetImageRefCount(std::int32_t n) override {
    if (n < GetImageRefCount()) Images.resize(static_cast<std::size_t>(n));
  }
  // Text wraps on the right of every image that reaches into the band.
  TVoFreeSpace FindStartPos(std::int32_t, std::int32_t& x, std::int32_t, std::int32_t y, std::int32_t h,
                            std::int32_t&) override {
    TVoFreeSpace r = TVoFreeSpace::fsFree;
    for (const Image& im : Images)
      if (y < im.y + im.h && y + h > im.y && x < im.x + im.w) {
        // Example: an image spanning x 0 to 40 that overlaps the band moves x from 0 to 40 and
        // gives fsMovedStart.
        x = im.x + im.w;
        r = TVoFreeSpace::fsMovedStart;
      }
    return r;
  }
  void FindEndPos(std::int32_t&, std::int32_t, std::int32_t, std::int32_t) override {}
  // Only the height is kept; GetFreeRect subtracts the sum of these heights from every column.
  void InsertAtBottom(TVoRTFDataBlock&, TVoTextObj*, std::int32_t height) override { Footnotes.push_back(height); }
  std::int32_t BottomLineCount() const override { return static_cast<std::int32_t>(Footnotes.size()); }
  void SetBottomLineCount(std::int32_t n) override {
    if (n < BottomLineCount()) Footnotes.resize(static_cast<std::size_t>(n));
  }
  void SetLastPrintedYPos(std::int32_t y) override { LastY = y; }
  TVoFormatPageState& State() override { return St; }

  // Lines of text (not table, row or cell records).
  std::vector<const TVoVirtPageImageLineRef*> TextLines() const {
    std::vector<const TVoVirtPageImageLineRef*> out;
    for (const auto& l : Lines)
      if (!(l.lineflags & lf::IsTableOrCell)) out.push_back(&l);
    return out;
  }
};

class FakePageList : public IVoFormatPageList {
public:
  explicit FakePageList(const PageGeometry& g) : G(g) {}
  PageGeometry G;
  std::vector<std::unique_ptr<FakePage>> Pages;
  std::vector<std::int32_t> InitSections;

  FakePage& Page(std::int32_t i) { return *Pages.at(static_cast<std::size_t>(i)); }
  IVoFormatPage& GetPages(std::int32_t index) override {
    while (static_cast<std::int32_t>(Pages.size()) <= index) Pages.push_back(std::make_unique<FakePage>(G));
    return *Pages[static_cast<std::size_t>(index)];
  }
  std::int32_t GetPageCount() const override { return static_cast<std::int32_t>(Pages.size()); }
  void SetPageCount(std::int32_t n) override {
    if (n < GetPageCount()) Pages.resize(static_cast<std::size_t>(n));
  }
  void InitPage(std::int32_t index, std::int32_t sectionID) override {
    auto& p = static_cast<FakePage&>(GetPages(index));
    // Resets the page by assigning a new FakePage, which drops its lines, images and footnotes,
    // and logs the section id.
    p = FakePage(G);
    InitSections.push_back(sectionID);
  }
};

class FakePageSource : public IVoFormatPageSource {
public:
  explicit FakePageSource(const PageGeometry& g) : Body(g) {}
  FakePageList Body;
  std::map<const TVoRTFDataBlock*, std::unique_ptr<FakePageList>> Special;

  IVoFormatPageList& BodyPages(TVoRTFDataBlock&) override { return Body; }
  IVoFormatPageList& SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) override {
    PageGeometry g;
    g.W = widthPx;
    // A height of 1 << 20 px leaves the special pages practically unlimited room downward.
    g.H = 1 << 20;
    auto& slot = Special[&block];
    // Replaces any list made earlier for this block, which destroys that list's pages.
    slot = std::make_unique<FakePageList>(g);
    return *slot;
  }
};

}  // namespace folion::wp::fmttest
