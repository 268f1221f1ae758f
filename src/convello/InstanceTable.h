#pragma once
// The engine instances of the process, by handle. Handles are small numbers handed out once
// (never reused while the library stays loaded), so a stale handle finds nothing. A call holds
// its instance by shared pointer, so a Finalize on another thread cannot free it under the call.

#include "convello/ConvelloEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace folion::convello {

class InstanceTable {
public:
  static InstanceTable& instance();

  // Adds an engine made by `make(handle)`; 0 when the handles are used up.
  template <typename Make>
  LumoHandle add(Make make) {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FNext == 0) return 0;
    const LumoHandle h = FNext++;
    FEngines.emplace(h, make(h));
    return h;
  }
  std::shared_ptr<ConvelloEngine> find(LumoHandle h) const;
  std::shared_ptr<ConvelloEngine> remove(LumoHandle h);

private:
  InstanceTable() = default;
  mutable std::mutex FMutex;
  std::map<LumoHandle, std::shared_ptr<ConvelloEngine>> FEngines;
  LumoHandle FNext = 1;
};

}  // namespace folion::convello
