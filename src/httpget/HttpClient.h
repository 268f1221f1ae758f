#pragma once
// One download client: a libcurl easy handle (its connection is reused between requests) and
// the body of the last request. Used from one thread at a time; clients share nothing.

#include "httpget/HttpSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace folion::httpget {

class HttpClient {
public:
  // Raises std::runtime_error when libcurl cannot make a handle.
  explicit HttpClient(const HttpSettings& settings);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  // GET url; the size of the body, or -1 with the body emptied when the exchange did not
  // complete (libcurl reported anything but success) or url is null.
  std::int32_t get(const char* url);
  // Copies up to size bytes from the start of the body; the count copied.
  std::int32_t copyData(void* buffer, std::int32_t size) const;

  const std::vector<std::uint8_t>& body() const noexcept { return FBody; }

private:
  static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self) noexcept;
  void dropBody() noexcept;
  void reserveDeclaredLength();

  struct CurlDeleter {
    void operator()(void* curl) const noexcept;
  };
  std::unique_ptr<void, CurlDeleter> FCurl;
  HttpSettings FSettings;
  std::vector<std::uint8_t> FBody;
};

}  // namespace folion::httpget
