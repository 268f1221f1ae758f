#pragma once
// Invariant checks that stay on in release builds: a broken invariant raises EAssertionFailed
// naming the module and line instead of corrupting a document.

#include "platform/core/Errors.h"

#include <string>

namespace folion {

[[noreturn]] void raiseAssertion(const char* condition, const char* message, const char* file, int line);

}  // namespace folion

#define VO_ASSERT(condition, message)                                            \
  do {                                                                           \
    if (!(condition)) ::folion::raiseAssertion(#condition, message, __FILE__, __LINE__); \
  } while (false)
