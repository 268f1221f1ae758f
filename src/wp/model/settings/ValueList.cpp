/*
 * Stores name/value pairs in insertion order in one vector, with names unique regardless of case
 * because every insert goes through AddValue, which first looks the name up with IndexOfName. The
 * text forms are written by joined and read by split, which clears the list and re-adds each piece
 * through AddValue.
 */
#include "wp/model/settings/ValueList.h"

#include "platform/text/CaseMapping.h"

namespace folion::wp {

namespace {

std::u16string_view trimmed(std::u16string_view s) {
  // Only space, tab, CR and LF count as blanks; other white space stays.
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

int TVoValueList::IndexOfName(std::u16string_view ValueName) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (platform::equalsIgnoreCase(FItems[i].first, ValueName)) return static_cast<int>(i);
  return -1;
}

void TVoValueList::AddValue(std::u16string_view ValueName, std::u16string_view Value) {
  const int i = IndexOfName(ValueName);
  if (Value.empty()) {
    // Empty values are never stored: an empty value removes the pair, or does nothing when the
    // name is absent.
    if (i >= 0) FItems.erase(FItems.begin() + i);
  } else if (i >= 0) {
    // The stored name keeps its first spelling: adding "color" to a list holding "Color" changes
    // only the value.
    FItems[static_cast<std::size_t>(i)].second = Value;
  } else if (!ValueName.empty()) {
    FItems.emplace_back(ValueName, Value);
  }
}

std::u16string TVoValueList::GetValue(std::u16string_view ValueName, std::u16string_view Default) const {
  const int i = IndexOfName(ValueName);
  return std::u16string(i >= 0 ? std::u16string_view(FItems[static_cast<std::size_t>(i)].second) : Default);
}

bool TVoValueList::RemoveValue(std::u16string_view ValueName) {
  const int i = IndexOfName(ValueName);
  if (i < 0) return false;
  FItems.erase(FItems.begin() + i);
  return true;
}

void TVoValueList::Merge(const TVoValueList& Source) {
  // Merging into itself returns at once; otherwise each Source pair replaces a same-named value in
  // place or is appended in Source's order.
  if (&Source == this) return;
  for (const auto& [name, value] : Source.FItems) AddValue(name, value);
}

bool TVoValueList::Matching(int Index, std::u16string_view WithName, std::u16string& ValueStr) const {
  // An index out of range gives false, where Names and Values would throw; ValueStr is written
  // only on a match.
  if (Index < 0 || Index >= Count()) return false;
  const auto& item = FItems[static_cast<std::size_t>(Index)];
  if (!platform::equalsIgnoreCase(item.first, WithName)) return false;
  ValueStr = item.second;
  return true;
}

std::u16string TVoValueList::joined(char16_t separator) const {
  std::u16string out;
  for (const auto& [name, value] : FItems) {
    // Names and values go out as they stand, nothing quoted: a → 1, b → 2 gives "a=1;b=2".
    if (!out.empty()) out += u';';
    out += name;
    out += separator;
    out += value;
  }
  return out;
}

void TVoValueList::split(std::u16string_view text, char16_t separator) {
  FItems.clear();
  while (!text.empty()) {
    const std::size_t end = text.find(u';');
    const std::u16string_view piece = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    const std::size_t sep = piece.find(separator);
    // Pieces without the separator are skipped. Only the first separator splits, so "a=b=c" gives
    // name a with value "b=c", and a repeated name keeps the later value.
    if (sep == std::u16string_view::npos) continue;
    AddValue(trimmed(piece.substr(0, sep)), trimmed(piece.substr(sep + 1)));
  }
}

}  // namespace folion::wp
