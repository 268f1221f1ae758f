#pragma once
// Plays the records of an enhanced metafile onto a Device. The metafile's own mapping (map mode,
// window, viewport, world transform) is kept here and folded, together with the stretch of the
// picture frame onto the destination rectangle, into the device's world transform; the
// device's own mapping stays as the caller set it. The device state is saved around playback
// and restored afterwards, also when a malformed record stops it with EMetafileError.

#include "platform/core/InputLimits.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/emf/EmfRecordView.h"
#include "platform/graphics/emf/Metafile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace folion::platform::gfx {

class Image;
class MetafileCommentSink;

class EmfPlayer {
public:
  EmfPlayer(const Metafile& metafile, Device& device);

  // Comments other than EMF+ and public ones go to `sink` (may be null) as well as to the device.
  void setCommentSink(MetafileCommentSink* sink) noexcept { FSink = sink; }
  void setForwardCommentsToDevice(bool on) noexcept { FForwardComments = on; }

  // Plays every record, stretching the picture frame onto dest (logical units of the device).
  void play(const Rect& dest);

private:
  struct Mapping {
    MapMode mode = MapMode::text;
    Point windowOrg, viewportOrg;
    Size windowExt{1, 1}, viewportExt{1, 1};
    XForm world;
    // Decorations of the selected font: the device's fonts have none, the player draws them.
    bool underline = false, strikeOut = false;
    bool clockwise = false;  // arc direction, saved with the rest
  };
  // The mask bitmap of a MaskBlt or PlgBlt record and where its pixels start.
  struct MaskRef {
    std::uint32_t offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
    Point origin;
  };
  struct NoObject {};
  struct Font {
    LogicalFont font;
    bool underline = false, strikeOut = false;
  };
  using GdiObject = std::variant<NoObject, Pen, Brush, Font>;

  void playRecord(const EmfRecordView& r);
  void applyTransform();
  XForm pageTransform() const noexcept;
  void setFixedExtents();
  void adjustIsotropic();
  GdiObject& objectSlot(const EmfRecordView& r, std::uint32_t index);
  void selectObject(std::uint32_t index);
  void selectStock(std::uint32_t index);
  void save();
  void restore(std::int32_t relative);
  void polyRecord(const EmfRecordView& r, bool bits16);
  void polyPolyRecord(const EmfRecordView& r, bool bits16);
  void polyDraw(const EmfRecordView& r, bool bits16);
  void textRecord(const EmfRecordView& r, bool wide);
  void smallTextRecord(const EmfRecordView& r);
  void polyTextRecord(const EmfRecordView& r, bool wide);
  // One EMRTEXT block at `at`; fixedLayout: its rectangle is stored even when unused.
  void emrText(const EmfRecordView& r, std::size_t at, bool wide, bool compatible, bool fixedLayout);
  void drawText(Point ref, std::uint32_t options, std::optional<Rect> rect, const std::u16string& text,
                std::vector<std::int32_t> advances, bool compatible);
  std::u16string recordText(const EmfRecordView& r, std::size_t at, std::uint32_t count, bool wide, bool latin1) const;
  void decorate(Point ref, std::u16string_view text, std::span<const std::int32_t> advances);
  void bitmapRecord(const EmfRecordView& r);
  void applyMask(const EmfRecordView& r, const MaskRef& mask, Image& image, const Rect& src);
  void regionFill(const EmfRecordView& r);
  std::optional<ColorRef> brushColor(std::uint32_t ih) const;
  void selectClipRegion(const EmfRecordView& r);
  void gradientFill(const EmfRecordView& r);
  void comment(const EmfRecordView& r);
  void patternBrush(const EmfRecordView& r);
  std::vector<Point> points(const EmfRecordView& r, std::size_t at, std::uint32_t count, bool bits16) const;
  // Region rectangles of a RGNDATA block, in the metafile's device units.
  std::vector<Rect> regionRects(const EmfRecordView& r, std::size_t at, std::uint32_t size) const;

  const Metafile& FMetafile;
  Device& FDevice;
  MetafileCommentSink* FSink = nullptr;
  bool FForwardComments = true;

  Mapping FMapping;
  std::vector<Mapping> FMappingStack;
  std::vector<int> FSaveLevels;  // device levels of the metafile's own saves
  XForm FPlayback;               // metafile device units → destination logical units
  XForm FBaseWorld;              // the device's world transform when playback began
  XForm FBaseToDevice;           // destination logical → device pixels when playback began
  std::optional<ClipRegion> FInitialClip;
  // Pixels decoded from bitmap records: a metafile of many small records that each unpack to a
  // huge bitmap is bounded as a whole, like a package of compressed parts.
  std::optional<UnpackBudget> FUnpacked;
  std::vector<GdiObject> FObjects;
};

}  // namespace folion::platform::gfx
