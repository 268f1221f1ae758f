/*
 * Tokenizes in place over a string_view, with FPos as the only cursor. next dispatches on the byte
 * at FPos and hands control words to readWord, which reads their number through readParam.
 * skipGroup and skipReplacement move the same cursor without producing tokens, and neither reads
 * "\bin" data as RTF. Word tokens point into the FWord buffer, so each one holds only until the
 * next word is read.
 */
#include "wp/rtf/RtfTokenizer.h"

namespace folion::wp {

bool TVoRTFTokenizer::readParam(std::int32_t& value) noexcept {
  const std::size_t n = FData.size();
  bool negative = false;
  // A "-" counts only when a digit follows; otherwise it stays in the input and no parameter is
  // read.
  if (FPos < n && FData[FPos] == '-' && FPos + 1 < n && isDigit(FData[FPos + 1])) {
    negative = true;
    ++FPos;
  }
  if (FPos >= n || !isDigit(FData[FPos])) return false;
  // 64-bit accumulation that stops growing at the 32-bit bound; every digit is consumed.
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t v = 0;
  while (FPos < n && isDigit(FData[FPos])) {
    // Once v passes the 32-bit maximum it stops changing, so no digit count can overflow:
    // "99999999999" gives 2147483647 and "-99999999999" gives -2147483647.
    if (v <= kMax) v = v * 10 + (FData[FPos] - '0');
    ++FPos;
  }
  if (v > kMax) v = kMax;
  value = static_cast<std::int32_t>(negative ? -v : v);
  return true;
}

void TVoRTFTokenizer::readWord(Token& t) noexcept {
  const std::size_t n = FData.size();
  std::size_t len = 0;
  while (FPos < n && isLetter(FData[FPos])) {
    // OR-ing with 0x20 lower-cases an ASCII letter; letters past the 60th are consumed but not
    // stored.
    if (len < kMaxWordLength) FWord[len++] = static_cast<char>(FData[FPos] | 0x20);
    ++FPos;
  }
  t.kind = Kind::Word;
  t.word = std::string_view(FWord.data(), len);
  t.hasParam = readParam(t.param);
  if (!t.hasParam) t.param = 0;
  // The delimiter: a blank or control character is part of the word.
  if (FPos < n && static_cast<unsigned char>(FData[FPos]) <= 32) {
    // With stop-at-NUL on, a 0 byte is left in place so that next sees it and ends the input.
    if (!(FStopAtNul && FData[FPos] == 0)) ++FPos;
  }
}

void TVoRTFTokenizer::next(Token& t) {
  const std::size_t n = FData.size();
  t.hasParam = false;
  while (FPos < n) {
    const unsigned char c = static_cast<unsigned char>(FData[FPos]);
    switch (c) {
      case '{':
        ++FPos;
        t.kind = Kind::GroupOpen;
        return;
      case '}':
        ++FPos;
        t.kind = Kind::GroupClose;
        return;
      case '\\': {
        ++FPos;
        if (FPos >= n) {
          t.kind = Kind::End;
          return;
        }
        const char s = FData[FPos];
        if (isLetter(s)) {
          readWord(t);
          return;
        }
        ++FPos;
        if (s == '\'') {
          // Both bytes must be hex digits; otherwise "\'" is returned as a plain symbol and the
          // bytes after it are read as text.
          if (FPos + 1 < n && kHexValue[static_cast<unsigned char>(FData[FPos])] >= 0 &&
              kHexValue[static_cast<unsigned char>(FData[FPos + 1])] >= 0) {
            t.kind = Kind::HexByte;
            t.byte = static_cast<std::uint8_t>((kHexValue[static_cast<unsigned char>(FData[FPos])] << 4) |
                                               kHexValue[static_cast<unsigned char>(FData[FPos + 1])]);
            FPos += 2;
            return;
          }
          t.kind = Kind::Symbol;
          t.symbol = '\'';
          return;
        }
        // A backslash before CR or CR LF is returned as a "\n" symbol and takes both bytes.
        if (s == '\r') {
          if (FPos < n && FData[FPos] == '\n') ++FPos;
          t.kind = Kind::Symbol;
          t.symbol = '\n';
          return;
        }
        t.kind = Kind::Symbol;
        t.symbol = s;
        return;
      }
      default:
        break;
    }
    // Tab is text; a 0 byte ends the input only when stop-at-NUL is set.
    if (c < 32 && c != '\t') {
      if (c == 0 && FStopAtNul) {
        FPos = n;
        break;
      }
      ++FPos;  // line ends and other control characters carry nothing
      continue;
    }
    const std::size_t start = FPos;
    if (FLeadBytes) {
      while (FPos < n) {
        const unsigned char b = static_cast<unsigned char>(FData[FPos]);
        if (b == '\\' || b == '{' || b == '}' || (b < 32 && b != '\t')) break;
        // The pair is taken only when a second byte exists, so a lead byte at the very end is read
        // alone.
        if ((*FLeadBytes)[b] && FPos + 1 < n) {
          FPos += 2;
          continue;
        }
        ++FPos;
      }
    } else {
      while (FPos < n) {
        const unsigned char b = static_cast<unsigned char>(FData[FPos]);
        if (b == '\\' || b == '{' || b == '}' || (b < 32 && b != '\t')) break;
        ++FPos;
      }
    }
    t.kind = Kind::Text;
    t.text = FData.substr(start, FPos - start);
    return;
  }
  t.kind = Kind::End;
}

std::string_view TVoRTFTokenizer::takeBinary(std::int64_t n, bool& truncated) noexcept {
  // A negative n or one larger than what is left takes all remaining bytes; only the larger case
  // sets truncated.
  const std::size_t left = FData.size() - FPos;
  std::size_t take = left;
  truncated = false;
  if (n >= 0) {
    if (static_cast<std::uint64_t>(n) > left) {
      truncated = true;
    } else {
      take = static_cast<std::size_t>(n);
    }
  }
  std::string_view r = FData.substr(FPos, take);
  FPos += take;
  return r;
}

bool TVoRTFTokenizer::skipGroup() noexcept {
  const std::size_t n = FData.size();
  std::size_t depth = 1;
  while (FPos < n) {
    // depth starts at 1 for the group already open, so the "}" that returns true is the one
    // closing it.
    const char c = FData[FPos++];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return true;
    } else if (c == '\\') {
      if (FPos >= n) break;
      const char s = FData[FPos];
      if (!isLetter(s)) {
        ++FPos;  // "\{", "\}", "\\" and other symbols
        continue;
      }
      // Only "\bin" needs a look: its data may hold any byte.
      const std::size_t wordStart = FPos;
      while (FPos < n && isLetter(FData[FPos])) ++FPos;
      const bool isBin = FPos - wordStart == 3 && FData.compare(wordStart, 3, "bin") == 0;
      std::int32_t value = 0;
      const bool has = readParam(value);
      // A single space after the word is its delimiter and is consumed, so "\bin" data starts
      // after it.
      if (FPos < n && FData[FPos] == ' ') ++FPos;
      // The parameter is the byte count, which takeBinary clamps to the input.
      if (isBin && has) {
        bool truncated = false;
        (void)takeBinary(value, truncated);
      }
    }
  }
  return false;
}

void TVoRTFTokenizer::skipReplacement(int count) noexcept {
  const std::size_t n = FData.size();
  while (count > 0 && FPos < n) {
    const char c = FData[FPos];
    if (c == '{' || c == '}') return;
    // Line ends do not count as replacement units.
    if (c == '\r' || c == '\n') {
      ++FPos;
      continue;
    }
    if (c == '\\') {
      Token t;
      std::size_t save = FPos;
      // next consumes a whole control word, symbol or "\'hh" as one unit.
      next(t);
      if (t.kind == Kind::Word && t.word == "bin") {
        FPos = save;  // never swallow binary data as a replacement
        return;
      }
    } else {
      ++FPos;
    }
    --count;
  }
}

}  // namespace folion::wp
