#pragma once
// A shared library loaded at run time by file name, with look-up of its exports by name.
// Moving transfers ownership; the destructor unloads unless release() was called.

#include <string>

namespace folion::platform {

class DynamicLibrary {
public:
  DynamicLibrary() = default;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  // Loads the library; false on failure with the loader's message in lastError().
  // A file name without a "/" is searched on the loader's path, as the platform does.
  bool load(const std::string& fileName);
  // Unloads now (no-op when nothing is loaded).
  void unload() noexcept;
  // Forgets the library without unloading it: its code stays mapped until the process ends
  // (for callers that must not unload while callbacks into it may still run).
  void release() noexcept;

  bool isLoaded() const noexcept { return FHandle != nullptr; }
  const std::string& fileName() const noexcept { return FFileName; }

  // The address of an export, or nullptr with the loader's message in lastError().
  void* symbol(const char* name) const;
  template <typename Fn>
  Fn function(const char* name) const {
    return reinterpret_cast<Fn>(symbol(name));
  }

  const std::string& lastError() const noexcept { return FLastError; }

private:
  void* FHandle = nullptr;
  std::string FFileName;
  mutable std::string FLastError;
};

}  // namespace folion::platform
