#pragma once
// Layout results that a paragraph owns but only the formatter writes. The paragraph creates
// them, moves character records with their text and zeroes the width of new characters.

#include <cstdint>
#include <vector>

namespace folion::wp {

// Measurement of one character, in format pixels.
struct TVoCharPos {
  std::uint16_t Height = 0;
  std::uint16_t Width = 0;
  std::uint16_t BASE = 0;
  std::uint16_t xoff = 0;  // distance from the previous character's start on the line
};

// One formatted line of a paragraph.
struct TLine {
  std::int32_t CharStart = 0;
  std::int32_t CharPLen = 0;
  std::int32_t RectWidth = 0;
  std::int32_t PartXoff = 0;
  std::int32_t PageNum = 0;
  std::uint16_t Height = 0;
  std::uint16_t BASE = 0;
  std::uint16_t PageLineNr = 0;  // 1-based record on the page; 0 while not placed
};

// Column measurement of a table.
struct TVoTableFrame {
  std::int32_t FNumCols = 0;
  std::int32_t FNumRows = 0;
  std::vector<std::int32_t> FMinWidths;
  std::vector<std::int32_t> FMaxWidths;
  std::vector<std::int32_t> FPercents;
  std::vector<std::int32_t> FMultis;
  bool Width = false;
  bool Height = false;
};

}  // namespace folion::wp
