#pragma once
// The records a laid-out page holds: placed lines, print rectangles, floating images and the
// frames of other blocks shown on the page. Layout writes them; painting, the cursor and the
// mouse only read them. All geometry is in format pixels of the page.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoTextObj;

// Bits of TVoVirtPageImageLineRef::lineflags.
namespace lf {
inline constexpr std::int32_t TableRecord = 0x3;       // a table or row record
inline constexpr std::int32_t CellRecord = 0x13;       // a cell record
inline constexpr std::int32_t IsTableOrCell = 0x2;     // never set on text lines
inline constexpr std::int32_t IsCell = 0x10;
inline constexpr std::int32_t lfFirstOnPage = 0x8000;
inline constexpr std::int32_t lfBeforePageBreak = 0x10000;
inline constexpr std::int32_t lfInactive = 0x40000;
inline constexpr std::int32_t lfHyphenEnd = 0x80000;
inline constexpr std::int32_t lfFixedRowHeight = 0x200000;
inline constexpr std::int32_t lfGridRow = 0x1800000;
}  // namespace lf

// One placed line (or table, row or cell record). Kept in natural alignment: the record is
// copied by value and never stored in files.
struct TVoVirtPageImageLineRef {
  TParagraph* Par = nullptr;       // paragraph, table, row or cell the line belongs to
  void* LineUserData = nullptr;    // the host's object, never owned
  std::int32_t lineflags = 0;
  std::int32_t txoff = 0;          // offset of the text start within the line
  std::int32_t x = 0, Y = 0, w = 0, h = 0;  // h includes space before and after
  std::uint16_t LineNr = 0;        // index into the paragraph's Lines
  std::uint16_t table_col = 0;
  std::uint16_t extrah = 0;        // extra height below the line
  std::uint16_t tybase = 0;        // baseline offset from Y
  std::uint16_t NextLineNr = 0;    // next record of the same flow on this page
  std::uint16_t column_set = 0;
  std::uint16_t rectset_nr = 0;    // print rectangle the line was placed in
};

// One print rectangle: the text area, a column or a label cell.
struct TVoVirtPagePrintRect {
  std::int32_t x = 0, Y = 0;
  std::int32_t w = 0, h = 0;       // h: height used, set when the rectangle is closed
  std::int32_t maxh = 0;           // height available
  std::int32_t maxhmax = 0;        // height before footnotes reduced it
  std::int32_t LineCount = 0;
  std::int32_t IsColumn = 0;       // 0, or the one-based column number
  std::int32_t columnflags = 0;
  std::int32_t Flags = 0;          // bit 0: raised to the page's lowest used position before use
  std::int32_t Options = 0;
};

enum class TVoVirtPageImageMode : std::uint8_t {
  voImageUnderPage,
  voImgLeftWrap,
  voImgRightWrap,
  voOnlyPositionFrame,
  voImgNoWrap,
  voAlreadyMoved,
  voImagePositionedAsChar,
};
using TVoVirtPageImageModes = VoSet<TVoVirtPageImageMode>;

// A floating object registered on the page.
struct TVoVirtPageImage {
  std::int32_t FOffset = 0;
  std::int32_t screenx = 0, screeny = 0;  // where it was last painted on screen
  std::int32_t x = 0, w = 0, y = 0, h = 0;
  std::int32_t AnchorPage = 0, AnchorX = 0, AnchorY = 0;
  TVoTextObj* textobj = nullptr;
  TVoVirtPageImageModes Mode;
};

// A block (header, footer, footnote, text box) shown on the page.
struct TVoVirtPageRTFDataFrame_Record {
  TVoRTFDataBlock* RTFData = nullptr;
  std::uint16_t Flags = 0;         // 0x8000 on the first footnote: draw the separator line
  std::int32_t x = 0, w = 0, h = 0, Y = 0;
  std::uint16_t zorder = 0;        // footnotes 1000
  std::uint16_t SelectedPage = 0;  // page of the block's own list shown here
  TVoTextObj* txtobj = nullptr;    // the anchoring object of footnotes and text boxes
};

// The page keeps its frames as plain records.
using TVoVirtPageRTFDataFrame = TVoVirtPageRTFDataFrame_Record;

inline constexpr std::uint16_t FrameFlagSeparator = 0x8000;

}  // namespace folion::wp
