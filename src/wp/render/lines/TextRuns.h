#pragma once
// Characters as they are drawn and measured: control characters as spaces, 8-bit Windows
// characters as Unicode, capitalisation applied; the widths of one run from the platform.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

// The character drawn for `c`: below 32 a space; in left-to-right text 0x80–0x9F through
// Windows-1252; capitalisation mode 1/2 upper case, 3 lower case.
char16_t VoDisplayChar(char16_t c, int capitalisation, bool rightToLeft);

// True when the run needs the platform's shaping (right-to-left or complex scripts).
bool VoNeedsShaping(std::u16string_view text);

// Per-character advances of `text` in the device's selected font: from partial extents, or
// from character placement with reordering where shaping is needed. Empty on failure.
void MeasureRunWidths(platform::gfx::Device& dc, std::u16string_view text, bool rightToLeft,
                      std::vector<std::int32_t>& widths);

}  // namespace folion::wp
