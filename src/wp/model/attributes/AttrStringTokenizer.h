#pragma once
// The "key:value;" form shared by the attribute string, page settings, the style-sheet text and
// object attribute strings. A value in single quotes ends at a quote that is followed by ";" or
// by the end of the text, so quotes inside a value survive unless they are followed by ";".
// Works on bytes: values may contain NUL.

#include <optional>
#include <string_view>

namespace folion::wp {

struct TVoAttrStringEntry {
  std::string_view Key;
  std::string_view Value;  // without the quotes
  bool Quoted = false;
};

class TVoAttrStringTokenizer {
public:
  explicit TVoAttrStringTokenizer(std::string_view text) : FText(text) {}
  // The next well-formed entry; entries without ":" are skipped. nullopt at the end.
  std::optional<TVoAttrStringEntry> Next();

private:
  std::string_view FText;
  std::size_t FPos = 0;
};

}  // namespace folion::wp
