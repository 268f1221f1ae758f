#pragma once
// Bounds for everything a reader takes from outside (files, packages, clipboard, network).
// Every reader checks its input against one InputLimits record; tripping a limit raises
// ELimitExceeded, never a crash, a hang or an unbounded allocation.

#include <cstdint>
#include <string_view>

namespace folion {

struct InputLimits {
  // One stream, part or embedded blob: larger than any real document part, small enough to hold.
  std::uint64_t maxPartBytes = 512ull << 20;
  // All parts of one package together once unpacked: stops zip bombs.
  std::uint64_t maxTotalUnpackedBytes = 2ull << 30;
  // Entries of one archive, records of one metafile, items of one list read from a file.
  std::uint64_t maxEntries = 1'000'000;
  // Groups, elements or tables inside each other: real documents stay far below, recursion must not.
  std::uint32_t maxNestingDepth = 10'000;
  // Nested tables: layout cost grows with depth; no word processor writes more.
  std::uint32_t maxTableDepth = 64;
  // Pixels of one decoded image (width × height): 16k × 16k, 1 GiB of RGBA.
  std::uint64_t maxImagePixels = 16384ull * 16384ull;
  // Width or height of one image in pixels.
  std::uint32_t maxImageDimension = 65535;

  // The process-wide defaults that readers take when their caller gives no record.
  // Thread-safe; changing them affects readers started afterwards.
  static InputLimits defaults();
  static void setDefaults(const InputLimits& limits);

  // Raise ELimitExceeded when value > limit. `what` names the input for the message.
  static void check(std::uint64_t value, std::uint64_t limit, std::string_view limitName, std::string_view what);

  void checkPartBytes(std::uint64_t bytes, std::string_view what) const {
    check(bytes, maxPartBytes, "maxPartBytes", what);
  }
  void checkEntries(std::uint64_t count, std::string_view what) const {
    check(count, maxEntries, "maxEntries", what);
  }
  void checkNesting(std::uint64_t depth, std::string_view what) const {
    check(depth, maxNestingDepth, "maxNestingDepth", what);
  }
  // Checks both dimensions and their product without overflowing.
  void checkImage(std::uint64_t width, std::uint64_t height, std::string_view what) const;
};

// Counts bytes unpacked from one package against maxTotalUnpackedBytes.
class UnpackBudget {
public:
  explicit UnpackBudget(const InputLimits& limits) : FLimits(limits) {}
  // Adds bytes as they are unpacked; raises ELimitExceeded once the total exceeds its limit.
  // The size of each single part is checked by the reader with checkPartBytes.
  void consume(std::uint64_t bytes, std::string_view what);
  std::uint64_t used() const noexcept { return FUsed; }

private:
  InputLimits FLimits;
  std::uint64_t FUsed = 0;
};

}  // namespace folion
