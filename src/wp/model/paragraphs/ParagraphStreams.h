#pragma once
// Loading and saving the text of paragraphs in a file format. The paragraph does not know any
// format: a format registers an IVoParagraphFormat under its names (case-insensitive), and
// TParagraph::LoadFromStream/SaveToStream look it up. Nothing is registered here; the readers
// and writers register themselves at start-up.

#include "wp/model/paragraphs/ParagraphBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace folion::platform {
class ByteStream;
}

namespace folion::wp {

class TParagraph;
class TVoRTFProps;

// Load options (element n is bit n).
enum TVoLoadParOption : std::uint8_t {
  voloadpar_ClearIndents = 0,
  voloadpar_ClearShading = 1,
  voloadpar_UseWritingAttr = 2,
  voloadpar_ClearDefaultCharStyles = 3,
  voloadpar_AsChildrenPar = 4,
  voloadpar_MinOneChild = 5,
  voloadpar_OverwriteDestParProperty = 6,
};
using TVoLoadParOptions = std::uint32_t;
constexpr TVoLoadParOptions loadParOption(TVoLoadParOption o) { return 1u << o; }

class IVoParagraphFormat {
public:
  virtual ~IVoParagraphFormat() = default;
  // Reads the stream into a free-standing chain of paragraphs using props, for the block that
  // will hold them (may be nullptr); nullptr for no paragraphs. Malformed input raises.
  virtual std::unique_ptr<TParagraph> ReadParagraphs(platform::ByteStream& in, TVoRTFProps& props,
                                                     IVoParagraphBlock* block,
                                                     std::u16string_view FilenameAndPath) const = 0;
  // Writes `first` and its following siblings up to (not including) `until`, with children.
  virtual void WriteParagraphs(const TParagraph& first, const TParagraph* until, platform::ByteStream& out) const = 0;
};

// The process-wide list of formats. Safe under threads: lookups hand out shared references, so
// a format replaced meanwhile stays alive for the call that uses it.
class TVoParagraphFormats {
public:
  static void Register(std::string_view name, std::shared_ptr<const IVoParagraphFormat> format);
  static void Unregister(std::string_view name);
  static std::shared_ptr<const IVoParagraphFormat> Find(std::string_view name);
};

}  // namespace folion::wp
