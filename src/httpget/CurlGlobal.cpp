#include "httpget/CurlGlobal.h"

#include <curl/curl.h>

namespace folion::httpget {

namespace {

struct CurlGlobalState {
  bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CurlGlobalState() = default;
  CurlGlobalState(const CurlGlobalState&) = delete;
  CurlGlobalState& operator=(const CurlGlobalState&) = delete;
  ~CurlGlobalState() {
    if (ok) curl_global_cleanup();
  }
};

}  // namespace

bool ensureCurlGlobalInit() noexcept {
  // A function-local static is initialised exactly once even when clients start on many threads.
  static const CurlGlobalState state;
  return state.ok;
}

}  // namespace folion::httpget
