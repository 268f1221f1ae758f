#include "httpget/CurlGlobal.h"

#include <curl/curl.h>

namespace folion::httpget {

bool ensureCurlGlobalInit() noexcept {
  // A function-local static is initialised exactly once even when clients start on many threads.
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace folion::httpget
