// Pairs of opening and closing objects and the text between them.

#include "wp/model/textobjects/TextObj.h"

#include "platform/core/Errors.h"
#include "wp/model/attributes/CharacterAttr.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/TextRangeDelete.h"

namespace folion::wp {

namespace {

TVoTextObjEx* asEx(TVoTextObj* o) { return dynamic_cast<TVoTextObjEx*>(o); }

// Objects that are not TVoTextObjEx count as untagged.
std::int32_t tagOf(TVoTextObj* o) {
  const TVoTextObjEx* e = asEx(o);
  return e ? e->Tag() : 0;
}

// One object met while searching from `self` towards its partner: with a tag, the object with
// the same tag; otherwise the first `endMode` object of the same kind that is not nested inside
// another pair (`nestMode` objects of that kind open a nesting level).
bool isPartner(const TVoTextObjEx& self, std::int32_t tag, TVoTextObj* o, TVoTextObjModeBit nestMode,
               TVoTextObjModeBit endMode, int& depth) {
  if (!o || o == &self) return false;
  // A tagged search matches on the tag alone, whatever the object's type or nesting.
  if (tag != 0) return tagOf(o) == tag;
  if (o->ObjType() != self.ObjType() || tagOf(o) != 0) return false;
  // The caller starts depth at 1. Searching forward from opening A through opening B, closing B
  // and closing A: B raises depth to 2, B's close lowers it to 1, and A's close matches at depth
  // 1.
  if (o->HasMode(nestMode)) {
    ++depth;
  } else if (o->HasMode(endMode)) {
    if (depth == 1) return true;
    --depth;
  }
  return false;
}

}  // namespace

// An image never counts as an opening or closing tag, whatever its mode bits.
bool TVoTextObjEx::IsStartTag() const noexcept {
  return ObjType() != TVoTextObjType::voobjImage && HasMode(voobjIsOpening);
}

bool TVoTextObjEx::IsEndTag() const noexcept {
  return ObjType() != TVoTextObjType::voobjImage && HasMode(voobjIsClosing);
}

// A closing object is its own end. Otherwise an untagged object that is not opening has no
// partner, and the search runs forward from the next character, through each following paragraph
// from index 0, and yields an empty location when nothing matches.
TVoTextObjLocation TVoTextObjEx::GetEndTag() const {
  TParagraph* par = ParentPar();
  const std::int32_t pos = ParentPosInPar();
  if (!par || pos < 0) return {};
  auto* self = const_cast<TVoTextObjEx*>(this);
  if (HasMode(voobjIsClosing)) return {par, pos, self};
  if (FTag == 0 && !HasMode(voobjIsOpening)) return {};
  int depth = 1;
  std::int32_t i = pos + 1;
  for (TParagraph* p = par; p; p = p->Next(), i = 0) {
    for (; i < p->CharCount(); ++i) {
      TVoTextObj* o = p->GetObjectRef(i);
      if (isPartner(*this, FTag, o, voobjIsOpening, voobjIsClosing, depth)) return {p, i, o};
    }
  }
  return {};
}

// Mirrors GetEndTag backwards. After each paragraph the scan continues at the last character of
// the one before it.
TVoTextObjLocation TVoTextObjEx::GetStartTag() const {
  TParagraph* par = ParentPar();
  const std::int32_t pos = ParentPosInPar();
  if (!par || pos < 0) return {};
  auto* self = const_cast<TVoTextObjEx*>(this);
  if (HasMode(voobjIsOpening)) return {par, pos, self};
  if (FTag == 0 && !HasMode(voobjIsClosing)) return {};
  int depth = 1;
  std::int32_t i = pos - 1;
  for (TParagraph* p = par; p;) {
    for (; i >= 0; --i) {
      TVoTextObj* o = p->GetObjectRef(i);
      if (isPartner(*this, FTag, o, voobjIsClosing, voobjIsOpening, depth)) return {p, i, o};
    }
    p = p->prev();
    if (p) i = p->CharCount() - 1;
  }
  return {};
}

// Resolves the opening object first and then its end, so the text is the same whichever tag this
// object is. Paragraph breaks in the range come back as '\n'; no partner, or an object that is its
// own partner, gives an empty string.
std::u16string TVoTextObjEx::EmbeddedText() const {
  const TVoTextObjLocation start = GetStartTag();
  const TVoTextObjLocation end = start.Obj ? asEx(start.Obj) ? asEx(start.Obj)->GetEndTag() : TVoTextObjLocation{}
                                           : TVoTextObjLocation{};
  if (!start || !end || start.Obj == end.Obj) return {};
  std::u16string text;
  std::int32_t from = start.Index + 1;
  for (TParagraph* p = start.Par; p; p = p->Next(), from = 0) {
    if (p == end.Par) {
      text += p->GetSubText(from, end.Index - from, true);
      return text;
    }
    text += p->GetSubText(from, p->CharCount() - from, true);
    text += u'\n';
  }
  return text;
}

std::int32_t TVoTextObjEx::EmbeddedTextLength() const {
  return static_cast<std::int32_t>(EmbeddedText().size());
}

// The count matches EmbeddedText's length, one per character plus one per paragraph break. Width
// adds each character's CharPos width; characters beyond the CharPos array add nothing.
void TVoTextObjEx::EmbeddedTextWidthAndLength(std::int64_t& width, std::int32_t& len) const {
  width = 0;
  len = 0;
  const TVoTextObjLocation start = GetStartTag();
  TVoTextObjEx* opening = start ? asEx(start.Obj) : nullptr;
  const TVoTextObjLocation end = opening ? opening->GetEndTag() : TVoTextObjLocation{};
  if (!start || !end || start.Obj == end.Obj) return;
  std::int32_t i = start.Index + 1;
  for (TParagraph* p = start.Par; p; p = p->Next(), i = 0) {
    const std::int32_t stop = p == end.Par ? end.Index : p->CharCount();
    const std::span<TVoCharPos> pos = p->CharPos();
    for (; i < stop; ++i) {
      ++len;
      if (static_cast<std::size_t>(i) < pos.size()) width += pos[static_cast<std::size_t>(i)].Width;
    }
    if (p == end.Par) break;
    ++len;  // the paragraph break
  }
}

// Throws when the embedded text is locked and does nothing when there is no partner. Otherwise it
// deletes the text between the tags and inserts the new text after the opening object: "a\nb" puts
// "a" there, splits the paragraph after it and puts "b" at the start of the new paragraph.
void TVoTextObjEx::SetEmbeddedText(std::u16string_view text) {
  if (HasMode(voobjLockEmbeddedText)) throw EVoError("Programming error - text may not be changed!");
  const TVoTextObjLocation start = GetStartTag();
  TVoTextObjEx* opening = start ? asEx(start.Obj) : nullptr;
  const TVoTextObjLocation end = opening ? opening->GetEndTag() : TVoTextObjLocation{};
  if (!start || !end || start.Obj == end.Obj) return;
  TParagraph* par = start.Par;
  // Across tables only the cells' text goes, so that no table loses its shape; the ends join
  // when they share one text flow.
  DeleteTextRange(*par, start.Index + 1, *end.Par, end.Index);
  // The opening object's character attribute carries over to the new text; line feeds become
  // paragraph breaks again, as reading the text joined them.
  const std::uint32_t attr = par->GetCharAttr(start.Index) & 0x00FFFFFFu;
  std::int32_t pos = start.Index + 1;
  std::size_t from = 0;
  for (;;) {
    const std::size_t lf = text.find(u'\n', from);
    const std::u16string_view piece = text.substr(from, lf == std::u16string_view::npos ? lf : lf - from);
    // Insert's result is the position after the new text, which is where the next split goes.
    pos = par->Insert(pos, piece, attr);
    if (lf == std::u16string_view::npos) break;
    TParagraph* next = par->SplitAt(pos);
    if (!next) throw EVoError("embedded text: the paragraph cannot be split");
    par = next;
    pos = 0;
    from = lf + 1;
  }
}

// Reads the number leniently: every character that is neither a digit, '-' nor the separator is
// skipped, '-' before the first digit makes the result negative, and a second separator ends the
// number. With ',' as separator, "-1,234.5" gives -1.2345; an empty text gives 0.
double TVoTextObjEx::EmbeddedTextAsFloat(char16_t DecimalSeparator) const {
  const std::u16string text = EmbeddedText();
  double value = 0, divisor = 1;
  bool fraction = false, negative = false, digits = false;
  for (char16_t c : text) {
    if (c == u'-') {
      if (!digits) negative = true;
      continue;
    }
    if (c == DecimalSeparator) {
      if (fraction) break;
      fraction = true;
      continue;
    }
    if (c < u'0' || c > u'9') continue;
    digits = true;
    value = value * 10 + (c - u'0');
    if (fraction) divisor *= 10;
  }
  const double r = value / divisor;
  return negative ? -r : r;
}

// Returns the first object between the tags whose type bit is in OfTypes, or null if there is
// none.
TVoTextObj* TVoTextObjEx::GetContainedObject(TVoTextObjTypes OfTypes) const {
  const TVoTextObjLocation start = GetStartTag();
  TVoTextObjEx* opening = start ? asEx(start.Obj) : nullptr;
  const TVoTextObjLocation end = opening ? opening->GetEndTag() : TVoTextObjLocation{};
  if (!start || !end) return nullptr;
  std::int32_t i = start.Index + 1;
  for (TParagraph* p = start.Par; p; p = p->Next(), i = 0) {
    const std::int32_t stop = p == end.Par ? end.Index : p->CharCount();
    for (; i < stop; ++i)
      if (TVoTextObj* o = p->GetObjectRef(i); o && (OfTypes & textObjTypeBit(o->ObjType()))) return o;
    if (p == end.Par) break;
  }
  return nullptr;
}

// Merge fields whose name contains "_TOC_" count as table of contents. An opening object sets its
// kind's bit, a closing one clears it, and any other object type returns flags unchanged.
std::uint32_t TVoTextObjEx::UpdateSpecialTextFlags(std::uint32_t flags, bool UseOpening, bool UseClosing) const {
  using K = TVoSpecialCharacterAttrKind;
  K kind;
  switch (ObjType()) {
    case TVoTextObjType::voobjMergeField:
      kind = Name().find(u"_TOC_") != std::u16string::npos ? K::voTableOfContents : K::voAutomaticText;
      break;
    case TVoTextObjType::voobjHyperlink:
      kind = K::voHyperlink;
      break;
    case TVoTextObjType::voobjBookmark:
      kind = K::voBookmarkedText;
      break;
    case TVoTextObjType::voobjTextProtection:
      kind = K::voProtectedText;
      break;
    default:
      return flags;
  }
  const std::uint32_t bit = 1u << static_cast<unsigned>(kind);
  if (UseOpening && HasMode(voobjIsOpening)) flags |= bit;
  if (UseClosing && HasMode(voobjIsClosing)) flags &= ~bit;
  return flags;
}

}  // namespace folion::wp
