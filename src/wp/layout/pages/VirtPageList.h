#pragma once
// TVoVirtPageList: the laid-out pages of one text block, in order. It owns its pages.

#include "wp/layout/pages/VirtPage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace folion::wp {

class TVoVirtPageList {
public:
  explicit TVoVirtPageList(TVoRTFDataBlock* owner = nullptr) : FOwner(owner) {}
  TVoVirtPageList(const TVoVirtPageList&) = delete;
  TVoVirtPageList& operator=(const TVoVirtPageList&) = delete;

  // The page at index, creating empty pages up to it; index < 0 raises EAssertionFailed.
  TVoVirtPage& GetPages(std::int32_t index);
  // The page at index, or nullptr: never creates.
  TVoVirtPage* Page(std::int32_t index) const;
  std::int32_t GetPageCount() const noexcept { return static_cast<std::int32_t>(FPages.size()); }
  std::int32_t IndexOf(const TVoVirtPage* page) const;
  // Frees the pages from index on (rollback of a pass that made too many).
  void Truncate(std::int32_t count);
  void ClearVirtPages() { FPages.clear(); }
  // Swaps whole page sets (a partial pass keeps the old pages aside).
  void Swap(TVoVirtPageList& other) noexcept;
  TVoRTFDataBlock* Owner() const noexcept { return FOwner; }

private:
  TVoRTFDataBlock* FOwner;
  std::vector<std::unique_ptr<TVoVirtPage>> FPages;
};

}  // namespace folion::wp
