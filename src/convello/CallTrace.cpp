#include "convello/CallTrace.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace folion::convello {
namespace {
std::mutex& traceMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

bool traceEnabled() {
  const char* path = std::getenv("FOLION_CONVELLO_TRACE");
  return path != nullptr && *path != '\0';
}

void traceLine(std::string_view line) {
  const char* path = std::getenv("FOLION_CONVELLO_TRACE");
  if (path == nullptr || *path == '\0') return;
  std::lock_guard<std::mutex> lock(traceMutex());
  // Opened per line: several instances and test cases share the file, and nothing stays open
  // when the library is unloaded.
  if (std::FILE* f = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

}  // namespace folion::convello
