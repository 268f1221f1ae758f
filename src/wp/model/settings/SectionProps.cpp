/*
 * Implements one section's page settings, where each setting kind lives either in this section or
 * in the document header. readSource and writeTarget pick the holder for each kind; every getter
 * and setter goes through them, and setters call changed(), which only marks the section and,
 * inside BeginUpdate … EndUpdate, defers the page-size broadcast to the outermost EndUpdate.
 * SetPageWH and its centimetre and pixel variants convert to twips, apply only real differences
 * and broadcast at once. RecalcLayout turns the combined settings into pixels for layout, and
 * AGetVoSS and ASetVoSS write and read them as an attribute string.
 */
#include "wp/model/settings/SectionProps.h"

#include "wp/model/attributes/AttrStringTokenizer.h"
#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/settings/PaperSizes.h"
#include "wp/model/settings/TextHeader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace folion::wp {

namespace {

constexpr int kFallbackPixelsPerInch = 96;

// Clamps to the int range, so oversized intermediates become INT_MIN or INT_MAX instead of
// wrapping.
int saturate(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// value × num ÷ den, rounded half away from zero, without overflowing on the way.
int mulDiv(long long value, long long num, long long den) {
  const long long p = value * num;
  // Rounds the magnitude and restores the sign: mulDiv(8, 96, 1440) gives (768 + 720) / 1440 = 1,
  // and −8 gives −1.
  const long long q = (std::llabs(p) + den / 2) / den;
  return saturate(p < 0 ? -q : q);
}

// Accepts only a string that is entirely a decimal integer: "12x", an empty value or surrounding
// spaces give nullopt.
std::optional<long long> parseInt(std::string_view v) {
  long long out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

// A length given in centimetres; non-finite or non-positive values come back as −1 ("not given").
int centimeterArg(double cm) {
  // −1 makes SetPageWH skip that value; NaN, infinities and negative centimetres all end up there.
  if (!std::isfinite(cm) || cm < 0) return -1;
  // The product is capped before rounding so llround stays in range; 21 cm → 11906 twips.
  return saturate(std::llround(std::min(cm * voTwipsPerCm, 2.0e9)));
}

// Marks a change only when the value really differs, so writing the current value again leaves
// FNeedUpdate untouched.
void setLength(int& field, int tw, bool& changed) {
  if (field != tw) {
    field = tw;
    changed = true;
  }
}

}  // namespace

TVoRTFSectionProps::TVoRTFSectionProps(TTextHeader* Header, IVoSectionOwner* Owner, int SectionID)
    : FSectionID(SectionID), FHeader(Header), FRTFData(Owner) {}

TVoRTFSectionProps::~TVoRTFSectionProps() = default;

const TVoRTFSectionProps& TVoRTFSectionProps::readSource(TVoRTFSectionPropsSelect kind) const {
  // Own values are read when this is the header, when there is no header, or when the section
  // selects the kind; FLocked plays no part in reading.
  if (IsHeader() || FHeader == nullptr || FSelect.contains(kind)) return *this;
  return *FHeader;
}

TVoRTFSectionProps& TVoRTFSectionProps::writeTarget(TVoRTFSectionPropsSelect kind) {
  // Unlike reading, a locked section sends every write to the header, even for kinds it selects.
  if (!IsHeader() && FHeader != nullptr && (FLocked || !FSelect.contains(kind))) return *FHeader;
  return *this;
}

// Marks the object the setter was called on, even when the value went to the header; the broadcast
// is only deferred, never sent here.
void TVoRTFSectionProps::changed() {
  FNeedUpdate = true;
  if (FUpdateCount > 0) FPendingBroadcast = true;
}

void TVoRTFSectionProps::broadcast(int code) {
  // The section's own address travels as the parameter, so engines can tell which section changed.
  if (FRTFData != nullptr) FRTFData->BroadcastToEngines(code, reinterpret_cast<std::intptr_t>(this));
}

// --- page size ---

int TVoRTFSectionProps::PageWidth() const {
  const TVoLayout& l = readSource(vosec_PageSize).Layout;
  // The record is portrait, so in landscape the laid-out width is the stored height.
  return l.landscape ? l.paperh : l.paperw;
}

int TVoRTFSectionProps::PageHeight() const {
  const TVoLayout& l = readSource(vosec_PageSize).Layout;
  return l.landscape ? l.paperw : l.paperh;
}

void TVoRTFSectionProps::SetPageWidth(int tw) {
  if (tw < 0) return;
  // Negative widths are ignored and larger ones are capped; height has no such cap.
  tw = std::min(tw, voMaxPageWidth);
  TVoLayout& l = writeTarget(vosec_PageSize).Layout;
  bool c = false;
  // In landscape, SetPageWidth(15840) stores 15840 into paperh, keeping the record portrait.
  setLength(l.landscape ? l.paperh : l.paperw, tw, c);
  if (c) changed();
}

void TVoRTFSectionProps::SetPageHeight(int tw) {
  if (tw < 0) return;
  TVoLayout& l = writeTarget(vosec_PageSize).Layout;
  bool c = false;
  setLength(l.landscape ? l.paperw : l.paperh, tw, c);
  if (c) changed();
}

int TVoRTFSectionProps::LogPageWidth() const { return readSource(vosec_PageSize).Layout.paperw; }
int TVoRTFSectionProps::LogPageHeight() const { return readSource(vosec_PageSize).Layout.paperh; }

TVoPageSettings TVoRTFSectionProps::PageSize() const { return readSource(vosec_PageSize).FPageSize; }

void TVoRTFSectionProps::SetPageSize(TVoPageSettings size) {
  TVoRTFSectionProps& t = writeTarget(vosec_PageSize);
  // Both twip values go into the portrait slots, so the orientation is kept; changed() runs even
  // when nothing differs.
  t.FPageSize = size;
  bool c = false;
  // vo_DinA4 gives paperw 11906 and paperh 16838.
  setLength(t.Layout.paperw, PaperWidthTwips(size), c);
  setLength(t.Layout.paperh, PaperHeightTwips(size), c);
  changed();
}

bool TVoRTFSectionProps::Landscape() const { return readSource(vosec_PageSize).Layout.landscape; }

void TVoRTFSectionProps::SetLandscape(bool on) {
  TVoLayout& l = writeTarget(vosec_PageSize).Layout;
  // Setting the current value returns early, so no change is marked.
  if (l.landscape == on) return;
  l.landscape = on;
  changed();
}

// --- flags ---

bool TVoRTFSectionProps::marginmirror() const { return readSource(vosec_PageMirror).Layout.marginmirror; }

void TVoRTFSectionProps::Setmarginmirror(bool on) {
  TVoLayout& l = writeTarget(vosec_PageMirror).Layout;
  if (l.marginmirror == on) return;
  l.marginmirror = on;
  changed();
}

TVoRTFSectionNumbering TVoRTFSectionProps::PageNumberingMode() const {
  return readSource(vosec_PageNumberingMode).Layout.PageNumberingMode;
}

void TVoRTFSectionProps::SetPageNumberingMode(TVoRTFSectionNumbering mode) {
  TVoLayout& l = writeTarget(vosec_PageNumberingMode).Layout;
  if (l.PageNumberingMode == mode) return;
  l.PageNumberingMode = mode;
  changed();
}

bool TVoRTFSectionProps::hasTitlePg() const { return readSource(vosec_SelectHeaderFooter).Layout.hasTitlePg; }

void TVoRTFSectionProps::SethasTitlePg(bool on) {
  TVoLayout& l = writeTarget(vosec_SelectHeaderFooter).Layout;
  if (l.hasTitlePg == on) return;
  l.hasTitlePg = on;
  changed();
}

bool TVoRTFSectionProps::hasFacingP() const { return readSource(vosec_SelectHeaderFooter).Layout.hasFacingP; }

void TVoRTFSectionProps::SethasFacingP(bool on) {
  TVoLayout& l = writeTarget(vosec_SelectHeaderFooter).Layout;
  if (l.hasFacingP == on) return;
  l.hasFacingP = on;
  changed();
}

// --- margins and tabs ---

int TVoRTFSectionProps::readLength(TVoRTFSectionPropsSelect kind, int TVoLayout::*field) const {
  // The member pointer lets all margin and tab getters share one lookup through readSource.
  return readSource(kind).Layout.*field;
}

void TVoRTFSectionProps::writeLength(TVoRTFSectionPropsSelect kind, int TVoLayout::*field, int tw) {
  // Negative lengths are dropped silently, with no change marked.
  if (tw < 0) return;
  bool c = false;
  setLength(writeTarget(kind).Layout.*field, tw, c);
  if (c) changed();
}

int TVoRTFSectionProps::LeftMargin() const { return readLength(vosec_Margins, &TVoLayout::margl); }
void TVoRTFSectionProps::SetLeftMargin(int tw) { writeLength(vosec_Margins, &TVoLayout::margl, tw); }
int TVoRTFSectionProps::RightMargin() const { return readLength(vosec_Margins, &TVoLayout::margr); }
void TVoRTFSectionProps::SetRightMargin(int tw) { writeLength(vosec_Margins, &TVoLayout::margr, tw); }
int TVoRTFSectionProps::TopMargin() const { return readLength(vosec_Margins, &TVoLayout::margt); }
void TVoRTFSectionProps::SetTopMargin(int tw) { writeLength(vosec_Margins, &TVoLayout::margt, tw); }
int TVoRTFSectionProps::BottomMargin() const { return readLength(vosec_Margins, &TVoLayout::margb); }
void TVoRTFSectionProps::SetBottomMargin(int tw) { writeLength(vosec_Margins, &TVoLayout::margb, tw); }
int TVoRTFSectionProps::MarginHeader() const { return readLength(vosec_Margins, &TVoLayout::marg_header); }
void TVoRTFSectionProps::SetMarginHeader(int tw) { writeLength(vosec_Margins, &TVoLayout::marg_header, tw); }
int TVoRTFSectionProps::MarginFooter() const { return readLength(vosec_Margins, &TVoLayout::marg_footer); }
void TVoRTFSectionProps::SetMarginFooter(int tw) { writeLength(vosec_Margins, &TVoLayout::marg_footer, tw); }
int TVoRTFSectionProps::DefaultTabstop() const { return readLength(vosec_TabDefault, &TVoLayout::deftabstop); }
void TVoRTFSectionProps::SetDefaultTabstop(int tw) { writeLength(vosec_TabDefault, &TVoLayout::deftabstop, tw); }

// Each group comes from its own holder, so a section selecting only margins combines the header's
// paper with its own margins.
TVoLayout TVoRTFSectionProps::EffectiveLayout() const {
  TVoLayout r;
  const TVoLayout& p = readSource(vosec_PageSize).Layout;
  r.paperw = p.paperw;
  r.paperh = p.paperh;
  r.landscape = p.landscape;
  const TVoLayout& m = readSource(vosec_Margins).Layout;
  r.margl = m.margl;
  r.margr = m.margr;
  r.margt = m.margt;
  r.margb = m.margb;
  r.marg_header = m.marg_header;
  r.marg_footer = m.marg_footer;
  r.deftabstop = readSource(vosec_TabDefault).Layout.deftabstop;
  r.marginmirror = readSource(vosec_PageMirror).Layout.marginmirror;
  r.PageNumberingMode = readSource(vosec_PageNumberingMode).Layout.PageNumberingMode;
  const TVoLayout& hf = readSource(vosec_SelectHeaderFooter).Layout;
  r.hasTitlePg = hf.hasTitlePg;
  r.hasFacingP = hf.hasFacingP;
  return r;
}

// --- several values at once ---

bool TVoRTFSectionProps::SetPageWH(int WidthTW, int HeightTW, int margl, int margr, int margt, int margb,
                                   int ToleranceTW) {
  // Widened to long long so the difference cannot overflow; with ToleranceTW 0, any difference
  // counts.
  const auto differs = [ToleranceTW](int current, int wanted) {
    return std::llabs(static_cast<long long>(current) - wanted) > ToleranceTW;
  };
  // The six values may live in this section or in the header: keep both to put them back.
  struct Saved {
    TVoRTFSectionProps* owner;
    int paperw, paperh, margl, margr, margt, margb;
  };
  const auto save = [](TVoRTFSectionProps* s) {
    const TVoLayout& l = s->Layout;
    return Saved{s, l.paperw, l.paperh, l.margl, l.margr, l.margt, l.margb};
  };
  const Saved own = save(this);
  // The header is saved only when it is a separate object, since setters may write into it.
  const std::optional<Saved> header = FHeader && FHeader != this ? std::optional<Saved>(save(FHeader)) : std::nullopt;

  bool any = false;
  try {
    // Compared with the capped width, so a width above voMaxPageWidth does not count as a change
    // once the cap is already stored.
    if (WidthTW > 0 && differs(PageWidth(), std::min(WidthTW, voMaxPageWidth))) {
      SetPageWidth(WidthTW);
      any = true;
    }
    if (HeightTW > 0 && differs(PageHeight(), HeightTW)) {
      SetPageHeight(HeightTW);
      any = true;
    }
    if (margl >= 0 && differs(LeftMargin(), margl)) {
      SetLeftMargin(margl);
      any = true;
    }
    if (margr >= 0 && differs(RightMargin(), margr)) {
      SetRightMargin(margr);
      any = true;
    }
    if (margt >= 0 && differs(TopMargin(), margt)) {
      SetTopMargin(margt);
      any = true;
    }
    if (margb >= 0 && differs(BottomMargin(), margb)) {
      SetBottomMargin(margb);
      any = true;
    }
    // Inside an update bracket the broadcast waits for EndUpdate; otherwise engines hear of it at
    // once, and an exception from their handler lands in the catch below.
    if (any) {
      if (FUpdateCount > 0)
        FPendingBroadcast = true;
      else
        broadcast(voMsgPageSizeChanged);
    }
  } catch (...) {
    // Only the six lengths are restored in both records; landscape, FPageSize and FNeedUpdate keep
    // whatever they became before the exception.
    for (const Saved* s : {&own, header ? &*header : nullptr}) {
      if (s == nullptr) continue;
      TVoLayout& l = s->owner->Layout;
      l.paperw = s->paperw;
      l.paperh = s->paperh;
      l.margl = s->margl;
      l.margr = s->margr;
      l.margt = s->margt;
      l.margb = s->margb;
    }
    throw;
  }
  return any;
}

bool TVoRTFSectionProps::SetPageWHCentimeter(double Width, double Height, double margl, double margr,
                                             double margt, double margb, int ToleranceTW) {
  // Each non-finite or negative argument becomes −1 and is skipped; 0 cm skips width and height
  // but sets a margin to 0.
  return SetPageWH(centimeterArg(Width), centimeterArg(Height), centimeterArg(margl), centimeterArg(margr),
                   centimeterArg(margt), centimeterArg(margb), ToleranceTW);
}

bool TVoRTFSectionProps::SetPageWHPix(int Width, int Height, int margl, int margr, int margt, int margb,
                                      int ToleranceTW) {
  const TVoRTFProps* props = FRTFData ? FRTFData->SectionRTFProps() : nullptr;
  // Falls back to 96 pixels per inch when there is no properties object or its cached resolution
  // is not positive.
  const int xres = props && props->FXPixelsPerInchCache > 0 ? props->FXPixelsPerInchCache : kFallbackPixelsPerInch;
  const int yres = props && props->FYPixelsPerInchCache > 0 ? props->FYPixelsPerInchCache : kFallbackPixelsPerInch;
  // At 96 dpi, 100 pixels become 100 × 1440 / 96 = 1500 twips.
  const auto x = [xres](int pix) { return mulDiv(pix, 1440, xres); };
  const auto y = [yres](int pix) { return mulDiv(pix, 1440, yres); };
  return SetPageWH(x(Width), y(Height), x(margl), x(margr), y(margt), y(margb), ToleranceTW);
}

// Ruler values snap to the rounding step of the user's unit, and to the right edge of the text
// area when they come within one step of it.
int TVoRTFSectionProps::RoundTwips(int tw) const {
  const TVoRTFProps* props = FRTFData ? FRTFData->SectionRTFProps() : nullptr;
  // Returns the value unchanged when rounding is off, no properties object exists or the
  // resolution is unknown.
  if (props == nullptr || !props->FRoundTabs || props->FXPixelsPerInchCache <= 0) return tw;
  const TTextHeader* header = IsHeader() ? static_cast<const TTextHeader*>(this) : FHeader;
  if (header == nullptr) return tw;
  int step = 0;
  // Only inch and centimetre units round; points and pixels return the value as given.
  if (header->FUnit == UnitIn)
    step = props->FRoundTabsDivForInch > 0 ? props->FRoundTabsDivForInch : 90;
  else if (header->FUnit == UnitCm)
    step = props->FRoundTabsDivForCm > 0 ? props->FRoundTabsDivForCm : 144;
  else
    return tw;
  long long v = tw;
  // Small values are nudged up by one so they do not round to zero: with step 144, 71 becomes 72
  // and rounds to 144, where 71 alone would give 0.
  if (v < step && v > 4) ++v;
  // Rounds half away from zero to a multiple of step: 700 with step 144 gives (700 + 72) / 144 = 5
  // → 720.
  const long long rounded = (v >= 0 ? (v + step / 2) / step : -((-v + step / 2) / step)) * step;
  const long long area = static_cast<long long>(PageWidth()) - LeftMargin() - RightMargin();
  // With default Letter margins the area is 12240 − 1880 − 1880 = 8480; 8400 rounds to 8352, which
  // lies within 144 of 8480, so 8480 is returned.
  if (std::llabs(rounded - area) > step) return saturate(rounded);
  return saturate(area);
}

void TVoRTFSectionProps::RecalcLayout(bool but_no_reformat) {
  const TVoRTFProps* props = FRTFData ? FRTFData->SectionRTFProps() : nullptr;
  const int xres = props && props->FXPixelsPerInchCache > 0 ? props->FXPixelsPerInchCache : kFallbackPixelsPerInch;
  const int yres = props && props->FYPixelsPerInchCache > 0 ? props->FYPixelsPerInchCache : kFallbackPixelsPerInch;
  const auto x = [xres](long long tw) { return mulDiv(tw, xres, 1440); };
  const auto y = [yres](long long tw) { return mulDiv(tw, yres, 1440); };

  const TVoLayout l = EffectiveLayout();
  // Copying the whole record brings the flags across; the lengths are then overwritten with pixel
  // values.
  LayoutPIX = l;
  // The record is the portrait sheet: in landscape paperh is the horizontal extent.
  LayoutPIX.paperw = l.landscape ? y(l.paperw) : x(l.paperw);
  LayoutPIX.paperh = l.landscape ? x(l.paperh) : y(l.paperh);
  LayoutPIX.margl = x(l.margl);
  LayoutPIX.margr = x(l.margr);
  LayoutPIX.deftabstop = x(l.deftabstop);
  LayoutPIX.margt = y(l.margt);
  LayoutPIX.margb = y(l.margb);
  // The minimum is applied in twips before conversion; the stored twips stay untouched.
  LayoutPIX.marg_header = y(std::max(l.marg_header, voMinHeaderFooterMargin));
  LayoutPIX.marg_footer = y(std::max(l.marg_footer, voMinHeaderFooterMargin));

  const long long widthPix = l.landscape ? LayoutPIX.paperh : LayoutPIX.paperw;
  const long long heightPix = l.landscape ? LayoutPIX.paperw : LayoutPIX.paperh;
  // 144 twips at 96 dpi is 9.6 → 10 pixels; max with 1 keeps the floor positive at very low
  // resolutions.
  const int minW = std::max(1, x(voMinTextAreaTwips));
  const int minH = std::max(1, y(voMinTextAreaTwips));
  // Default Letter at 96 dpi: 816 − 125 − 125 = 566 pixels wide, and 1056 − 96 − 96 = 864 high.
  papWidth = saturate(std::max<long long>(minW, widthPix - LayoutPIX.margl - LayoutPIX.margr));
  papHeight = saturate(std::max<long long>(minH, heightPix - LayoutPIX.margt - LayoutPIX.margb));
  // Cleared before reformatting, so the layout pass sees the section as current.
  FNeedUpdate = false;

  if (!but_no_reformat && FRTFData != nullptr) FRTFData->ReformatAll(false);
}

void TVoRTFSectionProps::EndUpdate() {
  // An unmatched EndUpdate is ignored rather than driving the count negative.
  if (FUpdateCount == 0) return;
  // Only the outermost EndUpdate broadcasts, and only when a change was marked inside the bracket.
  if (--FUpdateCount > 0 || !FPendingBroadcast) return;
  FPendingBroadcast = false;
  broadcast(voMsgPageSizeChanged);
}

// --- copying ---

void TVoRTFSectionProps::Clear() {
  // The header itself and a section without a header keep their values.
  if (FHeader == nullptr || FHeader == this) return;
  // The whole record is copied but FSelect is not, so the section still selects the same kinds.
  Layout = FHeader->Layout;
  FPageSize = FHeader->FPageSize;
  changed();
}

void TVoRTFSectionProps::Assign(const TVoRTFSectionProps& Source) {
  // Self-assignment returns early without marking a change.
  if (&Source == this) return;
  // FSectionID, FHeader, FRTFData, FLocked, FNeedUpdate, FLastCount and the update state are not
  // copied.
  FPageSize = Source.FPageSize;
  FPageFrameArt = Source.FPageFrameArt;
  FSelect = Source.FSelect;
  FTrayAllPages = Source.FTrayAllPages;
  FTrayFirstPage = Source.FTrayFirstPage;
  FPageFrame = Source.FPageFrame;
  FBackgroundImage = Source.FBackgroundImage;
  FBackgroundImageMode = Source.FBackgroundImageMode;
  Layout = Source.Layout;
  LayoutPIX = Source.LayoutPIX;
  papWidth = Source.papWidth;
  papHeight = Source.papHeight;
  changed();
}

bool TVoRTFSectionProps::SamePageSize(const TVoRTFSectionProps& Other) const {
  // Compares laid-out sizes, so portrait A4 and landscape A4 count as different.
  return PageWidth() == Other.PageWidth() && PageHeight() == Other.PageHeight();
}

void TVoRTFSectionProps::CopyLayoutData(const TVoRTFSectionProps& Source) {
  // Values held by the source's header become this section's own, but FSelect is unchanged, so
  // unselected kinds are still read from this section's header.
  Layout = Source.EffectiveLayout();
  FPageSize = Source.PageSize();
  changed();
}

// --- attribute string ---

std::string TVoRTFSectionProps::AGetVoSS() const {
  // Writes the combined values; hasTitlePg, hasFacingP and PageNumberingMode are left out even
  // though ASetVoSS reads them.
  const TVoLayout l = EffectiveLayout();
  std::string s;
  const auto add = [&s](std::string_view key, long long v) {
    s += key;
    s += ':';
    s += std::to_string(v);
    s += ';';
  };
  add("landscape", l.landscape ? 1 : 0);
  add("paperw", l.paperw);
  add("paperh", l.paperh);
  add("margr", l.margr);
  add("margl", l.margl);
  add("margt", l.margt);
  add("margb", l.margb);
  add("marg_header", l.marg_header);
  add("marg_footer", l.marg_footer);
  add("deftabstop", l.deftabstop);
  add("marginmirror", l.marginmirror ? 1 : 0);
  return s;
}

void TVoRTFSectionProps::ASetVoSS(std::string_view text) {
  struct Key {
    std::string_view name;
    TVoRTFSectionPropsSelect kind;
    int TVoLayout::*length;  // nullptr for the flags below
  };
  static constexpr Key kLengths[] = {
      {"paperw", vosec_PageSize, &TVoLayout::paperw},
      {"paperh", vosec_PageSize, &TVoLayout::paperh},
      {"margl", vosec_Margins, &TVoLayout::margl},
      {"margr", vosec_Margins, &TVoLayout::margr},
      {"margt", vosec_Margins, &TVoLayout::margt},
      {"margb", vosec_Margins, &TVoLayout::margb},
      {"marg_header", vosec_Margins, &TVoLayout::marg_header},
      {"marg_footer", vosec_Margins, &TVoLayout::marg_footer},
      {"deftabstop", vosec_TabDefault, &TVoLayout::deftabstop},
  };
  bool any = false;
  // Fixed before the loop, so the landscape key and the final width cap act on the same holder.
  TVoRTFSectionProps& sizeTarget = writeTarget(vosec_PageSize);
  TVoAttrStringTokenizer tok(text);
  while (const auto e = tok.Next()) {
    const std::optional<long long> v = parseInt(e->Value);
    // The value must parse before the key is looked at, so even flags need an integer.
    if (!v) continue;
    bool known = false;
    for (const Key& k : kLengths) {
      if (k.name != e->Key) continue;
      known = true;
      // A known key with a negative or too large value is skipped but still counts as known, so it
      // is not tried as a flag.
      if (*v >= 0 && *v <= INT_MAX) {
        // Writes go straight into the record, not through the setters, so a single changed() at
        // the end covers the whole string.
        writeTarget(k.kind).Layout.*k.length = static_cast<int>(*v);
        any = true;
      }
    }
    if (known) continue;
    if (e->Key == "landscape") {
      sizeTarget.Layout.landscape = *v != 0;
    } else if (e->Key == "marginmirror") {
      writeTarget(vosec_PageMirror).Layout.marginmirror = *v != 0;
    } else if (e->Key == "hasTitlePg") {
      writeTarget(vosec_SelectHeaderFooter).Layout.hasTitlePg = *v != 0;
    } else if (e->Key == "hasFacingP") {
      writeTarget(vosec_SelectHeaderFooter).Layout.hasFacingP = *v != 0;
    } else if (e->Key == "PageNumberingMode") {
      // An out-of-range numbering mode is skipped and does not count as a change.
      if (*v < voPageNumberDefault || *v > voPageNumberRomanUpperCase) continue;
      writeTarget(vosec_PageNumberingMode).Layout.PageNumberingMode = static_cast<TVoRTFSectionNumbering>(*v);
    } else {
      // Unknown keys are skipped without counting as a change.
      continue;
    }
    any = true;
  }
  TVoLayout& l = sizeTarget.Layout;
  // The cap is applied after all keys, so a landscape key that comes after paperh still decides
  // which field holds the width.
  int& width = l.landscape ? l.paperh : l.paperw;
  width = std::min(width, voMaxPageWidth);
  // Only a string that set at least one value marks the section as changed.
  if (any) changed();
}

}  // namespace folion::wp
