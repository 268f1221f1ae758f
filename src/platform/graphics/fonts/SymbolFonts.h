#pragma once
// Symbol fonts of the original platform (Symbol, Wingdings, Wingdings 2, Wingdings 3, Webdings)
// are not installed here. Documents address their glyphs by 8-bit codes (0x20–0xFF, or the same
// codes at U+F020–U+F0FF as the fonts' symbol cmaps list them); these tables map the codes to
// the Unicode characters the glyphs show, so that the text can be measured and painted in an
// ordinary font that has them.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::platform::gfx {

// LogicalFont::charset of a symbol font.
inline constexpr std::uint8_t kSymbolCharset = 2;

// The face asked for when an emoji or symbol field names it; it is used as it is (through the
// ordinary substitution) and mapped to no table.
inline constexpr std::string_view kEmojiFontName = "Segoe UI Emoji";

enum class SymbolFontKind { none, symbol, wingdings, wingdings2, wingdings3, webdings };

// By face name, case-insensitively ("Wingdings", "WINGDINGS 2", "Symbol"…).
SymbolFontKind symbolFontKind(std::string_view faceName) noexcept;

// The Unicode character for code `code` of a symbol font. Codes at U+F020–U+F0FF count as
// 0x20–0xFF. Codes the table does not know come back unchanged; for `none` every code does.
char32_t symbolToUnicode(SymbolFontKind kind, char32_t code) noexcept;

// Maps a whole UTF-16 text (what the document stores for a run in that font).
std::u16string mapSymbolText(SymbolFontKind kind, std::u16string_view text);

// Characters that few installed fonts have, replaced by a look-alike that common fonts have
// (U+2BB0 ⮰ → U+21B2 ↲, U+1F5F9 🗹 → U+2611 ☑ …); 0 when there is none. Used only when no
// installed face has the character itself.
char32_t lookAlikeFor(char32_t codePoint) noexcept;

}  // namespace folion::platform::gfx
