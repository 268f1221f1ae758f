#pragma once
// Golden files for dump tests: the expected text lives in a file beside the test input and is
// compared line by line, so a failure shows the first region that differs as a unified diff
// instead of printing two whole dumps. Setting FOLION_UPDATE_GOLDENS=1 in the environment rewrites differing or missing
// goldens; every rewritten golden is read before it is committed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp::dump {

// "" when the golden holds exactly `actual`; otherwise what differs: a missing file, or the first
// differing line with both texts followed by the first region of differences as a unified diff
// ("--- golden", "+++ actual", an @@ hunk with three lines of context). Rewrites instead when
// asked to.
std::string compareWithGolden(std::string_view actual, const std::filesystem::path& golden);

// The files of `dir` whose extension is `ext` (".rtf"), in name order; empty without the folder.
std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path& dir, std::string_view ext);
// The corpus source a file comes from, which names its golden: the name up to the first "-".
std::string corpusSource(std::string_view fileName);

}  // namespace folion::wp::dump
