/*
 * Paints one line record of a laid-out page: either the shading and borders of a table cell, or a
 * text line with its shading, number label, text, objects, decorations, formatting marks and
 * borders. PaintLine filters the records and, for a text line, builds a LineRun that holds the
 * per-line state and calls Paint. LineRun::text walks the line's characters and collects those
 * with the same attribute key and object flags into a pending run. flush writes that run with the
 * formatter's stored advances, so painted widths equal the measured ones. Underlines of adjoining
 * runs merge, hyperlinks are tracked across object characters, and for PDF output decorations are
 * framed as artifacts through the owner's FRecords.
 */
#include "wp/render/lines/LinePainter.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/objects/image/CustomImage.h"
#include "wp/render/lines/Decorations.h"
#include "wp/render/lines/NumberLabel.h"
#include "wp/render/lines/TextRuns.h"
#include "wp/render/lines/UnitMath.h"
#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/SavedDC.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/images/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace folion::wp {

namespace gfx = platform::gfx;
using M = TVoPaintMode;

namespace {

constexpr gfx::ColorRef kWhite = 0xFFFFFF;
constexpr gfx::ColorRef kGrayText = gfx::rgb(128, 128, 128);
constexpr gfx::ColorRef kGrayShading = gfx::rgb(224, 224, 224);
// A new run starts wherever these bits of a character's attribute word change between neighbours.
constexpr std::uint32_t kRunKeyMask = kCharAttrIndexMask | kCharFlagMisspelled | (1u << 27) | kCharFlagWebLink;

// 255 − (255 − c) × p / 100 per channel.
gfx::ColorRef tint(gfx::ColorRef c, int p) {
  // p = 100 keeps the colour and p = 0 gives white; a channel of 0 at p = 50 gives 255 − 127 =
  // 128.
  auto ch = [p](int v) { return static_cast<std::uint8_t>(255 - (255 - v) * p / 100); };
  return gfx::rgb(ch(gfx::redOf(c)), ch(gfx::greenOf(c)), ch(gfx::blueOf(c)));
}

// The fill of a paragraph or cell colour: tinted by its shading value; a white colour gives way
// to the tinted second colour. nullopt for nothing to fill (white paper).
std::optional<gfx::ColorRef> shadingFill(const TVoRTFProps::TParColor& pc, bool gray) {
  // An alpha of 0 or less means no shading at all.
  if (pc.Alpha <= 0) return std::nullopt;
  // Alpha 0–255 is rounded to a percentage: 128 gives (12800 + 127) / 255 = 50.
  const int p = (std::min(pc.Alpha, 255) * 100 + 127) / 255;
  const gfx::ColorRef c = tint(pc.Color == kWhite ? pc.BGColor : pc.Color, p);
  // Shading that tints to white is not filled, so white paper stays unpainted; gray painting uses
  // one fixed light gray for any shading.
  if (c == kWhite) return std::nullopt;
  return gray ? kGrayShading : c;
}

bool keepsZeroAdvance(char16_t c) { return (c >= 0x05B0 && c <= 0x05F4) || (c >= 0x060C && c <= 0x0650); }

// Null when the position holds no object, or one that is not a TVoTextObjEx.
TVoTextObjEx* objectAt(TParagraph& par, std::int32_t pos) { return dynamic_cast<TVoTextObjEx*>(par.GetObjectRef(pos)); }

bool isObjectChar(char16_t c) { return c == kObjectChar || c == kObjectOpenChar || c == kObjectCloseChar; }

// The special-text kinds the objects before `pos` leave open. Beyond position 2000 only the
// last six objects count, so that long paragraphs are not scanned from their start per line.
TVoSpecialTextFlags objectFlagsBefore(TParagraph& par, std::int32_t pos) {
  // Positions are collected from the end backwards and then replayed in text order, so later
  // objects update the flags last. At position 5000, for example, only the six nearest objects
  // before it are seen.
  constexpr std::int32_t kFullScan = 2000;
  constexpr std::size_t kObjectsBack = 6;
  std::vector<std::int32_t> at;
  for (std::int32_t i = std::min(pos, par.CharCount()) - 1; i >= 0; --i) {
    if (!isObjectChar(par.CharItem(i))) continue;
    at.push_back(i);
    if (pos > kFullScan && at.size() >= kObjectsBack) break;
  }
  TVoSpecialTextFlags flags = 0;
  for (auto it = at.rbegin(); it != at.rend(); ++it)
    if (TVoTextObjEx* obj = objectAt(par, *it)) flags = obj->UpdateSpecialTextFlags(flags, true, true);
  return flags;
}

}  // namespace

// The state of painting one text line.
class TVoLinePainter::LineRun {
public:
  LineRun(TVoLinePainter& owner, gfx::Device& dc, const TVoVirtPageImageLineRef& line, const TVoLinePaintParams& params)
      : O(owner), dc(dc), line(line), params(params), par(*line.Par), props(par.RTFProps()),
        attr(props.FYPixelsPerInchCache, owner.FSettings) {
    ppiX = props.FXPixelsPerInchCache;
    ppiY = props.FYPixelsPerInchCache;
    // The device pixels per screen pixel, at least 1: if ppiX is four times voScreenPixelsPerInch,
    // marks and decoration strokes are 4 pixels wide.
    unit = std::max(1, ppiX / TVoRTFProps::voScreenPixelsPerInch);
    // PDF output counts as both printing and metafile output, so it gets printer looks and export
    // records.
    forPdf = params.PaintMode.contains(M::vopInPaintForLumo);
    printing = forPdf || params.PaintMode.contains(M::vopOutputToPrinter);
    toMetafile = forPdf || dc.kind() == gfx::DeviceKind::metafile;
    gray = params.PaintInGray || params.PaintMode.contains(M::vopGrayAll);
    rtl = par.prop.has(paprRightToLeft);
    // Formatting marks are shown only on screen, never when printing.
    marks = params.PaintMode.contains(M::vopShowSymbolsOptional) && !printing;
    // top, bottom and baseline are device positions of this line: the record's Y plus the caller's
    // offset.
    top = line.Y + params.YOff;
    bottom = top + line.h;
    baseline = top + line.tybase;
    deco.Unit = unit;
    deco.PpiY = ppiY;
    deco.SegmentsOnly = printing;
    deco.FineUnderlines = owner.voDrawFineUnderlines;
  }

  void Paint();

private:
  gfx::Rect box() const;
  void shading(gfx::ColorRef parColorOverride);
  void label();
  void text();
  void look(std::int32_t pos);
  void select(bool smallCapsLower);
  gfx::ColorRef textColor(gfx::ColorRef c) const;
  void flush();
  void write(std::int32_t x, std::u16string_view s, const std::vector<std::int32_t>& adv);
  bool writeShaped(std::int32_t x, std::int32_t width);
  void decorateRun(std::int32_t x1, std::int32_t x2, std::int32_t pos);
  void flushUnderline();
  void object(std::int32_t pos, char16_t c, std::int32_t x, std::int32_t advance);
  void fieldText(TVoTextObjEx& obj, std::int32_t pos, const gfx::Rect& cell);
  void image(TVoTextObjEx& obj, const gfx::Rect& cell);
  void tabLeader(std::int32_t x, std::int32_t gap);
  void linkEnd(std::int32_t x);
  void spaceDot(char16_t c, std::int32_t x, std::int32_t advance);
  void tabArrow(std::int32_t x, std::int32_t gap);
  void endMark(std::int32_t x, std::int32_t end);
  void hyphen(std::int32_t x);

  TVoLinePainter& O;
  gfx::Device& dc;
  const TVoVirtPageImageLineRef& line;
  const TVoLinePaintParams& params;
  TParagraph& par;
  TVoRTFProps& props;
  TVoCanvasAttr attr;
  int ppiX = 96, ppiY = 96, unit = 1;
  bool forPdf = false, printing = false, toMetafile = false, gray = false, rtl = false, marks = false;
  std::int32_t top = 0, bottom = 0, baseline = 0;
  TVoDecorationContext deco;
  gfx::ColorRef textOverride = gfx::kNoColor;

  // The pending run.
  TVoCharLook cur;
  // A false haveLook makes the next character evaluate its look afresh. curLower tells whether the
  // pending run is the lowered small-caps form.
  bool haveLook = false, curLower = false;
  std::uint32_t curKey = 0;
  // objectFlags are the special-text kinds left open by the objects passed so far; curObjectFlags
  // are the ones the current look was made with.
  TVoSpecialTextFlags objectFlags = 0, curObjectFlags = 0;
  std::u16string buf;
  std::vector<std::int32_t> adv;
  // runX is the x where the pending run starts; runPos is its first character position, used for
  // decorations.
  std::int32_t runX = 0, runPos = 0;
  // The pending underline.
  struct {
    // Underlines of adjoining runs gather here and are drawn once in flushUnderline.
    bool active = false;
    int mode = 0;
    gfx::ColorRef color = 0;
    std::int32_t x1 = 0, x2 = 0, size = 0, pos = 0;
    TVoSpecialTextFlags flags = 0;
  } ul;
  // The open hyperlink.
  std::u16string linkTarget;
  std::int32_t linkX = 0;
  bool linkOpen = false;
  std::int32_t endX = 0;
};

gfx::Rect TVoLinePainter::LineRun::box() const {
  const bool first = line.LineNr == 0;
  // The first line's box extends left by the first-line indent. Both lines extend by the paragraph
  // padding, and extrah is added below.
  const std::int32_t indentFirst = first ? TwipsToPixels(par.indentfirst(), ppiX) : 0;
  const std::int32_t left = line.x + params.XOff - indentFirst - par.FPaddingL;
  const std::int32_t right = line.x + params.XOff + line.w + par.FPaddingR;
  return {left, top, right, bottom + line.extrah};
}

// A cell's own text lines: the cell record paints the cell's shading and borders around the
// whole cell, so the lines inside its padding paint neither again.
namespace {
// A paragraph whose parent is a row is cell text.
bool isCellText(const TParagraph& par) {
  const TParagraph* parent = par.ParentPar();
  return parent && parent->IsRow();
}
}  // namespace

void TVoLinePainter::LineRun::shading(gfx::ColorRef parColorOverride) {
  // Cell text is left to the cell record, which shades the whole cell.
  if (params.PaintMode.contains(M::vopNoParShading) || isCellText(par)) return;
  if (const auto c = shadingFill(props.AParColor(par, parColorOverride), gray)) dc.fillRect(box(), *c);
}

void TVoLinePainter::LineRun::label() {
  // Only the first line of a numbered paragraph carries the label.
  if (line.LineNr != 0 || par.Number <= 0) return;
  TVoRTFDataCollectionBase* doc = TVoCanvasAttr::DocumentOf(par);
  TVoNumberLabel lab;
  if (!doc || !PrepareNumberLabel(*doc, par, attr, ppiX, printing, lab)) return;
  attr.SelectLook(dc, lab.Look, false);
  dc.setTextColor(textColor(lab.Look.Params.TextColor));
  dc.setBkMode(gfx::BkMode::transparent);
  dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::baseline);
  const int align = par.AGetDefInherited(voat::Alignment, 0);
  std::int32_t x = line.x + params.XOff;
  // For right-to-left text, or for alignments other than 0 and 3 in a non-empty paragraph, the
  // label ends GapPx before the first character instead of starting at the line's left edge.
  if (rtl || !(align == 0 || align == 3 || par.CharCount() == 0)) {
    // Directly left of the first character.
    const std::int32_t first = line.x + params.XOff + line.txoff +
                               (par.CharPos().empty() ? 0 : par.CharPos()[0].xoff);
    x = first - dc.textExtent(lab.Text).cx - lab.GapPx;
  }
  dc.textOut({x, baseline}, lab.Text);
}

gfx::ColorRef TVoLinePainter::LineRun::textColor(gfx::ColorRef c) const {
  // Precedence: the callback's override colour, then gray painting, then all-black output (white
  // stays white so it is not drawn black), then the run's own colour.
  if (textOverride != gfx::kNoColor) return textOverride;
  if (gray) return kGrayText;
  if (params.PaintMode.contains(M::vopAllFontsAreBlack) && c != kWhite) return 0;
  return c;
}

void TVoLinePainter::LineRun::look(std::int32_t pos) {
  cur = attr.SetCanvasAttr(par, pos, nullptr, printing, objectFlags);
  // The key and the flags are stored so text() can tell where the next run must start.
  curKey = par.Chars().HasAttrArray() ? (par.Chars().Attr(pos) & kRunKeyMask) : 0;
  curObjectFlags = objectFlags;
  haveLook = true;
}

void TVoLinePainter::LineRun::select(bool smallCapsLower) {
  attr.SelectLook(dc, cur, smallCapsLower);
  const gfx::ColorRef c = textColor(cur.Params.TextColor);
  // The device state is changed only when it differs, so consecutive runs do not repeat the same
  // calls.
  if (dc.textColor() != c) dc.setTextColor(c);
  if (dc.textAlign() != (gfx::TextAlign::left | gfx::TextAlign::baseline))
    dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::baseline);
}

void TVoLinePainter::LineRun::write(std::int32_t x, std::u16string_view s, const std::vector<std::int32_t>& a) {
  if (s.empty() || params.PaintMode.contains(M::vopNoTextAtAll)) return;
  std::int32_t y = baseline;
  const std::int32_t fh = std::abs(cur.Params.CurrFontHeight);
  // Superscript rises by half the font height and subscript drops by a third: with a height of 30,
  // y moves 15 up or 10 down.
  if (cur.Params.SuperScript) y -= fh / 2;
  else if (cur.Params.SubScript) y += fh / 3;
  y -= cur.Params.TextYDisplacement;
  // In block mode each run becomes a rectangle of its total advance, filled in the text colour.
  if (params.PaintMode.contains(M::vopTextAsBlocks)) {
    std::int32_t w = 0;
    for (std::int32_t v : a) w += v;
    dc.fillRect({x, top, x + w, bottom}, textColor(cur.Params.TextColor));
    return;
  }
  // Outlined text: the glyphs as a path whose outline is stroked in the text colour.
  const bool outline = cur.Params.OutlineDraw;
  // The pen is kept because stroking the outline selects its own pen.
  gfx::Pen oldPen;
  if (outline) {
    oldPen = dc.pen();
    dc.beginPath();
  }
  // The device takes at most kMaxTextUnits per call.
  std::size_t at = 0;
  // Text and advances are sliced in step, so each chunk keeps its own widths, and x moves by the
  // sum of each chunk's advances.
  while (at < s.size()) {
    const std::size_t n = std::min(s.size() - at, gfx::Device::kMaxTextUnits);
    dc.extTextOut({x, y}, 0, nullptr, s.substr(at, n), std::span<const std::int32_t>(a).subspan(at, n));
    for (std::size_t k = at; k < at + n; ++k) x += a[k];
    at += n;
  }
  if (outline) {
    dc.endPath();
    dc.selectPen({gfx::PenStyle::solid, unit, textColor(cur.Params.TextColor)});
    dc.strokePath();
    dc.selectPen(oldPen);
  }
}

// Right-to-left and complex text: the platform's glyphs in visual order, spread over the
// run's box as the formatter laid it out. False when the glyphs cannot be written as indices
// of the selected font (fallback faces), so the caller writes the characters.
bool TVoLinePainter::LineRun::writeShaped(std::int32_t x, std::int32_t width) {
  // With no text to paint, this still counts as written, so the caller does not fall back.
  if (params.PaintMode.contains(M::vopNoTextAtAll)) return true;
  std::uint32_t flags = gfx::PlacementFlags::reorder;
  if (rtl) flags |= gfx::PlacementFlags::rtlReading;
  const gfx::CharacterPlacement cp = dc.characterPlacement(buf, flags);
  const std::vector<gfx::ShapedGlyph>& glyphs = cp.run.glyphs;
  // An empty result, more glyphs than one call takes, or a zero width cannot be spread over the
  // run.
  if (glyphs.empty() || glyphs.size() > gfx::Device::kMaxTextUnits || cp.run.width <= 0) return false;
  std::u16string ids;
  for (const gfx::ShapedGlyph& g : glyphs) {
    // A glyph from another face (index other than 0) or an index above 16 bits cannot be written
    // as a glyph index of the selected font.
    if (g.face != 0 || g.glyph > 0xFFFF) return false;
    ids += static_cast<char16_t>(g.glyph);
  }
  // Cumulative rounding keeps the run exactly `width` wide.
  std::vector<std::int32_t> a(glyphs.size());
  // Width 100 over three glyphs of 33 each (run width 99) gives running sums 33.3, 66.7 and 100,
  // which round to 33, 67 and 100, so the advances are 33, 34 and 33.
  const double scale = static_cast<double>(width) / cp.run.width;
  double sum = 0;
  std::int32_t prev = 0;
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    sum += glyphs[k].advance * scale;
    const auto at = static_cast<std::int32_t>(std::lround(sum));
    a[k] = at - prev;
    prev = at;
  }
  std::int32_t y = baseline;
  const std::int32_t fh = std::abs(cur.Params.CurrFontHeight);
  if (cur.Params.SuperScript) y -= fh / 2;
  else if (cur.Params.SubScript) y += fh / 3;
  y -= cur.Params.TextYDisplacement;
  return dc.extTextOut({x, y}, gfx::TextOutOption::glyphIndex, nullptr, ids, a);
}

void TVoLinePainter::LineRun::flush() {
  if (buf.empty()) return;
  std::int32_t w = 0;
  for (std::int32_t v : adv) w += v;
  select(curLower);
  // Shaping is skipped in block mode, and its failure falls back to the plain character write with
  // the stored advances.
  if ((rtl || VoNeedsShaping(buf)) && !params.PaintMode.contains(M::vopTextAsBlocks)) {
    if (!writeShaped(runX, w)) write(runX, buf, adv);
  } else {
    write(runX, buf, adv);
  }
  // Decorations follow the text so they are painted over it, then runX moves past the run for the
  // next one.
  decorateRun(runX, runX + w, runPos);
  buf.clear();
  adv.clear();
  runX += w;
}

void TVoLinePainter::LineRun::decorateRun(std::int32_t x1, std::int32_t x2, std::int32_t pos) {
  if (params.PaintMode.contains(M::vopNoTextAtAll)) return;
  const TVoPaintExtraParams& p = cur.Params;
  const gfx::ColorRef tc = textColor(p.TextColor);
  // The pending underline ends where this run does not continue it.
  const int mode = p.UnderlineMode;
  // The underline uses its own colour when set, else the text colour; gray painting overrides
  // both.
  gfx::ColorRef uc = p.UseUnderlineColor ? p.UnderlineColor : tc;
  if (gray) uc = kGrayText;
  // The pending underline is flushed when mode or colour changes or there is a gap. Runs 10–40 and
  // 40–70 with the same mode and colour become one underline from 10 to 70, while hidden text or
  // an object between them splits it.
  if (ul.active && (mode != ul.mode || uc != ul.color || ul.x2 != x1)) flushUnderline();
  if (mode > 0 && !ul.active) {
    ul.active = true;
    ul.mode = mode;
    ul.color = uc;
    ul.x1 = x1;
    ul.size = p.CurrFontSize;
    ul.pos = pos;
    ul.flags = p.SpecialTextFlags;
  }
  if (mode > 0) {
    // Across merged runs the size is the largest, so the thickness follows the biggest font under
    // the line.
    ul.size = std::max(ul.size, p.CurrFontSize);
    ul.x2 = x2;
  }
  const std::int32_t fh = std::abs(p.CurrFontHeight);
  if (p.StrikeOut > 0) {
    if (forPdf) O.FRecords.BeginArtifact(dc);
    // The strike-out lies a third of the font height above the baseline.
    DrawStrikeOut(dc, x1, x2, baseline - fh / 3, p.StrikeOut, tc, deco);
    if (forPdf) O.FRecords.EndArtifact(dc);
  }
  if (p.SpellcheckMode == 1 && !O.voDisableMisspellMarkers) {
    if (forPdf) O.FRecords.BeginArtifact(dc);
    // Spelling mode 1 draws a wave two units below the baseline, in one of two styles chosen by
    // the owner's setting.
    DrawWave(dc, x1, x2, baseline + 2 * unit, O.voTraditionalMisspellMarkers ? voWaveB : voWaveA,
             gray ? kGrayText : O.FSpellMarkColor, unit);
    if (forPdf) O.FRecords.EndArtifact(dc);
  }
}

void TVoLinePainter::LineRun::flushUnderline() {
  if (!ul.active) return;
  ul.active = false;
  int mode = ul.mode;
  gfx::ColorRef color = ul.color;
  bool ignore = false;
  // The callback may change the mode or colour, or suppress the line; a mode of 0 or less after it
  // draws nothing.
  if (O.OnDrawUnderline)
    O.OnDrawUnderline(dc, {ul.x1, top, ul.x2, bottom}, ul.flags, baseline, mode, color, par, ul.pos, ignore);
  if (ignore || mode <= 0) return;
  if (forPdf) O.FRecords.BeginArtifact(dc);
  DrawUnderline(dc, ul.x1, ul.x2, baseline, mode, color, ul.size, deco);
  if (forPdf) O.FRecords.EndArtifact(dc);
}

void TVoLinePainter::LineRun::tabLeader(std::int32_t x, std::int32_t gap) {
  // A gap of one pixel or less has no room for a leader.
  if (gap <= 1) return;
  // The tab stop that ends this gap: the first one beyond the tab's start, counted from the
  // area's left edge (where the left indent starts).
  const std::int32_t areaLeft = box().left + par.FPaddingL - TwipsToPixels(par.indentleft(), ppiX);
  TTabFill fill = TTabFill::tkNoFill;
  int fillColor = 0;
  for (int i = 0, n = par.TabstopCount(); i < n; ++i) {
    int value = 0, color = 0;
    TTabKind kind{};
    TTabFill f{};
    if (!par.TabstopGet(i, value, kind, f, color)) continue;
    // The first stop beyond x decides the fill; no such stop, or a stop without fill, draws
    // nothing.
    if (areaLeft + TwipsToPixels(value, ppiX) > x) {
      fill = f;
      fillColor = color;
      break;
    }
  }
  if (fill == TTabFill::tkNoFill) return;
  // A colour index of 0, or one the table does not define, uses the run's text colour.
  gfx::ColorRef color = fillColor > 0 ? props.GetColorTable(fillColor) : cur.Params.TextColor;
  if (color == voUndefinedColor) color = cur.Params.TextColor;
  const std::int32_t end = x + gap - 1;
  // The arrow is a line across the gap a third of the font height above the baseline, with a head
  // of ppiX/30 pixels (at least 2).
  if (fill == TTabFill::tkArrow) {
    const gfx::Pen old = dc.pen();
    dc.selectPen({gfx::PenStyle::solid, unit, textColor(color)});
    const std::int32_t y = baseline - std::abs(cur.Params.CurrFontHeight) / 3;
    const std::int32_t head = std::max(ppiX / 30, 2);
    dc.moveTo({x, y});
    dc.lineTo({end, y});
    dc.moveTo({end - head, y - head / 2});
    dc.lineTo({end, y});
    dc.lineTo({end - head, y + head / 2});
    dc.selectPen(old);
    return;
  }
  char16_t ch = u'.';
  if (fill == TTabFill::tkHyphen || fill == TTabFill::tkTHyphen) ch = u'-';
  else if (fill == TTabFill::tkUnderline) ch = u'_';
  else if (fill == TTabFill::tkEqualSig) ch = u'=';
  select(false);
  const std::int32_t cw = dc.textExtent(std::u16string_view(&ch, 1)).cx;
  // A fill character wider than the gap, or one that measures 0, draws nothing.
  if (cw <= 0 || cw > end - x) return;
  // Leaders are right-aligned so they end at the tab stop: end − x = 100 with a 6-pixel dot gives
  // 16 dots starting at end − 96.
  const std::int32_t count = std::min<std::int32_t>((end - x) / cw, gfx::Device::kMaxTextUnits);
  std::int32_t y = baseline;
  // Middle dots are raised by a third of the height of "a".
  if (fill == TTabFill::tkMDots) y -= dc.textExtent(u"a").cy / 3;
  if (fill == TTabFill::tkTHyphen) {
    TVoCharLook big = cur;
    // The thick hyphen uses a font 30 percent larger: size 1200 becomes 1560.
    big.Font.Size = big.Font.Size * 13 / 10;
    attr.SelectLook(dc, big, false);
  }
  dc.setTextColor(textColor(color));
  const std::u16string s(static_cast<std::size_t>(count), ch);
  const std::vector<std::int32_t> a(static_cast<std::size_t>(count), cw);
  if (!params.PaintMode.contains(M::vopNoTextAtAll)) dc.extTextOut({end - count * cw, y}, 0, nullptr, s, a);
}

void TVoLinePainter::LineRun::linkEnd(std::int32_t x) {
  if (!linkOpen) return;
  linkOpen = false;
  objectFlags &= ~specialTextBit(TVoSpecialCharacterAttrKind::voHyperlink);
  // A hyperlink record is written only for metafile output and only when the link has a width on
  // this line.
  if (toMetafile && x > linkX) O.FRecords.Hyperlink(dc, {linkX, top, x, bottom}, linkTarget, forPdf);
}

void TVoLinePainter::LineRun::spaceDot(char16_t c, std::int32_t x, std::int32_t advance) {
  // Normal spaces follow voShowSPC and non-breaking spaces follow voShowHardSPC; the dot is a unit
  // square in the middle of the advance.
  if (!(c == u' ' ? O.FShowMarks.voShowSPC : O.FShowMarks.voShowHardSPC) || advance <= 0) return;
  const std::int32_t cx = x + advance / 2;
  const std::int32_t cy = baseline - std::abs(cur.Params.CurrFontHeight) / 3;
  dc.fillRect({cx, cy, cx + unit, cy + unit}, textColor(cur.Params.TextColor));
}

void TVoLinePainter::LineRun::tabArrow(std::int32_t x, std::int32_t gap) {
  if (!O.FShowMarks.voShowTAB || gap <= 2) return;
  const gfx::Pen old = dc.pen();
  dc.selectPen({gfx::PenStyle::solid, 0, textColor(cur.Params.TextColor)});
  const std::int32_t y = baseline - std::max(ppiX / 20, 1);
  const std::int32_t end = x + gap - 1;
  // The arrowhead is capped at gap − 1 so narrow tabs keep their arrow inside the gap.
  const std::int32_t head = std::min(std::max(ppiX / 30, 2), gap - 1);
  dc.moveTo({x + 1, y});
  dc.lineTo({end, y});
  dc.moveTo({end - head, y - head / 2});
  dc.lineTo({end, y});
  dc.lineTo({end - head, y + head / 2 + 1});
  dc.selectPen(old);
}

void TVoLinePainter::LineRun::endMark(std::int32_t x, std::int32_t end) {
  const TVoShowMarks& m = O.FShowMarks;
  const bool lastLine = par.LineIsLast(line.LineNr);
  // A soft break is a character 11 or 10 just before the line's end.
  const bool softBreak = end > 0 && end <= par.CharCount() && (par.CharItem(end - 1) == 11 || par.CharItem(end - 1) == 10);
  const bool inCell = par.prop.has(paprIsTable) || (par.ParentPar() && par.ParentPar()->prop.has(paprIsTable));
  std::u16string mark;
  double scale = 2.0 / 3.0;
  bool symbol = false;
  // Choice of mark: a soft-break mark from Wingdings on lines that are not last; on last lines, a
  // cell mark in tables or a paragraph mark elsewhere (not for text boxes or hidden paragraphs).
  // voShowCRButNotInCells gives a full-size paragraph mark outside cells only.
  if (m.voShowNL && softBreak && !lastLine) {
    mark = u"\u00C3";
    symbol = true;
  } else if (!lastLine) {
    return;
  } else if (m.voShowCR && inCell) {
    mark = u"\u00A4";
  } else if (m.voShowCR && par.ParagraphType() != TVoParagraphType::voIsTextBoxPar && !par.Hidden()) {
    mark = u"\u00B6";
  } else if (m.voShowCRButNotInCells && !inCell) {
    mark = u"\u00B6";
    scale = 1.0;
  } else {
    return;
  }
  // The default font at (two thirds of) the size of the line's last character.
  TVoFontCacheInput f;
  f.Name = symbol ? std::u16string(u"Wingdings") : O.FSettings.Fonts.DefaultFont;
  f.Size = haveLook ? cur.Font.Size : O.FSettings.Fonts.DefaultSize;
  f.Charset = symbol ? 2 : 1;
  f.Symbol = symbol;
  dc.selectFont(CanvasFont(f, ppiY, O.FSettings.Fonts, scale));
  dc.setTextColor(gray ? kGrayText : textColor(O.FSettings.FStdTextColor));
  dc.setTextAlign(gfx::TextAlign::left | gfx::TextAlign::baseline);
  dc.textOut({x, baseline}, mark);
  // The mark's font replaced the run's font on the device.
  haveLook = false;  // the last character's attributes are selected again when needed
}

void TVoLinePainter::LineRun::image(TVoTextObjEx& obj, const gfx::Rect& cell) {
  auto* img = dynamic_cast<TVoOCustomImage*>(obj.ObjRef());
  if (params.PaintMode.contains(M::vopNoImages)) return;
  // Missing, placeholder or empty pictures are drawn as a red cross over their box.
  if (!img || img->IsPlaceholder() || img->FCompressedStream.empty()) {
    // No picture: a crossed-out frame.
    const gfx::Pen old = dc.pen();
    dc.selectPen({gfx::PenStyle::solid, 0, gfx::rgb(255, 0, 0)});
    dc.moveTo({cell.left, cell.top});
    dc.lineTo({cell.right, cell.bottom});
    dc.moveTo({cell.right, cell.top});
    dc.lineTo({cell.left, cell.bottom});
    dc.selectPen(old);
    return;
  }
  std::string_view mime;
  // Only PNG and JPEG get a MIME type; other formats pass an empty one to the image record.
  if (img->Format() == TVoImageDataFormat::Png) mime = "image/png";
  else if (img->Format() == TVoImageDataFormat::Jpeg) mime = "image/jpeg";
  // For PDF, BeginImage and EndImage enclose the drawing, also when decoding fails and the gray
  // box is drawn.
  if (forPdf) O.FRecords.BeginImage(dc, cell, mime, img->FCompressedStream);
  try {
    if (img->Format() == TVoImageDataFormat::Emf) {
      const gfx::Metafile mf = gfx::Metafile::fromBytes(img->FCompressedStream, "image", InputLimits::defaults());
      dc.drawMetafile(mf, cell);
    } else {
      const gfx::Image decoded = gfx::decodeImage(img->FCompressedStream, InputLimits::defaults());
      dc.drawImage(decoded, cell);
    }
  } catch (const EVoError&) {
    // A picture that cannot be read keeps its place as a gray box.
    dc.fillRect(cell, gfx::rgb(192, 192, 192));
  }
  if (forPdf) O.FRecords.EndImage(dc);
}

void TVoLinePainter::LineRun::fieldText(TVoTextObjEx& obj, std::int32_t pos, const gfx::Rect& cell) {
  TVoFieldContext ctx = params.Fields;
  const std::u16string s = VoFieldText(obj, par, ctx);
  if (s.empty()) return;
  TVoSpecialTextFlags flags = objectFlags;
  // Footnote objects add the footnote kind, so their number gets the footnote look.
  if (obj.ObjType() == TVoTextObjType::voobjFootnote) flags |= specialTextBit(TVoSpecialCharacterAttrKind::voFootnote);
  cur = attr.SetCanvasAttr(par, pos, nullptr, printing, flags);
  // A SYMBOL field's own font or a checkbox font replaces the font from the attributes.
  VoApplyFieldFont(obj, cur.Font);
  haveLook = false;  // the next character evaluates its own look
  if (cur.Params.IsHidden) return;
  select(false);
  std::vector<std::int32_t> w;
  MeasureRunWidths(dc, s, rtl, w);
  // If the widths do not match the characters one for one, nothing is written.
  if (w.size() != s.size()) return;
  // The rest of the box goes to the characters: the quotient to each, the remainder by pixels.
  std::int32_t sum = 0;
  for (std::int32_t v : w) sum += v;
  const std::int32_t extra = cell.width() - sum;
  if (extra > 0) {
    const auto n = static_cast<std::int32_t>(w.size());
    // A box of 20 with widths 5, 5 and 5 leaves 5 extra, so each gets 1 and the first two 1 more:
    // 7, 7 and 6. Narrower boxes keep the measured widths.
    for (std::int32_t k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] += extra / n + (k < extra % n ? 1 : 0);
  }
  write(cell.left, s, w);
  decorateRun(cell.left, cell.right, pos);
}

void TVoLinePainter::LineRun::object(std::int32_t pos, char16_t c, std::int32_t x, std::int32_t advance) {
  TVoTextObjEx* obj = objectAt(par, pos);
  if (!obj) return;
  const TVoTextObjType type = obj->ObjType();
  // Every object character updates the flags, whether or not it paints anything.
  objectFlags = obj->UpdateSpecialTextFlags(objectFlags, true, true);
  if (type == TVoTextObjType::voobjHyperlink) {
    // An opening link character first closes any link still open, then starts a new one at x.
    if (c == kObjectOpenChar) {
      linkEnd(x);
      linkOpen = true;
      linkX = x;
      linkTarget = obj->Source();
      objectFlags |= specialTextBit(TVoSpecialCharacterAttrKind::voHyperlink);
    } else if (c == kObjectCloseChar) {
      linkEnd(x);
    }
    return;
  }
  if (type == TVoTextObjType::voobjBookmark) {
    // A bookmark is written at its opening or single character, never at the closing one.
    if (c != kObjectCloseChar && toMetafile) O.FRecords.Bookmark(dc, {x, top, x + advance, bottom}, obj->Name());
    return;
  }
  if (c != kObjectChar) return;
  // Objects placed relative to the paragraph or page are painted with the page's images.
  if (obj->PositionMode() != TTextObjType::vootChar) return;
  const TVoCharPos& cp = par.CharPos()[static_cast<std::size_t>(pos)];
  // The object's box stands on the baseline, with the formatter's stored width and height.
  const gfx::Rect cell{x, baseline - cp.Height, x + cp.Width, baseline};
  if (O.OnTextObjectPaint) {
    TVoPaintObjModes modes;
    if (forPdf) modes.include(TVoPaintObjMode::voPaintObjDestIsPDF);
    if (printing && !forPdf) modes.include(TVoPaintObjMode::voPaintObjDestIsPrinter);
    if (params.PaintMode.contains(M::vopInPaintDesktop)) modes.include(TVoPaintObjMode::voPaintObjInEditor);
    const TVoCharLook l = attr.SetCanvasAttr(par, pos, nullptr, printing, objectFlags);
    // When the callback returns true, the object counts as painted.
    if (O.OnTextObjectPaint(*obj, dc, cell, baseline, modes, l.Params)) return;
  }
  if (obj->IsImage(true)) {
    image(*obj, cell);
  } else if (type == TVoTextObjType::voobjHorizontalLine) {
    const std::int32_t y = (top + bottom) / 2;
    // The horizontal line is a bar two units thick, inset by one unit at each end.
    dc.fillRect({x + unit, y - unit, x + cp.Width - unit, y + unit}, gray ? kGrayText : gfx::rgb(128, 128, 128));
  } else {
    fieldText(*obj, pos, cell);
  }
}

void TVoLinePainter::LineRun::hyphen(std::int32_t x) {
  const std::int32_t end = line.LineNr < par.LineCount() ? par.LineEndOffset(line.LineNr) : 0;
  // The line ends at a hyphen when its flag says so, or when the character just after the line's
  // end is marked as a hyphenation point.
  const bool atHyphen = (line.lineflags & lf::lfHyphenEnd) != 0 ||
                        (end < par.CharCount() && par.Chars().HasAttrArray() &&
                         (par.Chars().Attr(end) & kCharFlagHyphenPoint) != 0);
  if (!atHyphen || !haveLook || params.PaintMode.contains(M::vopNoTextAtAll)) return;
  // For PDF a real "-" is written so the hyphen is part of the text; other devices get a drawn
  // bar.
  if (forPdf) {
    select(false);
    const std::int32_t w = dc.textExtent(u"-").cx;
    write(x, u"-", std::vector<std::int32_t>{w});
    return;
  }
  const std::int32_t fh = std::abs(cur.Params.CurrFontHeight);
  const std::int32_t thick = std::max(fh / 10, 1);
  // With CurrFontSize 1200 at 96 ppi the bar is 1200 × 96 / 14400 = 8 pixels long; its thickness
  // is a tenth of the font height.
  const std::int32_t len = std::max<std::int32_t>(cur.Params.CurrFontSize * ppiX / 14400, 1);
  const std::int32_t y = baseline - fh / 3;
  dc.fillRect({x, y - thick / 2, x + len, y - thick / 2 + thick}, textColor(cur.Params.TextColor));
}

void TVoLinePainter::LineRun::text() {
  const TLine& ln = par.Lines[line.LineNr];
  // The line's character range is clamped to the paragraph. If the position table does not reach
  // the end, the line paints no text.
  const std::int32_t start = std::max(ln.CharStart, 0);
  const std::int32_t end = std::min(start + std::max(ln.CharPLen, 0), par.CharCount());
  std::span<TVoCharPos> cps = par.CharPos();
  if (static_cast<std::int32_t>(cps.size()) < end) return;
  std::int32_t x = line.x + params.XOff + line.txoff + (start < end ? cps[static_cast<std::size_t>(start)].xoff : 0);
  // Flags are rebuilt from the objects before the line's start, so a line that begins inside a
  // link or other special text gets the same looks.
  objectFlags = objectFlagsBefore(par, start);
  // A link that began on an earlier line continues here.
  if (objectFlags & specialTextBit(TVoSpecialCharacterAttrKind::voHyperlink)) {
    // A link that began on an earlier line continues here.
    if (auto* ex = dynamic_cast<TVoTextObjEx*>(par.OpenObjectAt(start, TVoTextObjType::voobjHyperlink))) {
      linkOpen = true;
      linkX = x;
      linkTarget = ex->Source();
    }
  }
  runX = x;
  for (std::int32_t pos = start; pos < end; ++pos) {
    // Beyond what a device takes: corrupted advances, nothing more to see on this line.
    if (x > gfx::kMaxLogicalCoord) break;
    const char16_t c = par.CharItem(pos);
    const std::int32_t advance = pos + 1 < end ? cps[static_cast<std::size_t>(pos + 1)].xoff
                                               : cps[static_cast<std::size_t>(pos)].Width;
    if (isObjectChar(c)) {
      flush();
      object(pos, c, x, advance);
      x += advance;
      runX = x;
      continue;
    }
    const std::uint32_t key = par.Chars().HasAttrArray() ? (par.Chars().Attr(pos) & kRunKeyMask) : 0;
    // A new run starts with no look yet, on a key change, or when object flags changed since the
    // look was made.
    if (!haveLook || key != curKey || objectFlags != curObjectFlags) {
      flush();
      runX = x;
      look(pos);
      runPos = pos;
    }
    // Hidden characters use up their advance but write nothing.
    if (cur.Params.IsHidden) {
      flush();
      x += advance;
      runX = x;
      continue;
    }
    // With capitalisation 2, characters that change in upper case form their own runs, selected
    // with the lowered small-caps look.
    const bool lower = cur.Params.Capitalisation == 2 && TVoCanvasAttr::ChangesInUpperCase(c);
    if (lower != curLower) {
      flush();
      runX = x;
      curLower = lower;
    }
    // A tab flushes the run, then its leader and arrow are drawn in the gap; the tab character
    // itself still goes into the next run with its advance.
    if (c == u'\t') {
      flush();
      runX = x;
      tabLeader(x, advance);
      if (marks) tabArrow(x, advance);
    } else if (marks && (c == u' ' || c == 0xA0)) {
      spaceDot(c, x, advance);
    }
    if (buf.empty()) runPos = pos;
    char16_t d = VoDisplayChar(c, cur.Params.Capitalisation, rtl);
    // A character with no advance is written as a space, unless it lies in the ranges
    // keepsZeroAdvance names.
    if (advance == 0 && !keepsZeroAdvance(d)) d = u' ';
    buf += d;
    adv.push_back(advance);
    // Runs are split at the device limit, so every write fits one call.
    if (buf.size() >= gfx::Device::kMaxTextUnits) flush();
    x += advance;
  }
  // After the loop the last run is written first, so its underline can still merge. Then come the
  // pending underline, the hyphen at the line's end and the link close (a link continues on the
  // next line through objectFlagsBefore), and last the marks.
  flush();
  flushUnderline();
  hyphen(x);
  linkEnd(x);
  if (marks) endMark(x, end);
  endX = x;
}

void TVoLinePainter::LineRun::Paint() {
  gfx::ColorRef parOverride = gfx::kNoColor;
  bool ignore = false;
  if (O._OnInternPaintPar) {
    // The callback may cancel the line or supply override colours for shading and text.
    O._OnInternPaintPar(TVoInternPaintStage::voBeforeLineText, line, par, dc, parOverride, textOverride, ignore);
    if (ignore) return;
  }
  // The device state is restored when `saved` goes out of scope.
  gfx::SavedDC saved(dc);
  dc.setBkMode(gfx::BkMode::transparent);
  shading(parOverride);
  if (forPdf) {
    O.FRecords.CharSpacing(dc, par.prop.has(paprHasCharSpacing));
    const TLine& ln = par.Lines[line.LineNr];
    // The text structure opens before the label is painted, so the label becomes part of the
    // paragraph. A line counts as having text when it has characters or the paragraph is numbered.
    O.FRecords.BeginTextOf(dc, par, ln.CharPLen > 0 || par.Number > 0);
  }
  if (!params.PaintMode.contains(M::vopNoTextAtAll)) label();
  text();
  if (O._OnInternPaintPar) {
    bool dummy = false;
    O._OnInternPaintPar(TVoInternPaintStage::voAfterLineText, line, par, dc, parOverride, textOverride, dummy);
  }
  // Cell text lines skip borders because the cell record draws them.
  if (!params.PaintMode.contains(M::vopNoParLines) && !isCellText(par)) {
    TVoBorderPaintOptions bo;
    bo.PpiX = ppiX;
    bo.PpiY = ppiY;
    bo.PaintInGray = gray;
    bo.Desktop = params.PaintMode.contains(M::vopInPaintDesktop);
    bo.StdBorderColor = O.FStdBorderColor;
    // FirstOnPage counts only off the desktop. On the desktop, a break inside a paragraph becomes
    // ContinuesOnNextPage, which leaves the bottom open instead of closing it.
    bo.FirstOnPage = !bo.Desktop && (line.lineflags & lf::lfFirstOnPage) != 0;
    bo.BeforePageBreak = (line.lineflags & lf::lfBeforePageBreak) != 0;
    bo.ContinuesOnNextPage = bo.Desktop && bo.BeforePageBreak && !par.LineIsLast(line.LineNr);
    if (bo.ContinuesOnNextPage) bo.BeforePageBreak = false;
    DrawLineBorders(dc, par, false, box(), line.LineNr == 0, par.LineIsLast(line.LineNr), bo);
  }
}

void TVoLinePainter::PaintLine(gfx::Device& dc, const TVoVirtPageImageLineRef& line, const TVoLinePaintParams& params) {
  TParagraph* par = line.Par;
  if (!par) return;
  // With a filter paragraph set, only that paragraph's lines paint.
  if (_FilterPar && par != _FilterPar) return;
  // Fixed-height rows of height 0 paint nothing.
  if ((line.lineflags & lf::lfFixedRowHeight) && line.h == 0) return;
  if (par->Hidden() || par->prop.has(paprIsCollapsed)) return;
  // The clip applies only when both ClipY and ClipH are 0 or more. With ClipY 100 and ClipH 50, a
  // line at Y 160 is skipped.
  if (params.ClipY >= 0 && params.ClipH >= 0 &&
      (line.Y + line.h + line.extrah < params.ClipY || line.Y > params.ClipY + params.ClipH))
    return;
  const bool desktop = params.PaintMode.contains(TVoPaintMode::vopInPaintDesktop);
  const bool gray = params.PaintInGray || params.PaintMode.contains(TVoPaintMode::vopGrayAll);
  if (line.lineflags & lf::IsTableOrCell) {
    // Table, row and cell records: the cell's shading and borders.
    if (!(line.lineflags & lf::IsCell)) return;
    const gfx::Rect cell{line.x + params.XOff, line.Y + params.YOff, line.x + params.XOff + line.w,
                         line.Y + params.YOff + line.h + line.extrah};
    gfx::ColorRef parOverride = gfx::kNoColor, textOverride = gfx::kNoColor;
    bool ignore = false;
    if (_OnInternPaintPar) {
      _OnInternPaintPar(TVoInternPaintStage::voBeforeLineBorders, line, *par, dc, parOverride, textOverride, ignore);
      if (ignore) return;
    }
    gfx::SavedDC saved(dc);
    if (!params.PaintMode.contains(TVoPaintMode::vopNoParShading))
      if (const auto c = shadingFill(par->RTFProps().AParColor(*par, parOverride), gray)) dc.fillRect(cell, *c);
    if (!params.PaintMode.contains(TVoPaintMode::vopNoParLines)) {
      TVoBorderPaintOptions bo;
      bo.PpiX = par->RTFProps().FXPixelsPerInchCache;
      bo.PpiY = par->RTFProps().FYPixelsPerInchCache;
      bo.PaintInGray = gray;
      bo.Desktop = desktop;
      bo.StdBorderColor = FStdBorderColor;
      const bool printing = params.PaintMode.contains(TVoPaintMode::vopOutputToPrinter) ||
                            params.PaintMode.contains(TVoPaintMode::vopInPaintForLumo);
      // Table borders are hidden when the mode says always; on screen only when painting on the
      // desktop and not printing; on the printer only when not painting on the desktop.
      bo.HideTableBorders = FHideTableBorders == TVoHideTableBordersMode::voHideAlways ||
                            (!printing && desktop && FHideTableBorders == TVoHideTableBordersMode::voHideOnScreen) ||
                            (!desktop && FHideTableBorders == TVoHideTableBordersMode::voHideOnPrinter);
      DrawLineBorders(dc, *par, true, cell, true, true, bo);
    }
    // State is restored before the after-callback, so the callback sees the device as it was
    // before the cell.
    saved.restore();
    if (_OnInternPaintPar)
      _OnInternPaintPar(TVoInternPaintStage::voAfterLineBorders, line, *par, dc, parOverride, textOverride, ignore);
    return;
  }
  // Line numbers the paragraph does not have are not painted.
  if (!par->ValidLine(line.LineNr)) return;
  LineRun run(*this, dc, line, params);
  run.Paint();
}

}  // namespace folion::wp
