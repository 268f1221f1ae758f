/*
 * These tests check the core helpers. Scope guards undo changes when a block exits normally or by
 * an exception. Input limits throw ELimitExceeded with the name of the limit they trip. An unpack
 * budget adds up sizes across entries, process-wide limit defaults can be changed, and VO_ASSERT
 * builds its message.
 */
#include "platform/core/Assert.h"
#include "platform/core/InputLimits.h"
#include "platform/core/ScopeGuard.h"

#include <gtest/gtest.h>

using namespace folion;

namespace {

TEST(ScopeGuard, RestoresOnNormalExitAndOnException) {
  bool updating = true;
  int lock = 0;
  try {
    // ValueRestorer sets updating to false and CounterGuard raises lock to 1. Both undo their
    // change when the exception leaves the block.
    ValueRestorer off(updating, false);
    CounterGuard counter(lock);
    EXPECT_FALSE(updating);
    EXPECT_EQ(lock, 1);
    throw std::runtime_error("fail");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(updating);
  EXPECT_EQ(lock, 0);

  int calls = 0;
  {
    ScopeExit cleanup([&] { ++calls; });
    ScopeExit dismissed([&] { calls += 10; });
    // The dismissed guard never runs, so calls ends at 1, not 11.
    dismissed.dismiss();
  }
  EXPECT_EQ(calls, 1);
}

TEST(InputLimits, TrippingALimitRaisesATypedError) {
  InputLimits limits;
  limits.maxNestingDepth = 5;
  // The limit is inclusive: a depth of 5 passes and 6 throws, with the context text in the
  // message.
  EXPECT_NO_THROW(limits.checkNesting(5, "RTF groups"));
  try {
    limits.checkNesting(6, "RTF groups");
    FAIL();
  } catch (const ELimitExceeded& e) {
    EXPECT_EQ(e.limitName(), "maxNestingDepth");
    EXPECT_NE(std::string(e.what()).find("RTF groups"), std::string::npos);
  }
  // Dimensions near 2^32 must not overflow the product check.
  EXPECT_THROW(limits.checkImage(0xFFFFFFFFull, 0xFFFFFFFFull, "image"), ELimitExceeded);
  // 60000 × 60000 is 3.6 billion pixels and is refused, while 4000 × 3000 is 12 million and
  // passes.
  EXPECT_THROW(limits.checkImage(60000, 60000, "image"), ELimitExceeded);
  EXPECT_NO_THROW(limits.checkImage(4000, 3000, "image"));
}

TEST(InputLimits, UnpackBudgetStopsZipBombs) {
  InputLimits limits;
  limits.maxTotalUnpackedBytes = 1000;
  UnpackBudget budget(limits);
  budget.consume(600, "word/document.xml");
  // The budget sums across entries: 600 + 500 = 1100 exceeds 1000, so the second entry throws
  // although each alone fits.
  EXPECT_THROW(budget.consume(500, "word/styles.xml"), ELimitExceeded);
}

TEST(InputLimits, ProcessDefaultsCanBeChanged) {
  const InputLimits saved = InputLimits::defaults();
  InputLimits changed = saved;
  changed.maxEntries = 3;
  InputLimits::setDefaults(changed);
  EXPECT_EQ(InputLimits::defaults().maxEntries, 3u);
  // Puts the saved defaults back so later tests see the original limits.
  InputLimits::setDefaults(saved);
}

TEST(Assert, MessageNamesModuleAndLine) {
  try {
    VO_ASSERT(1 + 1 == 3, "Fields are nested on same level");
    FAIL();
  } catch (const EAssertionFailed& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Fields are nested on same level"), std::string::npos);
    EXPECT_NE(text.find("CoreTest.cpp, line"), std::string::npos);
    // The message holds no '/', so it gives the file name without its directory.
    EXPECT_EQ(text.find('/'), std::string::npos);
  }
}

}  // namespace
