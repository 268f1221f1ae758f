#include "wp/dump/DumpText.h"

#include "platform/text/Utf.h"
#include "wp/model/attributes/AttrTypes.h"

#include <cstdio>

namespace folion::wp::dump {
namespace {

bool invisible(char32_t c) {
  // This covers no-break space, soft hyphen, zero-width and bidi marks, separators, the
  // word-joiner range, private use, variation selectors, the BOM, the specials block including
  // U+FFFD, and everything from U+F0000 up.
  return c == 0xA0 || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFF) || (c >= 0xF0000);
}

void appendEscaped(std::string& out, char32_t c) {
  char buf[16];
  switch (c) {
    case u'"': out += "\\\""; return;
    case u'\\': out += "\\\\"; return;
    case u'\t': out += "\\t"; return;
    case u'\n': out += "\\n"; return;
    case u'\r': out += "\\r"; return;
    default: break;
  }
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
    // Example: U+0001 gives "\x01" and U+0085 gives "\x85".
    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
    out += buf;
  } else if (invisible(c) || (c >= 0xD800 && c <= 0xDFFF)) {
    std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(c));
    out += buf;
  } else {
    platform::appendUtf8(out, c);
  }
}

}  // namespace

std::string quotedText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (platform::isHighSurrogate(c) && i + 1 < text.size() && platform::isLowSurrogate(text[i + 1])) {
      appendEscaped(out, platform::combineSurrogates(c, text[i + 1]));
      ++i;
    } else {
      appendEscaped(out, c);
    }
  }
  out += '"';
  return out;
}

std::string quotedText8(std::string_view utf8) { return quotedText(platform::utf8ToUtf16(utf8)); }

std::string rgbText(std::uint32_t colour) {
  if (colour == voUndefinedColor) return "undefined";
  char buf[16];
  // Red is the low byte. Example: 0x0000FF gives "#ff0000".
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return buf;
}

std::string hexText(std::uint32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", value);
  return buf;
}

std::uint32_t fingerprint(std::string_view bytes) noexcept {
  // These are the 32-bit FNV offset basis and prime. Empty input returns the basis unchanged.
  std::uint32_t h = 2166136261u;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

}  // namespace folion::wp::dump
