#pragma once
// Bounds of page layout. Documents reach them only when hostile or broken; tripping a count
// raises ELimitExceeded, a column count beyond its bound is taken as the bound.

#include <cstdint>

namespace folion::wp::pagelimits {

// Pages of one block: a thousand-volume book stays far below; more is a flow that lost its way.
inline constexpr std::int32_t kMaxPages = 1'000'000;
// Print rectangles of one page: label sheets and column sets stay far below.
inline constexpr std::int32_t kMaxFreeRects = 4096;
// Columns of one set: beyond this a column is narrower than a character at any resolution.
inline constexpr std::int32_t kMaxColumns = 64;

}  // namespace folion::wp::pagelimits
