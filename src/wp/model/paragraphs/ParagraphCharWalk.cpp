// Stepping through the characters of a block across paragraphs, as searches for the partner of
// a paired object do. Empty paragraphs (tables, rows, empty cells) are stepped over.

#include "wp/model/paragraphs/Paragraph.h"

namespace folion::wp {

bool TParagraph::LocateNextChar(TParagraph*& Par, std::int32_t& PosInPar) {
  if (!Par) return false;
  if (PosInPar + 1 < Par->CharCount() && PosInPar >= -1) {
    ++PosInPar;
    return true;
  }
  for (TParagraph* p = Par->Next(); p; p = p->Next())
    if (p->CharCount() > 0) {
      Par = p;
      PosInPar = 0;
      return true;
    }
  return false;
}

bool TParagraph::LocatePrevChar(TParagraph*& Par, std::int32_t& PosInPar) {
  if (!Par) return false;
  if (PosInPar > 0 && PosInPar <= Par->CharCount()) {
    --PosInPar;
    return true;
  }
  for (TParagraph* p = Par->prev(); p; p = p->prev())
    if (p->CharCount() > 0) {
      Par = p;
      PosInPar = p->CharCount() - 1;
      return true;
    }
  return false;
}

}  // namespace folion::wp
