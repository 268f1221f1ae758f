#pragma once
// The four entry points of an HTTP download client, as exported by vohttpget_demo and as held by
// the engine's process-wide hook slots. Header only: the download library includes it without
// linking anything of the engine. The handle is pointer-sized; every other value is 32-bit.
//
// Contract shared by both sides:
//   create(a, b)               a new client, or 0 when none could be made; a and b are ignored
//   get(client, url, 0)        fetches url (zero-terminated, UTF-8) and answers the body's size,
//                              or -1 when no complete exchange took place (the body is then empty)
//   copyData(client, buf, n)   copies up to n bytes of the last body from its start into buf and
//                              answers the count, 0 before any successful get, -1 on bad arguments
//   destroy(client)            frees the client and its body; 0 is ignored

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define FOLION_HTTP_CALL __stdcall
#else
#define FOLION_HTTP_CALL
#endif

namespace folion::platform {

extern "C" {
typedef std::intptr_t(FOLION_HTTP_CALL* HttpClientCreateFn)(std::int32_t, std::int32_t);
typedef std::int32_t(FOLION_HTTP_CALL* HttpClientGetFn)(std::intptr_t client, const char* url, std::int32_t);
typedef std::int32_t(FOLION_HTTP_CALL* HttpClientCopyDataFn)(std::intptr_t client, void* buffer, std::int32_t size);
typedef void(FOLION_HTTP_CALL* HttpClientDestroyFn)(std::intptr_t client);
}

}  // namespace folion::platform
