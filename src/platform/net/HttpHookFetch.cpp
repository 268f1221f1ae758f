/*
 * Checks the address scheme, then drives one hook snapshot through create, get, copyData and
 * destroy in that order. The size answered by get is checked against the limits before any buffer
 * is allocated. A scope guard destroys the client on every exit after a successful create.
 */
#include "platform/net/HttpHookFetch.h"

#include "platform/core/ScopeGuard.h"

#include <string>

namespace folion::platform {

bool isHttpUrl(std::string_view url) noexcept {
  // Lowers only the URL's characters, so each prefix must be given in lower case.
  auto startsWithNoCase = [url](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

std::optional<std::vector<std::uint8_t>> fetchThroughHttpHooks(const HttpHooks& hooks, std::string_view url,
                                                              const InputLimits& limits) {
  if (!hooks.complete() || !isHttpUrl(url)) return std::nullopt;
  // The hooks take a zero-terminated string; an embedded zero would silently cut the address.
  if (url.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string zeroTerminated(url);

  const std::intptr_t client = hooks.create(hooks.clientParameter, 0);
  if (client == 0) return std::nullopt;
  // Also runs when checkPartBytes throws, so a rejected body never leaves a live client.
  ScopeExit destroyClient([&] { hooks.destroy(client); });

  const std::int32_t size = hooks.get(client, zeroTerminated.c_str(), 0);
  // A negative size means no complete exchange took place.
  if (size < 0) return std::nullopt;
  limits.checkPartBytes(static_cast<std::uint64_t>(size), "HTTP response body");

  // A zero size yields an empty body and skips copyData.
  std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
  if (size > 0) {
    const std::int32_t copied = hooks.copyData(client, body.data(), size);
    if (copied < 0) return std::nullopt;
    // A client that claims more than the buffer holds is not trusted beyond the buffer.
    if (copied < size) body.resize(static_cast<std::size_t>(copied));
  }
  return body;
}

}  // namespace folion::platform
