#pragma once
// Loading a whole file into a document through the format registry: the class is chosen by the
// format name, the content or the file extension; the loaded text replaces the body inside a
// transaction, so a failing reader leaves the document as it was. Besides the blocks, what a
// reader found about the document itself (page settings of the sections, variables) is taken
// over too.

#include "wp/io/IOOptions.h"
#include "wp/io/ReadProblem.h"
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

// One fault the reader met in the input and repaired or skipped, with its byte offset.
using TVoLoadProblem = TVoReadProblem;

// What a load did besides filling the document: the format whose reader the registry chose and
// the faults that reader (and the framework around it) repaired or skipped, in input order;
// past the cap the last problem counts the ones not listed.
struct TVoLoadReport {
  std::string Format;  // the chosen reader class's format name ("RTF")
  std::vector<TVoLoadProblem> Problems;
};

// `format` is a format name with option words ("RTF-nostyles,"), empty or "AUTO" to choose by
// content and extension; `fileName` gives the extension and the load path; `loadOptions` are the
// framework's load options for the reader. A document that knows no object classes yet takes
// the registry's: the registry must outlive it.
TVoLoadReport loadDocument(TVoRTFDataCollectionBase& doc, platform::ByteStream& source, std::string_view format,
                  std::u16string_view fileName, const TQuilletBasicEnviroment& registry,
                  const TLoadOptionSet& loadOptions = {});

}  // namespace folion::wp::formats
