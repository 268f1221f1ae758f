/*
 * Provides the default loader: it loads the named file through the platform's dynamic-library
 * wrapper and, on success, hands the loaded library to an adapter that exposes lookups and release
 * through IEngineLibrary.
 */
#include "pdfengine/EngineLibrary.h"

#include "platform/system/DynamicLibrary.h"

namespace folion::pdf {

namespace {

class DynamicEngineLibrary final : public IEngineLibrary {
public:
  explicit DynamicEngineLibrary(platform::DynamicLibrary library) : FLibrary(std::move(library)) {}
  void* symbol(const char* name) override { return FLibrary.symbol(name); }
  void release() noexcept override { FLibrary.release(); }

private:
  platform::DynamicLibrary FLibrary;
};

}  // namespace

EngineLibraryLoader defaultEngineLibraryLoader() {
  return [](const std::string& fileName, std::string& error) -> std::unique_ptr<IEngineLibrary> {
    platform::DynamicLibrary library;
    // On failure the loader reports the wrapper's last error and returns null.
    if (!library.load(fileName)) {
      error = library.lastError();
      return nullptr;
    }
    return std::make_unique<DynamicEngineLibrary>(std::move(library));
  };
}

}  // namespace folion::pdf
