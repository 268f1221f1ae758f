#include "cli/commands/DocumentInput.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/formats/DocumentLoad.h"
#include "wp/io/BasicEnviroment.h"

namespace folion::cli {

void loadDocumentFile(wp::TVoRTFDataCollectionBase& doc, const std::string& file, std::string_view format) {
  // Built once and kept for the program's life: loaded documents refer to its object classes.
  static wp::TQuilletBasicEnviroment registry;
  static const bool registered = (wp::formats::registerBuiltinFormats(registry), true);
  (void)registered;
  platform::MemoryStream input(platform::readFile(file));
  wp::formats::loadDocument(doc, input, format, platform::utf8ToUtf16(file), registry);
}

}  // namespace folion::cli
