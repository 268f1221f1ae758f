/*
 * These tests check conversion between narrow code page text and UTF-16. They cover round trips
 * through single- and double-byte pages, lead-byte detection, the Windows-1252 table, replacement
 * of unmappable characters and the symbol page. They also cover the process-wide system code page,
 * refusal of unknown pages and the charset table, which is checked in both directions.
 */
#include "platform/core/Errors.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace folion;
using namespace folion::platform;

namespace {

struct RoundTrip {
  int codePage;
  std::string bytes;
  std::u16string text;
};

TEST(CodePage, SingleAndDoubleByteRoundTrips) {
  const RoundTrip cases[] = {
      {1252, "Gr\xFC\xDF" "e \x80 \x93q\x94 \x85", u"Grüße € “q” …"},
      {1250, "\x8A\xE8\xF8", u"Ščř"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
      {1253, "\xC1\xE8\xDE\xED\xE1", u"Αθήνα"},
      {1254, "\xD0\xFE", u"Ğş"},
      {1255, "\xF9\xEC\xE5\xED", u"שלום"},
      {1256, "\xE3\xD1\xCD\xC8\xC7", u"مرحبا"},
      {1257, "\xC0\xE0", u"Ąą"},
      {874, "\xA1\xA2", u"กข"},
      {437, "\x82\xB0", u"é░"},
      {850, "\x82\x9D", u"éØ"},
      {10000, "\x8A\xA5", u"ä•"},
      // Shift-JIS: 0x95 0x5C is one character whose second byte is the backslash.
      {932, "\x95\x5C\x8E\xA6", u"表示"},
      {936, "\xD6\xD0\xCE\xC4", u"中文"},
      {949, "\xC7\xD1\xB1\xDB", u"한글"},
      // Big5: 0xA5 0x5C (功) also has 0x5C as its second byte.
      {950, "\xA5\x5C\xA4\xA4", u"功中"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codePageToUtf16(c.codePage, c.bytes), c.text) << c.codePage;
    // lossy starts true, so the test proves that a clean conversion sets it to false.
    bool lossy = true;
    EXPECT_EQ(utf16ToCodePage(c.codePage, c.text, '?', &lossy), c.bytes) << c.codePage;
    EXPECT_FALSE(lossy) << c.codePage;
  }
}

TEST(CodePage, LeadBytesIncludingThoseFollowedByBackslash) {
  // A lead byte followed by 0x5C still forms one character, while 0x5C alone is never a lead byte,
  // as the round-trip cases above rely on.
  EXPECT_TRUE(isLeadByte(932, 0x95));
  EXPECT_TRUE(isLeadByte(932, 0x81));
  EXPECT_FALSE(isLeadByte(932, 0x5C));
  EXPECT_FALSE(isLeadByte(932, 0xA6));  // half-width katakana: a single byte
  EXPECT_TRUE(isLeadByte(950, 0xA5));
  EXPECT_TRUE(isLeadByte(936, 0xD6));
  EXPECT_FALSE(isLeadByte(1252, 0xE4));
  EXPECT_FALSE(isLeadByte(kCodePageUtf8, 0xC3));
  const CodePage sjis(932);
  EXPECT_TRUE(sjis.isMultiByte());
  EXPECT_FALSE(CodePage(1251).isMultiByte());
}

TEST(CodePage, Windows1252MatchesThePlatformTableIncludingUnassignedBytes) {
  // Unassigned bytes decode to the control code point of the same value instead of a replacement
  // character.
  EXPECT_EQ(codePageToUtf16(1252, "\x80\x81\x8D\x8F\x90\x9D\x9F"), std::u16string(u"€\u0081\u008D\u008F\u0090\u009DŸ"));
  EXPECT_EQ(windows1252ToUnicode(0x99), u'™');
  EXPECT_EQ(windows1252ToUnicode(0xE9), u'é');
}

TEST(CodePage, UnmappableCharactersBecomeDefaultCharacter) {
  // lossy is reset before each call, because the check only shows that an unmappable character
  // sets it to true.
  bool lossy = false;
  EXPECT_EQ(utf16ToCodePage(1252, u"a\u4E2Db", '?', &lossy), "a?b");
  EXPECT_TRUE(lossy);
  lossy = false;
  EXPECT_EQ(utf16ToCodePage(1251, u"Ж\u4E2D", '_', &lossy), "\xC6_");
  EXPECT_TRUE(lossy);
  // An invalid double-byte sequence in Shift-JIS gives U+FFFD and keeps the next character.
  const std::u16string decoded = codePageToUtf16(932, "\x81\x20" "A");
  // Only the presence of some U+FFFD and a final A are checked, not how many replacement
  // characters appear.
  ASSERT_FALSE(decoded.empty());
  EXPECT_EQ(decoded.back(), u'A');
  EXPECT_NE(decoded.find(u'\uFFFD'), std::u16string::npos);
}

TEST(CodePage, SymbolCodePageMapsToPrivateUseArea) {
  // Symbol text maps byte b to U+F000 + b, for example 0xB7 to U+F0B7, yet the carriage return
  // stays as itself. Encoding reverses the mapping.
  EXPECT_EQ(codePageToUtf16(kCodePageSymbol, "\xB7" "A\x0D"), std::u16string(u"\uF0B7\uF041\r"));
  EXPECT_EQ(utf16ToCodePage(kCodePageSymbol, u"\uF0B7\uF041"), "\xB7" "A");
}

TEST(CodePage, SystemCodePageSetting) {
  // Expects UTF-8 as the starting setting and puts it back at the end, so later tests see the same
  // default.
  EXPECT_EQ(systemCodePage(), kCodePageUtf8);
  EXPECT_EQ(systemToUtf16("\xC3\xA4"), u"ä");
  setSystemCodePage(1252);
  EXPECT_EQ(systemToUtf16("\xE4"), u"ä");
  EXPECT_EQ(utf16ToSystem(u"€"), "\x80");
  // A refused code page throws and leaves the earlier setting (1252) in place.
  EXPECT_THROW(setSystemCodePage(12345), EConvertError);
  EXPECT_EQ(systemCodePage(), 1252);
  setSystemCodePage(kCodePageUtf8);
}

TEST(CodePage, UnknownCodePagesAreRefused) {
  EXPECT_FALSE(CodePage::isSupported(12345));
  EXPECT_THROW(CodePage(12345), EConvertError);
  EXPECT_THROW(codePageToUtf16(-7, "x"), EConvertError);
  EXPECT_TRUE(CodePage::isSupported(28592));
}

TEST(CodePage, CharsetToCodePage) {
  const std::pair<int, int> table[] = {{0, 1252},   {128, 932},  {134, 936}, {136, 950}, {129, 949},
                                       {161, 1253}, {204, 1251}, {238, 1250}, {222, 874}, {2, kCodePageSymbol}};
  // Every pair must map both ways. Charsets outside the table, such as 1 and 99, give 0.
  for (auto [charset, cp] : table) {
    EXPECT_EQ(codePageFromCharset(charset), cp) << charset;
    EXPECT_EQ(charsetFromCodePage(cp), charset) << cp;
  }
  EXPECT_EQ(codePageFromCharset(1), 0);
  EXPECT_EQ(codePageFromCharset(99), 0);
}

}  // namespace
