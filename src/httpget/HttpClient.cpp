#include "httpget/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace folion::httpget {

namespace {

template <typename T>
void setOption(CURL* curl, CURLoption option, T value) {
  if (curl_easy_setopt(curl, option, value) != CURLE_OK)
    throw std::runtime_error("libcurl refused option " + std::to_string(static_cast<int>(option)));
}

}  // namespace

void HttpClient::CurlDeleter::operator()(void* curl) const noexcept {
  curl_easy_cleanup(static_cast<CURL*>(curl));
}

HttpClient::HttpClient(const HttpSettings& settings)
    : FSettings(settings) {
  FCurl.reset(curl_easy_init());
  if (!FCurl) throw std::runtime_error("libcurl could not make a handle");
  CURL* curl = static_cast<CURL*>(FCurl.get());

  // Documents supply the URLs: no file://, ftp://, dict:// and the like, neither directly nor
  // through a redirect; an address without a scheme is http. Redirects stay off.
  setOption(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  setOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  setOption(curl, CURLOPT_DEFAULT_PROTOCOL, "http");
  setOption(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Signals cannot serve time-outs in a host with many loader threads.
  setOption(curl, CURLOPT_NOSIGNAL, 1L);
  setOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FSettings.connectTimeoutMs));
  setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(FSettings.totalTimeoutMs));
  setOption(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  setOption(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(FSettings.lowSpeedTimeSeconds));
  // A declared length above the limit fails before any byte is stored; onWrite bounds the rest.
  setOption(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FSettings.maxBodyBytes));
  setOption(curl, CURLOPT_WRITEFUNCTION, &HttpClient::onWrite);
  setOption(curl, CURLOPT_WRITEDATA, static_cast<void*>(this));
  setOption(curl, CURLOPT_HTTPGET, 1L);
}

HttpClient::~HttpClient() = default;

void HttpClient::dropBody() noexcept {
  // Give the memory back: a failed or replaced body may have been large.
  std::vector<std::uint8_t>().swap(FBody);
}

std::size_t HttpClient::onWrite(char* data, std::size_t size, std::size_t count, void* self) noexcept {
  auto* client = static_cast<HttpClient*>(self);
  const std::size_t bytes = size * count;
  const auto limit = static_cast<std::size_t>(client->FSettings.maxBodyBytes);
  // Returning less than was offered makes libcurl abort the transfer with a write error.
  if (bytes > limit - client->FBody.size()) return 0;
  try {
    if (client->FBody.capacity() == 0) client->reserveDeclaredLength();
    client->FBody.insert(client->FBody.end(), data, data + bytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return bytes;
}

void HttpClient::reserveDeclaredLength() {
  // Growing by doubling copies a large body several times over; the announced length (already
  // checked against the limit by libcurl) lets it land in place. Pages a lying server never
  // fills are reserved, not touched.
  curl_off_t declared = -1;
  if (curl_easy_getinfo(static_cast<CURL*>(FCurl.get()), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
      declared > 0 && declared <= FSettings.maxBodyBytes)
    FBody.reserve(static_cast<std::size_t>(declared));
}

std::int32_t HttpClient::get(const char* url) {
  dropBody();
  if (url == nullptr) return -1;
  CURL* curl = static_cast<CURL*>(FCurl.get());
  CURLcode code = curl_easy_setopt(curl, CURLOPT_URL, url);
  if (code == CURLE_OK) code = curl_easy_perform(curl);
  if (code != CURLE_OK) {
    // A truncated or abandoned body is no result: the host sees -1 and an empty buffer.
    dropBody();
    return -1;
  }
  return static_cast<std::int32_t>(FBody.size());
}

std::int32_t HttpClient::copyData(void* buffer, std::int32_t size) const {
  const std::size_t count = std::min(FBody.size(), static_cast<std::size_t>(size));
  if (count > 0) std::memcpy(buffer, FBody.data(), count);
  return static_cast<std::int32_t>(count);
}

}  // namespace folion::httpget
