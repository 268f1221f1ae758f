/*
 * Tests fetchThroughHttpHooks against fake hooks that play a client library. A global Script sets
 * what get and copy answer and counts every call, and the fixture resets it before each test. The
 * fetch helper turns the returned bytes into a string, or nullopt when there is no body. The tests
 * check that one fetch runs create, get, copy and destroy in turn, that any client that was made
 * is destroyed even when a step fails or a limit throws, and that non-HTTP addresses and
 * incomplete hook sets never reach create.
 */
#include "platform/net/HttpHookFetch.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace folion::platform;

// A scripted client library: what get() and copyData() answer, and a record of the calls.
struct Script {
  // Any nonzero handle counts as a made client; the test at the end sets 0 to model a create that
  // fails.
  std::intptr_t client = 42;
  std::int32_t size = 0;
  std::string body;
  // Any other value is returned as it stands, so -1 models a failing copy.
  std::int32_t copyResult = -2;  // -2: copy min(size, body) as a sound client does
  int creates = 0, gets = 0, copies = 0, destroys = 0;
  std::int32_t createArgument = -1;
  std::string lastUrl;
};
// The hooks are plain function pointers with no user data, so the fakes can reach their script
// only through a global.
Script gScript;

std::intptr_t fakeCreate(std::int32_t parameter, std::int32_t) {
  ++gScript.creates;
  gScript.createArgument = parameter;
  return gScript.client;
}
std::int32_t fakeGet(std::intptr_t client, const char* url, std::int32_t) {
  EXPECT_EQ(client, gScript.client);
  ++gScript.gets;
  gScript.lastUrl = url;
  return gScript.size;
}
// With copyResult -2 this copies at most the requested size. Example: size 5 and body "abc" copy
// and return 3, the short-copy case below.
std::int32_t fakeCopy(std::intptr_t, void* buffer, std::int32_t size) {
  ++gScript.copies;
  if (gScript.copyResult != -2) return gScript.copyResult;
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(size), gScript.body.size());
  std::memcpy(buffer, gScript.body.data(), n);
  return static_cast<std::int32_t>(n);
}
void fakeDestroy(std::intptr_t client) {
  EXPECT_EQ(client, gScript.client);
  ++gScript.destroys;
}

class HttpHookFetch : public ::testing::Test {
protected:
  // Counters and answers start from the defaults in every test, so no count carries over from an
  // earlier test.
  void SetUp() override { gScript = Script{}; }
  // The last field, 7, is the client parameter; the first test checks that create receives it.
  HttpHooks hooks{&fakeCreate, &fakeGet, &fakeCopy, &fakeDestroy, 7};
  folion::InputLimits limits;

  // Copies the byte container into a std::string so results compare directly with string literals.
  std::optional<std::string> fetch(std::string_view url) {
    auto body = fetchThroughHttpHooks(hooks, url, limits);
    if (!body) return std::nullopt;
    return std::string(body->begin(), body->end());
  }
};

TEST_F(HttpHookFetch, CreatesGetsCopiesAndDestroysOnce) {
  gScript.size = 5;
  gScript.body = "hello";
  EXPECT_EQ(fetch("http://example.test/a.png"), "hello");
  EXPECT_EQ(gScript.lastUrl, "http://example.test/a.png");
  EXPECT_EQ(gScript.createArgument, 7);
  EXPECT_EQ(gScript.creates, 1);
  EXPECT_EQ(gScript.destroys, 1);

  // Resetting gives size 0 and an empty body for a second fetch inside the same test.
  gScript = Script{};
  // A get that announces 0 bytes yields an empty string rather than nullopt, and copy is never
  // called.
  EXPECT_EQ(fetch("HTTPS://example.test/"), "") << "an empty body needs no copy";
  EXPECT_EQ(gScript.copies, 0);
  EXPECT_EQ(gScript.destroys, 1);
}

TEST_F(HttpHookFetch, FailuresGiveNoBodyAndStillDestroyTheClient) {
  struct Case {
    const char* name;
    std::int32_t size;
    std::int32_t copyResult;
    std::optional<std::string> expected;
  };
  // A negative size from get and a negative copy result both give no body; a short copy keeps the
  // bytes that did arrive.
  const Case cases[] = {
      {"get-fails", -1, -2, std::nullopt},
      {"copy-fails", 5, -1, std::nullopt},
      {"copy-short", 5, -2, "abc"},  // the client holds fewer bytes than it announced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gScript = Script{};
    gScript.size = c.size;
    gScript.body = "abc";
    gScript.copyResult = c.copyResult;
    EXPECT_EQ(fetch("http://example.test/x"), c.expected);
    EXPECT_EQ(gScript.destroys, 1);
  }
}

TEST_F(HttpHookFetch, OversizedBodyRaisesBeforeAllocatingAndDestroysTheClient) {
  // 1001 announced bytes exceed the limit of 1000, so the fetch throws before copy is called and
  // before any buffer is sized.
  limits.maxPartBytes = 1000;
  gScript.size = 1001;
  EXPECT_THROW(fetch("http://example.test/huge"), folion::ELimitExceeded);
  EXPECT_EQ(gScript.copies, 0);
  EXPECT_EQ(gScript.destroys, 1);
}

TEST_F(HttpHookFetch, OnlyHttpAddressesReachTheHooks) {
  // The scheme must be http or https followed by "//"; "httpx" and "http:/" both fail.
  for (const char* url : {"file:///etc/passwd", "ftp://example.test/", "C:\\img\\a.png", "httpx://a", "http:/a", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(isHttpUrl(url));
    EXPECT_EQ(fetch(url), std::nullopt);
  }
  EXPECT_EQ(fetch(std::string_view("http://a\0/etc/passwd", 20)), std::nullopt) << "a zero byte would cut the URL";
  // None of the refused addresses above made a client.
  EXPECT_EQ(gScript.creates, 0);
  EXPECT_TRUE(isHttpUrl("http://a"));
  EXPECT_TRUE(isHttpUrl("Https://a"));
}

TEST_F(HttpHookFetch, IncompleteHooksOrNoClientFetchNothing) {
  // A hook set missing copyData is rejected before create is called.
  hooks.copyData = nullptr;
  EXPECT_EQ(fetch("http://example.test/"), std::nullopt);
  EXPECT_EQ(gScript.creates, 0);

  hooks.copyData = &fakeCopy;
  // Create returning 0 means no client exists, so neither get nor destroy is called.
  gScript.client = 0;
  EXPECT_EQ(fetch("http://example.test/"), std::nullopt);
  EXPECT_EQ(gScript.creates, 1);
  EXPECT_EQ(gScript.gets, 0);
  EXPECT_EQ(gScript.destroys, 0) << "no client was made";
}

}  // namespace
