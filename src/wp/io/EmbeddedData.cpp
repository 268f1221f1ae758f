/*
 * Fills an embedded-data record from a file: all its bytes into FData, its bare name as UTF-16,
 * and the caller's description.
 */
#include "wp/io/EmbeddedData.h"

#include "platform/text/Utf.h"

namespace folion::wp {

void TVoTextReaderWriterEmbeddedData::LoadFromFile(const std::filesystem::path& FileName,
                                                   std::u16string_view Description) {
  FData = platform::MemoryStream(platform::readFile(FileName));
  FFileName = platform::utf8ToUtf16(FileName.filename().string());
  FDescription = std::u16string(Description);
}

}  // namespace folion::wp
