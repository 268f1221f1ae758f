/*
 * Tests fill FakePagesEngine::pages with FakePage records, built with lineAt and frameAt and keyed
 * by each block's address, then run the page painter against it. LogPainter turns every paint call
 * into one text entry, so a test checks the order and placement of calls by comparing the log
 * vector. The engine serves every page with the same fixed geometry, so expected coordinates
 * depend only on the records and the context offsets.
 */
#pragma once
// A painter engine over pages made in the test (records only, no layout) and a line painter
// that logs what it is asked to paint, for tests of the page painter's stages.

#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/render/paint/EnginePaint.h"

#include <map>
#include <string>
#include <vector>

namespace folion::wp::painttest {

// Turns a block's kind into the word used in LogPainter entries; any kind other than the four
// listed logs as "other".
inline std::string kindName(const TVoRTFDataBlock& b) {
  switch (b.Kind()) {
    case TVoPagePropertyKind::voIsBody: return "body";
    case TVoPagePropertyKind::voIsHeader: return "header";
    case TVoPagePropertyKind::voIsFooter: return "footer";
    case TVoPagePropertyKind::voIsFootnote: return "footnote";
    default: return "other";
  }
}

// One page of a block with records owned here (the view spans them).
struct FakePage {
  std::vector<TVoVirtPageImageLineRef> lines;
  std::vector<TVoVirtPagePrintRect> rects;
  std::vector<TVoVirtPageImage> images;
  std::vector<TVoVirtPageRTFDataFrame_Record> frames;
  // The geometry is fixed at 15 twips per pixel: 816 px is 12240 twips, 1056 px is 15840, and each
  // 96 px margin is 1440 twips. The FakePage must outlive the view it returns.
  TVoPaintPageView view() const {
    TVoPaintPageView v;
    v.Width = 816;
    v.Height = 1056;
    v.WidthTw = 12240;
    v.HeightTw = 15840;
    v.MarginLeft = v.MarginTop = v.MarginRight = v.MarginBottom = 96;
    v.MarginLeftTw = v.MarginTopTw = v.MarginRightTw = v.MarginBottomTw = 1440;
    v.LastPrintedYPos = 400;
    v.Lines = lines;
    v.PrintRects = rects;
    v.Images = images;
    v.Frames = frames;
    return v;
  }
};

class FakePagesEngine : public TVoRTFEnginePaint {
public:
  std::map<const TVoRTFDataBlock*, std::vector<FakePage>> pages;

  // Returns an empty optional for a block that was never registered or an index outside 0..size-1.
  // Owner and PageIndex are filled in here because a FakePage does not know its block. Lookup is
  // by address, so the registered block must not move.
  std::optional<TVoPaintPageView> BlockPageView(TVoRTFDataBlock& block, std::int32_t index) override {
    auto it = pages.find(&block);
    if (it == pages.end() || index < 0 || index >= static_cast<std::int32_t>(it->second.size())) return {};
    TVoPaintPageView v = it->second[static_cast<std::size_t>(index)].view();
    v.Owner = &block;
    v.PageIndex = index;
    return v;
  }
  // An unregistered block has zero pages, which matches BlockPageView returning nothing for every
  // index.
  std::int32_t BlockPageCount(TVoRTFDataBlock& block) override {
    auto it = pages.find(&block);
    return it == pages.end() ? 0 : static_cast<std::int32_t>(it->second.size());
  }
};

class LogPainter final : public IVoPageLinePainter {
public:
  std::vector<std::string> log;
  void PaintLine(const TVoLinePaintContext& c, const TVoVirtPageImageLineRef& l) override {
    // For example, lineAt(10, 20) painted in a body block with OffsetX 5 and OffsetY 7 logs "line
    // body 15,27", plus " gray" when the context asks for gray.
    log.push_back("line " + kindName(c.Block) + at(c, l) + (c.Gray ? " gray" : ""));
  }
  void PaintCellBackground(const TVoLinePaintContext& c, const TVoVirtPageImageLineRef& l) override {
    log.push_back("cellbg " + kindName(c.Block) + at(c, l));
  }
  void PaintCellBorders(const TVoLinePaintContext& c, const TVoVirtPageImageLineRef& l) override {
    log.push_back("cellborders " + kindName(c.Block) + at(c, l));
  }
  // Unlike line entries, the position is logged exactly as passed, with no context offset added.
  void PaintImage(const TVoLinePaintContext&, const TVoVirtPageImage& img, std::int32_t x, std::int32_t y) override {
    log.push_back("image " + std::to_string(x) + "," + std::to_string(y) + " w=" + std::to_string(img.w));
  }
  void EndPage(const TVoLinePaintContext&) override { log.push_back("endpage"); }

private:
  // Adds the context offsets to the line's own position, so the log shows where the line lands on
  // the page.
  static std::string at(const TVoLinePaintContext& c, const TVoVirtPageImageLineRef& l) {
    return " " + std::to_string(l.x + c.OffsetX) + "," + std::to_string(l.Y + c.OffsetY);
  }
};

// Every line is 100 by 20; only position and flags vary.
inline TVoVirtPageImageLineRef lineAt(std::int32_t x, std::int32_t y, std::int32_t flags = 0) {
  TVoVirtPageImageLineRef l;
  l.x = x;
  l.Y = y;
  l.w = 100;
  l.h = 20;
  l.lineflags = flags;
  return l;
}

// The frame stores a pointer to b, so b must outlive the frame and any page holding it; the size
// is fixed at 624 by 40.
inline TVoVirtPageRTFDataFrame_Record frameAt(TVoRTFDataBlock& b, std::int32_t x, std::int32_t y, std::uint16_t zorder = 0,
                                              std::uint16_t flags = 0) {
  TVoVirtPageRTFDataFrame_Record f;
  f.RTFData = &b;
  f.x = x;
  f.Y = y;
  f.w = 624;
  f.h = 40;
  f.zorder = zorder;
  f.Flags = flags;
  return f;
}

}  // namespace folion::wp::painttest
