#pragma once
// What a text block is (body, header, footer, …) and on which pages a header or footer
// applies. The ordinals are stored in files and seen by hooks.

#include "wp/model/attributes/VoSet.h"

#include <cstdint>
#include <string_view>

namespace folion::wp {

enum class TVoPagePropertyKind : std::uint8_t {
  voIsBody = 0,
  voIsHeader = 1,
  voIsFooter = 2,
  voIsFootnote = 3,
  voIsLoadedBody = 4,
  voIsDeleted = 5,
  voIsOwnerSelected = 6,
};

enum class TVoPagePropertyRange : std::uint8_t {
  voraOnAllPages = 0,
  voraOnOddPages = 1,
  voraOnEvenPages = 2,
  voraOnFirstPage = 3,
  voraOnLastPage = 4,
  voraNotOnFirstAndLastPages = 5,
  voraNotOnLastPage = 6,
  voraNamed = 7,
  voraIgnored = 8,
  voraNotOnFirstPage = 9,
  voraOnGivenPageNr = 10,  // the block's name is "#" + page number
  voraTemporary = 11,
};

using TVoPagePropertyKinds = VoSet<TVoPagePropertyKind>;
using TVoPagePropertyRanges = VoSet<TVoPagePropertyRange>;

// "Body", "Header", "Footer", "Unused", "LoadedBody", "Deleted", "OwnerSelected".
std::string_view PagePropertyKindName(TVoPagePropertyKind kind) noexcept;
// The range's element name without its prefix ("OnAllPages", "Named", …).
std::string_view PagePropertyRangeName(TVoPagePropertyRange range) noexcept;

}  // namespace folion::wp
