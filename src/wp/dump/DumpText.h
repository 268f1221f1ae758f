#pragma once
// Text as the dump shows it: one line, double-quoted, UTF-8, with every character that would not
// be visible (controls, object placeholders, format marks, private-use symbols, lone surrogates)
// written as an escape, so that a golden file shows exactly which code units a paragraph holds.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp::dump {

// `"…"` with `\"`, `\\`, `\t`, `\n`, `\r`, `\xNN` for the other code units below 0x20 and
// 0x7F–0x9F, and `\u{XXXX}` for invisible, private-use and unpaired surrogate code units.
std::string quotedText(std::u16string_view text);
std::string quotedText8(std::string_view utf8);

// "#rrggbb" of a 0x00BBGGRR colour; "undefined" for the "no colour given" value.
std::string rgbText(std::uint32_t colour);

// "0x" and lower-case hex digits.
std::string hexText(std::uint32_t value);

// FNV-1a over bytes: a short fingerprint of embedded data for golden files.
std::uint32_t fingerprint(std::string_view bytes) noexcept;

}  // namespace folion::wp::dump
