#include "wp/model/attributes/AttrSwitches.h"

#include <atomic>

namespace folion::wp {
namespace {
std::atomic<bool> gUseUTF8{true};
std::atomic<std::size_t> gMaxNumberTextLength{0};
}  // namespace

bool voUseUTF8() noexcept { return gUseUTF8.load(std::memory_order_relaxed); }
void setVoUseUTF8(bool on) noexcept { gUseUTF8.store(on, std::memory_order_relaxed); }
std::size_t voMaxNumberTextLength() noexcept { return gMaxNumberTextLength.load(std::memory_order_relaxed); }
void setVoMaxNumberTextLength(std::size_t length) noexcept {
  gMaxNumberTextLength.store(length, std::memory_order_relaxed);
}

}  // namespace folion::wp
