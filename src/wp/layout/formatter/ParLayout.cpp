/*
 * Turns a paragraph's inherited attributes into the pixel settings its lines are built from.
 * PrepareParLayout reads indents, falling back to the list style's values, then paddings, spacing
 * through AGetSpacing, alignment and the wrap switches. For a numbered paragraph it asks the
 * engine to measure the label and may widen the label area to the hanging indent or the next tab
 * stop. Horizontal twips convert through the format context, and spacing converts through the
 * vertical resolution given.
 */
#include "wp/layout/formatter/ParLayout.h"

#include "wp/layout/FormatEngine.h"
#include "wp/layout/formatter/FormatContext.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>
#include <limits>

namespace folion::wp {

namespace {

// Twips to pixels, truncated by integer division: 300 twips at 96 ppi give 300*96/1440 = 20, and
// 100 twips give 6 (6.67 cut down). The product is taken in 64 bits before the division.
std::int32_t truncPix(std::int64_t tw, std::int32_t ppi) { return static_cast<std::int32_t>(tw * ppi / 1440); }

}  // namespace

void AGetSpacing(const TParagraph& par, std::int32_t YResolution, std::int32_t& spacebefore, std::int32_t& spaceafter,
                 std::int32_t& lineheight_min, std::int32_t& lineheight_mult) {
  // Space before and after never go below 0. SpaceBetween keeps its sign, because a negative value
  // means exact spacing; LineHeight defaults to 100 percent.
  spacebefore = std::max(0, truncPix(par.AGetDefInherited(voat::SpaceBefore, 0), YResolution));
  spaceafter = std::max(0, truncPix(par.AGetDefInherited(voat::SpaceAfter, 0), YResolution));
  lineheight_min = truncPix(par.AGetDefInherited(voat::SpaceBetween, 0), YResolution);
  lineheight_mult = par.AGetDefInherited(voat::LineHeight, 100);
}

TVoParLayout PrepareParLayout(TParagraph& par, const TVoFormatContext& ctx, std::int32_t parmaxheight) {
  TVoParLayout lay;
  lay.Hidden = par.prop.has(paprHidden);
  lay.InCell = par.IsCell();

  TVoRTFDataCollectionBase& doc = ctx.Block->DataCollection();
  int numlevel = 0;
  bool skip = true;
  const TVoTextStyle* numstyle = doc.GetNumberStyleEx(par, numlevel, skip);
  lay.Numbered = numstyle != nullptr && !lay.Hidden;

  // The paragraph's own inherited value wins, then the number style's, else 0. The result tells a
  // value that is set to 0 apart from one that is absent.
  auto indent = [&](int code, int& out) {
    int v = 0;
    if (par.AGetInherited(code, v) || (numstyle && numstyle->AGet(code, v))) {
      out = v;
      return true;
    }
    out = 0;
    return false;
  };
  int left = 0, right = 0, first = 0;
  indent(voat::IndentLeft, left);
  indent(voat::IndentRight, right);
  const bool ownFirst = indent(voat::IndentFirst, first);
  // A numbered paragraph without its own first-line indent hangs by the style's number indent, 360
  // twips by default, so the label stands left of the text.
  if (lay.Numbered && !ownFirst) first = -numstyle->AGetDef(voat::NumberINDENT, 360);
  // In a cell, neither the left indent nor the first line's start (left + first) goes below 0. For
  // example, left 200 and first -500 give first -200.
  if (lay.InCell) {
    left = std::max(left, 0);
    if (left + first < 0) first = -left;
  }
  lay.IndentLeft = ctx.TwipsToPixX(left);
  lay.IndentRight = ctx.TwipsToPixX(right);
  lay.IndentFirst = ctx.TwipsToPixX(first);

  lay.PaddingL = par.FPaddingL;
  lay.PaddingT = par.FPaddingT;
  lay.PaddingR = par.FPaddingR;
  lay.PaddingB = par.HasChildren() ? 0 : par.FPaddingB;
  if (lay.InCell && !ctx.has(TVoFormatOption::voNoMinimumCellPadding)) {
    if (lay.PaddingL == 0) lay.PaddingL = ctx.ScreenPixel;
    if (lay.PaddingT == 0) lay.PaddingT = ctx.ScreenPixel;
    if (lay.PaddingR == 0) lay.PaddingR = ctx.ScreenPixel;
  }

  if (lay.Hidden) {
    // A hidden paragraph gets a line height of 1 percent and keeps zero spacing.
    lay.LineHeightPercent = 1;
  } else {
    AGetSpacing(par, ctx.YPixelsPerInch, lay.SpaceBefore, lay.SpaceAfter, lay.SpaceBetween, lay.LineHeightPercent);
    // Exact spacing larger than the height limit is dropped to 0. For example, with parmaxheight
    // 20, SpaceBetween -30 becomes 0.
    if (parmaxheight > 0 && lay.SpaceBetween < 0 && -lay.SpaceBetween > parmaxheight) lay.SpaceBetween = 0;
  }

  lay.Align = par.AGetDefInherited(voat::Alignment, paralLeft);
  // An out-of-range alignment falls back to left, and justified text becomes left when the option
  // turns it off.
  if (lay.Align < paralLeft || lay.Align > paralBlock) lay.Align = paralLeft;
  if (lay.Align == paralBlock && ctx.has(TVoFormatOptionEx::vofDisableJustifiedText)) lay.Align = paralLeft;

  lay.MaxCharsPerLine = std::max(0, par.AGetDefInherited(voat::paresK, 0));
  // Ignoring soft paragraph breaks forces NoWrap whatever the paragraph's attribute says.
  if (ctx.has(TVoFormatOptionEx2::vofIgnoreSoftParagraphbreaks)) lay.NoWrap = true;
  else if (ctx.has(TVoFormatOptionEx::voAllow_VoAT_NoWrap)) lay.NoWrap = par.AGetDefInherited(voat::NoWrap, 0) != 0;
  lay.Hyphenate = ctx.has(TVoFormatOption::voUseHyphenation) && !par.prop.has(paprDisableHyphenation);

  if (lay.Numbered && ctx.Engine) {
    lay.NumberLabelWidth = std::max(0, ctx.Engine->MeasureNumberLabel(*ctx.Block, par));
    // The area starts as the label width. A hanging indent wider than the label makes it reach the
    // text start; otherwise the next tab stop after the label's end, when one is found, sets it.
    // It is never narrower than the label.
    std::int32_t area = lay.NumberLabelWidth;
    if (!ctx.has(TVoFormatOptionEx3::vofDisableAutoTabForNumbers)) {
      if (lay.IndentFirst < 0 && -lay.IndentFirst > lay.NumberLabelWidth) {
        area = -lay.IndentFirst;
      } else {
        const std::int32_t labelStart = lay.IndentLeft + lay.IndentFirst;
        int stop = 0;
        TTabKind kind = TTabKind::tkLeft;
        if (par.TabstopGetNext(ctx.PixToTwipsX(labelStart + lay.NumberLabelWidth), std::numeric_limits<int>::max(),
                               stop, kind, 180) >= 0)
          area = ctx.TwipsToPixX(stop) - labelStart;
      }
    }
    lay.NumberArea = std::max(area, lay.NumberLabelWidth);
  }
  return lay;
}

}  // namespace folion::wp
