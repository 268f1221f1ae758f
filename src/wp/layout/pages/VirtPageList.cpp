#include "wp/layout/pages/VirtPageList.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace folion::wp {

namespace {
// No block is laid out on more pages than this: a flow that asks for more has lost its way.
constexpr std::int32_t kMaxPages = 1'000'000;
}  // namespace

TVoVirtPage& TVoVirtPageList::GetPages(std::int32_t index) {
  VO_ASSERT(index >= 0 && index < kMaxPages, "page index out of range");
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
