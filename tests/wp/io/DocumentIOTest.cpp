/*
 * Tests document load and save through the test formats registered in `env`. The fixture wires a
 * `TVoIOReaderFactory` into the document and unwires it before teardown. `text` joins paragraph
 * texts with '|' through `RecordingWriter::text`. The tests cover block-level stream load and
 * save, whole-document load replacing the body, and a failing reader leaving the document as it
 * was. `DocumentTargets` then addresses parts of the body with "letter:name=FORMAT" strings, where
 * '@' is a named paragraph and the other letters are object pairs. These strings are used for
 * `FindTarget`, for saving only the addressed text and for loading over it, always checking that
 * the block count is kept and no transaction stays open.
 */
#include "wp/io/DocumentIO.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "wp/io/IOErrors.h"
#include "wp/io/LoadSave.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/document/DataContents.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/TextObject.h"

#include "IOTestFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace folion::wp::test {
namespace {

class DocumentIO : public ::testing::Test {
protected:
  // `doc` and `env` are declared before `factory`, so they are already built when the factory
  // receives them.
  DocumentIO() : factory(doc, env) {
    registerTestFormats(env);
    doc.SetReaderFactory(&factory);
  }
  // Members are destroyed in reverse order, so `factory` dies before `doc`; clearing the link here
  // keeps `doc` from holding a pointer to a destroyed factory during its own destruction.
  ~DocumentIO() override { doc.SetReaderFactory(nullptr); }

  static std::string text(const IVoParagraphBlock& b) {
    std::string s;
    // The separator goes in only once `s` holds text, so a single paragraph gives no leading '|'.
    for (TParagraph* p = b.FirstPar(); p; p = p->NextPar()) s += (s.empty() ? "" : "|") + RecordingWriter::text(*p);
    return s;
  }

  TQuilletBasicEnviroment env;
  TVoRTFDataCollectionBase doc;
  TVoIOReaderFactory factory;
};

TEST_F(DocumentIO, BlockContentsLoadAndSaveThroughTheRegistry) {
  TVoRTFDataBlock& body = doc.SelectBody();
  body.AppendNewPar()->InsertQuickly(0, u"old", 0);
  platform::MemoryStream in(std::string("a\nb"));
  // The old "old" paragraph is replaced. The expected "TVoRTFReader|a|b" shows the test reader
  // writing a paragraph with its class name, followed by one paragraph per input line.
  body.Text().LoadFromStream(in, "RTF-nostyles,");
  EXPECT_EQ(text(body), "TVoRTFReader|a|b");
  platform::MemoryStream out;
  body.Text().SaveToStream(out, "RTF");
  EXPECT_NE(out.data().find("par TVoRTFReader\n"), std::string::npos);
  // An unknown writer name yields nullptr rather than an exception.
  EXPECT_EQ(factory.CreateWriter("NOSUCH"), nullptr);
}

TEST_F(DocumentIO, LoadReplacesTheBody) {
  doc.SelectBody().AppendNewPar()->InsertQuickly(0, u"old", 0);
  const int blocks = doc.Count();
  TVoDocumentIO io(doc);
  platform::MemoryStream in(std::string("new"));
  TVoLoadRequest r;
  r.FormatName = "RTF";
  EXPECT_TRUE(LoadFromStream(io, in, r, env));
  ASSERT_NE(doc.Body(), nullptr);
  EXPECT_EQ(text(*doc.Body()), "TVoRTFReader|new");
  // The block count is unchanged, so the load reuses the body instead of adding a block.
  EXPECT_EQ(doc.Count(), blocks);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentIO, FailedLoadLeavesTheDocument) {
  doc.SelectBody().AppendNewPar()->InsertQuickly(0, u"old", 0);
  const int blocks = doc.Count();
  // Writes part of a paragraph and then throws, so the test sees whether half-loaded text reaches
  // the document.
  struct Broken : LineReader {
    using LineReader::LineReader;
    IVoParagraphBlock* Parse(platform::ByteStream& s) override {
      TVoCustomTextReader::Parse(s);
      NewParagraph();
      PrintWideString(u"half");
      throw EVoError("broken input");
    }
  };
  TVoTextReaderClass broken = readerClass("TBroken", {"BROKEN"});
  broken.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> {
    return std::make_unique<Broken>(d, "TBroken");
  };
  // Registered only in this test's `env`, under the format name BROKEN.
  env.RegisterReader(std::span(&broken, 1));
  TVoDocumentIO io(doc);
  platform::MemoryStream in(std::string("x"));
  TVoLoadRequest r;
  r.FormatName = "BROKEN";
  EXPECT_THROW(LoadFromStream(io, in, r, env), EVoError);
  EXPECT_EQ(doc.Count(), blocks);
  // After the throw, the count, the body text and the transaction state all match the state before
  // the load.
  EXPECT_EQ(text(*doc.Body()), "old");
  EXPECT_FALSE(doc.InTransaction());
}


// A body "intro" | "Greeting" named "Hello" holding "old" | "a" [bookmark "mark": "mid"] "z".
class DocumentTargets : public DocumentIO {
protected:
  // Layout of the marked paragraph: 0 'a', 1 opening object, 2–4 "mid", 5 closing object, 6 'z'.
  // This is why `FindTarget` reports 2 and 5 for the bookmark.
  DocumentTargets() {
    TVoRTFDataBlock& body = doc.SelectBody();
    body.AppendNewPar()->InsertQuickly(0, u"intro", 0);
    named = body.AppendNewPar();
    named->InsertQuickly(0, u"old", 0);
    named->SetVoATName(u"Hello");
    TParagraph* p = body.AppendNewPar();
    p->InsertQuickly(0, u"a", 0);
    p->AppendNewObjectPair(TVoTextObjType::voobjBookmark, u"mid", 0);
    p->InsertQuickly(p->CharCount(), u"z", 0);
    // Names every object in the paragraph, which here means both halves of the bookmark pair.
    for (std::int32_t i = 0; i < p->CharCount(); ++i)
      if (TVoTextObj* o = p->GetObjectRef(i)) o->SetName(u"mark");
    marked = p;
    // The raw text writer shows exactly what is saved.
    TVoTextReaderClass one = readerClass("TOneLine", {"ONE"});
    // The ONE reader copies each input byte as an ANSI character into a single new paragraph until
    // `ReadByte` returns a negative value, so loaded text equals the input bytes.
    one.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> {
      struct OneLine : LineReader {
        using LineReader::LineReader;
        IVoParagraphBlock* Parse(platform::ByteStream& s) override {
          IVoParagraphBlock* block = TVoCustomTextReader::Parse(s);
          NewParagraph();
          for (int c = ReadByte(); c >= 0; c = ReadByte()) PrintAnsiChar(static_cast<std::uint8_t>(c));
          return block;
        }
      };
      return std::make_unique<OneLine>(d, "TOneLine");
    };
    env.RegisterReader(std::span(&one, 1));
  }

  // `expected` is what `SaveToStream` must return. Whatever reached the stream is returned, which
  // is "" when nothing was written.
  std::string save(std::string format, bool expected = true) {
    TVoDocumentIO io(doc);
    platform::MemoryStream out;
    TVoSaveRequest r;
    r.FormatName = std::move(format);
    EXPECT_EQ(SaveToStream(io, out, r, env), expected);
    return out.data();
  }
  bool load(std::string format, std::string data) {
    TVoDocumentIO io(doc);
    platform::MemoryStream in(std::move(data));
    TVoLoadRequest r;
    r.FormatName = std::move(format);
    return LoadFromStream(io, in, r, env);
  }

  TParagraph* named = nullptr;
  TParagraph* marked = nullptr;
};

TEST_F(DocumentTargets, FindsNamedParagraphsAndPairsInAnyCase) {
  // A child paragraph is searched before the parent's next sibling.
  TParagraph* inner = doc.Body()->FirstPar()->AppendChild();
  ASSERT_NE(inner, nullptr);
  inner->SetVoATName(u"Inner");
  TVoDocumentIO io(doc);
  TVoIORange r;
  // "INNER" finds the paragraph named "Inner": names compare without regard to case.
  ASSERT_TRUE(io.FindTarget('@', u"INNER", r));
  EXPECT_EQ(r.ParS, inner);
  ASSERT_TRUE(io.FindTarget('@', u"hello", r));
  EXPECT_EQ(r.Block, doc.Body());
  EXPECT_EQ(r.ParS, named);
  EXPECT_EQ(r.ParE, named);
  // For '@' the range covers the whole paragraph; 3 is the length of "old".
  EXPECT_EQ(r.PosE, 3);
  for (char letter : {'B', 'b'}) {
    ASSERT_TRUE(io.FindTarget(letter, u"MARK", r)) << letter;
    EXPECT_EQ(r.ParS, marked);
    EXPECT_EQ(r.ParE, marked);
    EXPECT_EQ(r.PosS, 2);  // after the opening object
    EXPECT_EQ(r.PosE, 5);  // at the closing object
  }
  // Wrong kind of pair, unknown names, no name, unknown letter.
  EXPECT_FALSE(io.FindTarget('H', u"mark", r));
  EXPECT_FALSE(io.FindTarget('B', u"nosuch", r));
  // '@' only looks at paragraph names, so a pair's name does not match it.
  EXPECT_FALSE(io.FindTarget('@', u"mark", r));
  EXPECT_FALSE(io.FindTarget('@', u"", r));
  EXPECT_FALSE(io.FindTarget('X', u"mark", r));
}

TEST_F(DocumentTargets, SavingABookmarkWritesOnlyItsRange) {
  // Only the bookmarked "mid" is written; the text before it and the named paragraph are left out.
  const std::string out = save("B:mark=RTF");
  EXPECT_NE(out.find("chars mid"), std::string::npos) << out;
  EXPECT_EQ(out.find("intro"), std::string::npos) << out;
  EXPECT_EQ(out.find("old"), std::string::npos) << out;
  const std::string par = save("@:Hello=RTF");
  EXPECT_NE(par.find("old"), std::string::npos) << par;
  EXPECT_EQ(par.find("intro"), std::string::npos) << par;
}

// Every pair letter in either case: lower case searches as upper case does (every block, body
// first). A name that is not found, a letter that is no target and a format without writer
// write nothing.
TEST_F(DocumentTargets, SavingTargetsOfEveryKindInEitherCase) {
  const std::pair<char, TVoTextObjType> kinds[] = {
      {'c', TVoTextObjType::voobjCustom},         {'f', TVoTextObjType::voobjMergeField},
      {'h', TVoTextObjType::voobjHyperlink},      {'p', TVoTextObjType::voobjTextProtection},
      {'s', TVoTextObjType::voobjSPANStyle},
  };
  // A new paragraph after "intro" receives one named pair of each kind, with text "t<letter>" and
  // name "N<letter>". Lookups below use "nc" and "NC" alike.
  TParagraph* p = doc.Body()->FirstPar()->AppendParagraphAsNext(true);
  for (const auto& [letter, kind] : kinds) {
    TVoTextObj* open = p->AppendNewObjectPair(kind, u"t" + std::u16string(1, static_cast<char16_t>(letter)), 0);
    open->SetName(u"N" + std::u16string(1, static_cast<char16_t>(letter)));
  }
  // "B:mark" has no "=FORMAT" part and still writes "chars mid". The failing rows are a wrong pair
  // kind, an unknown name, an empty name, an unknown letter and an unknown writer.
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"B:mark=RTF", true, "chars mid"},  {"b:mark=RTF", true, "chars mid"}, {"C:nc=RTF", true, "chars tc"},
      {"c:NC=RTF", true, "chars tc"},     {"F:nf=RTF", true, "chars tf"},    {"f:nf=RTF", true, "chars tf"},
      {"H:nh=RTF", true, "chars th"},     {"h:nh=RTF", true, "chars th"},    {"P:np=RTF", true, "chars tp"},
      {"p:np=RTF", true, "chars tp"},     {"S:ns=RTF", true, "chars ts"},    {"s:ns=RTF", true, "chars ts"},
      {"@:hello=RTF", true, "chars old"}, {"B:mark", true, "chars mid"},     {"H:mark=RTF", false, ""},
      {"B:nosuch=RTF", false, ""},        {"@:=RTF", false, ""},             {"X:mark=RTF", false, ""},
      {"B:mark=NOSUCH", false, ""},
  };
  for (const auto& [format, found, expected] : cases) {
    SCOPED_TRACE(format);
    // Failing cases must return false and write an empty stream.
    const std::string out = save(format, found);
    if (!found) {
      EXPECT_EQ(out, "");
      continue;
    }
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    EXPECT_EQ(out.find("intro"), std::string::npos) << out;
    // Only the addressed text: header, paragraph, its characters, (end,) footer.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), format[0] == '@' ? 5 : 4) << out;
  }
}

TEST_F(DocumentTargets, UnknownTargetsWriteAndLoadNothing) {
  // Saving an unknown pair or paragraph returns false and writes nothing.
  EXPECT_EQ(save("B:nosuch=RTF", false), "");
  EXPECT_EQ(save("@:nosuch=RTF", false), "");
  const int blocks = doc.Count();
  EXPECT_FALSE(load("@:nosuch=ONE", "new"));
  // The failed load leaves the body as it was; `text` shows no objects, so the bookmark reads as
  // "amidz".
  EXPECT_EQ(text(*doc.Body()), "intro|old|amidz");
  EXPECT_EQ(doc.Count(), blocks);
}

TEST_F(DocumentTargets, LoadingReplacesTheAddressedText) {
  const int blocks = doc.Count();
  ASSERT_TRUE(load("@:Hello=ONE", "new"));
  // The paragraph's text is replaced but its name stays, so the same target still works.
  EXPECT_EQ(RecordingWriter::text(*named), "new");
  EXPECT_EQ(named->VoATName(), u"Hello");
  ASSERT_TRUE(load("B:mark=ONE", "XY"));
  EXPECT_EQ(text(*doc.Body()), "intro|new|aXYz");
  // The pair stays around the new text.
  TVoDocumentIO io(doc);
  TVoIORange r;
  ASSERT_TRUE(io.FindTarget('B', u"mark", r));
  EXPECT_EQ(r.PosS, 2);
  // "mid" became "XY", so the closing object moves from 5 to 2 + 2 = 4.
  EXPECT_EQ(r.PosE, 4);
  EXPECT_EQ(doc.Count(), blocks);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentTargets, APairAcrossParagraphsSavesAndLoads) {
  // "a" [mi | d] "z": the pair now spans two paragraphs.
  TParagraph* second = marked->SplitAt(4);
  ASSERT_NE(second, nullptr);
  TVoDocumentIO io(doc);
  TVoIORange r;
  ASSERT_TRUE(io.FindTarget('B', u"mark", r));
  EXPECT_EQ(r.ParS, marked);
  EXPECT_EQ(r.ParE, marked->NextPar());
  const std::string out = save("B:mark=RTF");
  // The saved range starts inside the first paragraph, so "mi" is written and "intro" is not.
  EXPECT_NE(out.find("mi"), std::string::npos) << out;
  EXPECT_EQ(out.find("intro"), std::string::npos) << out;
  const int blocks = doc.Count();
  // The text between the pair is replaced and the two paragraphs become one again.
  ASSERT_TRUE(load("B:mark=ONE", "new"));
  EXPECT_EQ(text(*doc.Body()), "intro|old|anewz");
  EXPECT_EQ(doc.Count(), blocks);
  EXPECT_FALSE(doc.InTransaction());
}

}  // namespace
}  // namespace folion::wp::test
