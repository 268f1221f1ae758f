/*
 * Tests the shared hook set. clearHttpHooks empties it, setHttpHooks replaces all fields at once,
 * httpHooks hands out a copy, and complete() is true only when all four functions are present.
 * FakeSet<N> supplies functions that all answer N with client parameter N, so one reader can tell
 * whether the set it copied mixes two writes.
 */
#include "platform/net/HttpHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace folion::platform;

// Two recognisable hook sets: a reader must always see all four of one set, never a mix.
template <int N>
struct FakeSet {
  // Each instantiation gets its own static functions, so FakeSet<1> and FakeSet<2> point to
  // different code.
  static std::intptr_t create(std::int32_t, std::int32_t) { return N; }
  static std::int32_t get(std::intptr_t, const char*, std::int32_t) { return N; }
  static std::int32_t copyData(std::intptr_t, void*, std::int32_t) { return N; }
  static void destroy(std::intptr_t) {}
  static HttpHooks hooks() { return {&create, &get, &copyData, &destroy, N}; }
};

TEST(HttpHooks, StartEmptyAndAreSetAndClearedAsOneSet) {
  clearHttpHooks();
  EXPECT_FALSE(httpHooks().complete());
  EXPECT_EQ(httpHooks().create, nullptr);

  setHttpHooks(FakeSet<1>::hooks());
  const HttpHooks hooks = httpHooks();
  EXPECT_TRUE(hooks.complete());
  EXPECT_EQ(hooks.create(0, 0), 1);
  EXPECT_EQ(hooks.clientParameter, 1);

  // A set without destroy is stored but not reported as complete.
  HttpHooks partial = FakeSet<1>::hooks();
  partial.destroy = nullptr;
  setHttpHooks(partial);
  EXPECT_FALSE(httpHooks().complete()) << "a fetch without destroy would leak every client";

  clearHttpHooks();
  EXPECT_FALSE(httpHooks().complete());
  // Clearing also zeroes the client parameter, not just the function pointers.
  EXPECT_EQ(httpHooks().clientParameter, 0);
}

TEST(HttpHooks, ReadersNeverSeeAMixOfTwoSets) {
  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        const HttpHooks h = httpHooks();
        // Readers skip until the writer has stored a first complete set.
        if (!h.complete()) continue;
        const auto n = h.create(0, 0);
        // A copy taken in the middle of a write would show one member answering 1 and another
        // answering 2.
        if (h.get(0, nullptr, 0) != n || h.copyData(0, nullptr, 0) != n || h.clientParameter != n) ++mixed;
      }
    });
  }
  // 20000 alternating writes race against the three readers.
  for (int i = 0; i < 20'000; ++i) setHttpHooks(i % 2 ? FakeSet<1>::hooks() : FakeSet<2>::hooks());
  done = true;
  for (auto& reader : readers) reader.join();
  clearHttpHooks();
  EXPECT_EQ(mixed, 0);
}

}  // namespace
