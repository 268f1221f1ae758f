/*
 * Integer width helpers for table columns. scaleTo spreads a total over the parts in proportion to
 * them and rounds the running edges, not each part, so the parts always sum to the clamped total;
 * liftZeros then gives each empty part 1 taken from the widest part. snapEdges rounds each running
 * edge to a grid, keeps the last edge at the old total and clamps edges so that every part keeps
 * at least 1.
 */
#include "wp/model/paragraphs/WidthMath.h"

#include <algorithm>
#include <numeric>

namespace folion::wp::widthmath {

std::int64_t sum(const std::vector<std::int32_t>& widths) {
  return std::accumulate(widths.begin(), widths.end(), std::int64_t{0});
}

namespace {

// Parts of 0 borrow 1 from the widest part, so that no cell disappears.
void liftZeros(std::vector<std::int32_t>& out, std::int32_t total) {
  // Each part can get 1 only when the total is at least the number of parts.
  if (total < static_cast<std::int64_t>(out.size())) return;
  for (auto& w : out) {
    if (w > 0) continue;
    // The widest part is looked up again for each zero part, because each lift lowers it.
    auto widest = std::max_element(out.begin(), out.end());
    if (*widest <= 1) break;
    --*widest;
    w = 1;
  }
}

}  // namespace

std::vector<std::int32_t> scaleTo(const std::vector<std::int32_t>& widths, std::int32_t total) {
  std::vector<std::int32_t> out(widths.size(), 0);
  if (widths.empty()) return out;
  std::vector<std::int64_t> w(widths.size());
  std::int64_t s = 0;
  // Negative widths count as 0, and the 64-bit sum cannot overflow.
  for (std::size_t i = 0; i < widths.size(); ++i) s += (w[i] = std::max<std::int64_t>(widths[i], 0));
  if (s == 0) {
    std::fill(w.begin(), w.end(), 1);
    s = static_cast<std::int64_t>(w.size());
  }
  total = std::max(total, 0);
  std::int64_t cum = 0, prev = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    cum += w[i];
    // Example: widths {1,1,1} and total 10 give edges 11/3=3, 21/3=7 and 31/3=10, so the parts are
    // 3, 4 and 3.
    const std::int64_t edge = (cum * total + s / 2) / s;
    out[i] = static_cast<std::int32_t>(edge - prev);
    prev = edge;
  }
  liftZeros(out, total);
  return out;
}

std::vector<std::int32_t> snapEdges(const std::vector<std::int32_t>& widths, std::int32_t snap) {
  if (snap <= 1 || widths.size() < 2) return widths;
  const std::int64_t total = sum(widths);
  const auto n = static_cast<std::int64_t>(widths.size());
  if (total < n) return widths;
  std::vector<std::int32_t> out(widths.size());
  std::int64_t cum = 0, prev = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    cum += widths[static_cast<std::size_t>(i)];
    // Example: widths {100,150,200} and snap 60 give edges 120 and 240, then 450, so the parts are
    // 120, 120 and 210.
    std::int64_t edge = i + 1 == n ? total : (cum + snap / 2) / snap * snap;
    // Leave room of one twip for this cell and each one after it.
    edge = std::clamp(edge, prev + 1, total - (n - 1 - i));
    out[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(edge - prev);
    prev = edge;
  }
  return out;
}

}  // namespace folion::wp::widthmath
