#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace folion::httpget::testing {

namespace {

// The longest a loop goes without noticing stopping().
constexpr int kPollMs = 20;
// Caps the number of connection threads. Later connections are closed unanswered.
constexpr std::size_t kMaxConnections = 512;
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Endless mode ends after this many body bytes.
constexpr std::uint64_t kMaxStreamBytes = 64ull << 20;
constexpr auto kRequestTimeout = std::chrono::seconds(5);

// Port 0 lets the kernel choose a free port.
sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Gives the reason phrase of the status line. Codes not listed get a generic phrase.
std::string reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Chunk sizes are plain lowercase hex, for example 13 gives "d" and 65536 gives "10000".
std::string hex(std::size_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%zx", value);
  return text;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::chrono::seconds lifetime)
    : FDeadline(std::chrono::steady_clock::now() + lifetime) {
  FListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FListenFd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address = loopback(0);
  if (::bind(FListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(FListenFd, 64) != 0) {
    ::close(FListenFd);
    throw std::runtime_error(std::string("bind/listen on 127.0.0.1 failed: ") + std::strerror(errno));
  }
  socklen_t length = sizeof address;
  ::getsockname(FListenFd, reinterpret_cast<sockaddr*>(&address), &length);
  FPort = ntohs(address.sin_port);
  // The thread starts only after FListenFd and FPort are set, since acceptLoop uses them.
  FAcceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

// The accept thread is joined first, so no connection thread is added afterwards. The connection
// threads are swapped out under the lock but joined outside it, because serve takes FLock. A
// second call finds nothing to join and FListenFd at -1.
void LoopbackHttpServer::stop() {
  FStop = true;
  if (FAcceptThread.joinable()) FAcceptThread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(FLock);
    connections.swap(FConnections);
  }
  for (auto& connection : connections) connection.join();
  if (FListenFd >= 0) {
    ::close(FListenFd);
    FListenFd = -1;
  }
}

// Replaces any earlier route for the same path. The route may change while connections are served.
void LoopbackHttpServer::route(const std::string& path, CannedResponse response) {
  std::lock_guard lock(FLock);
  FRoutes[path] = std::move(response);
}

std::string LoopbackHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(FPort) + std::string(path);
}

// Returns a copy made under the lock.
std::vector<std::string> LoopbackHttpServer::requestLines() const {
  std::lock_guard lock(FLock);
  return FRequestLines;
}

std::uint16_t LoopbackHttpServer::unusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);  // bound but never listening, and now closed: connecting is refused
  return ntohs(address.sin_port);
}

bool LoopbackHttpServer::stopping() const noexcept {
  return FStop || std::chrono::steady_clock::now() >= FDeadline;
}

void LoopbackHttpServer::acceptLoop() {
  std::size_t accepted = 0;
  while (!stopping()) {
    pollfd p{FListenFd, POLLIN, 0};
    // A time-out or poll error just loops again, so the loop rechecks stopping() every kPollMs.
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The count includes connections that are refused.
    if (++accepted > kMaxConnections) {
      ::close(fd);
      continue;
    }
    std::lock_guard lock(FLock);
    // The connection thread closes its own descriptor after serve returns on any path. This close
    // is how HangUp and the truncated modes end a response.
    FConnections.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

// Loops until every byte is sent, since send may take only part of the data. MSG_NOSIGNAL turns a
// closed peer into an error instead of SIGPIPE. Returns false on stop, error or hang-up.
bool LoopbackHttpServer::sendAll(int fd, std::string_view data) const {
  while (!data.empty()) {
    if (stopping()) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    if (p.revents & (POLLERR | POLLHUP)) return false;
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Discards whatever arrives until the peer closes or the server stops.
void LoopbackHttpServer::waitForClose(int fd) const {
  char scratch[256];
  while (!stopping()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    if (::recv(fd, scratch, sizeof scratch, 0) <= 0) return;
  }
}

void LoopbackHttpServer::serve(int fd) {
  std::string request;
  const auto requestDeadline = std::chrono::steady_clock::now() + kRequestTimeout;
  // Only the head up to the blank line is read. Any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (stopping() || std::chrono::steady_clock::now() > requestDeadline || request.size() > kMaxRequestBytes) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  // The path lies between the first and last space: "GET /a HTTP/1.1" gives "/a". A line with
  // fewer than two spaces gives an empty path, which answers 404.
  const std::string requestLine = request.substr(0, request.find("\r\n"));
  const std::size_t pathStart = requestLine.find(' ');
  const std::size_t pathEnd = requestLine.rfind(' ');
  const std::string path =
      pathStart == std::string::npos || pathEnd <= pathStart ? "" : requestLine.substr(pathStart + 1, pathEnd - pathStart - 1);

  CannedResponse response;
  {
    std::lock_guard lock(FLock);
    FRequestLines.push_back(requestLine);
    auto found = FRoutes.find(path);
    if (found != FRoutes.end()) {
      // The response is copied under the lock, so a concurrent route() call cannot change it
      // mid-send.
      response = found->second;
    } else {
      response.status = 404;
      response.body = "no such path";
    }
  }

  using Mode = CannedResponse::Mode;
  // extraHeaders lines must end in "\r\n", since further headers are appended right after them.
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n" +
                     "Connection: close\r\n" + response.extraHeaders;
  switch (response.mode) {
    case Mode::HangUp:
      return;
    case Mode::Silent:
      waitForClose(fd);
      return;
    case Mode::Whole: {
      // A declared length larger than the body makes a truncated response. For example, "half"
      // declaring 8 sends Content-Length 8, then 4 bytes, then closes.
      const std::uint64_t declared = response.declaredLength.value_or(response.body.size());
      head += "Content-Length: " + std::to_string(declared) + "\r\n\r\n";
      // The body is sent only if the head went out.
      if (sendAll(fd, head)) sendAll(fd, response.body);
      return;
    }
    case Mode::Chunked:
    case Mode::ChunkedCut: {
      head += "Transfer-Encoding: chunked\r\n\r\n";
      if (!sendAll(fd, head)) return;
      std::string_view body = response.body;
      // ChunkedCut sends the first half of the body, for example 100 bytes in chunks of 10 gives 5
      // chunks, and never sends the terminating chunk.
      if (response.mode == Mode::ChunkedCut) body = body.substr(0, body.size() / 2);
      // substr clamps the last piece: 1000 bytes in chunks of 13 gives 76 full chunks and one of
      // 12. An empty body sends no data chunk.
      for (std::size_t at = 0; at < body.size(); at += response.chunkSize) {
        const std::string_view piece = body.substr(at, response.chunkSize);
        if (!sendAll(fd, hex(piece.size()) + "\r\n") || !sendAll(fd, piece) || !sendAll(fd, "\r\n")) return;
      }
      if (response.mode == Mode::Chunked) sendAll(fd, "0\r\n\r\n");
      return;
    }
    case Mode::Drip: {
      head += "Content-Length: 1000000\r\n\r\n";
      if (!sendAll(fd, head)) return;
      // At the default 100 ms this would take about 28 hours, so in practice the client or the
      // server lifetime ends it.
      for (int i = 0; i < 1000000 && !stopping(); ++i) {
        if (!sendAll(fd, "x")) return;
        std::this_thread::sleep_for(response.dripInterval);
      }
      return;
    }
    case Mode::Endless: {
      head += "Transfer-Encoding: chunked\r\n\r\n";
      if (!sendAll(fd, head)) return;
      const std::string piece(64 * 1024, 'e');
      const std::string chunk = hex(piece.size()) + "\r\n" + piece + "\r\n";
      // 64 MiB in 64 KiB chunks is 1024 chunks.
      for (std::uint64_t sent = 0; sent < kMaxStreamBytes; sent += piece.size())
        if (!sendAll(fd, chunk)) return;
      // A client without a size limit gets a complete body and would answer its size.
      sendAll(fd, "0\r\n\r\n");
      return;
    }
  }
}

}  // namespace folion::httpget::testing
