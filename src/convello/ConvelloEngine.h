#pragma once
// One engine instance: the settings of its init record and properties, the document being
// written (a cairo PDF device, pages, watermarks, images, links), and the callbacks of its host.
// Used by one thread at a time; callbacks run on that thread. Coordinates of the drawing calls
// are device units of the page at the PDF resolution.

#include "convello/DocumentSlot.h"
#include "convello/FormFields.h"
#include "convello/LibraryText.h"
#include "convello/PdfFinisher.h"
#include "convello/RecordInterpreter.h"
#include "convello/StructureTagger.h"
#include "pdfengine/LumoContract.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/TeeDevice.h"
#include "platform/graphics/emf/EmfRecorder.h"
#include "platform/graphics/emf/Metafile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace folion::convello {

class ConvelloEngine {
public:
  ConvelloEngine(LumoHandle handle, const TPDFInitRecord& record, bool unicode);
  ~ConvelloEngine();
  ConvelloEngine(const ConvelloEngine&) = delete;
  ConvelloEngine& operator=(const ConvelloEngine&) = delete;

  const LibraryText& text() const noexcept { return FText; }

  // --- Properties and commands
  bool setIProp(std::int32_t id, std::int32_t value);
  bool setSProp(std::int32_t id, const std::u16string& value);
  std::intptr_t execCommand(std::int32_t id, std::intptr_t value, void* buf, std::int32_t len);
  void setResult(std::int32_t type, const void* buffer, std::int32_t size);

  // --- Document and pages
  bool beginDoc(const std::u16string& fileName, std::int32_t useStream);
  void endDoc();
  // Finalize: writes what an open document has, without messages.
  void abandon() noexcept;
  void startPage(std::int32_t width, std::int32_t height, std::int32_t rotation);
  void startPage();
  void endPage();
  LumoDC dc() const noexcept;

  // --- Watermarks
  void startWatermark(const std::u16string& name, std::int32_t width, std::int32_t height);
  void endWatermark();
  void drawWatermark(const std::u16string& name, std::int32_t rotation);

  // --- Drawing
  void drawMetafile(LumoMetafile meta, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t xRes, std::int32_t yRes);
  std::int32_t drawDib(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* info,
                       const void* bits);
  std::int32_t drawBmp(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, LumoBitmap bitmap);
  std::int32_t drawJpeg(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const void* buf,
                        std::int32_t len);
  std::int32_t drawBitmapFile(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                              const std::u16string& fileName);
  void drawBitmapClone(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t id);
  void textOut(std::int32_t x, std::int32_t y, const std::u16string& text);
  // UTF-16 units of `text` printed (all of them when it fitted).
  std::size_t textRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::u16string& text,
                       std::int32_t alignment);
  void moveTo(std::int32_t x, std::int32_t y);
  void lineTo(std::int32_t x, std::int32_t y);
  void rectangle(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void hyperlink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::u16string& name);
  void bookmark(std::int32_t x, std::int32_t y, const std::u16string& name);
  void outline(std::int32_t level, std::int32_t x, std::int32_t y, const std::u16string& name,
               const std::u16string& caption);
  void setTextAttr(const std::u16string& font, std::int32_t size, std::int32_t charset, bool bold, bool italic,
                   bool underline, std::uint32_t color);
  void setPenAttr(std::int32_t style, std::int32_t width, std::uint32_t color);
  void setBrushAttr(std::int32_t style, std::uint32_t color);

  // --- Used by the record interpreter (page device units)
  void addLink(const platform::gfx::Rect& box, const std::string& target);
  void addDestination(const std::string& name, platform::gfx::Point at);
  // Structure records: tags on the page when tagging is on (integer property 41 non-zero).
  void structureRecord(const platform::gfx::ExportRecord& record);
  // Form-field records; `box` in page device units.
  void formRecord(const platform::gfx::ExportRecord& record, const platform::gfx::Rect& box);
  // Numbered JPEG definitions of the document, and their drawing into a box of the page.
  void defineImage(std::int32_t number, const std::string& jpeg);
  void drawImageDefinition(std::int32_t number, const platform::gfx::Rect& box);

  void message(std::int32_t number, std::u16string_view text);
  void error(std::int32_t number, std::u16string_view text);
  // Message 0 with `text`, once per engine for each `key`: what this engine cannot honour.
  void noteOnce(const std::string& key, std::u16string_view text);

private:
  struct Page {
    platform::gfx::Size size;  // device units
    std::int32_t rotation = 0;
  };
  struct KeptImage {
    std::optional<platform::gfx::Image> image;
    std::shared_ptr<platform::gfx::Metafile> metafile;
  };

  platform::gfx::Device* target() noexcept;
  bool needPage(const char* what);
  bool ensurePageFor(platform::gfx::Size natural, const char* what);
  void closePageIfAuto();
  platform::gfx::Size defaultPageSize() const noexcept;
  std::u16string mergeFields(const std::u16string& text);
  void noteFont();
  void selectTextState(platform::gfx::Device& d);
  std::int32_t keepImage(KeptImage image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void drawKept(const KeptImage& image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  void playMetafile(const platform::gfx::Metafile& metafile, const platform::gfx::Rect& dest);
  void deliver(const std::string& pdf);
  PdfFinishOptions finishOptions() const;
  std::string finishDocument();
  void resetDocument() noexcept;
  // Document commands: load by name or from bytes, render into the open PDF.
  bool loadDocumentFile(const void* buf, std::int32_t len);
  bool loadDocumentBytes(const void* buf, std::int32_t len);
  bool renderDocument();
  bool tagging() const;
  void beginPageDevice(platform::gfx::Size size);
  void endPageDevice();
  void writeDebugRecording(const platform::gfx::Metafile& recording);
  double pointsX(double units) const noexcept;
  double pointsY(double units) const noexcept;

  LumoHandle FHandle;
  LibraryText FText;
  TPDFInitRecord FRecord;  // copy; the callbacks and settings of the host
  std::map<std::int32_t, std::int32_t> FIProps;
  std::map<std::int32_t, std::u16string> FSProps;
  std::set<std::string> FNoted;
  std::intptr_t FEventSink = 0;
  DocumentSlot FDocument;

  // Document
  bool FInDoc = false;
  std::int32_t FUseStream = 0;
  std::string FFileName;  // UTF-8 path
  std::unique_ptr<platform::gfx::CairoDevice> FDevice;
  std::vector<Page> FPages;
  bool FPageOpen = false;
  bool FAutoPage = false;  // opened by a drawing call, closed after it
  std::vector<PdfLink> FLinks;
  std::vector<PdfDestination> FDestinations;
  std::vector<PdfOutlineItem> FOutlines;
  std::vector<KeptImage> FImages;
  std::map<std::int32_t, std::string> FImageDefinitions;  // number → JPEG bytes
  std::uint64_t FImageDefinitionBytes = 0;
  // Each watermark drawn once as a one-page PDF, which the finishing pass places by reference on
  // each page that draws it.
  std::map<std::u16string, std::string> FWatermarks;
  std::map<std::u16string, std::vector<PdfWatermark::Use>> FWatermarkUses;
  std::unique_ptr<platform::gfx::EmfRecorder> FWatermark;
  std::u16string FWatermarkName;
  std::string FKept;  // the last UseStream-2 document

  // Page device: records drawn on it reach the interpreter; with a debug folder the host draws
  // through a tee that also records the page into a metafile.
  std::unique_ptr<RecordInterpreter> FPageRecords;
  std::unique_ptr<platform::gfx::EmfRecorder> FDebugRecorder;
  std::unique_ptr<platform::gfx::TeeDevice> FDebugTee;
  mutable bool FPageDrawn = false;  // something may be on the page (API drawing or the host's DC)
  StructureTagger FStructure;
  bool FStructureWritten = false;
  FormFieldCollector FForms;

  // Drawing state
  platform::gfx::LogicalFont FFont;
  std::u16string FFontName = u"Arial";
  std::int32_t FFontSize = 10;
  bool FUnderline = false;
  std::uint32_t FTextColor = 0;
  std::set<std::u16string> FFontsUsed;
  platform::gfx::Pen FPen;
  platform::gfx::Brush FBrush;
  platform::gfx::Point FPosition;

  // Get-text answer
  bool FInGetText = false;
  std::optional<std::u16string> FAnswer;
};

}  // namespace folion::convello
