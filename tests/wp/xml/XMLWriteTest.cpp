/*
 * Tests for the XML tree's writer, path lookup, element editing, file saving and undo. Most tests
 * either load text and compare the text from AsANSIString with an exact expected string, or load
 * it back and compare the two trees with SameAs. Flags set on a tree before a save change only
 * that save's output, so a single tree is reused across several expectations.
 */
#include "platform/core/Errors.h"
#include "wp/xml/CustomXMLTree.h"
#include "wp/xml/XMLError.h"

#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace folion::wp;

namespace {

// Builds the declaration line the writer puts first, ending in CRLF. A tree with no encoding set
// is expected to declare windows-1252.
std::string header(const char* encoding = "windows-1252") {
  return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\r\n";
}

// Load → save → load must give the same tree, and the second save the same text.
TEST(XMLWrite, RoundTripKeepsTheTree) {
  // The cases cover entity round trips, comments, CDATA, mixed content, namespaced names, UTF-8
  // and raw Latin-1 bytes, a processing instruction and two top-level elements.
  const char* inputs[] = {
      "<a/>",
      "<a></a>",
      "<a x=\"1\" y='2' z=\"&lt;&amp;&gt;\">text</a>",
      "<a q=\"say &quot;hi&quot; it&apos;s\">&quot;quoted&quot; &apos;single&apos;</a>",
      "<a v=\"line&#10;break&#13;\" t=\"tab&#9;\">one&#10;two&#13;&#10;three\tfour</a>",
      "<r><!-- before a --><a/><!-- c1 --><!-- c2 --><b>x</b></r>",
      "<r><![CDATA[<not a tag> & ]]>after &amp; more<x/></r>",
      "<r>mixed<b>bold</b></r>",
      "<w:document xmlns:w=\"urn:w\"><w:body><w:p><w:r><w:t xml:space=\"preserve\"> </w:t></w:r></w:p></w:body></w:document>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE2\x82\xAC &#8364; caf\xC3\xA9</r>",
      "<r>caf\xE9 &eacute;</r>",
      "<r><a><b><c>deep</c></b></a><a>second a</a></r>",
      "<?xml-stylesheet type=\"text/css\" href=\"a.css\"?><r/>",
      "<r>a &lt;b&gt; c</r><s>two roots</s>",
  };
  for (const char* input : inputs) {
    TVoCustomXMLTree first;
    first.LoadFromString(input);
    // Reloading and saving a second time checks that the writer's output is stable, not just that
    // it parses to an equal tree.
    const std::string saved = first.AsANSIString();
    TVoCustomXMLTree second;
    second.LoadFromString(saved);
    EXPECT_TRUE(first.Root().SameAs(second.Root())) << input << "\n" << saved;
    EXPECT_EQ(second.AsANSIString(), saved) << input;
  }
}

TEST(XMLWrite, RoundTripWithEveryLayoutSwitch) {
  const std::string input = "<r a=\"1\"><!-- c --><e/><f>x</f><g><h/></g><![CDATA[d]]>t</r>";
  // The three bits give all 8 combinations. For example, flags 5 turns on indenting, leaves closed
  // tags unseparated and allows named entities, because bit 4 is clear.
  for (int flags = 0; flags < 8; ++flags) {
    TVoCustomXMLTree first;
    first.FWriteIndentedLayout = flags & 1;
    first.SeparateClosedTags = flags & 2;
    first.FUseOnlyXMLEntities = !(flags & 4);
    first.LoadFromString(input);
    TVoCustomXMLTree second;
    second.LoadFromString(first.AsANSIString());
    EXPECT_TRUE(first.Root().SameAs(second.Root())) << flags << "\n" << first.AsANSIString();
  }
}

TEST(XMLWrite, EscapingOfTextAndAttributes) {
  TVoCustomXMLTree tree;
  TVoXMLOneLevel* item = tree.TagByName("r");
  // Text escaping: the double quote, <, > and & become entities and CR becomes &#13;. The
  // apostrophe, tab and \x01 stay raw.
  item->SetContent("a\"b'c<d>&e\nf\rg\th\x01i", false);
  // Attribute escaping is stricter than text escaping: newline becomes &#10; and tab becomes &#9;.
  // The \x02 byte is dropped, so "5\x02" "6" is written as 56.
  item->SetParamValue("v", "1\"2<3>&4\n5\x02" "6\t7");
  EXPECT_EQ(tree.AsANSIString(), header() +
                                     "<r v=\"1&quot;2&lt;3&gt;&amp;4&#10;56&#9;7\">"
                                     "a&quot;b'c&lt;d&gt;&amp;e&#10;f&#13;g\th\x01i</r>");

  tree.FHTMLMode = true;  // the double quote stays in HTML text
  // In HTML mode the declaration line is also left out.
  EXPECT_EQ(tree.AsANSIString(), "<r v=\"1&quot;2&lt;3&gt;&amp;4&#10;56&#9;7\">"
                                 "a\"b'c&lt;d&gt;&amp;e&#10;f&#13;g\th\x01i</r>");

  TVoCustomXMLTree names;
  names.FUseOnlyXMLEntities = false;
  // With named entities allowed, bytes \xE9 and \xA0, the slash and the apostrophe each become a
  // named entity.
  names.TagByName("r")->SetContent("\xE9/\xA0'", false);
  EXPECT_EQ(names.AsANSIString(), header() + "<r>&eacute;&frasl;&nbsp;&apos;</r>");
  // UTF-8 content keeps its bytes: naming them as Latin-1 characters would break the sequences.
  names.SetEncoding("UTF-8");
  names.Find("r")->SetContent("\xC3\xA9", true);
  // The declared encoding is written in lower case even though it was set as "UTF-8".
  EXPECT_EQ(names.AsANSIString(), header("utf-8") + "<r>\xC3\xA9</r>");
}

TEST(XMLWrite, LayoutSwitches) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("<r><a/><b>x</b><c><d/></c></r>");
  tree.FNoXMLHeader = true;
  EXPECT_EQ(tree.AsANSIString(), "<r><a/><b>x</b><c><d/></c></r>");

  tree.FWriteIndentedLayout = true;
  // Each level indents one more space and every element ends with CRLF. A closing tag after
  // children takes the children's indent, as in "  </c>".
  EXPECT_EQ(tree.AsANSIString(), "<r>\r\n <a/>\r\n <b>x</b>\r\n <c>\r\n  <d/>\r\n  </c>\r\n </r>\r\n");

  tree.FWriteIndentedLayout = false;
  tree.SeparateClosedTags = true;
  // Only self-closed elements get a CRLF after them.
  EXPECT_EQ(tree.AsANSIString(), "<r><a/>\r\n<b>x</b><c><d/>\r\n</c></r>");

  tree.SeparateClosedTags = false;
  tree.TagByName("r/e");
  tree.FOmitEmptyElements = true;
  // Empty elements a, d and e are dropped. c is kept because it had a child, but it is now written
  // empty.
  EXPECT_EQ(tree.AsANSIString(), "<r><b>x</b><c></c></r>");
  tree.FOmitEmptyElements = false;
  tree.FWriteEmptyAsClosed = true;
  // Without this switch, a childless element is written as a start/end pair, as <r></r> shows
  // further down.
  EXPECT_EQ(tree.AsANSIString(), "<r><a/><b>x</b><c><d/></c><e/></r>");

  tree.Find("r/b")->FModes |= voxmlModeChildrenOnly;
  tree.Find("r/c")->FWriteLineBreak = true;
  tree.Find("r/a")->SetParamValue("p", "1");
  tree.Find("r/a")->SetParamValue("q", "2");
  tree.Find("r/a")->FWriteLineBreakForParams = true;
  // ChildrenOnly on b drops its text "x". FWriteLineBreak adds CRLF after </c>. Each parameter
  // goes on its own line, indented by one space.
  EXPECT_EQ(tree.AsANSIString(), "<r><a\r\n p=\"1\"\r\n q=\"2\"/><b></b><c><d/></c>\r\n<e/></r>");
}

TEST(XMLWrite, StyleSheetLinkWithoutAddressReportsCodeThree) {
  TVoCustomXMLTree tree;
  int code = -1;
  // The error callback only records the code. The save still goes on and writes the href it has.
  tree.FOnError = [&](int c, std::size_t) { code = c; };
  tree.FXMLStyleSheet = {"", "b.css"};
  tree.TagByName("r");
  EXPECT_EQ(tree.AsANSIString(),
            header() + "<?xml-stylesheet type=\"text/css\" href=\"b.css\"?>\r\n<r></r>");
  EXPECT_EQ(code, voxmlStyleSheetWithoutHref);
}

TEST(XMLWrite, WriterPrimitivesCheckTheTagStack) {
  TVoCustomXMLTree writer;
  writer.WriteStartTag("a", {});
  writer.WriteStartTag("b", {{"k", "v"}});
  writer.WriteText("x<y");
  // Ending an outer tag first closes every tag opened inside it.
  writer.WriteEndTag("a");  // closes b on the way
  EXPECT_EQ(writer.Output(), "<a><b k=\"v\">x&lt;y</b></a>");
  try {
    // Ending a tag that is not on the open-tag stack raises EVoXMLError.
    writer.WriteEndTag("c");
    FAIL();
  } catch (const EVoXMLError& e) {
    EXPECT_STREQ(e.what(), "Tag \"c\" has not be written!");
  }
}

TEST(XMLPaths, FindAndTagByName) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("<root><child/><Other>o</Other></root>");
  // Path matching ignores case, but GetName returns the name as it was stored. An empty path or an
  // empty segment finds nothing.
  TVoXMLOneLevel* child = tree.Find("Root/Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetName(), "child");
  EXPECT_EQ(tree.Find("root/missing"), nullptr);
  EXPECT_EQ(tree.Find("root//child"), nullptr);
  EXPECT_EQ(tree.Find(""), nullptr);

  EXPECT_FALSE(tree.FModified);
  // TagByName creates any missing parts and marks the tree modified. Found parts are reused
  // whatever their case.
  TVoXMLOneLevel* created = tree.TagByName("root/new");
  EXPECT_TRUE(tree.FModified);
  EXPECT_EQ(created->Parent(), tree.Find("root"));
  EXPECT_EQ(created->GetName(), "new");
  EXPECT_EQ(tree.TagByName("ROOT/NEW"), created);
  EXPECT_EQ(tree.TagByName("root/other")->GetContent(), "o");
  EXPECT_EQ(tree.TagByName("a/B/c")->GetName(), "c");  // created with the names as given
  EXPECT_EQ(tree.Find("a/b")->GetName(), "B");

  // Paths that TagByName cannot walk raise instead of returning null.
  for (const char* bad : {"", "/", "root//x"}) {
    try {
      tree.TagByName(bad);
      FAIL() << bad;
    } catch (const EVoXMLError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Cannot locate tag \"") + bad + "\" in XML tree!");
    }
  }
  EXPECT_EQ(tree.FindRecursive("C"), tree.Find("a/b/c"));
  // AppendTagIfNotExists matches names without case and returns the existing child. AppendTag
  // always adds a new one.
  EXPECT_EQ(tree.Find("root")->AppendTagIfNotExists("CHILD"), child);
  EXPECT_NE(tree.Find("root")->AppendTag("child"), child);
}

TEST(XMLElement, DuplicateClearAndRemove) {
  TVoCustomXMLTree tree;
  tree.LoadFromString("<r a=\"1\"><!-- c --><x>1<y/></x><![CDATA[z]]></r>");
  TVoXMLOneLevel* r = tree.Find("r");
  // The copy is deep, including the comment, the CDATA and the parameters. It has no parent until
  // it is appended.
  std::unique_ptr<TVoXMLOneLevel> copy = r->Duplicate();
  EXPECT_TRUE(copy->SameAs(*r));
  EXPECT_EQ(copy->Parent(), nullptr);
  tree.Root().AppendChild(std::move(copy));
  EXPECT_EQ(tree.Root().Count(), 2);
  EXPECT_TRUE(tree.Root().Item(1)->SameAs(*r));

  // RemoveChild reports false when the element is not a direct child. Removing the comment leaves
  // x as the only child, at index 0.
  EXPECT_TRUE(r->RemoveChild(r->Item(0)));
  EXPECT_FALSE(r->SameAs(*tree.Root().Item(1)));
  EXPECT_FALSE(r->RemoveChild(tree.Root().Item(1)));
  EXPECT_EQ(r->Item(0)->IndexInParent(), 0);  // siblings after a removed child move up
  EXPECT_EQ(r->Item(0)->PreviousSibling(), nullptr);
  EXPECT_EQ(r->Item(0)->NextSibling(), nullptr);
  EXPECT_EQ(tree.Root().Item(0)->NextSibling(), tree.Root().Item(1));
  // Clear drops children and parameters but keeps the element's name.
  r->Clear();
  EXPECT_EQ(r->Count(), 0);
  EXPECT_TRUE(r->FParams.empty());
  EXPECT_EQ(r->GetName(), "r");
}

TEST(XMLTree, SettingsFileSurvivesAFailedSave) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "folion-xml-settings";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "test4.xml";
  {
    TVoCustomXMLTree xml;
    xml.SetEncoding("UTF-8");
    // Content is set as UTF-16 text so that the é and the quotes and & in the path go through
    // encoding and escaping.
    xml.TagByName("lumocontol/C")->SetContentText(u"credit");
    xml.TagByName("lumocontol/dllx64")->SetContentText(u"/opt/conv\u00E9llo/Convello05x64.dll");
    xml.TagByName("lumocontol/out")->SetContentText(u"/tmp/a \"b\" & c.pdf");
    xml.SaveToFile(file);
  }
  TVoCustomXMLTree xml;
  xml.LoadFromFile(file);
  EXPECT_EQ(xml.Find("lumocontol/dllx64")->GetContentText(), u"/opt/conv\u00E9llo/Convello05x64.dll");
  EXPECT_EQ(xml.TagByName("lumocontol/out")->GetContentText(), u"/tmp/a \"b\" & c.pdf");
  EXPECT_EQ(xml.Find("lumocontol/lastdir"), nullptr);

  // A target that cannot be replaced (a folder) raises and leaves no temporary file behind.
  const std::filesystem::path blocked = dir / "blocked.xml";
  std::filesystem::create_directories(blocked / "sub");
  // The target is a non-empty folder, so replacing it fails with EFileError.
  EXPECT_THROW(xml.SaveToFile(blocked), folion::EFileError);
  // The two entries left are test4.xml and the blocked folder, so no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
  std::filesystem::remove_all(dir);
}

TEST(XMLTree, SaveToStreamAndUndo) {
  TVoCustomXMLTree tree;
  tree.FNoXMLHeader = true;
  tree.LoadFromString("<r>1</r>");
  // The snapshot taken here is what Undo brings back. After one Redo there is nothing left to
  // redo, so the second Redo returns false.
  tree.SaveUndoState();
  tree.Find("r")->SetContent("2", false);
  folion::platform::MemoryStream stream;
  tree.SaveToStream(stream);
  EXPECT_EQ(stream.data(), "<r>2</r>");
  EXPECT_TRUE(tree.Undo());
  EXPECT_EQ(tree.Find("r")->GetContent(), "1");
  EXPECT_TRUE(tree.Redo());
  EXPECT_EQ(tree.Find("r")->GetContent(), "2");
  EXPECT_FALSE(tree.Redo());
}

}  // namespace
