#include "platform/net/HttpHooks.h"

#include <mutex>

namespace folion::platform {

namespace {
// Constant-initialised, so the slots are usable before any static constructor of the engine runs.
constinit std::mutex gHooksLock;
constinit HttpHooks gHooks;
}  // namespace

HttpHooks httpHooks() {
  std::lock_guard lock(gHooksLock);
  return gHooks;
}

void setHttpHooks(const HttpHooks& hooks) {
  std::lock_guard lock(gHooksLock);
  gHooks = hooks;
}

void clearHttpHooks() {
  std::lock_guard lock(gHooksLock);
  gHooks = HttpHooks{};
}

}  // namespace folion::platform
