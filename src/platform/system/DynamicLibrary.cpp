#include "platform/system/DynamicLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <utility>

namespace folion::platform {

namespace {
// dlerror() keeps one message per thread, but dlopen/dlsym of two threads may interleave with
// another caller's dlerror() on some C libraries; one lock keeps call and message together.
std::mutex gLoaderLock;

std::string takeLoaderError() {
  const char* text = dlerror();
  return text ? std::string(text) : std::string("unknown loader error");
}
}  // namespace

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)),
      FFileName(std::move(other.FFileName)),
      FLastError(std::move(other.FLastError)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    unload();
    FHandle = std::exchange(other.FHandle, nullptr);
    FFileName = std::move(other.FFileName);
    FLastError = std::move(other.FLastError);
  }
  return *this;
}

DynamicLibrary::~DynamicLibrary() { unload(); }

bool DynamicLibrary::load(const std::string& fileName) {
  unload();
  FFileName = fileName;
  if (fileName.empty()) {
    FLastError = "no library name given";
    return false;
  }
  std::lock_guard lock(gLoaderLock);
  dlerror();
  // RTLD_LOCAL: two engine libraries loaded side by side must not resolve into each other.
  FHandle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    FLastError = takeLoaderError();
    return false;
  }
  FLastError.clear();
  return true;
}

void DynamicLibrary::unload() noexcept {
  if (!FHandle) return;
  std::lock_guard lock(gLoaderLock);
  dlclose(FHandle);
  FHandle = nullptr;
}

void DynamicLibrary::release() noexcept { FHandle = nullptr; }

void* DynamicLibrary::symbol(const char* name) const {
  if (!FHandle) {
    FLastError = "library not loaded";
    return nullptr;
  }
  std::lock_guard lock(gLoaderLock);
  dlerror();
  void* address = dlsym(FHandle, name);
  if (!address) FLastError = takeLoaderError();
  return address;
}

}  // namespace folion::platform
