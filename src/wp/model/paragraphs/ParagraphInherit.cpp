// Attribute inheritance along the paragraph tree.

#include "wp/model/paragraphs/Paragraph.h"

#include "wp/model/attributes/RTFProps.h"

namespace folion::wp {

// Returns true when `parent` must not supply `code`. Name and command codes never inherit. Shading
// type does not inherit when this paragraph has its own shading value or colors. Alignment does
// not inherit outside DIV-tree paragraphs unless the document uses the DIV tree. XML, text-box and
// report-group parents block every code. With `paprIsTable`, indents through spacing and the
// alignments are blocked, or all codes under `voDontInheritCellAttr`.
bool TParagraph::InheritBlockedByParent(int code, const TParagraph& parent) const {
  using T = TVoParagraphType;
  if (code == voat::PAR_NAME || code == voat::PAR_COMMAND) return true;
  if (code == voat::ShadingType &&
      (AHasAttrib(voat::ShadingValue) || AHasAttrib(voat::FGColor) || AHasAttrib(voat::BGColor)))
    return true;
  if (code == voat::Alignment && !FState.contains(TParOneParState::vostIsDivTreeParagraph) && FBlock &&
      !DocOption(TVoModelOption::voUseDIVTree))
    return true;
  const T pt = parent.FParagraphType;
  if (pt == T::voIsXMLTopLevel || pt == T::voIsXMLSubLevel || pt == T::voIsTextBoxPar || pt == T::voIsReportGroup)
    return true;
  if (prop.has(paprIsTable)) {
    if (DocOption(TVoModelOption::voDontInheritCellAttr)) return true;
    if ((code >= voat::IndentLeft && code <= voat::SpaceBetween) || code == voat::Alignment ||
        code == voat::VertAlignment)
      return true;
  }
  if (FParagraphType == T::voIsTable && (code == voat::Alignment || code == voat::VertAlignment)) return true;
  return false;
}

// The walk goes up the parents until a value is found, the root is reached, a paragraph is its own
// parent, the code is blocked, or the parent's type bit is in `BreakAtType`. Without styles, the
// paragraph's own values are skipped and only ancestors' direct values count.
bool TParagraph::AGetInheritedImpl(int code, int& value, std::uint32_t BreakAtType, bool withStyles) const {
  // Iterative up the parents: nesting depth is the reader's to bound, not the stack's.
  bool anyWithoutStyle = false;
  for (const TParagraph* p = this; p;) {
    if (withStyles ? p->AGetInheritedPlain(code, value, voMaxStyleDepth) : (p != this && p->AGet(code, value)))
      return true;
    anyWithoutStyle |= p->FStyle == 0;
    const TParagraph* parent = p->FParentPar;
    if (!parent || parent == p || p->InheritBlockedByParent(code, *parent) ||
        (BreakAtType & parTypeBit(parent->FParagraphType)))
      break;
    p = parent;
  }
  // The block style is a fallback only when styles are wanted and at least one paragraph on the
  // path had no style.
  if (!withStyles || !anyWithoutStyle || !FBlock) return false;
  const int blockStyle = FBlock->BlockStyle();
  if (blockStyle <= 0) return false;
  IVoParStyles* styles = RTFProps().ParStyles();
  TVoTextStyle* style = styles ? styles->GetStyleElement(blockStyle) : nullptr;
  return style && style != this && style->AGetInherited(code, value);
}

bool TParagraph::AGetInherited(int code, int& value) const { return AGetInheritedImpl(code, value, 0, true); }

bool TParagraph::AGetInheritedEx(int code, int& value, std::uint32_t BreakAtType) const {
  return AGetInheritedImpl(code, value, BreakAtType, true);
}

bool TParagraph::AGetInheritedFromPar(int code, int& value) const {
  return AGetInheritedImpl(code, value, 0, false);
}

// A nonzero value is set directly. Zero is stored explicitly only when the parent chain supplies a
// value that it must override; otherwise the code is deleted. For example, a parent with the value
// 1 makes this store 0.
void TParagraph::ASetNeutral(int code, int value) {
  if (value != 0) {
    ASet(code, value);
    return;
  }
  int parentValue = 0;
  if (FParentPar && FParentPar->AGetInherited(code, parentValue)) ASet(code, 0);
  else ADel(code);
}

// The result ORs together the flag values of this paragraph and every ancestor. It is found when
// any of them contributes, and a paragraph that is its own parent ends the loop.
bool TParagraph::AGetAllInheritedFlags(int code, int& value) const {
  bool found = false;
  int result = 0;
  for (const TParagraph* p = this; p; p = p->FParentPar) {
    int v = 0;
    if (p->TVoTextStyle::AGetAllInheritedFlags(code, v)) {
      found = true;
      result |= v;
    }
    if (p->FParentPar == p) break;
  }
  value = result;
  return found;
}

}  // namespace folion::wp
