#include "convello/InstanceTable.h"

namespace folion::convello {

// Destroyed when the library is unloaded (or the process ends); engines a host left running are
// finished then.
InstanceTable& InstanceTable::instance() {
  static InstanceTable table;
  return table;
}

std::shared_ptr<ConvelloEngine> InstanceTable::find(LumoHandle h) const {
  std::lock_guard<std::mutex> lock(FMutex);
  const auto it = FEngines.find(h);
  return it == FEngines.end() ? nullptr : it->second;
}

std::shared_ptr<ConvelloEngine> InstanceTable::remove(LumoHandle h) {
  std::lock_guard<std::mutex> lock(FMutex);
  const auto it = FEngines.find(h);
  if (it == FEngines.end()) return nullptr;
  std::shared_ptr<ConvelloEngine> e = std::move(it->second);
  FEngines.erase(it);
  return e;
}

}  // namespace folion::convello
