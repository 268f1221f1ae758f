// Floating images on a page and how text flows around them.

#include "wp/layout/pages/VirtPage.h"

#include "wp/model/textobjects/TextObj.h"

#include <algorithm>
#include <limits>

namespace folion::wp {

namespace {

// Only wrapping and no-wrap images push text aside. Any other mode leaves the flow alone.
bool affectsFlow(const TVoVirtPageImage& img) {
  return img.Mode.contains(TVoVirtPageImageMode::voImgLeftWrap) ||
         img.Mode.contains(TVoVirtPageImageMode::voImgRightWrap) ||
         img.Mode.contains(TVoVirtPageImageMode::voImgNoWrap);
}

// Ranges are half-open: an image at y 100 with h 50 does not overlap a band starting at 150.
bool overlapsBand(const TVoVirtPageImage& img, std::int32_t y, std::int32_t h) {
  return img.y < y + h && img.y + img.h > y;
}

}  // namespace

// Negative sizes become 0, and the image is anchored to this page's number. Returns the new index.
std::int32_t TVoVirtPage::AddImage(TVoTextObj* textobj, std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h, TVoVirtPageImageModes mode) {
  TVoVirtPageImage img;
  img.textobj = textobj;
  img.x = x;
  img.y = y;
  img.w = std::max(0, w);
  img.h = std::max(0, h);
  img.AnchorPage = FRTFPageNr;
  img.Mode = mode;
  FImageRefs.push_back(img);
  return GetImageRefCount() - 1;
}

std::int32_t TVoVirtPage::AddImage(TVoTextObj* textobj, std::int32_t x, std::int32_t y, std::int32_t xoff,
                                   std::int32_t w, std::int32_t h, TVoVirtPageImageModes mode, std::int32_t anchorX,
                                   std::int32_t anchorY) {
  // The stored x already includes xoff; FOffset keeps xoff on its own.
  const std::int32_t i = AddImage(textobj, x + xoff, y, w, h, mode);
  FImageRefs.back().FOffset = xoff;
  FImageRefs.back().AnchorX = anchorX;
  FImageRefs.back().AnchorY = anchorY;
  return i;
}

// Clears the wrap and under-page bits, then sets them from the text object. Objects that are not
// TVoTextObjEx get none, so they leave the flow alone. Under-text wins over any wrap.
TVoVirtPageImageModes TVoVirtPage::TXTObjImageMode(const TVoTextObj& textobj, const TVoVirtPageImage& imageobj) const {
  using M = TVoVirtPageImageMode;
  TVoVirtPageImageModes modes = imageobj.Mode;
  modes.exclude(M::voImgLeftWrap);
  modes.exclude(M::voImgRightWrap);
  modes.exclude(M::voImgNoWrap);
  modes.exclude(M::voImageUnderPage);
  const auto* obj = dynamic_cast<const TVoTextObjEx*>(&textobj);
  if (!obj) return modes;
  if (obj->Mode() & modeMask(voobjObjectUnderText)) {
    modes.include(M::voImageUnderPage);
    return modes;
  }
  switch (obj->Wrap()) {
    case TTextObjWrap::vowrLeft: modes.include(M::voImgLeftWrap); break;
    case TTextObjWrap::vowrRight: modes.include(M::voImgRightWrap); break;
    case TTextObjWrap::vowrNone:
    case TTextObjWrap::vowrUseWholeLine: modes.include(M::voImgNoWrap); break;
    // Example: text area 50..550 and an image at x 100 with w 200 leave 50 on the left and 250 on
    // the right, so text wraps right; a tie also goes right.
    default: {
      // Automatic and both sides: text takes the wider side of the text area.
      const std::int32_t leftRoom = imageobj.x - FMarginLeft;
      const std::int32_t rightRoom = (FWidth - FMarginRight) - (imageobj.x + imageobj.w);
      modes.include(rightRoom >= leftRoom ? M::voImgRightWrap : M::voImgLeftWrap);
      break;
    }
  }
  return modes;
}

// Only the first image of the object moves. voAlreadyMoved marks it; returns false if the object
// has none.
bool TVoVirtPage::MoveImage(const TVoTextObj* textobj, std::int32_t x, std::int32_t y) {
  const std::int32_t i = FindImage(textobj);
  if (i < 0) return false;
  auto& img = FImageRefs[static_cast<std::size_t>(i)];
  img.x = x;
  img.y = y;
  img.Mode.include(TVoVirtPageImageMode::voAlreadyMoved);
  return true;
}

std::int32_t TVoVirtPage::FindImage(const TVoTextObj* textobj) const {
  for (std::size_t i = 0; i < FImageRefs.size(); ++i)
    if (FImageRefs[i].textobj == textobj) return static_cast<std::int32_t>(i);
  return -1;
}

void TVoVirtPage::DeleteImageRefs(const TVoTextObj* textobj) {
  // Removes every image of the object, not only the first.
  std::erase_if(FImageRefs, [&](const TVoVirtPageImage& img) { return img.textobj == textobj; });
}

const TVoVirtPageImage* TVoVirtPage::GetImageRef(std::int32_t index) const {
  if (index < 0 || index >= GetImageRefCount()) return nullptr;
  return &FImageRefs[static_cast<std::size_t>(index)];
}

void TVoVirtPage::SetImageRefCount(std::int32_t n) {
  // Only shrinks; counts out of range are ignored.
  if (n >= 0 && n < GetImageRefCount()) FImageRefs.resize(static_cast<std::size_t>(n));
}

// Moves the start x right past images in the band until w fits before x1. A no-wrap image, or an
// image with too little room after it, gives voNoSpaceAtAll and sets nospaceuntil just below the
// lowest such image.
TVoFindPosResult TVoVirtPage::FindStartPos(std::int32_t minx, std::int32_t& x, std::int32_t x1, std::int32_t y,
                                           std::int32_t w, std::int32_t h, std::int32_t& nospaceuntil) const {
  const std::int32_t gap = ImageGap();
  TVoFindPosResult result = voNoChange;
  std::int32_t start = x;
  std::int32_t blockedUntil = std::numeric_limits<std::int32_t>::min();
  // Moving past one image can bring the line onto the next one: repeat until nothing moves.
  for (std::size_t round = 0; round <= FImageRefs.size(); ++round) {
    bool moved = false;
    for (const auto& img : FImageRefs) {
      if (!affectsFlow(img) || !overlapsBand(img, y, h)) continue;
      // Images that end left of minx are ignored.
      if (img.x + img.w < minx) continue;
      if (result == voNoChange) result = voFoundY;
      if (img.Mode.contains(TVoVirtPageImageMode::voImgNoWrap)) {
        blockedUntil = std::max(blockedUntil, img.y + img.h + 1);
        continue;
      }
      if (img.x >= start + w) continue;
      const std::int32_t edge = img.x + img.w + gap;
      if (edge <= start) continue;
      // The line moves past the image only if w still fits between the image's edge plus gap and
      // x1.
      if (x1 - edge >= w) {
        start = edge;
        moved = true;
        result = voFoundXY;
      } else {
        blockedUntil = std::max(blockedUntil, img.y + img.h + 1);
      }
    }
    // The first block stops the search; further moves cannot clear a band that is blocked.
    if (!moved || blockedUntil != std::numeric_limits<std::int32_t>::min()) break;
  }
  if (blockedUntil != std::numeric_limits<std::int32_t>::min()) {
    nospaceuntil = blockedUntil;
    return voNoSpaceAtAll;
  }
  x = start;
  return result;
}

// Pulls x1 left to one gap before the nearest image that starts strictly between x and x1. No-wrap
// images only set voFoundY here.
TVoFindPosResult TVoVirtPage::FindEndPos(std::int32_t x, std::int32_t& x1, std::int32_t y, std::int32_t h) const {
  const std::int32_t gap = ImageGap();
  TVoFindPosResult result = voNoChange;
  std::int32_t end = x1;
  for (const auto& img : FImageRefs) {
    if (!affectsFlow(img) || !overlapsBand(img, y, h)) continue;
    if (result == voNoChange) result = voFoundY;
    if (img.Mode.contains(TVoVirtPageImageMode::voImgNoWrap)) continue;
    if (img.x > x && img.x < x1 && img.x - gap < end) {
      end = img.x - gap;
      result = voFoundXY;
    }
  }
  x1 = end;
  return result;
}

}  // namespace folion::wp
