/*
 * Provides case mapping built on ICU's per-code-point and string functions. The simple forms walk
 * UTF-16 and replace a code point only when the result needs the same number of code units, so
 * output length always equals input length. The full forms hand the whole string to ICU in the
 * root locale and may change length. The UTF-8 forms convert to UTF-16 and back, and the ASCII
 * forms touch only A–Z and a–z.
 */
#include "platform/text/CaseMapping.h"

#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace folion::platform {

char32_t toUpperChar(char32_t c) noexcept { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }
char32_t toLowerChar(char32_t c) noexcept { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
char32_t foldCaseChar(char32_t c) noexcept {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

namespace {

// A BMP unit whose mapping would need two units is kept unchanged, so each input unit yields
// exactly one output unit.
template <typename Map>
std::u16string mapSimple(std::u16string_view text, Map map) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      const char32_t mapped = map(combineSurrogates(c, text[i + 1]));
      // A supplementary character always maps to a supplementary one, so the length holds.
      appendUtf16(out, mapped >= 0x10000 ? mapped : combineSurrogates(c, text[i + 1]));
      ++i;
    } else if (isSurrogate(c)) {
      out.push_back(c);
    } else {
      const char32_t mapped = map(c);
      out.push_back(mapped < 0x10000 ? static_cast<char16_t>(mapped) : c);
    }
  }
  return out;
}

using FullMapFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// The first buffer is a guess. On overflow ICU reports the exact length needed, so the second
// attempt fits. Any other failure, or a second overflow, throws EConvertError.
std::u16string mapFull(std::u16string_view text, FullMapFn fn) {
  std::u16string out(text.size() + 16, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale ("") keeps the mapping independent of the process locale.
    const int32_t length = fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), "",
                              &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length), u'\0');
      continue;
    }
    if (U_FAILURE(status)) break;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  throw EConvertError("Case mapping failed");
}

}  // namespace

std::u16string toUpper(std::u16string_view text) { return mapSimple(text, toUpperChar); }
std::u16string toLower(std::u16string_view text) { return mapSimple(text, toLowerChar); }
std::u16string foldCase(std::u16string_view text) { return mapSimple(text, foldCaseChar); }

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // Comparing lengths first is valid because foldCase never changes length.
  return a.size() == b.size() && foldCase(a) == foldCase(b);
}

std::u16string toUpperFull(std::u16string_view text) { return mapFull(text, u_strToUpper); }
std::u16string toLowerFull(std::u16string_view text) { return mapFull(text, u_strToLower); }

std::string toUpperUtf8(std::string_view text) { return utf16ToUtf8(toUpper(utf8ToUtf16(text))); }
std::string toLowerUtf8(std::string_view text) { return utf16ToUtf8(toLower(utf8ToUtf16(text))); }
bool equalsIgnoreCaseUtf8(std::string_view a, std::string_view b) {
  return equalsIgnoreCase(utf8ToUtf16(a), utf8ToUtf16(b));
}

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Bytes outside A–Z, UTF-8 sequences included, must match exactly.
bool asciiEqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace folion::platform
