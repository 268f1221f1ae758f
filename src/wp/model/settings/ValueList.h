#pragma once
// A list of name=value pairs with names compared without regard to case, readable and writable
// as one text ("a=1;b=2", or in CSS form "a:1;b:2").

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp {

class TVoValueList {
public:
  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  const std::u16string& Names(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).first; }
  const std::u16string& Values(int Index) const { return FItems.at(static_cast<std::size_t>(Index)).second; }
  // Index of the pair named ValueName, −1 when none.
  int IndexOfName(std::u16string_view ValueName) const;

  // Replaces the value of an existing pair, appends a new pair, or deletes the pair when Value
  // is empty.
  void AddValue(std::u16string_view ValueName, std::u16string_view Value);
  // The value, or Default when the name is not in the list.
  std::u16string GetValue(std::u16string_view ValueName, std::u16string_view Default = u"") const;
  bool RemoveValue(std::u16string_view ValueName);
  // Deletes every pair.
  void Empty() noexcept { FItems.clear(); }
  bool IsEmpty() const noexcept { return FItems.empty(); }
  // Adds every pair of Source with AddValue (its values win).
  void Merge(const TVoValueList& Source);
  std::u16string GetValueStr(std::u16string_view ValueName) const { return GetValue(ValueName); }
  void SetValueStr(std::u16string_view ValueName, std::u16string_view Value) { AddValue(ValueName, Value); }
  // True when the pair at Index is named WithName; its value goes to ValueStr.
  bool Matching(int Index, std::u16string_view WithName, std::u16string& ValueStr) const;

  // Pairs joined by ";" ("name=value;name=value"). Setting replaces the list; blanks around
  // names and values and pieces without a name are dropped.
  std::u16string SemiColonText() const { return joined(u'='); }
  void SetSemiColonText(std::u16string_view text) { split(text, u'='); }
  // The same with ":" inside the pairs.
  std::u16string CSSText() const { return joined(u':'); }
  void SetCSSText(std::u16string_view text) { split(text, u':'); }

  bool operator==(const TVoValueList&) const = default;

private:
  std::u16string joined(char16_t separator) const;
  void split(std::u16string_view text, char16_t separator);

  std::vector<std::pair<std::u16string, std::u16string>> FItems;
};

}  // namespace folion::wp
