#pragma once
// A block's contents as a stream in a file format (the block's Text), and formatted text kept
// apart from any block to be applied later.

#include "platform/io/ByteStream.h"

#include <functional>
#include <string>
#include <string_view>

namespace folion::wp {

class TVoRTFDataBlock;

class TVoRTFDataContents {
public:
  explicit TVoRTFDataContents(TVoRTFDataBlock& source) : FSource(source) {}
  // Reads into a temporary block first; only a complete read replaces the block's paragraphs
  // (engines get 1030). On failure the block is unchanged and the error passes on.
  void LoadFromStream(platform::ByteStream& Stream, std::string_view LoadFormat);
  // Writes the block alone; "AUTO" uses the format of the last load.
  void SaveToStream(platform::ByteStream& Stream, std::string_view SaveFormat) const;
  const std::string& Format() const noexcept { return FFormat; }

  // "RTF-nostyles," → reader "RTF", options "-nostyles,"; no "-" → the whole text both times.
  static void SplitFormat(std::string_view text, std::string& format, std::string& options);

private:
  TVoRTFDataBlock& FSource;
  std::string FFormat;
};

class TVoRTFBlobContents {
public:
  // Formatted text in FFormat kept as bytes.
  std::string FFormat;
  std::string FData;
  std::function<void(TVoRTFBlobContents&)> FOnApply;

  bool Empty() const noexcept { return FData.empty(); }
  void Clear() { FData.clear(); }
  // Replaces the block's contents with the kept text (the block is unchanged on failure).
  void Apply(TVoRTFDataBlock& target);
  // Keeps the block's contents in FFormat.
  void Update(const TVoRTFDataBlock& source);
  void LoadFromStream(platform::ByteStream& s) { FData = s.readBytes(); }
  void SaveToStream(platform::ByteStream& s) const { s.write(FData); }
  std::string AsString() const { return FData; }
  std::string GetDescription() const;
};

}  // namespace folion::wp
