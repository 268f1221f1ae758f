#pragma once
// The entity table of the XML element tree, used in both directions: decoding "&name;" and
// "&#n;" in text and attribute values, and escaping bytes when writing.

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

struct TVoXMLEntity {
  std::uint32_t Code;
  const char* Name;
};

// The 108 entries in table order (line breaks, XML's five, euro, fraction slash, dashes, then the
// Latin-1 names for 160–255).
std::size_t xmlEntityCount() noexcept;
const TVoXMLEntity& xmlEntityAt(std::size_t index) noexcept;

// The code of the first entry with that name (case-sensitive), or -1.
std::int32_t xmlEntityCode(std::string_view name) noexcept;
// The name the writer uses for a byte (the last entry with that code), or empty.
std::string_view xmlEntityNameForByte(unsigned char byte) noexcept;

// Decodes entities and drops control bytes. `utf8` tells that the text is UTF-8, so codes of 128
// and above become UTF-8 bytes; otherwise codes up to 255 become that byte and larger ones "?".
// `producedUTF8` is set when the result holds UTF-8 bytes (utf8 and any byte of 128 or above).
std::string decodeXMLText(std::string_view raw, bool utf8, bool& producedUTF8);

enum class TVoXMLEscapeMode {
  xmlOnly,      // line breaks, "&", "<", ">" and the double quote
  xmlOnlyHTML,  // as xmlOnly, the double quote stays
  allNames,     // every byte that has a table name (Latin-1 bytes only outside UTF-8 content)
};

// Appends text content escaped for element content.
void appendEscapedText(std::string& out, std::string_view bytes, TVoXMLEscapeMode mode, bool contentIsUTF8);
// Appends an attribute value escaped for a double-quoted attribute.
void appendEscapedAttribute(std::string& out, std::string_view bytes);

}  // namespace folion::wp
