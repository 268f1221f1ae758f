#pragma once
// What layout keeps for one text block: its page list and the state a formatting pass carries
// from page to page (columns, heights, the page count of the pass before). The block owns it
// through its layout-state seam; PagesOf and LayoutOf create it on first use.

#include "wp/layout/pages/BlockReformat.h"
#include "wp/layout/pages/VirtPageList.h"
#include "wp/model/document/DocumentSeams.h"

#include <cstdint>
#include <limits>

namespace folion::wp {

class TVoRTFDataCollectionBase;

class TVoBlockLayout final : public IVoBlockLayoutState {
public:
  explicit TVoBlockLayout(TVoRTFDataBlock& block) : Pages(&block) {}

  TVoVirtPageList Pages;

  // Columns of the flow in force: count, gap in twips (0 = the document's default gap),
  // flags, and the height (twips) a limited column set still has on the next page
  // (MaxInt = unlimited).
  std::int32_t _frmColumns = 1;
  std::int32_t _frmColumnsGap = 0;
  std::int32_t _frmColumnsFlags = 0;
  std::int32_t _frmColumns_y = std::numeric_limits<std::int32_t>::max();

  std::int32_t FTextHeight = 0;
  std::int32_t FAbsoluteTextHeight = 0;
  // Page count of the previous pass: a page at or beyond it counts as the last page.
  std::int32_t FLastPageCount = 0;
  // Footnote blocks: room above the footnote on its first page (twips).
  std::int32_t TopOffsetFirstPage = 0;
  bool FInSpecialReformat = false;
  bool FAllowMultiPage = false;

  // Headers and footers: the height of the last layout on their own and what it was made for,
  // so a block is laid out again only when it changed or the page it is made for did.
  bool FSpecialValid = false;
  std::int32_t FSpecialHeight = 0;
  TVoSpecialReformatParams FSpecialParams;

  // Resets the column state and heights at the start of a pass.
  void ResetPass() noexcept;
};

// The block's layout state, created on first use.
TVoBlockLayout& LayoutOf(TVoRTFDataBlock& block);
// The block's page list, created on first use.
TVoVirtPageList& PagesOf(TVoRTFDataBlock& block);
// The block's page list when it has one, else nullptr (never creates).
TVoVirtPageList* FindPagesOf(const TVoRTFDataBlock& block);

// The block goes away: every page of the document's blocks drops the frames that show it, so
// painting before the next layout pass never reaches a freed block.
void RemoveFramesOfBlock(const TVoRTFDataCollectionBase& doc, const TVoRTFDataBlock& block);

}  // namespace folion::wp
