#pragma once
// How a block's contents reach a file format: the reader/writer framework implements the
// factory; the document asks it for a reader or writer by format name.

#include "platform/io/ByteStream.h"

#include <memory>
#include <string_view>

namespace folion::wp {

class TVoRTFDataBlock;

class IVoBlockReader {
public:
  virtual ~IVoBlockReader() = default;
  // Reads the stream into `target`, a fresh block of the same document. Raises on failure.
  virtual void ReadBlock(platform::ByteStream& source, TVoRTFDataBlock& target, std::string_view options) = 0;
};

class IVoBlockWriter {
public:
  virtual ~IVoBlockWriter() = default;
  virtual void WriteBlock(platform::ByteStream& dest, const TVoRTFDataBlock& source, std::string_view options) = 0;
};

class IVoReaderFactory {
public:
  virtual ~IVoReaderFactory() = default;
  // nullptr when no reader or writer handles the format ("RTF", "QLT", "HTML", …).
  virtual std::unique_ptr<IVoBlockReader> CreateReader(std::string_view format) = 0;
  virtual std::unique_ptr<IVoBlockWriter> CreateWriter(std::string_view format) = 0;
};

}  // namespace folion::wp
