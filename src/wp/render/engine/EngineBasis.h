#pragma once
// TVoRTFEngineBasis: what every engine that shows a document has. It owns a document or shows one
// owned elsewhere, holds the option sets, resolutions and zoom, converts units, lays the document
// out when asked (ReformatAll) and answers the formatter's measuring calls (IVoFormatEngine) by
// forwarding them to a measurer. Painting and the desktop build on it.

#include "wp/io/IOOptions.h"
#include "wp/layout/FormatEngine.h"
#include "wp/model/document/DocumentSeams.h"
#include "wp/render/engine/PrintParameter.h"
#include "wp/render/engine/ViewOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace folion::wp {

class TParagraph;
class TVoRTFDataBlock;
class TVoRTFDataCollectionBase;
class TVoRTFProps;
class TVoRTFEngineBasis;
class TVoPagedFormatter;

// Lays out one block. `Special`: a header, footer, footnote or text box laid out on its own with
// the document's default page; otherwise the body (or the displayed block) without page limits.
using TVoReformatProcedure = std::function<void(TVoRTFEngineBasis& Engine, TVoRTFDataBlock& Block, bool Special)>;

class TVoRTFEngineBasis : public IVoRTFEngine, public IVoFormatEngine {
public:
  // An engine with a document of its own.
  TVoRTFEngineBasis();
  // An engine that shows `document` (owned elsewhere; it must outlive the engine or be unbound
  // first with SetForeignRTFData(nullptr)).
  explicit TVoRTFEngineBasis(TVoRTFDataCollectionBase& document);
  ~TVoRTFEngineBasis() override;
  TVoRTFEngineBasis(const TVoRTFEngineBasis&) = delete;
  TVoRTFEngineBasis& operator=(const TVoRTFEngineBasis&) = delete;

  // --- document binding ---
  TVoRTFDataCollectionBase& RTFData() const noexcept;
  TVoRTFProps& RTFProps() const noexcept;
  bool ShowsForeignData() const noexcept { return FForeignRTFData != nullptr; }
  // Shows a document owned elsewhere; nullptr goes back to the engine's own document (made
  // when it had none).
  void SetForeignRTFData(TVoRTFDataCollectionBase* document);
  // Shows the document of another engine; nullptr goes back to the own document.
  void LinkToRTFEngine(TVoRTFEngineBasis* other);
  TVoRTFEngineBasis* LinkedToRTFEngine() const noexcept { return FLinkedToRTFEngine; }
  // The block shown: the displayed block while it still belongs to the document, else the body
  // (created when missing). A block that left the document is dropped here.
  TVoRTFDataBlock& DisplayedText();
  // nullptr shows the body.
  void SetDisplayedText(TVoRTFDataBlock* block);
  bool DisplaysPlainBody();

  bool FDisplayOnlyOnePage = false;
  std::int32_t FDisplayOnlyPage = 0;
  bool FHasCursor = false;

  // --- options ---
  TVoViewOptions FViewOptions = voDefaultViewOptions;
  TVoViewOptionsEx FViewOptionsEx;
  TVoViewOptionsEx2 FViewOptionsEx2;
  TVoImageRenderMode FImageRenderMode = TVoImageRenderMode::voDefaultImageRenderMode;
  TVoEditBoxModes FEditBoxModes;
  TLoadOptionSet FLoadOptions;
  TStoreOptionSet FStoreOptions{TStoreOptions::soAllStylesInCollection, TStoreOptions::soWriteObjectsAsRTFBinary};
  std::string FTextLoadFormat = "AUTO", FTextSaveFormat = "AUTO";
  TVoPrintParameter FPrintParameter;
  // Each stores the option and asks for a repaint.
  void SetViewOptions(TVoViewOptions v);
  void SetViewOptionsEx(TVoViewOptionsEx v);
  void SetViewOptionsEx2(TVoViewOptionsEx2 v);
  void SetImageRenderMode(TVoImageRenderMode v);

  // --- resolutions and zoom ---
  // The format resolution of the properties object (layout pixels per inch).
  std::int32_t FormatXPixelsPerInch() const noexcept;
  std::int32_t FormatYPixelsPerInch() const noexcept;
  // The process-wide screen resolution (TVoScreenResolution).
  static std::int32_t ScreenPixelsPerInch() noexcept;
  // Stores the monitor resolution (0 = unknown).
  virtual void SetMonitorDPI(std::int32_t xres, std::int32_t yres);
  std::int32_t FMonitorXPixelsPerInch = 0, FMonitorYPixelsPerInch = 0;
  std::int32_t FZooming = 100;  // per cent, at least 1
  TVoAutoZoom FAutoZoom = TVoAutoZoom::voAutoZoomOff;
  std::int32_t FAutoZoomMin = 10;  // per cent
  double FDesktopCurrentZoom = 1.0;
  // Twips at the desktop zoom and the monitor (else screen) resolution, and back.
  std::int32_t TwipToScreen(std::int64_t TwipValue) const noexcept;
  std::int32_t ScreenToTwip(std::int64_t PixelValue) const noexcept;

  // --- layout ---
  // Lays the document out again (see the .cpp for the order). Ignored while the document is
  // locked. `ReformatProcedure` overrides the engine's formatter for this call.
  virtual void ReformatAll(bool InitializeAll = false, bool SpellcheckAll = false,
                           const TVoReformatProcedure& ReformatProcedure = {});
  // The formatter used when ReformatAll gets none (the standard one unless set; an empty
  // procedure lays nothing out).
  void SetFormatter(TVoReformatProcedure formatter) { FFormatter = std::move(formatter); }
  // The standard formatter on the blocks' page lists, measuring through this engine.
  void StandardFormat(TVoRTFDataBlock& Block, bool Special);
  bool HasFormatter() const noexcept { return static_cast<bool>(FFormatter); }
  // A reformat was requested (notification 1006/1024/1029) and has not run yet.
  bool NeedsReformat() const noexcept { return FNeedReformat; }
  bool NeedsInitializeAll() const noexcept { return FNeedInitializeAll; }
  // Marks every paragraph to be prepared for painting.
  bool _CallOnPreparePaintForAllPars = false;
  // 0 off, 1 and 2: spell checking before paint (2 only while not edited by hand).
  std::int32_t FSpellCheckStrategy = 0;
  bool FEditedByHand = false;

  // --- measuring for the formatter (IVoFormatEngine) ---
  // The measurer the calls go to (observed; the paint engine sets its own).
  void SetMeasurer(IVoFormatEngine* measurer) noexcept { FMeasurer = measurer; }
  IVoFormatEngine* Measurer() const noexcept { return FMeasurer; }
  // Basis part: flags, BeforeInitializePar hooks and the paddings; then the measurer.
  void InitializePar(TVoRTFDataBlock& block, TParagraph& par) override;
  std::int32_t MeasureNumberLabel(TVoRTFDataBlock& block, TParagraph& par) override;
  void InitParPadding(TVoRTFDataBlock& block, TParagraph& par) override;
  TVoObjectExtent MeasureObject(TVoRTFDataBlock& block, TParagraph& par, std::int32_t posinpar,
                                const TVoObjectMeasureArea& area) override;

  // --- notifications (IVoRTFEngine) ---
  void BroadcastMsg(int code, std::intptr_t param) override;
  void RemoveRTFData(TVoRTFDataBlock& block) override;
  // Whether the block is shown by this engine.
  bool RTFDataIsVisible(const TVoRTFDataBlock& block);

  // --- hooks ---
  std::function<void(TVoRTFEngineBasis& Sender, TVoRTFDataBlock& Block, TParagraph& Par)> BeforeInitializePar;
  std::function<void(TVoRTFEngineBasis& Sender, TVoRTFDataBlock& Block, TParagraph& Par)> _BeforeInitializePar;
  std::function<void(TVoRTFEngineBasis& Sender)> OnChangeZooming;
  // A repaint was asked for (no window here: the host decides when to paint).
  std::function<void(TVoRTFEngineBasis& Sender)> OnRequestRepaint;

protected:
  virtual void RequestRepaint();
  // The effective zoom changed (by more than 0.001): stores it and tells OnChangeZooming.
  void SetDesktopCurrentZoom(double z);

private:
  void bind(TVoRTFDataCollectionBase* document);
  void unbind();

  std::unique_ptr<TVoRTFDataCollectionBase> FOwnRTFData;
  TVoRTFDataCollectionBase* FForeignRTFData = nullptr;
  TVoRTFEngineBasis* FLinkedToRTFEngine = nullptr;
  TVoRTFDataCollectionBase* FBound = nullptr;  // the document this engine is attached to
  TVoRTFDataBlock* FDisplayedText = nullptr;
  TVoReformatProcedure FFormatter;
  std::unique_ptr<TVoPagedFormatter> FStdFormatter;
  IVoFormatEngine* FMeasurer = nullptr;
  bool FNeedReformat = true;
  bool FNeedInitializeAll = false;
};

}  // namespace folion::wp
