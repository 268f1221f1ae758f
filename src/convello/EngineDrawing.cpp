// The drawing calls of ConvelloEngine: text, shapes, images, metafiles and watermarks, on the
// page device or into the watermark being recorded.

#include "convello/ConvelloEngine.h"
#include "convello/RecordInterpreter.h"

#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/BitmapObject.h"
#include "platform/graphics/device/SavedDC.h"
#include "platform/graphics/emf/EmfPlayer.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/emf/MetafileError.h"
#include "platform/graphics/images/ImageDecoder.h"
#include "platform/io/ByteStream.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace folion::convello {

using namespace platform::gfx;

namespace {

// API calls draw in device units whatever mapping, transform or clip the host left on the page's
// device through LUMO_DC; its state comes back afterwards.
class ApiScope {
public:
  // FSaved is built first, from the untouched device, so it holds the host's state before these
  // resets. Text map mode makes one logical unit one device unit.
  explicit ApiScope(Device& d) : FSaved(d) {
    d.setGraphicsMode(GraphicsMode::compatible);
    d.setMapMode(MapMode::text);
    d.setWindowOrg({0, 0});
    d.setViewportOrg({0, 0});
    d.resetClip();
  }

private:
  SavedDC FSaved;
};

// Turns a corner and a size into edges; a negative w or h gives reversed edges, which rectangle
// puts in order.
Rect box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return Rect{x, y, x + w, y + h}; }

bool isFieldChar(char16_t c) {
  // These are the characters of a mail-merge field name after the marker: ASCII letters, digits
  // and underscore.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Bytes of a DIB's header block (header, masks, colour table) from its first fields.
std::size_t dibHeaderBytes(const std::uint8_t* info) {
  std::uint32_t size, compression = 0, used = 0;
  std::uint16_t bits = 0;
  std::memcpy(&size, info, 4);
  // A 12-byte core header has 3-byte colour entries. Example: 8 bits per pixel gives 12 + 256 × 3
  // = 780 bytes.
  if (size == 12) {
    std::memcpy(&bits, info + 10, 2);
    return 12 + (bits <= 8 ? (std::size_t(1) << bits) * 3 : 0);
  }
  // Any other header size outside 40..1024 returns 0, which drawDib reports as an unreadable
  // header.
  if (size < 40 || size > 1024) return 0;
  std::memcpy(&bits, info + 14, 2);
  std::memcpy(&compression, info + 16, 4);
  std::memcpy(&used, info + 32, 4);
  std::size_t n = size;
  // Only a 40-byte header is followed by separate mask bytes: 12 for compression 3, 16 for
  // compression 6.
  if (size == 40 && (compression == 3 || compression == 6)) n += compression == 3 ? 12 : 16;
  // A non-zero used-colour count, capped at 256, decides the table size; otherwise up to 8 bits
  // take 2^bits entries of 4 bytes. Example: 40-byte header, 4 bits, used 0 gives 40 + 16 × 4 =
  // 104.
  const std::size_t colours = used != 0 ? std::min<std::uint32_t>(used, 256) : (bits <= 8 ? std::size_t(1) << bits : 0);
  return n + colours * 4;
}

std::size_t dibBitsBytes(const std::uint8_t* info) {
  std::uint32_t size, compression = 0, sizeImage = 0;
  std::int32_t width = 0, height = 0;
  std::uint16_t bits = 0;
  std::memcpy(&size, info, 4);
  if (size == 12) {
    std::uint16_t w16, h16;
    std::memcpy(&w16, info + 4, 2);
    std::memcpy(&h16, info + 6, 2);
    std::memcpy(&bits, info + 10, 2);
    width = w16;
    height = h16;
  } else {
    std::memcpy(&width, info + 4, 4);
    std::memcpy(&height, info + 8, 4);
    std::memcpy(&bits, info + 14, 2);
    std::memcpy(&compression, info + 16, 4);
    std::memcpy(&sizeImage, info + 20, 4);
  }
  // For compression codes 1, 2, 4 and 5, the length of the pixel data is the header's sizeImage
  // field as given.
  if (compression == 1 || compression == 2 || compression == 4 || compression == 5) return sizeImage;
  // Rows are padded to 4 bytes, and a negative height counts by its absolute value. Example: width
  // 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes per row.
  const std::uint64_t stride = ((std::uint64_t(std::max(width, 0)) * bits + 31) / 32) * 4;
  const std::uint64_t total = stride * std::uint64_t(std::abs(static_cast<std::int64_t>(height)));
  // A total above 4 bytes per allowed pixel returns 0, the same signal as an unreadable header; so
  // does a zero width or height.
  return total > folion::InputLimits::defaults().maxImagePixels * 4ull ? 0 : static_cast<std::size_t>(total);
}

}  // namespace

Device* ConvelloEngine::target() noexcept {
  // While a watermark is being recorded, it takes every drawing call, even with a page open.
  if (FWatermark) return FWatermark.get();
  return FPageOpen && FDevice ? FDevice.get() : nullptr;
}

bool ConvelloEngine::needPage(const char* what) {
  if (target() != nullptr) {
    // FPageDrawn marks only the page, not a watermark, as having content; drawWatermark reads it
    // to decide whether a watermark goes underneath.
    if (!FWatermark) FPageDrawn = true;
    return true;
  }
  error(4, platform::asciiToUtf16(std::string(what) + (FInDoc ? " without an open page" : " without a document")));
  return false;
}

// Drawing calls that bring their own size open a page of it when none is open.
bool ConvelloEngine::ensurePageFor(Size natural, const char* what) {
  if (target() != nullptr) {
    if (!FWatermark) FPageDrawn = true;
    return true;
  }
  // Outside a document it falls back to needPage, which reports the error and returns false.
  if (!FInDoc) return needPage(what);
  // The page takes the natural size, at least 1×1 and unrotated. FAutoPage lets closePageIfAuto
  // end it right after the one drawing.
  startPage(std::max(1, natural.cx), std::max(1, natural.cy), 0);
  FAutoPage = true;
  FPageDrawn = true;
  return true;
}

void ConvelloEngine::closePageIfAuto() {
  if (!FAutoPage) return;
  // The flag is cleared before endPage, so it never outlives the page it opened.
  FAutoPage = false;
  endPage();
}

// ---- Attributes ----------------------------------------------------------------------------------

void ConvelloEngine::setTextAttr(const std::u16string& font, std::int32_t size, std::int32_t charset, bool bold,
                                 bool italic, bool underline, std::uint32_t color) {
  // An empty font name keeps the previous face. The size is clamped to 1–1000 points.
  if (!font.empty()) FFontName = font;
  FFontSize = std::clamp(size, 1, 1000);
  FFont.faceName = platform::utf16ToUtf8(FFontName);
  FFont.weight = bold ? 700 : 400;
  FFont.italic = italic;
  // Charset 2 is kept; every other value becomes 1.
  FFont.charset = static_cast<std::uint8_t>(charset == 2 ? 2 : 1);
  FUnderline = underline;
  // Only the low 24 bits of the colour are kept; pen and brush do the same.
  FTextColor = color & 0xFFFFFF;
}

void ConvelloEngine::setPenAttr(std::int32_t style, std::int32_t width, std::uint32_t color) {
  // Styles 0–6 are used as PenStyle values and anything else draws solid; the width is clamped to
  // 0..65536.
  FPen.style = style >= 0 && style <= 6 ? static_cast<PenStyle>(style) : PenStyle::solid;
  FPen.width = std::clamp(width, 0, 1 << 16);
  FPen.color = color & 0xFFFFFF;
}

void ConvelloEngine::setBrushAttr(std::int32_t style, std::uint32_t color) {
  // Style 1 means no fill; every other value fills solid.
  FBrush.style = style == 1 ? BrushStyle::null : BrushStyle::solid;
  FBrush.color = color & 0xFFFFFF;
}

void ConvelloEngine::noteFont() {
  // FFontsUsed remembers each name, so the embed-font message goes to the host only on the first
  // text drawn in a given font.
  if (FFontsUsed.insert(FFontName).second) message(LUMO_MSG_EMBEDFONT, FFontName);
}

void ConvelloEngine::selectTextState(Device& d) {
  LogicalFont f = FFont;
  // A negative height asks for the character height in device units. Example: 12 points at 300 dpi
  // gives -lround(12 × 300 / 72) = -50.
  f.height = -static_cast<std::int32_t>(std::lround(FFontSize * d.dpiY() / 72.0));
  d.selectFont(f);
  d.setTextColor(FTextColor);
  d.setBkMode(BkMode::transparent);
  d.setTextAlign(0);  // top-left
}

// ---- Text ----------------------------------------------------------------------------------------

std::u16string ConvelloEngine::mergeFields(const std::u16string& text) {
  // The marker is read from the fixed-size record field up to its first NUL or its full size, then
  // converted from the system code page.
  const std::u16string marker = platform::systemToUtf16(
      std::string(FRecord.PDF_MailMergeStart, strnlen(FRecord.PDF_MailMergeStart, sizeof FRecord.PDF_MailMergeStart)));
  if (marker.empty() || FRecord.GetText == nullptr || text.find(marker) == std::u16string::npos) return text;
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t m = text.find(marker, at);
    if (m == std::u16string::npos) break;
    // The field name runs over letters, digits and underscores after the marker. Example: with
    // marker @, the text "Hi @first!" yields field "first", which is replaced by the host's
    // answer, and "!" is kept.
    std::size_t end = m + marker.size();
    while (end < text.size() && isFieldChar(text[end])) ++end;
    out.append(text, at, m - at);
    const std::u16string field = text.substr(m + marker.size(), end - m - marker.size());
    if (field.empty()) {
      // A marker with no name after it stays in the text literally.
      out.append(marker);
    } else {
      // FAnswer is cleared, and FInGetText is raised only for the callback's duration, so an
      // answer counts only for this field. Without an answer, the field is replaced by nothing.
      FAnswer.reset();
      FInGetText = true;
      const std::string wire = FText.encode(field);
      FRecord.GetText(FHandle, 0, wire.data());
      FInGetText = false;
      out.append(FAnswer.value_or(std::u16string()));
    }
    at = end;
  }
  out.append(text, at, std::u16string::npos);
  return out;
}

void ConvelloEngine::textOut(std::int32_t x, std::int32_t y, const std::u16string& raw) {
  if (!needPage("TextOut")) return;
  // Fields are merged before drawing, so both the drawn text and the underline width use the
  // merged text.
  const std::u16string text = mergeFields(raw);
  Device& d = *target();
  ApiScope scope(d);
  noteFont();
  selectTextState(d);
  // Long text is drawn in chunks of at most kMaxTextUnits. Each chunk starts at the measured width
  // of all the text before it, so the chunks join into one line.
  for (std::size_t at = 0; at < text.size(); at += Device::kMaxTextUnits) {
    const std::u16string_view part = std::u16string_view(text).substr(at, Device::kMaxTextUnits);
    const std::int32_t dx = at == 0 ? 0 : d.textExtent(std::u16string_view(text).substr(0, at)).cx;
    d.textOut({x + dx, y}, part);
  }
  // The underline is drawn by hand: the pen is height/15 wide (at least 1), the line sits half the
  // descent below the baseline, and it spans the whole merged width.
  if (FUnderline && !text.empty()) {
    const TextMetrics m = d.textMetrics();
    d.selectPen({PenStyle::solid, std::max(1, m.height / 15), FTextColor});
    const std::int32_t uy = y + m.ascent + std::max(1, m.descent / 2);
    d.moveTo({x, uy});
    d.lineTo({x + d.textExtent(text).cx, uy});
  }
}

std::size_t ConvelloEngine::textRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                     const std::u16string& text, std::int32_t alignment) {
  // Mail-merge fields are not replaced here. The returned index is where the next call should
  // resume.
  if (!needPage("TextRect")) return 0;
  Device& d = *target();
  ApiScope scope(d);
  noteFont();
  selectTextState(d);
  const std::int32_t lineHeight = std::max(1, d.textMetrics().height);
  std::size_t at = 0;
  std::int32_t top = y;
  // Lines are drawn only while a whole line height still fits in the box; with h below one line,
  // nothing is drawn and 0 is returned.
  while (at < text.size() && top + lineHeight <= y + h) {
    // The longest run of whole words that fits; a single word too long is cut by characters.
    std::size_t end = at, lastBreak = std::string::npos;
    while (end < text.size() && text[end] != u'\n') {
      // The check end > at keeps at least one character per line, so even a box narrower than one
      // character still advances.
      if (d.textExtent(std::u16string_view(text).substr(at, end + 1 - at)).cx > w && end > at) break;
      if (text[end] == u' ') lastBreak = end;
      ++end;
    }
    std::size_t lineEnd = end, next = end;
    // A line cut for width breaks at its last space, and that space is skipped. Example: if "hello
    // wor" fits but "hello worl" does not, "hello" is drawn and the next line starts at "world". A
    // line without spaces is cut at the character that overflowed.
    if (end < text.size() && text[end] != u'\n' && lastBreak != std::string::npos) {
      lineEnd = lastBreak;
      next = lastBreak + 1;
    } else if (end < text.size() && text[end] == u'\n') {
      // A newline ends the line and is consumed.
      next = end + 1;
    }
    std::u16string_view line = std::u16string_view(text).substr(at, lineEnd - at);
    // Drops the CR of a CRLF pair so it is neither measured nor drawn.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    const std::int32_t width = d.textExtent(line).cx;
    // Alignment 1 centres, 2 aligns right, and any other value aligns left.
    const std::int32_t left = alignment == 1 ? x + (w - width) / 2 : alignment == 2 ? x + w - width : x;
    if (!line.empty()) d.textOut({left, top}, line.substr(0, Device::kMaxTextUnits));
    top += lineHeight;
    at = next;
  }
  return at;
}

// ---- Shapes --------------------------------------------------------------------------------------

void ConvelloEngine::moveTo(std::int32_t x, std::int32_t y) { FPosition = {x, y}; }

void ConvelloEngine::lineTo(std::int32_t x, std::int32_t y) {
  if (!needPage("LineTo")) return;
  Device& d = *target();
  ApiScope scope(d);
  d.selectPen(FPen);
  // The position lives in FPosition and is set on the device at each call, because ApiScope hands
  // the device state back afterwards; moveTo therefore needs no page.
  d.moveTo(FPosition);
  d.lineTo({x, y});
  FPosition = {x, y};
}

void ConvelloEngine::rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (!needPage("Rectangle")) return;
  Device& d = *target();
  ApiScope scope(d);
  d.selectPen(FPen);
  d.selectBrush(FBrush);
  // Normalizing puts the edges in order, so a negative w or h draws to the left or above the
  // corner.
  d.rectangle(box(x, y, w, h).normalized());
}

// ---- Images and metafiles ------------------------------------------------------------------------

void ConvelloEngine::drawKept(const KeptImage& k, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  Device& d = *target();
  // A metafile plays through playMetafile, which opens its own ApiScope. A w or h that is not
  // positive takes the natural size at the device's resolution.
  if (k.metafile) {
    const Size n = k.metafile->naturalSize(d.dpiX(), d.dpiY());
    playMetafile(*k.metafile, box(x, y, w > 0 ? w : n.cx, h > 0 ? h : n.cy));
    return;
  }
  ApiScope scope(d);
  const Image& img = *k.image;
  d.drawImage(img, box(x, y, w > 0 ? w : img.width(), h > 0 ? h : img.height()));
}

std::int32_t ConvelloEngine::keepImage(KeptImage k, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // The natural size decides the size of an automatically opened page. When w or h is not
  // positive, it is the image's pixel size, or the metafile's size at the PDF resolution (72 when
  // unset).
  Size natural{w, h};
  if (k.image && (w <= 0 || h <= 0)) natural = {k.image->width(), k.image->height()};
  if (k.metafile && (w <= 0 || h <= 0)) {
    natural = k.metafile->naturalSize(FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72,
                                      FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72);
  }
  if (!ensurePageFor(natural, "drawing an image")) return 0;
  drawKept(k, x, y, w, h);
  closePageIfAuto();
  // The image is kept only after drawing, and the returned id is its 1-based index for
  // drawBitmapClone; the third kept image returns 3. A result of 0 means nothing was drawn.
  FImages.push_back(std::move(k));
  return static_cast<std::int32_t>(FImages.size());
}

std::int32_t ConvelloEngine::drawDib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* info,
                                     const void* bits) {
  if (info == nullptr || bits == nullptr) return 0;
  const auto* header = static_cast<const std::uint8_t*>(info);
  // The caller gives only pointers, so both lengths are worked out from the header; 0 from either
  // means it cannot be read.
  const std::size_t headerBytes = dibHeaderBytes(header), bitsBytes = dibBitsBytes(header);
  if (headerBytes == 0 || bitsBytes == 0) {
    error(2, u"DrawDIB: the bitmap header is not one this engine reads");
    return 0;
  }
  try {
    KeptImage k;
    k.image = decodeDib(std::string_view(static_cast<const char*>(info), headerBytes),
                        std::string_view(static_cast<const char*>(bits), bitsBytes), folion::InputLimits::defaults());
    return keepImage(std::move(k), x, y, w, h);
  } catch (const EVoError& e) {
    error(2, platform::utf8ToUtf16(e.what()));
    return 0;
  }
}

std::int32_t ConvelloEngine::drawBmp(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, LumoBitmap bitmap) {
  const BitmapObject* object = BitmapObject::fromHandle(bitmap);
  if (object == nullptr) {
    error(2, u"DrawBMP: not a bitmap handle");
    return 0;
  }
  KeptImage k;
  k.image = object->image();
  return keepImage(std::move(k), x, y, w, h);
}

std::int32_t ConvelloEngine::drawJpeg(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* buf,
                                      std::int32_t len) {
  if (buf == nullptr || len <= 0) return 0;
  const std::string_view bytes(static_cast<const char*>(buf), static_cast<std::size_t>(len));
  // The bytes must sniff as JPEG; other image formats are refused here even if they could be
  // decoded.
  if (sniffImageFormat(bytes) != ImageFormat::jpeg) {
    error(2, u"DrawJPEG: the data is not a JPEG image");
    return 0;
  }
  try {
    KeptImage k;
    // Decoded with its bytes kept, so the PDF embeds the JPEG itself.
    k.image = decodeImage(bytes, folion::InputLimits::defaults(), "JPEG image");
    return keepImage(std::move(k), x, y, w, h);
  } catch (const EVoError& e) {
    error(2, platform::utf8ToUtf16(e.what()));
    return 0;
  }
}

std::int32_t ConvelloEngine::drawBitmapFile(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                            const std::u16string& fileName) {
  try {
    std::string bytes = platform::readFile(platform::utf16ToUtf8(fileName));
    KeptImage k;
    // Bytes 40–43 reading " EMF" mark an enhanced metafile, which is kept and played as vectors;
    // any other file goes to the image decoder.
    if (bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0) {
      k.metafile = std::make_shared<Metafile>(Metafile::fromBytes(std::move(bytes), platform::utf16ToUtf8(fileName)));
    } else {
      k.image = decodeImage(bytes, folion::InputLimits::defaults(), platform::utf16ToUtf8(fileName));
    }
    return keepImage(std::move(k), x, y, w, h);
  } catch (const EVoError& e) {
    error(2, platform::utf8ToUtf16(e.what()));
    return 0;
  }
}

void ConvelloEngine::drawBitmapClone(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t id) {
  // Ids are 1-based indices into FImages and are checked before a page is required. A clone never
  // opens a page automatically and is not kept again.
  if (id < 1 || id > static_cast<std::int32_t>(FImages.size())) {
    error(2, u"DrawBitmapClone: no image with this id");
    return;
  }
  if (!needPage("DrawBitmapClone")) return;
  drawKept(FImages[static_cast<std::size_t>(id - 1)], x, y, w, h);
}

void ConvelloEngine::playMetafile(const Metafile& metafile, const Rect& dest) {
  Device& d = *target();
  ApiScope scope(d);
  RecordInterpreter records(*this, metafile, dest);
  EmfPlayer player(metafile, d);
  // While a watermark is being recorded, no comment sink is set, so links and structure records
  // inside its metafile are not placed.
  player.setCommentSink(FWatermark ? nullptr : &records);
  player.setForwardCommentsToDevice(false);  // the interpreter places links; cairo would place them again
  player.play(dest);
}

void ConvelloEngine::drawMetafile(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                  std::int32_t xRes, std::int32_t yRes) {
  // Returns null when the handle does not carry the metafile tag.
  const Metafile* metafile = static_cast<const Metafile*>(folionHandleObject(meta, FOLION_HANDLE_MAGIC_METAFILE));
  if (metafile == nullptr) {
    error(2, u"DrawMetafile: not a metafile handle");
    return;
  }
  const std::int32_t pageX = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
  const std::int32_t pageY = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
  // Example: with a page resolution of 300 and xRes 96, x = 96 becomes 300.
  if (xRes > 0 && yRes > 0) {  // logical units at xRes/yRes → page units
    auto sx = [&](std::int32_t v) { return static_cast<std::int32_t>(std::lround(double(v) * pageX / xRes)); };
    auto sy = [&](std::int32_t v) { return static_cast<std::int32_t>(std::lround(double(v) * pageY / yRes)); };
    x = sx(x), w = sx(w), y = sy(y), h = sy(h);
  }
  const Size natural = metafile->naturalSize(pageX, pageY);
  // If either w or h is not positive, both take the natural size.
  if (w <= 0 || h <= 0) {
    w = natural.cx;
    h = natural.cy;
  }
  // An automatically opened page is sized to reach the far corner x + w, y + h, so the drawing
  // fits inside it from the origin.
  if (!ensurePageFor({x + w, y + h}, "DrawMetafile")) return;
  try {
    playMetafile(*metafile, box(x, y, w, h));
  } catch (const EVoError& e) {
    // A playback error is reported, but an automatically opened page is still closed.
    error(2, platform::utf8ToUtf16(e.what()));
  }
  closePageIfAuto();
}

void ConvelloEngine::defineImage(std::int32_t number, const std::string& jpeg) {
  // Outside a document, or with empty bytes, the call is silently ignored.
  if (!FInDoc || jpeg.empty()) return;
  if (sniffImageFormat(jpeg) != ImageFormat::jpeg) {
    noteOnce("imagedef-format", u"a numbered image definition that is not JPEG data is ignored");
    return;
  }
  const InputLimits limits = folion::InputLimits::defaults();
  const auto old = FImageDefinitions.find(number);
  // This is the byte total without the entry being replaced, so redefining a number swaps its size
  // instead of adding to it. Example: a total of 1000 with number 5 holding 300, then a new 500
  // bytes, gives kept 700 and a new total of 1200.
  const std::uint64_t kept = FImageDefinitionBytes - (old != FImageDefinitions.end() ? old->second.size() : 0);
  // The entry-count limit applies only to new numbers; the byte limit applies to the total after
  // replacement.
  if ((old == FImageDefinitions.end() && FImageDefinitions.size() >= limits.maxEntries) ||
      kept + jpeg.size() > limits.maxTotalUnpackedBytes) {
    noteOnce("imagedef-limit", u"numbered image definitions beyond the input limits are ignored");
    return;
  }
  FImageDefinitionBytes = kept + jpeg.size();
  FImageDefinitions[number] = jpeg;
}

void ConvelloEngine::drawImageDefinition(std::int32_t number, const Rect& dest) {
  // Nothing is drawn, silently, when no page is open, while a watermark is being recorded, or with
  // an empty box.
  if (!FPageOpen || FWatermark || dest.width() <= 0 || dest.height() <= 0) return;
  const auto it = FImageDefinitions.find(number);
  if (it == FImageDefinitions.end()) {
    error(2, u"no image definition " + platform::asciiToUtf16(std::to_string(number)) + u" to draw again");
    return;
  }
  try {
    // The stored bytes are decoded afresh at each draw.
    const Image image = decodeImage(it->second, folion::InputLimits::defaults(), "image definition");
    Device& d = *target();
    ApiScope scope(d);
    d.drawImage(image, dest);
    FPageDrawn = true;
  } catch (const EVoError& e) {
    error(2, platform::utf8ToUtf16(e.what()));
  }
}

// ---- Watermarks ----------------------------------------------------------------------------------

void ConvelloEngine::startWatermark(const std::u16string& name, std::int32_t width, std::int32_t height) {
  if (!FInDoc) {
    error(4, u"StartWatermark without a document");
    return;
  }
  // Starting a watermark while another is being recorded finishes the old one first.
  if (FWatermark) endWatermark();
  EmfRecorderOptions o;
  const Size page = FPageOpen ? FPages.back().size : defaultPageSize();
  // An unset size takes the open page's size, else the default page size; given sizes are capped
  // at 2^20.
  o.size = {width > 0 ? std::min(width, 1 << 20) : page.cx, height > 0 ? std::min(height, 1 << 20) : page.cy};
  o.dpiX = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
  o.dpiY = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
  FWatermark = std::make_unique<EmfRecorder>(o);
  FWatermark->setFontProvider(FreeTypeFontProvider::shared().get());
  FWatermarkName = name;
}

void ConvelloEngine::endWatermark() {
  if (!FWatermark) return;
  // The recorder is moved out first, so target() no longer sees a watermark even if the steps
  // below throw.
  std::unique_ptr<EmfRecorder> recorder = std::move(FWatermark);
  const Metafile drawing = recorder->finish();
  // Drawn once, into a page of its own; every page that shows it refers to that drawing.
  const std::int32_t dpiX = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
  const std::int32_t dpiY = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
  DeviceOptions o;
  o.kind = DeviceKind::pdfEngine;
  o.dpiX = dpiX;
  o.dpiY = dpiY;
  o.size = drawing.naturalSize(dpiX, dpiY);
  // The size is at least 1×1, so an empty drawing still gives a one-unit page.
  o.size = {std::max(1, o.size.cx), std::max(1, o.size.cy)};
  std::string pdf;
  try {
    std::unique_ptr<CairoDevice> art = CairoDevice::createPdf("", o, FreeTypeFontProvider::shared().get());
    EmfPlayer player(drawing, *art);
    player.setForwardCommentsToDevice(false);
    player.play(box(0, 0, o.size.cx, o.size.cy));
    if (!art->finish()) throw EVoError("cannot draw the watermark: " + art->error());
    pdf.assign(art->pdfBytes().begin(), art->pdfBytes().end());
  } catch (const EVoError& e) {
    // On failure, FWatermarks keeps any earlier drawing under this name.
    error(2, platform::utf8ToUtf16(e.what()));
    return;
  }
  // A name recorded again replaces its earlier PDF.
  FWatermarks.insert_or_assign(FWatermarkName, std::move(pdf));
}

void ConvelloEngine::drawWatermark(const std::u16string& name, std::int32_t rotation) {
  const auto it = FWatermarks.find(name);
  if (it == FWatermarks.end()) {
    error(2, u"DrawWatermark: no watermark named " + name);
    return;
  }
  // Below what the page has so far only when it has nothing yet: the drawing order is kept.
  const bool under = !FPageDrawn;
  // under is read before needPage, which sets FPageDrawn. While a watermark is being recorded, the
  // use is not stored.
  if (!needPage("DrawWatermark") || FWatermark) return;
  // Each use is stored against the 0-based index of the current page, with the rotation taken
  // modulo 360; a negative rotation stays negative.
  FWatermarkUses[name].push_back({static_cast<int>(FPages.size()) - 1, rotation % 360, under});
}

}  // namespace folion::convello
