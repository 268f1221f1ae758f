#pragma once
// Splits RTF bytes held in memory into tokens: braces, control words with their numeric
// parameter, control symbols, "\'hh" bytes and runs of plain text. Parsed in place; every read
// is bounded by the input, numbers saturate, words are cut at 60 letters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace folion::wp {

class TVoRTFTokenizer {
public:
  static constexpr std::size_t kMaxWordLength = 60;  // longer words are read whole, known by 60 letters

  enum class Kind : std::uint8_t { End, GroupOpen, GroupClose, Word, Symbol, HexByte, Text };

  struct Token {
    Kind kind = Kind::End;
    std::string_view word;  // Word: lower-case name (valid until the next call)
    bool hasParam = false;
    std::int32_t param = 0;  // saturated to the 32-bit range
    char symbol = 0;         // Symbol: the character after "\"
    std::uint8_t byte = 0;   // HexByte
    std::string_view text;   // Text: bytes of the input
  };

  explicit TVoRTFTokenizer(std::string_view data) noexcept : FData(data) {}

  // Lead-byte table of the double-byte code page in force, nullptr for single-byte text. A lead
  // byte in plain text takes the next byte with it, even when that is "\", "{" or "}".
  void setLeadBytes(const std::array<bool, 256>* leadBytes) noexcept { FLeadBytes = leadBytes; }
  // Stop at the first 0 byte (clipboard data) instead of ignoring it.
  void setStopAtNul(bool stop) noexcept { FStopAtNul = stop; }

  std::size_t position() const noexcept { return FPos; }
  std::size_t size() const noexcept { return FData.size(); }
  bool atEnd() const noexcept { return FPos >= FData.size(); }

  void next(Token& t);

  // Up to n raw bytes (all the rest for n < 0), never more than the input holds.
  // `truncated` is set when fewer than n bytes were left.
  std::string_view takeBinary(std::int64_t n, bool& truncated) noexcept;

  // Skips the rest of the current group including its closing "}", tracking nested braces,
  // escaped braces and "\bin" data without dispatching anything. False when the input ended.
  bool skipGroup() noexcept;

  // Skips the replacement of a "\u" character: n units, each a text byte, a "\'hh" or one
  // control word or symbol; stops before a brace.
  void skipReplacement(int n) noexcept;

  // Skips blanks and line ends (after "\*").
  void skipBlanks() noexcept {
    while (FPos < FData.size() && (FData[FPos] == ' ' || FData[FPos] == '\r' || FData[FPos] == '\n')) ++FPos;
  }
  // True when the next byte is "\" followed by a letter.
  bool nextIsWord() const noexcept {
    return FPos + 1 < FData.size() && FData[FPos] == '\\' && isLetter(FData[FPos + 1]);
  }

  // Hex data of a picture or binary destination: appends the bytes of hex digit pairs to `out`
  // up to the next "\", "{" or "}", skipping anything that is not a hex digit. A pending high
  // nibble is kept in `nibble` (−1 when none) across calls.
  template <class ByteSink>
  void readHex(ByteSink& out, int& nibble) noexcept {
    const std::size_t n = FData.size();
    while (FPos < n) {
      const unsigned char c = static_cast<unsigned char>(FData[FPos]);
      if (c == '\\' || c == '{' || c == '}') return;
      ++FPos;
      const int v = kHexValue[c];
      if (v < 0) continue;
      if (nibble < 0) {
        nibble = v;
      } else {
        out.push_back(static_cast<std::uint8_t>((nibble << 4) | v));
        nibble = -1;
      }
    }
  }

private:
  static constexpr bool isLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }
  static constexpr std::array<std::int8_t, 256> kHexValue = [] {
    std::array<std::int8_t, 256> a{};
    for (auto& v : a) v = -1;
    for (int i = 0; i < 10; ++i) a[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
      a[static_cast<std::size_t>('a' + i)] = static_cast<std::int8_t>(10 + i);
      a[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(10 + i);
    }
    return a;
  }();

  void readWord(Token& t) noexcept;
  // Reads an optional signed parameter at FPos; saturates.
  bool readParam(std::int32_t& value) noexcept;

  std::string_view FData;
  std::size_t FPos = 0;
  const std::array<bool, 256>* FLeadBytes = nullptr;
  bool FStopAtNul = false;
  std::array<char, kMaxWordLength + 1> FWord{};
};

}  // namespace folion::wp
