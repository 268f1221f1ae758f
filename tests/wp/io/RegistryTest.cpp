#include "wp/io/BasicEnviroment.h"

#include "IOTestFormats.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class Registry : public ::testing::Test {
protected:
  Registry() { registerTestFormats(env); }
  std::string reader(std::string_view data, std::string_view format, std::string_view ext, std::size_t* skip = nullptr) {
    const TVoReaderChoice c = env.GetReaderClass(data, format, ext);
    if (skip) *skip = c.SkipBytes;
    return c.Class ? c.Class->ClassName : "none";
  }
  std::string writer(std::string_view format, std::string_view ext) {
    auto c = env.GetWriterClass(format, ext);
    return c ? c->ClassName : "none";
  }
  TQuilletBasicEnviroment env;
};

struct ReaderCase {
  const char* data;
  const char* format;
  const char* ext;
  const char* expected;
};

TEST_F(Registry, ChoosesReaderByNameContentAndExtension) {
  const ReaderCase cases[] = {
      {"{\\rtf1 x}", "RTF", "", "TVoRTFReader"},
      {"plain", "RTF-nostyles,", "", "TVoRTFReader"},
      {"plain", ".rtf", "", "TVoRTFReader"},
      {"plain", "tvortfreader", "", "TVoRTFReader"},  // the class name is a format name too
      {"<html><body>", "AUTO", "x.rtf", "TVoHTMLReader"},  // content before extension
      {"<html><body>", "AUTO", ".rtf", "TVoHTMLReader"},
      {"{\\rtf1 x}", "AUTO", ".htm", "TVoRTFReader"},
      {"nothing here", "AUTO", ".xyz", "TVoTextReader"},
      {"nothing here", "", "", "TVoTextReader"},
      {"<p>x</p>", "AUTO", ".xml", "none"},        // no reader accepts "XML"
      {"{\\rtf1 x}", "AUTO", ".xmltags", "TVoTextReader"},  // no sniffing for tag files
      {"<!Quillet_Format v=1/>", "", "", "TQUILLETReader"},
      {"plain", "", ".docx", "TVoDOCXReader"},      // an extension offered as a format name
      {"plain", "", ".doc", "TVoRTFReader"},
      {"plain", "NOSUCH", ".htm", "TVoHTMLReader"},  // a name nobody takes falls through
  };
  for (const ReaderCase& c : cases)
    EXPECT_EQ(reader(c.data, c.format, c.ext), c.expected) << c.data << " / " << c.format << " / " << c.ext;
}

TEST_F(Registry, ByteOrderMarkChoosesUnicodeOnlyForAutoAndTxt) {
  const std::string bom = "\xFF\xFEh\0i\0";
  std::size_t skip = 99;
  EXPECT_EQ(reader(bom, "AUTO", "", &skip), "TVoUNITextReader");
  EXPECT_EQ(skip, 2u);
  EXPECT_EQ(reader(bom, "TXT", "", &skip), "TVoUNITextReader");
  EXPECT_EQ(reader(bom, "RTF", "", &skip), "TVoRTFReader");
  EXPECT_EQ(skip, 0u);
}

TEST_F(Registry, HtmlHeuristic) {
  const std::pair<const char*, bool> cases[] = {
      {"<p>", true},
      {"</b>", true},
      {"<h1>", false},  // a digit is not part of a qualifying tag
      {"<!DOCTYPE html>", false},
      {"<!DOCTYPE html><h1>x</h1><p>y", true},  // a later qualifying tag still counts
      {"<h1>x</b>", true},
      {"<a <b>", false},  // "<" while a candidate is open
      {"x > <p>", false},  // ">" with no open candidate
      {"<abcdefghijklmnopqrstuvwxyz>", false},  // 20 bytes or more
      {"{\\rtf <p>", false},
      {"%PDF- <p>", false},
      {"<p><!Quillet_Format", false},
      {"no tags at all", false},
  };
  for (const auto& [data, expected] : cases) EXPECT_EQ(htmlContentTest(data), expected) << data;
}

TEST_F(Registry, NonHtmlReaderWinsOverHtml) {
  // Registered first, the HTML reader accepts; a later reader that accepts still wins.
  TQuilletBasicEnviroment e;
  const TVoTextReaderClass readers[] = {
      readerClass("TVoHTMLReader", {"HTML"}, htmlContentTest),
      readerClass("TAnyReader", {"ANY"}, [](std::string_view) { return true; }),
  };
  e.RegisterReader(readers);
  EXPECT_EQ(e.GetReaderClass("<p>", "AUTO", "").Class->ClassName, "TAnyReader");
}

TEST_F(Registry, ChoosesWriter) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"AUTO", ".xyz", "TVoRTFWriter"}, {"", ".xyz", "none"},        {"HTM", "", "TVoHTMLWriter"},
      {"", ".htm", "TVoHTMLWriter"},    {"", "", "TVoRTFWriter"},     {".txt", "", "TVoTextWriter"},
      {"UNI-utf8", "", "TVoUNITextWriter"}, {"XHTML", ".rtf", "TVoHTMLWriter"}, {"NOSUCH", "", "none"},
  };
  for (const auto& [format, ext, expected] : cases) EXPECT_EQ(writer(format, ext), expected) << format << ext;
}

TEST_F(Registry, RegistrationOrderDecidesTiesAndUnregisterRemoves) {
  TQuilletBasicEnviroment e;
  const TVoTextReaderClass first[] = {readerClass("TA", {"X"}), readerClass("TB", {"X"})};
  e.RegisterReader(first);
  EXPECT_EQ(e.GetReaderClass("", "X", "").Class->ClassName, "TA");
  auto chosen = e.GetReaderClass("", "X", "").Class;
  const std::string gone[] = {"TA", "TNotThere"};
  e.UnRegisterReader(gone);
  EXPECT_EQ(e.ReaderCount(), 1u);
  EXPECT_EQ(e.GetReaderClass("", "X", "").Class->ClassName, "TB");
  EXPECT_EQ(chosen->ClassName, "TA");  // a class already chosen stays usable
  // Registering a class again replaces it in place instead of listing it twice.
  const TVoTextReaderClass again[] = {readerClass("TB", {"Y"})};
  e.RegisterReader(again);
  EXPECT_EQ(e.ReaderCount(), 1u);
  EXPECT_EQ(e.GetReaderClass("", "Y", "").Class->ClassName, "TB");
}

TEST(FormatText, NameAndOptions) {
  EXPECT_EQ(formatNameOf(".RTF-nostyles,-noimages"), "RTF");
  EXPECT_EQ(formatOptionsOf("RTF-nostyles,-noimages"), "-nostyles,-noimages");
  EXPECT_EQ(formatOptionsOf("RTF"), "");
}

}  // namespace
}  // namespace folion::wp::test
