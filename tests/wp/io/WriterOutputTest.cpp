/*
 * Checks the bytes TVoCustomTextWriter produces for characters, HTML entities, numbers, hex,
 * base64, XML tags and translated strings, and how it handles buffering, write positions and
 * failed writes. The fixture's out helper points the writer's fpOut at a fresh memory stream, runs
 * one lambda against the writer, flushes, detaches the stream and returns its bytes, so each
 * expectation sees only what that call wrote. Flags such as LittleEndian, FOptUTF8, FOptUnicode,
 * FOptCodePage and LockWriting stay set on the fixture's writer until a test changes them again.
 */
#include "wp/io/CustomTextWriter.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace folion::wp::test {
namespace {

class WriterOutput : public ::testing::Test {
protected:
  // The bytes one call writes.
  std::string out(const std::function<bool(TVoCustomTextWriter&)>& f, bool* ok = nullptr) {
    platform::MemoryStream s;
    w.fpOut = &s;
    // The lambda's result is taken before the flush, so ok reports the write calls alone and not
    // WriteBufferFlush.
    const bool r = f(w);
    if (ok) *ok = r;
    // Writes may still sit in FWriteBuffer; without this flush the stream could come back empty.
    w.WriteBufferFlush();
    // Detached before s is destroyed, so the writer keeps no pointer to a dead stream.
    w.fpOut = nullptr;
    return s.data();
  }
  FakeIODocument doc;
  TVoCustomTextWriter w{&doc};
};

TEST_F(WriterOutput, WideCharByteOrder) {
  // Each case is a character, the LittleEndian flag and the two expected bytes. False gives low
  // byte first. Codes 128 to 159 that have a 1252 meaning are written as their Unicode value, so
  // 150 becomes U+2013, bytes 13 20, while 129, 141, 143, 144 and 157 pass through as they are.
  const std::tuple<char16_t, bool, std::string> cases[] = {
      {u'A', false, std::string("A\0", 2)},
      {u'A', true, std::string("\0A", 2)},  // set means high byte first
      {0x20AC, false, "\xAC\x20"},
      {0x20AC, true, "\x20\xAC"},
      {128, false, "\xAC\x20"},  // 1252 code for the euro sign
      {150, false, "\x13\x20"},  // en dash
      {129, false, std::string("\x81\0", 2)},  // unassigned in 1252: unchanged
      {141, false, std::string("\x8D\0", 2)},
      {143, false, std::string("\x8F\0", 2)},
      {144, false, std::string("\x90\0", 2)},
      {157, false, std::string("\x9D\0", 2)},
      {160, false, std::string("\xA0\0", 2)},
  };
  // Set on every pass because the flag stays on the writer between iterations.
  for (const auto& [c, le, expected] : cases) {
    w.LittleEndian = le;
    EXPECT_EQ(out([c](auto& x) { return x.WriteWideChar(c); }), expected) << int(c);
  }
}

TEST_F(WriterOutput, HtmlChar16) {
  // Named entities cover <, >, &, pound and nbsp; quotes, control codes and other non-ASCII values
  // become decimal entities, with 128 first mapped through 1252 to 8364; ASCII from space to 127
  // passes unchanged.
  const std::tuple<char16_t, const char*> cases[] = {
      {u'<', "&lt;"},     {u'>', "&gt;"},     {u'&', "&amp;"},     {163, "&pound;"},   {160, "&nbsp;"},
      {u'"', "&#34;"},    {u'\'', "&#39;"},   {9, "&#9;"},         {233, "&#233;"},    {128, "&#8364;"},
      {0x4E00, "&#19968;"}, {u' ', " "},      {u'!', "!"},         {u'#', "#"},        {u'z', "z"},
      {127, "\x7F"},
  };
  for (const auto& [c, expected] : cases)
    EXPECT_EQ(out([c](auto& x) { return x.WriteHTMLChar(c); }), expected) << int(c);
  // With FOptUTF8, non-ASCII characters become UTF-8 bytes instead of entities, but markup
  // characters are still escaped.
  w.FOptUTF8 = true;
  EXPECT_EQ(out([](auto& x) { return x.WriteHTMLChar(0x4E00); }), "\xE4\xB8\x80");
  EXPECT_EQ(out([](auto& x) { return x.WriteHTMLChar(u'<'); }), "&lt;");
  w.FOptUTF8 = false;
  // With FOptUnicode, each output character, including every letter of an entity, takes two bytes,
  // low byte first here.
  w.FOptUnicode = true;
  EXPECT_EQ(out([](auto& x) { return x.WriteHTMLChar(0x4E00); }), std::string("\x00\x4E", 2));
  EXPECT_EQ(out([](auto& x) { return x.WriteHTMLChar(u'&'); }), std::string("&\0a\0m\0p\0;\0", 10));
}

TEST_F(WriterOutput, HtmlChar8AndStrings) {
  const std::tuple<std::uint8_t, const char*> cases[] = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {160, "&nbsp;"}, {10, "&#10;"},
      {'"', "&#34;"}, {'\'', "&#39;"}, {'a', "a"}, {0xE4, "\xE4"},
  };
  // The 8-bit variant escapes the same markup and control codes but writes bytes such as 0xE4
  // unchanged.
  for (const auto& [c, expected] : cases)
    EXPECT_EQ(out([c](auto& x) { return x.WriteHTMLChar8(c); }), expected) << int(c);
  // The wide-string variant escapes differently: %, & and non-ASCII become decimal entities, while
  // < is left as is.
  EXPECT_EQ(out([](auto& x) { return x.WriteHTMLStringW(u"a%&\u00E4<"); }), "a&#37;&#38;&#228;<");
}

TEST_F(WriterOutput, ValuesTagsAndEncodings) {
  EXPECT_EQ(out([](auto& x) { return x.WriteStringAndValue("\\fs", 24); }), "\\fs24");
  EXPECT_TRUE(w.FNeedSpace);
  // 3.0 prints as 3, with no trailing zeros.
  EXPECT_EQ(out([](auto& x) { return x.WriteFloat(12.5) && x.WriteString(" ") && x.WriteFloat(3.0); }), "12.5 3");
  // Hex digits are lowercase; the second argument skips leading bytes, so 1 drops the 01 and
  // leaves ab.
  EXPECT_EQ(out([](auto& x) { return x.WriteHexEncoded("\x01\xAB", 0); }), "01ab");
  EXPECT_EQ(out([](auto& x) { return x.WriteHexEncoded("\x01\xAB", 1); }), "ab");
  EXPECT_EQ(out([](auto& x) { return x.WriteBase64Encoded("hello"); }), "aGVsbG8=");
  // CloseXMLTags closes the open tags in reverse order of opening.
  EXPECT_EQ(out([](auto& x) { return x.WriteXMLTag("a", "") && x.WriteXMLTag("b", "c=\"1\"") && x.CloseXMLTags(); }),
            "<a><b c=\"1\"></b></a>");
  w.FOptUTF8 = true;
  EXPECT_EQ(out([](auto& x) { return x.WriteTranslatedString(u"\u00E4"); }), "\xC3\xA4");
  w.FOptUTF8 = false;
  // In code page 1252, U+00E4 maps to E4 and the euro sign maps to 80.
  w.FOptCodePage = 1252;
  EXPECT_EQ(out([](auto& x) { return x.WriteTranslatedString(u"\u00E4\u20AC"); }), "\xE4\x80");
}

TEST_F(WriterOutput, LockedWritingSucceedsWithoutOutput) {
  // While LockWriting is nonzero, writes report success but produce no bytes.
  w.LockWriting = 1;
  bool ok = false;
  EXPECT_EQ(out([](auto& x) { return x.WriteString("gone"); }, &ok), "");
  EXPECT_TRUE(ok);
}

TEST_F(WriterOutput, LargeOutputAndPositions) {
  platform::MemoryStream s;
  w.fpOut = &s;
  const std::string block(3000, 'x');
  // 30000 bytes are more than voWriteBufferSize, so part of the output must already have gone to
  // the stream.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(w.WriteString(block));
  EXPECT_LE(w.FWriteBuffer.size(), TVoCustomTextWriter::voWriteBufferSize);
  EXPECT_EQ(w.GetWritePosition(), 30000u);  // flushes first
  w.WriteString("tail");
  w.SetWritePosition(10);  // discards the buffer
  w.WriteString("AB");
  w.WriteBufferFlush();
  // The unflushed tail was dropped, so the size stays 30000 and AB overwrites bytes 10 and 11,
  // leaving the x at 12.
  EXPECT_EQ(s.size(), 30000u);
  EXPECT_EQ(s.data().substr(10, 3), "ABx");
  w.fpOut = nullptr;
}

// A stream whose write always throws EStreamError; its other members return zero or do nothing.
class FullDisk final : public platform::ByteStream {
public:
  std::size_t read(void*, std::size_t) override { return 0; }
  void write(const void*, std::size_t) override { throw EStreamError("disk full"); }
  std::uint64_t seek(std::int64_t, platform::SeekOrigin) override { return 0; }
  std::uint64_t size() const override { return 0; }
  void setSize(std::uint64_t) override {}
};

TEST_F(WriterOutput, FailedFlushIsReported) {
  FullDisk disk;
  w.fpOut = &disk;
  EXPECT_TRUE(w.WriteString("small"));  // only buffered
  // 9000 bytes force a flush inside WriteString; the exception comes back as false instead of
  // escaping the call.
  EXPECT_FALSE(w.WriteString(std::string(9000, 'x')));
  // Later writes and the final flush keep reporting the failure.
  EXPECT_FALSE(w.WriteString("more") && w.WriteBufferFlush());
  w.fpOut = nullptr;
}

}  // namespace
}  // namespace folion::wp::test
