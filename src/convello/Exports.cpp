// The library's C entry points. Each one finds its instance, traces the call when asked to, and
// catches everything: no exception crosses into the host. Calls with an unknown handle do
// nothing and answer 0. Built twice: the Unicode library, and with CONVELLO_EIGHT_BIT the 8-bit
// one (no LUMO_IsUnicodeDLL, no W entry points).

#include "convello/CallTrace.h"
#include "convello/InstanceTable.h"
#include "pdfengine/LumoContract.h"
#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

#include <cstdio>
#include <string>

namespace {

using folion::convello::ConvelloEngine;
using folion::convello::InstanceTable;
using folion::convello::traceEnabled;
using folion::convello::traceLine;

#ifdef CONVELLO_EIGHT_BIT
// kUnicode is given both to the LibraryText that decodes LumoText arguments and to every
// ConvelloEngine made in LUMO_InitializeEx, so the decoder and the engines are built for the same
// variant of the library.
constexpr bool kUnicode = false;
#else
constexpr bool kUnicode = true;
#endif

// Being a function-local static, it is built once on first use, with initialization that is
// thread-safe under C++11. It is shared by text() and by the byte-offset arithmetic in
// LUMO_TextRect.
const folion::convello::LibraryText& wireText() {
  static const folion::convello::LibraryText t(kUnicode);
  return t;
}

// Every non-W entry point decodes its text here, so the same call accepts 8-bit or UTF-16 input
// depending on which library was built.
std::u16string text(LumoText t) { return wireText().decode(t); }
// A null pointer maps to an empty string, because constructing a std::u16string from nullptr is
// undefined. The attribute is needed because the 8-bit build compiles out every caller.
[[maybe_unused]] std::u16string textW(LumoTextW t) { return t == nullptr ? std::u16string() : std::u16string(t); }
// Used only to build trace text, since the %s conversion in fmt takes narrow characters.
std::string utf8(const std::u16string& s) { return folion::platform::utf16ToUtf8(s); }

template <typename... Args>
std::string fmt(const char* format, Args... args) {
  // A null buffer of size 0 makes snprintf return the length the output needs, without the
  // terminator; a negative (encoding error) or zero length gives an empty string. For example,
  // "EndDoc h=%u" with 7 gives n = 10, so an 11-byte buffer is filled and the terminator is then
  // popped.
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.pop_back();
  return out;
}

// Runs `body` on the instance; `line` builds the trace text only when tracing.
template <typename R, typename Line, typename Body>
R call(LumoHandle h, R none, Line line, Body body) noexcept {
  try {
    R result = none;
    // The shared_ptr copy keeps the engine alive until `body` returns, even if LUMO_Finalize
    // removes it from the table in the meantime.
    if (std::shared_ptr<ConvelloEngine> e = InstanceTable::instance().find(h)) result = body(*e);
    // The line lambda runs after `body`, so it can report state set by the body (see LUMO_DC).
    // Casting to long long lets one std::to_string serve both int32_t and intptr_t results; an
    // unknown handle traces `none`.
    if (traceEnabled()) traceLine(line() + " -> " + std::to_string(static_cast<long long>(result)));
    return result;
  } catch (const std::exception& e) {
    try {
      traceLine(std::string("exception: ") + e.what());
    } catch (...) {
    }
    return none;
  } catch (...) {
    return none;
  }
}

template <typename Line, typename Body>
void callVoid(LumoHandle h, Line line, Body body) noexcept {
  // A void body is wrapped in a lambda returning 0, so void entry points get the same lookup,
  // tracing and exception handling; their traces always end in " -> 0".
  call<int>(h, 0, line, [&](ConvelloEngine& e) {
    body(e);
    return 0;
  });
}

}  // namespace

#ifndef CONVELLO_EIGHT_BIT
// The answer does not depend on any instance, so no handle is taken.
LUMO_EXPORT int32_t LUMO_IsUnicodeDLL(void) {
  traceLine("IsUnicodeDLL");
  return 1;
}
#endif

// No instance is created here; a handle comes only from LUMO_InitializeEx.
LUMO_EXPORT void LUMO_Initialize(void) { traceLine("Initialize"); }

LUMO_EXPORT LumoHandle LUMO_InitializeEx(TPDFInitRecord* r) {
  try {
    // The host record must report exactly LUMO_INIT_RECORD_SIZE. A null record is traced with size
    // -1, and both cases answer 0, the same value returned on any exception.
    if (r == nullptr || r->Size != LUMO_INIT_RECORD_SIZE) {
      traceLine(fmt("InitializeEx size=%d -> 0", r == nullptr ? -1 : r->Size));
      return 0;
    }
    // The table picks the id and hands it to the factory, so each engine is constructed already
    // knowing its own handle.
    const LumoHandle h = InstanceTable::instance().add(
        [&](LumoHandle id) { return std::make_shared<ConvelloEngine>(id, *r, kUnicode); });
    if (traceEnabled()) {
      // Precisions such as %.127s make printf read at most that many bytes from each character
      // array, even if an array has no terminator.
      traceLine(fmt("InitializeEx size=%d encoding=%d compression=%d bitcompression=%d thumbnails=%d fontmode=%d "
                    "pagemode=%d inputmode=%d jpeg=%d enhanced=%d xres=%d yres=%d width=%d height=%d permission=%d "
                    "input=%.127s mailmerge=%.7s title=%.255s author=%.255s -> %u",
                    r->Size, r->PDF_Encoding, r->PDF_Compression, r->PDF_BitCompression, r->PDF_ThumbNails,
                    r->PDF_FontMode, r->PDF_PageMode, r->INPUT_Mode, r->PDF_JPEGCompress, r->PDF_EnhancedOptions,
                    r->PAGE_PDFXRes, r->PAGE_PDFYRes, r->PAGE_PDFWidth, r->PAGE_PDFHeight, r->SECURITY_Permission,
                    r->INPUT_PDFFile, r->PDF_MailMergeStart, r->INFO_Title, r->INFO_Author, h));
    }
    return h;
  } catch (...) {
    return 0;
  }
}

LUMO_EXPORT void LUMO_Finalize(LumoHandle h) {
  try {
    // The engine leaves the table before abandon() runs, so later calls with h find nothing. Calls
    // still holding their own shared_ptr keep the object alive until they finish. The trace line
    // is written even for unknown handles.
    std::shared_ptr<ConvelloEngine> e = InstanceTable::instance().remove(h);
    if (e) e->abandon();
    traceLine(fmt("Finalize h=%u", h));
  } catch (...) {
  }
}

LUMO_EXPORT void LUMO_SetResult(LumoHandle h, int32_t type, const void* buf, int32_t size) {
  // buf and size go to the engine unchanged; the trace shows only the type and size.
  callVoid(h, [&] { return fmt("SetResult h=%u type=%d size=%d", h, type, size); },
           [&](ConvelloEngine& e) { e.setResult(type, buf, size); });
}

LUMO_EXPORT int32_t LUMO_BeginDoc(LumoHandle h, LumoText file, int32_t us) {
  // The engine's bool becomes 1 or 0. When tracing is on, `file` is decoded twice, once for the
  // trace and once for the engine.
  return call<int32_t>(h, 0, [&] { return fmt("BeginDoc h=%u file=%s us=%d", h, utf8(text(file)).c_str(), us); },
                       [&](ConvelloEngine& e) { return e.beginDoc(text(file), us) ? 1 : 0; });
}

#ifndef CONVELLO_EIGHT_BIT
LUMO_EXPORT int32_t LUMO_BeginDocW(LumoHandle h, LumoTextW file, int32_t us) {
  // The UTF-16 path is passed straight through and reaches the same beginDoc as the
  // 8-bit-or-decoded variant.
  return call<int32_t>(h, 0, [&] { return fmt("BeginDocW h=%u file=%s us=%d", h, utf8(textW(file)).c_str(), us); },
                       [&](ConvelloEngine& e) { return e.beginDoc(textW(file), us) ? 1 : 0; });
}
#endif

LUMO_EXPORT void LUMO_EndDoc(LumoHandle h) {
  callVoid(h, [&] { return fmt("EndDoc h=%u", h); }, [](ConvelloEngine& e) { e.endDoc(); });
}

LUMO_EXPORT void LUMO_StartPage(LumoHandle h) {
  callVoid(h, [&] { return fmt("StartPage h=%u", h); }, [](ConvelloEngine& e) { e.startPage(); });
}

LUMO_EXPORT void LUMO_StartPageEx(LumoHandle h, int32_t w, int32_t ht, int32_t rot) {
  // This is the sized form of StartPage; width, height and rotation go to the engine's overload of
  // startPage.
  callVoid(h, [&] { return fmt("StartPageEx h=%u %d %d %d", h, w, ht, rot); },
           [&](ConvelloEngine& e) { e.startPage(w, ht, rot); });
}

LUMO_EXPORT void LUMO_EndPage(LumoHandle h) {
  callVoid(h, [&] { return fmt("EndPage h=%u", h); }, [](ConvelloEngine& e) { e.endPage(); });
}

LUMO_EXPORT void LUMO_StartWatermark(LumoHandle h, LumoText name) {
  // The plain form passes 0 for width and height; LUMO_StartWatermarkEx passes the caller's values
  // to the same engine method.
  callVoid(h, [&] { return fmt("StartWatermark h=%u %s", h, utf8(text(name)).c_str()); },
           [&](ConvelloEngine& e) { e.startWatermark(text(name), 0, 0); });
}

LUMO_EXPORT void LUMO_StartWatermarkEx(LumoHandle h, LumoText name, int32_t w, int32_t ht) {
  callVoid(h, [&] { return fmt("StartWatermarkEx h=%u %s %d %d", h, utf8(text(name)).c_str(), w, ht); },
           [&](ConvelloEngine& e) { e.startWatermark(text(name), w, ht); });
}

LUMO_EXPORT void LUMO_DrawWatermark(LumoHandle h, LumoText name, int32_t rot) {
  callVoid(h, [&] { return fmt("DrawWatermark h=%u %s %d", h, utf8(text(name)).c_str(), rot); },
           [&](ConvelloEngine& e) { e.drawWatermark(text(name), rot); });
}

LUMO_EXPORT void LUMO_EndWatermark(LumoHandle h) {
  callVoid(h, [&] { return fmt("EndWatermark h=%u", h); }, [](ConvelloEngine& e) { e.endWatermark(); });
}

LUMO_EXPORT int32_t LUMO_SetSProp(LumoHandle h, int32_t id, LumoText value) {
  // The engine's bool becomes 1 or 0, as in LUMO_SetIProp.
  return call<int32_t>(h, 0, [&] { return fmt("SetSProp h=%u %d %s", h, id, utf8(text(value)).c_str()); },
                       [&](ConvelloEngine& e) { return e.setSProp(id, text(value)) ? 1 : 0; });
}

LUMO_EXPORT int32_t LUMO_SetIProp(LumoHandle h, int32_t id, int32_t value) {
  return call<int32_t>(h, 0, [&] { return fmt("SetIProp h=%u %d %d", h, id, value); },
                       [&](ConvelloEngine& e) { return e.setIProp(id, value) ? 1 : 0; });
}

LUMO_EXPORT intptr_t LUMO_ExecCommand(LumoHandle h, int32_t id, intptr_t value, void* buf, int32_t len) {
  // Both the argument and the answer are pointer-sized, so a command can exchange an address with
  // the host.
  return call<intptr_t>(h, 0,
                        [&] {
                          std::string line = fmt("ExecCommand h=%u %d len=%d", h, id, len);
                          // For LUMO_CMD_EMBEDDATA, a nonzero value is read as a pointer to a
                          // TEmDataRec only to trace its fields. The data pointer is shown just as
                          // set or null, and a null Params is printed as an empty string, because
                          // %s with a null pointer is undefined.
                          if (id == LUMO_CMD_EMBEDDATA && value != 0) {
                            const auto* r = reinterpret_cast<const TEmDataRec*>(value);
                            line += fmt(" data=%s len=%d x=%d y=%d w=%d h=%d params=%s options=%d",
                                        r->DataPtr ? "set" : "null", r->DataLen, r->X, r->Y, r->W, r->H,
                                        r->Params ? r->Params : "", r->Options);
                          }
                          return line;
                        },
                        [&](ConvelloEngine& e) { return e.execCommand(id, value, buf, len); });
}

LUMO_EXPORT void LUMO_DrawMetafile(LumoHandle h, LumoMetafile meta, int32_t x, int32_t y, int32_t w, int32_t ht) {
  // The plain form passes 0 for xr and yr; LUMO_DrawMetafileEx forwards the caller's values to the
  // same drawMetafile.
  callVoid(h, [&] { return fmt("DrawMetafile h=%u %d %d %d %d", h, x, y, w, ht); },
           [&](ConvelloEngine& e) { e.drawMetafile(meta, x, y, w, ht, 0, 0); });
}

LUMO_EXPORT void LUMO_DrawMetafileEx(LumoHandle h, LumoMetafile meta, int32_t x, int32_t y, int32_t w, int32_t ht,
                                     int32_t xr, int32_t yr) {
  callVoid(h, [&] { return fmt("DrawMetafileEx h=%u %d %d %d %d %d %d", h, x, y, w, ht, xr, yr); },
           [&](ConvelloEngine& e) { e.drawMetafile(meta, x, y, w, ht, xr, yr); });
}

LUMO_EXPORT int32_t LUMO_DrawDIB(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, const void* info,
                                 const void* bits) {
  // info and bits are handed to the engine without being inspected here.
  return call<int32_t>(h, 0, [&] { return fmt("DrawDIB h=%u %d %d %d %d", h, x, y, w, ht); },
                       [&](ConvelloEngine& e) { return e.drawDib(x, y, w, ht, info, bits); });
}

LUMO_EXPORT int32_t LUMO_DrawBMP(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, LumoBitmap bmp) {
  return call<int32_t>(h, 0, [&] { return fmt("DrawBMP h=%u %d %d %d %d", h, x, y, w, ht); },
                       [&](ConvelloEngine& e) { return e.drawBmp(x, y, w, ht, bmp); });
}

LUMO_EXPORT int32_t LUMO_DrawJPEG(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, int32_t jw, int32_t jh,
                                  const void* buf, int32_t len) {
  // The engine receives buf and len together with the target rectangle.
  return call<int32_t>(h, 0, [&] { return fmt("DrawJPEG h=%u %d %d %d %d %d %d len=%d", h, x, y, w, ht, jw, jh, len); },
                       [&](ConvelloEngine& e) { return e.drawJpeg(x, y, w, ht, buf, len); });
}

LUMO_EXPORT int32_t LUMO_DrawBitmapFile(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, LumoText file) {
  // The file name is decoded like every other LumoText argument before it reaches the engine.
  return call<int32_t>(h, 0,
                       [&] { return fmt("DrawBitmapFile h=%u %d %d %d %d %s", h, x, y, w, ht, utf8(text(file)).c_str()); },
                       [&](ConvelloEngine& e) { return e.drawBitmapFile(x, y, w, ht, text(file)); });
}

LUMO_EXPORT void LUMO_DrawBitmapClone(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, int32_t id) {
  // id is forwarded to the engine together with the target rectangle.
  callVoid(h, [&] { return fmt("DrawBitmapClone h=%u %d %d %d %d %d", h, x, y, w, ht, id); },
           [&](ConvelloEngine& e) { e.drawBitmapClone(x, y, w, ht, id); });
}

LUMO_EXPORT LumoDC LUMO_DC(LumoHandle h) {
  // dc stays null for an unknown handle. Because call() builds the trace line after the body runs,
  // the trace reports whether the engine returned a device.
  LumoDC dc = nullptr;
  callVoid(h, [&] { return fmt("DC h=%u %s", h, dc ? "device" : "null"); }, [&](ConvelloEngine& e) { dc = e.dc(); });
  return dc;
}

LUMO_EXPORT void LUMO_TextOut(LumoHandle h, int32_t x, int32_t y, LumoText t) {
  callVoid(h, [&] { return fmt("TextOut h=%u %d %d %s", h, x, y, utf8(text(t)).c_str()); },
           [&](ConvelloEngine& e) { e.textOut(x, y, text(t)); });
}

#ifndef CONVELLO_EIGHT_BIT
LUMO_EXPORT void LUMO_TextOutW(LumoHandle h, int32_t x, int32_t y, LumoTextW t) {
  // The UTF-16 text reaches the same engine textOut as LUMO_TextOut.
  callVoid(h, [&] { return fmt("TextOutW h=%u %d %d %s", h, x, y, utf8(textW(t)).c_str()); },
           [&](ConvelloEngine& e) { e.textOut(x, y, textW(t)); });
}
#endif

LUMO_EXPORT const void* LUMO_TextRect(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, LumoText t,
                                      int32_t align) {
  // The answer points into the caller's own string where unprinted text begins, or is null when
  // everything fit or the handle is unknown.
  const void* rest = nullptr;
  callVoid(h, [&] { return fmt("TextRect h=%u %d %d %d %d %s %d", h, x, y, w, ht, utf8(text(t)).c_str(), align); },
           [&](ConvelloEngine& e) {
             const std::u16string s = text(t);
             const std::size_t printed = e.textRect(x, y, w, ht, s, align);
             if (printed < s.size()) {
               // printed counts UTF-16 units of s, and wireOffset maps that count back to a
               // position in the caller's encoding; 8-bit text may use a different number of
               // units. unitSize turns that position into bytes, since the pointer is stepped as
               // const char*. If wireOffset gives 10 and unitSize is 2, rest points 20 bytes past
               // t.
               rest = static_cast<const char*>(t) + wireText().wireOffset(t, printed) * wireText().unitSize();
             }
           });
  return rest;
}

LUMO_EXPORT void LUMO_MoveTo(LumoHandle h, int32_t x, int32_t y) {
  // Coordinates pass through unchanged, as in LineTo and Rectangle.
  callVoid(h, [&] { return fmt("MoveTo h=%u %d %d", h, x, y); }, [&](ConvelloEngine& e) { e.moveTo(x, y); });
}

LUMO_EXPORT void LUMO_LineTo(LumoHandle h, int32_t x, int32_t y) {
  callVoid(h, [&] { return fmt("LineTo h=%u %d %d", h, x, y); }, [&](ConvelloEngine& e) { e.lineTo(x, y); });
}

LUMO_EXPORT void LUMO_Rectangle(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht) {
  callVoid(h, [&] { return fmt("Rectangle h=%u %d %d %d %d", h, x, y, w, ht); },
           [&](ConvelloEngine& e) { e.rectangle(x, y, w, ht); });
}

LUMO_EXPORT void LUMO_Hyperlink(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, LumoText name) {
  // The name is decoded once for the engine and again for the trace when tracing is on.
  callVoid(h, [&] { return fmt("Hyperlink h=%u %d %d %d %d %s", h, x, y, w, ht, utf8(text(name)).c_str()); },
           [&](ConvelloEngine& e) { e.hyperlink(x, y, w, ht, text(name)); });
}

LUMO_EXPORT void LUMO_Bookmark(LumoHandle h, int32_t x, int32_t y, LumoText name) {
  // The name is decoded once for the engine and again for the trace when tracing is on.
  callVoid(h, [&] { return fmt("Bookmark h=%u %d %d %s", h, x, y, utf8(text(name)).c_str()); },
           [&](ConvelloEngine& e) { e.bookmark(x, y, text(name)); });
}

#ifndef CONVELLO_EIGHT_BIT
LUMO_EXPORT void LUMO_HyperlinkW(LumoHandle h, int32_t x, int32_t y, int32_t w, int32_t ht, LumoTextW name) {
  // The UTF-16 name reaches the same engine method as the 8-bit-or-decoded variant.
  callVoid(h, [&] { return fmt("HyperlinkW h=%u %d %d %d %d %s", h, x, y, w, ht, utf8(textW(name)).c_str()); },
           [&](ConvelloEngine& e) { e.hyperlink(x, y, w, ht, textW(name)); });
}

LUMO_EXPORT void LUMO_BookmarkW(LumoHandle h, int32_t x, int32_t y, LumoTextW name) {
  // The UTF-16 name reaches the same engine method as the 8-bit-or-decoded variant.
  callVoid(h, [&] { return fmt("BookmarkW h=%u %d %d %s", h, x, y, utf8(textW(name)).c_str()); },
           [&](ConvelloEngine& e) { e.bookmark(x, y, textW(name)); });
}
#endif

LUMO_EXPORT void LUMO_Outline(LumoHandle h, int32_t level, int32_t x, int32_t y, LumoText name, LumoText caption) {
  callVoid(h,
           [&] {
             // Both strings are converted separately; each c_str() stays valid until fmt returns,
             // because the temporaries live until the end of the full expression.
             return fmt("Outline h=%u %d %d %d %s %s", h, level, x, y, utf8(text(name)).c_str(),
                        utf8(text(caption)).c_str());
           },
           [&](ConvelloEngine& e) { e.outline(level, x, y, text(name), text(caption)); });
}

#ifndef CONVELLO_EIGHT_BIT
LUMO_EXPORT void LUMO_OutlineW(LumoHandle h, int32_t level, int32_t x, int32_t y, LumoTextW name, LumoTextW caption) {
  callVoid(h,
           [&] {
             // The UTF-16 variant traces and forwards name and caption just like LUMO_Outline.
             return fmt("OutlineW h=%u %d %d %d %s %s", h, level, x, y, utf8(textW(name)).c_str(),
                        utf8(textW(caption)).c_str());
           },
           [&](ConvelloEngine& e) { e.outline(level, x, y, textW(name), textW(caption)); });
}
#endif

LUMO_EXPORT void LUMO_SetTextDefaultAttr(LumoHandle h, LumoText font, int32_t size) {
  // The default form fixes charset 1, no bold, italic or underline, and color 0.
  callVoid(h, [&] { return fmt("SetTextDefaultAttr h=%u %s %d", h, utf8(text(font)).c_str(), size); },
           [&](ConvelloEngine& e) { e.setTextAttr(text(font), size, 1, false, false, false, 0); });
}

LUMO_EXPORT void LUMO_SetTextAttr(LumoHandle h, LumoText font, int32_t size, int32_t bold, int32_t italic,
                                  int32_t underline) {
  callVoid(h,
           [&] { return fmt("SetTextAttr h=%u %s %d %d %d %d", h, utf8(text(font)).c_str(), size, bold, italic, underline); },
           [&](ConvelloEngine& e) { e.setTextAttr(text(font), size, 1, bold != 0, italic != 0, underline != 0, 0); });
}

LUMO_EXPORT void LUMO_SetTextAttrEx(LumoHandle h, LumoText font, int32_t size, int32_t charset, int32_t bold,
                                    int32_t italic, int32_t underline, uint32_t color) {
  callVoid(h,
           [&] {
             // The color is traced as six hex digits; the other values are passed on as given.
             return fmt("SetTextAttrEx h=%u %s %d %d %d %d %d %06x", h, utf8(text(font)).c_str(), size, charset, bold,
                        italic, underline, color);
           },
           [&](ConvelloEngine& e) {
             e.setTextAttr(text(font), size, charset, bold != 0, italic != 0, underline != 0, color);
           });
}

LUMO_EXPORT void LUMO_SetPenAttr(LumoHandle h, int32_t style, int32_t width, uint32_t color) {
  // Style, width and color pass to the engine unchanged.
  callVoid(h, [&] { return fmt("SetPenAttr h=%u %d %d %06x", h, style, width, color); },
           [&](ConvelloEngine& e) { e.setPenAttr(style, width, color); });
}

LUMO_EXPORT void LUMO_SetBrushAttr(LumoHandle h, int32_t style, uint32_t color) {
  // Style and color pass to the engine unchanged.
  callVoid(h, [&] { return fmt("SetBrushAttr h=%u %d %06x", h, style, color); },
           [&](ConvelloEngine& e) { e.setBrushAttr(style, color); });
}
