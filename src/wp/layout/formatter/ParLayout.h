#pragma once
// The paragraph's layout settings in format pixels, read once before its lines are built:
// indents, paddings, spacing, alignment, the list label area and the wrap switches.

#include <cstdint>

namespace folion::wp {

class TParagraph;
struct TVoFormatContext;

enum TParAlign : std::int32_t { paralLeft = 0, paralCenter = 1, paralRight = 2, paralBlock = 3 };
enum TParVertAlign : std::int32_t { paralVertTop = 0, paralVertCenter = 1, paralVertBottom = 2 };

struct TVoParLayout {
  std::int32_t IndentLeft = 0, IndentRight = 0, IndentFirst = 0;
  std::int32_t PaddingL = 0, PaddingT = 0, PaddingR = 0, PaddingB = 0;
  std::int32_t SpaceBefore = 0, SpaceAfter = 0;
  std::int32_t LineHeightPercent = 100;  // 0: not set
  std::int32_t SpaceBetween = 0;         // > 0 at least, < 0 exactly
  std::int32_t Align = paralLeft;
  bool Numbered = false;
  std::int32_t NumberLabelWidth = 0;
  std::int32_t NumberArea = 0;           // from the label start to the first line's text
  std::int32_t MaxCharsPerLine = 0;      // 0: none
  bool NoWrap = false;
  bool Hyphenate = false;
  bool Hidden = false;
  bool InCell = false;
};

// Spacing in pixels of the vertical resolution, truncated: space before and after, the
// line-height percentage and the line spacing.
void AGetSpacing(const TParagraph& par, std::int32_t YResolution, std::int32_t& spacebefore, std::int32_t& spaceafter,
                 std::int32_t& lineheight_min, std::int32_t& lineheight_mult);

// Reads the paragraph's settings; measures the list label through the engine when numbered.
TVoParLayout PrepareParLayout(TParagraph& par, const TVoFormatContext& ctx, std::int32_t parmaxheight);

}  // namespace folion::wp
