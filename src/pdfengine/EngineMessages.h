#pragma once
// The engine's message numbers as hosts log them: "Name : Text", with "Message[n]" for a number
// that has no name. Shared by the programs that print an engine's progress.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::pdf {

// The name of a message number; empty when it has none.
std::string_view engineMessageName(std::int32_t number) noexcept;

// One log line for a message (UTF-8).
std::string engineMessageLine(std::int32_t number, std::string_view text);

}  // namespace folion::pdf
