#pragma once
// UTF-8 ⇄ UTF-16 conversion with one policy for malformed input: every maximal ill-formed
// subsequence becomes U+FFFD and decoding resumes at the next byte that can start a sequence,
// so a broken sequence never swallows the character after it. Lone surrogates in UTF-16 are
// written as U+FFFD.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::platform {

inline constexpr char16_t kReplacementChar = 0xFFFD;

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Appends one code point (U+0000…U+10FFFF; surrogates and larger values become U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);
void appendUtf16(std::u16string& out, char32_t codePoint);

// Decodes one code point at `pos` and advances `pos`; malformed input yields U+FFFD.
char32_t decodeUtf8(std::string_view utf8, std::size_t& pos);

// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view utf8);

inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
inline char32_t combineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Plain ASCII and Latin-1 helpers for code that must not depend on the system code page.
std::u16string latin1ToUtf16(std::string_view latin1);
std::u16string asciiToUtf16(std::string_view ascii);

}  // namespace folion::platform
