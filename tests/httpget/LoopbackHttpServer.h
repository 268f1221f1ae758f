#pragma once
// A small HTTP/1.1 server for the download tests. It listens on 127.0.0.1 only, answers each
// connection from a table of canned responses (one request per connection), and stops by itself
// after its lifetime even when a test forgets it. Every loop is bounded in time and bytes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace folion::httpget::testing {

struct CannedResponse {
  enum class Mode {
    Whole,    // headers and body at once, then close
    Chunked,  // body as chunks of chunkSize bytes
    ChunkedCut,  // the first half of the body as chunks, then close without the last chunk
    Silent,   // read the request, never answer
    Drip,     // announce a long body, then one byte every dripInterval without end
    Endless,  // chunked body of 64 MiB: far more than any client limit of the tests
    HangUp,   // close without answering
  };
  int status = 200;
  std::string body;
  Mode mode = Mode::Whole;
  // Announced instead of body.size(): more than is sent makes a truncated body.
  std::optional<std::uint64_t> declaredLength;
  std::string extraHeaders;  // each line ending in "\r\n"
  std::size_t chunkSize = 7;
  std::chrono::milliseconds dripInterval{100};

  // Built in one expression: answer("x").as(Mode::Chunked).inChunksOf(3).
  static CannedResponse answer(std::string body, int status = 200) {
    CannedResponse r;
    r.body = std::move(body);
    r.status = status;
    return r;
  }
  static CannedResponse behaving(Mode mode) { return answer("").as(mode); }
  CannedResponse as(Mode m) const { auto r = *this; r.mode = m; return r; }
  CannedResponse declaring(std::uint64_t length) const { auto r = *this; r.declaredLength = length; return r; }
  CannedResponse withHeaders(std::string headers) const { auto r = *this; r.extraHeaders = std::move(headers); return r; }
  CannedResponse inChunksOf(std::size_t size) const { auto r = as(Mode::Chunked); r.chunkSize = size; return r; }
  CannedResponse drippingEvery(std::chrono::milliseconds interval) const {
    auto r = as(Mode::Drip);
    r.dripInterval = interval;
    return r;
  }
};

class LoopbackHttpServer {
public:
  explicit LoopbackHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(60));
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer();

  // Paths not routed answer 404 with a short page.
  void route(const std::string& path, CannedResponse response);
  std::string url(std::string_view path) const;
  std::uint16_t port() const noexcept { return FPort; }
  // The request lines received so far ("GET /a HTTP/1.1"), in arrival order.
  std::vector<std::string> requestLines() const;
  void stop();

  // A loopback port on which nothing listens (connections are refused).
  static std::uint16_t unusedPort();

private:
  void acceptLoop();
  void serve(int fd);
  bool stopping() const noexcept;
  bool sendAll(int fd, std::string_view data) const;
  void waitForClose(int fd) const;

  int FListenFd = -1;
  std::uint16_t FPort = 0;
  std::chrono::steady_clock::time_point FDeadline;
  std::atomic<bool> FStop{false};
  mutable std::mutex FLock;
  std::map<std::string, CannedResponse> FRoutes;
  std::vector<std::string> FRequestLines;
  std::vector<std::thread> FConnections;
  std::thread FAcceptThread;
};

}  // namespace folion::httpget::testing
