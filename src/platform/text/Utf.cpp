/*
 * Converts between UTF-8, UTF-16 and code points, and checks UTF-8 for well-formedness. decodeUtf8
 * reads one code point at a position and advances it. utf8ToUtf16 and isValidUtf8 both loop over
 * decodeUtf8, with utf8ToUtf16 taking single ASCII bytes directly. The two encoders turn any value
 * that is not a Unicode scalar value into U+FFFD. A malformed UTF-8 sequence decodes to one
 * U+FFFD, and decoding resumes at the byte that broke it.
 */
#include "platform/text/Utf.h"

namespace folion::platform {

void appendUtf8(std::string& out, char32_t cp) {
  // Values above U+10FFFF and surrogates are replaced before a length is chosen, so the output is
  // always one to four bytes of well-formed UTF-8.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // Example: U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // Example: U+1F600 minus 0x10000 is 0xF600, which becomes 0xD800+0x3D = D83D followed by
    // 0xDC00+0x200 = DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Callers must pass pos < s.size(), because the first byte is read without a bounds check.
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // Allowed ranges of the second byte follow the Unicode table of well-formed sequences; it
  // excludes overlong forms, surrogates and values above U+10FFFF at the earliest byte.
  int length;
  // The lo and hi bounds restrict only the second byte and are reset after it. E0 needs A0 or
  // more, which rules out overlong forms below U+0800. ED stops at 9F, which excludes surrogates.
  // F0 needs 90 or more, which rules out anything below U+10000. F4 stops at 8F, which keeps the
  // result at U+10FFFF or less.
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp;
  // C0 and C1 could only start overlong two-byte forms. They fall to the else branch along with
  // 80–BF and F5–FF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;  // stray continuation byte or a byte that never occurs in UTF-8
    return kReplacementChar;
  }
  std::size_t i = pos + 1;
  for (int k = 1; k < length; ++k, ++i) {
    // A truncated sequence leaves pos at the end of the input, so the whole tail yields a single
    // U+FFFD.
    if (i >= s.size()) {
      pos = i;
      return kReplacementChar;
    }
    const unsigned char b = byte(i);
    // Example: in "E2 28", 28 lies outside 80–BF. The call returns U+FFFD with pos on 28, so the
    // next call decodes it as '('.
    if (b < lo || b > hi) {
      pos = i;  // the offending byte is decoded afresh
      return kReplacementChar;
    }
    lo = 0x80;
    hi = 0xBF;
    // Example: for E2 82 AC, cp goes 2, then 0x82, then (0x82<<6)|0x2C = 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  return cp;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Every UTF-8 byte yields at most one UTF-16 unit, and a 4-byte sequence yields two, so this
  // reserve is enough for the whole output.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out.push_back(b);
      ++pos;
    } else {
      appendUtf16(out, decodeUtf8(utf8, pos));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
      appendUtf8(out, combineSurrogates(c, s[i + 1]));
      ++i;
    } else {
      appendUtf8(out, isSurrogate(c) ? char32_t(kReplacementChar) : char32_t(c));
    }
  }
  return out;
}

bool isValidUtf8(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    if (decodeUtf8(utf8, pos) == kReplacementChar) {
      // U+FFFD itself is valid when it was spelled out as EF BF BD.
      if (pos - start != 3 || utf8.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

std::u16string latin1ToUtf16(std::string_view latin1) {
  std::u16string out;
  out.reserve(latin1.size());
  // The unsigned cast maps bytes 80–FF to U+0080–U+00FF instead of sign-extending them.
  for (char c : latin1) out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::u16string asciiToUtf16(std::string_view ascii) {
  std::u16string out;
  out.reserve(ascii.size());
  for (char c : ascii) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Each byte above 7F becomes one U+FFFD, so the output length always equals the input length.
    out.push_back(b < 0x80 ? char16_t(b) : kReplacementChar);
  }
  return out;
}

}  // namespace folion::platform
