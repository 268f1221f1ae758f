#pragma once
// Conversion between 8-bit text in a Windows code page and UTF-16, by code-page number
// (1250–1258, 874, 932, 936, 949, 950, 437, 850, 10000, 65001 …), backed by ICU.
// Unmappable bytes become U+FFFD; unmappable characters become the default character "?".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace folion::platform {

inline constexpr int kCodePageSystem = 0;    // "use the system code page"
inline constexpr int kCodePageSymbol = 42;   // symbol fonts: bytes pass through as U+F0xx
inline constexpr int kCodePageUtf16LE = 1200;
inline constexpr int kCodePageUtf16BE = 1201;
inline constexpr int kCodePageWestern = 1252;
inline constexpr int kCodePageUtf8 = 65001;

// One converter for one code page. Holds converter state, so one object must not be used by two
// threads at once; create one per reader, or use the free functions below, which keep one
// converter per thread and code page.
class CodePage {
public:
  // Raises EConvertError when the number names no code page this platform knows.
  explicit CodePage(int codePage);
  CodePage(CodePage&&) noexcept;
  CodePage& operator=(CodePage&&) noexcept;
  ~CodePage();

  static bool isSupported(int codePage);

  int number() const noexcept { return FNumber; }
  // True for code pages where a character can take two bytes (932, 936, 949, 950, …).
  bool isMultiByte() const noexcept { return FMultiByte; }
  // True when the byte starts a two-byte character; the second byte may be any value ≥ 0x40,
  // including 0x5C ("\") and 0x7B/0x7D ("{", "}").
  bool isLeadByte(unsigned char byte) const noexcept { return FLeadBytes[byte]; }

  std::u16string toUnicode(std::string_view bytes) const;
  // usedDefault (optional) is set when a character had no mapping and became `defaultChar`.
  std::string fromUnicode(std::u16string_view text, char defaultChar = '?', bool* usedDefault = nullptr) const;

private:
  struct Impl;
  int FNumber = 0;
  bool FMultiByte = false;
  std::array<bool, 256> FLeadBytes{};
  std::unique_ptr<Impl> FImpl;
};

// The process-wide "system code page" (the 8-bit code page of the platform). UTF-8 unless set;
// tests and hosts that emulate a Western system set 1252. Thread-safe.
int systemCodePage() noexcept;
void setSystemCodePage(int codePage);

// Conversions with a converter cached per thread; kCodePageSystem means systemCodePage().
std::u16string codePageToUtf16(int codePage, std::string_view bytes);
std::string utf16ToCodePage(int codePage, std::u16string_view text, char defaultChar = '?',
                            bool* usedDefault = nullptr);
bool isLeadByte(int codePage, unsigned char byte);

inline std::u16string systemToUtf16(std::string_view bytes) { return codePageToUtf16(kCodePageSystem, bytes); }
inline std::string utf16ToSystem(std::u16string_view text) { return utf16ToCodePage(kCodePageSystem, text); }

// The code page that a font character set (RTF \fcharset, the charset of a logical font) implies; 0 for the
// default character set (meaning: the system code page) and for unknown values.
int codePageFromCharset(int charset) noexcept;
// The character set that writers put into a font table for a code page; 0 when unknown.
int charsetFromCodePage(int codePage) noexcept;

// The Windows-1252 character for a byte 0x80–0x9F (the five unassigned bytes map to the C1
// control of the same value); bytes outside that range map to themselves.
char16_t windows1252ToUnicode(unsigned char byte) noexcept;

}  // namespace folion::platform
