#pragma once
// How a binding reaches an engine library: load by file name, look up exports, unload. The
// default loader uses the platform's dynamic libraries; tests inject their own to hide exports
// or to count loads and unloads.

#include <functional>
#include <memory>
#include <string>

namespace folion::pdf {

class IEngineLibrary {
public:
  virtual ~IEngineLibrary() = default;  // unloads, unless release() was called
  // Address of an export looked up by its 8-bit name, or null.
  virtual void* symbol(const char* name) = 0;
  // Keeps the library mapped for the rest of the process (the binding's NoFreeLib).
  virtual void release() noexcept = 0;
};

// Loads a library; null with `error` set (the loader's reason) on failure.
using EngineLibraryLoader =
    std::function<std::unique_ptr<IEngineLibrary>(const std::string& fileName, std::string& error)>;

EngineLibraryLoader defaultEngineLibraryLoader();

}  // namespace folion::pdf
