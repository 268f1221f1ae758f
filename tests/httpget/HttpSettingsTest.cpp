/*
 * Checks that HttpSettings::fromEnvironment takes its bounds from environment variables. Only
 * plain positive decimal text replaces a default. The body size is clamped to the int32 maximum
 * and the time-outs to one day. Each value is set through ScopedEnv, so the environment is
 * restored after every case.
 */
#include "httpget/HttpSettings.h"

#include "HttpGetLibrary.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using folion::httpget::HttpSettings;
using folion::httpget::testing::ScopedEnv;

TEST(HttpSettings, OnlyPositiveDecimalValuesReplaceTheDefaults) {
  const HttpSettings defaults;
  struct Case {
    std::string text;
    std::int64_t expected;
  };
  // The 23-digit text fails to parse and keeps the default. The 11-digit text parses and is
  // clamped to INT32_MAX.
  const Case cases[] = {
      {"4096", 4096},
      {"1", 1},
      // Nothing can switch a bound off: zero, negatives and junk keep the default.
      {"0", defaults.maxBodyBytes},
      {"-5", defaults.maxBodyBytes},
      {"", defaults.maxBodyBytes},
      {"abc", defaults.maxBodyBytes},
      {"12kb", defaults.maxBodyBytes},
      {" 12", defaults.maxBodyBytes},
      {"+12", defaults.maxBodyBytes},
      {"99999999999999999999999", defaults.maxBodyBytes},
      // A size must be answerable as a signed 32-bit value.
      {"99999999999", std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("FOLION_HTTP_MAX_BODY=" + c.text);
    // The guard is destroyed at the end of each iteration, so no case sees the value of the
    // previous one.
    ScopedEnv env("FOLION_HTTP_MAX_BODY", c.text);
    EXPECT_EQ(HttpSettings::fromEnvironment().maxBodyBytes, c.expected);
  }
}

TEST(HttpSettings, TimeOutsAreReadAndBoundedToADay) {
  ScopedEnv connect("FOLION_HTTP_CONNECT_TIMEOUT_MS", "250");
  // 999999999 seconds is more than 24 * 3600 = 86400, so the value is clamped to 86400.
  ScopedEnv lowSpeed("FOLION_HTTP_LOW_SPEED_TIME", "999999999");
  // Zero keeps the default here too, so a time-out cannot be switched off.
  ScopedEnv total("FOLION_HTTP_TIMEOUT_MS", "0");
  const HttpSettings settings = HttpSettings::fromEnvironment();
  EXPECT_EQ(settings.connectTimeoutMs, 250);
  EXPECT_EQ(settings.lowSpeedTimeSeconds, 24 * 3600);
  EXPECT_EQ(settings.totalTimeoutMs, HttpSettings{}.totalTimeoutMs);
  // Both defaults are positive, so neither bound is off by default.
  EXPECT_GT(HttpSettings{}.totalTimeoutMs, 0);
  EXPECT_GT(HttpSettings{}.lowSpeedTimeSeconds, 0);
}

}  // namespace
