#pragma once
// Turns the structure records of the drawing (element declarations, content begin/end, list
// groupings) into logical-structure elements on the PDF device. The device's tags nest strictly,
// so the tagger keeps the open chain itself: an element opens together with the ancestors it was
// declared under, a content end is held back until the next record (a paragraph reopened after an
// underline then stays one element), and everything open is closed at the end of each page (a
// unit continued on the next page becomes a second element, joined to the first by the finishing
// pass through opened()). The device has no artifacts: an artifact's drawing goes into an element
// of its own at the top of the tree, which the finishing pass turns into artifact content; what
// was open before is closed around it and reopened after it.

#include "convello/PdfFinisher.h"
#include "platform/graphics/device/ExportRecord.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace folion::platform::gfx {
class CairoDevice;
}

namespace folion::convello {

class StructureTagger {
public:
  void onRecord(platform::gfx::CairoDevice& device, const platform::gfx::ExportRecord& record);
  // Closes every open element (before the page is shown).
  void endPage(platform::gfx::CairoDevice& device);
  // Each element opened so far, in opening order (the order in which the device lists them in its
  // structure tree): elements that continue one another share an id.
  const std::vector<PdfStructureElement>& opened() const noexcept { return FOpened; }

  // The record's tag up to its first byte that is not a letter or digit, when it names a standard
  // structure type; "Span" otherwise.
  static std::string tagName(const std::string& raw);

private:
  struct Declared {
    std::string tag;
    std::int32_t parent = 0;
  };
  struct Open {
    std::int32_t id = 0;
    std::string tag;
  };

  void content(platform::gfx::CairoDevice& device, std::int32_t id, const std::string& tag);
  void grouping(platform::gfx::CairoDevice& device, std::int32_t id, const std::string& tag);
  void closeGrouping(platform::gfx::CairoDevice& device);
  void applyPendingEnd(platform::gfx::CairoDevice& device);
  // Leaves exactly `chain` (outermost first) open, closing and opening what differs.
  void openChain(platform::gfx::CairoDevice& device, const std::vector<Open>& chain);
  std::vector<Open> chainOf(std::int32_t id) const;
  std::int32_t innermostOpen(const char* tag) const noexcept;
  void pop(platform::gfx::CairoDevice& device);
  void beginArtifact(platform::gfx::CairoDevice& device, std::int32_t kind);
  void endArtifact(platform::gfx::CairoDevice& device);
  bool open(platform::gfx::CairoDevice& device, const Open& element, std::int32_t artifact);

  std::map<std::int32_t, Declared> FDeclared;
  std::vector<Open> FOpen;
  bool FPendingEnd = false;
  std::int32_t FGrouping = 0;  // id of the open list grouping, 0 when none
  std::vector<PdfStructureElement> FOpened;
  // An artifact in progress: how deeply artifacts nest, and what was open before it.
  int FArtifactDepth = 0;
  std::vector<Open> FResume;
  bool FResumePendingEnd = false;
  std::int32_t FResumeGrouping = 0;
  bool FBroken = false;  // the device refused a tag: no more structure for this document
};

}  // namespace folion::convello
