#pragma once
// Reads the export records that drawing output carries as metafile comments (hyperlink areas,
// bookmarks, structure, embedded images) while a metafile plays onto a page, and turns those the
// engine supports into links and named destinations. Other comments pass by untouched.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/emf/MetafileCommentSink.h"

#include <string>

namespace folion::platform::gfx {
class Metafile;
}

namespace folion::convello {

class ConvelloEngine;

class RecordInterpreter final : public platform::gfx::MetafileCommentSink {
public:
  // Records are placed as the metafile's frame is stretched onto `dest` (page device units).
  RecordInterpreter(ConvelloEngine& engine, const platform::gfx::Metafile& metafile, const platform::gfx::Rect& dest);

  void onComment(std::size_t recordIndex, std::span<const std::uint8_t> data) override;

private:
  platform::gfx::Rect toPage(double left, double top, double right, double bottom) const noexcept;

  ConvelloEngine& FEngine;
  platform::gfx::XForm FMap;  // metafile device pixels → page device units
  double FPointsToPixelsX = 1, FPointsToPixelsY = 1;
  std::string FLastPointLink;  // target of a 2501 whose 501 twin is still to come
};

}  // namespace folion::convello
