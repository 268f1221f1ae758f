#include "wp/dump/GoldenFile.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace folion::wp::dump {
namespace {

bool updateRequested() {
  const char* v = std::getenv("FOLION_UPDATE_GOLDENS");
  return v && std::string_view(v) == "1";
}

// Line `n` (1-based) of text; `found` false past the end.
std::string_view lineAt(std::string_view text, std::size_t n, bool& found) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      found = false;
      return {};
    }
    start = nl + 1;
  }
  found = start < text.size();
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::string compareWithGolden(std::string_view actual, const std::filesystem::path& golden) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(golden, ec);
  std::string expected;
  if (exists) expected = platform::readFile(golden);
  if (exists && expected == actual) return {};
  if (updateRequested()) {
    if (golden.has_parent_path()) std::filesystem::create_directories(golden.parent_path(), ec);
    platform::writeFileAtomic(golden, actual);
    return {};
  }
  if (!exists) return "golden " + golden.string() + " is missing (FOLION_UPDATE_GOLDENS=1 writes it)";
  for (std::size_t n = 1;; ++n) {
    bool inExpected = false, inActual = false;
    const std::string_view e = lineAt(expected, n, inExpected);
    const std::string_view a = lineAt(actual, n, inActual);
    if (!inExpected && !inActual) break;
    if (inExpected != inActual || e != a) {
      return "golden " + golden.string() + " differs at line " + std::to_string(n) + "\n  expected: " +
             (inExpected ? std::string(e) : std::string("<end>")) + "\n  actual:   " +
             (inActual ? std::string(a) : std::string("<end>"));
    }
  }
  return "golden " + golden.string() + " differs in line ends";
}

std::vector<std::filesystem::path> corpusFiles(const std::filesystem::path& dir, std::string_view ext) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ext) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string corpusSource(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('-'))); }

}  // namespace folion::wp::dump
