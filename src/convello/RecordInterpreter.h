#pragma once
// Reads the export records that drawing output carries as comments (hyperlink areas, bookmarks,
// structure, form fields, embedded images), from a metafile playing onto a page or from the page's
// own device, and hands them to the engine: links, named destinations, structure elements, form
// fields. Other comments pass by untouched.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/emf/MetafileCommentSink.h"

#include <optional>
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
  // Records drawn on the page's device: rectangles are page device units already; point-based
  // records are scaled by the page resolution.
  RecordInterpreter(ConvelloEngine& engine, std::int32_t dpiX, std::int32_t dpiY);

  void onComment(std::size_t recordIndex, std::span<const std::uint8_t> data) override;
  // Whether the bytes were an export record (read, whether or not anything came of it).
  // `recordIndex` places the record among the drawing's records when it is known (a metafile).
  bool interpret(std::span<const std::uint8_t> data, std::optional<std::size_t> recordIndex = std::nullopt);

private:
  platform::gfx::Rect toPage(double left, double top, double right, double bottom) const noexcept;

  ConvelloEngine& FEngine;
  platform::gfx::XForm FMap;  // metafile device pixels → page device units
  double FPointsToPixelsX = 1, FPointsToPixelsY = 1;
  std::string FLastPointLink;  // target of a 2501 whose 501 twin is still to come
  // The opening 2001 of an image reuse: its name and record index.
  std::string FReuseName;
  std::optional<std::size_t> FReuseIndex;
};

}  // namespace folion::convello
