/*
 * Tests the byte-level input primitives of TVoCustomTextReader. One script of reads, unreads and
 * look-aheads crossing the 8192-byte mark runs once over a memory stream and once over a
 * forward-only pipe, and the two traces must match. The reader's buffering therefore has to keep
 * enough bytes to go back without seeking. Further tests cover unreading at the start, 16-bit
 * units in both byte orders, integers, hex bytes, the UTF-8 mark, copying, Base64 blocks and code
 * page decoding.
 */
#include "wp/io/CustomTextReader.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace folion::wp::test {
namespace {

// A stream that can only be read forward, like a pipe or a socket.
class PipeStream final : public platform::ByteStream {
public:
  explicit PipeStream(std::string data) : FData(std::move(data)) {}
  // Copies whatever is left, up to count, and answers 0 at the end.
  std::size_t read(void* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, FData.size() - FPos);
    std::memcpy(buffer, FData.data() + FPos, n);
    FPos += n;
    return n;
  }
  void write(const void*, std::size_t) override { throw EStreamError("read only"); }
  // Seeking or asking for the size throws, so any attempt by the reader to seek shows up as a test
  // failure.
  std::uint64_t seek(std::int64_t, platform::SeekOrigin) override { throw EStreamError("cannot seek"); }
  std::uint64_t size() const override { throw EStreamError("no size"); }
  void setSize(std::uint64_t) override { throw EStreamError("no size"); }

private:
  std::string FData;
  std::size_t FPos = 0;
};

// One script of primitives around the 8192-byte mark, traced as text.
std::string runScript(TVoCustomTextReader& r) {
  std::string trace;
  auto note = [&](const std::string& s) { trace += s + ";"; };
  while (r.Position() < 8189) (void)r.ReadByte();
  // ReadChar answers the '#' as 35 and leaves the position at 8190; unreading 6 then gives 8184.
  note("c" + std::to_string(r.ReadChar()));
  r.UnreadChars(6);  // back across nothing special; then forward across the mark
  note("p" + std::to_string(r.Position()));
  std::u16string text;
  // ReadUntil stops just past the '#', at 8190. The trace keeps its found flag and the length of
  // text.
  const bool found = r.ReadUntil('#', text);
  note(std::string("u") + (found ? "1" : "0") + std::to_string(text.size()));
  note("p" + std::to_string(r.Position()));
  // Look-aheads answer without moving; the position is still 8190 afterwards.
  note(std::string("l") + (r.LooksAhead("cdef", 8) ? "1" : "0") + (r.LooksAhead("f\r\n4", 8) ? "1" : "0"));
  note("p" + std::to_string(r.Position()));
  note(std::string("e") + (r.ReadUntil('!', text) ? "1" : "0"));  // ends at CR: everything back
  note("p" + std::to_string(r.Position()));
  // From 8190, the twelve bytes are "abcdef", CR, LF, "42" and two 'b's (97 to 102, 13, 10, 52,
  // 50, 98, 98), ending at 8202.
  for (int i = 0; i < 12; ++i) note(std::to_string(r.ReadByte()));
  // Going 20 back from 8202 gives 8182, before the mark, inside data that was read earlier.
  r.UnreadChars(20);
  note("p" + std::to_string(r.Position()));
  // The byte at 8182 is 'a', so ReadInteger finds no digits and answers 0.
  note("i" + std::to_string(r.ReadInteger()));
  while (r.ReadByte() >= 0) {
  }
  // After reading to the end at 8303, unreading 3 lands on the first '7' at 8300, which reads back
  // as 55.
  r.UnreadChars(3);
  note("p" + std::to_string(r.Position()));
  note(std::to_string(r.ReadByte()));
  return trace;
}

std::string scriptInput() {
  std::string data(8186, 'a');
  data += "xyz#abcdef\r\n42";  // '#' at 8189, CR at 8196
  data += std::string(100, 'b');
  data += "777";
  return data;
}

TEST(ReaderInput, MemoryAndStreamInputGiveTheSameResults) {
  FakeIODocument doc;
  const std::string data = scriptInput();
  TVoCustomTextReader mem(&doc);
  platform::MemoryStream ms(data);
  mem.BindInput(ms);
  TVoCustomTextReader pipe(&doc);
  PipeStream ps(data);
  pipe.BindInput(ps);  // never seeks
  const std::string a = runScript(mem), b = runScript(pipe);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, "c35;p8184;u15;p8190;l11;p8190;e0;p8190;97;98;99;100;101;102;13;10;52;50;98;98;p8182;i0;p8300;55;");
}

TEST(ReaderInput, UnreadNeverGoesBeforeTheStart) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  r.BindInput(std::string_view("ab"));
  (void)r.ReadByte();
  // Unreading past the start stops at 0, so the first byte reads again.
  r.UnreadChars(5);
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_EQ(r.ReadByte(), 'a');
}

TEST(ReaderInput, SixteenBitUnits) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  // With FOptUnicode set, ReadChar takes two bytes, low byte first: 'A',0 gives 0x41 and 0x20,0xAC
  // gives 0xAC20.
  r.FOptUnicode = true;
  r.BindInput(std::string_view("A\0\x20\xAC\x01", 5));
  EXPECT_EQ(r.ReadChar(), 'A');
  EXPECT_EQ(r.ReadChar(), 0xAC20);
  EXPECT_EQ(r.ReadChar(), -1);  // a lone byte at the end is no unit
  r.SetPosition(0);
  // ReadCharBE takes the high byte first, so the same first two bytes give 0x4100. Unreading one
  // unit moves back two bytes to 0, and CurrChar and LastChar keep the last two units read.
  EXPECT_EQ(r.ReadCharBE(), 0x4100);
  r.UnreadChars(1);
  EXPECT_EQ(r.Position(), 0u);
  EXPECT_EQ(r.CurrChar, 0x4100);
  EXPECT_EQ(r.LastChar, 0xAC20);
}

TEST(ReaderInput, ReadInteger) {
  FakeIODocument doc;
  const std::tuple<const char*, int, int> cases[] = {
      {"-1234567890123x", -123456789, 'x'},  // nine digits count, the rest is consumed
      {"42 ", 42, ' '},
      {"007", 7, -1},
      {"x", 0, 'x'},
      {"-", 0, -1},
  };
  // Each case uses a fresh reader and then checks which byte ReadInteger left next, or -1 at the
  // end.
  for (const auto& [text, value, next] : cases) {
    TVoCustomTextReader r(&doc);
    r.BindInput(std::string_view(text));
    EXPECT_EQ(r.ReadInteger(), value) << text;
    EXPECT_EQ(r.ReadByte(), next) << text;
  }
}

TEST(ReaderInput, SmallPrimitives) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  r.BindInput(std::string_view("\xEF\xBB\xBFzz7fG1"));
  // The mark is skipped only once; the second call finds "zz" and stays at 3.
  EXPECT_TRUE(r.SkipUTF8BOM());
  EXPECT_FALSE(r.SkipUTF8BOM());
  std::uint8_t b = 0;
  EXPECT_FALSE(r.ReadHexByte(b));  // "zz": both put back
  EXPECT_EQ(r.Position(), 3u);
  r.SetPosition(5);
  // Lower-case hex is accepted, so "7f" gives 0x7F. "G1" fails and puts the "G" back.
  EXPECT_TRUE(r.ReadHexByte(b));
  EXPECT_EQ(b, 0x7F);
  EXPECT_FALSE(r.ReadHexByte(b));
  EXPECT_EQ(r.ReadByte(), 'G');

  TVoCustomTextReader c(&doc);
  c.BindInput(std::string_view("0123456789"));
  platform::MemoryStream out;
  EXPECT_EQ(c.CopyBytesTo(out, 4), 4u);
  EXPECT_EQ(c.CopyBytesTo(out, 100), 6u);  // bounded by the input
  EXPECT_EQ(out.data(), "0123456789");
}

TEST(ReaderInput, Base64Block) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  // Leading spaces and the comment markers around the Base64 text are skipped. The answer is the
  // decoded byte count, and reading resumes after the closing marker and the space that follows
  // it.
  r.BindInput(std::string_view("  <!-- aGVsbG8= --> next"));
  platform::MemoryStream out;
  EXPECT_EQ(r.ReadBase64Block(out), 5u);
  EXPECT_EQ(out.data(), "hello");
  EXPECT_EQ(r.ReadByte(), 'n');
}

TEST(CodePages, SingleAndDoubleByte) {
  FakeIODocument doc;
  // Uses one reader per call, fed byte by byte. DecodeByte answers false while a lead byte waits
  // for its trail byte, so only whole characters are appended.
  auto decode = [&](int cp, std::string_view bytes, bool always = false) {
    TVoCustomTextReader r(&doc);
    r.SetCodePage(cp);
    r.FAlwaysDBCS = always;
    std::u16string out;
    for (char b : bytes) {
      char16_t c = 0;
      if (r.DecodeByte(static_cast<std::uint8_t>(b), c)) out += c;
    }
    return out;
  };
  EXPECT_EQ(decode(1252, "\x80\xE4"), u"\x80\xE4");  // passed through as they are
  EXPECT_EQ(decode(0, "\x80"), u"\x80");
  EXPECT_EQ(decode(1251, "\xC0"), u"\x0410");
  EXPECT_EQ(decode(932, "\x82\xA0" "a"), u"\x3042" u"a");  // lead 129–159
  EXPECT_EQ(decode(932, "\xE0\x40"), u"\x6F3E");  // lead 224 and up
  EXPECT_EQ(decode(932, "\xB1"), u"\xFF71");  // half-width katakana is single
  EXPECT_EQ(decode(936, "\xC4\xE3"), u"\x4F60");  // any byte from 128 leads
  EXPECT_EQ(decode(949, "\xB0\xA1"), u"\xAC00");
  EXPECT_EQ(decode(950, "\xA4\x40"), u"\x4E00");
  EXPECT_EQ(decode(932, "\x82"), u"");  // a lone lead byte waits
  // Without FAlwaysDBCS, the byte 0xB1 is one character and 0x40 another; with it set, 0xB1 leads
  // and the pair makes a single character.
  EXPECT_EQ(decode(932, "\xB1\x40").size(), 2u);
  EXPECT_EQ(decode(932, "\xB1\x40", true).size(), 1u);  // every byte above 32 leads
  EXPECT_EQ(decode(99999, "\xE4"), u"\xE4");  // unknown code pages read as 1252
}

TEST(CodePages, LoneLeadByteIsDroppedAtParagraphEnd) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  platform::MemoryStream empty;
  // Parsing an empty stream sets up the block and the current paragraph that NewParagraph and
  // PrintAnsiChar work on.
  r.Parse(empty);
  r.SetCodePage(932);
  r.NewParagraph();
  r.PrintAnsiChar(0x82);
  TParagraph* first = r.FCurrentParagraph;
  // The pending lead byte is dropped when the paragraph ends, so it neither shows in the first
  // paragraph nor joins with the 'a'.
  r.NewParagraph();
  r.PrintAnsiChar('a');
  EXPECT_EQ(first->Text(), u"");
  EXPECT_EQ(r.FCurrentParagraph->Text(), u"a");
}

}  // namespace
}  // namespace folion::wp::test
