/*
 * Exercises LoadFromStream and SaveToStream against a FakeIODocument with the test formats
 * registered. Each loaded block's first paragraph names the reader class that was chosen, and each
 * save's output lists the writer hooks that ran. load() adds hooks that capture the reader and its
 * parsed options, then answers the joined paragraph text of the last block placed in the document,
 * or "false". The tests cover choosing a class by format name, by content and by extension, as
 * well as insertion, target prefixes, failures and aborts, followed by the free helpers for load
 * paths, extensions and target prefixes.
 */
#include "wp/io/LoadSave.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "wp/io/IOErrors.h"
#include "wp/model/paragraphs/Paragraph.h"

#include "IOFakes.h"
#include "IOTestFormats.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class LoadSave : public ::testing::Test {
protected:
  LoadSave() { registerTestFormats(env); }

  // Loads and answers the text of the loaded block's paragraphs joined with "|".
  std::string load(std::string data, TVoLoadRequest request) {
    platform::MemoryStream in(std::move(data));
    // BeforeLoad runs once the reader has been made; its abort flag is left alone here.
    request.BeforeLoad = [this](TVoCustomTextReader& r, bool&) { lastReader = &r; };
    // AfterLoad reports the options as SetOptions left them on the reader.
    request.AfterLoad = [this](TVoCustomTextReader& r, IVoParagraphBlock*&) {
      noStyles = r.FOptNoStyles;
      bodyOnly = r.FLoadBodyOnly;
    };
    if (!LoadFromStream(doc, in, request, env)) return "false";
    // A load that returns true has placed its block, so placed.back() is the block just read.
    return text(doc.placed.back());
  }
  static std::string text(IVoParagraphBlock* b) {
    std::string s;
    // Paragraph texts are joined with "|": loading "a\nb" gives "TVoRTFReader|a|b".
    for (TParagraph* p = b->FirstPar(); p; p = p->NextPar()) s += (s.empty() ? "" : "|") + RecordingWriter::text(*p);
    return s;
  }
  TVoLoadRequest format(std::string f) {
    TVoLoadRequest r;
    r.FormatName = std::move(f);
    return r;
  }

  TQuilletBasicEnviroment env;
  FakeIODocument doc;
  TVoCustomTextReader* lastReader = nullptr;
  bool noStyles = false, bodyOnly = false;
};

TEST_F(LoadSave, LoadsThroughTheChosenReaderWithItsOptions) {
  EXPECT_EQ(load("a\nb", format("RTF-nostyles,")), "TVoRTFReader|a|b");
  EXPECT_TRUE(noStyles);
  EXPECT_FALSE(bodyOnly);
  // The document's first status report is code 1 with "Loaded", and a plain load does not ask to
  // insert.
  EXPECT_EQ(doc.status.front(), (std::pair<int, std::u16string>{1, u"Loaded"}));
  EXPECT_FALSE(doc.lastPlacement.InsertText);

  TVoLoadRequest byName;
  byName.FilenameAndPath = u"/docs/x.htm";
  EXPECT_EQ(load("{\\rtf1}", byName), "TVoRTFReader|{\\rtf1}");  // content before extension
}

TEST_F(LoadSave, ByteOrderMarkIsSkipped) {
  // AUTO leaves the choice to the data. The two mark bytes pick the UNICODE class and are not part
  // of the text.
  EXPECT_EQ(load(std::string("\xFF\xFEh\0i\0", 6), format("AUTO")), "TVoUNITextReader|hi");
}

TEST_F(LoadSave, InsertingReadsOnlyTheBody) {
  TVoLoadRequest r = format("RTF");
  // Insertion sets the reader's body-only flag and passes InsertText and SplitPar on in the
  // placement. The "-complete," option turns body-only off again.
  r.InsertText = true;
  r.SplitPar = true;
  EXPECT_EQ(load("x", r), "TVoRTFReader|x");
  EXPECT_TRUE(bodyOnly);
  EXPECT_TRUE(doc.lastPlacement.InsertText);
  EXPECT_TRUE(doc.lastPlacement.SplitPar);
  r.FormatName = "RTF-complete,";
  load("x", r);
  EXPECT_FALSE(bodyOnly);
}

TEST_F(LoadSave, TargetPrefix) {
  TParagraph* named = doc.fake(doc.body).Add(u"old");
  // The range stored under letter '@' and name "par" is where the load goes; the placement then
  // points at it and inserts.
  doc.targets[{'@', u"par"}] = TVoIORange{doc.body, named, named, 0, 3};
  EXPECT_EQ(load("new", format("@:par=RTF")), "TVoRTFReader|new");
  ASSERT_NE(doc.lastPlacement.Target, nullptr);
  EXPECT_TRUE(doc.lastPlacement.InsertText);
  const std::size_t placed = doc.placed.size();
  // An unknown target name fails before anything is placed.
  EXPECT_EQ(load("new", format("@:nothere=RTF")), "false");
  EXPECT_EQ(doc.placed.size(), placed);
}

TEST_F(LoadSave, Failures) {
  TQuilletBasicEnviroment emptyEnv;
  platform::MemoryStream in(std::string("x"));
  try {
    // With no reader classes registered, AUTO finds none, and the load throws instead of returning
    // false.
    LoadFromStream(doc, in, format("AUTO"), emptyEnv);
    FAIL();
  } catch (const EVoIOClassError& e) {
    EXPECT_STREQ(e.what(), "No matching reader class was found for input data!");
  }
  // Without RTF properties, the load throws EVoIOClassError with this message.
  doc.withProps = false;
  try {
    LoadFromStream(doc, in, format("RTF"), env);
    FAIL();
  } catch (const EVoIOClassError& e) {
    EXPECT_STREQ(e.what(), "RTFProps were not initialized!\nIs call to MakeRTFProps missing?");
  }
}

TEST_F(LoadSave, AbortAndReaderErrors) {
  TVoLoadRequest r = format("RTF");
  // Setting abort in BeforeLoad makes the load return false without placing a block.
  r.BeforeLoad = [](TVoCustomTextReader&, bool& abort) { abort = true; };
  platform::MemoryStream in(std::string("x"));
  // Counts the document's entries before both failing loads; the last check compares against this
  // count.
  const std::size_t blocks = doc.entries.size();
  EXPECT_FALSE(LoadFromStream(doc, in, r, env));
  EXPECT_TRUE(doc.placed.empty());

  struct Broken : LineReader {
    using LineReader::LineReader;
    // The base Parse creates the block, so the throw leaves a half-read block behind for
    // LoadFromStream to remove.
    IVoParagraphBlock* Parse(platform::ByteStream& s) override {
      TVoCustomTextReader::Parse(s);
      throw EVoError("broken input");
    }
  };
  TVoTextReaderClass broken = readerClass("TBroken", {"BROKEN"});
  broken.Create = [](IVoIODocument& d) -> std::unique_ptr<TVoCustomTextReader> {
    return std::make_unique<Broken>(d, "TBroken");
  };
  env.RegisterReader(std::span(&broken, 1));
  platform::MemoryStream again(std::string("x"));
  // The reader's exception reaches the caller rather than becoming a false result.
  EXPECT_THROW(LoadFromStream(doc, again, format("BROKEN"), env), EVoError);
  EXPECT_EQ(doc.entries.size(), blocks);  // the half-read block is gone
  EXPECT_TRUE(doc.placed.empty());
}

TEST_F(LoadSave, Saving) {
  TParagraph* p = doc.fake(doc.body).Add(u"before");
  doc.fake(doc.body).Add(u"second");
  // Bookmark 'B' "bm" covers characters 1 to 4 of "before", with the end excluded. The save
  // therefore writes that paragraph's start and the characters "efo", and leaves "second" out.
  doc.targets[{'B', u"bm"}] = TVoIORange{doc.body, p, p, 1, 4};
  auto save = [&](std::string format, std::u16string path = u"") {
    platform::MemoryStream out;
    TVoSaveRequest r;
    r.FormatName = std::move(format);
    r.SavePath = std::move(path);
    const bool ok = SaveToStream(doc, out, r, env);
    return (ok ? "ok:" : "false:") + out.data();
  };
  EXPECT_EQ(save("B:bm=RTF"), "ok:header\npar before\nchars efo\nfooter\n");
  EXPECT_EQ(save("B:nothere=RTF"), "false:");
  EXPECT_EQ(save("NOSUCH"), "false:");
  // Under AUTO, an unknown extension still finds a writer; an empty format name with the same path
  // does not.
  EXPECT_EQ(save("AUTO", u"/out/x.xyz").substr(0, 10), "ok:header\n");  // RTF writes it
  EXPECT_EQ(save("", u"/out/x.xyz"), "false:");
}

TEST(LoadPaths, DirectoriesAndExtensions) {
  const std::pair<std::u16string, std::u16string> dirs[] = {
      {u"/a/b/c.rtf", u"/a/b/"},
      {u"c.rtf", u""},
      {u"C:\\docs\\c.rtf", u"C:\\docs\\"},
      {u"http://h/p/page.php?x=1", u"http://h/p/"},
      {u"https://h/p/index.html", u"https://h/p/"},
      {u"http://h/p/folder", u"http://h/p/folder/"},
      {u"http://h/p/v1.2?q", u"http://h/p/v1.2/"},
      {u"http://h/p/", u"http://h/p/"},
  };
  // The directory part of a path runs up to the last separator, with URL query text dropped. A URL
  // whose last part is "folder" or "v1.2?q" counts as a folder and gets a trailing slash, while
  // "page.php" and "index.html" count as files.
  for (const auto& [path, dir] : dirs) EXPECT_EQ(loadPathOf(path), dir) << platform::utf16ToUtf8(path);
  // Extensions keep their case, URLs map to ".HTM", and the flag turns ".xml" into ".xmltags".
  EXPECT_EQ(extensionForPath(u"/a/b.c/d.Rtf", false), ".Rtf");
  EXPECT_EQ(extensionForPath(u"/a/b.c/noext", false), "");
  EXPECT_EQ(extensionForPath(u"http://x/y.rtf", false), ".HTM");
  EXPECT_EQ(extensionForPath(u"/a/d.xml", true), ".xmltags");
  EXPECT_EQ(extensionForPath(u"/a/d.xml", false), ".xml");
}

TEST(TargetPrefixes, Parsing) {
  // Each case holds the text, whether a prefix was found, the prefix's letter and name, and the
  // remaining format. A prefix is a letter, ':', a name and an optional "=" before the format. "X"
  // is not taken as a letter, while "C:\x" parses as letter C with name "\x".
  const std::tuple<const char*, bool, char, std::u16string, const char*> cases[] = {
      {"B:bm=RTF", true, 'B', u"bm", "RTF"}, {"@:par", true, '@', u"par", ""},
      {"s:span=HTML-x,", true, 's', u"span", "HTML-x,"}, {"RTF", false, 0, u"", "RTF"},
      {"X:a=RTF", false, 0, u"", "X:a=RTF"}, {"C:\\x", true, 'C', u"\\x", ""},
  };
  for (const auto& [text, present, letter, name, rest] : cases) {
    const TVoTargetPrefix t = parseTargetPrefix(text);
    EXPECT_EQ(t.Present, present) << text;
    EXPECT_EQ(t.Letter, letter) << text;
    EXPECT_EQ(t.Name, name) << text;
    EXPECT_EQ(t.Format, rest) << text;
  }
}

}  // namespace
}  // namespace folion::wp::test
