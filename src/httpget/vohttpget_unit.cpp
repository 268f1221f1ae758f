// The four exports of vohttpget_demo. Each catches everything: no exception crosses into a host.

#include "httpget/VoHttpGet.h"

#include "httpget/CurlGlobal.h"
#include "httpget/HttpClient.h"
#include "httpget/HttpSettings.h"

#include <type_traits>

namespace {

using folion::httpget::HttpClient;

// The exports must fit the engine's hook slots exactly.
static_assert(std::is_same_v<decltype(&vohttp_Init), folion::platform::HttpClientCreateFn>);
static_assert(std::is_same_v<decltype(&vohttp_get), folion::platform::HttpClientGetFn>);
static_assert(std::is_same_v<decltype(&vohttp_copydata), folion::platform::HttpClientCopyDataFn>);
static_assert(std::is_same_v<decltype(&vohttp_Exit), folion::platform::HttpClientDestroyFn>);

HttpClient* clientOf(std::intptr_t handle) noexcept {
  // Other invalid handles cannot be told from valid ones; 0 at least must not crash the host.
  return reinterpret_cast<HttpClient*>(handle);
}

}  // namespace

extern "C" {

std::intptr_t FOLION_HTTP_CALL vohttp_Init(std::int32_t, std::int32_t) {
  try {
    if (!folion::httpget::ensureCurlGlobalInit()) return 0;
    auto* client = new HttpClient(folion::httpget::HttpSettings::fromEnvironment());
    return reinterpret_cast<std::intptr_t>(client);
  } catch (...) {
    return 0;
  }
}

std::int32_t FOLION_HTTP_CALL vohttp_get(std::intptr_t handle, const char* url, std::int32_t) {
  HttpClient* client = clientOf(handle);
  if (client == nullptr) return -1;
  try {
    return client->get(url);
  } catch (...) {
    return -1;
  }
}

std::int32_t FOLION_HTTP_CALL vohttp_copydata(std::intptr_t handle, void* buffer, std::int32_t size) {
  HttpClient* client = clientOf(handle);
  if (client == nullptr || buffer == nullptr || size < 0) return -1;
  try {
    return client->copyData(buffer, size);
  } catch (...) {
    return -1;
  }
}

void FOLION_HTTP_CALL vohttp_Exit(std::intptr_t handle) {
  try {
    delete clientOf(handle);
  } catch (...) {
  }
}

}  // extern "C"
