/*
 * CreateCopy builds a fresh object and fills it through Assign, which copies only the position and
 * type, leaving the parent and list links unset.
 */
#include "wp/model/paragraphs/CustomParagraphObj.h"

namespace folion::wp {

std::unique_ptr<TCustomParagraphObj> TCustomParagraphObj::CreateCopy() const {
  auto copy = std::make_unique<TCustomParagraphObj>();
  copy->Assign(*this);
  return copy;
}

void TCustomParagraphObj::Assign(const TCustomParagraphObj& Source) {
  FPosition = Source.FPosition;
  FParagraphObjTyp = Source.FParagraphObjTyp;
}

}  // namespace folion::wp
