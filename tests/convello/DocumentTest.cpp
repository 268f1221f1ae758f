// The document commands: loading by name and from bytes, rendering into the open PDF, and what
// each command does with missing or broken input.

#include "EngineTestSupport.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"

#include <algorithm>

namespace folion::convello::test {
namespace {

using pdf::TPDFInterface;
using platform::utf8ToUtf16;

class DocumentTest : public EngineTest {
protected:
  std::vector<int> messageNumbers() const {
    std::vector<int> n;
    for (auto& [number, text] : messages) n.push_back(number);
    return n;
  }
  bool hasError(std::u16string_view part) const {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.second.find(part) != std::u16string::npos; });
  }
  static std::intptr_t loadBytes(TPDFInterface& pdf, std::string bytes) {
    return pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
};

TEST_F(DocumentTest, CommandsWithoutUsableInputReportAndChangeNothing) {
  TPDFInterface pdf;
  start(pdf);
  EXPECT_NE(pdf.ExecIntCommand(LUMO_CMD_HASDOCENGINE, 1), 0);
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_CLEARDOCUMENT, 0), 1);
  EXPECT_TRUE(errors.empty());

  // Nothing loaded, nothing open.
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no document is loaded"));
  errors.clear();

  EXPECT_EQ(pdf.ExecStrCommand(LUMO_CMD_LOADFILE, utf8ToUtf16(path("missing.rtf"))), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].second.find(u"missing.rtf"), std::u16string::npos);
  errors.clear();

  // Bytes no reader takes: an error, and no document is left to render.
  EXPECT_EQ(loadBytes(pdf, "\x01\x02\x03 not a document"), 0);
  EXPECT_TRUE(hasError(u"cannot load the document of 18 bytes"));
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no document is loaded"));
  errors.clear();

  // An empty buffer is an empty document; rendering it needs an open PDF.
  EXPECT_EQ(pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, nullptr, 0), 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(messages.back(), (std::pair<int, std::u16string>{LUMO_MSG_RTFLOAD, u"empty document"}));
  EXPECT_EQ(pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0), 0);
  EXPECT_TRUE(hasError(u"no PDF is open"));
  for (int id : {1301, 1302, 1303, 1304, 1305, 1306, 1307, 4711}) EXPECT_EQ(pdf.ExecIntCommand(id, 0), 0) << id;
}

TEST_F(DocumentTest, FileNameArrivesInBothLibraryVariants) {
  platform::writeFileAtomic(path("in.rtf"), "{\\rtf1\\ansi Hello}");
  for (const char* library : {unicodeLibrary(), eightBitLibrary()}) {
    TPDFInterface pdf;
    start(pdf, library);
    messages.clear();
    EXPECT_EQ(pdf.ExecStrCommand(LUMO_CMD_LOADFILE, utf8ToUtf16(path("in.rtf"))), 1) << library;
    EXPECT_TRUE(errors.empty()) << library;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (std::pair<int, std::u16string>{LUMO_MSG_RTFLOAD, utf8ToUtf16(path("in.rtf"))}));
  }
}

}  // namespace
}  // namespace folion::convello::test
