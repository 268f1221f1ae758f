/*
 * Tests for the RTF tokenizer. Most cases go through `tokens`, which turns the whole token stream
 * into one line of text and compares it with an expected string. The other tests call the
 * tokenizer directly: binary reads, group skipping, hex data with a pending nibble, lead bytes for
 * double-byte text, and skipping replacement characters. The tokenizer is built over the input
 * view and read with `next`. The other calls continue from wherever the read position stands.
 */
#include "wp/rtf/RtfTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp {
namespace {

// One line per token: "{", "}", "\word", "\word=N", "sym:x", "hex:e4", "text:..."
std::string tokens(std::string_view input) {
  TVoRTFTokenizer tok(input);
  TVoRTFTokenizer::Token t;
  std::string out;
  // The guard stops a tokenizer that never reaches End after 1000 tokens. The test then fails on
  // the added "LOOP" instead of hanging.
  for (int guard = 0; guard < 1000; ++guard) {
    tok.next(t);
    switch (t.kind) {
      case TVoRTFTokenizer::Kind::End: return out;
      case TVoRTFTokenizer::Kind::GroupOpen: out += "{ "; break;
      case TVoRTFTokenizer::Kind::GroupClose: out += "} "; break;
      case TVoRTFTokenizer::Kind::Word:
        out += "\\" + std::string(t.word);
        if (t.hasParam) out += "=" + std::to_string(t.param);
        out += " ";
        break;
      case TVoRTFTokenizer::Kind::Symbol: out += std::string("sym:") + t.symbol + " "; break;
      case TVoRTFTokenizer::Kind::HexByte: {
        char buf[8];
        // Two lowercase digits, so "\'E4" and "\'e4" print the same "hex:e4".
        std::snprintf(buf, sizeof buf, "hex:%02x ", t.byte);
        out += buf;
        break;
      }
      case TVoRTFTokenizer::Kind::Text: out += "text:" + std::string(t.text) + " "; break;
    }
  }
  return out + "LOOP";
}

TEST(RtfTokenizer, Cases) {
  // Overflowing numbers saturate, but in different ways: the large positive one gives 2147483647,
  // and the large negative one gives -2147483647, not the int minimum. "\'g1" and "\'4" lack two
  // hex digits, so the quote becomes a symbol and the rest is text.
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"{\\rtf1 \\b bold\\b0  plain}", "{ \\rtf=1 \\b text:bold \\b=0 text: plain } "},
      {"\\B x", "\\b text:x "},                     // upper case folds
      {"\\b\\i x", "\\b \\i text:x "},              // two words without a blank
      {"\\li-720 x", "\\li=-720 text:x "},
      {"\\li- x", "\\li text:- x "},                // "-" without digits is text
      {"\\fs99999999999999999999 x", "\\fs=2147483647 text:x "},  // saturates, all digits consumed
      {"\\li-99999999999999 x", "\\li=-2147483647 text:x "},
      {"\\'e4\\'E4\\'g1", "hex:e4 hex:e4 sym:' text:g1 "},
      {"\\'4", "sym:' text:4 "},
      {"\\\\\\{\\}\\~\\-\\_", "sym:\\ sym:{ sym:} sym:~ sym:- sym:_ "},
      {"a\r\nb", "text:a text:b "},                 // line ends carry nothing
      {"\\par\nx", "\\par text:x "},                // the line end is the word's delimiter
      {"a\\\nb", "text:a sym:\n text:b "},
      {"\\*\\foo", "sym:* \\foo "},
      {"x\\", "text:x "},                           // a lone "\" at the end
      {"\\u8364?", "\\u=8364 text:? "},
      {"\\tab\tx", "\\tab text:x "},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(c.input), c.expected) << c.input;
}

// The 70-letter word keeps only its first 60 letters. The other ten are still read as part of the
// word, so "5" becomes its parameter, not text.
TEST(RtfTokenizer, LongWordsAreCutAndConsumed) {
  const std::string word(70, 'a');
  const std::string out = tokens("\\" + word + "5 x");
  EXPECT_EQ(out, "\\" + std::string(60, 'a') + "=5 text:x ");
}

// Asking for more bytes than remain returns what is there and sets `truncated`. An exact request
// clears it.
TEST(RtfTokenizer, BinaryDataIsBoundedByTheInput) {
  TVoRTFTokenizer tok("abc");
  bool truncated = false;
  EXPECT_EQ(tok.takeBinary(999999999, truncated), "abc");
  EXPECT_TRUE(truncated);
  TVoRTFTokenizer tok2("abcdef");
  EXPECT_EQ(tok2.takeBinary(2, truncated), "ab");
  EXPECT_FALSE(truncated);
  EXPECT_EQ(tok2.takeBinary(-1, truncated), "cdef");  // negative: all the rest
}

// `skipGroup` is called right after the opening "{" and consumes up to the matching close. The
// nested "{b}" balances, the escaped braces count as symbols, and "\bin3" takes the three
// following "}" as data. The " c}" that follows closes the group, leaving "tail".
TEST(RtfTokenizer, SkipGroupTracksBracesEscapesAndBinary) {
  // The "}" inside \bin data and the escaped braces do not end the group.
  const std::string in = std::string("{\\*\\x a\\{ \\} {b} \\bin3 }}} c}tail");
  TVoRTFTokenizer tok(in);
  TVoRTFTokenizer::Token t;
  tok.next(t);  // {
  ASSERT_TRUE(tok.skipGroup());
  tok.next(t);
  ASSERT_EQ(t.kind, TVoRTFTokenizer::Kind::Text);
  EXPECT_EQ(t.text, "tail");
  // A group still open at the end makes `skipGroup` return false, and the tokenizer is left at the
  // end.
  TVoRTFTokenizer open("{\\x {{{");
  open.next(t);
  EXPECT_FALSE(open.skipGroup());
  EXPECT_TRUE(open.atEnd());
}

// Only hex digits count: 8,9 / 5,0 / 4,e give three bytes, and the blank, the "z" and the line
// break are passed over. Reading stops at the backslash, so the last "4" stays behind. `nibble` is
// in/out state, with -1 meaning no half byte is pending.
TEST(RtfTokenizer, HexDataSkipsNonHexAndKeepsNibbleAcrossCalls) {
  TVoRTFTokenizer tok("89 5z0\r\n4e4\\x");
  std::vector<std::uint8_t> out;
  int nibble = -1;
  tok.readHex(out, nibble);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x89, 0x50, 0x4e}));
  EXPECT_EQ(nibble, 4);  // an odd last nibble is not emitted
}

// Once 0x81 is marked as a lead byte, the backslash after it is taken as its trail byte. The "b"
// then continues the text, and only "\par" is read as a word.
TEST(RtfTokenizer, DoubleByteTextTakesTrailBytesThatLookLikeSyntax) {
  std::array<bool, 256> lead{};
  lead[0x81] = true;
  const std::string in = std::string("a\x81\\b\\par");
  TVoRTFTokenizer tok(in);
  tok.setLeadBytes(&lead);
  TVoRTFTokenizer::Token t;
  tok.next(t);
  ASSERT_EQ(t.kind, TVoRTFTokenizer::Kind::Text);
  EXPECT_EQ(t.text, "a\x81\\b");
  tok.next(t);
  EXPECT_EQ(t.word, "par");
}

// `skipReplacement(2)` counts each "\'80" as one unit, so both are dropped and "xy" is the next
// token.
TEST(RtfTokenizer, SkipReplacementCountsUnits) {
  TVoRTFTokenizer tok("\\'80\\'80xy");
  tok.skipReplacement(2);
  TVoRTFTokenizer::Token t;
  tok.next(t);
  EXPECT_EQ(t.text, "xy");
  // Skipping stops at a "}" even with units left over. That way the group close is still delivered
  // as a token.
  TVoRTFTokenizer brace("a}b");
  brace.skipReplacement(5);
  brace.next(t);
  EXPECT_EQ(t.kind, TVoRTFTokenizer::Kind::GroupClose);
}

}  // namespace
}  // namespace folion::wp
