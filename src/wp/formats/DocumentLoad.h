#pragma once
// Loading a whole file into a document through the format registry: the class is chosen by the
// format name, the content or the file extension; the loaded text replaces the body inside a
// transaction, so a failing reader leaves the document as it was. Besides the blocks, what a
// reader found about the document itself (page settings of the sections, variables) is taken
// over too.

#include "wp/io/IOOptions.h"
#include "platform/core/Errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {
class ByteStream;
}

namespace folion::wp {
class TQuilletBasicEnviroment;
class TVoRTFDataCollectionBase;
}  // namespace folion::wp

namespace folion::wp::formats {

// Raised when a file cannot be loaded (no reader for it, or the reader refused it).
class EVoLoadError : public EVoError {
public:
  using EVoError::EVoError;
};

// One fault the reader met in the input and repaired or skipped.
struct TVoLoadProblem {
  std::int64_t Offset = -1;  // byte offset in the input where it was met; -1 when not known
  std::string Message;
  // "byte 123: message", or the message alone when the offset is not known.
  std::string describe() const;
};

// What a load did besides filling the document: the format whose reader took the input and the
// faults that reader repaired or skipped, in input order.
struct TVoLoadReport {
  std::string Format;  // the reader's format name ("RTF")
  std::vector<TVoLoadProblem> Problems;
};

// `format` is a format name with option words ("RTF-nostyles,"), empty or "AUTO" to choose by
// content and extension; `fileName` gives the extension and the load path; `loadOptions` are the
// framework's load options for the reader.
TVoLoadReport loadDocument(TVoRTFDataCollectionBase& doc, platform::ByteStream& source, std::string_view format,
                  std::u16string_view fileName, const TQuilletBasicEnviroment& registry,
                  const TLoadOptionSet& loadOptions = {});

}  // namespace folion::wp::formats
