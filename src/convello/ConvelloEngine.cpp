#include "convello/ConvelloEngine.h"

#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/graphics/images/ImageDecoder.h"
#include "platform/io/ByteStream.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace folion::convello {

using namespace platform::gfx;

namespace {

std::string fieldText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

// Whether `path` can be written without creating it now (a folder that exists and takes files).
bool canCreate(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(dir, ec)) return false;
  if (std::filesystem::exists(path, ec)) return !std::filesystem::is_directory(path, ec) && ::access(path.c_str(), W_OK) == 0;
  return ::access(dir.c_str(), W_OK) == 0;
}

constexpr std::size_t kStreamChunk = 65536;

}  // namespace

ConvelloEngine::ConvelloEngine(LumoHandle handle, const TPDFInitRecord& record, bool unicode)
    : FHandle(handle), FText(unicode), FRecord(record) {
  // Host strings end inside their fields whatever the host wrote.
  FRecord.INPUT_PDFFile[sizeof FRecord.INPUT_PDFFile - 1] = '\0';
  FRecord.PDF_MailMergeStart[sizeof FRecord.PDF_MailMergeStart - 1] = '\0';
  FRecord.SECURITY_UserPassword[sizeof FRecord.SECURITY_UserPassword - 1] = '\0';
  FRecord.SECURITY_OwnerPassword[sizeof FRecord.SECURITY_OwnerPassword - 1] = '\0';
  for (char* f : {FRecord.INFO_Date, FRecord.INFO_ModDate, FRecord.INFO_Author, FRecord.INFO_Producer, FRecord.INFO_Title,
                  FRecord.INFO_Subject, FRecord.INFO_Keywords}) {
    f[255] = '\0';
  }
  FFont.faceName = "Arial";
}

ConvelloEngine::~ConvelloEngine() { abandon(); }

// ---- Callbacks -----------------------------------------------------------------------------------

void ConvelloEngine::message(std::int32_t number, std::u16string_view text) {
  if (FRecord.Message == nullptr) return;
  const std::string wire = FText.encode(text);
  FRecord.Message(FHandle, number, wire.data());
}

void ConvelloEngine::error(std::int32_t number, std::u16string_view text) {
  if (FRecord.Error == nullptr) return;
  const std::string wire = FText.encode(text);
  FRecord.Error(FHandle, number, wire.data());
}

void ConvelloEngine::noteOnce(const std::string& key, std::u16string_view text) {
  if (FNoted.insert(key).second) message(0, text);
}

// ---- Properties and commands ---------------------------------------------------------------------

bool ConvelloEngine::setIProp(std::int32_t id, std::int32_t value) {
  FIProps[id] = value;
  if (id == LUMO_IPROP_PDFAMODE && value != 0) {
    noteOnce("pdfa", u"PDF/A mode is not supported: the document is written as plain PDF");
  }
  return true;
}

bool ConvelloEngine::setSProp(std::int32_t id, const std::u16string& value) {
  FSProps[id] = value;
  return true;
}

void ConvelloEngine::setResult(std::int32_t type, const void* buffer, std::int32_t size) {
  if (!FInGetText) return;  // only the get-text callback in progress may answer
  if (type != LUMO_RESULT_TEXT8) return;
  if (buffer == nullptr || size == 0) {
    FAnswer = std::u16string();
  } else if (size < 0) {
    FAnswer = platform::systemToUtf16(static_cast<const char*>(buffer));
  } else {
    FAnswer = platform::systemToUtf16(std::string_view(static_cast<const char*>(buffer), static_cast<std::size_t>(size)));
  }
}

std::intptr_t ConvelloEngine::execCommand(std::int32_t id, std::intptr_t value, void* buf, std::int32_t len) {
  switch (id) {
    case LUMO_CMD_EVENTSINK:
      FEventSink = value;  // nothing is raised through it: there are no automation objects here
      return 1;
    case LUMO_CMD_RESULTSIZE:
      return static_cast<std::intptr_t>(FKept.size());
    case LUMO_CMD_RESULTADDRESS:
      return FKept.empty() ? 0 : reinterpret_cast<std::intptr_t>(FKept.data());
    case LUMO_CMD_RESULTRELEASE:
      FKept.clear();
      FKept.shrink_to_fit();
      return 1;
    case LUMO_CMD_EMBEDDATA: {
      const auto* rec = reinterpret_cast<const TEmDataRec*>(value);
      if (rec == nullptr) return 0;
      if (rec->DataPtr != nullptr && rec->DataLen > 0) {
        const std::string_view bytes(static_cast<const char*>(rec->DataPtr), static_cast<std::size_t>(rec->DataLen));
        if (sniffImageFormat(bytes) != ImageFormat::unknown) {
          try {
            KeptImage k;
            k.image = decodeImage(bytes, folion::InputLimits::defaults(), "embedded data");
            keepImage(std::move(k), rec->X, rec->Y, rec->W, rec->H);
            return 1;
          } catch (const EVoError& e) {
            error(2, platform::utf8ToUtf16(e.what()));
            return 1;
          }
        }
      }
      message(0, platform::utf8ToUtf16("embedded data of " + std::to_string(std::max(0, rec->DataLen)) +
                                       " bytes recorded, not drawn"));
      return 1;
    }
    case LUMO_CMD_CLEARDOCUMENT:
      FDocument.clear();
      return 1;
    case LUMO_CMD_HASDOCENGINE:
      return value == 1 ? 1 : 0;
    case LUMO_CMD_LOADFILE:
      return loadDocumentFile(buf, len) ? 1 : 0;
    case LUMO_CMD_LOADBYTES:
      return loadDocumentBytes(buf, len) ? 1 : 0;
    case LUMO_CMD_RENDERDOCUMENT:
      return renderDocument() ? 1 : 0;
    default:  // automation objects, editors, unknown
      return 0;
  }
}

// ---- Document ------------------------------------------------------------------------------------

bool ConvelloEngine::beginDoc(const std::u16string& fileName, std::int32_t useStream) {
  if (FInDoc) endDoc();
  message(LUMO_MSG_BEFOREBEGINDOC, fileName);
  if (useStream < LUMO_USESTREAM_FILE || useStream > LUMO_USESTREAM_MEMORY) {
    error(1, u"unknown output mode " + platform::asciiToUtf16(std::to_string(useStream)));
    return false;
  }
  const std::string path = platform::utf16ToUtf8(fileName);
  if (useStream == LUMO_USESTREAM_FILE && (path.empty() || !canCreate(path))) {
    error(1, u"cannot create the PDF file " + fileName);
    return false;
  }
  resetDocument();
  FInDoc = true;
  FUseStream = useStream;
  FFileName = path;
  if (useStream == LUMO_USESTREAM_CALLBACKS && FRecord.StreamOpen != nullptr) {
    const std::string name8 = platform::utf16ToSystem(fileName);
    FRecord.StreamOpen(FHandle, 0, name8.c_str());
  }
  if (FRecord.INPUT_Mode != 0) {
    message(LUMO_MSG_INPUTPDFFILE, platform::systemToUtf16(FRecord.INPUT_PDFFile));
  }
  if (FRecord.PDF_ThumbNails != 0) noteOnce("thumbs", u"thumbnails are not written: viewers build their own");
  message(LUMO_MSG_AFTERBEGINDOC, fileName);
  return true;
}

void ConvelloEngine::resetDocument() noexcept {
  // The tee draws into the page device and the recorder: it goes before them.
  FDebugTee.reset();
  FDebugRecorder.reset();
  FPageRecords.reset();
  FDevice.reset();
  FPages.clear();
  FPageOpen = false;
  FAutoPage = false;
  FLinks.clear();
  FDestinations.clear();
  FOutlines.clear();
  FImages.clear();
  FImageDefinitions.clear();
  FImageDefinitionBytes = 0;
  FWatermark.reset();
  FWatermarkUses.clear();
  FStructure = StructureTagger();
  FStructureWritten = false;
  FForms.clear();
  FFontsUsed.clear();
  FInDoc = false;
}

Size ConvelloEngine::defaultPageSize() const noexcept {
  const std::int32_t xr = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
  const std::int32_t yr = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
  if (FRecord.PAGE_PDFWidth > 0 && FRecord.PAGE_PDFHeight > 0) return {FRecord.PAGE_PDFWidth, FRecord.PAGE_PDFHeight};
  return {static_cast<std::int32_t>(std::lround(210 / 25.4 * xr)), static_cast<std::int32_t>(std::lround(297 / 25.4 * yr))};
}

double ConvelloEngine::pointsX(double units) const noexcept {
  return units * 72.0 / (FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72);
}
double ConvelloEngine::pointsY(double units) const noexcept {
  return units * 72.0 / (FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72);
}

void ConvelloEngine::startPage() { startPage(0, 0, 0); }

void ConvelloEngine::startPage(std::int32_t width, std::int32_t height, std::int32_t rotation) {
  if (!FInDoc) {
    error(4, u"StartPage without a document");
    return;
  }
  if (FPageOpen) endPage();
  Size size = width > 0 && height > 0 ? Size{width, height} : defaultPageSize();
  // Device coordinates are at most 27 bits; a page beyond that is no page anyone can draw on.
  size.cx = std::min(size.cx, 1 << 26);
  size.cy = std::min(size.cy, 1 << 26);
  if (!FDevice) {
    DeviceOptions o;
    o.kind = DeviceKind::pdfEngine;
    o.dpiX = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
    o.dpiY = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
    o.size = size;
    FDevice = CairoDevice::createPdf("", o, FreeTypeFontProvider::shared().get());
  } else {
    FDevice->newPage(size);
  }
  FPages.push_back({size, ((rotation % 360) + 360) % 360 / 90 * 90});
  FPageOpen = true;
  beginPageDevice(size);
  message(LUMO_MSG_AFTERSTARTPAGE, platform::asciiToUtf16(std::to_string(FPages.size())));
}

void ConvelloEngine::endPage() {
  if (!FPageOpen) return;
  if (FWatermark) endWatermark();
  message(LUMO_MSG_BEFOREENDPAGE, platform::asciiToUtf16(std::to_string(FPages.size())));
  FDevice->flush();
  endPageDevice();
  FPageOpen = false;
}

LumoDC ConvelloEngine::dc() const noexcept {
  if (!FPageOpen || !FDevice) return nullptr;
  FPageDrawn = true;  // the host may draw through it at any time from now on
  return FDebugTee ? FDebugTee->handle() : FDevice->handle();
}

bool ConvelloEngine::tagging() const {
  const auto it = FIProps.find(LUMO_IPROP_OPTION41);
  return it != FIProps.end() && it->second != 0;
}

void ConvelloEngine::beginPageDevice(Size size) {
  FPageDrawn = false;
  FPageRecords = std::make_unique<RecordInterpreter>(*this, FDevice->dpiX(), FDevice->dpiY());
  FDevice->setCommentHook([this](std::span<const std::uint8_t> data) { return FPageRecords && FPageRecords->interpret(data); });
  const auto folder = FSProps.find(LUMO_SPROP_DEBUGFOLDER);
  if (folder == FSProps.end() || folder->second.empty()) return;
  try {
    EmfRecorderOptions r;
    r.size = {std::min(size.cx, 1 << 20), std::min(size.cy, 1 << 20)};
    r.dpiX = FDevice->dpiX();
    r.dpiY = FDevice->dpiY();
    FDebugRecorder = std::make_unique<EmfRecorder>(r);
    FDebugRecorder->setFontProvider(FreeTypeFontProvider::shared().get());
    DeviceOptions o;
    o.kind = DeviceKind::pdfEngine;
    o.dpiX = FDevice->dpiX();
    o.dpiY = FDevice->dpiY();
    o.size = size;
    FDebugTee = std::make_unique<TeeDevice>(o, std::vector<Device*>{FDevice.get(), FDebugRecorder.get()},
                                            FreeTypeFontProvider::shared().get());
  } catch (const EVoError& e) {
    FDebugTee.reset();
    FDebugRecorder.reset();
    noteOnce("debugrecorder", u"the page is not recorded for the debug folder: " + platform::utf8ToUtf16(e.what()));
  }
}

void ConvelloEngine::endPageDevice() {
  if (FDevice) {
    FStructure.endPage(*FDevice);
    FDevice->setCommentHook({});
  }
  FPageRecords.reset();
  if (!FDebugRecorder) return;
  FDebugTee.reset();  // draws into the recorder: goes first
  try {
    writeDebugRecording(FDebugRecorder->finish());
  } catch (const EVoError& e) {
    noteOnce("debugfolder", u"page recordings cannot be written to the debug folder: " + platform::utf8ToUtf16(e.what()));
  }
  FDebugRecorder.reset();
}

// "<document>-page0001.emf": the document part is the output file's own name reduced to letters,
// digits, '-' and '_', so nothing in it can lead out of the folder.
void ConvelloEngine::writeDebugRecording(const Metafile& recording) {
  std::string stem = std::filesystem::path(FFileName).stem().string();
  std::string safe;
  for (char c : stem) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') safe += c;
    if (safe.size() == 64) break;
  }
  if (safe.empty()) safe = "document";
  char page[24];
  std::snprintf(page, sizeof page, "-page%04zu.emf", FPages.size());
  const std::filesystem::path folder(platform::utf16ToUtf8(FSProps[LUMO_SPROP_DEBUGFOLDER]));
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) throw EFileError("no folder " + folder.string(), ENOENT);
  platform::writeFileAtomic(folder / (safe + page), recording.bytes());
}

void ConvelloEngine::structureRecord(const ExportRecord& record) {
  if (!FPageOpen || !FDevice || FWatermark || !tagging()) return;
  FStructure.onRecord(*FDevice, record);
  if (!FStructure.opened().empty()) FStructureWritten = true;
}

void ConvelloEngine::formRecord(const ExportRecord& record, const Rect& box) {
  if (!FPageOpen || FWatermark) return;
  FForms.onRecord(record, static_cast<int>(FPages.size()) - 1, pointsX(box.left), pointsY(box.top), pointsX(box.right),
                  pointsY(box.bottom));
  for (const std::string& note : FForms.notes()) noteOnce("form:" + note, platform::utf8ToUtf16(note));
  FForms.notes().clear();
}

PdfFinishOptions ConvelloEngine::finishOptions() const {
  PdfFinishOptions o;
  auto info = [&](const char* key, std::int32_t sprop, const char* field, std::size_t size, bool date) {
    std::string value;
    if (auto it = FSProps.find(sprop); it != FSProps.end()) {
      value = platform::utf16ToUtf8(it->second);
    } else {
      value = platform::utf16ToUtf8(platform::systemToUtf16(fieldText(field, size)));
    }
    if (date) value = pdfDate(value);
    if (!value.empty()) o.info[key] = value;
  };
  info("/Author", LUMO_SPROP_AUTHOR, FRecord.INFO_Author, 256, false);
  info("/CreationDate", LUMO_SPROP_CREATIONDATE, FRecord.INFO_Date, 256, true);
  info("/ModDate", LUMO_SPROP_MODDATE, FRecord.INFO_ModDate, 256, true);
  info("/Producer", LUMO_SPROP_PRODUCER, FRecord.INFO_Producer, 256, false);
  info("/Title", LUMO_SPROP_TITLE, FRecord.INFO_Title, 256, false);
  info("/Subject", LUMO_SPROP_SUBJECT, FRecord.INFO_Subject, 256, false);
  info("/Keywords", LUMO_SPROP_KEYWORDS, FRecord.INFO_Keywords, 256, false);
  for (const Page& p : FPages) o.pageRotations.push_back(p.rotation);
  o.pageMode = FRecord.PDF_PageMode;
  o.compress = FRecord.PDF_Compression != 0;
  auto sec = FIProps.find(LUMO_IPROP_SECURITY);
  o.encrypt = sec != FIProps.end() && sec->second != 0;
  o.userPassword = fieldText(FRecord.SECURITY_UserPassword, sizeof FRecord.SECURITY_UserPassword);
  o.ownerPassword = fieldText(FRecord.SECURITY_OwnerPassword, sizeof FRecord.SECURITY_OwnerPassword);
  o.permission = FRecord.SECURITY_Permission;
  if (FRecord.INPUT_Mode >= 1 && FRecord.INPUT_Mode <= 3) {
    o.inputMode = static_cast<InputPdfMode>(FRecord.INPUT_Mode);
    o.inputPdf = platform::utf16ToUtf8(platform::systemToUtf16(fieldText(FRecord.INPUT_PDFFile, 128)));
  }
  o.links = FLinks;
  o.destinations = FDestinations;
  o.outlines = FOutlines;
  o.fields = FForms.fields();
  for (const auto& [name, uses] : FWatermarkUses) {
    const auto it = FWatermarks.find(name);
    if (it == FWatermarks.end()) continue;
    o.watermarks.push_back({it->second, uses});
  }
  o.tagged = FStructureWritten;
  o.structure = FStructure.opened();
  if (auto it = FSProps.find(LUMO_SPROP_LANGUAGE); it != FSProps.end()) o.language = platform::utf16ToUtf8(it->second);
  return o;
}

std::string ConvelloEngine::finishDocument() {
  if (FPageOpen) endPage();
  if (!FDevice) {
    // A document without pages still is a PDF: one empty page.
    DeviceOptions o;
    o.kind = DeviceKind::pdfEngine;
    o.dpiX = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
    o.dpiY = FRecord.PAGE_PDFYRes > 0 ? FRecord.PAGE_PDFYRes : 72;
    o.size = defaultPageSize();
    FDevice = CairoDevice::createPdf("", o, FreeTypeFontProvider::shared().get());
    FPages.push_back({o.size, 0});
  } else {
    // cairo drops a blank last page when it finishes; ending it here keeps every page asked for.
    FDevice->newPage({0, 0});
  }
  if (!FDevice->finish()) throw EVoError("cannot write the PDF: " + FDevice->error());
  const std::vector<std::uint8_t>& raw = FDevice->pdfBytes();
  std::vector<std::string> notes;
  std::string pdf = finishPdf(std::string(raw.begin(), raw.end()), finishOptions(), &notes);
  for (const std::string& note : notes) noteOnce("finish:" + note, platform::utf8ToUtf16(note));
  return pdf;
}

void ConvelloEngine::deliver(const std::string& pdf) {
  switch (FUseStream) {
    case LUMO_USESTREAM_FILE:
      platform::writeFileAtomic(FFileName, pdf);
      break;
    case LUMO_USESTREAM_CALLBACKS:
    case LUMO_USESTREAM_MEMORY:
      if (FUseStream == LUMO_USESTREAM_MEMORY) FKept = pdf;
      if (FRecord.StreamWrite != nullptr) {
        for (std::size_t at = 0; at < pdf.size(); at += kStreamChunk) {
          const std::size_t n = std::min(kStreamChunk, pdf.size() - at);
          FRecord.StreamWrite(FHandle, 0, pdf.data() + at, static_cast<std::int32_t>(n));
        }
      }
      if (FUseStream == LUMO_USESTREAM_CALLBACKS && FRecord.StreamClose != nullptr) FRecord.StreamClose(FHandle);
      break;
  }
}

void ConvelloEngine::endDoc() {
  if (!FInDoc) return;
  const std::u16string name = platform::utf8ToUtf16(FFileName);
  if (FPageOpen) endPage();
  message(LUMO_MSG_BEFOREENDDOC, name);
  try {
    deliver(finishDocument());
  } catch (const EVoError& e) {
    error(5, platform::utf8ToUtf16(e.what()));
    if (FUseStream == LUMO_USESTREAM_CALLBACKS && FRecord.StreamClose != nullptr) FRecord.StreamClose(FHandle);
  }
  resetDocument();
  message(LUMO_MSG_AFTERENDDOC, name);
}

void ConvelloEngine::abandon() noexcept {
  if (!FInDoc) return;
  try {
    // The host is going: the file is completed, but nobody listens to messages any more.
    FRecord.Message = nullptr;
    FRecord.Error = nullptr;
    FRecord.GetText = nullptr;
    if (FPageOpen) {
      endPageDevice();
      FPageOpen = false;
    }
    deliver(finishDocument());
  } catch (...) {
  }
  resetDocument();
}

// ---- Links, destinations, outlines --------------------------------------------------------------

void ConvelloEngine::addLink(const Rect& box, const std::string& target) {
  if (!FPageOpen || target.empty()) return;
  PdfLink l;
  l.page = static_cast<int>(FPages.size()) - 1;
  l.left = pointsX(box.left);
  l.top = pointsY(box.top);
  l.right = pointsX(box.right);
  l.bottom = pointsY(box.bottom);
  // A scheme makes it a URI; anything else names a destination ("#name" or "name").
  const std::size_t colon = target.find(':');
  const bool uri = colon != std::string::npos && colon > 0 &&
                   std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                     return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                   });
  if (uri) {
    l.uri = target;
  } else {
    l.dest = target[0] == '#' ? target.substr(1) : target;
  }
  FLinks.push_back(std::move(l));
}

void ConvelloEngine::addDestination(const std::string& name, Point at) {
  if (!FPageOpen || name.empty()) return;
  FDestinations.push_back({name, static_cast<int>(FPages.size()) - 1, pointsX(at.x), pointsY(at.y)});
}

void ConvelloEngine::hyperlink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               const std::u16string& name) {
  if (!needPage("Hyperlink")) return;
  addLink(Rect{x, y, x + w, y + h}.normalized(), platform::utf16ToUtf8(name));
}

void ConvelloEngine::bookmark(std::int32_t x, std::int32_t y, const std::u16string& name) {
  if (!needPage("Bookmark")) return;
  addDestination(platform::utf16ToUtf8(name), {x, y});
}

void ConvelloEngine::outline(std::int32_t level, std::int32_t x, std::int32_t y, const std::u16string& name,
                             const std::u16string& caption) {
  if (!needPage("Outline")) return;
  const std::u16string& title = caption.empty() ? name : caption;
  FOutlines.push_back({std::clamp(level, 1, 64), platform::utf16ToUtf8(title), static_cast<int>(FPages.size()) - 1,
                       pointsX(x), pointsY(y)});
  if (!name.empty()) addDestination(platform::utf16ToUtf8(name), {x, y});
}

}  // namespace folion::convello
