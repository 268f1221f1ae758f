/*
 * Tests for the XML tree reader. The checks cover error-hook codes and positions, attribute and
 * entity decoding, encoding declarations, comments, CDATA and DOCTYPE, where text is placed,
 * merging in append mode, HTML mode, file, stream and size-limit errors, content accessors, and a
 * hook that is refused when it reloads the tree. `RecordingTree` installs an `FOnError` hook in
 * its constructor, so every load on it logs each reported code with its position. Most tests load
 * a string and then navigate with `Find` paths such as "r/a".
 */
#include "platform/core/Errors.h"
#include "platform/text/CodePage.h"
#include "wp/xml/CustomXMLTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace folion::wp;

namespace {

// A tree that records what reaches the error hook.
struct RecordingTree : TVoCustomXMLTree {
  // Each pair is the error code and the byte position that the hook received, in the order they
  // were reported.
  std::vector<std::pair<int, std::size_t>> errors;
  RecordingTree() {
    FOnError = [this](int code, std::size_t pos) { errors.emplace_back(code, pos); };
  }
  // Drops the positions so a test can compare just the list of codes.
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& e : errors) out.push_back(e.first);
    return out;
  }
};

// The "</a>" closes the still-open "b" without an error that stops loading. "b" keeps its text
// "x", and one implicit-close code is reported.
TEST(XMLRead, ImplicitlyClosedTagKeepsItsContentAndReportsCodeZero) {
  RecordingTree tree;
  tree.LoadFromString("<a><b>x</a>");
  TVoXMLOneLevel* a = tree.Find("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Item(0)->GetName(), "b");
  EXPECT_EQ(a->Item(0)->GetContent(), "x");
  EXPECT_EQ(tree.codes(), std::vector<int>{voxmlTagClosedImplicitly});
}

TEST(XMLRead, ErrorCodesForStrayAndUnclosedTags) {
  struct Case {
    const char* input;
    std::vector<int> codes;
  };
  // Closing "a" over "b" and "c" reports one implicit close for each tag skipped. Two tags left
  // open at the end give a single code.
  const Case cases[] = {
      {"<a></b></a>", {voxmlEndTagWithoutStart}},
      {"<a><b>", {voxmlTagsOpenAtEnd}},
      {"<a><b><c></a>", {voxmlTagClosedImplicitly, voxmlTagClosedImplicitly}},
      {"<a></A>", {}},  // end tags match without regard to case
      {"<a/><b></b>", {}},
  };
  for (const Case& c : cases) {
    RecordingTree tree;
    tree.LoadFromString(c.input);
    EXPECT_EQ(tree.codes(), c.codes) << c.input;
  }
  RecordingTree tree;
  tree.LoadFromString("<a>text</b></a>");
  ASSERT_EQ(tree.errors.size(), 1u);
  // Position 7 is the offset of the "<" of "</b>", just past the seven characters of "<a>text".
  // The stray end tag is dropped, and the text before it stays as the content of "a".
  EXPECT_EQ(tree.errors[0].second, 7u);  // position of "</b>"
  EXPECT_EQ(tree.Find("a")->GetContent(), "text");
}

TEST(XMLRead, AttributeForms) {
  TVoCustomXMLTree tree;
  // The cases cover double and single quotes, blanks around "=", an unquoted value, entities
  // inside values, a quote of the other kind inside a value, and a ">" inside quotes that does not
  // end the tag.
  tree.LoadFromString(
      "<t a=\"1\" b='2' c = \"3\" d=4 e=\"x &amp; y\" f=\"\" g h='it&apos;s' i=\"say &quot;hi&quot;\" "
      "j='he said \"no\"' k=\"a>b\"/>");
  const TVoXMLOneLevel* t = tree.Find("t");
  ASSERT_NE(t, nullptr);
  const TVoXMLParams expected = {{"a", "1"}, {"b", "2"},         {"c", "3"},          {"d", "4"},
                                 {"e", "x & y"}, {"h", "it's"}, {"i", "say \"hi\""}, {"j", "he said \"no\""},
                                 {"k", "a>b"}};
  // The comparison also fixes the order: attributes are kept in document order. By default "f"
  // (empty) and "g" (no value) are left out.
  EXPECT_EQ(t->FParams, expected);
  EXPECT_TRUE(t->FIsClosed);
  EXPECT_EQ(t->GetParamValue("A"), "1");  // attribute names without regard to case
  EXPECT_FALSE(t->HasParam("f"));
  EXPECT_EQ(t->ParamValueDef("g", "none"), "none");

  TVoCustomXMLTree keeping;
  // With `FKeepEmptyParams` set, both the empty value and the bare name are kept, each as "".
  keeping.FKeepEmptyParams = true;
  keeping.LoadFromString("<t f=\"\" g/>");
  const TVoXMLParams kept = {{"f", ""}, {"g", ""}};
  EXPECT_EQ(keeping.Find("t")->FParams, kept);
}

// Without a UTF-8 declaration, content is single-byte. A code point that fits becomes its byte
// (233 gives 0xE9), and one that does not becomes "?". With the declaration, the same references
// are written as UTF-8. Code points beyond the Unicode range, lone surrogates, bad numbers and
// empty references each give "?". References to 0 and 1 are dropped.
TEST(XMLRead, EntitiesAndCharacterReferences) {
  struct Case {
    const char* input;
    bool utf8;
    std::string content;
  };
  const Case cases[] = {
      {"&lt;&gt;&amp;&quot;&apos;", false, "<>&\"'"},
      {"&#65;&#x42;&#X43;", false, "ABC"},
      {"&#8364;", false, "?"},
      {"&#8364;", true, "\xE2\x82\xAC"},
      {"&#233;", false, "\xE9"},
      {"&#233;", true, "\xC3\xA9"},  // UTF-8 content stays valid UTF-8
      {"&eacute;&nbsp;", false, "\xE9\xA0"},
      {"&eacute;", true, "\xC3\xA9"},
      {"a&#10;b&#13;c&#9;d", false, "a\nb\rc\td"},  // references to line breaks are content
      {"a\nb\r\nc\td", false, "abc\td"},            // raw line breaks are layout
      {"AT&T rocks", false, "AT? rocks"},           // unknown entity, lossy as designed
      {"&#xZZ;&#;", false, "??"},
      {"&#1114112;&#xD800;", true, "??"},
      {"&ndash;", true, "\xE2\x80\x93"},
      {"&#0;&#1;x", false, "x"},
  };
  for (const Case& c : cases) {
    TVoCustomXMLTree tree;
    // Only the UTF-8 cases get a declaration, so these cases set the encoding through the
    // declaration alone.
    const std::string decl = c.utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
    tree.LoadFromString(decl + "<r>" + c.input + "</r>");
    EXPECT_EQ(tree.Find("r")->GetContent(), c.content) << c.input;
  }
}

// A UTF-8 declaration sets `FUTF8`, stores the encoding name in lower case, and marks the content
// as UTF-8 so `GetContentText` decodes it. With no declaration the encoding is windows-1252, and
// writing adds that declaration followed by CRLF.
TEST(XMLRead, EncodingDeclaration) {
  TVoCustomXMLTree utf8;
  utf8.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xA9</r>");
  EXPECT_TRUE(utf8.FUTF8);
  EXPECT_EQ(utf8.FEncoding, "utf-8");
  EXPECT_TRUE(utf8.Find("r")->FContentIsUTF8);
  EXPECT_EQ(utf8.Find("r")->GetContentText(), u"\u00E9");

  TVoCustomXMLTree plain;
  plain.LoadFromString("<r>x</r>");
  EXPECT_FALSE(plain.FUTF8);
  EXPECT_EQ(plain.FEncoding, "windows-1252");
  EXPECT_EQ(plain.AsANSIString(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<r>x</r>");

  // With `FManageXML` set, the declaration is written back exactly as read: single quotes, case
  // and the standalone attribute.
  TVoCustomXMLTree managed;
  managed.FManageXML = true;
  managed.LoadFromString("<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n<r/>");
  EXPECT_TRUE(managed.FUTF8);
  EXPECT_EQ(managed.AsANSIString(), "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\r\n<r/>");
}

TEST(XMLRead, CommentsCDataDoctypeAndStyleSheets) {
  TVoCustomXMLTree tree;
  tree.LoadFromString(
      "<?xml-stylesheet type=\"text/css\" href=\"s.css\"?>"
      "<!DOCTYPE r [ <!ENTITY x SYSTEM \"file:///etc/passwd\"> ]>"
      "<!-- one --><!-- two --><r>&x;<a/><![CDATA[<raw> & ]]>tail</r><?other stuff?>");
  // Only the href of the stylesheet instruction is collected.
  EXPECT_EQ(tree.FXMLStyleSheet, std::vector<std::string>{"s.css"});
  const TVoXMLOneLevel* r = tree.Find("r");
  ASSERT_NE(r, nullptr);
  // The two comments before "r" attach to it as one string. The text between them is kept.
  EXPECT_EQ(r->FComment, "one -->\r\n <!-- two");
  EXPECT_EQ(r->GetContent(), "?");  // the declared entity is never expanded
  // The children are the empty "a" and a CDATA node. The text after the CDATA section is stored on
  // that node as `FTextAfter`, not on "r". The trailing processing instruction adds no top-level
  // element.
  ASSERT_EQ(r->Count(), 2);
  const TVoXMLOneLevel* cdata = r->Item(1);
  EXPECT_TRUE(cdata->IsCData());
  EXPECT_EQ(cdata->GetContent(), "<raw> & ");
  EXPECT_EQ(cdata->FTextAfter, "tail");
  EXPECT_EQ(tree.Root().Count(), 1);
}

// `FOnText` gets decoded text ("a&b"), and `FOnComment` gets the comment without its markers or
// surrounding blanks.
TEST(XMLRead, HooksSeeTextAndCommentsAndCommentsCanBeSkipped) {
  TVoCustomXMLTree tree;
  std::vector<std::string> texts, comments;
  tree.FOnText = [&](std::string_view t) { texts.emplace_back(t); };
  tree.FOnComment = [&](std::string_view c) { comments.emplace_back(c); };
  tree.LoadFromString("<!-- c --><r>a&amp;b</r>");
  EXPECT_EQ(texts, std::vector<std::string>{"a&b"});
  EXPECT_EQ(comments, std::vector<std::string>{"c"});

  // With `SkipComments` set, the comment does not reach the following element's `FComment`.
  TVoCustomXMLTree skipping;
  skipping.SkipComments = true;
  skipping.LoadFromString("<!-- c --><r/>");
  EXPECT_EQ(skipping.Find("r")->FComment, "");
}

// Whitespace that includes line breaks between tags is dropped. A lone blank that makes up a whole
// element is kept. Text on both sides of a child is joined into the parent's content ("xy").
TEST(XMLRead, TextPlacement) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("<r>\r\n  <a> </a>\r\n  <b>x<c/>y</b>\r\n</r>");
  const TVoXMLOneLevel* r = tree.Find("r");
  EXPECT_EQ(r->GetContent(), "");  // indentation is not content
  EXPECT_EQ(tree.Find("r/a")->GetContent(), " ");  // a blank that is the whole content is
  EXPECT_EQ(tree.Find("r/b")->GetContent(), "xy");

  // With `FAllowTextOutsideOfTags` set, text after a child becomes a separate text node. The
  // parent's content then holds only "x", and path lookups step over the text node.
  TVoCustomXMLTree textNodes;
  textNodes.FAllowTextOutsideOfTags = true;
  textNodes.LoadFromString("<b>x<c/>y</b>");
  const TVoXMLOneLevel* b = textNodes.Find("b");
  EXPECT_EQ(b->GetContent(), "x");
  ASSERT_EQ(b->Count(), 2);
  EXPECT_TRUE(b->Item(1)->FIsText);
  EXPECT_EQ(b->Item(1)->GetContent(), "y");
  EXPECT_EQ(textNodes.Find("b/c"), b->Item(0));  // path steps skip text nodes
}

TEST(XMLRead, EmbeddedZeroBytesDoNotTruncate) {
  TVoCustomXMLTree tree;
  // The explicit length of 23 keeps the zero byte inside the string, and the reader goes on past
  // it to find "s".
  const std::string input("<r a=\"1\">x</r>\0<s>y</s>", 23);
  tree.LoadFromString(input);
  ASSERT_NE(tree.Find("s"), nullptr);
  EXPECT_EQ(tree.Find("s")->GetContent(), "y");
}

// An empty input still writes the default declaration with its CRLF.
TEST(XMLRead, EmptyInputGivesEmptyTree) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("");
  EXPECT_EQ(tree.Root().Count(), 0);
  EXPECT_EQ(tree.AsANSIString(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n");
}

// The ignored tag is registered in upper case and still drops "skip", so matching ignores case.
// Read positions count elements in reading order starting from 1, and the dropped tag takes no
// number.
TEST(XMLRead, ReadPositionsAndIgnoredTags) {
  TVoCustomXMLTree tree;
  tree.AddIgnoredTag("SKIP");
  tree.LoadFromString("<r><skip>s</skip><a/><b/></r>");
  EXPECT_EQ(tree.Find("r")->FReadPos, 1);
  EXPECT_EQ(tree.Find("r/a")->FReadPos, 2);
  EXPECT_EQ(tree.Find("r/b")->FReadPos, 3);
  EXPECT_EQ(tree.Find("r/skip"), nullptr);
  EXPECT_EQ(tree.Find("r")->GetContent(), "s");  // the text of a dropped tag stays with its parent
}

// A second load with `AppendFromString` merges elements with the same name under the same parent.
// The later attribute values overwrite (b: 2 to 3) or are added (c), and the content is replaced.
// Merged elements have `FIsNew` false, while new ones ("added") have it true. Elements not in the
// second load ("keep") are left as they were.
TEST(XMLRead, AppendModeMergesByNameUnderTheSameParent) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("<cfg><out a=\"1\" b=\"2\">old</out><keep>k</keep></cfg>");
  tree.AppendFromString("<cfg><out b=\"3\" c=\"4\">new</out><added/></cfg>");
  const TVoXMLOneLevel* cfg = tree.Find("cfg");
  EXPECT_EQ(tree.Root().Count(), 1);
  ASSERT_EQ(cfg->Count(), 3);
  const TVoXMLOneLevel* out = tree.Find("cfg/out");
  const TVoXMLParams merged = {{"a", "1"}, {"b", "3"}, {"c", "4"}};
  EXPECT_EQ(out->FParams, merged);
  EXPECT_EQ(out->GetContent(), "new");
  EXPECT_FALSE(out->FIsNew);
  EXPECT_EQ(tree.Find("cfg/keep")->GetContent(), "k");
  EXPECT_TRUE(tree.Find("cfg/added")->FIsNew);
}

TEST(XMLRead, HTMLMode) {
  TVoCustomXMLTree tree;
  tree.FHTMLMode = true;
  tree.LoadFromString(
      "<html><head><style><!-- p { color: red } --></style></head>"
      "<body><BR><img src=x><ul><li>one<li>two</ul><p>a<hr>b</p></body></html>");
  // The style rules are taken from inside the comment markers and stored with a trailing CRLF.
  EXPECT_EQ(tree.FStyleText, "p { color: red }\r\n");
  const TVoXMLOneLevel* body = tree.Find("html/body");
  ASSERT_NE(body, nullptr);
  // The second "li" closes the first. Void elements such as BR (matched without regard to case)
  // are closed at once, so the following elements do not nest inside them.
  ASSERT_EQ(body->Count(), 4);  // br, img, ul, p: void elements hold nothing
  EXPECT_TRUE(body->Item(0)->FIsClosed);
  const TVoXMLOneLevel* ul = tree.Find("html/body/ul");
  ASSERT_EQ(ul->Count(), 2);
  EXPECT_EQ(ul->Item(0)->GetContent(), "one");
  EXPECT_EQ(ul->Item(1)->GetContent(), "two");
  EXPECT_EQ(tree.AsANSIString().rfind("<html>", 0), 0u);  // no XML declaration in HTML mode
}

// A missing file throws `EFileError`.
TEST(XMLRead, FilesAndStreams) {
  TVoCustomXMLTree tree;
  EXPECT_THROW(tree.LoadFromFile("build/no-such-dir/none.xml"), folion::EFileError);

  folion::platform::MemoryStream stream(std::string("junk<r>1</r>"));
  // `LoadFromStream` reads from the stream's current position, so "junk" is never parsed.
  stream.setPosition(4);
  tree.LoadFromStream(stream);
  EXPECT_EQ(tree.Find("r")->GetContentInt(), 1);

  folion::InputLimits small;
  // The input is 16 bytes, over the limit of 8, so loading throws `ELimitExceeded` instead of
  // loading part of it.
  small.maxPartBytes = 8;
  TVoCustomXMLTree limited(small);
  EXPECT_THROW(limited.LoadFromString("<r>123456789</r>"), folion::ELimitExceeded);
}

TEST(XMLRead, ContentAccessors) {
  struct Case {
    const char* content;
    int value;
  };
  // `GetContentInt` skips leading blanks and takes "$" or "0x" as hex prefixes. Trailing junk,
  // empty content and values past the int range give 0. The int minimum is accepted.
  const Case cases[] = {{"42", 42},  {" -7", -7},       {"$1F", 31},         {"0x10", 16},
                        {"abc", 0},  {"12abc", 0},      {"2147483647", 2147483647},
                        {"", 0},     {"2147483648", 0}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : cases) {
    TVoXMLOneLevel item("x");
    item.SetContent(c.content, false);
    EXPECT_EQ(item.GetContentInt(), c.value) << c.content;
  }
  TVoCustomXMLTree tree;
  tree.LoadFromString("<?xml version=\"1.0\" encoding=\"utf-8\"?><a><b k=\"v\">t</b></a>");
  // Tag names in `ValueOf` ignore case, and an empty attribute name returns the element's content.
  EXPECT_EQ(tree.ValueOf("B", "k"), "v");
  EXPECT_EQ(tree.ValueOf("b", ""), "t");
  EXPECT_EQ(tree.ValueOf("none", ""), "");
  const int savedCodePage = folion::platform::systemCodePage();
  // Code page 1252 makes the byte 0xE9 decode as "é" in content that is not UTF-8. The saved code
  // page is put back afterwards, so later tests see the process setting unchanged.
  folion::platform::setSystemCodePage(1252);
  TVoXMLOneLevel western("w");
  western.SetContent("caf\xE9", false);
  EXPECT_EQ(western.GetContentText(), u"caf\u00E9");
  EXPECT_EQ(western.GetContentUTF8(), "caf\xC3\xA9");
  folion::platform::setSystemCodePage(savedCodePage);

  // `TagByName` yields a "c" under "a" that `Find` finds afterwards. In this tree, loaded with a
  // UTF-8 declaration, the text is stored as UTF-8 bytes.
  tree.TagByName("a/c")->SetContentText(u"\u20AC");
  EXPECT_EQ(tree.Find("a/c")->GetContent(), "\xE2\x82\xAC");
  EXPECT_EQ(tree.Find("a/c")->GetContentUTF8(), "\xE2\x82\xAC");
}

}  // namespace

namespace {

// A hook that reloads the tree it is called from would pull the open-tag stack away under the
// reader; it is refused with an assertion instead.
TEST(XMLRead, HooksCannotReenterTheTree) {
  TVoCustomXMLTree tree;
  // The stray "</b>" fires the error hook while the load is still running, and the hook's nested
  // load is the reentry that throws.
  tree.FOnError = [&](int, std::size_t) { tree.LoadFromString("<x/>"); };
  EXPECT_THROW(tree.LoadFromString("<a></b>"), folion::EAssertionFailed);
  // After the refused call, the tree, with its hook removed, loads normally again.
  tree.FOnError = nullptr;
  tree.LoadFromString("<a/>");
  EXPECT_NE(tree.Find("a"), nullptr);
}

}  // namespace
