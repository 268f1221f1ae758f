#pragma once
// What the attribute layer needs of an HTML tag: its parameters by name. The HTML reader's tag
// tokenizer is joined to this through a small adapter; tests and simple callers use the list.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp {

class IVoHTMLTagParams {
public:
  virtual ~IVoHTMLTagParams() = default;
  // The value of parameter `name` (compared without regard to ASCII case), entities already
  // resolved, 8-bit as the attribute layer takes text; nullopt when the tag lacks it.
  virtual std::optional<std::string> GetParam(std::string_view name) const = 0;
};

// Parameters held in a list, in tag order; the first of equal names wins.
class TVoHTMLTagParamList : public IVoHTMLTagParams {
public:
  TVoHTMLTagParamList() = default;
  TVoHTMLTagParamList(std::initializer_list<std::pair<std::string, std::string>> params) : FParams(params) {}
  void Add(std::string name, std::string value) { FParams.emplace_back(std::move(name), std::move(value)); }
  std::optional<std::string> GetParam(std::string_view name) const override;

private:
  std::vector<std::pair<std::string, std::string>> FParams;
};

}  // namespace folion::wp
