/*
 * Checks input sizes against limits and throws ELimitExceeded naming the value, the limit and the
 * limit's name. Process-wide defaults sit behind a mutex, and UnpackBudget checks a running total
 * of unpacked bytes.
 */
#include "platform/core/InputLimits.h"

#include "platform/core/Errors.h"

#include <mutex>
#include <string>

namespace folion {

namespace {
std::mutex gDefaultsLock;
InputLimits gDefaults;
}  // namespace

// Returns a copy made under the lock, so the caller keeps a consistent set even if setDefaults
// runs meanwhile.
InputLimits InputLimits::defaults() {
  std::lock_guard lock(gDefaultsLock);
  return gDefaults;
}

void InputLimits::setDefaults(const InputLimits& limits) {
  std::lock_guard lock(gDefaultsLock);
  gDefaults = limits;
}

void InputLimits::check(std::uint64_t value, std::uint64_t limit, std::string_view limitName,
                        std::string_view what) {
  // A value equal to the limit passes. For example, 5000 against 4096 throws "what: 5000 exceeds
  // the limit of 4096 (name)".
  if (value <= limit) return;
  std::string message(what);
  message += ": ";
  message += std::to_string(value);
  message += " exceeds the limit of ";
  message += std::to_string(limit);
  message += " (";
  message += limitName;
  message += ")";
  throw ELimitExceeded(std::string(limitName), message);
}

void InputLimits::checkImage(std::uint64_t width, std::uint64_t height, std::string_view what) const {
  check(width, maxImageDimension, "maxImageDimension", what);
  check(height, maxImageDimension, "maxImageDimension", what);
  // Both factors are below 2^32 here, so the product fits.
  check(width * height, maxImagePixels, "maxImagePixels", what);
}

void UnpackBudget::consume(std::uint64_t bytes, std::string_view what) {
  // The total grows before the check, so a consume that throws still counts its bytes.
  FUsed += bytes;
  InputLimits::check(FUsed, FLimits.maxTotalUnpackedBytes, "maxTotalUnpackedBytes", what);
}

}  // namespace folion
