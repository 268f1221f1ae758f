#pragma once
// The debugger output channel: one process-wide sink for diagnostic lines that a developer
// (not the user) reads. Lines go to stderr when FOLION_DEBUG_OUTPUT is set to a non-empty value
// other than "0", and to any active capture (tests). Thread-safe.

#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {

void debugOutput(std::string_view line);

// While alive, collects every line written to the debug output (from any thread).
class DebugOutputCapture {
public:
  DebugOutputCapture();
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;
  ~DebugOutputCapture();

  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;

private:
  friend void debugOutput(std::string_view line);
  std::vector<std::string> FLines;
};

}  // namespace folion::platform
