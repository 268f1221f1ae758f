/*
 * Loads the shared library named by FOLION_HTTPGET_LIBRARY once and resolves its four exports into
 * function pointers. It also implements the client's copy helper and an environment guard that
 * puts the previous value back when it is destroyed.
 */
#include "HttpGetLibrary.h"

#include <stdexcept>
#include <vector>

namespace folion::httpget::testing {

const HttpGetLibrary& HttpGetLibrary::instance() {
  // The lambda runs once per process, and the object is never deleted. If the lambda throws, the
  // static stays uninitialized and the next call tries the load again.
  static const HttpGetLibrary* loaded = [] {
    auto* lib = new HttpGetLibrary;
    if (!lib->library.load(FOLION_HTTPGET_LIBRARY)) throw std::runtime_error(lib->library.lastError());
    lib->init = lib->library.function<platform::HttpClientCreateFn>("vohttp_Init");
    lib->get = lib->library.function<platform::HttpClientGetFn>("vohttp_get");
    lib->copyData = lib->library.function<platform::HttpClientCopyDataFn>("vohttp_copydata");
    lib->exit = lib->library.function<platform::HttpClientDestroyFn>("vohttp_Exit");
    // Any missing export stops loading, so callers may call all four pointers without null checks.
    if (!lib->init || !lib->get || !lib->copyData || !lib->exit) throw std::runtime_error("export missing");
    return lib;
  }();
  return *loaded;
}

std::string Client::copy(std::int32_t size) const {
  // The extra byte keeps data() non-null when size is 0.
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  const std::int32_t copied = copyData(buffer.data(), size);
  // A negative result is turned into the text "<-1>" so that it never compares equal to an empty
  // body.
  if (copied < 0) return "<-1>";
  return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : FName(name) {
  // The old value is saved only if one was set, so the destructor can tell an unset variable from
  // an empty one.
  if (const char* old = std::getenv(name)) FSaved = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (FSaved)
    ::setenv(FName.c_str(), FSaved->c_str(), 1);
  else
    ::unsetenv(FName.c_str());
}

}  // namespace folion::httpget::testing
