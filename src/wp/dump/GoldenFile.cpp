#include "wp/dump/GoldenFile.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace folion::wp::dump {
namespace {

bool updateRequested() {
  const char* v = std::getenv("FOLION_UPDATE_GOLDENS");
  return v && std::string_view(v) == "1";
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Lines of context around a difference, how far ahead a changed region is looked for its end,
// and how many lines of one region are shown: a diff that fits a screen.
constexpr std::size_t kContext = 3;
constexpr std::size_t kResyncWindow = 400;
constexpr std::size_t kMaxShownLines = 40;

// Where the region of differences that starts at line `from` of both texts ends: the first
// pair of positions (fewest lines skipped in total) from which kContext lines agree again, or
// both ends. Without one inside the window the region runs to the ends.
std::pair<std::size_t, std::size_t> regionEnd(const std::vector<std::string_view>& e,
                                              const std::vector<std::string_view>& a, std::size_t from) {
  const auto agree = [&](std::size_t i, std::size_t j) {
    for (std::size_t k = 0; k < kContext; ++k) {
      const bool ie = i + k < e.size(), ja = j + k < a.size();
      if (!ie && !ja) return true;
      if (ie != ja || e[i + k] != a[j + k]) return false;
    }
    return true;
  };
  for (std::size_t d = 1; d <= kResyncWindow; ++d)
    for (std::size_t de = 0; de <= d; ++de) {
      const std::size_t i = from + de, j = from + d - de;
      if (i <= e.size() && j <= a.size() && agree(i, j)) return {i, j};
    }
  return {e.size(), a.size()};
}

std::string hunkRange(std::size_t start, std::size_t count) {
  // As diff prints it: an empty range names the line before it.
  return std::to_string(count == 0 ? start : start + 1) + ',' + std::to_string(count);
}

// The region of differences starting at line `first` (0-based, the first that differs) as a
// unified diff with kContext lines around it.
std::string unifiedDiff(const std::vector<std::string_view>& e, const std::vector<std::string_view>& a,
                        std::size_t first) {
  const auto [endE, endA] = regionEnd(e, a, first);
  const std::size_t lo = first > kContext ? first - kContext : 0;
  const std::size_t hiE = std::min(e.size(), endE + kContext), hiA = std::min(a.size(), endA + kContext);
  std::string out = "--- golden\n+++ actual\n@@ -" + hunkRange(lo, hiE - lo) + " +" + hunkRange(lo, hiA - lo) + " @@\n";
  std::size_t shown = 0;
  const auto emit = [&](char mark, std::string_view line) {
    if (shown++ < kMaxShownLines) out.append(1, mark).append(line).append("\n");
  };
  for (std::size_t i = lo; i < first; ++i) emit(' ', e[i]);
  for (std::size_t i = first; i < endE; ++i) emit('-', e[i]);
  for (std::size_t j = first; j < endA; ++j) emit('+', a[j]);
  for (std::size_t i = endE; i < hiE; ++i) emit(' ', e[i]);
  if (shown > kMaxShownLines) out += "... " + std::to_string(shown - kMaxShownLines) + " more lines of this region\n";
  return out;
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
  const std::vector<std::string_view> e = splitLines(expected), a = splitLines(actual);
  std::size_t n = 0;
  while (n < e.size() && n < a.size() && e[n] == a[n]) ++n;
  if (n < e.size() || n < a.size()) {
    return "golden " + golden.string() + " differs at line " + std::to_string(n + 1) + "\n  expected: " +
           (n < e.size() ? std::string(e[n]) : std::string("<end>")) + "\n  actual:   " +
           (n < a.size() ? std::string(a[n]) : std::string("<end>")) + "\n" + unifiedDiff(e, a, n);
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
