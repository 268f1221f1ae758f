// The document commands of the engine: a document loaded by name or from bytes, laid out at the
// PDF resolution and painted page by page into the open PDF.

#include "convello/ConvelloEngine.h"
#include "convello/DocumentRenderer.h"

#include "platform/core/Errors.h"
#include "platform/text/Utf.h"

#include <string>

namespace folion::convello {

namespace {

constexpr std::int32_t kDocumentError = 3;

std::u16string number(std::int64_t n) { return platform::asciiToUtf16(std::to_string(n)); }

}  // namespace

bool ConvelloEngine::loadDocumentFile(const void* buf, std::int32_t len) {
  const std::u16string name = FText.decode(buf, len);
  try {
    FDocument.loadFile(name);
  } catch (const EVoError& e) {
    error(kDocumentError, u"cannot load " + name + u": " + platform::utf8ToUtf16(e.what()));
    return false;
  }
  message(LUMO_MSG_RTFLOAD, name);
  return true;
}

bool ConvelloEngine::loadDocumentBytes(const void* buf, std::int32_t len) {
  const std::size_t size = buf == nullptr || len <= 0 ? 0 : static_cast<std::size_t>(len);
  try {
    FDocument.loadBytes(std::string_view(static_cast<const char*>(buf), size));
  } catch (const EVoError& e) {
    error(kDocumentError, u"cannot load the document of " + number(static_cast<std::int64_t>(size)) + u" bytes: " +
                              platform::utf8ToUtf16(e.what()));
    return false;
  }
  message(LUMO_MSG_RTFLOAD, size == 0 ? std::u16string(u"empty document") : number(static_cast<std::int64_t>(size)) + u" bytes");
  return true;
}

bool ConvelloEngine::renderDocument() {
  wp::TVoRTFDataCollectionBase* doc = FDocument.document();
  if (doc == nullptr) {
    error(kDocumentError, u"no document is loaded to render");
    return false;
  }
  if (!FInDoc) {
    error(kDocumentError, u"no PDF is open to render the document into");
    return false;
  }
  if (FPageOpen) endPage();
  const std::int32_t dpi = FRecord.PAGE_PDFXRes > 0 ? FRecord.PAGE_PDFXRes : 72;
  try {
    DocumentRenderer renderer(*doc, dpi);
    if (tagging()) renderer.enableTagging(FSProps);
    const std::int32_t pages = renderer.pageCount();
    message(LUMO_MSG_RTFPAGECOUNT, number(pages));
    for (std::int32_t i = 0; i < pages; ++i) {
      const platform::gfx::Size size = renderer.pageSize(i);
      startPage(size.cx, size.cy, 0);
      if (!FPageOpen) return false;  // reported by startPage
      message(LUMO_MSG_RTFPRINTPAGE, number(i + 1));
      FPageDrawn = true;
      renderer.paintPage(i, *target());
      endPage();
    }
  } catch (const EVoError& e) {
    if (FPageOpen) endPage();
    error(kDocumentError, u"cannot render the document: " + platform::utf8ToUtf16(e.what()));
    return false;
  }
  return true;
}

}  // namespace folion::convello
