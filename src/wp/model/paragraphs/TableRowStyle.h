#pragma once
// TVoTableRowStyle: the builder of one table row. Its own attribute list is the template for
// the cells it creates; EndRow finishes the row (continued vertical merges, column widths).

#include "wp/model/attributes/TextStyle.h"

namespace folion::wp {

class TParagraph;

class TVoTableRowStyle : public TVoTextStyle {
public:
  explicit TVoTableRowStyle(TVoRTFProps& props) : TVoTextStyle(props) {}

  // A new cell with the builder's attributes, after the previous one or as the row's first.
  TParagraph* InputCell();
  // Removes the last cell created; false when there is none.
  bool DeleteLastCell();
  // Finishes the row and returns it; a row without cells is freed and the previous row returned.
  TParagraph* EndRow();

  TParagraph* FParentTable = nullptr;
  TParagraph* FLastPar = nullptr;   // last cell created
  TParagraph* FRowBand = nullptr;   // the row paragraph
  TParagraph* FLastRow = nullptr;   // the row before, for continued vertical merges
  bool FContinueRowSpan = false;
  bool FRowsUseSameWidthPC = false;
};

}  // namespace folion::wp
