/*
 * Keeps one process-wide list of live captures. A single mutex guards both that list and every
 * capture's lines. Each capture adds itself to the list in its constructor and removes itself in
 * its destructor. debugOutput appends the line to every registered capture and, when enabled, to
 * stderr.
 */
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace folion::platform {

namespace {
std::mutex gSinkLock;
std::vector<DebugOutputCapture*> gCaptures;

bool stderrEnabled() {
  // Read once: the switch is meant for a whole run, and getenv is not safe against setenv.
  static const bool enabled = [] {
    const char* value = std::getenv("FOLION_DEBUG_OUTPUT");
    // Unset, "" and "0" switch the output off; any other value, such as "1", switches it on.
    return value && *value && std::string_view(value) != "0";
  }();
  return enabled;
}
}  // namespace

void debugOutput(std::string_view line) {
  std::lock_guard lock(gSinkLock);
  // Writing stderr under the same lock keeps lines from different threads from interleaving.
  for (DebugOutputCapture* capture : gCaptures) capture->FLines.emplace_back(line);
  if (stderrEnabled()) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

DebugOutputCapture::DebugOutputCapture() {
  std::lock_guard lock(gSinkLock);
  gCaptures.push_back(this);
}

DebugOutputCapture::~DebugOutputCapture() {
  std::lock_guard lock(gSinkLock);
  // Removes the capture by pointer so it gets no more lines once destroyed.
  gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
}

std::vector<std::string> DebugOutputCapture::lines() const {
  std::lock_guard lock(gSinkLock);
  return FLines;
}

bool DebugOutputCapture::contains(std::string_view fragment) const {
  std::lock_guard lock(gSinkLock);
  return std::any_of(FLines.begin(), FLines.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace folion::platform
