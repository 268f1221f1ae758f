/*
 * Creates and looks up the layout state a block carries. LayoutOf makes a TVoBlockLayout on first
 * use and PagesOf reaches the page list through it. FindPagesOf only looks, giving nullptr for a
 * block with no state or with state of another kind.
 */
#include "wp/layout/pages/BlockLayout.h"

#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "platform/core/Assert.h"

#include <memory>

namespace folion::wp {

// The page list, FLastPageCount and the header and footer fields are left as they were.
void TVoBlockLayout::ResetPass() noexcept {
  _frmColumns = 1;
  _frmColumnsGap = 0;
  _frmColumnsFlags = 0;
  _frmColumns_y = std::numeric_limits<std::int32_t>::max();
  FTextHeight = 0;
  FAbsoluteTextHeight = 0;
}

TVoBlockLayout& LayoutOf(TVoRTFDataBlock& block) {
  if (!block.FLayoutState) block.FLayoutState = std::make_unique<TVoBlockLayout>(block);
  // Only layout creates the state, so it is always ours.
  auto* state = dynamic_cast<TVoBlockLayout*>(block.FLayoutState.get());
  VO_ASSERT(state != nullptr, "block layout state of another kind");
  return *state;
}

TVoVirtPageList& PagesOf(TVoRTFDataBlock& block) { return LayoutOf(block).Pages; }

TVoVirtPageList* FindPagesOf(const TVoRTFDataBlock& block) {
  auto* state = dynamic_cast<TVoBlockLayout*>(block.FLayoutState.get());
  return state ? &state->Pages : nullptr;
}

// Every block's pages are scanned, including the removed block's own; blocks never laid out are
// skipped.
void RemoveFramesOfBlock(const TVoRTFDataCollectionBase& doc, const TVoRTFDataBlock& block) {
  for (const auto& b : doc.Blocks()) {
    TVoVirtPageList* pages = FindPagesOf(*b);
    if (!pages) continue;
    for (std::int32_t i = 0; i < pages->GetPageCount(); ++i) pages->Page(i)->RemoveRTFData(&block);
  }
}

}  // namespace folion::wp
