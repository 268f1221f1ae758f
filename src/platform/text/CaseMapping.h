#pragma once
// Locale-independent Unicode case mapping. The "simple" forms map one code point to one code
// point, so text keeps its length and positions stay valid (what the editor and search need);
// the "full" forms apply the special cases that change length (ß → SS).

#include <string>
#include <string_view>

namespace folion::platform {

char32_t toUpperChar(char32_t c) noexcept;
char32_t toLowerChar(char32_t c) noexcept;
char32_t foldCaseChar(char32_t c) noexcept;

// Simple mappings; surrogate pairs are mapped as one code point, lone surrogates stay.
std::u16string toUpper(std::u16string_view text);
std::u16string toLower(std::u16string_view text);
std::u16string foldCase(std::u16string_view text);
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b);

// Full mappings (may change the length).
std::u16string toUpperFull(std::u16string_view text);
std::u16string toLowerFull(std::u16string_view text);

// UTF-8 forms of the simple mappings.
std::string toUpperUtf8(std::string_view text);
std::string toLowerUtf8(std::string_view text);
bool equalsIgnoreCaseUtf8(std::string_view a, std::string_view b);

// ASCII-only forms for names, tags and keys whose case rules must not depend on Unicode data.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
bool asciiEqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;

}  // namespace folion::platform
