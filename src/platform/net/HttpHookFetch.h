#pragma once
// One whole fetch through a set of HTTP hooks, as the image loader and the resource requests do
// it: create a client, get, copy the body into a buffer of the answered size, destroy the client.

#include "platform/core/InputLimits.h"
#include "platform/net/HttpHooks.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace folion::platform {

// True for absolute http:// and https:// addresses (scheme compared without regard to case).
// Only these go to the hooks: a document must not reach local files or other services through
// whatever client library the host plugged in.
bool isHttpUrl(std::string_view url) noexcept;

// The body of url, or nullopt when the hooks are incomplete, url is not an http(s) address or
// contains a zero byte, no client could be made, or the fetch failed. The client is destroyed on
// every path. A body larger than limits.maxPartBytes raises ELimitExceeded before any buffer is
// allocated. The hooks may block for as long as the client library's own time-outs allow.
std::optional<std::vector<std::uint8_t>> fetchThroughHttpHooks(const HttpHooks& hooks, std::string_view url,
                                                              const InputLimits& limits);

}  // namespace folion::platform
