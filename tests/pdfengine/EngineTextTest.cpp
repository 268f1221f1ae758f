// Text crossing to the engine: init-record fields and the 8-bit copy that TextRect maps back.
#include "pdfengine/EngineText.h"

#include "SystemCodePageScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using folion::pdf::copyToRecordField;
using folion::pdf::engineTextToUtf16;
using folion::pdf::MappedSystemText;
using folion::pdf::test::SystemCodePageScope;

namespace {

// codePage is active during the copy. fieldBytes is the size of the destination. maxChars is the
// limit in UTF-16 units. expected holds the bytes before the terminator.
struct FieldCase {
  const char* what;
  int codePage;
  std::u16string text;
  std::size_t fieldBytes;
  std::size_t maxChars;
  std::string expected;
};

TEST(EngineText, RecordFieldsAreCutAtCharactersAndAlwaysTerminated) {
  // Text is cut at whichever limit it reaches first, never inside a character. The euro sign takes
  // 3 bytes, and 5+3=8 would leave no room for the terminator in 8 bytes, so it is dropped.
  const FieldCase cases[] = {
      {"short text", 65001, u"abc", 8, 7, "abc"},
      {"ASCII cut to the character count", 65001, std::u16string(200, u'a'), 128, 127, std::string(127, 'a')},
      {"7 characters of the mail-merge marker", 65001, u"ABCDEFGHIJ", 8, 7, "ABCDEFG"},
      // 127 two-byte characters would need 254 bytes: cut by bytes at a character boundary.
      {"multi-byte characters beyond the field", 65001, std::u16string(127, u'\u00E9'), 128, 127,
       [] {
         std::string s;
         // 64 two-byte characters would fill all 128 bytes with no terminator, so only 63 fit (126
         // bytes).
         for (int i = 0; i < 63; ++i) s += "\xC3\xA9";
         return s;
       }()},
      {"three-byte character not split", 65001, u"abcde\u20AC", 8, 7, "abcde"},
      {"surrogate pair kept whole or left out", 65001, u"abcdef\U0001F600", 20, 7, "abcdef"},
      {"single-byte code page keeps the character count", 1252, std::u16string(127, u'\u00E9'), 128, 127,
       std::string(127, '\xE9')},
      {"password of 19 characters", 1252, u"0123456789abcdefghijkl", 20, 19, "0123456789abcdefghi"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    SystemCodePageScope codePage(c.codePage);
    char field[300];
    // The 0x55 fill exposes both a write past the field and any byte left unzeroed after the text.
    std::memset(field, 0x55, sizeof field);
    copyToRecordField(field, c.fieldBytes, c.text, c.maxChars);
    EXPECT_EQ(std::string(field), c.expected);
    // Every byte from the end of the text to the end of the field must be zero, not just a single
    // terminator.
    for (std::size_t i = c.expected.size(); i < c.fieldBytes; ++i) ASSERT_EQ(field[i], 0) << "byte " << i;
    EXPECT_EQ(field[c.fieldBytes], '\x55') << "wrote past the field";
  }
}

TEST(EngineText, MappedTextFindsTheCharacterOfEveryByte) {
  SystemCodePageScope codePage(65001);
  const MappedSystemText mapped(u"a\u00E9b\u20ACc\U0001F600");
  EXPECT_EQ(mapped.bytes(), "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80");
  // Bytes map to UTF-16 units: a(0), é(1,2), b(3), €(4,5,6), c(7), then four bytes for the emoji
  // at unit 5, which also takes unit 6.
  const std::size_t expected[] = {0, 1, 1, 2, 3, 3, 3, 4, 5, 5, 5, 5};
  for (std::size_t byte = 0; byte < std::size(expected); ++byte)
    EXPECT_EQ(mapped.unitIndexOfByte(byte), expected[byte]) << "byte " << byte;
  EXPECT_EQ(mapped.unitIndexOfByte(mapped.bytes().size()), 7u);  // the end: the UTF-16 length
}

TEST(EngineText, EngineTextIsReadPerLibraryKind) {
  SystemCodePageScope codePage(1252);
  // A null pointer reads as empty for both kinds. The bool selects UTF-16 input or system code
  // page input.
  EXPECT_EQ(engineTextToUtf16(nullptr, true), u"");
  EXPECT_EQ(engineTextToUtf16(nullptr, false), u"");
  EXPECT_EQ(engineTextToUtf16(u"w\u00E9", true), u"w\u00E9");
  EXPECT_EQ(engineTextToUtf16("w\xE9", false), u"w\u00E9");
}

}  // namespace
