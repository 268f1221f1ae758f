#pragma once
// What the commands that read documents share: the input options, loading through the format
// registry with standard input for "-", and the load report printed as warnings.

#include "cli/Command.h"
#include "wp/formats/DocumentLoad.h"

#include <string>
#include <vector>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::cli {

// --from NAME (with the older --format) and --fail-on-warnings.
std::vector<OptionSpec> documentInputOptions();

// The bytes of `file`, or of standard input for "-". Raises EVoError when it cannot be read.
std::string readInput(const Invocation& invocation, const std::string& file);

// Loads `file` into `doc` with the reader --from names, else the one chosen by content and
// extension; the report holds the problems the reader repaired. Raises EVoError when the file
// cannot be read or no reader takes it.
wp::formats::TVoLoadReport loadDocumentBytes(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc,
                                           const std::string& file, const std::string& bytes);

// The error for a file whose problems fail it under --fail-on-warnings; empty when they do not.
std::string problemsFailure(const Invocation& invocation, const wp::formats::TVoLoadReport& report);

// Loads `file` ("-": standard input) and prints its problems as warnings. False when the problems
// fail the file (--fail-on-warnings); the error is printed then. `report` receives the load report.
bool loadDocumentFile(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc, const std::string& file,
                      wp::formats::TVoLoadReport* report = nullptr);

}  // namespace folion::cli
