/*
 * Keeps "name=value" lines in a vector. IndexOfName is the one lookup: it returns the first line
 * whose text before its first '=' matches the name without regard to case. Value and SetValue
 * build on that lookup, and index-based calls ignore indices outside the list.
 */
#include "wp/model/paragraphs/ParameterList.h"

#include "platform/text/CaseMapping.h"

namespace folion::wp {

std::u16string TVoParameterList::Get(std::int32_t i) const {
  return (i >= 0 && i < Count()) ? FLines[static_cast<std::size_t>(i)] : std::u16string();
}

std::int32_t TVoParameterList::Add(std::u16string_view line) {
  FLines.emplace_back(line);
  return Count() - 1;
}

void TVoParameterList::Delete(std::int32_t i) {
  if (i >= 0 && i < Count()) FLines.erase(FLines.begin() + i);
}

std::int32_t TVoParameterList::IndexOfName(std::u16string_view name) const {
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const std::u16string_view line = FLines[i];
    // Only the first '=' splits a line, so "Width=a=b" has the name "Width" and the value "a=b". A
    // line with no '=' never matches any name.
    const std::size_t eq = line.find(u'=');
    if (eq != std::u16string_view::npos && platform::equalsIgnoreCase(line.substr(0, eq), name))
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::u16string TVoParameterList::Value(std::u16string_view name) const {
  const std::int32_t i = IndexOfName(name);
  if (i < 0) return {};
  const std::u16string& line = FLines[static_cast<std::size_t>(i)];
  // A found line always holds an '=', because IndexOfName matches only such lines.
  return line.substr(line.find(u'=') + 1);
}

void TVoParameterList::SetValue(std::u16string_view name, std::u16string_view value) {
  const std::int32_t i = IndexOfName(name);
  // When the name is absent, i is −1 and Delete ignores it, so nothing changes.
  if (value.empty()) {
    Delete(i);
    return;
  }
  if (i >= 0) {
    // The line keeps the spelling of its name.
    std::u16string& line = FLines[static_cast<std::size_t>(i)];
    line.replace(line.find(u'=') + 1, std::u16string::npos, value);
    return;
  }
  // A new line keeps the name exactly as the caller spelled it.
  std::u16string line(name);
  line += u'=';
  line += value;
  FLines.push_back(std::move(line));
}

}  // namespace folion::wp
