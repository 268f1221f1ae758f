/*
 * Converts string lists to and from comma text. toCommaText quotes only the items that need it;
 * fromCommaText reads quoted and bare items, treating blanks outside quotes as separators.
 */
#include "wp/model/textobjects/CommaText.h"

namespace folion::wp {

std::u16string toCommaText(const std::vector<std::u16string>& items) {
  std::u16string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += u',';
    const std::u16string& s = items[i];
    // An empty item is quoted ("") so it is still present when read back.
    bool quote = s.empty();
    for (char16_t c : s)
      if (c <= u' ' || c == u',' || c == u'"') quote = true;
    if (!quote) {
      out += s;
      continue;
    }
    out += u'"';
    for (char16_t c : s) {
      // Inner quotes are doubled: a"b is written as "a""b".
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  return out;
}

std::vector<std::u16string> fromCommaText(std::u16string_view text) {
  std::vector<std::u16string> items;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipBlanks = [&] {
    while (i < n && text[i] <= u' ') ++i;
  };
  skipBlanks();
  while (i < n) {
    std::u16string item;
    // A quoted item ends at a single quote; without one it takes the rest of the text.
    if (text[i] == u'"') {
      ++i;
      while (i < n) {
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < n && text[i] > u' ' && text[i] != u',') item += text[i++];
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (i < n && text[i] == u',') {
      ++i;
      skipBlanks();
      // A trailing comma adds an empty item: "a," gives ["a",""]. "a,,b" gives ["a","","b"],
      // because the bare-item loop reads nothing at the second comma.
      if (i >= n) items.emplace_back();
    }
  }
  return items;
}

}  // namespace folion::wp
