#pragma once
// An interned character attribute set: presence bits for the 16 character codes and one 16-bit
// value per code. Undefined codes always hold 0, so two sets built in different orders compare
// equal; every mutator keeps that invariant.

#include "wp/model/attributes/AttrTypes.h"

#include <array>
#include <cstdint>

namespace folion::wp {

struct TVoCharAttr {
  // Bits 0–15: code n defined ↔ bit n−1. Bits 16–31: hash of Values, set when interned.
  std::uint32_t MaskHash = 0;
  std::array<std::uint16_t, 16> Values{};

  std::uint16_t PresenceBits() const noexcept { return static_cast<std::uint16_t>(MaskHash & 0xFFFF); }
  bool IsEmpty() const noexcept { return PresenceBits() == 0; }
  bool Has(int code) const noexcept {
    return code >= 1 && code <= 16 && (MaskHash & (1u << (code - 1))) != 0;
  }
  // 0 for undefined codes.
  std::uint16_t Get(int code) const noexcept {
    return (code >= 1 && code <= 16) ? Values[static_cast<std::size_t>(code - 1)] : 0;
  }
  void Set(int code, std::uint16_t value) noexcept {
    if (code < 1 || code > 16) return;
    Values[static_cast<std::size_t>(code - 1)] = value;
    MaskHash |= 1u << (code - 1);
  }
  void Del(int code) noexcept {
    if (code < 1 || code > 16) return;
    Values[static_cast<std::size_t>(code - 1)] = 0;
    MaskHash &= ~(1u << (code - 1));
  }
  void Clear() noexcept { *this = TVoCharAttr{}; }
  // Zeroes the values of undefined codes (for sets whose presence bits were edited directly).
  void Normalize() noexcept {
    for (std::size_t i = 0; i < Values.size(); ++i)
      if (!(MaskHash & (1u << i))) Values[i] = 0;
  }

  // Equality of sets: presence bits and all 16 values (the stored hash is not compared).
  bool SameAs(const TVoCharAttr& other) const noexcept {
    return PresenceBits() == other.PresenceBits() && Values == other.Values;
  }

  // Hash of the 32 value bytes, value 1 first, each low byte first.
  std::uint16_t ComputeHash() const noexcept {
    std::uint16_t h = 0;
    for (std::uint16_t v : Values) {
      h = voHashStep(h, static_cast<std::uint8_t>(v & 0xFF));
      h = voHashStep(h, static_cast<std::uint8_t>(v >> 8));
    }
    return h;
  }
  void UpdateHash() noexcept {
    MaskHash = (static_cast<std::uint32_t>(ComputeHash()) << 16) | PresenceBits();
  }

  // Style bits (codes 6 and 7) as the interfaces see them.
  void SetCharStyles(std::uint32_t mask, std::uint32_t on) noexcept;
};

// Puts `top` on `base` the way a character's own set goes on top of its paragraph's formatting:
// every defined code except 6/7 overwrites; the style bits merge under the mask.
void MergeCharAttrSets(TVoCharAttr& base, const TVoCharAttr& top) noexcept;

}  // namespace folion::wp
