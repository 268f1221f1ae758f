#pragma once
// The public test documents: $FOLION_CORPUS when set, else ../shared/corpus beside the checkout.
// A bare clone has none; tests that read them skip with one line naming the missing folder.
// Benchmarks include this header too; they use only the path functions, never the skip macro.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace folion::test {

inline std::filesystem::path corpusRoot() {
  if (const char* env = std::getenv("FOLION_CORPUS"); env && *env) return env;
  return std::filesystem::path(FOLION_SOURCE_DIR) / ".." / "shared" / "corpus";
}

// A folder or file of the corpus ("rtf", "rtf/pandoc-tables.rtf").
inline std::filesystem::path corpusPath(std::string_view relative) { return corpusRoot() / relative; }

inline bool corpusHas(std::string_view relative) {
  std::error_code ec;
  return std::filesystem::exists(corpusPath(relative), ec);
}

// One line per skipped test on stdout, which ctest keeps in Testing/Temporary/LastTest.log even
// for passing programs (--gtest_brief=1 hides skip messages); scripts/test.sh counts these lines.
inline void reportMissingCorpus(std::string_view relative) {
  std::printf("corpus not found at %s: skipped (needs %.*s)\n", corpusRoot().string().c_str(),
              static_cast<int>(relative.size()), relative.data());
  std::fflush(stdout);
}

}  // namespace folion::test

// Skips the current test when the corpus (or the named part of it) is not there.
#define FOLION_REQUIRE_CORPUS(relative)                                                        \
  do {                                                                                         \
    if (!::folion::test::corpusHas(relative)) {                                                \
      ::folion::test::reportMissingCorpus(relative);                                           \
      GTEST_SKIP() << "corpus not found: " << ::folion::test::corpusPath(relative).string();   \
    }                                                                                          \
  } while (0)
