// vohttpget_demo driven through its exports, as a host drives it, against a loopback server.

#include "HttpGetLibrary.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using folion::httpget::testing::CannedResponse;
using folion::httpget::testing::Client;
using folion::httpget::testing::HttpGetLibrary;
using folion::httpget::testing::LoopbackHttpServer;
using folion::httpget::testing::ScopedEnv;
using Mode = CannedResponse::Mode;
CannedResponse answer(std::string body, int status = 200) { return CannedResponse::answer(std::move(body), status); }
CannedResponse behaving(CannedResponse::Mode mode) { return CannedResponse::behaving(mode); }

// Bytes that catch off-by-one and zero-termination faults: every value, zeros included.
std::string patterned(std::size_t size, unsigned seed = 0) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
  return bytes;
}

class VoHttpGet : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A proxy of the developer's environment must not see the loopback requests.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  }
  LoopbackHttpServer server;
};

TEST_F(VoHttpGet, LoadsByFileNameWithTheFourExportsOnly) {
  const auto& lib = HttpGetLibrary::instance();
  EXPECT_NE(lib.init, nullptr);
  EXPECT_NE(lib.get, nullptr);
  EXPECT_NE(lib.copyData, nullptr);
  EXPECT_NE(lib.exit, nullptr);
  // Internal names stay hidden even from dlsym (the full list is checked with nm by CTest).
  EXPECT_EQ(lib.library.symbol("_ZN6folion7httpget10HttpClient3getEPKc"), nullptr);
  EXPECT_EQ(lib.library.symbol("_ZN6folion7httpget20ensureCurlGlobalInitEv"), nullptr);
}

struct BodyCase {
  const char* name;
  CannedResponse response;
  std::int32_t expected;  // result of vohttp_get; the body must then equal response.body
};

TEST_F(VoHttpGet, AnswersTheBodySizeOfEveryCompletedExchange) {
  const std::vector<BodyCase> cases = {
      {"ok-100", answer(patterned(100)), 100},
      {"not-found-page", answer(std::string(120, 'n'), 404), 120},
      {"server-error-page", answer("<html>broken</html>", 500), 19},
      {"empty", answer(""), 0},
      {"chunked", answer(patterned(1000, 7)).inChunksOf(13), 1000},
      {"chunked-empty", answer("").inChunksOf(7), 0},
      {"large", answer(patterned(5 << 20, 3)), 5 << 20},
      // Redirects are not followed: the redirect's own page is the body.
      {"redirect-not-followed",
       answer("moved", 302).withHeaders("Location: /ok-100\r\n"),
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.route(std::string("/") + c.name, c.response);
    Client client;
    ASSERT_NE(client.handle(), 0);
    EXPECT_EQ(client.get(server.url(std::string("/") + c.name)), c.expected);
    const std::string body = client.copy(c.expected + 16);
    EXPECT_EQ(body.size(), c.response.body.size());
    EXPECT_TRUE(body == c.response.body);
  }
  for (const auto& line : server.requestLines()) EXPECT_EQ(line.rfind("GET /", 0), 0u) << line;
  EXPECT_EQ(server.requestLines().size(), cases.size()) << "a redirect must not be followed";
}

struct FailureCase {
  const char* name;
  CannedResponse response;
  std::vector<std::pair<const char*, std::string>> env;  // settings the client is made with
};

// Each failure answers -1 and leaves an empty body, so a copy afterwards gives 0 bytes.
TEST_F(VoHttpGet, FailedExchangesAnswerMinusOneAndKeepNothing) {
  const std::vector<FailureCase> cases = {
      // Half of the announced length, then the server closes: partial data is no result.
      {"truncated", answer(patterned(50)).declaring(100), {}},
      {"truncated-chunked", answer(patterned(100)).inChunksOf(10).as(Mode::ChunkedCut), {}},
      {"hang-up", behaving(Mode::HangUp), {}},
      // A server that accepts and never answers must not hang the caller.
      {"silent", behaving(Mode::Silent), {{"FOLION_HTTP_LOW_SPEED_TIME", "1"}}},
      {"drip-past-total-time-out",
       answer("").drippingEvery(std::chrono::milliseconds(50)),
       {{"FOLION_HTTP_TIMEOUT_MS", "1200"}}},
      // A declared length beyond what 32 bits can answer is refused before any byte is kept.
      {"declared-beyond-int32", answer("small").declaring(3'000'000'000ull), {}},
      {"declared-above-limit", answer(patterned(2048)), {{"FOLION_HTTP_MAX_BODY", "2047"}}},
      // Without a declared length the received bytes are counted against the limit.
      {"endless-body", behaving(Mode::Endless), {{"FOLION_HTTP_MAX_BODY", "1048576"}}},
      {"chunked-above-limit", answer(patterned(2048)).inChunksOf(100),
       {{"FOLION_HTTP_MAX_BODY", "2047"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.route(std::string("/") + c.name, c.response);
    std::vector<std::unique_ptr<ScopedEnv>> env;
    for (const auto& [name, value] : c.env) env.push_back(std::make_unique<ScopedEnv>(name, value));
    Client client;
    ASSERT_NE(client.handle(), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.get(server.url(std::string("/") + c.name)), -1);
    // Not a speed check: the server holds silent connections for a minute, so only a time-out
    // of the client's own ends the call this early.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    char buffer[16] = {};
    EXPECT_EQ(client.copyData(buffer, sizeof buffer), 0);
  }
}

TEST_F(VoHttpGet, BodyOfExactlyTheLimitIsKept) {
  ScopedEnv limit("FOLION_HTTP_MAX_BODY", "2048");
  server.route("/whole", answer(patterned(2048)));
  server.route("/chunked", answer(patterned(2048, 1)).inChunksOf(100));
  Client client;
  EXPECT_EQ(client.get(server.url("/whole")), 2048);
  EXPECT_TRUE(client.copy(4096) == patterned(2048));
  EXPECT_EQ(client.get(server.url("/chunked")), 2048);
  EXPECT_TRUE(client.copy(4096) == patterned(2048, 1));
}

TEST_F(VoHttpGet, RefusesSchemesOtherThanHttpAndBadUrls) {
  server.route("/x", answer("reachable"));
  const std::string port = std::to_string(server.port());
  const std::vector<std::string> urls = {
      "file:///etc/hostname",
      "FILE:///etc/passwd",
      "ftp://127.0.0.1:" + port + "/x",
      "dict://127.0.0.1:" + port + "/x",
      "gopher://127.0.0.1:" + port + "/x",
      "telnet://127.0.0.1:" + port + "/",
      "http://",
      "http://127.0.0.1:99999/x",
      "http://[::1/x",
      // Control bytes could smuggle request headers.
      "http://127.0.0.1:" + port + "/x\r\nX-Injected: 1",
      "",
      "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/refused",
  };
  Client client;
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(client.get(url), -1);
    char buffer[8];
    EXPECT_EQ(client.copyData(buffer, sizeof buffer), 0);
  }
  EXPECT_TRUE(server.requestLines().empty()) << "no refused scheme may reach the server";
}

TEST_F(VoHttpGet, AcceptsHttpInAnyCaseAndAddressesWithoutScheme) {
  server.route("/a", answer("alpha"));
  Client client;
  EXPECT_EQ(client.get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/a"), 5);
  EXPECT_EQ(client.get("127.0.0.1:" + std::to_string(server.port()) + "/a"), 5);
  EXPECT_EQ(client.copy(5), "alpha");
}

TEST_F(VoHttpGet, UrlBytesBeyondAsciiAreSentAsUtf8) {
  // "bild-ä.png" in UTF-8; on the wire its bytes travel percent-encoded.
  server.route("/bild-%c3%a4.png", answer("png"));
  server.route("/bild-%C3%A4.png", answer("png"));
  Client client;
  EXPECT_EQ(client.get(server.url("/bild-\xC3\xA4.png")), 3);
  ASSERT_EQ(server.requestLines().size(), 1u);
  std::string line = server.requestLines()[0];
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(line, "get /bild-%c3%a4.png http/1.1");
}

TEST_F(VoHttpGet, CopyDataCopiesFromTheStartEveryTime) {
  const std::string body = patterned(100, 9);
  server.route("/100", answer(body));
  Client client;
  char buffer[200];

  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(client.copyData(buffer, 10), 0) << "before any get";

  ASSERT_EQ(client.get(server.url("/100")), 100);
  for (int round = 0; round < 2; ++round) {
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(client.copyData(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), body.substr(0, 10));
    EXPECT_EQ(buffer[10], '#') << "nothing past the given size is written";
  }
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(client.copyData(buffer, sizeof buffer), 100);
  EXPECT_EQ(std::string(buffer, 100), body);
  EXPECT_EQ(buffer[100], '#');
  EXPECT_EQ(client.copyData(buffer, 0), 0);
}

TEST_F(VoHttpGet, BadArgumentsAnswerMinusOneInsteadOfCrashing) {
  const auto& lib = HttpGetLibrary::instance();
  server.route("/a", answer("alpha"));
  char buffer[8];
  EXPECT_EQ(lib.get(0, server.url("/a").c_str(), 0), -1);
  EXPECT_EQ(lib.copyData(0, buffer, sizeof buffer), -1);
  lib.exit(0);

  Client client;
  EXPECT_EQ(client.get(server.url("/a")), 5);
  EXPECT_EQ(lib.get(client.handle(), nullptr, 0), -1);
  EXPECT_EQ(client.copyData(buffer, sizeof buffer), 0) << "a null URL empties the body like any failure";
  EXPECT_EQ(client.get(server.url("/a")), 5);
  EXPECT_EQ(client.copyData(nullptr, 5), -1);
  EXPECT_EQ(client.copyData(nullptr, 0), -1);
  EXPECT_EQ(client.copyData(buffer, -1), -1);
  EXPECT_EQ(client.copy(5), "alpha") << "bad arguments leave the body alone";
}

TEST_F(VoHttpGet, ASecondGetReplacesTheFirstBody) {
  server.route("/long", answer(std::string(100, 'L')));
  server.route("/short", answer("short"));
  server.route("/broken", answer("half").declaring(8));
  Client client;
  ASSERT_EQ(client.get(server.url("/long")), 100);
  ASSERT_EQ(client.get(server.url("/short")), 5);
  EXPECT_EQ(client.copy(100), "short");
  EXPECT_EQ(client.get(server.url("/broken")), -1);
  EXPECT_EQ(client.copy(100), "") << "a failed get discards the previous body too";
}

TEST_F(VoHttpGet, ClientsOnSeveralThreadsDoNotInterfere) {
  constexpr int kThreads = 4;
  constexpr int kRequests = 12;
  for (int t = 0; t < kThreads; ++t) {
    server.route("/t" + std::to_string(t), answer(patterned(10'000 + t * 1000, t)));
    server.route("/c" + std::to_string(t), answer(patterned(3000 + t, t + 50)).inChunksOf(512));
  }
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Every thread makes its own client at the same moment: the library's one-time set-up races here.
      Client client;
      if (client.handle() == 0) {
        failures[t] = kRequests;
        return;
      }
      for (int i = 0; i < kRequests; ++i) {
        const bool chunked = i % 2 == 1;
        const std::string expected = chunked ? patterned(3000 + t, t + 50) : patterned(10'000 + t * 1000, t);
        const std::int32_t size = client.get(server.url((chunked ? "/c" : "/t") + std::to_string(t)));
        if (size != static_cast<std::int32_t>(expected.size()) || client.copy(size) != expected) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
