/*
 * Splits an attribute string into key/value entries, one per Next call, keeping the read position
 * in FPos between calls. The returned views point into the text given to the constructor.
 */
#include "wp/model/attributes/AttrStringTokenizer.h"

namespace folion::wp {
namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<TVoAttrStringEntry> TVoAttrStringTokenizer::Next() {
  const std::size_t n = FText.size();
  while (FPos < n) {
    while (FPos < n && (isBlank(FText[FPos]) || FText[FPos] == ';')) ++FPos;
    if (FPos >= n) break;
    std::size_t keyEnd = FPos;
    while (keyEnd < n && FText[keyEnd] != ':' && FText[keyEnd] != ';') ++keyEnd;
    // A key that reaches ';' or the end without a ':' is skipped, e.g. "abc;" yields nothing.
    if (keyEnd >= n || FText[keyEnd] == ';') {  // no ":" — malformed, skip it
      FPos = keyEnd;
      continue;
    }
    TVoAttrStringEntry e;
    e.Key = trim(FText.substr(FPos, keyEnd - FPos));
    std::size_t v = keyEnd + 1;
    while (v < n && isBlank(FText[v])) ++v;
    if (v < n && FText[v] == '\'') {
      std::size_t start = v + 1;
      std::size_t end = start;
      while (true) {
        // A quote ends the value only if blanks and then ';' or the end follow it; e.g. in
        // Name:'a'b'; the value is a'b.
        end = FText.find('\'', end);
        if (end == std::string_view::npos) {
          end = n;  // unterminated: take the rest
          FPos = n;
          break;
        }
        std::size_t after = end + 1;
        while (after < n && isBlank(FText[after])) ++after;
        if (after >= n || FText[after] == ';') {
          FPos = after;
          break;
        }
        ++end;
      }
      e.Value = FText.substr(start, end - start);
      e.Quoted = true;
    } else {
      std::size_t end = FText.find(';', v);
      if (end == std::string_view::npos) end = n;
      e.Value = trim(FText.substr(v, end - v));
      FPos = end;
    }
    // An entry with an empty key, as in ":x;", is skipped and scanning goes on.
    if (!e.Key.empty()) return e;
  }
  return std::nullopt;
}

}  // namespace folion::wp
