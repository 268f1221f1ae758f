/*
 * Holds at most one loaded document, together with a format registry that the constructor fills
 * with the built-in formats. Each load clears the current document first and assigns the new one
 * only after loading returns, so a throw from the checks or the loader leaves the slot empty. File
 * and byte inputs are both checked against the default maxPartBytes before they are parsed.
 */
#include "convello/DocumentSlot.h"

#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/model/document/DataCollection.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace folion::convello {

DocumentSlot::DocumentSlot() : FRegistry(std::make_unique<wp::TQuilletBasicEnviroment>()) {
  wp::formats::registerBuiltinFormats(*FRegistry);
}

DocumentSlot::~DocumentSlot() = default;

void DocumentSlot::clear() noexcept { FDocument.reset(); }

void DocumentSlot::loadFile(const std::u16string& fileName) {
  clear();
  const std::filesystem::path path(platform::utf16ToUtf8(fileName));
  std::error_code ec;
  // An empty name, or a path that is not a regular file, is reported as a missing file.
  if (fileName.empty() || !std::filesystem::is_regular_file(path, ec)) {
    throw EFileError("cannot open the document \"" + path.string() + "\": no such file", ENOENT);
  }
  // If the size cannot be read, ec is set and the limit check is skipped; reading proceeds.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > InputLimits::defaults().maxPartBytes) {
    throw ELimitExceeded("maxPartBytes", "the document \"" + path.string() + "\" is larger than " +
                         std::to_string(InputLimits::defaults().maxPartBytes >> 20) + " MB");
  }
  load(platform::readFile(path), fileName);
}

void DocumentSlot::loadBytes(std::string_view bytes) {
  clear();
  if (bytes.size() > InputLimits::defaults().maxPartBytes) {
    throw ELimitExceeded("maxPartBytes", "the document is larger than " + std::to_string(InputLimits::defaults().maxPartBytes >> 20) +
                         " MB");
  }
  if (bytes.empty()) {
    // Empty input gets a blank document tied to the registry's object classes instead of going
    // through the loader.
    FDocument = std::make_unique<wp::TVoRTFDataCollectionBase>();
    FDocument->SetObjectClasses(&FRegistry->ObjectClasses());
    return;
  }
  load(std::string(bytes), u"");
}

void DocumentSlot::load(std::string bytes, std::u16string_view fileName) {
  auto doc = std::make_unique<wp::TVoRTFDataCollectionBase>();
  platform::MemoryStream input(std::move(bytes));
  wp::formats::loadDocument(*doc, input, "", fileName, *FRegistry);
  FDocument = std::move(doc);
}

}  // namespace folion::convello
