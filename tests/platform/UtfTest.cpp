/*
 * Unit checks of the Utf conversions. Malformed UTF-8 turns into one U+FFFD per maximal ill-formed
 * subpart, and the byte after it is decoded afresh. Well-formed text round-trips through UTF-16
 * byte for byte, and lone surrogates or out-of-range code points encode as U+FFFD.
 */
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

using namespace folion::platform;

namespace {

struct MalformedCase {
  const char* name;
  std::string input;
  std::u16string expected;
};

// Each maximal ill-formed subsequence becomes one U+FFFD and the byte after it is kept.
TEST(Utf, MalformedUtf8BecomesReplacementWithoutLosingTheNextByte) {
  // Overlong and surrogate forms have no valid prefix past the lead, so each of their bytes
  // becomes its own U+FFFD. F0 9F is a valid prefix cut short by C3, which then starts the
  // two-byte ä.
  const MalformedCase cases[] = {
      {"stray continuation", "a\x80" "b", u"a\uFFFD" u"b"},
      {"truncated two-byte", "a\xC3" "b", u"a\uFFFD" u"b"},
      {"truncated three-byte", "\xE2\x82" "x", u"\uFFFD" u"x"},
      {"truncated at end", "ok\xE2\x82", u"ok\uFFFD"},
      {"overlong slash", "\xC0\xAF" "z", u"\uFFFD\uFFFD" u"z"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80" "q", u"\uFFFD\uFFFD\uFFFD" u"q"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid byte FF", "\xFF" "A", u"\uFFFD" u"A"},
      {"lead followed by ASCII lead", "\xF0\x9F" "\xC3\xA4", u"\uFFFD\u00E4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.input), c.expected) << c.name;
    EXPECT_FALSE(isValidUtf8(c.input)) << c.name;
  }
}

TEST(Utf, WellFormedTextRoundTrips) {
  // The embedded NUL needs the explicit length of 10, or the string would stop at "nul".
  const std::string samples[] = {"", "plain", "Grüße €", "日本語", "\xF0\x9F\x98\x80 emoji", "\xEF\xBF\xBD",
                                 std::string("nul\0inside", 10)};
  for (const auto& s : samples) {
    EXPECT_TRUE(isValidUtf8(s)) << s;
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(s)), s) << s;
  }
  EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf, LoneSurrogatesBecomeReplacement) {
  EXPECT_EQ(utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  std::u16string out;
  // 0x110000 is one past U+10FFFF, the last code point, so it encodes as U+FFFD.
  appendUtf16(out, 0x110000);
  EXPECT_EQ(out, u"\uFFFD");
}

}  // namespace
