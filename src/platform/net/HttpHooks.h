#pragma once
// The engine's four process-wide HTTP hook slots: create a client, fetch a URL and answer the
// body's size, copy the body, destroy the client. Empty until a host fills them (for example
// with the exports of vohttpget_demo); the image loader and the document's HTTP resource
// requests fetch http:// and https:// addresses through them and do nothing while they are empty.

#include "platform/net/HttpClientFunctions.h"

#include <cstdint>

namespace folion::platform {

struct HttpHooks {
  HttpClientCreateFn create = nullptr;
  HttpClientGetFn get = nullptr;
  HttpClientCopyDataFn copyData = nullptr;
  HttpClientDestroyFn destroy = nullptr;
  // Passed as the first argument of every create() call; the host gives it its own meaning.
  std::int32_t clientParameter = 0;

  // A fetch needs all four; a partly filled set counts as unset.
  bool complete() const noexcept { return create && get && copyData && destroy; }
};

// The slots are read as one snapshot so that a loader thread never pairs create() of one client
// library with destroy() of another while the host swaps them. Thread-safe.
HttpHooks httpHooks();
void setHttpHooks(const HttpHooks& hooks);
void clearHttpHooks();

}  // namespace folion::platform
