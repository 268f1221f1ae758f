#pragma once
// The document a command reads: a file loaded through the format registry.

#include <string>
#include <string_view>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::cli {

// Loads `file` into `doc`: the reader named by `format`, else chosen by content and extension.
// Raises EVoError when the file cannot be read or no reader takes it.
void loadDocumentFile(wp::TVoRTFDataCollectionBase& doc, const std::string& file, std::string_view format);

}  // namespace folion::cli
