#pragma once
// TVoObjectEnv: the document's view of its inline text objects and embedded objects. The
// operations here need no cursor; the ones that locate, move or insert at the cursor live with
// the cursor.

#include "wp/model/paragraphs/TextObject.h"

#include <string>
#include <string_view>

#include <cstdint>
#include <memory>
#include <vector>

namespace folion::wp {

class TParagraph;
class TVoObject;
class TVoTextObjEx;
class TVoRTFDataCollectionBase;

// A pair of objects that encloses a position: the opening object and where the pair starts
// and ends.
struct TVoObjectSpan {
  TVoTextObj* Obj = nullptr;
  TParagraph* StartPar = nullptr;
  std::int32_t StartPosInPar = -1;
  TParagraph* EndPar = nullptr;
  std::int32_t EndPosInPar = -1;
  explicit operator bool() const noexcept { return Obj != nullptr; }
};

class TVoObjectEnv {
public:
  explicit TVoObjectEnv(TVoRTFDataCollectionBase& doc) : FRTFData(doc) {}
  TVoObjectEnv(const TVoObjectEnv&) = delete;
  TVoObjectEnv& operator=(const TVoObjectEnv&) = delete;

  // Embedded objects of the document; fills ObjectList.
  int Count();
  // Text objects of every block in block and document order; fills TextObjectList.
  int ObjCount();
  TVoObject* ObjectList(int i) const;
  TVoTextObj* TextObjectList(int i) const;

  // The pair of a kind in MatchTypes that encloses (Par, posinpar): backward to the nearest
  // opening object (a closing one met first ends the search), then forward to its closing
  // partner with the same tag.
  TVoObjectSpan LocateInner(TParagraph& Par, std::int32_t posinpar, TVoTextObjTypes MatchTypes) const;
  TVoObjectSpan LocateNext(TVoTextObjTypes MatchTypes, TParagraph& StartPar, std::int32_t StartPosInPar) const;
  // Whether the object at the position has a partner.
  bool FindSibling(TParagraph& Par, std::int32_t posinpar) const;
  // The first object with that tag in `InBlockFirst` (or the body), with LocateInAlltexts also
  // in the other blocks.
  TVoTextObj* TextObjectGet(std::int32_t Tag, bool LocateInAlltexts) const;
  // Moves the object's placeholder (with its attribute) to another position; false when the
  // object is not attached or the destination is out of range.
  bool MoveCharObjectTo(TVoTextObj& textobj, TParagraph& DestPar, std::int32_t DestPosInPar);
  // An embedded object for data in a format ("PNG", "EMF", …) through the document's object classes;
  // w and h (twips) are filled from the object when zero. nullptr when no class takes it.
  TVoObject* NewVoObjectFromData(std::string_view Extension, std::string Data, std::int32_t& w, std::int32_t& h);

  // Frees the embedded objects the document owns; shared objects stay with their owner.
  void Clear();

  std::int32_t FDefaultWrapMode = 0;
  std::int32_t FDefaultRelX = 0, FDefaultRelY = 0;
  std::int32_t FDefaultPositionMode = 0;

private:
  TVoRTFDataCollectionBase& FRTFData;
  std::vector<TVoObject*> FObjects;
  std::vector<TVoTextObj*> FTextObjectsList;
};

}  // namespace folion::wp
