#include "platform/core/Assert.h"

#include <cstring>

namespace folion {

void raiseAssertion(const char* condition, const char* message, const char* file, int line) {
  // Only the file name, not the build machine's path, goes into the text.
  const char* slash = std::strrchr(file, '/');
  const char* module = slash ? slash + 1 : file;
  std::string text = message && *message ? std::string(message) : std::string("Assertion failed");
  text += " (";
  text += condition;
  text += ") at ";
  text += module;
  text += ", line ";
  text += std::to_string(line);
  throw EAssertionFailed(text);
}

}  // namespace folion
