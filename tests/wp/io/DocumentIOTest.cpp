#include "wp/io/DocumentIO.h"

#include "platform/core/Errors.h"
#include "platform/io/ByteStream.h"
#include "wp/io/LoadSave.h"
#include "wp/model/document/DataBlock.h"
#include "wp/model/document/DataCollection.h"
#include "wp/model/document/DataContents.h"
#include "wp/model/paragraphs/Paragraph.h"

#include "IOTestFormats.h"

#include <gtest/gtest.h>

namespace folion::wp::test {
namespace {

class DocumentIO : public ::testing::Test {
protected:
  DocumentIO() : factory(doc, env) {
    registerTestFormats(env);
    doc.SetReaderFactory(&factory);
  }
  ~DocumentIO() override { doc.SetReaderFactory(nullptr); }

  static std::string text(const IVoParagraphBlock& b) {
    std::string s;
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
  body.Text().LoadFromStream(in, "RTF-nostyles,");
  EXPECT_EQ(text(body), "TVoRTFReader|a|b");
  platform::MemoryStream out;
  body.Text().SaveToStream(out, "RTF");
  EXPECT_NE(out.data().find("par TVoRTFReader\n"), std::string::npos);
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
  EXPECT_EQ(doc.Count(), blocks);
  EXPECT_FALSE(doc.InTransaction());
}

TEST_F(DocumentIO, FailedLoadLeavesTheDocument) {
  doc.SelectBody().AppendNewPar()->InsertQuickly(0, u"old", 0);
  const int blocks = doc.Count();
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
  env.RegisterReader(std::span(&broken, 1));
  TVoDocumentIO io(doc);
  platform::MemoryStream in(std::string("x"));
  TVoLoadRequest r;
  r.FormatName = "BROKEN";
  EXPECT_THROW(LoadFromStream(io, in, r, env), EVoError);
  EXPECT_EQ(doc.Count(), blocks);
  EXPECT_EQ(text(*doc.Body()), "old");
  EXPECT_FALSE(doc.InTransaction());
}

}  // namespace
}  // namespace folion::wp::test
