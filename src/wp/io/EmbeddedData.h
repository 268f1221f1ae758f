#pragma once
// Bytes that a reader or writer keeps beside the document: images collected instead of being
// written as files, parts of a package referred to by content id.

#include "platform/io/ByteStream.h"

#include <filesystem>
#include <memory>
#include <string>

namespace folion::wp {

class TVoTextReaderWriterEmbeddedData {
public:
  platform::MemoryStream FData;
  platform::ByteStream* FDataRef = nullptr;  // observed, owned elsewhere
  std::u16string FCid;
  std::u16string FFileName;
  std::u16string FDescription;
  std::u16string FLocation;

  // Reads the file into FData and keeps its bare name; raises EFileError naming the file.
  void LoadFromFile(const std::filesystem::path& FileName, std::u16string_view Description);
};

}  // namespace folion::wp
