#pragma once
// What the engine library's tests share: a binding started on the built library with the
// messages and errors it raised, a scratch folder, the call trace, and readers of the produced
// PDF (poppler's tools for text and info, libqpdf for structure).

#include "pdfengine/PDFInterface.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/device/HandleAnchor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace folion::convello::test {

inline const char* unicodeLibrary() { return CONVELLO_LIBRARY; }
inline const char* eightBitLibrary() { return CONVELLO_LIBRARY_8BIT; }

struct ToolResult {
  int status = -1;
  std::string output;
};
// Runs a shell command, capturing stdout and stderr.
ToolResult runTool(const std::string& command);
std::string shellQuote(const std::string& s);

// A metafile with the handle that crosses to the engine.
class MetafileHandle {
public:
  explicit MetafileHandle(platform::gfx::Metafile m) : FMetafile(std::make_unique<platform::gfx::Metafile>(std::move(m))) {}
  LumoMetafile handle() const noexcept { return FAnchor->handle(); }
  const platform::gfx::Metafile& metafile() const noexcept { return *FMetafile; }

private:
  using Anchor = platform::gfx::HandleAnchor<platform::gfx::Metafile, FOLION_HANDLE_MAGIC_METAFILE>;
  std::unique_ptr<platform::gfx::Metafile> FMetafile;
  std::unique_ptr<Anchor> FAnchor = std::make_unique<Anchor>(FMetafile.get());
};

// The structure of a PDF as the tests look at it.
struct PdfFacts {
  int pages = 0;
  std::vector<std::pair<double, double>> pageSizes;  // points
  std::vector<int> rotations;
  std::vector<std::string> uris;        // link annotations with URI actions
  std::vector<std::string> linkDests;   // link annotations to named destinations
  std::vector<std::string> destNames;   // the destination name tree
  std::vector<std::string> outlineTitles;  // depth-first, "  " per level
  std::string pageMode;
  std::string title, author;
  bool encrypted = false;
};
PdfFacts readPdf(const std::string& path, const std::string& password = "");

// Export records as the drawing carries them: the simple form, and the structure form.
std::vector<std::uint8_t> simple(std::int32_t code, platform::gfx::Rect rect = {}, const std::string& payload = {},
                                 std::int32_t magic = platform::gfx::kExportMagic);
std::vector<std::uint8_t> element(std::int32_t code, std::int32_t id, std::int32_t parent, std::int32_t kind,
                                  const std::string& tag, const std::string& style = {});
// One page drawn through the page device (a 14-pixel DejaVu Sans selected first).
void drawPage(pdf::TPDFInterface& pdf, const std::function<void(platform::gfx::Device&)>& draw);

// The structure tree as text: "Tag(child child)", elements only, in document order.
std::string structureTree(const std::string& file);
// What is wrong with the links between the structure tree and the pages, one text per fault:
// every MCID a page's content marks must be found through the page's parent-tree entry in an
// element that names that page and MCID, and every MCID an element names must be on its page.
// Empty for a consistent document (or one without structure).
std::vector<std::string> structureFaults(const std::string& file);
// The marked-content operators of each page's own content ("/P <</MCID 0>> BDC", "EMC", ...).
std::vector<std::vector<std::string>> markedContent(const std::string& file);

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the binding on `library`; the events record into messages/errors.
  void start(pdf::TPDFInterface& pdf, const char* library = unicodeLibrary());
  std::string path(const std::string& name) const { return (FDir / name).string(); }
  std::vector<std::string> trace() const;
  std::string pdfText(const std::string& file) const;

  std::filesystem::path FDir;
  std::vector<std::pair<int, std::u16string>> messages;
  std::vector<std::pair<int, std::u16string>> errors;
};

}  // namespace folion::convello::test
