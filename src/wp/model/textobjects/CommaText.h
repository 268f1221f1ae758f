#pragma once
// The comma text of string lists: items separated by commas (and, outside quotes, blanks);
// an item with blanks, commas, quotes or control characters is written in double quotes with
// inner quotes doubled.

#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

std::u16string toCommaText(const std::vector<std::u16string>& items);
std::vector<std::u16string> fromCommaText(std::u16string_view text);

}  // namespace folion::wp
