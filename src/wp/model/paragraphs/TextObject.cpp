#include "wp/model/paragraphs/TextObject.h"

namespace folion::wp {

std::atomic<std::int32_t> TVoTextObj::sRunningNr{0};

TVoTextObj::TVoTextObj(TVoTextObjType type)
    : FRunningNr(sRunningNr.fetch_add(1, std::memory_order_relaxed) + 1), FObjType(type) {}

std::unique_ptr<TVoTextObj> TVoTextObj::CreateCopy(TParagraph* ForParentParagraph) const {
  auto copy = std::make_unique<TVoTextObj>(FObjType);
  CopyBaseTo(*copy);
  copy->FParentParObj = nullptr;
  (void)ForParentParagraph;
  return copy;
}

void TVoTextObj::CopyBaseTo(TVoTextObj& target) const {
  target.FObjType = FObjType;
  // The used mark belongs to the source's sweep, not to the copy.
  target.FObjMode = FObjMode & ~(1u << voobjIsUsed);
  target.FName = FName;
}

}  // namespace folion::wp
