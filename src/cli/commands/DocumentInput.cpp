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
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EVoError("cannot read standard input");
  return bytes;
}

std::vector<std::string> loadDocumentBytes(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc,
                                           const std::string& file, const std::string& bytes) {
  platform::MemoryStream input(bytes);
  const wp::formats::TVoLoadReport report =
      wp::formats::loadDocument(doc, input, invocation.option("from").value_or(""),
                                file == "-" ? std::u16string() : platform::utf8ToUtf16(file), invocation.registry());
  std::vector<std::string> problems;
  for (const wp::formats::TVoLoadProblem& p : report.Problems) problems.push_back(p.describe());
  return problems;
}

std::string problemsFailure(const Invocation& invocation, const std::vector<std::string>& problems) {
  if (problems.empty() || !invocation.flag("fail-on-warnings")) return {};
  return std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems") +
         " repaired while reading, and --fail-on-warnings is given";
}

bool loadDocumentFile(const Invocation& invocation, wp::TVoRTFDataCollectionBase& doc, const std::string& file) {
  const std::vector<std::string> problems = loadDocumentBytes(invocation, doc, file, readInput(invocation, file));
  for (const std::string& p : problems) invocation.warning(file + ": " + p);
  const std::string failure = problemsFailure(invocation, problems);
  if (!failure.empty()) invocation.error(file + ": " + failure);
  return failure.empty();
}

}  // namespace folion::cli
