#pragma once
// TVoParameterList: a small list of "name=value" lines, the custom parameters a paragraph keeps
// for hosts and reporting features. Names compare without regard to case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoParameterList {
public:
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(FLines.size()); }
  // Line i; empty out of range.
  std::u16string Get(std::int32_t i) const;
  std::int32_t Add(std::u16string_view line);
  void Delete(std::int32_t i);
  void Clear() noexcept { FLines.clear(); }
  // −1 when no line has the name.
  std::int32_t IndexOfName(std::u16string_view name) const;
  std::u16string Value(std::u16string_view name) const;
  // Replaces the line of the name, or adds one; an empty value removes the line.
  void SetValue(std::u16string_view name, std::u16string_view value);
  const std::vector<std::u16string>& Lines() const noexcept { return FLines; }
  friend bool operator==(const TVoParameterList&, const TVoParameterList&) = default;

private:
  std::vector<std::u16string> FLines;
};

}  // namespace folion::wp
