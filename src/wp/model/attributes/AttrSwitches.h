#pragma once
// Process-wide switches of the attribute layer. Thread-safe to read and set; tests change them
// through the scoped setters so that no test leaks a setting into the next.

#include <cstddef>
#include <string>
#include <string_view>

namespace folion::wp {

// 8-bit attribute strings and string properties are UTF-8 while on (default), else the system
// code page.
bool voUseUTF8() noexcept;
void setVoUseUTF8(bool on) noexcept;
// Engine text in the 8-bit form the switch above chooses, and back: the one place that reads it
// for attribute strings, style-sheet text and string properties.
std::string toSwitchedString(std::u16string_view text);
std::u16string fromSwitchedString(std::string_view text);
// Longest text written for codes 34/35 in attribute strings; 0 = no limit (default).
std::size_t voMaxNumberTextLength() noexcept;
void setVoMaxNumberTextLength(std::size_t length) noexcept;

class ScopedVoUseUTF8 {
public:
  explicit ScopedVoUseUTF8(bool on) : FOld(voUseUTF8()) { setVoUseUTF8(on); }
  ~ScopedVoUseUTF8() { setVoUseUTF8(FOld); }
  ScopedVoUseUTF8(const ScopedVoUseUTF8&) = delete;
  ScopedVoUseUTF8& operator=(const ScopedVoUseUTF8&) = delete;

private:
  bool FOld;
};

class ScopedVoMaxNumberTextLength {
public:
  explicit ScopedVoMaxNumberTextLength(std::size_t n) : FOld(voMaxNumberTextLength()) { setVoMaxNumberTextLength(n); }
  ~ScopedVoMaxNumberTextLength() { setVoMaxNumberTextLength(FOld); }
  ScopedVoMaxNumberTextLength(const ScopedVoMaxNumberTextLength&) = delete;
  ScopedVoMaxNumberTextLength& operator=(const ScopedVoMaxNumberTextLength&) = delete;

private:
  std::size_t FOld;
};

}  // namespace folion::wp
