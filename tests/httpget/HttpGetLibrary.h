#pragma once
// The built vohttpget_demo, loaded once per test program by file name as a host loads it, and a
// client handle that is freed on every path.

#include "platform/net/HttpClientFunctions.h"
#include "platform/system/DynamicLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace folion::httpget::testing {

struct HttpGetLibrary {
  platform::DynamicLibrary library;
  platform::HttpClientCreateFn init = nullptr;
  platform::HttpClientGetFn get = nullptr;
  platform::HttpClientCopyDataFn copyData = nullptr;
  platform::HttpClientDestroyFn exit = nullptr;

  // Stays loaded until the process ends: unloading would drop libcurl's global state while
  // the leak checker still looks at it.
  static const HttpGetLibrary& instance();
};

class Client {
public:
  Client() : FLib(HttpGetLibrary::instance()), FHandle(FLib.init(0, 0)) {}
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() { FLib.exit(FHandle); }

  std::intptr_t handle() const noexcept { return FHandle; }
  std::int32_t get(const std::string& url) const { return FLib.get(FHandle, url.c_str(), 0); }
  std::int32_t copyData(void* buffer, std::int32_t size) const { return FLib.copyData(FHandle, buffer, size); }
  // The body as copied into a buffer of the given size.
  std::string copy(std::int32_t size) const;

private:
  const HttpGetLibrary& FLib;
  std::intptr_t FHandle;
};

// Sets an environment variable for the life of the object (the library reads its settings when
// a client is made). Only for use while no other thread reads the environment.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

private:
  std::string FName;
  std::optional<std::string> FSaved;
};

}  // namespace folion::httpget::testing
