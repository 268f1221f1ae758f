#pragma once
// Public interface of vohttpget_demo: fetch the body of one HTTP resource into memory, then copy
// it into a buffer that the host owns. A host loads the library by file name and looks the four
// functions up by these names; their types are those of platform/net/HttpClientFunctions.h.
// No exception and no error leaves these functions: failures answer -1 (or 0 from vohttp_Init).

#include "platform/net/HttpClientFunctions.h"

#include <cstdint>

#if defined(_WIN32)
#define VOHTTP_EXPORT __declspec(dllexport)
#else
#define VOHTTP_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// vohttp_Init: creates one client with its own connection and body buffer.
//   Both arguments are ignored (kept for the hosts that pass them).
//   Returns the client's handle, or 0 when no client could be made.
//   Ownership: the host frees the handle with vohttp_Exit exactly once.
VOHTTP_EXPORT std::intptr_t FOLION_HTTP_CALL vohttp_Init(std::int32_t, std::int32_t);

// vohttp_get: sends GET for url and keeps the response body, whatever the HTTP status.
//   url: zero-terminated; bytes beyond ASCII are taken as UTF-8 and passed on unchanged. Only
//   http:// and https:// are fetched (a URL without a scheme is taken as http://); redirects are
//   not followed. The third argument is ignored.
//   Returns the body's size in bytes, or -1 (body empty) for a null handle or URL, another
//   scheme, a bad URL, a network error, a time-out, a truncated body, or a body above the size
//   limit (FOLION_HTTP_MAX_BODY, default 256 MiB).
//   Ownership: the body belongs to the client until its next vohttp_get or vohttp_Exit.
VOHTTP_EXPORT std::int32_t FOLION_HTTP_CALL vohttp_get(std::intptr_t handle, const char* url, std::int32_t);

// vohttp_copydata: copies up to size bytes from the start of the last body into buffer.
//   Returns the count copied (0 before any successful vohttp_get), or -1 for a null handle, a
//   null buffer or a negative size. May be called repeatedly; each call starts at byte 0.
//   Ownership: the buffer stays the host's; the library keeps no reference to it.
VOHTTP_EXPORT std::int32_t FOLION_HTTP_CALL vohttp_copydata(std::intptr_t handle, void* buffer, std::int32_t size);

// vohttp_Exit: closes the client's connection and frees it with its body. A null handle is ignored.
VOHTTP_EXPORT void FOLION_HTTP_CALL vohttp_Exit(std::intptr_t handle);

}  // extern "C"
