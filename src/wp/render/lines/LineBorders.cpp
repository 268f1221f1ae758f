/*
 * Paints the border sides of a paragraph line or of a table cell record as filled rectangles, and
 * turns colours gray for gray painting. DrawLineBorders reads the paragraph's border set and
 * removes the sides that would split a joined box or a merged cell. A shared lambda then works out
 * each side's width, type and colour. Each side's own drawer puts the outer line and, for a double
 * line, an inner one.
 */
#include "wp/render/lines/LineBorders.h"

#include "wp/model/attributes/AttrTypes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/lines/UnitMath.h"
#include "platform/graphics/device/Device.h"

#include <algorithm>

namespace folion::wp {

namespace gfx = platform::gfx;

namespace {

constexpr int kTypeNone = 1;

bool isDouble(int type) { return type == 2 || type == 4; }

// Paragraph `b` joins the same box only when it exists, is not a table, and has equal borders.
bool sameBorders(const TParagraph& a, const TParagraph* b) {
  return b && !b->prop.has(paprIsTable) && a.ABorderEqual(*b);
}

}  // namespace

gfx::ColorRef VoGrayColor(gfx::ColorRef c) {
  if (gfx::isSystemColor(c) || c == gfx::kNoColor) return c;
  // The channels are weighted 30, 59 and 11 percent with integer division, so pure red gives gray
  // level 76.
  const int l = (gfx::redOf(c) * 30 + gfx::greenOf(c) * 59 + gfx::blueOf(c) * 11) / 100;
  return gfx::rgb(static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(l), static_cast<std::uint8_t>(l));
}

void DrawLineBorders(gfx::Device& dc, TParagraph& aPar, bool IsCell, const gfx::Rect& box, bool firstLine,
                     bool lastLine, const TVoBorderPaintOptions& options) {
  if (aPar.Hidden()) return;
  if (IsCell && options.HideTableBorders) return;
  TBorder b;
  if (!aPar.AGetBorder(b)) return;
  const TVoRTFProps& props = aPar.RTFProps();
  bool top = b.LineType.contains(TOneBorderType::BlTop), bottom = b.LineType.contains(TOneBorderType::BLBottom);
  bool left = b.LineType.contains(TOneBorderType::BlLeft), right = b.LineType.contains(TOneBorderType::BlRight);
  // For text lines, the top is dropped on lines after the first or below a paragraph with equal
  // borders, and the bottom likewise. A line that is first on its page, or last before a page
  // break, reopens or closes the box there.
  if (!IsCell) {
    // One box around consecutive paragraphs with equal borders.
    if ((!firstLine || sameBorders(aPar, aPar.PrevPar())) && !options.FirstOnPage) top = false;
    if ((!lastLine || sameBorders(aPar, aPar.NextPar())) && !options.BeforePageBreak) bottom = false;
    // No top line directly below a text-box paragraph.
    if (const TParagraph* prev = aPar.PrevPar(); prev && prev->ParagraphType() == TVoParagraphType::voIsTextBoxPar)
      top = false;
  } else {
    // Merged cells continue their first cell: no line between them.
    if (aPar.prop.has(paprColMerge)) left = false;
    // A cell followed by a merged cell loses its right side, just as the merged cell loses its
    // left.
    if (const TParagraph* next = aPar.NextPar(); next && next->prop.has(paprColMerge)) right = false;
  }
  // A line that continues on the next page never gets a bottom, whatever the page-break flag says.
  if (options.ContinuesOnNextPage) bottom = false;

  const auto side = [&](TOneBorderType t, bool on, auto&& draw) {
    const auto i = static_cast<std::size_t>(t);
    const int type = b.BorderType[i];
    if (!on || type == kTypeNone) return;
    const bool vertical = t == TOneBorderType::BlLeft || t == TOneBorderType::BlRight;
    // Left and right lines have a horizontal thickness, so they use the x resolution; top and
    // bottom use the y resolution. Negative widths count as 0, and every line drawn is at least 1
    // pixel thick.
    std::int32_t w = TwipsToPixels(std::max(b.BorderWidth[i], 0), vertical ? options.PpiX : options.PpiY);
    w = std::max(w, 1);
    gfx::ColorRef color = b.BorderColor[i] > 0 ? props.GetColorTable(b.BorderColor[i]) : voUndefinedColor;
    // A colour index of 0, or one the table does not define, gives the standard border colour on
    // the desktop and black (0) elsewhere.
    if (color == voUndefinedColor) color = options.Desktop ? options.StdBorderColor : 0;
    if (options.PaintInGray) color = VoGrayColor(color);
    draw(w, isDouble(type), color);
  };
  // Top, left, right, bottom; double lines keep a gap as wide as one line and meet at corners.
  side(TOneBorderType::BlTop, top, [&](std::int32_t w, bool dbl, gfx::ColorRef c) {
    dc.fillRect({box.left, box.top, box.right, box.top + w}, c);
    // The inner line lies 2w to 3w inside the outer one. Its ends are pulled in by 2w only where
    // the adjoining side exists (the bool multiplies), so with w = 2 and a left side it starts 4
    // pixels in, meeting the left inner line.
    if (dbl) dc.fillRect({box.left + 2 * w * left, box.top + 2 * w, box.right - 2 * w * right, box.top + 3 * w}, c);
  });
  side(TOneBorderType::BlLeft, left, [&](std::int32_t w, bool dbl, gfx::ColorRef c) {
    dc.fillRect({box.left, box.top, box.left + w, box.bottom}, c);
    if (dbl) dc.fillRect({box.left + 2 * w, box.top + 2 * w * top, box.left + 3 * w, box.bottom - 2 * w * bottom}, c);
  });
  side(TOneBorderType::BlRight, right, [&](std::int32_t w, bool dbl, gfx::ColorRef c) {
    dc.fillRect({box.right - w, box.top, box.right, box.bottom}, c);
    if (dbl) dc.fillRect({box.right - 3 * w, box.top + 2 * w * top, box.right - 2 * w, box.bottom - 2 * w * bottom}, c);
  });
  side(TOneBorderType::BLBottom, bottom, [&](std::int32_t w, bool dbl, gfx::ColorRef c) {
    dc.fillRect({box.left, box.bottom - w, box.right, box.bottom}, c);
    if (dbl) dc.fillRect({box.left + 2 * w * left, box.bottom - 3 * w, box.right - 2 * w * right, box.bottom - 2 * w}, c);
  });
}

}  // namespace folion::wp
