#pragma once
// Face names of the original platform and the installed families that stand in for them.
// Metric-compatible families come first: with them documents break lines where their authors
// saw them break. Faces without such a twin (Tahoma, Segoe UI, Verdana) get a look-alike.

#include <string>
#include <string_view>
#include <vector>

namespace folion::platform::gfx {

// The family used when nothing else matches; also measures the mapped text of symbol fonts.
inline constexpr std::string_view kFallbackFamily = "DejaVu Sans";

// Installed families to try for `faceName`, best first; empty for names without an entry.
// Case and trailing blanks of the name do not matter.
std::vector<std::string> substituteFamilies(std::string_view faceName);

// ASCII case-insensitive comparison of family names.
bool sameFamilyName(std::string_view a, std::string_view b) noexcept;

}  // namespace folion::platform::gfx
