#pragma once
// Base64 (RFC 4648, standard alphabet, padded) and hexadecimal codecs.

#include <optional>
#include <string>
#include <string_view>

namespace folion::platform {

std::string base64Encode(std::string_view bytes);
// Skips white space; nullopt on any other character outside the alphabet or bad padding.
std::optional<std::string> base64Decode(std::string_view text);

// Two digits per byte, lower-case unless `upperCase`.
std::string hexEncode(std::string_view bytes, bool upperCase = false);
// Strict: even number of hexadecimal digits, white space allowed between bytes.
std::optional<std::string> hexDecode(std::string_view text);

// Value of a hexadecimal digit, or −1.
inline int hexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace folion::platform
