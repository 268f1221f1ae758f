/*
 * Maps the stored ordinals of block kinds and page ranges to their element names by indexing fixed
 * tables. An ordinal past the end of a table gives an empty view instead of reading outside it.
 */
#include "wp/model/document/BlockKinds.h"

#include <array>

namespace folion::wp {

std::string_view PagePropertyKindName(TVoPagePropertyKind kind) noexcept {
  static constexpr std::array<std::string_view, 7> names{"Body",       "Header",  "Footer",       "Unused",
                                                         "LoadedBody", "Deleted", "OwnerSelected"};
  // The kind's ordinal is the index, so the table's order has to follow the enumeration's
  // ordinals.
  const auto i = static_cast<std::size_t>(kind);
  return i < names.size() ? names[i] : std::string_view();
}

std::string_view PagePropertyRangeName(TVoPagePropertyRange range) noexcept {
  static constexpr std::array<std::string_view, 12> names{
      "OnAllPages", "OnOddPages", "OnEvenPages", "OnFirstPage", "OnLastPage", "NotOnFirstAndLastPages",
      "NotOnLastPage", "Named", "Ignored", "NotOnFirstPage", "OnGivenPageNr", "Temporary"};
  // Example: voraOnGivenPageNr has ordinal 10, which is below the table's 12 entries, so the
  // result is "OnGivenPageNr".
  const auto i = static_cast<std::size_t>(range);
  return i < names.size() ? names[i] : std::string_view();
}

}  // namespace folion::wp
