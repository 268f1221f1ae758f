// platform/text/Utf against ICU's converters on the same bytes: edge cases and seeded random
// input through both, compared.
//
// The policy compared under: each maximal subpart of an ill-formed UTF-8 sequence becomes one
// U+FFFD and decoding resumes at the byte that ended it; a lone surrogate in UTF-16 becomes
// U+FFFD. ICU's u_strFromUTF8WithSub, u_strToUTF8WithSub and its UTF-8 converter follow the same
// policy when asked to substitute U+FFFD, so outputs must be identical; validity must agree with
// u_strFromUTF8 without substitution. The only deliberate difference: Utf never fails, where
// ICU's plain functions refuse ill-formed input — the test asks ICU for substitution instead.

#include "platform/text/Utf.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace folion::platform;

namespace {

std::u16string icuFromUtf8(std::string_view in) {
  std::u16string out(in.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, in.data(),
                       static_cast<int32_t>(in.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string icuToUtf8(std::u16string_view in) {
  std::string out(in.size() * 3 + 1, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, reinterpret_cast<const UChar*>(in.data()),
                     static_cast<int32_t>(in.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// The UTF-8 converter with its default substitution (U+FFFD to Unicode): a second oracle,
// the one streams and code-page conversion use.
std::u16string icuConverterFromUtf8(std::string_view in) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> cnv(ucnv_open("UTF-8", &status), &ucnv_close);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  std::u16string out(in.size() + 1, u'\0');
  const int32_t length = ucnv_toUChars(cnv.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                       in.data(), static_cast<int32_t>(in.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool icuValidUtf8(std::string_view in) {
  std::vector<UChar> out(in.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, in.data(), static_cast<int32_t>(in.size()),
                &status);
  return U_SUCCESS(status);
}

std::string hex(std::string_view bytes) {
  std::string s;
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
    s += ' ';
  }
  return s;
}

std::string hex16(std::u16string_view units) {
  std::string s;
  for (char16_t u : units) s += std::to_string(static_cast<unsigned>(u)) + ' ';
  return s;
}

void expectSameAsIcu(std::string_view bytes) {
  const std::u16string ours = utf8ToUtf16(bytes);
  EXPECT_EQ(ours, icuFromUtf8(bytes)) << hex(bytes);
  EXPECT_EQ(ours, icuConverterFromUtf8(bytes)) << hex(bytes);
  EXPECT_EQ(isValidUtf8(bytes), icuValidUtf8(bytes)) << hex(bytes);
}

void expectSameAsIcu(std::u16string_view units) { EXPECT_EQ(utf16ToUtf8(units), icuToUtf8(units)) << hex16(units); }

// The sequences whose handling differs between decoders: every boundary of the well-formed
// table, overlongs, surrogates encoded in UTF-8, values above U+10FFFF, truncation at the end
// and before ASCII and before another lead byte.
TEST(UtfDifferential, EdgeCasesOfUtf8DecodeAsIcuDoes) {
  const std::string cases[] = {
      "",
      "\x7F",
      "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF",
      "\xEF\xBF\xBD",                                      // U+FFFD spelled out is well-formed
      "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF",  // overlong
      "\xED\xA0\x80", "\xED\xBF\xBF", "\xED\xA0\x80\xED\xB0\x80",                                    // surrogates
      "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF", "\xF8\x88\x80\x80\x80",              // > U+10FFFF
      "\xFC\x84\x80\x80\x80\x80", "\xFE", "\xFF",
      "\xC2", "\xE0\xA0", "\xF0\x90\x80", "\xF4\x8F\xBF",  // truncated at the end
      "\xC2" "a", "\xE0\xA0" "a", "\xF0\x90\x80" "a",       // truncated before ASCII
      "\xE0\xA0\xC2\x80", "\xF0\x90\xF0\x90\x80\x80",       // truncated before a lead byte
      "\x80", "\xBF", "\x80\x80\x80\x80",                  // stray continuation bytes
      "\xED\x9F\xBF", "\xEE\x80\x80",                      // just outside the surrogate block
  };
  for (const std::string& c : cases) expectSameAsIcu(c);
}

TEST(UtfDifferential, LoneSurrogatesInUtf16EncodeAsIcuDoes) {
  const std::u16string cases[] = {
      u"", std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDFFF)),
      std::u16string{char16_t(0xDC00), char16_t(0xD800)},                     // reversed pair
      std::u16string{char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)},   // high, then a pair
      std::u16string{u'a', char16_t(0xDBFF)},                                  // high at the end
      std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)},                      // U+10FFFF
      u"\u007F\u0080\u07FF\u0800\uFFFF",
  };
  for (const std::u16string& c : cases) expectSameAsIcu(c);
}

// Bytes drawn mostly from the ones that matter to a decoder (lead bytes at every boundary,
// continuation bytes at both ends, bytes that never occur), mixed with whole well-formed
// characters; the seed is fixed so that a failure repeats.
TEST(UtfDifferential, RandomUtf8DecodesAsIcuDoes) {
  std::mt19937 random(20240611);
  const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                       0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5,
                                       0xF7, 0xF8, 0xFB, 0xFC, 0xFE, 0xFF};
  std::uniform_int_distribution<int> length(0, 12), kind(0, 3), pick(0, sizeof interesting - 1), any(0, 255);
  std::uniform_int_distribution<char32_t> codePoint(0, 0x10FFFF);
  for (int n = 0; n < 20000; ++n) {
    std::string bytes;
    for (int i = length(random); i > 0; --i) {
      switch (kind(random)) {
        case 0: bytes += static_cast<char>(interesting[pick(random)]); break;
        case 1: bytes += static_cast<char>(any(random)); break;
        default: appendUtf8(bytes, codePoint(random)); break;  // surrogates come out as U+FFFD
      }
    }
    expectSameAsIcu(bytes);
    if (HasFailure()) return;  // one reported input is enough to chase
  }
}

TEST(UtfDifferential, RandomUtf16EncodesAsIcuDoes) {
  std::mt19937 random(611);
  std::uniform_int_distribution<int> length(0, 10), kind(0, 2);
  std::uniform_int_distribution<unsigned> surrogate(0xD800, 0xDFFF), unit(0, 0xFFFF);
  for (int n = 0; n < 20000; ++n) {
    std::u16string units;
    for (int i = length(random); i > 0; --i) {
      units += static_cast<char16_t>(kind(random) == 0 ? surrogate(random) : unit(random));
    }
    expectSameAsIcu(units);
    if (HasFailure()) return;
  }
}

}  // namespace
