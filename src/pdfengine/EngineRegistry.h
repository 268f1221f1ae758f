#pragma once
// The process-wide table that routes engine callbacks to the binding owning the engine handle.
// It is never destroyed: an engine may still call back while the process shuts down, and a
// callback must then find an empty table, not freed memory. Every operation holds one lock for
// its whole duration, so components on several threads may start and stop engines at once.

#include "pdfengine/LumoContract.h"

#include <mutex>
#include <utility>
#include <vector>

namespace folion::pdf {

class TPDFInterface;

class EngineRegistry {
public:
  static EngineRegistry& instance();

  // Registers the component of a handle; a handle already present is re-pointed.
  void add(LumoHandle handle, TPDFInterface* component);
  // Removes the pair only while it still names this component, so that a component stopping late
  // never unregisters a newer owner of the same number (two engine libraries may count alike).
  void remove(LumoHandle handle, const TPDFInterface* component);
  // The component of a handle, or null. The pointer observes: the component outlives every call
  // into its own engine, and callbacks arrive only during such calls.
  TPDFInterface* find(LumoHandle handle) const;
  std::size_t size() const;

private:
  EngineRegistry() = default;

  mutable std::mutex FLock;
  std::vector<std::pair<LumoHandle, TPDFInterface*>> FEntries;
};

}  // namespace folion::pdf
