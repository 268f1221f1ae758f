/*
 * Starts from the defaults and lets each of four environment variables replace one value, capped
 * at that value's maximum; the body limit's cap keeps it within a signed 32-bit size.
 */
#include "httpget/HttpSettings.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace folion::httpget {

namespace {

void readPositive(const char* name, std::int64_t maximum, std::int64_t& value) {
  const char* text = std::getenv(name);
  // A leading digit is required, so signs and spaces that strtoll would skip are refused;
  // overflow, trailing text or zero keep the default.
  if (text == nullptr || *text < '0' || *text > '9') return;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed <= 0) return;
  value = parsed > maximum ? maximum : parsed;
}

}  // namespace

HttpSettings HttpSettings::fromEnvironment() {
  HttpSettings settings;
  // A day bounds every time-out: larger values are not meant, and curl's long stays in range.
  constexpr std::int64_t kDayMs = 24ll * 3600 * 1000;
  readPositive("FOLION_HTTP_CONNECT_TIMEOUT_MS", kDayMs, settings.connectTimeoutMs);
  readPositive("FOLION_HTTP_LOW_SPEED_TIME", kDayMs / 1000, settings.lowSpeedTimeSeconds);
  readPositive("FOLION_HTTP_TIMEOUT_MS", kDayMs, settings.totalTimeoutMs);
  readPositive("FOLION_HTTP_MAX_BODY", std::numeric_limits<std::int32_t>::max(), settings.maxBodyBytes);
  return settings;
}

}  // namespace folion::httpget
