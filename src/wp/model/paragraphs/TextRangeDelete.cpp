#include "wp/model/paragraphs/TextRangeDelete.h"

#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphErrors.h"

#include <algorithm>
#include <utility>

namespace folion::wp {

namespace {

bool isStructure(const TParagraph& p) {
  return p.IsTable() || p.IsRow() || p.ParagraphType() == TVoParagraphType::voIsTableRowGroup;
}

// A child that the table shape needs: rows, cells, row groups. Removing one would leave a
// ragged or broken table.
bool isStructuralChild(const TParagraph& p) {
  const TParagraph* parent = p.ParentPar();
  return parent && isStructure(*parent);
}

// The first paragraph after p's subtree in document order.
TParagraph* nextSkippingChildren(const TParagraph& p) {
  for (const TParagraph* q = &p; q; q = q->ParentPar())
    if (q->NextPar()) return q->NextPar();
  return nullptr;
}

// True when `to` follows `from` in document order inside one tree.
bool follows(const TParagraph& from, const TParagraph& to) {
  for (const TParagraph* p = from.Next(); p; p = p->Next())
    if (p == &to) return true;
  return false;
}

}  // namespace

TVoCollapsedRange DeleteTextRange(TParagraph& ParS, std::int32_t PosS, TParagraph& ParE, std::int32_t PosE) {
  if (isStructure(ParS) || isStructure(ParE))
    throw EVoParagraphError("A text range cannot end at a table or row paragraph");
  TParagraph* s = &ParS;
  TParagraph* e = &ParE;
  if (s == e) {
    PosS = std::clamp(PosS, 0, s->CharCount());
    PosE = std::clamp(PosE, 0, s->CharCount());
    if (PosS > PosE) std::swap(PosS, PosE);
    s->DeleteChars(PosS, PosE - PosS);
    return {s, PosS, s, true};
  }
  if (!follows(*s, *e)) {
    if (!follows(*e, *s)) throw EVoParagraphError("The ends of a text range are not in one text block");
    std::swap(s, e);
    std::swap(PosS, PosE);
  }
  PosS = std::clamp(PosS, 0, s->CharCount());
  PosE = std::clamp(PosE, 0, e->CharCount());

  // Whole paragraphs go first, so that markers inside them drop onto paragraphs that stay.
  for (TParagraph* p = s->Next(); p && p != e;) {
    if (!p->Contains(e) && !isStructuralChild(*p)) {
      TParagraph* next = nextSkippingChildren(*p);
      p->DeleteParagraph();
      p = next;
    } else {
      if (p->CharCount() > 0) p->DeleteChars(0, p->CharCount());
      p = p->Next();
    }
  }
  s->DeleteChars(PosS, s->CharCount() - PosS);
  e->DeleteChars(0, PosE);

  // One text flow: the end's rest joins the start (a cell or paragraph takes its first child
  // through the same step).
  const bool sibling = e->PrevPar() == s && !s->HasChildren() && !s->prop.has(paprIsTable) && !isStructuralChild(*e);
  const bool child = e->ParentPar() == s && s->ChildPar() == e &&
                     (s->prop.has(paprIsTable) || s->ParagraphType() == TVoParagraphType::voIsSTDPar);
  if ((sibling || child) && s->DeleteParagraphEnd()) return {s, PosS, s, true};
  return {s, PosS, e, false};
}

}  // namespace folion::wp
