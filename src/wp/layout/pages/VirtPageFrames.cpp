// Frames of other blocks on a page: headers, footers, footnotes and text boxes.

#include "wp/layout/pages/VirtPage.h"

#include "wp/layout/pages/BlockLayout.h"
#include "wp/model/document/DataBlock.h"

#include <algorithm>

namespace folion::wp {

// Wraps a bare block in an otherwise default record and returns its index.
std::int32_t TVoVirtPage::AddRTFData(TVoRTFDataBlock* RTFData) {
  TVoVirtPageRTFDataFrame_Record rec;
  rec.RTFData = RTFData;
  return AddRTFData(rec);
}

// Records are appended, so the indexes of earlier frames, including those in _BottomLines, stay
// valid.
std::int32_t TVoVirtPage::AddRTFData(const TVoVirtPageRTFDataFrame_Record& RTFFrame) {
  fRTFDataRefLinks.push_back(RTFFrame);
  return RTFDataCount() - 1;
}

const TVoVirtPageRTFDataFrame_Record* TVoVirtPage::GetRTFData(std::int32_t index) const {
  if (index < 0 || index >= RTFDataCount()) return nullptr;
  return &fRTFDataRefLinks[static_cast<std::size_t>(index)];
}

TVoVirtPageRTFDataFrame_Record* TVoVirtPage::GetRTFDataMutable(std::int32_t index) {
  if (index < 0 || index >= RTFDataCount()) return nullptr;
  return &fRTFDataRefLinks[static_cast<std::size_t>(index)];
}

// Returns the first frame showing this block, or -1 if there is none.
std::int32_t TVoVirtPage::FindRTFData(const TVoRTFDataBlock* RTFData) const {
  for (std::int32_t i = 0; i < RTFDataCount(); ++i)
    if (fRTFDataRefLinks[static_cast<std::size_t>(i)].RTFData == RTFData) return i;
  return -1;
}

// Hit test on half-open boxes: the highest zorder wins, and the >= lets a later frame beat an
// earlier one of equal zorder.
std::int32_t TVoVirtPage::FindRTFDataXY(std::int32_t x, std::int32_t y) const {
  std::int32_t best = -1;
  std::int32_t bestZ = -1;
  for (std::int32_t i = 0; i < RTFDataCount(); ++i) {
    const auto& f = fRTFDataRefLinks[static_cast<std::size_t>(i)];
    if (x < f.x || x >= f.x + f.w || y < f.Y || y >= f.Y + f.h) continue;
    // Later frames lie on top of earlier ones of the same z-order.
    if (f.zorder >= bestZ) {
      best = i;
      bestZ = f.zorder;
    }
  }
  return best;
}

// Compacts the frame list in order. newIndex maps old indexes to new ones so _BottomLines can be
// renumbered. Bottom entries whose frame was dropped vanish, and only then are the room and the
// stacking redone.
void TVoVirtPage::RemoveFrames(const std::function<bool(const TVoVirtPageRTFDataFrame_Record&)>& drop) {
  std::vector<std::int32_t> newIndex(fRTFDataRefLinks.size(), -1);
  std::vector<TVoVirtPageRTFDataFrame_Record> kept;
  for (std::size_t i = 0; i < fRTFDataRefLinks.size(); ++i) {
    if (drop(fRTFDataRefLinks[i])) continue;
    newIndex[i] = static_cast<std::int32_t>(kept.size());
    kept.push_back(fRTFDataRefLinks[i]);
  }
  // If nothing is dropped, the list and the bottom indexes stay untouched.
  if (kept.size() == fRTFDataRefLinks.size()) return;
  fRTFDataRefLinks = std::move(kept);
  std::vector<std::int32_t> bottom;
  for (std::int32_t i : _BottomLines)
    if (i >= 0 && static_cast<std::size_t>(i) < newIndex.size() && newIndex[static_cast<std::size_t>(i)] >= 0)
      bottom.push_back(newIndex[static_cast<std::size_t>(i)]);
  const bool bottomChanged = bottom.size() != _BottomLines.size();
  _BottomLines = std::move(bottom);
  if (bottomChanged) {
    ReserveFootnoteRoom();
    RestackBottom();
  }
}

void TVoVirtPage::RemoveRTFDataLink(const TVoTextObj* RefToText) {
  // A null text object removes nothing.
  if (!RefToText) return;
  RemoveFrames([&](const TVoVirtPageRTFDataFrame_Record& f) { return f.txtobj == RefToText; });
}

void TVoVirtPage::RemoveRTFData(const TVoRTFDataBlock* RTFData) {
  RemoveFrames([&](const TVoVirtPageRTFDataFrame_Record& f) { return f.RTFData == RTFData; });
}

void TVoVirtPage::ClearRTFData(TVoPagePropertyKinds Kinds) {
  // An empty kind set clears every frame. Otherwise frames without a block are kept.
  if (Kinds.empty()) {
    ClearAllRTFData();
    return;
  }
  RemoveFrames([&](const TVoVirtPageRTFDataFrame_Record& f) { return f.RTFData && Kinds.contains(f.RTFData->Kind()); });
}

void TVoVirtPage::ClearAllRTFData() {
  const bool hadBottom = !_BottomLines.empty();
  fRTFDataRefLinks.clear();
  _BottomLines.clear();
  // maxh is restored from maxhmax only if footnote room had been reserved.
  if (hadBottom) ReserveFootnoteRoom();
}

// Resets DataRef for a footnote block and measures its height, either by formatting it or from the
// block's own pages. Takes that height from every rectangle's room and places the frame just below
// the first rectangle's reduced room.
std::int32_t TVoVirtPage::CalculateFootnoteDataRef(TVoVirtPageRTFDataFrame_Record& DataRef,
                                                   TVoRTFDataBlock& rtfdataobj, TVoTextObj* aTextObject,
                                                   const TVoReformatSpecial& reformat, std::int32_t selectedPage) {
  DataRef = TVoVirtPageRTFDataFrame_Record{};
  DataRef.RTFData = &rtfdataobj;
  DataRef.txtobj = aTextObject;
  DataRef.SelectedPage = static_cast<std::uint16_t>(std::clamp(selectedPage, 0, 0xFFFF));
  DataRef.zorder = 1000;
  // The page margins are already mirrored on alternate pages by page set-up.
  DataRef.x = FMarginLeft;
  DataRef.w = std::max(0, TextWidth());

  std::int32_t h = 0;
  // The page needs at least one free rectangle here; the first one gives the threshold and the
  // frame's Y.
  TVoVirtPagePrintRect* first = GetFreeRect(0);
  // Page 0 is formatted in the page text area in twips. A result under a quarter of the first
  // rectangle's room, e.g. under 200 when maxh is 800, is formatted again with
  // IgnoreTopOffsetFirstPage.
  if (selectedPage == 0 && reformat) {
    TVoSpecialReformatParams p;
    p.XPixelsPerInch = FXPixelsPerInch;
    p.YPixelsPerInch = FYPixelsPerInch;
    p.WidthTW = std::max(0, FPageWidth - FPageMarginLeft - FPageMarginRight);
    p.HeightTW = std::max(0, FPageHeight - FPageMarginTop - FPageMarginBottom);
    h = reformat(rtfdataobj, p);
    if (h < first->maxh / 4) {
      p.IgnoreTopOffsetFirstPage = true;
      h = reformat(rtfdataobj, p);
    }
  } else if (TVoVirtPageList* pages = FindPagesOf(rtfdataobj)) {
    if (TVoVirtPage* part = pages->Page(selectedPage)) h = part->TextHeight();
  }
  h = std::max(0, h);
  DataRef.h = h;

  // The separator gap is added only for the page's first footnote. maxh is cut directly here; the
  // later ReserveFootnoteRoom recomputes it from maxhmax.
  const std::int32_t reserve = h + (_BottomLines.empty() ? FYPixelsPerInch / 30 : 0);
  for (auto& r : FFreePageRects) r.maxh = std::max(0, r.maxh - reserve);
  DataRef.Y = first->Y + first->maxh;
  return h;
}

// Replaces a frame with the same text object and block, or appends a new one, and lists it at the
// bottom only once.
std::int32_t TVoVirtPage::InsertAtBottom(const TVoVirtPageRTFDataFrame_Record& rtfDataRec) {
  std::int32_t index = -1;
  if (rtfDataRec.txtobj) {
    for (std::int32_t i = 0; i < RTFDataCount(); ++i) {
      const auto& f = fRTFDataRefLinks[static_cast<std::size_t>(i)];
      if (f.txtobj == rtfDataRec.txtobj && f.RTFData == rtfDataRec.RTFData) {
        index = i;
        break;
      }
    }
  }
  if (index >= 0) {
    fRTFDataRefLinks[static_cast<std::size_t>(index)] = rtfDataRec;
  } else {
    index = AddRTFData(rtfDataRec);
  }
  if (std::find(_BottomLines.begin(), _BottomLines.end(), index) == _BottomLines.end()) _BottomLines.push_back(index);
  // The rectangles follow the bottom list, also for a frame whose room was not reserved first.
  ReserveFootnoteRoom();
  RestackBottom();
  return index;
}

// Stacks the bottom frames in list order so the last one ends at the bottom margin. Only the first
// carries the separator flag.
void TVoVirtPage::RestackBottom() {
  std::int32_t total = 0;
  for (std::int32_t i : _BottomLines)
    if (const auto* f = GetRTFData(i)) total += f->h;
  std::int32_t y = (FHeight - FMarginBottom) - total;
  bool first = true;
  for (std::int32_t i : _BottomLines) {
    auto* f = GetRTFDataMutable(i);
    if (!f) continue;
    f->Y = y;
    y += f->h;
    if (first) f->Flags |= FrameFlagSeparator;
    else f->Flags &= static_cast<std::uint16_t>(~FrameFlagSeparator);
    first = false;
  }
}

// maxh is always derived from maxhmax, so repeated calls never subtract the reserve twice.
void TVoVirtPage::ReserveFootnoteRoom() {
  std::int32_t reserve = 0;
  for (std::int32_t i : _BottomLines)
    if (const auto* f = GetRTFData(i)) reserve += f->h;
  if (!_BottomLines.empty()) reserve += FYPixelsPerInch / 30;
  for (auto& r : FFreePageRects) r.maxh = std::max(0, r.maxhmax - reserve);
}

// Keeps the first n bottom frames and removes the rest from the frame list. A count at or above
// the current one changes nothing.
void TVoVirtPage::SetBottomLineCount(std::int32_t n) {
  n = std::max(0, n);
  if (n >= GetBottomLineCount()) return;
  std::vector<std::int32_t> dropped(_BottomLines.begin() + n, _BottomLines.end());
  // Dropped frames are matched by address, taken before RemoveFrames replaces the list.
  std::vector<const TVoVirtPageRTFDataFrame_Record*> victims;
  for (std::int32_t i : dropped)
    if (const auto* f = GetRTFData(i)) victims.push_back(f);
  _BottomLines.resize(static_cast<std::size_t>(n));
  RemoveFrames([&](const TVoVirtPageRTFDataFrame_Record& f) {
    return std::find(victims.begin(), victims.end(), &f) != victims.end();
  });
  // RemoveFrames sees the bottom list already shortened and so skips this step; it is done here.
  ReserveFootnoteRoom();
  RestackBottom();
}

}  // namespace folion::wp
