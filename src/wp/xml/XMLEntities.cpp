/*
 * Builds two lookups from the entity table on first use, name to code for decoding and byte to
 * name for escaping, and uses them in both directions. Decoding turns "&name;", "&#n;" and "&#xn;"
 * into bytes through appendCode, which emits one byte, UTF-8 bytes or "?" depending on the code
 * and the utf8 switch. Escaping copies each unescaped run with a single append and writes "&name;"
 * for the bytes that the mode selects.
 */
#include "wp/xml/XMLEntities.h"

#include "platform/text/Utf.h"

#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace folion::wp {

namespace {

// "apos" carries 39: the apostrophe, as every other XML consumer reads it.
constexpr std::array<TVoXMLEntity, 108> kEntities{{
    {10, "#10"},      {13, "#13"},      {34, "quot"},    {39, "apos"},    {38, "amp"},
    {60, "lt"},       {62, "gt"},       {8364, "#8364"}, {47, "#8260"},   {47, "frasl"},
    {8211, "ndash"},  {8212, "mdash"},  {160, "nbsp"},   {161, "iexcl"},  {162, "cent"},
    {163, "pound"},   {164, "curren"},  {165, "yen"},    {166, "brvbar"}, {167, "sect"},
    {168, "uml"},     {169, "copy"},    {170, "ordf"},   {171, "laquo"},  {172, "not"},
    {173, "shy"},     {174, "reg"},     {175, "macr"},   {176, "deg"},    {177, "plusmn"},
    {178, "sup2"},    {179, "sup3"},    {180, "acute"},  {181, "micro"},  {182, "para"},
    {183, "middot"},  {184, "cedil"},   {185, "sup1"},   {186, "ordm"},   {187, "raquo"},
    {188, "frac14"},  {189, "frac12"},  {190, "frac34"}, {191, "iquest"}, {192, "Agrave"},
    {193, "Aacute"},  {194, "Acirc"},   {195, "Atilde"}, {196, "Auml"},   {197, "Aring"},
    {198, "AElig"},   {199, "Ccedil"},  {200, "Egrave"}, {201, "Eacute"}, {202, "Ecirc"},
    {203, "Euml"},    {204, "Igrave"},  {205, "Iacute"}, {206, "Icirc"},  {207, "Iuml"},
    {208, "ETH"},     {209, "Ntilde"},  {210, "Ograve"}, {211, "Oacute"}, {212, "Ocirc"},
    {213, "Otilde"},  {214, "Ouml"},    {215, "times"},  {216, "Oslash"}, {217, "Ugrave"},
    {218, "Uacute"},  {219, "Ucirc"},   {220, "Uuml"},   {221, "Yacute"}, {222, "THORN"},
    {223, "szlig"},   {224, "agrave"},  {225, "aacute"}, {226, "acirc"},  {227, "atilde"},
    {228, "auml"},    {229, "aring"},   {230, "aelig"},  {231, "ccedil"}, {232, "egrave"},
    {233, "eacute"},  {234, "ecirc"},   {235, "euml"},   {236, "igrave"}, {237, "iacute"},
    {238, "icirc"},   {239, "iuml"},    {240, "eth"},    {241, "ntilde"}, {242, "ograve"},
    {243, "oacute"},  {244, "ocirc"},   {245, "otilde"}, {246, "ouml"},   {247, "divide"},
    {248, "oslash"},  {249, "ugrave"},  {250, "uacute"}, {251, "ucirc"},  {252, "uuml"},
    {253, "yacute"},  {254, "thorn"},   {255, "yuml"},
}};

// When names are duplicated, byName keeps the first code. When codes are duplicated, byByte keeps
// the last name. Codes of 0 and of 256 and above get no byte entry.
struct Tables {
  std::unordered_map<std::string_view, std::int32_t> byName;
  std::array<std::string_view, 256> byByte{};

  Tables() {
    for (const TVoXMLEntity& e : kEntities) {
      byName.emplace(e.Name, static_cast<std::int32_t>(e.Code));  // emplace keeps the first
      if (e.Code > 0 && e.Code < 256) byByte[e.Code] = e.Name;    // the last one wins
    }
  }
};

// Built once on first use; the initialisation of a function-local static is thread-safe.
const Tables& tables() {
  static const Tables instance;
  return instance;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the digits of "&#…;" (without "&#"); -1 when they are not a number.
std::int64_t parseNumericReference(std::string_view digits) {
  // A leading "x" or "X" selects base 16. Capping the digits at 10 keeps the value within 64 bits.
  // For example, "x41" gives 65 and "12a" gives -1.
  int base = 10;
  if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.size() > 10) return -1;
  std::int64_t value = 0;
  for (char c : digits) {
    int d;
    if (base == 10) {
      if (!isDigit(c)) return -1;
      d = c - '0';
    } else {
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return -1;
    }
    value = value * base + d;
  }
  return value;
}

void appendCode(std::string& out, std::int64_t code, bool utf8, bool fromReference) {
  // Unknown names and bad numbers arrive here as -1 and become "?".
  if (code < 0) {
    out += '?';
    return;
  }
  if (code < 32) {
    // Line breaks and tabs written as references are content; other control codes are not.
    if (fromReference && (code == 9 || code == 10 || code == 13)) out += static_cast<char>(code);
    return;
  }
  if (code < 128) {
    out += static_cast<char>(code);
  } else if (utf8) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) out += '?';
    else platform::appendUtf8(out, static_cast<char32_t>(code));
  } else if (code < 256) {
    out += static_cast<char>(code);
  } else {
    out += '?';
  }
}

}  // namespace

std::size_t xmlEntityCount() noexcept { return kEntities.size(); }
const TVoXMLEntity& xmlEntityAt(std::size_t index) noexcept { return kEntities[index]; }

std::int32_t xmlEntityCode(std::string_view name) noexcept {
  const auto& map = tables().byName;
  const auto it = map.find(name);
  return it == map.end() ? -1 : it->second;
}

std::string_view xmlEntityNameForByte(unsigned char byte) noexcept { return tables().byByte[byte]; }

std::string decodeXMLText(std::string_view raw, bool utf8, bool& producedUTF8) {
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  const std::size_t n = raw.size();
  while (i < n) {
    const char c = raw[i];
    if (c == '&') {
      // The entity runs to the next ";" or blank; the terminating blank stays text.
      std::size_t end = i + 1;
      while (end < n && raw[end] != ';' && static_cast<unsigned char>(raw[end]) > 32) ++end;
      const std::string_view name = raw.substr(i + 1, end - i - 1);
      std::int64_t code;
      // An empty name, as with a lone "&" at the end, matches no table entry and becomes "?".
      // "&amp x" gives "& x" because the blank ends the name and stays as text.
      if (!name.empty() && name[0] == '#') code = parseNumericReference(name.substr(1));
      else code = xmlEntityCode(name);
      appendCode(out, code, utf8, true);
      i = (end < n && raw[end] == ';') ? end + 1 : end;
      continue;
    }
    // Raw line breaks are layout of the file, not content; tabs are content.
    if (static_cast<unsigned char>(c) >= 32 || c == '\t') out += c;
    ++i;
  }
  // producedUTF8 is only ever set, never cleared, so the caller must reset it before each call.
  if (utf8) {
    for (char c : out) {
      if (static_cast<unsigned char>(c) >= 128) {
        producedUTF8 = true;
        break;
      }
    }
  }
  return out;
}

void appendEscapedText(std::string& out, std::string_view bytes, TVoXMLEscapeMode mode, bool contentIsUTF8) {
  const auto& byByte = tables().byByte;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // In both xmlOnly modes every selected byte has a name in byByte, so the written entity is
    // never empty. For example, "a<b" becomes "a&lt;b".
    const auto b = static_cast<unsigned char>(bytes[i]);
    bool escape = false;
    switch (mode) {
      case TVoXMLEscapeMode::xmlOnly:
        escape = b == 10 || b == 13 || b == 38 || b == 60 || b == 62 || b == 34;
        break;
      case TVoXMLEscapeMode::xmlOnlyHTML:
        escape = b == 10 || b == 13 || b == 38 || b == 60 || b == 62;
        break;
      case TVoXMLEscapeMode::allNames:
        // A byte of a UTF-8 sequence is no Latin-1 character; naming it would break the sequence.
        escape = !byByte[b].empty() && !(contentIsUTF8 && b >= 128);
        break;
    }
    if (!escape) continue;
    // The bytes before the escaped byte are copied in one append, and the next run starts after
    // the escaped byte.
    out.append(bytes.data() + runStart, i - runStart);
    out += '&';
    out += byByte[b];
    out += ';';
    runStart = i + 1;
  }
  out.append(bytes.data() + runStart, bytes.size() - runStart);
}

void appendEscapedAttribute(std::string& out, std::string_view bytes) {
  const auto& byByte = tables().byByte;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Other control bytes are dropped, and the tab alone is kept as a reference. For example,
    // "a\tb" followed by byte 1 becomes "a&#9;b".
    const bool named = b == 10 || b == 13 || b == 34 || b == 38 || b == 60 || b == 62;
    if (!named && !(b < 32)) continue;
    out.append(bytes.data() + runStart, i - runStart);
    runStart = i + 1;
    if (named) {
      out += '&';
      out += byByte[b];
      out += ';';
    } else if (b == 9) {
      // A raw tab would be read back as a blank by other readers; the reference keeps it.
      out += "&#9;";
    }
  }
  out.append(bytes.data() + runStart, bytes.size() - runStart);
}

}  // namespace folion::wp
