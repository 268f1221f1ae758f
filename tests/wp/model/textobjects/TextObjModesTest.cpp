/*
 * Tests conversion between the in-memory sets of mode, frame and render-mode bits and the integers
 * written to files. Each persistent mode bit must map to its fixed value and come back unchanged.
 * Runtime-only mode bits must write as zero and must lie outside the persistent mask. The frame
 * and render conversions keep only part of a set, and the last test pins down which part.
 */
#include "wp/model/textobjects/TextObjModes.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

TEST(TextObjModes, EachPersistentBitHasItsFileValueAndComesBack) {
  struct Case {
    TVoTextObjModeBit bit;
    std::int32_t value;
  };
  const Case cases[] = {
      {voobjUsedPairwise, 0x1},        {voobjDrawAsRect, 0x20},          {voobjDrawAsText, 0x40},
      {voobjIsOpening, 0x2},           {voobjIsClosing, 0x4},            {voobjRelativeToParagraph, 0x8},
      {voobjRelativeToPage, 0x10},     {voobjWithinEditable, 0x80},      {voobjWithinProtected, 0x100},
      {voobjPositionAtRight, 0x200},   {voobjPositionAtCenter, 0x400},   {voobjPositionInMargin, 0x1000},
      {voobjLockedPos, 0x2000},        {voobjCreateAutoName, 0x800},     {voobjSizingDisabled, 0x4000},
      {voobjSizingAspectRatio, 0x8000}, {voobjObjectUnderText, 0x10000}, {voobjDisableAutoSize, 0x20000},
      {voobjUseForMailmerge, 0x40000}, {voobjForceNewLineAtObj, 0x80000},
  };
  // Each bit is checked in both directions, so a wrong entry in either mapping shows up, and the
  // trace names the bit that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bit));
    EXPECT_EQ(ModeToInt(modeMask(c.bit)), c.value);
    EXPECT_EQ(IntToMode(c.value), modeMask(c.bit));
  }
  // Bits combine by OR: 0x1 | 0x2 = 3, and reading 3 restores both bits.
  EXPECT_EQ(ModeToInt(modeMask(voobjUsedPairwise) | modeMask(voobjIsOpening)), 3);
  EXPECT_EQ(IntToMode(3), modeMask(voobjUsedPairwise) | modeMask(voobjIsOpening));
}

TEST(TextObjModes, RuntimeBitsAreNotPersistent) {
  // These bits live only in memory: writing any of them gives 0 and none is in the persistent
  // mask. Writing a full mask and reading it back gives exactly the persistent mask.
  for (TVoTextObjModeBit b : {voobjImageNotLoaded, voobjReadSourceFromEmbeddedText, voobjSizeToContents,
                              voobjPosHRelativeToPChar, voobjIsUsed, voobjIsSelected, voobjUseFixedWidthAndPaintObj,
                              voobjLockEmbeddedText, voobjPosHRelativeToLeftMargin, voobjPosVRelativeToTopMargin}) {
    EXPECT_EQ(ModeToInt(modeMask(b)), 0) << static_cast<int>(b);
    EXPECT_EQ(persistentModeMask() & modeMask(b), 0u);
  }
  // Every persistent value maps back to exactly one bit.
  EXPECT_EQ(IntToMode(ModeToInt(0xFFFFFFFFu)), persistentModeMask());
}

TEST(TextObjModes, FrameKeepsLowFourBitsRenderKeepsFirstRotation) {
  using F = TVoTextObjFrame;
  // The three frame flags write as 9, and reading 2 gives the 1pt frame alone.
  EXPECT_EQ(FrameToInt(frameMask(F::voframeFine) | frameMask(F::voframeShadow) | frameMask(F::voframeCrossedOut)), 9);
  EXPECT_EQ(IntToFrame(2), frameMask(F::voframe1pt));
  using R = TVoTextObjTextRenderMode;
  // With rotations 180 and 270 both set, only 180 is written. 180 contributes 1 and
  // print-as-bitmap contributes 4, so reading 1|4 gives back 180 and print-as-bitmap.
  const auto both = renderMask(R::voTextRotate180) | renderMask(R::voTextRotate270) | renderMask(R::voPrintAsBitmap);
  EXPECT_EQ(RenderModeToInt(both), 1 | 4);
  EXPECT_EQ(IntToRenderMode(RenderModeToInt(both)), renderMask(R::voTextRotate180) | renderMask(R::voPrintAsBitmap));
  // Reading 2|8|0x10 yields only rotate 90 and D2D text printing.
  EXPECT_EQ(IntToRenderMode(2 | 8 | 0x10), renderMask(R::voTextRotate90) | renderMask(R::voPrintTextUsingD2D));
}

}  // namespace
}  // namespace folion::wp
