#pragma once
// Numbering styles after an import: a new single-level style equal to one that existed before
// is replaced by the old one, new outline groups equal level by level to an existing group are
// folded into it, and the remaining new groups are numbered after the existing ones.

#include "wp/io/ReaderWriter.h"

#include <vector>

namespace folion::wp {

class TVoRTFNumberStyleCollection;

// `existingCount` is the number of styles the collection held before the import. Updates
// FNumberMap (NewNr) and deletes the styles it replaced. AddOutlineLevels keeps every new group.
void remapImportedNumbering(TVoRTFNumberStyleCollection& styles, int existingCount,
                            std::vector<TVoCustomIONumMap>& map, bool AddOutlineLevels);

}  // namespace folion::wp
