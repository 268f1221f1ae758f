#pragma once
// Time-outs and the body size limit of a client, taken from the environment when the client is
// made. No value may be unbounded: a document-supplied URL must never hang a loader thread or
// exhaust memory.
//   FOLION_HTTP_CONNECT_TIMEOUT_MS  connecting (with name resolution), default 10 000
//   FOLION_HTTP_LOW_SPEED_TIME      seconds the transfer may stay below 1 byte/s, default 30
//   FOLION_HTTP_TIMEOUT_MS          one whole exchange, default 300 000
//   FOLION_HTTP_MAX_BODY            bytes of one body, default 256 MiB, at most 2^31 - 1
// A value that is not a positive decimal integer is ignored (the default holds).

#include <cstdint>

namespace folion::httpget {

struct HttpSettings {
  std::int64_t connectTimeoutMs = 10'000;
  std::int64_t lowSpeedTimeSeconds = 30;
  std::int64_t totalTimeoutMs = 300'000;
  // The body's size is answered as a signed 32-bit value, so nothing larger can be reported.
  std::int64_t maxBodyBytes = 256ll << 20;

  static HttpSettings fromEnvironment();
};

}  // namespace folion::httpget
