/*
 * Owns a block's pages, indexed from 0. GetPages creates every missing page up to the index and
 * numbers each by its position; Page only looks pages up. Swap exchanges two lists and points each
 * page's FList at its new list.
 */
#include "wp/layout/pages/VirtPageList.h"

#include "wp/layout/pages/PageLimits.h"
#include "platform/core/Assert.h"
#include "platform/core/InputLimits.h"

#include <algorithm>

namespace folion::wp {

TVoVirtPage& TVoVirtPageList::GetPages(std::int32_t index) {
  VO_ASSERT(index >= 0, "negative page index");
  // The limit is checked before the loop, so no page is created beyond kMaxPages.
  InputLimits::check(static_cast<std::uint64_t>(index) + 1, pagelimits::kMaxPages, "kMaxPages", "pages of a block");
  while (GetPageCount() <= index) {
    auto page = std::make_unique<TVoVirtPage>(FOwner, this);
    page->FRTFPageNr = GetPageCount();
    FPages.push_back(std::move(page));
  }
  return *FPages[static_cast<std::size_t>(index)];
}

TVoVirtPage* TVoVirtPageList::Page(std::int32_t index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return FPages[static_cast<std::size_t>(index)].get();
}

std::int32_t TVoVirtPageList::IndexOf(const TVoVirtPage* page) const {
  for (std::size_t i = 0; i < FPages.size(); ++i)
    if (FPages[i].get() == page) return static_cast<std::int32_t>(i);
  return -1;
}

void TVoVirtPageList::Truncate(std::int32_t count) {
  if (count < 0) count = 0;
  if (count < GetPageCount()) FPages.resize(static_cast<std::size_t>(count));
}

void TVoVirtPageList::Swap(TVoVirtPageList& other) noexcept {
  FPages.swap(other.FPages);
  for (auto& p : FPages) p->FList = this;
  for (auto& p : other.FPages) p->FList = &other;
}

}  // namespace folion::wp
