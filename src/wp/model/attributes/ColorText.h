#pragma once
// Colour text: how colours appear in attribute strings, style sheets and HTML/CSS. Values are
// 0x00BBGGRR; voUndefinedColor means "no colour". Not for CSS "#RRGGBBAA": eight digits after
// "#" read as a skipped pair and blue, green, red here.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

// Reads a colour text; voUndefinedColor when it cannot be read.
std::uint32_t ColorTextToColor(std::string_view text);
// Writes a colour: a platform colour name where one exists ("clRed"), "transparent" for the
// undefined colour (so that it reads back as undefined), else "$" and eight hex digits.
std::string ColorToColorText(std::uint32_t color);

}  // namespace folion::wp
