#pragma once
// The named character references of HTML 4 (252 names), shared by the tag formats.

#include <cstdint>
#include <string_view>

namespace folion::wp {

// The code of an entity name (case-sensitive, as HTML defines them), or −1.
std::int32_t htmlEntityCode(std::string_view name) noexcept;
// The name for a code, or empty.
std::string_view htmlEntityName(std::uint32_t code) noexcept;
std::size_t htmlEntityCount() noexcept;

}  // namespace folion::wp
