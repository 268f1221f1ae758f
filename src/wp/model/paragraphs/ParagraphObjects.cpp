// Object builders of TParagraph: new single objects, pairs around a text, field objects, and
// the questions which pair is open at a position.

#include "wp/model/paragraphs/Paragraph.h"

#include <algorithm>

namespace folion::wp {

std::unique_ptr<TVoTextObj> TParagraph::NewTextObj(TVoTextObjType ObjType) const {
  std::unique_ptr<TVoTextObj> obj = FBlock ? FBlock->NewTextObj(ObjType) : nullptr;
  if (!obj) obj = std::make_unique<TVoTextObj>(ObjType);
  obj->SetObjType(ObjType);
  return obj;
}

TVoTextObj* TParagraph::AppendNewObject(TVoTextObjType ObjType, std::uint32_t CharAttrIndex) {
  std::unique_ptr<TVoTextObj> obj = NewTextObj(ObjType);
  TVoTextObj* raw = obj.get();
  AppendObject(std::move(obj), CharAttrIndex);
  return raw;
}

TVoTextObj* TParagraph::AppendNewObjectPair(TVoTextObjType ObjType, std::u16string_view TextWithin,
                                            std::uint32_t CharAttrIndex) {
  std::unique_ptr<TVoTextObj> open = NewTextObj(ObjType);
  std::unique_ptr<TVoTextObj> close = NewTextObj(ObjType);
  TVoTextObj* raw = open.get();
  AppendObject(std::move(open), CharAttrIndex, kObjectOpenChar);
  // Control codes inside the pair would read as placeholders without objects.
  std::u16string text(TextWithin);
  std::replace_if(text.begin(), text.end(), [](char16_t c) { return isNonTextChar(c); }, u' ');
  Append(text, CharAttrIndex);
  AppendObject(std::move(close), CharAttrIndex, kObjectCloseChar);
  return raw;
}

TVoTextObj* TParagraph::AppendTextObject(std::u16string_view aName, std::u16string_view aText,
                                         std::uint32_t aRenderMode, std::uint32_t CharAttrIndex) {
  std::unique_ptr<TVoTextObj> obj = FBlock ? FBlock->NewFieldObj(aName, aText, aRenderMode) : nullptr;
  if (!obj) obj = NewTextObj(TVoTextObjType::voobjTextObject);
  obj->SetObjType(TVoTextObjType::voobjTextObject);
  obj->SetName(std::u16string(aName));
  TVoTextObj* raw = obj.get();
  AppendObject(std::move(obj), CharAttrIndex);
  return raw;
}

TVoTextObj* TParagraph::InsertNewObject(std::int32_t Index, TVoTextObjType ObjType, bool HasClosing, bool IsClosing,
                                        std::uint32_t CharAttrIndex) {
  std::unique_ptr<TVoTextObj> obj = NewTextObj(ObjType);
  TVoTextObj* raw = obj.get();
  const char16_t placeholder = !HasClosing ? kObjectChar : IsClosing ? kObjectCloseChar : kObjectOpenChar;
  Insert(Index, std::move(obj), CharAttrIndex, placeholder);
  return raw;
}

TVoTextObj* TParagraph::OpenObjectAt(std::int32_t posinpar, TVoTextObjTypes ObjTypes) const {
  // Backwards from the position: a closing object of a kind hides one opening object of that
  // kind, so nested pairs of one kind are matched by depth.
  std::int32_t depth = 0;
  for (std::int32_t i = std::clamp(posinpar, 0, CharCount()) - 1; i >= 0; --i) {
    TVoTextObj* o = GetObjectRef(i);
    if (!o || !o->HasMode(voobjUsedPairwise) || !(ObjTypes & textObjTypeBit(o->ObjType()))) continue;
    if (o->HasMode(voobjIsClosing)) ++depth;
    else if (o->HasMode(voobjIsOpening) && depth-- == 0) return o;
  }
  return nullptr;
}

bool TParagraph::HasObjects(bool AllTypes, TVoTextObjTypes TypeSelection) const {
  for (std::int32_t i = 0; i < CharCount(); ++i)
    if (TVoTextObj* o = GetObjectRef(i); o && (AllTypes || (TypeSelection & textObjTypeBit(o->ObjType()))))
      return true;
  return false;
}

}  // namespace folion::wp

namespace folion::wp {

void TParagraph::SetObjectRef(std::int32_t posinpar, std::unique_ptr<TVoTextObj> obj) {
  if (posinpar < 0 || posinpar >= CharCount()) return;
  const std::uint32_t nr = obj ? AttachObject(std::move(obj)) : 0;
  FChars.SetObj(posinpar, nr);
  // The object the character held before is freed unless another character names it.
  OptimizeObjectRefs();
  prop.include(paprMustInit);
  prop.include(paprMustReformat);
}

}  // namespace folion::wp
