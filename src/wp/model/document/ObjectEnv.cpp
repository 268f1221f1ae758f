/*
 * Answers document-wide questions about embedded objects and inline text objects without a cursor.
 * Count and ObjCount rebuild snapshots that ObjectList and TextObjectList then index: one from the
 * owner list, the other by scanning every block's paragraphs character by character. Each index
 * call therefore reads the state as of the last count call. Pair lookup walks backward across
 * paragraphs, and tag lookup searches the cursor's block before the others. Moving a placeholder
 * marks both paragraphs for reformat and the document modified, while new embedded objects go to
 * the document's owner list.
 */
#include "wp/model/document/ObjectEnv.h"

#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObjectRegistry.h"

namespace folion::wp {

namespace {
// True when the object's type bit is among the requested types; a zero mask matches nothing.
bool typeIn(const TVoTextObj& o, TVoTextObjTypes types) { return (types & textObjTypeBit(o.ObjType())) != 0; }

// Null for plain characters, so callers can scan every position and skip the ones without an
// object.
TVoTextObj* objectAt(const TParagraph& p, std::int32_t pos) {
  return p.IsCharObject(pos) ? p.GetObjectRef(pos) : nullptr;
}

// The start fields come from the caller; the end fields stay nullptr and −1 unless the object is
// an extended one that reports its end tag.
TVoObjectSpan spanOf(TVoTextObj* open, TParagraph* par, std::int32_t pos) {
  TVoObjectSpan span;
  span.Obj = open;
  span.StartPar = par;
  span.StartPosInPar = pos;
  if (auto* ex = dynamic_cast<TVoTextObjEx*>(open)) {
    const TVoTextObjLocation end = ex->GetEndTag();
    span.EndPar = end.Par;
    span.EndPosInPar = end.Index;
  }
  return span;
}
}  // namespace

// Rebuilds the snapshot on every call, so ObjectList only sees objects that were present at the
// last call.
int TVoObjectEnv::Count() {
  FObjects.clear();
  TVoObjectOwnerList& list = *FRTFData.ObjectOwnerList();
  for (std::size_t i = 0; i < list.Count(); ++i) FObjects.push_back(list.Item(i));
  return static_cast<int>(FObjects.size());
}

// Walks each block along Next() and collects every character that holds an object, in block and
// then text order.
int TVoObjectEnv::ObjCount() {
  FTextObjectsList.clear();
  for (const auto& b : FRTFData.Blocks())
    for (TParagraph* p = b->FirstPar(); p; p = p->Next())
      for (std::int32_t i = 0; i < p->CharCount(); ++i)
        if (TVoTextObj* o = objectAt(*p, i)) FTextObjectsList.push_back(o);
  return static_cast<int>(FTextObjectsList.size());
}

// Out-of-range indices, including any index used before Count has run, give nullptr.
TVoObject* TVoObjectEnv::ObjectList(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < FObjects.size() ? FObjects[static_cast<std::size_t>(i)] : nullptr;
}

TVoTextObj* TVoObjectEnv::TextObjectList(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < FTextObjectsList.size()
             ? FTextObjectsList[static_cast<std::size_t>(i)]
             : nullptr;
}

TVoObjectSpan TVoObjectEnv::LocateInner(TParagraph& Par, std::int32_t posinpar, TVoTextObjTypes MatchTypes) const {
  // Backward to the nearest opening object; a closing one met first means the position is not
  // inside a pair.
  TParagraph* p = &Par;
  // Starts at the character before the position, clamped to the paragraph end; for posinpar 0
  // nothing in Par is checked and the search continues at the last character of prev().
  std::int32_t pos = std::min(posinpar, Par.CharCount()) - 1;
  while (p) {
    for (; pos >= 0; --pos) {
      TVoTextObj* o = objectAt(*p, pos);
      if (!o || !typeIn(*o, MatchTypes)) continue;
      if (o->HasMode(voobjIsClosing)) return {};
      if (o->HasMode(voobjIsOpening)) return spanOf(o, p, pos);
    }
    p = p->prev();
    if (p) pos = p->CharCount() - 1;
  }
  return {};
}

TVoObjectSpan TVoObjectEnv::LocateNext(TVoTextObjTypes MatchTypes, TParagraph& StartPar,
                                       std::int32_t StartPosInPar) const {
  // The same backward search as LocateInner with the arguments reordered.
  return LocateInner(StartPar, StartPosInPar, MatchTypes);
}

bool TVoObjectEnv::FindSibling(TParagraph& Par, std::int32_t posinpar) const {
  auto* o = dynamic_cast<TVoTextObjEx*>(objectAt(Par, posinpar));
  if (!o) return false;
  // Only extended objects can have partners, and the mode bit alone is not enough: the recorded
  // partner object must exist.
  if (o->HasMode(voobjIsOpening)) return o->GetEndTag().Obj != nullptr;
  if (o->HasMode(voobjIsClosing)) return o->GetStartTag().Obj != nullptr;
  return false;
}

TVoTextObj* TVoObjectEnv::TextObjectGet(std::int32_t Tag, bool LocateInAlltexts) const {
  auto search = [Tag](const TVoRTFDataBlock& b) -> TVoTextObj* {
    for (TParagraph* p = b.FirstPar(); p; p = p->Next())
      for (std::int32_t i = 0; i < p->CharCount(); ++i)
        if (auto* o = dynamic_cast<TVoTextObjEx*>(objectAt(*p, i)); o && o->Tag() == Tag) return o;
    return nullptr;
  };
  // The cursor's current block is searched first, else the body; with LocateInAlltexts the
  // remaining blocks follow in block order, skipping the one already searched.
  const TVoRTFDataBlock* first = nullptr;
  if (IVoDocumentCursor* c = FRTFData.Cursor()) first = c->CurrentBlock();
  if (!first) first = FRTFData.Body();
  if (first)
    if (TVoTextObj* o = search(*first)) return o;
  if (!LocateInAlltexts) return nullptr;
  for (const auto& b : FRTFData.Blocks())
    if (b.get() != first)
      if (TVoTextObj* o = search(*b)) return o;
  return nullptr;
}

bool TVoObjectEnv::MoveCharObjectTo(TVoTextObj& textobj, TParagraph& DestPar, std::int32_t DestPosInPar) {
  TParagraph* src = textobj.ParentPar();
  if (!src) return false;
  const std::int32_t pos = src->PositionOfObject(&textobj);
  if (pos < 0) return false;
  // Out-of-range destinations are clamped to 0…CharCount rather than refused.
  DestPosInPar = std::clamp(DestPosInPar, 0, DestPar.CharCount());
  // Inserting at the object's own position or just after it leaves it in place, so nothing moves
  // and nothing is marked modified; this still counts as success.
  if (src == &DestPar && (DestPosInPar == pos || DestPosInPar == pos + 1)) return true;
  src->MoveChar(pos, 1, DestPar, DestPosInPar);
  src->prop.include(paprMustReformat);
  DestPar.prop.include(paprMustReformat);
  FRTFData.SetModified(true);
  return true;
}

TVoObject* TVoObjectEnv::NewVoObjectFromData(std::string_view Extension, std::string Data, std::int32_t& w,
                                             std::int32_t& h) {
  const TVoObjectClassRegistry* classes = FRTFData.ObjectClasses();
  std::unique_ptr<TVoObject> obj = classes ? classes->CreateForExtension(Extension) : nullptr;
  if (!obj) return nullptr;
  obj->SetData(std::move(Data));
  // Each byte of Extension becomes one UTF-16 code unit.
  obj->FCreatedForClassName = std::u16string(Extension.begin(), Extension.end());
  std::int32_t cw = 0, ch = 0;
  // The object's own size fills only the dimensions passed as 0 or less; when it reports no size,
  // w and h keep their values.
  if (obj->GetContentsWH(cw, ch)) {
    if (w <= 0) w = cw;
    if (h <= 0) h = ch;
  }
  return FRTFData.ObjectOwnerList()->Add(std::move(obj));
}

void TVoObjectEnv::Clear() {
  FObjects.clear();
  FTextObjectsList.clear();
  // Only the document's own list: objects in a properties object's shared list are still
  // referred to by the other documents that share it.
  FRTFData.ReferencedObjects().Clear();
}

}  // namespace folion::wp
