#pragma once
// Receives the comment records (GdiComment data) of a metafile while it plays, in order, with
// the index of the record that carried them. EMF+ records and public GDI comments are not
// handed on: they belong to the format, not to the producer.

#include <cstddef>
#include <cstdint>
#include <span>

namespace folion::platform::gfx {

class MetafileCommentSink {
public:
  virtual ~MetafileCommentSink() = default;
  virtual void onComment(std::size_t recordIndex, std::span<const std::uint8_t> data) = 0;
};

}  // namespace folion::platform::gfx
