/*
 * Connects an engine to one document at a time, either its own or one owned elsewhere, and lays
 * that document out through a formatter procedure. bind and unbind register the engine with the
 * document through SetRTFEngine, and every switch of document goes through bind. FBound,
 * FDisplayedText and the FNeedReformat flags are the state shared by the binding, display and
 * layout code. ReformatAll lays out the body before the blocks it leaves, and the measuring calls
 * are passed on to the measurer when one is set.
 */
#include "wp/render/engine/EngineBasis.h"

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/model/attributes/BroadcastCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/render/engine/EngineUnits.h"
#include "wp/model/settings/TextHeader.h"

#include <algorithm>
#include <cmath>

namespace folion::wp {

namespace {

// Visits first, then its children, then its later siblings, climbing back up through ParentPar.
// Example: A has child B and next sibling C, so the visits are A, B, then back up to A, then C.
// The walk stops when the climb reaches first's parent or null.
template <typename F>
void forEachParagraph(TParagraph* first, const F& f) {
  // Depth-first without recursion: tables nest as deep as the input allows.
  TParagraph* p = first;
  while (p) {
    f(*p);
    if (p->ChildPar()) {
      p = p->ChildPar();
      continue;
    }
    while (p && !p->NextPar()) {
      p = p->ParentPar();
      if (p == nullptr || p == first->ParentPar()) return;
    }
    if (p) p = p->NextPar();
  }
}

// Named bodies, bodies limited to some pages and any non-body block are not plain, so ReformatAll
// lays out only that block.
bool isPlainBody(const TVoRTFDataBlock& b) {
  return b.Kind() == TVoPagePropertyKind::voIsBody &&
         (b.Range() == TVoPagePropertyRange::voraOnAllPages || b.Range() == TVoPagePropertyRange::voraIgnored) &&
         b.Name().empty();
}

}  // namespace

// The default formatter is StandardFormat; SetFormatter can replace it or empty it.
TVoRTFEngineBasis::TVoRTFEngineBasis() : FOwnRTFData(std::make_unique<TVoRTFDataCollectionBase>()) {
  bind(FOwnRTFData.get());
  FFormatter = [](TVoRTFEngineBasis& e, TVoRTFDataBlock& b, bool special) { e.StandardFormat(b, special); };
}

TVoRTFEngineBasis::TVoRTFEngineBasis(TVoRTFDataCollectionBase& document) : FForeignRTFData(&document) {
  bind(&document);
  FFormatter = [](TVoRTFEngineBasis& e, TVoRTFDataBlock& b, bool special) { e.StandardFormat(b, special); };
}

TVoRTFEngineBasis::~TVoRTFEngineBasis() { unbind(); }

// The paged formatter is made on first use. The header and footer print flag is copied on each
// call, so a change to FPrintParameter takes effect at the next layout.
void TVoRTFEngineBasis::StandardFormat(TVoRTFDataBlock& Block, bool Special) {
  if (!FStdFormatter) FStdFormatter = std::make_unique<TVoPagedFormatter>(*this);
  FStdFormatter->Source.PrintHeaderFooter = FPrintParameter.FPrintHeaderFooter;
  if (!Special) {
    FStdFormatter->Format(Block);
    return;
  }
  // On its own: the width of the document's default page.
  TTextHeader& h = RTFData().Header();
  // Special layout uses the format resolution and the default page's size and side margins from
  // the text header.
  TVoSpecialReformatParams p;
  p.XPixelsPerInch = FormatXPixelsPerInch();
  p.YPixelsPerInch = FormatYPixelsPerInch();
  p.WidthTW = h.PageWidth();
  p.HeightTW = h.PageHeight();
  p.marginleft = h.LeftMargin();
  p.marginright = h.RightMargin();
  FStdFormatter->Formatter.ReformatSpecial(Block, p);
}

// Calling unbind first stops the old document from calling this engine. The displayed block is
// cleared because it belonged to the old document.
void TVoRTFEngineBasis::bind(TVoRTFDataCollectionBase* document) {
  unbind();
  FBound = document;
  FDisplayedText = nullptr;
  FNeedReformat = true;
  if (FBound) FBound->SetRTFEngine(*this, true);
}

void TVoRTFEngineBasis::unbind() {
  if (FBound) FBound->SetRTFEngine(*this, false);
  FBound = nullptr;
}

TVoRTFDataCollectionBase& TVoRTFEngineBasis::RTFData() const noexcept { return *FBound; }

TVoRTFProps& TVoRTFEngineBasis::RTFProps() const noexcept { return FBound->RTFProps(); }

void TVoRTFEngineBasis::SetForeignRTFData(TVoRTFDataCollectionBase* document) {
  // Cleared here because LinkToRTFEngine sets it again only after this call returns.
  FLinkedToRTFEngine = nullptr;
  // nullptr and the own document both mean going back to the own document, which is made again if
  // it was released.
  if (document == nullptr || document == FOwnRTFData.get()) {
    FForeignRTFData = nullptr;
    if (!FOwnRTFData) FOwnRTFData = std::make_unique<TVoRTFDataCollectionBase>();
    bind(FOwnRTFData.get());
    return;
  }
  FForeignRTFData = document;
  bind(document);
}

void TVoRTFEngineBasis::LinkToRTFEngine(TVoRTFEngineBasis* other) {
  // Linking to itself counts as unlinking.
  if (other == this) other = nullptr;
  SetForeignRTFData(other ? &other->RTFData() : nullptr);
  FLinkedToRTFEngine = other;
}

TVoRTFDataBlock& TVoRTFEngineBasis::DisplayedText() {
  // An index below 0 means the block has left the document, so the stored pointer is dropped.
  if (FDisplayedText && FBound->IndexOf(FDisplayedText) < 0) FDisplayedText = nullptr;
  if (FDisplayedText) return *FDisplayedText;
  return FBound->SelectBody();
}

void TVoRTFEngineBasis::SetDisplayedText(TVoRTFDataBlock* block) {
  if (block && FBound->IndexOf(block) < 0) block = nullptr;
  // The body is stored as nullptr, so the body and nullptr select the same display. An unchanged
  // choice triggers neither a reformat nor a repaint.
  if (block == FBound->Body()) block = nullptr;
  if (block == FDisplayedText) return;
  FDisplayedText = block;
  FNeedReformat = true;
  RequestRepaint();
}

bool TVoRTFEngineBasis::DisplaysPlainBody() { return isPlainBody(DisplayedText()); }

void TVoRTFEngineBasis::SetViewOptions(TVoViewOptions v) {
  FViewOptions = v;
  RequestRepaint();
}
void TVoRTFEngineBasis::SetViewOptionsEx(TVoViewOptionsEx v) {
  FViewOptionsEx = v;
  RequestRepaint();
}
void TVoRTFEngineBasis::SetViewOptionsEx2(TVoViewOptionsEx2 v) {
  FViewOptionsEx2 = v;
  RequestRepaint();
}
void TVoRTFEngineBasis::SetImageRenderMode(TVoImageRenderMode v) {
  FImageRenderMode = v;
  RequestRepaint();
}

std::int32_t TVoRTFEngineBasis::FormatXPixelsPerInch() const noexcept {
  // A zero or negative cached resolution falls back to the screen constant.
  const int r = RTFProps().FXPixelsPerInchCache;
  return r > 0 ? r : TVoRTFProps::voScreenPixelsPerInch;
}

std::int32_t TVoRTFEngineBasis::FormatYPixelsPerInch() const noexcept {
  const int r = RTFProps().FYPixelsPerInchCache;
  return r > 0 ? r : TVoRTFProps::voScreenPixelsPerInch;
}

std::int32_t TVoRTFEngineBasis::ScreenPixelsPerInch() noexcept { return TVoScreenResolution::Get(); }

void TVoRTFEngineBasis::SetMonitorDPI(std::int32_t xres, std::int32_t yres) {
  // A value of 0 or below is stored as 0, which means unknown.
  FMonitorXPixelsPerInch = xres > 0 ? xres : 0;
  FMonitorYPixelsPerInch = yres > 0 ? yres : 0;
}

std::int32_t TVoRTFEngineBasis::TwipToScreen(std::int64_t TwipValue) const noexcept {
  const double r = FMonitorXPixelsPerInch > 0 ? FMonitorXPixelsPerInch : ScreenPixelsPerInch();
  // 1440 twips make an inch. Example: 1440 twips at zoom 1.5 and 96 dpi give 1440 × 1.5 × 96 /
  // 1440 = 144 pixels.
  return voRoundScaled(static_cast<double>(TwipValue) * FDesktopCurrentZoom * r / 1440.0);
}

std::int32_t TVoRTFEngineBasis::ScreenToTwip(std::int64_t PixelValue) const noexcept {
  const double r = FMonitorXPixelsPerInch > 0 ? FMonitorXPixelsPerInch : ScreenPixelsPerInch();
  // A zoom of 0 or below is replaced by 0.001 so the division stays finite. Example: 144 pixels at
  // zoom 1.5 and 96 dpi give 144 / 1.5 / 96 × 1440 = 1440 twips.
  const double z = FDesktopCurrentZoom > 0 ? FDesktopCurrentZoom : 0.001;
  return voRoundScaled(static_cast<double>(PixelValue) / z / r * 1440.0);
}

void TVoRTFEngineBasis::SetDesktopCurrentZoom(double z) {
  // Written as !(z > 0) so that NaN is also replaced. Changes of 0.001 or less are ignored and do
  // not call OnChangeZooming.
  if (!(z > 0)) z = 0.001;
  if (std::fabs(z - FDesktopCurrentZoom) <= 0.001) return;
  FDesktopCurrentZoom = z;
  if (OnChangeZooming) OnChangeZooming(*this);
}

void TVoRTFEngineBasis::ReformatAll(bool InitializeAll, bool SpellcheckAll,
                                    const TVoReformatProcedure& ReformatProcedure) {
  TVoRTFDataCollectionBase& doc = RTFData();
  // While the document is locked, the call returns and leaves the need flags set, so the layout
  // still counts as pending.
  if (doc.UpdateDataLock() >= 1) return;
  const TVoReformatProcedure& format = ReformatProcedure ? ReformatProcedure : FFormatter;
  TVoRTFDataBlock& shown = DisplayedText();
  // A displayed block that is not the plain body is laid out on its own, without page limits, and
  // other blocks keep their flags.
  if (!isPlainBody(shown)) {
    if (format) format(*this, shown, false);
    shown.FNeedReformat = false;
    FNeedReformat = FNeedInitializeAll = false;
    return;
  }
  for (const auto& b : doc.Blocks()) {
    b->FNeedReformat = true;
    if (InitializeAll) {
      // InitializeAll takes precedence. SpellcheckAll marks only paragraphs not already set for
      // initialization, and only when a spell check strategy is on.
      forEachParagraph(b->FirstPar(), [](TParagraph& p) { p.prop.include(paprMustInit); });
    } else if (SpellcheckAll && FSpellCheckStrategy > 0) {
      forEachParagraph(b->FirstPar(), [](TParagraph& p) {
        if (!p.prop.has(paprMustInit)) p.prop.include(paprNeedSpellCheckBeforePaint);
      });
    }
  }
  TVoRTFDataBlock& body = doc.SelectBody();
  if (format) format(*this, body, false);
  body.FNeedReformat = false;
  // Layout of the body sets up headers and footers on its pages; what it left is laid out alone.
  for (std::size_t i = 0; i < doc.Blocks().size(); ++i) {
    TVoRTFDataBlock& b = *doc.Blocks()[i];
    if (!b.FNeedReformat) continue;
    const auto k = b.Kind();
    // Loaded bodies and deleted blocks are skipped like the body, and they keep their flag.
    if (k == TVoPagePropertyKind::voIsBody || k == TVoPagePropertyKind::voIsLoadedBody ||
        k == TVoPagePropertyKind::voIsDeleted)
      continue;
    if (format) format(*this, b, true);
    b.FNeedReformat = false;
  }
  FNeedReformat = FNeedInitializeAll = false;
}

void TVoRTFEngineBasis::InitializePar(TVoRTFDataBlock& block, TParagraph& par) {
  // paprMustInit is removed only at the end, so both hooks and the measurer can still see it.
  if (_CallOnPreparePaintForAllPars) par.prop.include(paprMustInit);
  if (FSpellCheckStrategy == 1 || (FSpellCheckStrategy == 2 && !FEditedByHand))
    par.prop.include(paprNeedSpellCheckBeforePaint);
  // The internal hook runs before the public one, and both run before the paddings are set.
  if (_BeforeInitializePar) _BeforeInitializePar(*this, block, par);
  if (BeforeInitializePar) BeforeInitializePar(*this, block, par);
  InitParPadding(block, par);
  if (FMeasurer) FMeasurer->InitializePar(block, par);
  par.prop.exclude(paprMustInit);
}

std::int32_t TVoRTFEngineBasis::MeasureNumberLabel(TVoRTFDataBlock& block, TParagraph& par) {
  return FMeasurer ? FMeasurer->MeasureNumberLabel(block, par) : 0;
}

void TVoRTFEngineBasis::InitParPadding(TVoRTFDataBlock& block, TParagraph& par) {
  if (FMeasurer) FMeasurer->InitParPadding(block, par);
}

TVoObjectExtent TVoRTFEngineBasis::MeasureObject(TVoRTFDataBlock& block, TParagraph& par, std::int32_t posinpar,
                                                 const TVoObjectMeasureArea& area) {
  return FMeasurer ? FMeasurer->MeasureObject(block, par, posinpar, area) : TVoObjectExtent{};
}

void TVoRTFEngineBasis::BroadcastMsg(int code, std::intptr_t /*param*/) {
  switch (code) {
    case voMsgReformatAndInit:
      FNeedInitializeAll = true;
      // Reformat-and-init also sets the initialization flag, then continues with the plain
      // reformat handling. The parameter is not used.
      [[fallthrough]];
    case voMsgReformat:
    case voMsgPageSizeChanged:
    case voMsgAfterClear:
      FNeedReformat = true;
      RequestRepaint();
      break;
    case VoBROADCAST_REPAINT:
      RequestRepaint();
      break;
    default:
      break;
  }
}

void TVoRTFEngineBasis::RemoveRTFData(TVoRTFDataBlock& block) {
  // Clearing the pointer makes the next DisplayedText call fall back to the body instead of
  // returning a removed block.
  if (FDisplayedText == &block) {
    FDisplayedText = nullptr;
    FNeedReformat = true;
  }
}

// The comparison goes through DisplayedText, which may select or create the body.
bool TVoRTFEngineBasis::RTFDataIsVisible(const TVoRTFDataBlock& block) { return &DisplayedText() == &block; }

void TVoRTFEngineBasis::RequestRepaint() {
  // Without an OnRequestRepaint handler, a repaint request does nothing.
  if (OnRequestRepaint) OnRequestRepaint(*this);
}

}  // namespace folion::wp
