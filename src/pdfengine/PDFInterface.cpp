/*
 * Binds a PDF engine library to a component and forwards drawing and document calls to it.
 * StartEngine loads the library through the replaceable loader, resolves every entry point, starts
 * one engine with a filled init record and registers its handle in the EngineRegistry; the static
 * callbacks the engine invokes use that registry to find the component again. Every call into the
 * engine goes through call(), which counts nesting depth so that an exception thrown by an event
 * handler inside a callback is stored and rethrown only once the outermost engine call has
 * returned. Text is handed over as UTF-16 or as converted system code page bytes according to
 * FIsUnicode; converted bytes live in member buffers so that the pointer stays valid during the
 * call. The forwarding methods need a started engine: without a handle they do nothing or return
 * 0, -1 or false.
 */
#include "pdfengine/PDFInterface.h"

#include "pdfengine/EngineRegistry.h"
#include "pdfengine/EngineText.h"
#include "pdfengine/ModulePath.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/emf/MetafileObject.h"
#include "platform/system/DebugOutput.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace folion::pdf {

namespace {

// Text lengths travel as int32; a longer text is not sent at all rather than sent cut.
bool fitsWire(std::size_t length) { return length <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()); }

// The range is inclusive at both ends, so TextRect accepts an address at the terminator, one past
// the last character.
bool inRange(const void* address, const void* first, const void* last) {
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  return a >= reinterpret_cast<std::uintptr_t>(first) && a <= reinterpret_cast<std::uintptr_t>(last);
}

}  // namespace

// The default library loader is used until setLibraryLoader replaces it.
TPDFInterface::TPDFInterface(TPDFBindingVariant variant)
    : FVariant(variant), FLoader(defaultEngineLibraryLoader()) {}

// FDestroying must be set before StopEngine, because only then does the legacy control variant
// unload its library as well.
TPDFInterface::~TPDFInterface() {
  FDestroying = true;
  dropCanvas();
  StopEngine();
}

// An empty loader restores the default one instead of leaving no loader at all.
void TPDFInterface::setLibraryLoader(EngineLibraryLoader loader) {
  FLoader = loader ? std::move(loader) : defaultEngineLibraryLoader();
}

// Calls passing false are silent; only a true flag reaches the debugger output.
void TPDFInterface::DebugTrace(std::string_view text, bool flag) {
  if (flag) platform::debugOutput(text);
}

// ---- Calls into the engine ---------------------------------------------------------------------

template <typename Fn, typename... Args>
auto TPDFInterface::call(Fn fn, Args... args) {
  // The depth lets a callback that calls back into the engine nest: only the outermost call's
  // finishCall reaches zero and rethrows a stored handler error.
  ++FCallDepth;
  // A void result cannot be stored in a variable, so the void form calls and finishes without
  // returning a value.
  if constexpr (std::is_void_v<decltype(fn(args...))>) {
    fn(args...);
    finishCall();
  } else {
    auto result = fn(args...);
    finishCall();
    return result;
  }
}

void TPDFInterface::finishCall() {
  // std::exchange clears the stored error before it is thrown, so the same error is never raised
  // twice.
  if (--FCallDepth == 0 && FHandlerError) std::rethrow_exception(std::exchange(FHandlerError, nullptr));
}

void TPDFInterface::keepHandlerError(std::exception_ptr error) noexcept {
  // Only the first handler error within one outer engine call is kept; later ones are dropped.
  if (FCallDepth > 0) {
    if (!FHandlerError) FHandlerError = std::move(error);
    return;
  }
  // With no engine call running there is no caller to rethrow to, so the error can only be logged.
  logHandlerError(std::move(error), "callback outside an engine call");
}

// For the few places that must not raise: the error goes to the debugger output.
void TPDFInterface::logHandlerError(std::exception_ptr error, std::string_view where) noexcept {
  std::string text = "[TPDFInterface] event handler failed in ";
  text += where;
  // Rethrowing is the only way to read the message; an exception not derived from std::exception
  // logs just the location.
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    text += ": ";
    text += e.what();
  } catch (...) {
  }
  platform::debugOutput(text);
}

// ---- Start and stop ----------------------------------------------------------------------------

bool TPDFInterface::failStart(const std::string& text, const std::string& cause) {
  // Sets both error texts and returns false so that callers can write return failStart(...).
  FErrText = text;
  FErrCauseText = cause;
  return false;
}

bool TPDFInterface::StartEngine(const std::string& DLLName) {
  try {
    // With the library already loaded, a running engine answers true at once; otherwise
    // initialisation is retried without loading the library again.
    if (FLibrary) {
      if (FPDFHandle != 0) return true;
      // The library stayed loaded after a failed initialisation: answer true only for a running
      // engine, so try once more.
      return finishStart(DLLName);
    }
    DebugTrace("StartEngine: loading " + DLLName, false);
    std::string loaderError;
    // The loader reports its reason in loaderError, which becomes the cause text on failure.
    FLibrary = FLoader(DLLName, loaderError);
    if (!FLibrary) return failStart(DLLName + " was not loaded", loaderError);
    // Earlier error texts are cleared once a library is loaded, so a later failure shows only its
    // own reason.
    FErrText.clear();
    FErrCauseText.clear();

// One assignment per entry name; the required names are checked for null below, while optional
// ones may stay null and are tested before each use.
#define FOLION_LUMO_BIND(name) FEntries.name = reinterpret_cast<T##name>(FLibrary->symbol(#name));
    LUMO_FOR_EACH_REQUIRED_ENTRY(FOLION_LUMO_BIND)
    LUMO_FOR_EACH_OPTIONAL_ENTRY(FOLION_LUMO_BIND)
#undef FOLION_LUMO_BIND

    if (FVariant == TPDFBindingVariant::legacyControl) {
      // 8-bit text only: the W entry points are forgotten as if the library had none.
      FEntries.LUMO_BeginDocW = nullptr;
      FEntries.LUMO_OutlineW = nullptr;
      FEntries.LUMO_HyperlinkW = nullptr;
      FEntries.LUMO_BookmarkW = nullptr;
      FEntries.LUMO_TextOutW = nullptr;
      // With FIsUnicode false every text goes through MakeCharPtr's 8-bit conversion, whatever the
      // library itself would answer.
      FIsUnicode = false;
    } else {
      // A library without LUMO_IsUnicodeDLL is treated as 8-bit.
      FIsUnicode = FEntries.LUMO_IsUnicodeDLL && FEntries.LUMO_IsUnicodeDLL() != 0;
    }

    // Only the first missing required entry, in the binding's order, is reported.
    const char* missing = nullptr;
#define FOLION_LUMO_CHECK(name) \
  if (!missing && !FEntries.name) missing = #name;
    LUMO_FOR_EACH_REQUIRED_ENTRY(FOLION_LUMO_CHECK)
#undef FOLION_LUMO_CHECK
    if (missing) {
      DebugTrace(std::string("StartEngine: missing export ") + missing, false);
      // Unloading leaves FLibrary empty, so the next StartEngine loads the library afresh instead
      // of taking the retry branch above.
      unloadLibrary();
      return failStart(DLLName + " was not correct", std::string("the library does not export ") + missing);
    }

    // VoInitTypelib is optional; it is told the binding module's path as UTF-16, which is empty
    // when the loader cannot tell.
    if (FEntries.VoInitTypelib) {
      const std::u16string path = platform::utf8ToUtf16(bindingModulePath());
      // The contract's 0 = success becomes FAdvancedCOMFlag.
      FAdvancedCOMFlag = FEntries.VoInitTypelib(path.c_str()) == 0;
    }
    return finishStart(DLLName);
  } catch (const std::exception& e) {
    return failStart(DLLName + " initialization failed", e.what());
  } catch (...) {
    return failStart(DLLName + " initialization failed", "unknown error");
  }
}

bool TPDFInterface::finishStart(const std::string& DLLName) {
  // DoInitialize yields 0 both when the engine refuses and when InitializeEx is absent.
  FPDFHandle = DoInitialize();
  if (FPDFHandle != 0) {
    FErrText.clear();
    FErrCauseText.clear();
    // Registration is what lets the static callbacks map this handle back to this component.
    EngineRegistry::instance().add(FPDFHandle, this);
    try {
      // The event sink is sent after every initialisation; a handler error raised during it is
      // logged rather than thrown, so a started engine still answers true.
      ExecIntCommand(LUMO_CMD_EVENTSINK, OCXEVENTS);
    } catch (...) {
      logHandlerError(std::current_exception(), "StartEngine");
    }
    return true;
  }
  // The library stays loaded after a refusal, so a later StartEngine retries through finishStart.
  DebugTrace("cannot innitialize", true);
  return failStart(DLLName + " initialization failed", "the engine refused to start");
}

void TPDFInterface::StopEngine() noexcept {
  dropCanvas();  // the page device does not outlive its engine
  if (FPDFHandle != 0) {
    try {
      // Errors raised by handlers during Finalize are logged, since StopEngine also runs from the
      // destructor and must not throw.
      call(FEntries.LUMO_Finalize, FPDFHandle);
    } catch (...) {
      logHandlerError(std::current_exception(), "StopEngine");
    }
    // Removal happens after Finalize, so callbacks the engine makes while finishing still reach
    // this component.
    EngineRegistry::instance().remove(FPDFHandle, this);
    FPDFHandle = 0;
  }
  // The older control keeps its library until it is destroyed; StartEngine then starts a new
  // engine in it.
  if (FLibrary && (FVariant != TPDFBindingVariant::legacyControl || FDestroying)) unloadLibrary();
}

void TPDFInterface::unloadLibrary() noexcept {
  // Entry points are cleared before the library goes, so no pointer into an unloaded library
  // survives.
  FEntries = TLumoEntryPoints{};
  // For the program variant with NoFreeLib set, release() is called on the library object before
  // the owner is reset.
  const bool keepMapped = FVariant == TPDFBindingVariant::program && NoFreeLib;
  if (keepMapped) FLibrary->release();
  FLibrary.reset();
}

LumoHandle TPDFInterface::DoInitialize() {
  if (!FEntries.LUMO_InitializeEx) return 0;
  // A stack record is enough: per the contract the engine copies what it needs during the call.
  TPDFInitRecord record;
  fillInitRecord(record);
  return call(FEntries.LUMO_InitializeEx, &record);
}

void TPDFInterface::fillInitRecord(TPDFInitRecord& record) const {
  // Zero-filling is needed because the contract requires unused field bytes and the padding to be
  // zero.
  std::memset(&record, 0, sizeof record);
  record.Size = LUMO_INIT_RECORD_SIZE;
  record.PDF_Encoding = ordinal(PDF_Encoding);
  record.PDF_Compression = ordinal(PDF_Compression);
  record.PDF_BitCompression = ordinal(PDF_BitCompression);
  record.PDF_ThumbNails = ordinal(PDF_ThumbNails);
  record.PDF_FontMode = ordinal(PDF_FontMode);
  record.PDF_PageMode = ordinal(PDF_PageMode);
  record.INPUT_Mode = ordinal(INPUT_Mode);
  record.PDF_JPEGCompress = ordinal(PDF_JPEGCompress);
  record.PDF_EnhancedOptions = PDF_EnhancedOptions;
  record.PAGE_PDFXRes = PAGE_PDFXRes;
  record.PAGE_PDFYRes = PAGE_PDFYRes;
  record.PAGE_PDFWidth = PAGE_PDFWidth;
  record.PAGE_PDFHeight = PAGE_PDFHeight;
  // maxChars is one less than the field, leaving room for the terminator: a 128-byte field takes
  // at most 127 UTF-16 units and 127 bytes.
  copyToRecordField(record.INPUT_PDFFile, sizeof record.INPUT_PDFFile, INPUT_PDFFile, 127);
  // The callbacks are static; they receive only the engine handle and look the component up in the
  // registry.
  record.StreamOpen = &TPDFInterface::streamOpenProc;
  record.StreamWrite = &TPDFInterface::streamWriteProc;
  record.StreamClose = &TPDFInterface::streamCloseProc;
  record.Error = &TPDFInterface::errorProc;
  record.Message = &TPDFInterface::messageProc;
  copyToRecordField(record.PDF_MailMergeStart, sizeof record.PDF_MailMergeStart, PDF_MailMergeStart, 7);
  record.GetText = &TPDFInterface::getTextProc;
  record.SECURITY_Permission = SECURITY_Permission;
  copyToRecordField(record.SECURITY_UserPassword, sizeof record.SECURITY_UserPassword, SECURITY_UserPassword, 19);
  copyToRecordField(record.SECURITY_OwnerPassword, sizeof record.SECURITY_OwnerPassword, SECURITY_OwnerPassword, 19);
  copyToRecordField(record.INFO_Date, sizeof record.INFO_Date, INFO_Date, 255);
  copyToRecordField(record.INFO_ModDate, sizeof record.INFO_ModDate, INFO_ModDate, 255);
  copyToRecordField(record.INFO_Author, sizeof record.INFO_Author, INFO_Author, 255);
  copyToRecordField(record.INFO_Producer, sizeof record.INFO_Producer, INFO_Producer, 255);
  copyToRecordField(record.INFO_Title, sizeof record.INFO_Title, INFO_Title, 255);
  copyToRecordField(record.INFO_Subject, sizeof record.INFO_Subject, INFO_Subject, 255);
  copyToRecordField(record.INFO_Keywords, sizeof record.INFO_Keywords, INFO_Keywords, 255);
}

// ---- Callbacks from the engine -----------------------------------------------------------------
// Callbacks that arrive while an engine is still being initialised find no component (it is
// registered once InitializeEx has returned) and are dropped.

void TPDFInterface::raiseMessage(LumoHandle h, TLUMO_Message TPDFInterface::*event, std::int32_t number,
                                 LumoText text, bool alwaysEightBit) noexcept {
  // Null for an unknown handle, including one not registered yet.
  TPDFInterface* self = EngineRegistry::instance().find(h);
  if (!self) return;
  try {
    // A copy: the handler may replace itself while it runs.
    const TLUMO_Message handler = self->*event;
    if (!handler) return;
    // The stream-open callback always passes 8-bit text, so alwaysEightBit overrides a Unicode
    // library there.
    handler(*self, number, engineTextToUtf16(text, self->FIsUnicode && !alwaysEightBit));
  } catch (...) {
    // The exception must not cross back into the engine, so it is kept and rethrown after the
    // engine call returns.
    self->keepHandlerError(std::current_exception());
  }
}

void TPDFInterface::raiseStream(LumoHandle h, TLUMO_Stream TPDFInterface::*event) noexcept {
  TPDFInterface* self = EngineRegistry::instance().find(h);
  if (!self) return;
  try {
    const TLUMO_Stream handler = self->*event;
    if (handler) handler(*self);
  } catch (...) {
    self->keepHandlerError(std::current_exception());
  }
}

void TPDFInterface::streamOpenProc(LumoHandle h, std::int32_t Number, const char* Text) {
  raiseMessage(h, &TPDFInterface::OnStreamOpen, Number, Text, true);
}

void TPDFInterface::streamWriteProc(LumoHandle h, std::int32_t, const void* Buffer, std::int32_t Length) {
  TPDFInterface* self = EngineRegistry::instance().find(h);
  if (!self) return;
  // A null buffer or a negative length offers nothing.
  const bool any = Buffer != nullptr && Length > 0;
  // The write handler reads the chunk through aStreamBuffer and aStreamSize while it runs.
  self->aStreamBuffer = any ? Buffer : nullptr;
  self->aStreamSize = any ? Length : 0;
  // The buffer is valid only during this callback, so the pointer is cleared once the handler
  // returns, even when it threw.
  ScopeExit reset([self] { self->aStreamBuffer = nullptr; });
  raiseStream(h, &TPDFInterface::OnStreamWrite);
}

void TPDFInterface::streamCloseProc(LumoHandle h) { raiseStream(h, &TPDFInterface::OnStreamClose); }

void TPDFInterface::errorProc(LumoHandle h, std::int32_t Number, LumoText Text) {
  raiseMessage(h, &TPDFInterface::OnError, Number, Text, false);
}

void TPDFInterface::messageProc(LumoHandle h, std::int32_t Number, LumoText Text) {
  raiseMessage(h, &TPDFInterface::OnMessage, Number, Text, false);
}

void TPDFInterface::getTextProc(LumoHandle h, std::int32_t Number, LumoText Text) {
  raiseMessage(h, &TPDFInterface::OnGetText, Number, Text, false);
}

// ---- Text ----------------------------------------------------------------------------------------

LumoText TPDFInterface::MakeCharPtr(const std::u16string& p) {
  // In Unicode mode the pointer goes into the caller's string and is valid as long as that string
  // lives.
  if (FIsUnicode) return p.c_str();
  // The converted bytes are kept in a member so the pointer outlives this function; the next
  // MakeCharPtr overwrites them, which is why a second text argument needs MakeCharPtr2.
  FCharBuffer1 = platform::utf16ToSystem(p);
  return FCharBuffer1.c_str();
}

LumoText TPDFInterface::MakeCharPtr2(const std::u16string& p) {
  if (FIsUnicode) return p.c_str();
  FCharBuffer2 = platform::utf16ToSystem(p);
  return FCharBuffer2.c_str();
}

// ---- Forwarding ----------------------------------------------------------------------------------

std::int32_t TPDFInterface::BeginDoc(const std::u16string& FileName, std::int32_t UseStream) {
  // The security, CID font and PDF/A properties are sent before every document; the font mode only
  // for the program variant.
  if (FPDFHandle == 0) return 0;
  SetIProp(LUMO_IPROP_SECURITY, SECURITY_Security);
  SetIProp(LUMO_IPROP_CIDFONTS, PDF_CidFonts);
  SetIProp(LUMO_IPROP_PDFAMODE, PDF_PDFAMode);
  if (FVariant == TPDFBindingVariant::program) SetIProp(LUMO_IPROP_FONTMODE, ordinal(PDF_FontMode));
  // The W entry is preferred when bound; the legacy variant has cleared it, so there it always
  // takes the 8-bit path.
  if (FEntries.LUMO_BeginDocW) return call(FEntries.LUMO_BeginDocW, FPDFHandle, FileName.c_str(), UseStream);
  return call(FEntries.LUMO_BeginDoc, FPDFHandle, MakeCharPtr(FileName), UseStream);
}

void TPDFInterface::EndDoc() {
  if (FPDFHandle) call(FEntries.LUMO_EndDoc, FPDFHandle);
}

void TPDFInterface::StartPage() {
  if (FPDFHandle) call(FEntries.LUMO_StartPage, FPDFHandle);
}

void TPDFInterface::StartPageEx(std::int32_t Width, std::int32_t Height, std::int32_t Rotation) {
  if (FPDFHandle) call(FEntries.LUMO_StartPageEx, FPDFHandle, Width, Height, Rotation);
}

void TPDFInterface::EndPage() {
  if (FPDFHandle) call(FEntries.LUMO_EndPage, FPDFHandle);
}

void TPDFInterface::StartWatermark(const std::u16string& Name) {
  if (FPDFHandle) call(FEntries.LUMO_StartWatermark, FPDFHandle, MakeCharPtr(Name));
}

void TPDFInterface::StartWatermarkEx(const std::u16string& Name, std::int32_t Width, std::int32_t Height) {
  if (FPDFHandle) call(FEntries.LUMO_StartWatermarkEx, FPDFHandle, MakeCharPtr(Name), Width, Height);
}

void TPDFInterface::EndWatermark() {
  if (FPDFHandle) call(FEntries.LUMO_EndWatermark, FPDFHandle);
}

void TPDFInterface::DrawWatermark(const std::u16string& Name, std::int32_t Rotation) {
  if (FPDFHandle) call(FEntries.LUMO_DrawWatermark, FPDFHandle, MakeCharPtr(Name), Rotation);
}

bool TPDFInterface::SetSProp(std::int32_t id, const std::u16string& value) {
  if (FPDFHandle == 0) return false;
  return call(FEntries.LUMO_SetSProp, FPDFHandle, id, MakeCharPtr(value)) != 0;
}

bool TPDFInterface::SetIProp(std::int32_t id, std::int32_t value) {
  if (FPDFHandle == 0) return false;
  return call(FEntries.LUMO_SetIProp, FPDFHandle, id, value) != 0;
}

std::intptr_t TPDFInterface::ExecCommand(std::int32_t id, std::intptr_t value, void* buf, std::int32_t buflen) {
  if (FPDFHandle == 0) return 0;
  return call(FEntries.LUMO_ExecCommand, FPDFHandle, id, value, buf, buflen);
}

// The library has one command entry; both names reach it.
std::intptr_t TPDFInterface::ExecCommandEx(std::int32_t id, std::intptr_t value, void* buf, std::int32_t buflen) {
  return ExecCommand(id, value, buf, buflen);
}

std::intptr_t TPDFInterface::ExecIntCommand(std::int32_t id, std::intptr_t value) {
  return ExecCommand(id, value, nullptr, 0);
}

// buflen counts units of the buffer passed: UTF-16 units for a Unicode library, bytes otherwise.
std::intptr_t TPDFInterface::ExecStrCommand(std::int32_t id, const std::u16string& s) {
  if (FPDFHandle == 0) return 0;
  if (FIsUnicode) {
    // A copy: the library receives a writable buffer and must not write into the caller's text.
    std::u16string text = s;
    // A text longer than int32 allows is not sent, and the result is 0.
    if (!fitsWire(text.size())) return 0;
    return call(FEntries.LUMO_ExecCommand, FPDFHandle, id, std::intptr_t{0}, static_cast<void*>(text.data()),
                static_cast<std::int32_t>(text.size()));
  }
  FCharBuffer1 = platform::utf16ToSystem(s);
  if (!fitsWire(FCharBuffer1.size())) return 0;
  return call(FEntries.LUMO_ExecCommand, FPDFHandle, id, std::intptr_t{0}, static_cast<void*>(FCharBuffer1.data()),
              static_cast<std::int32_t>(FCharBuffer1.size()));
}

void TPDFInterface::DrawMetafile(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (FPDFHandle) call(FEntries.LUMO_DrawMetafile, FPDFHandle, meta, x, y, w, h);
}

void TPDFInterface::DrawMetafileEx(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                   std::int32_t xRes, std::int32_t yRes) {
  // Without the Ex entry the metafile is drawn with no resolution arguments.
  if (FPDFHandle == 0) return;
  if (FEntries.LUMO_DrawMetafileEx)
    call(FEntries.LUMO_DrawMetafileEx, FPDFHandle, meta, x, y, w, h, xRes, yRes);
  else
    call(FEntries.LUMO_DrawMetafile, FPDFHandle, meta, x, y, w, h);
}

void TPDFInterface::DrawMetafile(const platform::gfx::MetafileObject& meta, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h) {
  DrawMetafile(meta.handle(), x, y, w, h);
}

void TPDFInterface::DrawMetafileEx(const platform::gfx::MetafileObject& meta, std::int32_t x, std::int32_t y,
                                   std::int32_t w, std::int32_t h, std::int32_t xRes, std::int32_t yRes) {
  DrawMetafileEx(meta.handle(), x, y, w, h, xRes, yRes);
}

std::int32_t TPDFInterface::DrawDIB(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                    const void* BitmapInfo, const void* BitmapBits) {
  // -1 means no engine, apart from the engine's own 0 for failure.
  if (FPDFHandle == 0) return -1;
  return call(FEntries.LUMO_DrawDIB, FPDFHandle, x, y, w, h, BitmapInfo, BitmapBits);
}

std::int32_t TPDFInterface::DrawBMP(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, LumoBitmap Bitmap) {
  if (FPDFHandle == 0) return -1;
  return call(FEntries.LUMO_DrawBMP, FPDFHandle, x, y, w, h, Bitmap);
}

std::int32_t TPDFInterface::DrawJPEG(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                     std::int32_t jpeg_w, std::int32_t jpeg_h, const void* buf, std::int32_t buflen) {
  if (FPDFHandle == 0) return -1;
  return call(FEntries.LUMO_DrawJPEG, FPDFHandle, x, y, w, h, jpeg_w, jpeg_h, buf, buflen);
}

std::int32_t TPDFInterface::DrawBitmapFile(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                           const std::u16string& filename) {
  if (FPDFHandle == 0) return -1;
  return call(FEntries.LUMO_DrawBitmapFile, FPDFHandle, x, y, w, h, MakeCharPtr(filename));
}

void TPDFInterface::DrawBitmapClone(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                    std::int32_t BitmapID) {
  if (FPDFHandle) call(FEntries.LUMO_DrawBitmapClone, FPDFHandle, x, y, w, h, BitmapID);
}

LumoDC TPDFInterface::DC() {
  if (FPDFHandle == 0) return nullptr;
  return call(FEntries.LUMO_DC, FPDFHandle);
}

TPDFCanvas* TPDFInterface::PDFCanvas() {
  const LumoDC handle = DC();
  // The canvas is reused while the engine returns the same device handle; any other handle, null
  // included, drops the old canvas without touching its device.
  if (FCanvas && FCanvas->Handle() == handle) return FCanvas.get();
  dropCanvas();
  if (handle) FCanvas = std::make_unique<TPDFCanvas>(handle);
  return FCanvas.get();
}

void TPDFInterface::dropCanvas() noexcept {
  if (!FCanvas) return;
  FCanvas->detach();
  FCanvas.reset();
}

void TPDFInterface::TextOut(std::int32_t x, std::int32_t y, const std::u16string& Text) {
  if (FPDFHandle) call(FEntries.LUMO_TextOut, FPDFHandle, x, y, MakeCharPtr(Text));
}

std::int32_t TPDFInterface::TextRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                     const std::u16string& Text, std::int32_t StartPos, std::int32_t Alignment) {
  if (FPDFHandle == 0) return -1;
  // -1 also stands for invalid input, and below for a stop address that is null (everything
  // fitted) or outside the text.
  if (Text.empty() || StartPos < 0 || static_cast<std::size_t>(StartPos) >= Text.size() || !fitsWire(Text.size()))
    return -1;
  if (FIsUnicode) {
    const char16_t* whole = Text.c_str();
    const char16_t* first = whole + StartPos;
    const void* stop = call(FEntries.LUMO_TextRect, FPDFHandle, x, y, w, h, static_cast<LumoText>(first), Alignment);
    // Only an address inside the text passed can say where printing stopped.
    if (!stop || !inRange(stop, first, whole + Text.size())) return -1;
    // The byte distance is halved into UTF-16 units; minus 1 gives the index of the last character
    // printed. Example: Text "abcdef", StartPos 2, engine stops at 'e': 8 bytes / 2 = 4, result 3,
    // the 'd'.
    const auto unit = (reinterpret_cast<std::uintptr_t>(stop) - reinterpret_cast<std::uintptr_t>(whole)) / 2;
    return static_cast<std::int32_t>(unit) - 1;
  }
  // The library sees a converted copy; its answer is mapped back to the original characters.
  const MappedSystemText mapped(std::u16string_view(Text).substr(static_cast<std::size_t>(StartPos)));
  FCharBuffer1 = mapped.bytes();
  const char* first = FCharBuffer1.c_str();
  const void* stop = call(FEntries.LUMO_TextRect, FPDFHandle, x, y, w, h, static_cast<LumoText>(first), Alignment);
  // The terminator byte is in range; unitIndexOfByte maps it to the substring's length, so the
  // result is the last index of Text.
  if (!stop || !inRange(stop, first, first + FCharBuffer1.size())) return -1;
  const auto byte = reinterpret_cast<std::uintptr_t>(stop) - reinterpret_cast<std::uintptr_t>(first);
  // Example: StartPos 2 and a stop byte that unitIndexOfByte maps to unit 3 give 2 + 3 - 1 = 4.
  return static_cast<std::int32_t>(static_cast<std::size_t>(StartPos) + mapped.unitIndexOfByte(byte)) - 1;
}

void TPDFInterface::MoveTo(std::int32_t x, std::int32_t y) {
  if (FPDFHandle) call(FEntries.LUMO_MoveTo, FPDFHandle, x, y);
}

void TPDFInterface::LineTo(std::int32_t x, std::int32_t y) {
  if (FPDFHandle) call(FEntries.LUMO_LineTo, FPDFHandle, x, y);
}

void TPDFInterface::Rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (FPDFHandle) call(FEntries.LUMO_Rectangle, FPDFHandle, x, y, w, h);
}

// The optional W forms of Hyperlink, Bookmark and TextOut are bound but not used: a Unicode
// library receives UTF-16 through the plain names anyway.
void TPDFInterface::Hyperlink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                              const std::u16string& Name) {
  if (FPDFHandle) call(FEntries.LUMO_Hyperlink, FPDFHandle, x, y, w, h, MakeCharPtr(Name));
}

void TPDFInterface::Bookmark(std::int32_t x, std::int32_t y, const std::u16string& Name) {
  if (FPDFHandle) call(FEntries.LUMO_Bookmark, FPDFHandle, x, y, MakeCharPtr(Name));
}

void TPDFInterface::Outline(std::int32_t level, std::int32_t x, std::int32_t y, const std::u16string& Name,
                            const std::u16string& Caption) {
  if (FPDFHandle == 0) return;
  if (FEntries.LUMO_OutlineW)
    call(FEntries.LUMO_OutlineW, FPDFHandle, level, x, y, Name.c_str(), Caption.c_str());
  else
    call(FEntries.LUMO_Outline, FPDFHandle, level, x, y, MakeCharPtr(Name), MakeCharPtr2(Caption));
}

void TPDFInterface::SetTextDefaultAttr(const std::u16string& Font, std::int32_t Size) {
  if (FPDFHandle) call(FEntries.LUMO_SetTextDefaultAttr, FPDFHandle, MakeCharPtr(Font), Size);
}

void TPDFInterface::SetTextAttr(const std::u16string& Font, std::int32_t Size, std::int32_t Bold, std::int32_t Italic,
                                std::int32_t Underline) {
  if (FPDFHandle) call(FEntries.LUMO_SetTextAttr, FPDFHandle, MakeCharPtr(Font), Size, Bold, Italic, Underline);
}

void TPDFInterface::SetTextAttrEx(const std::u16string& Font, std::int32_t Size, std::int32_t Charset,
                                  std::int32_t Bold, std::int32_t Italic, std::int32_t Underline, std::uint32_t Color) {
  if (FPDFHandle)
    call(FEntries.LUMO_SetTextAttrEx, FPDFHandle, MakeCharPtr(Font), Size, Charset, Bold, Italic, Underline, Color);
}

void TPDFInterface::SetPenAttr(std::int32_t Style, std::int32_t Width, std::uint32_t Color) {
  if (FPDFHandle) call(FEntries.LUMO_SetPenAttr, FPDFHandle, Style, Width, Color);
}

void TPDFInterface::SetBrushAttr(std::int32_t Style, std::uint32_t Color) {
  if (FPDFHandle) call(FEntries.LUMO_SetBrushAttr, FPDFHandle, Style, Color);
}

// Used to answer a get-text callback; the engine only honours the result while that callback runs.
void TPDFInterface::SetResult(std::int32_t buffertype, const void* buffer, std::int32_t bufsize) {
  if (FPDFHandle) call(FEntries.LUMO_SetResult, FPDFHandle, buffertype, buffer, bufsize);
}

}  // namespace folion::pdf
