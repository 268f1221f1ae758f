#pragma once
// Integer width arithmetic shared by the table width operations: proportional scaling that
// keeps an exact total, and snapping of cell edges to a grid.

#include <cstdint>
#include <vector>

namespace folion::wp::widthmath {

// Scales `widths` to sum to exactly `total`, rounding the cumulative edges so that no rounding
// error piles up in one cell. Non-positive inputs count as 0; all zero gives equal parts. Every
// part is at least 1 when total ≥ the number of parts.
std::vector<std::int32_t> scaleTo(const std::vector<std::int32_t>& widths, std::int32_t total);

// Moves every inner edge to the nearest multiple of snap (snap ≤ 1: unchanged); the total stays
// and every part keeps at least 1 when total allows it.
std::vector<std::int32_t> snapEdges(const std::vector<std::int32_t>& widths, std::int32_t snap);

std::int64_t sum(const std::vector<std::int32_t>& widths);

}  // namespace folion::wp::widthmath
