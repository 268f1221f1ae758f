#include "wp/dump/DocumentDump.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/TextHeader.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

namespace folion::wp::formats {
namespace {

class DocumentLoadTest : public ::testing::Test {
protected:
  DocumentLoadTest() { registerBuiltinFormats(registry); }

  void load(std::string_view bytes, std::string_view format = "", std::u16string_view name = u"in.rtf") {
    platform::ReadOnlyMemoryStream in(bytes);
    loadDocument(doc, in, format, name, registry);
  }
  std::string text() {
    dump::DumpOptions o;
    o.Props = o.Styles = o.Numbering = o.Document = false;
    o.Runs = o.ParAttrs = false;
    return dump::dumpDocument(doc, o);
  }

  TQuilletBasicEnviroment registry;
  TVoRTFDataCollectionBase doc;
};

TEST_F(DocumentLoadTest, RegisteringTwiceKeepsOneClassPerFormat) {
  const std::size_t n = registry.ReaderCount();
  registerBuiltinFormats(registry);
  EXPECT_EQ(registry.ReaderCount(), n);
}

TEST_F(DocumentLoadTest, InputNoReaderTakesIsRefusedAndChangesNothing) {
  doc.SelectBody().EnsureFirstPar()->SetText(u"kept");
  const std::string before = text();
  EXPECT_THROW(load("no format knows this", "NOSUCHFORMAT", u"x.unknown"), EVoError);
  EXPECT_EQ(text(), before);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentLoadTest, RtfBodyBlocksSectionsAndVariablesReachTheDocument) {
  doc.SelectBody().EnsureFirstPar()->SetText(u"replaced");
  load("{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1000{\\info{\\title T}}{\\header head}Hello\\par World}");
  const std::string t = text();
  EXPECT_NE(t.find("block Body OnAllPages\n  par \"Hello\"\n  par \"World\"\n"), std::string::npos) << t;
  EXPECT_NE(t.find("block Header"), std::string::npos) << t;
  EXPECT_EQ(t.find("replaced"), std::string::npos) << t;
  EXPECT_EQ(doc.Header().PageWidth(), 11906);
  EXPECT_EQ(doc.Header().LeftMargin(), 1000);
  EXPECT_EQ(doc.RTFVariables().GetString(u"Title"), u"T");
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentLoadTest, RtfChosenByContentWhateverTheExtension) {
  load("{\\rtf1 by content}", "", u"file.txt");
  EXPECT_NE(text().find("par \"by content\""), std::string::npos) << text();
}

}  // namespace
}  // namespace folion::wp::formats
