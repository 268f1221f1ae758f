/*
 * Tracks the character attributes in force inside nested styled object pairs during a paragraph
 * walk. Handle pushes the current set when an opening styled object appears, then applies the
 * looked-up collection style and the object's own style on top. It pops back to the saved set when
 * the closing object with the same tag arrives. castack and castackids always grow and shrink
 * together, and cacount is their depth.
 */
#include "wp/model/textobjects/CharAttrStack.h"

#include "platform/core/InputLimits.h"
#include "wp/model/attributes/TextStyle.h"
#include "wp/model/textobjects/TextObj.h"

namespace folion::wp {

TVoCharAttrStack::TVoCharAttrStack(FindTextStyleFn findStyle, TOptions options)
    : FFindStyle(std::move(findStyle)), FOptions(options) {}

void TVoCharAttrStack::Clear() {
  cacount = 0;
  castack.clear();
  castackids.clear();
  FUsed = false;
  ca.Clear();
}

bool TVoCharAttrStack::Push(std::int32_t tag) {
  // Nesting comes from documents: a hostile depth stops saving instead of growing without end.
  if (static_cast<std::uint64_t>(cacount) >= InputLimits::defaults().maxNestingDepth) return false;
  // Both vectors are reserved together in steps of 10, so the two stacks keep equal capacity.
  if (castack.size() == castack.capacity()) {
    castack.reserve(castack.size() + 10);
    castackids.reserve(castackids.size() + 10);
  }
  // A copy of the current set is saved. ca itself stays in force, and Handle then changes it.
  castack.push_back(ca);
  castackids.push_back(tag);
  ++cacount;
  return true;
}

bool TVoCharAttrStack::Pop() {
  if (cacount == 0) return false;
  // Restores the set saved by the matching Push, discarding everything applied inside the pair.
  ca = castack.back();
  castack.pop_back();
  castackids.pop_back();
  --cacount;
  return true;
}

bool TVoCharAttrStack::Handle(const TVoTextObj* base) {
  const auto* o = dynamic_cast<const TVoTextObjEx*>(base);
  if (!o || FOptions.DisableAllNestedObjectStyles) return false;
  // A code object counts as styled only when the option is set. Its style is then looked up by the
  // object's name.
  const bool isCode = o->ObjType() == TVoTextObjType::voobjCode && FOptions.CodeObjectCheckParStyles;
  const bool styled = o->Style() != nullptr || !o->StyleName().empty() || isCode;
  if (!o->HasMode(voobjIsOpening) || !styled) {
    // A closing object pops only when its tag is on top. Closers of unstyled pairs were never
    // pushed, and stray closers find another tag, so both leave the stack alone.
    if (o->HasMode(voobjIsClosing) && cacount > 0 && castackids.back() == o->Tag()) return Pop();
    return false;
  }
  if (!Push(o->Tag())) return false;
  TVoTextStyle* style = nullptr;
  if (FFindStyle) {
    if (isCode) {
      style = FFindStyle(o->Name(), u"");
    } else if (!o->StyleName().empty() && o->ParentPar()) {
      switch (o->ObjType()) {
        case TVoTextObjType::voobjHyperlink:
        case TVoTextObjType::voobjBookmark:
          // Hyperlinks and bookmarks first try the name as a class of "A", then as a plain style
          // name.
          style = FFindStyle(u"A", o->StyleName());
          if (!style) style = FFindStyle(o->StyleName(), u"");
          break;
        case TVoTextObjType::voobjSPANStyle:
          style = FFindStyle(o->StyleName(), u"SPAN");
          break;
        default:
          style = FFindStyle(o->StyleName(), u"");
      }
    }
  }
  bool changed = false;
  if (style) {
    // The collection style goes in first and the object's own style over it. The result is false
    // when neither exists, even though the pair was still pushed.
    style->AGetCharProps(ca, true, true);
    changed = true;
  }
  if (o->Style()) {
    o->Style()->AGetCharProps(ca, false, true);
    changed = true;
  }
  return changed;
}

}  // namespace folion::wp
