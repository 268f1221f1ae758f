// The engine's hook slots filled with the exports of vohttpget_demo, as a host fills them.

#include "HttpGetLibrary.h"
#include "LoopbackHttpServer.h"

#include "platform/core/Errors.h"
#include "platform/net/HttpHookFetch.h"
#include "platform/net/HttpHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using folion::httpget::testing::CannedResponse;
using folion::httpget::testing::HttpGetLibrary;
using folion::httpget::testing::LoopbackHttpServer;
namespace platform = folion::platform;
// Shorthand for a canned response in Whole mode with the given body and status.
CannedResponse answer(std::string body, int status = 200) { return CannedResponse::answer(std::move(body), status); }

class HttpHooksWithLibrary : public ::testing::Test {
protected:
  // no_proxy keeps a proxy from the environment away from the loopback requests made by the hooks.
  void SetUp() override {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    const auto& lib = HttpGetLibrary::instance();
    // The slots take the exports in the order init, get, copyData, exit.
    platform::setHttpHooks({lib.init, lib.get, lib.copyData, lib.exit, 0});
  }
  // Clearing the slots after each test keeps the hooks from outliving the fixture.
  void TearDown() override { platform::clearHttpHooks(); }
  LoopbackHttpServer server;
};

TEST_F(HttpHooksWithLibrary, FetchesAnImageFromTheLoopbackServer) {
  // The explicit length 16 keeps the embedded zero bytes, which the plain const char* constructor
  // would stop at.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  server.route("/img/logo.png", answer(png));
  const auto body = platform::fetchThroughHttpHooks(platform::httpHooks(), server.url("/img/logo.png"),
                                                    folion::InputLimits::defaults());
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(std::string(body->begin(), body->end()), png);
}

TEST_F(HttpHooksWithLibrary, FailuresAndOversizedBodiesGiveNoBody) {
  // The response announces 8 bytes but sends 4 and closes, so the exchange fails and gives no
  // body.
  server.route("/cut", answer("half").declaring(8));
  server.route("/big", answer(std::string(4096, 'b')));
  const auto hooks = platform::httpHooks();
  EXPECT_FALSE(platform::fetchThroughHttpHooks(hooks, server.url("/cut"), {}).has_value());
  EXPECT_FALSE(platform::fetchThroughHttpHooks(hooks, "file:///etc/passwd", {}).has_value());
  folion::InputLimits small;
  small.maxPartBytes = 1024;
  // An oversized body throws ELimitExceeded rather than giving an empty optional: 4096 bytes
  // against maxPartBytes 1024.
  EXPECT_THROW(platform::fetchThroughHttpHooks(hooks, server.url("/big"), small), folion::ELimitExceeded);
}

}  // namespace
