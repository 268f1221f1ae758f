#pragma once
// Section columns as the formatter reads them: a paragraph that starts a section whose column
// count differs from the one before carries COLUMNS, COLUMN_X and COLFLAGS; a section that
// breaks to a new column ("\sbkcol") starts with paprNewColumn.

#include "wp/rtf/RtfLoadResult.h"

#include <vector>

namespace folion::wp {

class TParagraph;

void applySectionColumns(TParagraph* body, const std::vector<TVoRTFReadSection>& sections);

}  // namespace folion::wp
