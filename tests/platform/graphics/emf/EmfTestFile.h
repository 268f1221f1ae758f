#pragma once
// Builds small metafiles record by record, including broken ones the recorder never writes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace folion::platform::gfx::test {

class EmfTestFile {
public:
  // A header of 88 bytes: bounds, frame (0.01 mm), reference device of 1000 × 1000 pixels on
  // 250 × 250 mm.
  explicit EmfTestFile(std::int32_t frameRight = 10000, std::int32_t frameBottom = 10000) {
    words({1, 88, 0, 0, 99, 99, 0, 0, std::uint32_t(frameRight), std::uint32_t(frameBottom), 0x464D4520, 0x10000,
           0, 0, 4, 0, 0, 0, 1000, 1000, 250, 250});
  }
  // One record: type, size computed from the payload words.
  EmfTestFile& record(std::uint32_t type, std::initializer_list<std::uint32_t> payload) {
    words({type, std::uint32_t(8 + 4 * payload.size())});
    words(payload);
    return *this;
  }
  EmfTestFile& record(std::uint32_t type, const std::vector<std::uint32_t>& payload) {
    words({type, std::uint32_t(8 + 4 * payload.size())});
    for (std::uint32_t v : payload) words({v});
    return *this;
  }
  EmfTestFile& raw(const std::string& bytes) {
    FBytes += bytes;
    return *this;
  }
  EmfTestFile& words(std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t v : values)
      for (int i = 0; i < 4; ++i) FBytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string bytes() const { return FBytes; }
  std::string withEof() const {
    EmfTestFile copy = *this;
    copy.record(14, {0, 16, 20});
    return copy.FBytes;
  }

private:
  std::string FBytes;
};

inline std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace folion::platform::gfx::test
