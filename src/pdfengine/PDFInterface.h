#pragma once
// TPDFInterface: one PDF engine library and one engine instance behind a C++ object. It loads the
// library by file name, binds its entry points, starts an engine with its settings, forwards
// calls with the engine handle prepended, converts text to what the library expects and turns
// the library's callbacks into events.
//
// One thread uses an object at a time (it may be created on another); several objects may run
// engines on several threads at once. Without a running engine every call is ignored and answers
// its "no engine" value; the binding never raises for engine trouble. An exception thrown by an
// event handler cannot cross the engine's C frames: it is kept and re-thrown to the caller when
// the outermost call into the engine returns.

#include "pdfengine/EngineLibrary.h"
#include "pdfengine/LumoContract.h"
#include "pdfengine/PDFCanvas.h"
#include "pdfengine/PDFTypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace folion::platform::gfx {
class MetafileObject;
}

namespace folion::pdf {

class TPDFInterface;

// Error, message, get-text and stream-open events: Number and Text as the engine sent them.
using TLUMO_Message = std::function<void(TPDFInterface& sender, std::int32_t number, const std::u16string& text)>;
// Stream write and close events; during a write StreamBuffer()/StreamBufferSize() hold the bytes.
using TLUMO_Stream = std::function<void(TPDFInterface& sender)>;

// One function pointer per entry point, null when the library does not export it.
struct TLumoEntryPoints {
#define FOLION_LUMO_ENTRY(name) T##name name = nullptr;
  LUMO_FOR_EACH_REQUIRED_ENTRY(FOLION_LUMO_ENTRY)
  LUMO_FOR_EACH_OPTIONAL_ENTRY(FOLION_LUMO_ENTRY)
#undef FOLION_LUMO_ENTRY
};

class TPDFInterface {
public:
  explicit TPDFInterface(TPDFBindingVariant variant = TPDFBindingVariant::program);
  // Stops the engine and unloads the library (unless NoFreeLib).
  ~TPDFInterface();
  // The registry holds the object's address while an engine runs.
  TPDFInterface(const TPDFInterface&) = delete;
  TPDFInterface& operator=(const TPDFInterface&) = delete;

  // ---- Settings. Init-record settings are read once when the engine starts; the four values
  // sent at BeginDoc (SECURITY_Security, PDF_CidFonts, PDF_PDFAMode, PDF_FontMode) at each one.
  std::int32_t PAGE_PDFXRes = 72;
  std::int32_t PAGE_PDFYRes = 72;
  std::int32_t PAGE_PDFWidth = 0;
  std::int32_t PAGE_PDFHeight = 0;
  TPDFEncoding PDF_Encoding = TPDFEncoding::none;
  TPDFCompression PDF_Compression = TPDFCompression::uncompressed;
  TPDFBitCompression PDF_BitCompression = TPDFBitCompression::auto_;
  TPDFThumbNails PDF_ThumbNails = TPDFThumbNails::no_thumbnailes;
  TPDFPageMode PDF_PageMode = TPDFPageMode::Standard;
  TPDFJPEGCompress PDF_JPEGCompress = TPDFJPEGCompress::jpeg_off;
  TPDFFontMode PDF_FontMode = TPDFFontMode::UseTrueTypeFonts;
  std::int32_t PDF_EnhancedOptions = 0;
  std::u16string PDF_MailMergeStart;  // 7 characters kept
  std::int32_t PDF_CidFonts = 0;
  std::int32_t PDF_PDFAMode = 0;
  std::int32_t SECURITY_Permission = 0;
  std::int32_t SECURITY_Security = 0;
  std::u16string SECURITY_UserPassword;   // 19 characters kept
  std::u16string SECURITY_OwnerPassword;  // 19 characters kept
  std::u16string INFO_Date;               // the INFO_ texts: 255 characters kept
  std::u16string INFO_ModDate;
  std::u16string INFO_Author;
  std::u16string INFO_Producer;
  std::u16string INFO_Title;
  std::u16string INFO_Subject;
  std::u16string INFO_Keywords;
  std::u16string INPUT_PDFFile;  // 127 characters kept
  TPDFInputFileMode INPUT_Mode = TPDFInputFileMode::Ignore;

  // Handed to the engine with command 20 after every start (the control's event sink).
  std::intptr_t OCXEVENTS = 0;
  // Never unload the library (the program variant only; the control always unloads).
  bool NoFreeLib = false;

  // ---- Events, raised on the thread that called into the engine.
  TLUMO_Message OnStreamOpen;
  TLUMO_Message OnError;
  TLUMO_Message OnMessage;
  TLUMO_Message OnGetText;
  TLUMO_Stream OnStreamWrite;
  TLUMO_Stream OnStreamClose;

  // ---- State.
  // The loaded library (observed), null when none.
  const IEngineLibrary* FDLLHandle() const noexcept { return FLibrary.get(); }
  // The engine handle, 0 when no engine runs.
  LumoHandle FPDF() const noexcept { return FPDFHandle; }
  // Text of the last start failure ("<name> was not loaded|was not correct|initialization failed").
  const std::string& FErr() const noexcept { return FErrText; }
  // The cause behind FErr: the loader's message or the missing export; empty after success.
  const std::string& FErrCause() const noexcept { return FErrCauseText; }
  bool IsUnicodeDLL() const noexcept { return FIsUnicode; }
  bool FAdvancedCOM() const noexcept { return FAdvancedCOMFlag; }
  // The bytes of the stream-write event in progress; null outside it. The size keeps the last length.
  const void* StreamBuffer() const noexcept { return aStreamBuffer; }
  std::int32_t StreamBufferSize() const noexcept { return aStreamSize; }
  const TLumoEntryPoints& EntryPoints() const noexcept { return FEntries; }
  TPDFBindingVariant Variant() const noexcept { return FVariant; }

  // Replaces how libraries are loaded (tests); takes effect at the next StartEngine.
  void setLibraryLoader(EngineLibraryLoader loader);

  // ---- Start and stop.
  // Loads DLLName and starts an engine; true when an engine runs. Never raises.
  bool StartEngine(const std::string& DLLName);
  // Finalizes the engine, forgets every entry point and unloads the library (the older control's
  // variant keeps it until destruction). Harmless when idle.
  void StopEngine() noexcept;
  // Builds the init record from the settings and starts an engine; its handle, or 0.
  LumoHandle DoInitialize();

  // ---- Forwarding; the "no engine" result is given where there is one.
  std::int32_t BeginDoc(const std::u16string& FileName, std::int32_t UseStream);  // 0
  void EndDoc();
  void StartPage();
  void StartPageEx(std::int32_t Width, std::int32_t Height, std::int32_t Rotation);
  void EndPage();
  void StartWatermark(const std::u16string& Name);
  void StartWatermarkEx(const std::u16string& Name, std::int32_t Width, std::int32_t Height);
  void EndWatermark();
  void DrawWatermark(const std::u16string& Name, std::int32_t Rotation);
  bool SetSProp(std::int32_t id, const std::u16string& value);  // false
  bool SetIProp(std::int32_t id, std::int32_t value);           // false
  std::intptr_t ExecCommand(std::int32_t id, std::intptr_t value, void* buf, std::int32_t buflen);    // 0
  std::intptr_t ExecCommandEx(std::int32_t id, std::intptr_t value, void* buf, std::int32_t buflen);  // 0
  std::intptr_t ExecIntCommand(std::int32_t id, std::intptr_t value);                                // 0
  // buflen is the length of what is passed: bytes for an 8-bit library, UTF-16 units otherwise.
  std::intptr_t ExecStrCommand(std::int32_t id, const std::u16string& s);  // 0
  void DrawMetafile(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void DrawMetafileEx(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                      std::int32_t xRes, std::int32_t yRes);
  // The graphics layer's metafile object as hosts hold it; the object must outlive the call.
  void DrawMetafile(const platform::gfx::MetafileObject& meta, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h);
  void DrawMetafileEx(const platform::gfx::MetafileObject& meta, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h, std::int32_t xRes, std::int32_t yRes);
  std::int32_t DrawDIB(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* BitmapInfo,
                       const void* BitmapBits);                                                            // -1
  std::int32_t DrawBMP(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, LumoBitmap Bitmap);  // -1
  std::int32_t DrawJPEG(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t jpeg_w,
                        std::int32_t jpeg_h, const void* buf, std::int32_t buflen);  // -1
  std::int32_t DrawBitmapFile(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                              const std::u16string& filename);  // -1
  void DrawBitmapClone(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t BitmapID);
  LumoDC DC();  // null
  // A canvas on DC(): the same object while DC() answers the same handle, a new one (the old one
  // detached and freed) when it changes; null while DC() answers null. Owned by the binding.
  TPDFCanvas* PDFCanvas();
  void TextOut(std::int32_t x, std::int32_t y, const std::u16string& Text);
  // Prints Text from StartPos on into the box. -1 when everything fitted (or nothing was asked);
  // otherwise the index in Text of the last character printed (where the engine stopped, minus 1).
  std::int32_t TextRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::u16string& Text,
                        std::int32_t StartPos, std::int32_t Alignment);  // -1
  void MoveTo(std::int32_t x, std::int32_t y);
  void LineTo(std::int32_t x, std::int32_t y);
  void Rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void Hyperlink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::u16string& Name);
  void Bookmark(std::int32_t x, std::int32_t y, const std::u16string& Name);
  void Outline(std::int32_t level, std::int32_t x, std::int32_t y, const std::u16string& Name,
               const std::u16string& Caption);
  void SetTextDefaultAttr(const std::u16string& Font, std::int32_t Size);
  void SetTextAttr(const std::u16string& Font, std::int32_t Size, std::int32_t Bold, std::int32_t Italic,
                   std::int32_t Underline);
  void SetTextAttrEx(const std::u16string& Font, std::int32_t Size, std::int32_t Charset, std::int32_t Bold,
                     std::int32_t Italic, std::int32_t Underline, std::uint32_t Color);
  void SetPenAttr(std::int32_t Style, std::int32_t Width, std::uint32_t Color);
  void SetBrushAttr(std::int32_t Style, std::uint32_t Color);
  // Answers a get-text event (buffer type 1 = 8-bit text, size -1 = zero-terminated).
  void SetResult(std::int32_t buffertype, const void* buffer, std::int32_t bufsize);

  // ---- Text for the library: p itself for a Unicode library, else p in the system code page in
  // the first (MakeCharPtr) or second (MakeCharPtr2) conversion buffer, valid until the next
  // conversion into the same buffer. p must stay alive while the result is used.
  LumoText MakeCharPtr(const std::u16string& p);
  LumoText MakeCharPtr2(const std::u16string& p);

  // Writes text to the debugger output when flag is set.
  static void DebugTrace(std::string_view text, bool flag);

private:
  // Calls an entry point; re-throws a handler's exception once the outermost call has returned.
  template <typename Fn, typename... Args>
  auto call(Fn fn, Args... args);
  void finishCall();
  void keepHandlerError(std::exception_ptr error) noexcept;
  static void logHandlerError(std::exception_ptr error, std::string_view where) noexcept;

  bool failStart(const std::string& text, const std::string& cause);
  bool finishStart(const std::string& DLLName);
  void unloadLibrary() noexcept;
  void dropCanvas() noexcept;
  void fillInitRecord(TPDFInitRecord& record) const;

  static void LUMO_CALL streamOpenProc(LumoHandle h, std::int32_t Number, const char* Text);
  static void LUMO_CALL streamWriteProc(LumoHandle h, std::int32_t Unused, const void* Buffer, std::int32_t Length);
  static void LUMO_CALL streamCloseProc(LumoHandle h);
  static void LUMO_CALL errorProc(LumoHandle h, std::int32_t Number, LumoText Text);
  static void LUMO_CALL messageProc(LumoHandle h, std::int32_t Number, LumoText Text);
  static void LUMO_CALL getTextProc(LumoHandle h, std::int32_t Number, LumoText Text);
  static void raiseMessage(LumoHandle h, TLUMO_Message TPDFInterface::*event, std::int32_t number,
                           LumoText text, bool alwaysEightBit) noexcept;
  static void raiseStream(LumoHandle h, TLUMO_Stream TPDFInterface::*event) noexcept;

  TPDFBindingVariant FVariant;
  EngineLibraryLoader FLoader;
  std::unique_ptr<IEngineLibrary> FLibrary;
  TLumoEntryPoints FEntries;
  LumoHandle FPDFHandle = 0;
  std::string FErrText;
  std::string FErrCauseText;
  bool FIsUnicode = false;
  bool FAdvancedCOMFlag = false;
  const void* aStreamBuffer = nullptr;
  std::int32_t aStreamSize = 0;
  std::string FCharBuffer1;
  std::string FCharBuffer2;
  int FCallDepth = 0;
  std::exception_ptr FHandlerError;
  std::unique_ptr<TPDFCanvas> FCanvas;
  bool FDestroying = false;
};

}  // namespace folion::pdf
