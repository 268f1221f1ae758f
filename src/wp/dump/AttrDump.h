#pragma once
// Attribute values by meaning: fonts by name, colours as rgb, strings as text, style bits by
// name, every other code by its name and number. Nothing here shows a cache, font or palette
// index, so two properties objects that hold the same formatting in other orders dump alike.

#include <cstdint>
#include <string>

namespace folion::wp {
class TVoRTFProps;
class TVoTextStyle;
struct TVoCharAttr;
}  // namespace folion::wp

namespace folion::wp::dump {

// "Name=value" of one code (1–179, or the number for codes without a name).
std::string codeValueText(int code, int value, const TVoRTFProps& props);

// "+Bold-Italic": the masked style bits, "+" on, "-" off.
std::string styleBitsText(std::uint32_t mask, std::uint32_t on);

// The defined codes of a character set in code order, blank-separated; "-" for the empty set.
std::string charSetText(const TVoCharAttr& set, const TVoRTFProps& props);

// The holder's own codes in code order, blank-separated; "" when it has none.
std::string holderAttrText(const TVoTextStyle& holder, const TVoRTFProps& props);

// The holder's tab stops: "720:left 4320:right:dots:#ff0000"; "" when it has none.
std::string holderTabsText(const TVoTextStyle& holder, const TVoRTFProps& props);

}  // namespace folion::wp::dump
