/*
 * Implements index-checked access on lists that do not own their paragraphs. Reads out of range
 * give nullptr or 0, deletes out of range do nothing, and inserts clamp the index to the ends. The
 * position list pads its y values so they stay aligned with entries added through plain `Add`.
 */
#include "wp/model/paragraphs/ParagraphList.h"

#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>

namespace folion::wp {

TParagraph* TVoParagraphList::Get(std::int32_t i) const {
  return (i >= 0 && i < Count()) ? FItems[static_cast<std::size_t>(i)] : nullptr;
}

std::int32_t TVoParagraphList::Add(TParagraph* par) {
  FItems.push_back(par);
  return Count() - 1;
}

void TVoParagraphList::Insert(std::int32_t i, TParagraph* par) {
  FItems.insert(FItems.begin() + std::clamp(i, 0, Count()), par);
}

void TVoParagraphList::Delete(std::int32_t i) {
  if (i >= 0 && i < Count()) FItems.erase(FItems.begin() + i);
}

std::int32_t TVoParagraphList::Pos(const TParagraph* par) const {
  const auto it = std::find(FItems.begin(), FItems.end(), par);
  return it == FItems.end() ? -1 : static_cast<std::int32_t>(it - FItems.begin());
}

// Follows `NextPar()` from `first` and stops at nullptr or at `untilSibling`.
TVoParagraphList TVoParagraphList::ListOf(TParagraph* first, const TParagraph* untilSibling) {
  TVoParagraphList list;
  for (TParagraph* p = first; p && p != untilSibling; p = p->NextPar()) list.Add(p);
  return list;
}

std::int32_t TVoParagraphPosList::AddPos(TParagraph* par, std::int32_t y) {
  // Entries added by plain `Add` get y 0 here, so the new y lands at the new entry's index. For
  // example, with Count 3 and two y values, the padding makes three and the new y becomes the
  // fourth.
  FYPos.resize(static_cast<std::size_t>(Count()), 0);
  FYPos.push_back(y);
  return Add(par);
}

std::int32_t TVoParagraphPosList::YPos(std::int32_t i) const {
  return (i >= 0 && static_cast<std::size_t>(i) < FYPos.size()) ? FYPos[static_cast<std::size_t>(i)] : 0;
}

}  // namespace folion::wp
