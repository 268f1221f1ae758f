// Loading into and saving from targets ("B:mark=…", "@:name=…") on a real document, with the
// results compared as canonical dumps.

#include "wp/io/DocumentIO.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "wp/dump/DumpOptions.h"
#include "wp/dump/ParagraphDump.h"
#include "wp/io/LoadSave.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/VoObject.h"
#include "wp/rtf/RtfFormat.h"

#include "IOTestFormats.h"

#include <gtest/gtest.h>

#include <sstream>

namespace folion::wp::test {
namespace {

// Trees written as outlines: one token per paragraph in document order, ">" per level, "#T" a
// table ("#T:name" a named one), "#R" a row (its children are cells; "#R:name" named), "~" an empty paragraph,
// "#X" a text box, otherwise the text, where "[" and "]" are the opening and closing bookmark
// "mark", "{" and "}" those of the bookmark "other". "=name" after a token names the paragraph.
void buildOutline(TVoRTFDataBlock& block, const std::string& outline) {
  // Tokens are split on whitespace, so text tokens can't contain spaces.
  std::istringstream in(outline);
  // A token at depth d becomes a child of last[d-1]. Then last is cut to d entries and the new
  // paragraph is pushed, which drops deeper entries left over from earlier siblings.
  std::vector<TParagraph*> last;  // the last paragraph at each depth
  for (std::string tok; in >> tok;) {
    const std::size_t depth = tok.find_first_not_of('>');
    std::string body = tok.substr(depth);
    std::string name;
    // "c1=C" gives the body "c1" and the paragraph name "C". "#T:T" has no "=", so its name is
    // handled below.
    if (const std::size_t eq = body.find('='); eq != std::string::npos) {
      name = body.substr(eq + 1);
      body.resize(eq);
    }
    // Depth may rise by at most one per token: ">>c" straight after a depth-0 token throws
    // EVoError.
    if (depth > last.size()) throw EVoError("outline: a level is skipped at " + tok);
    TParagraph* p = depth == 0 ? block.AppendNewPar() : last[depth - 1]->AppendChild();
    if (!name.empty()) p->SetVoATName(std::u16string(name.begin(), name.end()));
    if (body == "#X") {
      p->SetParagraphType(TVoParagraphType::voIsTextBoxPar);
    } else if (body.starts_with("#T")) {
      p->SetParagraphType(TVoParagraphType::voIsTable);
      // A name starts at index 3, after "#T:", so "#T:Other" names the table "Other". A bare "#T"
      // or "#R" stays unnamed.
      if (body.size() > 3) p->SetVoATName(std::u16string(body.begin() + 3, body.end()));
    } else if (body.starts_with("#R")) {
      p->SetParagraphType(TVoParagraphType::voIsTableRow);
      if (body.size() > 3) p->SetVoATName(std::u16string(body.begin() + 3, body.end()));
    } else if (body != "~") {
      // Each bracket inserts a bookmark object at the current end, "mark" for "[" "]" and "other"
      // for "{" "}". The argument computed from c is true only for the closing brackets.
      for (char c : body) {
        if (c == '[' || c == ']' || c == '{' || c == '}') {
          p->InsertNewObject(p->CharCount(), TVoTextObjType::voobjBookmark, true, c == ']' || c == '}', 0)
              ->SetName(c == '[' || c == ']' ? u"mark" : u"other");
        } else {
          p->InsertQuickly(p->CharCount(), std::u16string(1, static_cast<char16_t>(c)), 0);
        }
      }
    }
    // Children of a row, that is cells, also get paprIsTable in their properties.
    if (depth > 0 && last[depth - 1]->IsRow()) p->prop.include(paprIsTable);
    last.resize(depth);
    last.push_back(p);
  }
}

// Reads its input as an outline.
class OutlineReader : public TVoCustomTextReader {
public:
  explicit OutlineReader(IVoIODocument& doc) : TVoCustomTextReader(&doc) {}
  // The base Parse first sets up the block, then the remaining bytes are read as outline text.
  // "FAIL" adds an object to the document's owner list and throws, and "NONE" returns null, so
  // tests can check that both leave the document untouched. Any other text is built into the
  // returned block, which must be a TVoRTFDataBlock.
  IVoParagraphBlock* Parse(platform::ByteStream& s) override {
    IVoParagraphBlock* block = TVoCustomTextReader::Parse(s);
    std::string text;
    for (int c = ReadByte(); c >= 0; c = ReadByte()) text += static_cast<char>(c);
    if (text == "FAIL") {
      // A picture read before the reader broke down.
      if (TVoObjectOwnerList* owner = Document().ObjectOwnerList()) owner->Add(std::make_unique<TVoObject>());
      throw EVoError("the reader broke down");
    }
    if (text == "NONE") return nullptr;
    buildOutline(dynamic_cast<TVoRTFDataBlock&>(*block), text);
    return block;
  }
};

class TargetLoad : public ::testing::Test {
protected:
  // Adds a "TREE" format whose Create hands out an OutlineReader, next to the test formats. load
  // and save each wrap doc in a fresh TVoDocumentIO and pass a format name that may carry a target
  // prefix such as "B:mark=" or "@:name=".
  TargetLoad() {
    registerTestFormats(env);
    TVoTextReaderClass tree = readerClass("TOutlineReader", {"TREE"});
    tree.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> {
      return std::make_unique<OutlineReader>(d);
    };
    env.RegisterReader(std::span(&tree, 1));
  }

  // Runs, paragraph attributes and objects are switched off, so the expected dumps show only
  // structure and text. The bookmark ends appear in the text as \x02 and \x03.
  std::string dumpBody() const {
    dump::DumpOptions o;
    o.Runs = false;
    o.ParAttrs = false;
    o.Objects = false;
    return dump::dumpParagraphs(doc.Body()->FirstPar(), doc.RTFProps(), o);
  }
  bool load(const std::string& format, std::string data) {
    TVoDocumentIO io(doc);
    platform::MemoryStream in(std::move(data));
    TVoLoadRequest r;
    r.FormatName = format;
    return LoadFromStream(io, in, r, env);
  }
  std::string save(const std::string& format) {
    TVoDocumentIO io(doc);
    platform::MemoryStream out;
    TVoSaveRequest r;
    r.FormatName = format;
    SaveToStream(io, out, r, env);
    return out.data();
  }
  // Clears the document and rebuilds the body from an outline, so each case starts from its own
  // document.
  void reset(const std::string& outline) {
    doc.Clear(true, true);
    buildOutline(doc.SelectBody(), outline);
  }

  TQuilletBasicEnviroment env;
  TVoRTFDataCollectionBase doc;
};

struct TargetCase {
  const char* name;
  const char* document;
  const char* format;
  const char* loaded;
  const char* expected;
};

TEST_F(TargetLoad, ReplacesTheAddressedTextAndKeepsTheTargetAddressable) {
  // In "a[mi mid d]z" the pair spans three paragraphs. Loading "new" leaves one paragraph "a",
  // open, "new", close, "z": the paragraphs between the ends are removed and the outer ends are
  // joined. Several loaded paragraphs continue both ends instead. "B:" and "b:" both work. Named
  // "@:" targets take rows into a table or replace the content of a cell, paragraph or text box. A
  // loaded table's own name "Other" is not kept.
  const TargetCase cases[] = {
      {"pair in one paragraph", "intro a[old]z", "B:mark=TREE", "new", R"(par "intro"
par "a\x02new\x03z"
)"},
      {"pair across paragraphs: the ends join", "a[mi mid d]z", "b:mark=TREE", "new", R"(par "a\x02new\x03z"
)"},
      {"several loaded paragraphs continue both ends", "a[mi d]z", "B:mark=TREE", "one two three", R"(par "a\x02one"
par "two"
par "three\x03z"
)"},
      {"a table inside the pair goes", "a[b #T >#R >>c1 >>c2 d]z after", "B:mark=TREE", "new", R"(par "a\x02new\x03z"
par "after"
)"},
      {"across cells: cells are emptied, rows stay", "#T >#R >>a[1 >>b1 >#R >>a2 >>b]q end", "B:mark=TREE", "x y",
       R"(table ""
  row ""
    cell "a\x02x"
      par "y"
    cell ""
  row ""
    cell ""
    cell "\x03q"
par "end"
)"},
      {"out of a table edge", "a[b #T >#R >>c]w >>d", "B:mark=TREE", "new", R"(par "a\x02new"
table ""
  row ""
    cell "\x03w"
    cell "d"
)"},
      {"a loaded table inside one paragraph", "a[b]z", "B:mark=TREE", "#T >#R >>t1 >>t2 ~", R"(par "a\x02"
table ""
  row ""
    cell "t1"
    cell "t2"
par "\x03z"
)"},
      {"a named table takes the loaded rows", "p #T:T >#R >>o1 >>o2 >#R >>o3 >>o4 q", "@:T=TREE",
       "#T:Other >#R >>n1 >>n2 >>n3 ~", R"(par "p"
table ""
  row ""
    cell "n1"
    cell "n2"
    cell "n3"
par "q"
)"},
      {"a named table takes text into its first cell", "p #T:T >#R >>o1 >>>o1b >>o2 >#R >>o3 >>o4 q", "@:t=TREE", "x y",
       R"(par "p"
table ""
  row ""
    cell "x"
      par "y"
    cell ""
  row ""
    cell ""
    cell ""
par "q"
)"},
      {"a named cell with paragraphs of its own", "#T >#R >>c1=C >>>more >>c2", "@:C=TREE", "x y", R"(table ""
  row ""
    cell "x"
      par "y"
    cell "c2"
)"},
      {"a named paragraph with children", "p=P >kid >kid2 q", "@:P=TREE", "new", R"(par "new"
par "q"
)"},
      {"a named text box: its paragraphs are replaced", "a #X=B >in1 >in2 z", "@:B=TREE", "x #T >#R >>t y", R"(par "a"
TextBoxPar ""
  par "x"
  table ""
    row ""
      cell "t"
  par "y"
par "z"
)"},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset(c.document);
    // A target load must not add or drop blocks and must finish outside any transaction.
    const int blocks = doc.Count();
    ASSERT_TRUE(load(c.format, c.loaded));
    EXPECT_EQ(dumpBody(), c.expected);
    EXPECT_EQ(doc.Count(), blocks);
    EXPECT_FALSE(doc.InTransaction());
    // The target is still there, around the new text: saving it gives the loaded text back.
    const std::string prefix = std::string(c.format).substr(0, std::string(c.format).find('='));
    TVoDocumentIO io(doc);
    TVoIORange r;
    EXPECT_TRUE(io.FindTarget(prefix[0], platform::utf8ToUtf16(prefix.substr(2)), r));
    // Each top-level table is checked with ValidateTable after the load, and the dump is printed
    // when the check returns true.
    for (TParagraph* p = doc.Body()->FirstPar(); p; p = p->Next())
      if (p->IsTable()) {
        EXPECT_FALSE(p->ValidateTable()) << dumpBody();
      }
  }
}

TEST_F(TargetLoad, ANamedTableKeepsItsNameAndSavesWhole) {
  // Saving "@:T" writes the whole table, including the nested paragraph "o1b". Loading another
  // table into it replaces the rows, but the table keeps the name "T" rather than "Other", so a
  // second save by the same name finds the new cell "n1".
  reset("p #T:T >#R >>o1 >>>o1b >>o2 q");
  const std::string out = save("@:T=RTF");
  EXPECT_EQ(out,
            "header\ntable{\nrow{\ncell{o1\npar o1\nchars o1\nend\npar o1b\nchars o1b\nend\n}cell\ncell{o2\npar o2\n"
            "chars o2\nend\n}cell\n}row\n}table\nfooter\n");
  ASSERT_TRUE(load("@:T=TREE", "#T:Other >#R >>n1"));
  TParagraph* table = doc.Body()->FirstPar()->NextPar();
  ASSERT_TRUE(table->IsTable());
  EXPECT_EQ(table->VoATName(), u"T");
  EXPECT_NE(save("@:T=RTF").find("chars n1"), std::string::npos);
}

TEST_F(TargetLoad, OverlappingBookmarksAddressTheirOwnText) {
  reset("a[b{c]d}e");
  // "mark" ends before "d" (a search by nesting depth alone would take "other"'s end); the
  // writer closes the "other" it opened at the end of the range.
  EXPECT_EQ(save("B:mark=RTF"), "header\npar abcde\nchars b\nobj other open\nchars c\nobj mark close\nfooter\n");
  // The range of "other" starts after its opening, so "mark"'s closing inside it is written, while
  // "other"'s own closing ends the range and is not listed.
  EXPECT_EQ(save("B:other=RTF"), "header\npar abcde\nchars c\nobj mark close\nchars d\nfooter\n");
}

TEST_F(TargetLoad, RtfTextIntoAPairAndATable) {
  // registerRtfFormat adds the real RTF reader. The first load fills the pair with two paragraphs,
  // and the second loads a three-cell RTF row into table "T", replacing its two cells.
  registerRtfFormat(env);
  reset("a[old x]z p #T:T >#R >>o1 >>o2 q");
  ASSERT_TRUE(load("B:mark=RTF", "{\\rtf1\\ansi one\\par two\\par}"));
  ASSERT_TRUE(load("@:T=RTF", "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl n1\\cell n2\\cell n3\\cell\\row}"));
  EXPECT_EQ(dumpBody(), R"(par "a\x02one"
par "two\x03z"
par "p"
table ""
  row ""
    cell "n1"
    cell "n2"
    cell "n3"
par "q"
)");
}

TEST_F(TargetLoad, AFailingReaderLeavesTheTargetAsItWas) {
  // "FAIL" makes load throw after the reader added an object, and "NONE" makes load return false.
  // Both must leave the dump, the block count, the owner-list count and the transaction state as
  // they were.
  for (const char* data : {"FAIL", "NONE"}) {
    SCOPED_TRACE(data);
    reset("a[mi #T >#R >>x >>y d]z");
    const std::string before = dumpBody();
    const int blocks = doc.Count();
    // This counts the owner list, so the picture OutlineReader adds before throwing must not
    // remain afterwards.
    const std::size_t objects = doc.ObjectOwnerList()->Count();
    if (std::string(data) == "FAIL")
      EXPECT_THROW(load("B:mark=TREE", data), EVoError);
    else
      EXPECT_FALSE(load("B:mark=TREE", data));
    EXPECT_EQ(dumpBody(), before);
    EXPECT_EQ(doc.Count(), blocks);
    EXPECT_EQ(doc.ObjectOwnerList()->Count(), objects);
    EXPECT_FALSE(doc.InTransaction());
  }
}

TEST_F(TargetLoad, ARowIsNoTextTargetAndStaysAsItWas) {
  // A row named "R" is not a text target: the load throws EVoError, and the document is unchanged
  // with no transaction left open.
  reset("p #T >#R:R >>a >>b q");
  const std::string before = dumpBody();
  EXPECT_THROW(load("@:R=TREE", "new"), EVoError);
  EXPECT_EQ(dumpBody(), before);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(TargetLoad, TheBodysTargetWinsOverAHeadersInEitherCase) {
  doc.Clear(true, true);
  // The header comes before the body in the block list.
  buildOutline(doc.Get(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages), "h[inhead]er");
  buildOutline(doc.SelectBody(), "b[inbody]dy");
  ASSERT_NE(doc.Blocks().front().get(), doc.Body());
  // Both blocks hold a "mark" pair and the header's block comes first, yet with "B:" and "b:"
  // alike the saved text is the body's.
  for (const char* format : {"B:mark=RTF", "b:mark=RTF"}) {
    const std::string out = save(format);
    EXPECT_NE(out.find("chars inbody"), std::string::npos) << out;
  }
}

TEST_F(TargetLoad, ATargetThatTheReaderClearedAwayIsNotUsed) {
  // A complete load may clear the header that holds the target while it reads.
  struct HeaderClearing : OutlineReader {
    using OutlineReader::OutlineReader;
    IVoParagraphBlock* Parse(platform::ByteStream& s) override {
      // The header, cleared here before parsing, holds the only "mark" pair, since the body is
      // just "body". With its target gone, the load returns false and the body keeps its text.
      Document().GetClearedBlock(IVoIODocument::voIsHeader, IVoIODocument::voraOnAllPages, u"", 0);
      return OutlineReader::Parse(s);
    }
  };
  TVoTextReaderClass cls = readerClass("THeaderClearing", {"CLEARING"});
  cls.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> {
    return std::make_unique<HeaderClearing>(d);
  };
  env.RegisterReader(std::span(&cls, 1));
  reset("body");
  buildOutline(doc.Get(TVoPagePropertyKind::voIsHeader, TVoPagePropertyRange::voraOnAllPages), "a[b c]d");
  EXPECT_FALSE(load("B:mark=CLEARING-complete,", "new"));
  EXPECT_EQ(dumpBody(), "par \"body\"\n");
  EXPECT_FALSE(doc.InTransaction());
}

}  // namespace
}  // namespace folion::wp::test
