#pragma once
// Test-side access to a fixture engine library: keeps it loaded while the test runs, reads its
// call trace and sets its answers. Also a loader that counts loads, unloads and releases and can
// hide one export, for the binding's injectable loader.

#include "FixtureControl.h"
#include "pdfengine/EngineLibrary.h"
#include "pdfengine/LumoContract.h"
#include "platform/system/DynamicLibrary.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace folion::pdf::test {

class FixtureProbe {
public:
  explicit FixtureProbe(const char* path);
  void reset() const;
  void set(const char* key, intptr_t value) const;
  std::vector<std::string> trace() const;
  // Trace lines of one engine handle.
  std::vector<std::string> traceOf(LumoHandle h) const;
  std::optional<TPDFInitRecord> lastInitRecord() const;
  int instanceCount() const;

private:
  platform::DynamicLibrary FLibrary;
  TFixtureReset FReset = nullptr;
  TFixtureReadTrace FReadTrace = nullptr;
  TFixtureSetValue FSetValue = nullptr;
  TFixtureLastInitRecord FLastInitRecord = nullptr;
  TFixtureInstanceCount FInstanceCount = nullptr;
};

// True while the process has the library mapped (asks the loader without loading it).
bool isLibraryMapped(const char* path);

struct LoaderLog {
  int loads = 0;
  int unloads = 0;
  int releases = 0;
};

// The default loader, counted into `log`; `hidden` names an export to pretend is missing.
EngineLibraryLoader countingLoader(std::shared_ptr<LoaderLog> log, std::string hidden = {});

}  // namespace folion::pdf::test
