/*
 * Converts between code-page bytes and UTF-16. Code page 1252 and the symbol code page use
 * built-in tables; every other number is opened as an ICU converter under several candidate names.
 * A CodePage object holds that converter and a lead-byte table probed once at construction. The
 * free functions resolve kCodePageSystem through an atomic, convert UTF-8 directly, and otherwise
 * use a per-thread cache of CodePage objects. A table maps font character sets to code pages in
 * both directions.
 */
#include "platform/text/CodePage.h"

#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace folion::platform {

namespace {

// Indexed by byte minus 0x80 for bytes 0x80–0x9F; both directions of the built-in 1252 conversion
// use it.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inverse of windows1252ToUnicode: ASCII and 0xA0–0xFF map to themselves, a table entry at index i
// gives 0x80 + i, and anything else gives -1.
int fromWindows1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return 0x80 + i;
  return -1;
}

// ICU names of code pages whose Windows number does not follow "windows-N", "cpN" or "ibm-N".
const char* specialIcuName(int codePage) {
  switch (codePage) {
    case kCodePageUtf8: return "UTF-8";
    case kCodePageUtf16LE: return "UTF-16LE";
    case kCodePageUtf16BE: return "UTF-16BE";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20127: return "US-ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932: return "EUC-JP";
    case 50220: return "ISO-2022-JP";
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 1361: return "ibm-1363";
    default: break;
  }
  // E.g. 28595 gives "ISO-8859-5". The thread-local string keeps the returned pointer valid until
  // the same thread calls again; openConverter copies it at once.
  if (codePage >= 28591 && codePage <= 28605) {
    static thread_local std::string name;
    name = "ISO-8859-" + std::to_string(codePage - 28590);
    return name.c_str();
  }
  return nullptr;
}

struct ConverterDeleter {
  void operator()(UConverter* c) const noexcept { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

// Tries the special name first, then "windows-N", "cpN" and "ibm-N". The first name ICU opens
// exactly wins; null means none did.
ConverterPtr openConverter(int codePage) {
  std::vector<std::string> names;
  if (const char* special = specialIcuName(codePage)) names.emplace_back(special);
  names.push_back("windows-" + std::to_string(codePage));
  names.push_back("cp" + std::to_string(codePage));
  names.push_back("ibm-" + std::to_string(codePage));
  for (const auto& name : names) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name.c_str(), &status));
    // ICU answers a fuzzy alias match with a warning; only an exact name is accepted.
    if (U_SUCCESS(status) && status != U_AMBIGUOUS_ALIAS_WARNING && conv) return conv;
  }
  return nullptr;
}

// Unmappable bytes become U+FFFD whatever the converter's own substitute would be.
void toUnicodeReplace(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
  *err = U_ZERO_ERROR;
  // Clearing err lets the conversion go on. One replacement unit is written per unmappable
  // sequence.
  const UChar replacement = kReplacementChar;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// Relaxed ordering suffices because only this integer is shared; no other data is published with
// it.
std::atomic<int> gSystemCodePage{kCodePageUtf8};

}  // namespace

struct CodePage::Impl {
  ConverterPtr converter;  // null for the built-in code pages (1252, symbol)
};

// The built-in code pages return here, so FMultiByte stays false and every FLeadBytes entry stays
// false.
CodePage::CodePage(int codePage) : FNumber(codePage), FImpl(std::make_unique<Impl>()) {
  if (codePage == kCodePageWestern || codePage == kCodePageSymbol) return;
  FImpl->converter = openConverter(codePage);
  if (!FImpl->converter) throw EConvertError("Unknown code page " + std::to_string(codePage));
  UConverter* conv = FImpl->converter.get();
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(conv, toUnicodeReplace, nullptr, nullptr, nullptr, &status);
  // Best-fit mappings, as the platform's own conversion applies them by default.
  ucnv_setFallback(conv, true);
  const UConverterType type = ucnv_getType(conv);
  // UTF-8 and UTF-16 also need more than one byte per character but are not lead-byte code pages,
  // so they are excluded.
  FMultiByte = ucnv_getMaxCharSize(conv) > 1 && type != UCNV_UTF8 && type != UCNV_UTF16_LittleEndian &&
               type != UCNV_UTF16_BigEndian;
  if (FMultiByte) {
    // A lead byte leaves the converter waiting for its second byte and produces nothing.
    for (int b = 0x80; b < 256; ++b) {
      // Each byte is fed alone without flushing. A byte that succeeds yet writes nothing is being
      // held for a trail byte. Single-byte characters write output, and invalid bytes go to the
      // callback, which writes U+FFFD.
      const char in = static_cast<char>(b);
      const char* source = &in;
      UChar out[4];
      UChar* target = out;
      status = U_ZERO_ERROR;
      ucnv_resetToUnicode(conv);
      ucnv_toUnicode(conv, &target, out + 4, &source, &in + 1, nullptr, false, &status);
      FLeadBytes[b] = U_SUCCESS(status) && target == out;
    }
    // Clears the probe's pending byte so it cannot leak into the first real conversion.
    ucnv_resetToUnicode(conv);
  }
}

CodePage::CodePage(CodePage&&) noexcept = default;
CodePage& CodePage::operator=(CodePage&&) noexcept = default;
CodePage::~CodePage() = default;

// Opens a converter only to test the names, then closes it.
bool CodePage::isSupported(int codePage) {
  if (codePage == kCodePageWestern || codePage == kCodePageSymbol) return true;
  return openConverter(codePage) != nullptr;
}

std::u16string CodePage::toUnicode(std::string_view bytes) const {
  std::u16string out;
  if (!FImpl->converter) {
    out.reserve(bytes.size());
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      // In the symbol code page, bytes from 0x20 become U+F0xx, e.g. 0x41 gives U+F041. Lower
      // bytes, and every byte in 1252, go through the 1252 table.
      out.push_back(FNumber == kCodePageSymbol && b >= 0x20 ? char16_t(0xF000 + b) : windows1252ToUnicode(b));
    }
    return out;
  }
  UConverter* conv = FImpl->converter.get();
  ucnv_resetToUnicode(conv);
  // Reset because the converter is reused. The buffer is sized at two units per byte plus four.
  out.resize(bytes.size() * 2 + 4);
  const char* source = bytes.data();
  UChar* target = reinterpret_cast<UChar*>(out.data());
  UErrorCode status = U_ZERO_ERROR;
  // Flushing at the end sends a trailing lead byte without its second byte to the callback rather
  // than keeping it.
  ucnv_toUnicode(conv, &target, target + out.size(), &source, bytes.data() + bytes.size(), nullptr, true, &status);
  if (U_FAILURE(status)) throw EConvertError("Cannot convert text from code page " + std::to_string(FNumber));
  out.resize(target - reinterpret_cast<UChar*>(out.data()));
  return out;
}

std::string CodePage::fromUnicode(std::u16string_view text, char defaultChar, bool* usedDefault) const {
  std::string out;
  bool substituted = false;
  if (!FImpl->converter) {
    out.reserve(text.size());
    for (char16_t c : text) {
      int b = -1;
      // Symbol: code units below 0x100 pass as bytes, and U+F020–U+F0FF lose 0xF000, e.g. U+F041
      // gives 0x41. Everything else becomes defaultChar.
      if (FNumber == kCodePageSymbol)
        b = c < 0x100 ? c : (c >= 0xF020 && c <= 0xF0FF ? c - 0xF000 : -1);
      else
        b = fromWindows1252(c);
      if (b < 0) {
        substituted = true;
        b = static_cast<unsigned char>(defaultChar);
      }
      out.push_back(static_cast<char>(b));
    }
  } else {
    UConverter* conv = FImpl->converter.get();
    ucnv_resetFromUnicode(conv);
    UErrorCode status = U_ZERO_ERROR;
    // Set on every call because one cached converter serves callers with different default
    // characters.
    ucnv_setSubstChars(conv, &defaultChar, 1, &status);
    status = U_ZERO_ERROR;
    // Room for the longest byte sequence of every input unit, plus a margin.
    out.resize(text.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(conv)) + 8);
    const UChar* source = reinterpret_cast<const UChar*>(text.data());
    char* target = out.data();
    ucnv_fromUnicode(conv, &target, out.data() + out.size(), &source, source + text.size(), nullptr, true, &status);
    if (U_FAILURE(status)) throw EConvertError("Cannot convert text to code page " + std::to_string(FNumber));
    out.resize(target - out.data());
    if (usedDefault) {
      // ICU does not report substitutions; a round trip tells whether every character survived.
      // Only asked for when the caller needs it, so the common path stays single-pass.
      substituted = toUnicode(out) != text;
    }
  }
  if (usedDefault) *usedDefault = substituted;
  return out;
}

int systemCodePage() noexcept { return gSystemCodePage.load(std::memory_order_relaxed); }

void setSystemCodePage(int codePage) {
  // Rejects kCodePageSystem, which would make the system code page resolve to itself.
  if (codePage == kCodePageSystem || !CodePage::isSupported(codePage))
    throw EConvertError("Unknown code page " + std::to_string(codePage));
  gSystemCodePage.store(codePage, std::memory_order_relaxed);
}

namespace {
// Resolves kCodePageSystem first, so a later setSystemCodePage selects a different cache entry.
// The reference stays valid for the thread's lifetime because the entry lives behind a unique_ptr.
const CodePage& cachedCodePage(int codePage) {
  if (codePage == kCodePageSystem) codePage = systemCodePage();
  thread_local std::unordered_map<int, std::unique_ptr<CodePage>> cache;
  auto& slot = cache[codePage];
  if (!slot) {
    try {
      slot = std::make_unique<CodePage>(codePage);
    } catch (...) {
      // Drops the empty slot, so an unknown code page throws again on the next call instead of
      // leaving a null entry.
      cache.erase(codePage);
      throw;
    }
  }
  return *slot;
}
}  // namespace

std::u16string codePageToUtf16(int codePage, std::string_view bytes) {
  if (codePage == kCodePageSystem) codePage = systemCodePage();
  // UTF-8 never goes through ICU.
  if (codePage == kCodePageUtf8) return utf8ToUtf16(bytes);
  return cachedCodePage(codePage).toUnicode(bytes);
}

std::string utf16ToCodePage(int codePage, std::u16string_view text, char defaultChar, bool* usedDefault) {
  if (codePage == kCodePageSystem) codePage = systemCodePage();
  if (codePage == kCodePageUtf8) {
    if (usedDefault) *usedDefault = false;
    return utf16ToUtf8(text);
  }
  return cachedCodePage(codePage).fromUnicode(text, defaultChar, usedDefault);
}

bool isLeadByte(int codePage, unsigned char byte) {
  if (codePage == kCodePageSystem) codePage = systemCodePage();
  // These cases answer false without creating a converter.
  if (codePage == kCodePageUtf8 || codePage == kCodePageWestern || byte < 0x80) return false;
  return cachedCodePage(codePage).isLeadByte(byte);
}

namespace {
struct CharsetCodePage {
  int charset;
  int codePage;
};
// Font character sets and the code pages that text in such a font uses.
constexpr CharsetCodePage kCharsets[] = {
    {0, 1252},   {2, kCodePageSymbol}, {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
    {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
    {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},
    {255, 850},
};
}  // namespace

// The first matching entry wins. Unknown character sets give 0, which callers treat as the system
// code page.
int codePageFromCharset(int charset) noexcept {
  for (const auto& e : kCharsets)
    if (e.charset == charset) return e.codePage;
  return 0;
}

// The first entry with that code page wins; 0 when there is none.
int charsetFromCodePage(int codePage) noexcept {
  for (const auto& e : kCharsets)
    if (e.codePage == codePage) return e.charset;
  return 0;
}

// Bytes 0x80–0x9F index the table at byte minus 0x80; all others map to the same value, e.g. 0x41
// gives U+0041.
char16_t windows1252ToUnicode(unsigned char byte) noexcept {
  return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t(byte);
}

}  // namespace folion::platform
