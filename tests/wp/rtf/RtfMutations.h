#pragma once
// Deterministic mutations of RTF bytes for robustness runs: truncate, duplicate braces, flip
// digits, insert huge numbers, drop bytes. One seed gives one mutant.

#include <cstdint>
#include <string>

namespace folion::wp::rtftest {

inline std::uint32_t nextRandom(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

inline std::string mutate(std::string data, std::uint32_t seed) {
  std::uint32_t s = seed * 2654435761u + 1;
  if (data.empty()) return data;
  const int rounds = 1 + static_cast<int>(nextRandom(s) % 8);
  for (int r = 0; r < rounds && !data.empty(); ++r) {
    const std::size_t pos = nextRandom(s) % data.size();
    switch (nextRandom(s) % 6) {
      case 0:  // truncate
        data.resize(pos);
        break;
      case 1:  // duplicate or add braces
        data.insert(pos, (nextRandom(s) & 1) ? "{" : "}}");
        break;
      case 2:  // flip a digit
        for (std::size_t i = pos; i < data.size(); ++i)
          if (data[i] >= '0' && data[i] <= '9') {
            data[i] = static_cast<char>('0' + (nextRandom(s) % 10));
            break;
          }
        break;
      case 3:  // a huge number after the next word
        for (std::size_t i = pos; i < data.size(); ++i)
          if (data[i] >= '0' && data[i] <= '9') {
            data.insert(i, (nextRandom(s) & 1) ? "99999999999999999999" : "-2147483648");
            break;
          }
        break;
      case 4:  // drop a run of bytes
        data.erase(pos, nextRandom(s) % 64);
        break;
      default:  // duplicate a run of bytes
        data.insert(pos, data.substr(pos, nextRandom(s) % 128));
        break;
    }
  }
  return data;
}

}  // namespace folion::wp::rtftest
