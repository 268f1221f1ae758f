#pragma once
// The records for the PDF engine that the line painter writes into drawing output: hyperlink
// areas, bookmarks, the structure of tagged text and layout artifacts around decorations, and
// the notes of embedded image files. One writer lives as long as one export run (its element
// declarations count per run) and is told where each page ends.

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace folion::platform::gfx {
class Device;
struct ExportRecord;
}  // namespace folion::platform::gfx

namespace folion::wp {

class TParagraph;

class TVoExportRecordWriter {
public:
  // Structure records are written only while this is above 0; every image takes the next value
  // as its element id (_LUMOParRun).
  std::int32_t _LUMOParRun = 0;
  // Every paragraph and cell as "P", without table structure (_LUMOOnlyWriteP).
  bool _LUMOOnlyWriteP = false;
  // Record 507 instead of 502 for bookmarks.
  bool UseBookmarkRecord507 = false;
  // _PDFTag_MapNames: maps a style's base style name (or "@@@IMAGE@@@") to a tag; `Mapped`
  // tells that the tag opens a grouping.
  std::function<void(std::string& Tag, std::u16string_view StyleName, bool& Mapped)> _PDFTag_MapNames;

  // 2501 (the run in points) and, for the PDF engine, 501 (device units). `run` is logical.
  void Hyperlink(platform::gfx::Device& dc, const platform::gfx::Rect& run, std::u16string_view target,
                 bool forPdfEngine) const;
  // 502 (or 507) at the run, in device units.
  void Bookmark(platform::gfx::Device& dc, const platform::gfx::Rect& run, std::u16string_view name) const;

  // Structure: the painted text moves to `par` (a paragraph, or a paragraph in a table cell).
  void BeginTextOf(platform::gfx::Device& dc, TParagraph& par, bool hasText);
  // A decoration (underline, strike-out, spelling mark) as a layout artifact; the open content
  // is reopened afterwards.
  void BeginArtifact(platform::gfx::Device& dc);
  void EndArtifact(platform::gfx::Device& dc);
  // Lines of a header or footer frame.
  void BeginHeaderFooterArtifact(platform::gfx::Device& dc);
  void EndHeaderFooterArtifact(platform::gfx::Device& dc);
  // Closes the open grouping and unit at the end of a page.
  void EndPage(platform::gfx::Device& dc);
  // An image element: 3014/3015 around it when the image tag is mapped; 3021/3022 with its file.
  void BeginImage(platform::gfx::Device& dc, const platform::gfx::Rect& box, std::string_view mimeType,
                  std::string_view fileData);
  void EndImage(platform::gfx::Device& dc);

  static void Write(platform::gfx::Device& dc, const platform::gfx::ExportRecord& record);
  // 8-bit payload of a text: the system code page, one pair of enclosing quotes removed.
  static std::string PayloadText(std::u16string_view text);

private:
  void declareTable(platform::gfx::Device& dc, TParagraph& cell);
  void closeUnit(platform::gfx::Device& dc);
  void structure(platform::gfx::Device& dc, std::int32_t code, std::int32_t id, std::int32_t parent,
                 std::int32_t kind, std::string_view tag, std::string_view style);

  const TParagraph* FUnit = nullptr;     // the open structure unit (paragraph or cell)
  const TParagraph* FUnitPar = nullptr;  // the paragraph whose text was painted last
  bool FUnitOpen = false;
  std::int32_t FUnitId = 0;
  std::string FUnitTag;
  std::string FGrouping;  // the open grouping tag ("" = none)
  // Table, row and cell elements declared in this run (3013 once per run, not per page).
  std::unordered_set<const TParagraph*> FDeclared;
  std::int32_t FDeclaredRun = 0;
  std::int32_t FImageId = 0;
  bool FImageTagged = false;
};

}  // namespace folion::wp
