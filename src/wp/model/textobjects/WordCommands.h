#pragma once
// The words of a field command ("SYMBOL 183 \f "Symbol" \s 10"): one entry per word, "name=value"
// for a switch with a value, the switch name for one without, or the plain word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoTextObjEx;

class TVoWordCommands {
public:
  explicit TVoWordCommands(std::u16string_view FromString);

  const std::vector<std::u16string>& Items() const noexcept { return FItems; }
  // The first plain word that is a positive decimal integer within 32 bits; 0 when none.
  std::int32_t GetNumber() const;
  // The character GetNumber names; empty unless it is a Unicode scalar value.
  std::u16string GetSymbol() const;
  std::u16string GetSymbolMapped(const TVoTextObjEx*) const { return GetSymbol(); }
  std::u16string GetValue(std::u16string_view Name) const;
  // The value read with "." as decimal separator; 0 when empty or not a number.
  float GetValueF(std::u16string_view Name) const;

private:
  std::vector<std::u16string> FItems;
};

// The characters that follow an emoji's base symbol: skin tone, gender sign, joined extra codes.
std::u16string GetSymbolModifier(const TVoTextObjEx& TXTObject, bool Mapped, bool InInitText);

}  // namespace folion::wp
