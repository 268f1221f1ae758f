#pragma once
// Breaks a paragraph into lines one at a time: finds where a line ends (spaces, punctuation,
// hyphenation points, tabs, line feeds, long words split by characters), writes the xoff
// advances of its characters (tab gaps, alignment shift, justified spaces) and computes the
// line's height and ascent after line spacing. It places nothing: the flow decides where the
// line goes and asks again when a new page gives it another width.

#include "wp/layout/FormatEngine.h"
#include "wp/layout/formatter/ParLayout.h"
#include "wp/model/attributes/AttrTypes.h"

#include <cstdint>
#include <vector>

namespace folion::wp {

class TParagraph;
class TVoTextObj;
struct TVoFormatContext;

// Objects placed relative to the page or the paragraph: the page holds them, not the line.
bool IsFloatingObject(const TVoTextObj& obj);

// Where one line may go, in page pixels.
struct TVoLineArea {
  std::int32_t AreaLeft = 0, AreaRight = 0;  // the area the text flows in; tab stops count from AreaLeft
  std::int32_t LineStart = 0;                // where the line's text starts
  std::int32_t RightLimit = 0;               // where it must end
  std::int32_t IndentLeftX = 0;              // the left indent (a hanging indent's first tab goes there)
  std::int32_t MaxObjectHeight = 0;          // taller inline objects are scaled down (0: no limit)
  bool FirstLine = false;
  TVoObjectMeasureArea Measure;
};

struct TVoBuiltLine {
  std::int32_t CharStart = 0, CharPLen = 0;
  std::int32_t Height = 0, Base = 0;  // natural, before line spacing
  std::int32_t TextWidth = 0;         // without trailing blanks; with a drawn hyphen
  bool HyphenEnd = false;
  bool EndsWithLF = false;
  bool IsLast = false;                // no text follows in the paragraph
  std::vector<TVoTextObj*> Footnotes; // footnote references on the line
  bool ImageShrunk = false;
};

class TVoLineBuilder {
public:
  TVoLineBuilder(TParagraph& par, const TVoParLayout& lay, const TVoFormatContext& ctx);
  TVoBuiltLine Build(std::int32_t start, const TVoLineArea& area);

  // Line spacing and baseline rules: natural height h and ascent base in, line height and
  // ascent out (16-bit values). firstInCell keeps the ascent of a cell's first line.
  static void ApplyLineSpacing(const TVoParLayout& lay, std::int32_t parmaxheight, bool firstInCell,
                               std::int32_t& h, std::int32_t& base);

private:
  struct Candidate {
    std::int32_t End = -1;  // exclusive
    std::int32_t X = 0, H = 0, B = 0;
    bool Hyphen = false;
  };
  std::int32_t width(std::int32_t i, const TVoLineArea& area, TVoBuiltLine& line);
  bool isPunctuationBreak(std::int32_t i) const;
  std::int32_t tabStop(std::int32_t x, const TVoLineArea& area, bool firstTabOfFirstLine, TTabKind& kind,
                       bool& endsLine) const;
  bool tryHyphenateWord(std::int32_t wordStart, std::int32_t candX, const TVoLineArea& area, std::int32_t& end);
  // Writes xoff for [start, end) and returns the width of the counted text.
  std::int32_t place(std::int32_t start, std::int32_t end, const TVoLineArea& area, std::int32_t& lastTabEnd);
  void align(TVoBuiltLine& line, const TVoLineArea& area, std::int32_t lastTabEnd);

  TParagraph& par_;
  const TVoParLayout& lay_;
  const TVoFormatContext& ctx_;
};

}  // namespace folion::wp
