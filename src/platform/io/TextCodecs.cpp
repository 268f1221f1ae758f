/*
 * Encodes and decodes standard padded Base64 and hexadecimal. Both decoders skip space, tab, CR
 * and LF and return nullopt on malformed input instead of throwing.
 */
#include "platform/io/TextCodecs.h"

namespace folion::platform {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  // Reserves the exact encoded length of four characters per started group of three bytes; 4 bytes
  // give 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Consumes whole 3-byte groups; the form i + 2 < size avoids unsigned underflow on short input.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // Handles the 1- or 2-byte tail. One byte gives two characters plus "==", two bytes give three
  // plus "=". For example, "M" (0x4D) gives v = 0x4D0000 and encodes as "TQ==".
  const std::size_t rest = bytes.size() - i;
  if (rest) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  // Only the low bits + 8 bits of the accumulator are read, so the upper bits wrapping on long
  // input does no harm.
  unsigned accumulator = 0;
  int bits = 0;
  int padding = 0;
  std::size_t symbols = 0;
  for (char c : text) {
    if (isSpace(c)) continue;
    // Padding counts as a symbol so that the group-of-four check covers it.
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    const int v = base64Value(c);
    if (v < 0 || padding) return std::nullopt;  // data after padding is malformed
    accumulator = (accumulator << 6) | static_cast<unsigned>(v);
    bits += 6;
    ++symbols;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
    }
  }
  // Requires whole 4-symbol groups and at most two '='. Leftover bits are dropped: "TQ==" yields
  // 12 data bits, giving one byte 0x4D and discarding 4 bits.
  if (symbols % 4 != 0 || padding > 2) return std::nullopt;
  return out;
}

std::string hexEncode(std::string_view bytes, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::optional<std::string> hexDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2);
  // Holds the pending first digit of a byte, or -1 when none is pending.
  int high = -1;
  for (char c : text) {
    if (isSpace(c)) {
      if (high >= 0) return std::nullopt;  // a byte split by white space
      continue;
    }
    const int v = hexDigitValue(c);
    if (v < 0) return std::nullopt;
    if (high < 0) {
      high = v;
    } else {
      // Combines the two digits: "4f" gives (4 << 4) | 15 = 0x4F.
      out.push_back(static_cast<char>((high << 4) | v));
      high = -1;
    }
  }
  // An odd number of digits leaves a half byte and is rejected.
  if (high >= 0) return std::nullopt;
  return out;
}

}  // namespace folion::platform
