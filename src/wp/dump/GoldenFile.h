#pragma once
// Golden files for dump tests: the expected text lives in a file beside the test input and is
// compared line by line, so a failure names the first line that differs instead of printing two
// whole dumps. Setting FOLION_UPDATE_GOLDENS=1 in the environment rewrites differing or missing
// goldens; every rewritten golden is read before it is committed.

#include <filesystem>
#include <string>
#include <string_view>

namespace folion::wp::dump {

// "" when the golden holds exactly `actual`; otherwise what differs (missing file, first
// differing line with both texts, or differing line counts). Rewrites instead when asked to.
std::string compareWithGolden(std::string_view actual, const std::filesystem::path& golden);

}  // namespace folion::wp::dump
