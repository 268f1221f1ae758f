#pragma once
// The public test documents: $FOLION_CORPUS when set, else ../shared/corpus beside the checkout.
// A bare clone has none; tests that read them skip with one line naming the missing folder.

#include <gtest/gtest.h>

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

}  // namespace folion::test

// Skips the current test when the corpus (or the named part of it) is not there.
#define FOLION_REQUIRE_CORPUS(relative)                                                        \
  do {                                                                                         \
    if (!::folion::test::corpusHas(relative))                                                  \
      GTEST_SKIP() << "corpus not found: " << ::folion::test::corpusPath(relative).string();   \
  } while (0)
