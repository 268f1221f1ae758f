/*
 * Checks the RTF format glue: registering it lets the environment pick the RTF reader by content
 * or by format name, and parsing through the format reader gives the document its body plus
 * separate header and footnote blocks.
 */
#include "wp/rtf/RtfFormat.h"

#include "../io/IOFakes.h"
#include "RtfTestUtil.h"
#include "wp/io/BasicEnviroment.h"
#include "platform/io/ByteStream.h"

#include <gtest/gtest.h>

namespace folion::wp {
namespace {

// The reader is chosen from "{\rtf1" content even with a ".txt" extension, and also from the names
// "DOC" and "rtf-nostyles,".
TEST(RtfFormat, RegistersForNameAndContent) {
  TQuilletBasicEnviroment env;
  registerRtfFormat(env);
  EXPECT_EQ(env.GetReaderClass("{\\rtf1 x}", "AUTO", ".txt").Class->ClassName, "TVoRTFReader");
  EXPECT_EQ(env.GetReaderClass("plain", "DOC", "").Class->ClassName, "TVoRTFReader");
  EXPECT_EQ(env.GetReaderClass("plain", "rtf-nostyles,", "").Class->ClassName, "TVoRTFReader");
}

// Only the body chain is returned; the header and footnote go to the document as blocks, and the
// body keeps a footnote mark before "a".
TEST(RtfFormat, HandsBodyAndBlocksToTheDocument) {
  test::FakeIODocument doc;
  TVoRTFFormatReader reader(&doc);
  reader.SetOptions("-nobookmarks,");
  platform::ReadOnlyMemoryStream in(
      "{\\rtf1{\\header head}{\\footnote x}a{\\*\\bkmkstart b}\\par\\trowd\\cellx100\\row b}");
  IVoParagraphBlock* loaded = reader.Parse(in);
  ASSERT_NE(loaded, nullptr);
  std::string tree;
  rtftest::describeChain(loaded->FirstPar(), tree);
  EXPECT_EQ(tree, "P({fn}a)P(b)");
  EXPECT_EQ(loaded->FirstPar()->Block(), loaded);
  bool header = false, footnote = false;
  for (const auto& b : doc.Blocks()) {
    // A header counts only if its first paragraph points back to the header block itself.
    if (b.Kind == IVoIODocument::voIsHeader) header = b.Block->FirstPar() && b.Block->FirstPar()->Block() == b.Block;
    if (b.Kind == IVoIODocument::voIsFootnote) footnote = b.Name == u"FOOT_1";
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(footnote);
  ASSERT_FALSE(doc.status.empty());
  EXPECT_EQ(doc.status[0].first, 20);
}

}  // namespace
}  // namespace folion::wp
