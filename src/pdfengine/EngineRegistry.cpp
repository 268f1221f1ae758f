/*
 * Keeps the handle-to-component table as a vector of pairs searched linearly under the one mutex;
 * add replaces an existing handle's component, remove needs both handle and component to match,
 * and find returns the first match.
 */
#include "pdfengine/EngineRegistry.h"

#include <algorithm>

namespace folion::pdf {

EngineRegistry& EngineRegistry::instance() {
  // Deliberately leaked (see the header); still reachable, so leak checkers stay quiet.
  static EngineRegistry* const registry = new EngineRegistry();
  return *registry;
}

void EngineRegistry::add(LumoHandle handle, TPDFInterface* component) {
  std::lock_guard lock(FLock);
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& e) { return e.first == handle; });
  // Re-pointing keeps each handle in the table at most once, so find's first match is the only
  // one.
  if (it != FEntries.end())
    it->second = component;
  else
    FEntries.emplace_back(handle, component);
}

void EngineRegistry::remove(LumoHandle handle, const TPDFInterface* component) {
  std::lock_guard lock(FLock);
  std::erase_if(FEntries, [&](const auto& e) { return e.first == handle && e.second == component; });
}

TPDFInterface* EngineRegistry::find(LumoHandle handle) const {
  std::lock_guard lock(FLock);
  auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& e) { return e.first == handle; });
  return it != FEntries.end() ? it->second : nullptr;
}

std::size_t EngineRegistry::size() const {
  std::lock_guard lock(FLock);
  return FEntries.size();
}

}  // namespace folion::pdf
