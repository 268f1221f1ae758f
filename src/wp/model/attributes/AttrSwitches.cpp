/*
 * Keeps the two process-wide attribute switches in atomics and routes all 8-bit text conversion
 * through the UTF-8 switch.
 */
#include "wp/model/attributes/AttrSwitches.h"

#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <atomic>

namespace folion::wp {
namespace {
std::atomic<bool> gUseUTF8{true};
std::atomic<std::size_t> gMaxNumberTextLength{0};
}  // namespace

// Relaxed loads and stores keep each switch consistent on its own; they order no other data.
bool voUseUTF8() noexcept { return gUseUTF8.load(std::memory_order_relaxed); }
void setVoUseUTF8(bool on) noexcept { gUseUTF8.store(on, std::memory_order_relaxed); }
std::string toSwitchedString(std::u16string_view text) {
  return voUseUTF8() ? platform::utf16ToUtf8(text) : platform::utf16ToSystem(text);
}
std::u16string fromSwitchedString(std::string_view text) {
  return voUseUTF8() ? platform::utf8ToUtf16(text) : platform::systemToUtf16(text);
}

std::size_t voMaxNumberTextLength() noexcept { return gMaxNumberTextLength.load(std::memory_order_relaxed); }
void setVoMaxNumberTextLength(std::size_t length) noexcept {
  gMaxNumberTextLength.store(length, std::memory_order_relaxed);
}

}  // namespace folion::wp
