/*
 * Builds one line of a paragraph at a time into the paragraph's CharPos array. Build walks
 * characters from a start index, measuring each through width (objects are measured by the
 * engine), and remembers the last break candidate: a space, a punctuation break or a hyphen point.
 * It stops at the first character past the right limit, then place writes each character's xoff
 * and resolves tabs, and align shifts or justifies the result. width, place and align all write
 * into the same CharPos entries, so they must run in that order for one line. ApplyLineSpacing
 * works apart from the walk and turns a built line's natural height and base into spaced ones.
 */
#include "wp/layout/formatter/LineBuilder.h"

#include "wp/layout/formatter/FormatContext.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/paragraphs/CharClasses.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace folion::wp {

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kSpace = 32;

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlank(char16_t c) { return c == kSpace || c == kTab || c == kLineFeed; }
std::uint16_t clamp16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); }

}  // namespace

// Only extended text objects can float; footnote references never do, and any position mode other
// than vootChar counts as floating.
bool IsFloatingObject(const TVoTextObj& obj) {
  const auto* ex = dynamic_cast<const TVoTextObjEx*>(&obj);
  if (!ex || ex->ObjType() == TVoTextObjType::voobjFootnote) return false;
  return ex->PositionMode() != TTextObjType::vootChar;
}

TVoLineBuilder::TVoLineBuilder(TParagraph& par, const TVoParLayout& lay, const TVoFormatContext& ctx)
    : par_(par), lay_(lay), ctx_(ctx) {
  // width, place and align index CharPos directly, so the array must exist before the first Build.
  par_.NeedCharPos();
}

// Plain characters return their stored width. Object characters are measured again for this area,
// and their width, height and base are written back into their CharPos entry.
std::int32_t TVoLineBuilder::width(std::int32_t i, const TVoLineArea& area, TVoBuiltLine& line) {
  TVoCharPos& cp = par_.CharPos()[static_cast<std::size_t>(i)];
  const char16_t c = par_.CharItem(i);
  if (c != kObjectChar) return cp.Width;
  TVoTextObj* obj = par_.GetObjectRef(i);
  if (!obj || !ctx_.Engine) return cp.Width;
  if (IsFloatingObject(*obj)) {
    // Placed on the page before the lines; it takes no room in the text.
    cp = TVoCharPos{};
    return 0;
  }
  TVoObjectExtent ext = ctx_.Engine->MeasureObject(*ctx_.Block, par_, i, area.Measure);
  std::int64_t w = std::max(ext.Width, 0), h = std::max(ext.Height, 0);
  if (obj->ObjType() == TVoTextObjType::voobjHorizontalLine) {
    // A horizontal rule spans the area less two screen pixels and is at least 3 pixels tall,
    // whatever the engine measured.
    w = std::max<std::int64_t>(0, area.AreaRight - area.AreaLeft - 2 * ctx_.ScreenPixel);
    h = std::max<std::int64_t>(h, 3);
  } else if (obj->ObjType() == TVoTextObjType::voobjFootnote) {
    // Recorded during the walk; Build later drops references that fall past the chosen break.
    line.Footnotes.push_back(obj);
  } else if (w > 0 && h > 0) {
    // Too wide for the line or too tall for the rectangle: scaled down, aspect kept.
    const std::int64_t maxW = std::max(area.RightLimit - area.LineStart, 3);
    const std::int64_t maxH = area.MaxObjectHeight > 0 ? area.MaxObjectHeight : h;
    if (w > maxW || h > maxH) {
      const double f = std::min(static_cast<double>(maxW) / static_cast<double>(w),
                                static_cast<double>(maxH) / static_cast<double>(h));
      w = std::max<std::int64_t>(3, static_cast<std::int64_t>(static_cast<double>(w) * f));
      h = std::max<std::int64_t>(3, static_cast<std::int64_t>(static_cast<double>(h) * f));
      line.ImageShrunk = true;
    }
  }
  // Stored clamped to 0..65535; the base equals the height, so the object stands on the baseline.
  cp.Width = clamp16(w);
  cp.Height = clamp16(h);
  cp.BASE = clamp16(h);
  return cp.Width;
}

// True when a line may break after character i. Only + - , . qualify, and a break is allowed at
// the paragraph's end but never before a closing bracket, another such sign or a space.
bool TVoLineBuilder::isPunctuationBreak(std::int32_t i) const {
  const char16_t c = par_.CharItem(i);
  if (c != u'+' && c != u'-' && c != u',' && c != u'.') return false;
  if (!TVoWordDelimiters::IsDelimiter(c)) return false;
  if (i + 1 >= par_.CharCount()) return true;
  const char16_t next = par_.CharItem(i + 1);
  switch (next) {
    case u')': case u']': case u'+': case u'-': case u',': case u'.': case kSpace:
      return false;
    default:
      break;
  }
  // "3-5" and "1.5" stay together, "A-5" may break.
  if (isDigit(next)) return i > 0 && !isDigit(par_.CharItem(i - 1));
  return true;
}

// Returns the pixel x where text after a tab at x begins, and the stop's kind. The first tab of
// the first line, when it sits left of the indent, jumps to the indent unless a defined stop lies
// before the indent.
std::int32_t TVoLineBuilder::tabStop(std::int32_t x, const TVoLineArea& area, bool firstTabOfFirstLine, TTabKind& kind,
                                     bool& endsLine) const {
  endsLine = false;
  kind = TTabKind::tkLeft;
  int value = 0;
  if (firstTabOfFirstLine && !ctx_.has(TVoFormatOption::vofDontTabToIndentFirst) && x < area.IndentLeftX) {
    const int afterTw = ctx_.PixToTwipsX(x - area.AreaLeft);
    const int indentTw = ctx_.PixToTwipsX(area.IndentLeftX - area.AreaLeft);
    TTabKind k = TTabKind::tkLeft;
    const int r = par_.TabstopGetNext(afterTw, indentTw, value, k, 0);
    if (!(r >= 0 && value < indentTw)) return area.IndentLeftX;
  }
  // The search starts 2 pixels past x, or 8 outside cells without left padding, so a stop right at
  // x is skipped.
  std::int32_t after = x + 2;
  if (!lay_.InCell && lay_.PaddingL == 0) after += 6;
  const int afterTw = ctx_.PixToTwipsX(after - area.AreaLeft);
  const int untilTw = ctx_.PixToTwipsX(area.AreaRight - area.AreaLeft);
  const int r = par_.TabstopGetNext(afterTw, untilTw, value, kind, ctx_.DefaultTabstopTw);
  // A stop at or past the right edge counts only when it is a right tab.
  const bool found = r >= 0 && (value < untilTw || kind == TTabKind::tkRight);
  // Without a stop the tab adds no width; a tab already at or past the right edge also ends the
  // line, unless the option says to ignore such tabs.
  if (!found) {
    kind = TTabKind::tkLeft;
    if (x >= area.AreaRight && !ctx_.has(TVoFormatOptionEx2::voIgnboreAllTabsInPageMargin)) endsLine = true;
    return x;
  }
  std::int32_t stop = area.AreaLeft + ctx_.TwipsToPixX(value);
  // The stop stays one pixel left of RightLimit; right, centre and decimal stops also stay one
  // screen pixel inside AreaRight. A bar tab then acts as a left tab.
  stop = std::min(stop, area.RightLimit - 1);
  if (kind == TTabKind::tkRight || kind == TTabKind::tkCenter || kind == TTabKind::tkDecimal)
    stop = std::min(stop, area.AreaRight - ctx_.ScreenPixel);
  if (kind == TTabKind::tkBarTab) kind = TTabKind::tkLeft;
  return stop;
}

// The word runs up to a blank or non-text character, and words under 2 characters are not tried.
// The host's points are tried from the last to the first, so the longest prefix that still fits
// with the hyphen allowance wins. Points outside 1..len−1 are ignored.
bool TVoLineBuilder::tryHyphenateWord(std::int32_t wordStart, std::int32_t candX, const TVoLineArea& area,
                                      std::int32_t& end) {
  const std::int32_t n = par_.CharCount();
  std::int32_t wordEnd = wordStart;
  while (wordEnd < n && !isBlank(par_.CharItem(wordEnd)) && !isNonTextChar(par_.CharItem(wordEnd))) ++wordEnd;
  const std::int32_t len = wordEnd - wordStart;
  if (len < 2) return false;
  TSpellCheckHyphen points{};
  std::int32_t count = 0;
  ctx_.OnHyphenate(par_, wordStart, len, points, count);
  count = std::clamp(count, 0, 16);
  const auto cps = par_.CharPos();
  for (std::int32_t k = count; k >= 1; --k) {
    const std::int32_t p = points[static_cast<std::size_t>(k)];
    if (p <= 0 || p >= len) continue;
    std::int32_t w = 0;
    for (std::int32_t i = wordStart; i < wordStart + p; ++i) w += cps[static_cast<std::size_t>(i)].Width;
    if (candX + w + ctx_.HyphenAllowance() <= area.RightLimit) {
      end = wordStart + p;
      return true;
    }
  }
  return false;
}

// h and b hold the largest height and base taken so far, and cand holds the last break position
// with the height and base up to it.
TVoBuiltLine TVoLineBuilder::Build(std::int32_t start, const TVoLineArea& area) {
  TVoBuiltLine line;
  line.CharStart = start;
  const std::int32_t n = par_.CharCount();
  const auto cps = par_.CharPos();
  std::int32_t x = area.LineStart;
  std::int32_t h = 0, b = 0;
  std::int32_t end = n;
  Candidate cand;
  bool firstTab = area.FirstLine;
  bool pendingTab = false;  // right, centre or decimal tab: its text is placed at line end
  std::int32_t pendingStop = 0;

  for (std::int32_t i = start; i < n; ++i) {
    const char16_t c = par_.CharItem(i);
    const TVoCharPos& cp = cps[static_cast<std::size_t>(i)];
    // The linefeed belongs to the line and ends it.
    if (c == kLineFeed) {
      h = std::max<std::int32_t>(h, cp.Height);
      b = std::max<std::int32_t>(b, cp.BASE);
      end = i + 1;
      line.EndsWithLF = true;
      break;
    }
    if (c == kTab) {
      TTabKind kind = TTabKind::tkLeft;
      bool endsLine = false;
      // A pending right, centre or decimal tab is first moved to its stop, and the next stop is
      // looked for from there.
      const std::int32_t stop = tabStop(pendingTab ? std::max(x, pendingStop) : x, area, firstTab, kind, endsLine);
      firstTab = false;
      if (pendingTab) x = std::max(x, pendingStop);
      pendingTab = false;
      // A line-ending tab breaks before itself, except as the line's first character, where it is
      // taken and the line ends after it.
      if (endsLine && i > start) {
        end = i;
        break;
      }
      if (kind == TTabKind::tkLeft) x = std::max(x, stop);
      else {
        pendingTab = true;
        pendingStop = stop;
      }
      h = std::max<std::int32_t>(h, cp.Height);
      b = std::max<std::int32_t>(b, cp.BASE);
      if (endsLine) {
        end = i + 1;
        break;
      }
      continue;
    }
    const std::int32_t w = width(i, area, line);
    // Only a non-space character can overflow, so spaces may hang past the limit. The line's first
    // character is always taken, and NoWrap never breaks.
    if (c != kSpace && !lay_.NoWrap && i > start && x + w > area.RightLimit) {
      end = i;
      // Falls back to the last candidate; with none, the line breaks right before the overflowing
      // character.
      if (cand.End > start) {
        end = cand.End;
        h = cand.H;
        b = cand.B;
        line.HyphenEnd = cand.Hyphen;
        // After a space candidate, the word that starts there may be split by the host's
        // hyphenation, and its characters' heights join the line.
        if (!cand.Hyphen && lay_.Hyphenate && ctx_.OnHyphenate && par_.CharItem(cand.End - 1) == kSpace) {
          std::int32_t hyphenEnd = 0;
          if (tryHyphenateWord(cand.End, cand.X, area, hyphenEnd)) {
            for (std::int32_t k = cand.End; k < hyphenEnd; ++k) {
              h = std::max<std::int32_t>(h, cps[static_cast<std::size_t>(k)].Height);
              b = std::max<std::int32_t>(b, cps[static_cast<std::size_t>(k)].BASE);
            }
            end = hyphenEnd;
            line.HyphenEnd = true;
          }
        }
      }
      break;
    }
    x += w;
    h = std::max<std::int32_t>(h, cp.Height);
    b = std::max<std::int32_t>(b, cp.BASE);
    const TVoTextObj* obj = c == kObjectChar ? par_.GetObjectRef(i) : nullptr;
    // An inline image drops the earlier candidate, so no break is taken before it.
    if (obj && obj->ObjType() == TVoTextObjType::voobjImage) cand = Candidate{};
    if (c == kSpace || isPunctuationBreak(i)) cand = Candidate{i + 1, x, h, b, false};
    // A soft hyphen point becomes a candidate only when half of the font size, scaled by
    // ppi/14400, still fits, leaving room for the drawn hyphen.
    if (lay_.Hyphenate && i + 1 < n && (par_.GetCharAttr(i + 1) & kCharFlagHyphenPoint) && !isBlank(c)) {
      const std::int32_t half = par_.FontSizeAtPosition(i) * ctx_.XPixelsPerInch / 14400 / 2;
      if (x + half <= area.RightLimit) cand = Candidate{i + 1, x, h, b, true};
    }
    // After MaxCharsPerLine characters the line is cut, unless the cut would fall at a space or
    // hyphen or before a space.
    if (lay_.MaxCharsPerLine > 0 && i + 1 - start >= lay_.MaxCharsPerLine && i + 1 < n) {
      const char16_t next = par_.CharItem(i + 1);
      if (c != kSpace && c != u'-' && next != kSpace) {
        end = i + 1;
        break;
      }
    }
  }
  // Each line takes at least one character while any remain, so the callers' loop always advances.
  end = std::max(end, std::min(start + 1, n));
  line.CharPLen = end - start;
  line.Height = h;
  line.Base = b;
  line.IsLast = end >= n;
  if (line.EndsWithLF && end >= n) line.IsLast = true;
  // Footnote references the walk met beyond the break are not on this line.
  std::erase_if(line.Footnotes, [&](TVoTextObj* o) {
    const std::int32_t pos = par_.PositionOfObject(o);
    return pos < start || pos >= end;
  });
  std::int32_t lastTabEnd = -1;
  // The hyphen's drawn width counts toward the text width that align uses.
  line.TextWidth = place(start, end, area, lastTabEnd);
  if (line.HyphenEnd) line.TextWidth += ctx_.HyphenAllowance();
  align(line, area, lastTabEnd);
  return line;
}

// Each xoff is the distance from the previous character's start; the first is 0. A left tab widens
// to its stop at once, while other tabs get their width when the next tab or the line end resolves
// them. Returns the width up to the last non-blank character.
std::int32_t TVoLineBuilder::place(std::int32_t start, std::int32_t end, const TVoLineArea& area,
                                   std::int32_t& lastTabEnd) {
  auto cps = par_.CharPos();
  std::int32_t pos = area.LineStart;
  std::int32_t prevStart = area.LineStart;
  std::int32_t textEnd = area.LineStart;
  bool firstTab = area.FirstLine;
  std::int32_t pendingIdx = -1, pendingStop = 0, pendingX = 0;
  TTabKind pendingKind = TTabKind::tkLeft;
  std::int32_t decimalX = -1;

  // processed: characters before it already have their xoff.
  auto resolvePending = [&](std::int32_t processed) {
    if (pendingIdx < 0) return;
    // Example: a tab at x=100 with stop 300 and a segment 80 wide. A right tab gets a gap of 120,
    // so the text ends at 300; a centre tab gets 160, centring the text on 300. A decimal tab puts
    // the text before the first '.' or ',' at the stop.
    const std::int32_t segW = std::max(textEnd, pendingX) - pendingX;
    std::int32_t gap = 0;
    if (pendingKind == TTabKind::tkRight) gap = pendingStop - pendingX - segW;
    else if (pendingKind == TTabKind::tkCenter) gap = pendingStop - segW / 2 - pendingX;
    else gap = pendingStop - ((decimalX >= 0 ? decimalX : std::max(textEnd, pendingX)) - pendingX) - pendingX;
    gap = std::max(gap, 0);
    cps[static_cast<std::size_t>(pendingIdx)].Width = clamp16(gap);
    // If the character after the tab is already placed, its xoff grows by the gap; because later
    // xoffs are relative, this moves the whole segment.
    if (pendingIdx + 1 < processed) {
      auto& next = cps[static_cast<std::size_t>(pendingIdx + 1)];
      next.xoff = clamp16(next.xoff + gap);
      prevStart += gap;
    }
    pos += gap;
    textEnd += gap;
    lastTabEnd = pendingIdx + 1;
    pendingIdx = -1;
    decimalX = -1;
  };

  for (std::int32_t i = start; i < end; ++i) {
    const char16_t c = par_.CharItem(i);
    auto& cp = cps[static_cast<std::size_t>(i)];
    if (c == kTab) resolvePending(i);
    cp.xoff = clamp16(i == start ? 0 : pos - prevStart);
    prevStart = pos;
    if (c == kTab) {
      TTabKind kind = TTabKind::tkLeft;
      bool endsLine = false;
      const std::int32_t stop = tabStop(pos, area, firstTab, kind, endsLine);
      firstTab = false;
      if (kind == TTabKind::tkLeft) {
        const std::int32_t gap = std::max(stop - pos, 0);
        cp.Width = clamp16(gap);
        pos += gap;
        lastTabEnd = i + 1;
      } else {
        cp.Width = 0;
        pendingIdx = i;
        pendingStop = stop;
        pendingX = pos;
        pendingKind = kind;
      }
      textEnd = pos;
      continue;
    }
    if (pendingIdx >= 0 && pendingKind == TTabKind::tkDecimal && decimalX < 0 && (c == u'.' || c == u','))
      decimalX = pos;
    pos += cp.Width;
    if (!isBlank(c)) textEnd = pos;
  }
  resolvePending(end);
  return textEnd - area.LineStart;
}

// Right and centre alignment shift the first character by all or half of the free room. Justified
// lines widen their spaces; any other alignment leaves the line as placed.
void TVoLineBuilder::align(TVoBuiltLine& line, const TVoLineArea& area, std::int32_t lastTabEnd) {
  if (line.CharPLen <= 0) return;
  auto cps = par_.CharPos();
  const std::int32_t start = line.CharStart, end = line.CharStart + line.CharPLen;
  const std::int32_t free = area.RightLimit - area.LineStart - line.TextWidth;
  auto& first = cps[static_cast<std::size_t>(start)];
  switch (lay_.Align) {
    case paralRight:
      if (free > 0) first.xoff = clamp16(first.xoff + free);
      return;
    case paralCenter:
      if (free > 0) first.xoff = clamp16(first.xoff + free / 2);
      return;
    case paralBlock:
      break;
    default:
      return;
  }
  // The paragraph's last line, and lines at a linefeed, are justified only under the justify
  // options; hyphenated lines never are.
  if (line.IsLast && !line.EndsWithLF && !ctx_.has(TVoFormatOption::voJustifyHardLinebreaks)) return;
  if (line.IsLast && line.EndsWithLF && !ctx_.has(TVoFormatOption::voJustifyHardLinebreaks) &&
      !ctx_.has(TVoFormatOption::voJustifySoftLinebreaks))
    return;
  const bool nextIsLF = end < par_.CharCount() && par_.CharItem(end) == kLineFeed;
  if ((line.EndsWithLF || nextIsLF) && !line.IsLast && !ctx_.has(TVoFormatOption::voJustifySoftLinebreaks)) return;
  if (line.HyphenEnd) return;
  // The justified segment: after the last tab, up to the last counted character.
  const std::int32_t segStart = std::max(start, lastTabEnd);
  std::int32_t segEnd = end;
  while (segEnd > segStart && isBlank(par_.CharItem(segEnd - 1))) --segEnd;
  if (segEnd <= segStart) return;
  std::int32_t segX = area.LineStart;
  // Summing the xoffs up to segStart gives that character's x.
  for (std::int32_t i = start; i <= segStart && i < end; ++i) segX += cps[static_cast<std::size_t>(i)].xoff;
  std::int32_t nonSpace = 0, spaces = 0;
  for (std::int32_t i = segStart; i < segEnd; ++i) {
    if (par_.CharItem(i) == kSpace) ++spaces;
    else nonSpace += cps[static_cast<std::size_t>(i)].Width;
  }
  if (spaces == 0) return;
  // c is all the room the spaces may take, their own widths included, since nonSpace leaves them
  // out. Example: c=10 over 3 spaces gives 4, 3, 3. Each share becomes the xoff of the character
  // after its space.
  const std::int32_t c = area.RightLimit - segX - nonSpace;
  if (c <= 0) return;
  const std::int32_t each = c / spaces, extra = c % spaces;
  std::int32_t k = 0;
  for (std::int32_t i = segStart; i < segEnd; ++i) {
    if (par_.CharItem(i) != kSpace) continue;
    const std::int32_t stretched = each + (k < extra ? 1 : 0);
    ++k;
    cps[static_cast<std::size_t>(i + 1)].xoff = clamp16(stretched);
  }
}

// A percentage scales the natural height, a negative SpaceBetween sets an exact height, and a
// positive one sets a minimum. Example: natural 20 at 150% gives 30, and the base moves down by 5.
void TVoLineBuilder::ApplyLineSpacing(const TVoParLayout& lay, std::int32_t parmaxheight, bool firstInCell,
                                      std::int32_t& h, std::int32_t& base) {
  const std::int32_t natural = h;
  std::int32_t hh = h;
  if (lay.LineHeightPercent > 0 && lay.LineHeightPercent != 100) {
    hh = static_cast<std::int32_t>(static_cast<std::int64_t>(natural) * lay.LineHeightPercent / 100);
  } else if (lay.SpaceBetween < 0) {
    hh = -lay.SpaceBetween;
    // Example: natural 20 with SpaceBetween −16 gives a height of 16, and the base moves up by 2.
    base -= (natural + lay.SpaceBetween) / 2;
  } else {
    hh = std::max(natural, lay.SpaceBetween);
  }
  if (hh < natural) {
    // On a squeezed line the base drops to 4/5 of the height, except for a cell's first line, and
    // never exceeds the height.
    if (!firstInCell && base > hh) base = hh * 4 / 5;
    if (hh < base) base = hh;
  } else if (hh > natural) {
    base += (hh - natural) / 2;
  }
  if (parmaxheight > 0 && hh > parmaxheight) {
    hh = parmaxheight;
    base = std::min(base, parmaxheight * 4 / 5);
  }
  hh = std::clamp(hh, 0, 65535);
  base = std::clamp(base, 0, 65535);
  // After clamping, a base that reaches the height is set to 4/5 of it.
  if (base >= hh && hh > 0) base = hh * 4 / 5;
  h = hh;
}

}  // namespace folion::wp
