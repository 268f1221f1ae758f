#pragma once
// A fault a reader met in its input and repaired or skipped, with the byte offset where it met
// it. Every reader records its problems in this form, so that a load report lists the problems
// of any format in input order with their positions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp {

struct TVoReadProblem {
  std::int64_t Offset = -1;  // byte offset in the input; -1 when the fault has no one place
  std::string Message;

  // "byte 123: message", or the message alone when there is no offset.
  std::string describe() const {
    return Offset < 0 ? Message : "byte " + std::to_string(Offset) + ": " + Message;
  }
  bool operator==(const TVoReadProblem&) const = default;
};

// Problems one read lists at most: hostile input can repeat one fault millions of times, and a
// report of that length helps nobody.
inline constexpr std::size_t kMaxReadProblems = 1000;

// Appends while fewer than kMaxReadProblems are listed; counts the rest in `notListed`.
inline void addReadProblem(std::vector<TVoReadProblem>& list, std::size_t& notListed, std::int64_t offset,
                           std::string message) {
  if (list.size() < kMaxReadProblems)
    list.push_back({offset, std::move(message)});
  else
    ++notListed;
}

// The list as a report gives it: ending in "N more problems not listed" when the cap dropped any.
inline std::vector<TVoReadProblem> closedReadProblems(std::vector<TVoReadProblem> list, std::size_t notListed) {
  if (notListed > 0) list.push_back({-1, std::to_string(notListed) + " more problems not listed"});
  return list;
}

}  // namespace folion::wp
