/*
 * Emits export records into a device's comment stream: links, bookmarks, embedded images and
 * tagged-structure records. Each record is encoded by encodeExportRecord and passed to the
 * device's comment call. Structure records are written only while _LUMOParRun is positive.
 * BeginTextOf opens one content unit per paragraph or table cell, declares the table, row and cell
 * once per run, and closes the previous unit. Artifacts interrupt the open unit and resume it, and
 * EndPage ends any grouping and the unit. FUnit, FUnitOpen, FUnitId, FUnitTag and FGrouping carry
 * the open unit from call to call, so the calls must arrive in paint order.
 */
#include "wp/render/lines/ExportRecordWriter.h"

#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/text/CodePage.h"

#include <cmath>

namespace folion::wp {

namespace gfx = platform::gfx;

namespace {

// The kind values of structure records are declaration, layout artifact, content, and
// header/footer artifact.
constexpr std::int32_t kDeclaration = 0, kArtifact = 4, kContent = 8, kHeaderFooterArtifact = 12;

// The cell a paragraph lies in (itself for a cell's own text), nullptr outside tables.
TParagraph* cellOf(TParagraph& par) {
  // Walks up through the parents and returns the first paragraph that carries paprIsTable and
  // whose type is neither table nor table row.
  for (TParagraph* p = &par; p; p = p->ParentPar())
    if (p->prop.has(paprIsTable) && p->ParagraphType() != TVoParagraphType::voIsTable &&
        p->ParagraphType() != TVoParagraphType::voIsTableRow)
      return p;
  return nullptr;
}

std::int32_t points(std::int32_t v, std::int32_t dpi) {
  // Converts device pixels to points, rounded. A non-positive dpi counts as 96. Example: 300 px at
  // 600 dpi gives 36.
  return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * 72.0 / (dpi > 0 ? dpi : 96)));
}

}  // namespace

void TVoExportRecordWriter::Write(gfx::Device& dc, const gfx::ExportRecord& record) {
  const std::vector<std::uint8_t> bytes = gfx::encodeExportRecord(record);
  dc.comment(bytes);
}

std::string TVoExportRecordWriter::PayloadText(std::u16string_view text) {
  // One pair of surrounding double quotes is stripped before conversion to the system code page.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
  return platform::utf16ToSystem(text);
}

void TVoExportRecordWriter::Hyperlink(gfx::Device& dc, const gfx::Rect& run, std::u16string_view target,
                                      bool forPdfEngine) const {
  if (target.empty()) return;
  const gfx::Rect dev = dc.logicalToDevice(run);
  gfx::ExportRecord r;
  // A link writes one record with its rectangle in points. For the PDF engine it writes a second
  // record, code 501, with the device rectangle. An empty target writes nothing.
  r.code = 2501;
  r.rect = {points(dev.left, dc.dpiX()), points(dev.top, dc.dpiY()), points(dev.right, dc.dpiX()),
            points(dev.bottom, dc.dpiY())};
  r.payload = PayloadText(target);
  Write(dc, r);
  if (!forPdfEngine) return;
  r.code = 501;
  r.rect = dev;
  Write(dc, r);
}

void TVoExportRecordWriter::Bookmark(gfx::Device& dc, const gfx::Rect& run, std::u16string_view name) const {
  if (name.empty()) return;
  gfx::ExportRecord r;
  // The record code depends on UseBookmarkRecord507. The rectangle stays in device units.
  r.code = UseBookmarkRecord507 ? 507 : 502;
  r.rect = dc.logicalToDevice(run);
  r.payload = PayloadText(name);
  Write(dc, r);
}

void TVoExportRecordWriter::structure(gfx::Device& dc, std::int32_t code, std::int32_t id, std::int32_t parent,
                                      std::int32_t kind, std::string_view tag, std::string_view style) {
  gfx::ExportRecord r;
  r.code = code;
  r.structure = true;
  r.id = id;
  r.parent = parent;
  r.kind = kind;
  r.tag = std::string(tag);
  r.payload = std::string(style);
  Write(dc, r);
}

void TVoExportRecordWriter::closeUnit(gfx::Device& dc) {
  if (!FUnitOpen) return;
  gfx::ExportRecord r;
  r.code = 3015;
  Write(dc, r);
  FUnitOpen = false;
}

void TVoExportRecordWriter::declareTable(gfx::Device& dc, TParagraph& cell) {
  // The set of declared elements is cleared whenever the run number changes, so each element is
  // declared at most once per run.
  if (FDeclaredRun != _LUMOParRun) {
    FDeclared.clear();
    FDeclaredRun = _LUMOParRun;
  }
  TParagraph* row = cell.ParentPar();
  TParagraph* table = row ? row->ParentPar() : nullptr;
  // A cell without both a row and a table above it declares nothing.
  if (!row || !table) return;
  // A row group between table and row is not an element of its own.
  if (table->ParagraphType() == TVoParagraphType::voIsTableRowGroup && table->ParentPar()) table = table->ParentPar();
  TParagraph* tableParent = table->ParentPar();
  const auto declare = [&](TParagraph& p, const TParagraph* parent, std::string_view tag) {
    // insert fails for an element already declared in this run, and that element is then skipped.
    if (!FDeclared.insert(&p).second) return;
    structure(dc, 3013, static_cast<std::int32_t>(p.IDPTR()), parent ? static_cast<std::int32_t>(parent->IDPTR()) : 0,
              kDeclaration, _LUMOOnlyWriteP ? std::string_view("P") : tag, "");
  };
  // In P-only mode only the cell is declared, with no parent.
  if (_LUMOOnlyWriteP) {
    declare(cell, nullptr, "P");
    return;
  }
  declare(*table, tableParent, "Table");
  declare(*row, table, "TR");
  declare(cell, row, "TD");
}

void TVoExportRecordWriter::BeginTextOf(gfx::Device& dc, TParagraph& par, bool hasText) {
  if (_LUMOParRun <= 0) return;
  TParagraph* cell = cellOf(par);
  const TParagraph* unit = cell ? cell : &par;
  // For the same unit as before, only a new paragraph with text in the same cell opens a new P.
  // Its id is IDPTR + 1, so it differs from the cell's id.
  if (unit == FUnit) {
    // A further paragraph of the same cell: its own "P" inside the cell's content.
    if (cell && &par != FUnitPar && hasText) {
      FUnitPar = &par;
      closeUnit(dc);
      structure(dc, 3014, static_cast<std::int32_t>(par.IDPTR()) + 1, 0, kContent, "P", "");
      FUnitOpen = true;
      FUnitId = static_cast<std::int32_t>(par.IDPTR()) + 1;
      FUnitTag = "P";
    }
    return;
  }
  closeUnit(dc);
  FUnit = unit;
  FUnitPar = &par;
  if (cell) declareTable(dc, *cell);
  // A unit without text is still remembered and its table declared, but no content is opened for
  // it.
  if (!hasText) return;
  std::string style;
  std::u16string styleName;
  if (par.FStyle > 0) {
    style = "/StyNo " + std::to_string(par.FStyle) + ";";
    if (IVoParStyles* styles = par.RTFProps().ParStyles()) styleName = styles->GetStyleName(par.FStyle);
  }
  std::string mapped;
  bool grouping = false;
  if (_PDFTag_MapNames && !styleName.empty()) _PDFTag_MapNames(mapped, styleName, grouping);
  // An open grouping is ended when this paragraph does not group, or when it maps to a different
  // name.
  if (!FGrouping.empty() && (!grouping || mapped != FGrouping)) {
    gfx::ExportRecord r;
    r.code = 3019;
    r.payload = FGrouping;
    Write(dc, r);
    FGrouping.clear();
  }
  if (grouping && !mapped.empty() && mapped != FGrouping) {
    structure(dc, 3018, static_cast<std::int32_t>(unit->IDPTR()), 0, kContent, mapped, style);
    FGrouping = mapped;
  }
  std::string tag;
  // Tag precedence: LI inside a grouping, then a non-grouping mapped name, then P in P-only mode,
  // then TD for cells, and P otherwise.
  if (!FGrouping.empty()) tag = "LI";
  else if (!mapped.empty() && !grouping) tag = mapped;
  else if (_LUMOOnlyWriteP) tag = "P";
  else if (cell) tag = "TD";
  else tag = "P";
  FUnitId = static_cast<std::int32_t>(unit->IDPTR());
  FUnitTag = tag;
  structure(dc, 3014, FUnitId, 0, kContent, tag, style);
  FUnitOpen = true;
}

void TVoExportRecordWriter::BeginArtifact(gfx::Device& dc) {
  if (_LUMOParRun <= 0) return;
  // The open unit is ended without clearing FUnitOpen, so EndArtifact can reopen it with the same
  // id and tag.
  if (FUnitOpen) {
    gfx::ExportRecord r;
    r.code = 3015;
    Write(dc, r);
  }
  structure(dc, 3014, 0, 0, kArtifact, "Layout", "");
}

void TVoExportRecordWriter::EndArtifact(gfx::Device& dc) {
  if (_LUMOParRun <= 0) return;
  structure(dc, 3015, 0, 0, kArtifact, "Layout", "");
  if (FUnitOpen) structure(dc, 3014, FUnitId, 0, kContent, FUnitTag, "");
}

void TVoExportRecordWriter::BeginHeaderFooterArtifact(gfx::Device& dc) {
  if (_LUMOParRun <= 0) return;
  // A header or footer artifact closes the unit and forgets it, so the next text opens a new unit.
  closeUnit(dc);
  FUnit = FUnitPar = nullptr;
  structure(dc, 3014, 0, 0, kHeaderFooterArtifact, "Layout", "");
}

void TVoExportRecordWriter::EndHeaderFooterArtifact(gfx::Device& dc) {
  if (_LUMOParRun <= 0) return;
  structure(dc, 3015, 0, 0, kArtifact, "Layout", "");
}

void TVoExportRecordWriter::EndPage(gfx::Device& dc) {
  if (_LUMOParRun <= 0) return;
  if (!FGrouping.empty()) {
    gfx::ExportRecord r;
    r.code = 3019;
    r.payload = FGrouping;
    Write(dc, r);
    FGrouping.clear();
  }
  closeUnit(dc);
  FUnit = FUnitPar = nullptr;
}

void TVoExportRecordWriter::BeginImage(gfx::Device& dc, const gfx::Rect& box, std::string_view mimeType,
                                       std::string_view fileData) {
  FImageTagged = false;
  if (_LUMOParRun > 0 && _PDFTag_MapNames) {
    // Each tagged image takes the next run number as its id, which advances _LUMOParRun.
    FImageId = ++_LUMOParRun;
    std::string tag;
    bool grouping = false;
    _PDFTag_MapNames(tag, u"@@@IMAGE@@@", grouping);
    if (!tag.empty()) {
      structure(dc, 3014, FImageId, 0, kContent, tag, "");
      FImageTagged = true;
    }
  }
  if (fileData.empty()) return;
  gfx::ExportRecord r;
  // Only PNG and JPEG data are embedded. Any other type, or empty data, writes no image record,
  // even when the image tag is already open.
  if (mimeType == "image/png") r.code = 3021;
  else if (mimeType == "image/jpeg") r.code = 3022;
  else return;
  r.rect = dc.logicalToDevice(box);
  r.payload = std::string(fileData);
  Write(dc, r);
}

void TVoExportRecordWriter::EndImage(gfx::Device& dc) {
  // Closes only a tag that BeginImage opened.
  if (!FImageTagged) return;
  structure(dc, 3015, FImageId, 0, kContent, "", "");
  FImageTagged = false;
}

}  // namespace folion::wp
