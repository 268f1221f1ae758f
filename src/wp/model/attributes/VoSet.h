#pragma once
// A set of named flags in which the flag with ordinal n is bit n. Hooks and stored settings see
// the bit values, so the ordinals of the enumerations used with it are an interface.

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace folion::wp {

template <typename E, typename Bits = std::uint32_t>
class VoSet {
public:
  constexpr VoSet() = default;
  constexpr VoSet(std::initializer_list<E> flags) {
    for (E f : flags) include(f);
  }
  static constexpr VoSet fromBits(Bits bits) {
    VoSet s;
    s.FBits = bits;
    return s;
  }

  constexpr bool contains(E f) const { return (FBits & bit(f)) != 0; }
  constexpr VoSet& include(E f) {
    FBits |= bit(f);
    return *this;
  }
  constexpr VoSet& exclude(E f) {
    FBits &= ~bit(f);
    return *this;
  }
  constexpr void set(E f, bool on) { on ? include(f) : exclude(f); }
  constexpr bool empty() const { return FBits == 0; }
  constexpr Bits bits() const { return FBits; }
  constexpr bool operator==(const VoSet&) const = default;

  static constexpr Bits bit(E f) { return Bits(1) << static_cast<std::underlying_type_t<E>>(f); }

private:
  Bits FBits = 0;
};

}  // namespace folion::wp
