/*
 * Tests the tag tokenizer: a TVoCustomTextReader is bound to text that starts just after "<",
 * TVoCustomHTMLTag::ReadCreate reads one tag from it, and the tests check the tag's type, name,
 * parameters or text pieces, plus the input it left unread. Reader flags for UTF-8, attribute
 * prefixes and 16-bit input are set before the input is bound. Later tests cover attribute
 * accessors on a parsed tag, the decoding of entities and percent escapes in values, and the HTML
 * entity table.
 */
#include "wp/io/CustomHTMLTag.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/HTMLEntities.h"
#include "wp/io/IOErrors.h"

#include "platform/text/Utf.h"

#include "IOFakes.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

using Typ = TVoCustomHTMLTagTyp;

// Reads one tag from text that starts just after "<".
struct Tokenized {
  std::unique_ptr<TVoCustomHTMLTag> tag;
  std::string rest;  // what the tag left unread
};

// One static fake document serves every call, while the reader and its flags are new each time, so
// no setting carries over between calls. The rest is cut from the reader's position after
// ReadCreate, which shows exactly how much the tag consumed.
Tokenized tokenize(std::string_view text, bool utf8 = false, bool prefix = false) {
  static FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  r.FNowUTF8 = utf8;
  r.fXMLExpectPrefix = prefix;
  r.BindInput(text);
  Tokenized t;
  t.tag = TVoCustomHTMLTag::ReadCreate(r);
  t.rest = std::string(r.Input().substr(r.Position()));
  return t;
}

// Converts UTF-16 names and values to UTF-8 so they can be compared with the char literals used in
// the cases.
std::string u8(const std::u16string& s) { return platform::utf16ToUtf8(s); }

// Flattens the parameters in order as "name=value;". An attribute without a value gives
// "hidden=;", and a tag without parameters gives the empty string.
std::string params(const TVoCustomHTMLTag& t) {
  std::string s;
  for (int i = 0; i < t.ParamCount(); ++i) s += t.ParamName(i) + "=" + u8(t.ParamStringValue(i)) + ";";
  return s;
}

struct TagCase {
  const char* input;  // after "<"
  Typ typ;
  const char* name;
  const char* params;  // "name=value;" each, or the text pieces for comments
  const char* rest;
};

// Each row holds the input after "<", the expected type, name, parameters or text, and the unread
// rest. Attribute names are lowercased but tag names keep their case. A "[[...]]" value keeps
// nested brackets, and a ">" inside it does not end the tag. Without the prefix flag, "w:val"
// splits into the two attributes "w" and "val". Trailing blanks of CDATA are trimmed and leading
// ones kept.
TEST(TagTokenizer, Cases) {
  const TagCase cases[] = {
      {"a href=x>tail", Typ::voXMLOpeningTag, "a", "href=x;", "tail"},
      {"A HREF=\"Q R\" Target='_t'>", Typ::voXMLOpeningTag, "A", "href=Q R;target=_t;", ""},
      {"a/>t", Typ::voXMLClosedTag, "a", "", "t"},
      {"br x=1 />t", Typ::voXMLClosedTag, "br", "x=1;", "t"},
      {"/b>t", Typ::voXMLClosingTag, "b", "", "t"},
      {"?xml version=\"1.0\"?>t", Typ::voXMLParams, "xml", "version=1.0;", "t"},
      {"p hidden>", Typ::voXMLOpeningTag, "p", "hidden=;", ""},
      {"x v=[[a[[b]]c]] w=2>", Typ::voXMLOpeningTag, "x", "v=a[[b]]c;w=2;", ""},
      {"x v=[[a>b]]>t", Typ::voXMLOpeningTag, "x", "v=a>b;", "t"},
      {"w:p w:val=1>", Typ::voXMLOpeningTag, "w:p", "w=;val=1;", ""},  // ":" only with prefixes
      {"!--StartFragment-->t", Typ::voXMLStartFragment, "", "", "t"},
      {"!--endfragment-->", Typ::voXMLEndFragment, "", "", ""},
      {"!-- note -->t", Typ::voXMLComment, "", " note ", "t"},
      {"![CDATA[ x < y  \n ]]>t", Typ::voXMLCDATA, "", " x < y", "t"},
      {"![if gte]>t", Typ::voXMLComment, "", "if gte]", "t"},
      {"!DOCTYPE html>t", Typ::voXMLDocType, "", "DOCTYPE html", "t"},
      {"!Quillet_Format version=5/>t", Typ::voXMLClosedTag, "Quillet_Format", "version=5;", "t"},
      // Unterminated constructs stop at the end of the data.
      {"!-- open", Typ::voXMLComment, "", " open", ""},
      {"![CDATA[ open", Typ::voXMLCDATA, "", " open", ""},
      {"a v=\"open", Typ::voXMLOpeningTag, "a", "v=open;", ""},
      {"a v=[[open[[x]]", Typ::voXMLOpeningTag, "a", "v=open[[x]];", ""},
      {"a v", Typ::voXMLOpeningTag, "a", "v=;", ""},
      {"", Typ::voXMLOpeningTag, "", "", ""},
  };
  for (const TagCase& c : cases) {
    const Tokenized t = tokenize(c.input);
    EXPECT_EQ(t.tag->FTyp, c.typ) << c.input;
    EXPECT_EQ(u8(t.tag->FName), c.name) << c.input;
    std::string got;
    // Comments, CDATA and doctype keep their text in FValues pieces rather than as parameters, so
    // those pieces are concatenated. Every other type is compared through params.
    if (c.typ == Typ::voXMLComment || c.typ == Typ::voXMLCDATA || c.typ == Typ::voXMLDocType)
      for (const auto& v : t.tag->FValues) got += u8(v);
    else
      got = params(*t.tag);
    EXPECT_EQ(got, c.params) << c.input;
    EXPECT_EQ(t.rest, c.rest) << c.input;
  }
  // FNameLowercase holds the lowercased tag name. It is checked here for the "!Quillet_Format"
  // form, which otherwise reads as a closed tag.
  EXPECT_EQ(tokenize("!Quillet_Format/>").tag->FNameLowercase, "quillet_format");
}

// With the prefix flag set, "w:val" stays one attribute name, where the same input in Cases splits
// at ":".
TEST(TagTokenizer, PrefixesInAttributeNames) {
  const Tokenized t = tokenize("w:p w:val=1>", false, true);
  EXPECT_EQ(params(*t.tag), "w:val=1;");
}

// A 50-byte name is still accepted. At 51 bytes the type is voXMLUndefined and the position stays
// at the start, so the whole input comes back as rest.
TEST(TagTokenizer, LongNameIsUndefinedAndNotConsumed) {
  const std::string fifty(50, 'n'), fiftyOne(51, 'n');
  EXPECT_EQ(tokenize(fifty + ">").tag->FTyp, Typ::voXMLOpeningTag);
  const Tokenized t = tokenize(fiftyOne + ">");
  EXPECT_EQ(t.tag->FTyp, Typ::voXMLUndefined);
  EXPECT_EQ(t.rest, fiftyOne + ">");
}

// 2500 bytes come back in three pieces of 999, 999 and 502 (2500 - 999 - 999).
TEST(TagTokenizer, LongCommentIsSplitIntoPieces) {
  const std::string text(2500, 'c');
  const Tokenized t = tokenize("!--" + text + "-->");
  ASSERT_EQ(t.tag->FValues.size(), 3u);
  EXPECT_EQ(t.tag->FValues[0].size(), 999u);
  EXPECT_EQ(t.tag->FValues[2].size(), 502u);
}

// SetKeepWhiteSpace is set on the class rather than on one tag, so it is switched off right after
// the read to keep later tests unaffected. While it is on, the two trailing blanks that the Cases
// rows trim are kept.
TEST(TagTokenizer, CDataKeepsBlanksWhenAsked) {
  TVoCustomHTMLTag::SetKeepWhiteSpace(true);
  const Tokenized t = tokenize("![CDATA[x  ]]>");
  TVoCustomHTMLTag::SetKeepWhiteSpace(false);
  EXPECT_EQ(u8(t.tag->FValues.at(0)), "x  ");
}

// With FNowUTF8 the multibyte sequences decode to ü, ß and €. Without it, each byte maps to one
// code unit, so 0xE4 becomes U+00E4.
TEST(TagTokenizer, Utf8Values) {
  const Tokenized t = tokenize("a t=\"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\">", true);
  EXPECT_EQ(t.tag->ParamString("t"), u"gr\u00FC\u00DF \u20AC");
  const Tokenized latin = tokenize("a t=\"\xE4\">", false);
  EXPECT_EQ(latin.tag->ParamString("t"), u"\u00E4");
}

// FOptUnicode makes the reader take two bytes per character. The raw bytes of the u16string are
// bound as they lie in memory, and AtEnd confirms the tag consumed all of them.
TEST(TagTokenizer, SixteenBitInput) {
  FakeIODocument doc;
  TVoCustomTextReader r(&doc);
  r.FOptUnicode = true;
  const std::u16string text = u"b x=\u4E00>";
  r.BindInput(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  auto tag = TVoCustomHTMLTag::ReadCreate(r);
  EXPECT_EQ(tag->ParamString("x"), u"\u4E00");
  EXPECT_TRUE(r.AtEnd());
}

// ParamValueF splits "12.5pt" into 12.5 and the unit "pt", and returns the default -1 for a
// missing name. ParamValue gives the default 7 for the non-numeric "TRUE", which ParamEqualsTrue
// accepts. Name lookup ignores case, so "N" finds index 1. ParamStringInArray returns the match
// index plus the offset ("middle" is 1, +10 = 11), or -1 when the name is absent. When its third
// argument is true it throws EVoIOError instead, both for a missing name and for an unlisted
// value.
TEST(TagAttributes, Access) {
  auto t = tokenize("td width=\"12.5pt\" n=42 b=TRUE f=0 kind=Middle>").tag;
  std::u16string unit;
  EXPECT_DOUBLE_EQ(t->ParamValueF("width", unit, -1), 12.5);
  EXPECT_EQ(unit, u"pt");
  EXPECT_DOUBLE_EQ(t->ParamValueF("missing", unit, -1), -1);
  EXPECT_EQ(t->ParamValue("n", 0), 42);
  EXPECT_EQ(t->ParamValue("b", 7), 7);
  EXPECT_TRUE(t->ParamEqualsTrue("b"));
  EXPECT_TRUE(t->ParamEqualsFalse("f"));
  EXPECT_EQ(t->ParamIndex("N"), 1);
  EXPECT_EQ(t->GetParam(1), u"n=42");
  const std::vector<std::u16string> kinds{u"top", u"middle"};
  EXPECT_EQ(t->ParamStringInArray("kind", kinds, false, 10), 11);
  EXPECT_EQ(t->ParamStringInArray("nothere", kinds, false, 0), -1);
  try {
    t->ParamStringInArray("nothere", kinds, true, 0);
    FAIL();
  } catch (const EVoIOError& e) {
    EXPECT_STREQ(e.what(), "Param nothere not found in <td>!");
  }
  try {
    t->ParamStringInArray("n", kinds, true, 0);
    FAIL();
  } catch (const EVoIOError& e) {
    EXPECT_STREQ(e.what(), "Param n in <td> has unexpected value 42!");
  }
  std::vector<std::u16string> lines;
  // AssignParamsTo gives one entry per parameter, so five entries for this five-attribute tag.
  t->AssignParamsTo(lines);
  EXPECT_EQ(lines.size(), 5u);
}

// Named, decimal and hex entities and %XX escapes are decoded, and "%%" becomes "%". Unknown names
// and malformed escapes stay as written, and so does a lone "&". The output is UTF-8 unless the
// third argument asks for 8-bit code page 1252, where é and € become 0xE9 and 0x80.
TEST(TagAttributes, NormalizedParamString) {
  const std::tuple<const char*, bool, std::string> cases[] = {
      {"a&amp;b", false, "a&b"},
      {"&bogus;x", false, "&bogus;x"},  // unknown names stay as written
      {"a&#0;b", false, std::string("a\0b", 3)},
      {"100%%", false, "100%"},
      {"%41%4a", false, "AJ"},
      {"%zz", false, "%zz"},
      {"&eacute;&#8364;&#x20AC;", false, "\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC"},
      {"&eacute;&euro;", true, "\xE9\x80"},  // 8-bit: code page 1252
      {"R&D", false, "R&D"},
  };
  for (const auto& [value, noUtf8, expected] : cases) {
    TVoCustomHTMLTag t;
    t.AddParam("v", platform::utf8ToUtf16(value));
    EXPECT_EQ(t.NormalizedParamString("v", "", noUtf8), expected) << value;
  }
  TVoCustomHTMLTag t;
  t.AddParam("v", u"50%25");
  // With its third argument true, NormalizedParamUTF8String leaves "%25" undecoded, unlike the %41
  // case above. A missing parameter yields the given default.
  EXPECT_EQ(t.NormalizedParamUTF8String("v", "", true), "50%25");
  EXPECT_EQ(t.NormalizedParamString("missing", "dflt"), "dflt");
}

TEST(HtmlEntities, Table) {
  // The lookup is case-sensitive: "Aring" and "aring" give different code points. An unknown name
  // gives -1, and htmlEntityName maps a code point back to its name.
  EXPECT_EQ(htmlEntityCount(), 252u);
  EXPECT_EQ(htmlEntityCode("nbsp"), 160);
  EXPECT_EQ(htmlEntityCode("hearts"), 9829);
  EXPECT_EQ(htmlEntityCode("Aring"), 197);
  EXPECT_EQ(htmlEntityCode("aring"), 229);
  EXPECT_EQ(htmlEntityCode("bogus"), -1);
  EXPECT_EQ(htmlEntityName(8364), "euro");
}

}  // namespace
}  // namespace folion::wp::test
