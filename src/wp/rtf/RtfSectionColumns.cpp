/*
 * Walks the paragraph chain from body and, at each section start, looks up that section's layout.
 * It writes the column attributes only when the column count differs from the running count, which
 * starts at 1. For example, sections of 1, 2, 2 and 1 columns write COLUMNS=2 on the second
 * section and COLUMNS=1 on the fourth.
 */
#include "wp/rtf/RtfSectionColumns.h"

#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/paragraphs/Paragraph.h"

namespace folion::wp {

namespace {
constexpr std::int32_t kBreakColumn = 4;  // "\sbkcol"

const TVoRTFPageLayout* layoutOf(const std::vector<TVoRTFReadSection>& sections, std::int32_t id) {
  for (const TVoRTFReadSection& s : sections)
    if (s.ID == id) return &s.Layout;
  return nullptr;
}
}  // namespace

void applySectionColumns(TParagraph* body, const std::vector<TVoRTFReadSection>& sections) {
  // Only changes are written: a document of one column keeps its paragraphs as they were.
  std::int32_t running = 1;
  for (TParagraph* p = body; p; p = p->NextPar()) {
    const bool starts = p == body || p->prop.has(paprNewSection);
    if (!starts) continue;
    // A first paragraph without its own section mark takes the layout of section 0.
    const TVoRTFPageLayout* l = layoutOf(sections, p == body && !p->prop.has(paprNewSection) ? 0 : p->SectionID);
    if (!l) continue;
    const std::int32_t count = l->Columns > 0 ? l->Columns : 1;
    if (count != running) {
      p->ASet(voat::COLUMNS, count);
      // Spacing and flags are written only for multi-column sections and only when set, so a
      // change back to one column writes COLUMNS alone.
      if (count > 1 && l->ColumnSpace > 0) p->ASet(voat::COLUMN_X, l->ColumnSpace);
      if (count > 1 && l->ColumnFlags != 0) p->ASet(voat::COLFLAGS, l->ColumnFlags);
      running = count;
    }
    if (p != body && l->BreakMode == kBreakColumn && count > 1) p->prop.include(paprNewColumn);
  }
}

}  // namespace folion::wp
