/*
 * Reads a document's bytes from a file or, for "-", from the console's standard input. It loads
 * them into a document model through the invocation's format registry. It then turns the reader's
 * repair report into warnings and, under --fail-on-warnings, into an error. loadDocumentFile
 * chains the steps in order: readInput, loadDocumentBytes, then problemsFailure, so every problem
 * is warned about before the pass or fail decision.
 */
#include "cli/commands/DocumentInput.h"

#include "platform/io/ByteStream.h"
#include "platform/text/Utf.h"
#include "wp/formats/DocumentLoad.h"

#include <iostream>
#include <iterator>

namespace folion::cli {

std::vector<OptionSpec> documentInputOptions() {
  return {
      {"from", "", "NAME", "read with the reader of this format (see folion formats), not by content", {"format"}},
      {"fail-on-warnings", "", "", "a document whose reader had to repair something fails"},
  };
}

std::string readInput(const Invocation& invocation, const std::string& file) {
  if (file != "-") return platform::readFile(file);
  std::istream& in = invocation.console().in;
  // The istreambuf_iterator pair reads unformatted to the end of the stream, so no whitespace is
  // skipped; only bad() is treated as a failure, since reaching the end of input is expected.
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EVoError("cannot read standard input");
  return bytes;
}

wp::formats::TVoLoadReport loadDocumentBytes(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc,
                                             const std::string& file, const std::string& bytes) {
  platform::MemoryStream input(bytes);
  // An absent --from is passed as an empty name. Standard input passes an empty file name, so its
  // reader can only be chosen by content.
  return wp::formats::loadDocument(doc, input, invocation.option("from").value_or(""),
                                   file == "-" ? std::u16string() : platform::utf8ToUtf16(file), invocation.registry());
}

std::string problemsFailure(const Invocation& invocation, const wp::formats::TVoLoadReport& report) {
  const std::size_t n = report.Problems.size();
  // Zero problems never fail, even with the flag. With the flag, 1 problem gives "1 problem
  // repaired…" and 3 give "3 problems repaired…".
  if (n == 0 || !invocation.flag("fail-on-warnings")) return {};
  return std::to_string(n) + (n == 1 ? " problem" : " problems") + " repaired while reading, and --fail-on-warnings is given";
}

bool loadDocumentFile(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc, const std::string& file,
                      wp::formats::TVoLoadReport* reportOut) {
  wp::formats::TVoLoadReport report = loadDocumentBytes(invocation, doc, file, readInput(invocation, file));
  for (const wp::formats::TVoLoadProblem& p : report.Problems) invocation.warning(file + ": " + p.describe());
  const std::string failure = problemsFailure(invocation, report);
  if (!failure.empty()) invocation.error(file + ": " + failure);
  // The report is moved out only after the warnings and the failure have been computed from it.
  if (reportOut) *reportOut = std::move(report);
  return failure.empty();
}

}  // namespace folion::cli
