#pragma once
// The character attributes in force inside nested styled pairs (SPAN styles, hyperlinks, code
// objects) while a paragraph is measured or painted. One stack per paragraph walk.

#include "wp/model/attributes/CharAttr.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoTextStyle;
class TVoTextObj;

class TVoCharAttrStack {
public:
  // Style lookup of the style collection: a style by name within a class ("" = no class).
  using FindTextStyleFn = std::function<TVoTextStyle*(std::u16string_view name, std::u16string_view cls)>;
  struct TOptions {
    bool DisableAllNestedObjectStyles = false;  // vofDisableAllNestedObjectStyles
    bool CodeObjectCheckParStyles = false;      // vofCodeObjectCheckParStyles
  };

  TVoCharAttrStack(FindTextStyleFn findStyle, TOptions options);

  void Clear();
  // Saves the current set under the tag; false when the nesting limit is reached.
  bool Push(std::int32_t tag);
  bool Pop();
  // Whether the current set changed for this object character.
  bool Handle(const TVoTextObj* txtobj);
  bool Used() const noexcept { return FUsed || cacount > 0; }
  void SetUsed(bool u) noexcept { FUsed = u; }
  const TVoCharAttr& Current() const noexcept { return ca; }
  TVoCharAttr& Current() noexcept { return ca; }
  std::int32_t Count() const noexcept { return cacount; }

private:
  std::vector<TVoCharAttr> castack;
  std::vector<std::int32_t> castackids;
  std::int32_t cacount = 0;
  FindTextStyleFn FFindStyle;
  TOptions FOptions;
  bool FUsed = false;
  TVoCharAttr ca;
};

}  // namespace folion::wp
