// folion dump: prints the canonical text form of a document, the form golden files hold.

#include "cli/Command.h"
#include "cli/commands/DocumentInput.h"

#include "platform/core/Errors.h"
#include "wp/dump/DocumentDump.h"
#include "wp/model/document/DataCollection.h"

#include <ostream>

namespace folion::cli {

namespace {

int run(Invocation& args) {
  if (args.positional().size() != 1) return args.usage("expected one input file");
  const std::string& file = args.positional()[0];
  wp::dump::DumpOptions options;
  if (args.flag("text-only")) options.Props = options.Styles = options.Numbering = options.Document = false;
  std::string text;
  try {
    wp::TVoRTFDataCollectionBase doc;
    wp::formats::TVoLoadReport report;
    if (!loadDocumentFile(args, doc, file, &report)) return kExitDocumentFailed;
    // The problems section shows what the reader repaired, as the golden files hold it.
    text = wp::dump::dumpDocument(doc, report.Problems, options);
  } catch (const EVoError& e) {
    // Unreadable input is the user's file, not a fault of the tool: one line, exit code 1.
    args.error(file + ": " + e.what());
    return kExitDocumentFailed;
  }
  args.console().out << text;
  return kExitSuccess;
}

}  // namespace

Command dumpCommand() {
  std::vector<OptionSpec> options = documentInputOptions();
  options.push_back({"text-only", "", "", "the blocks alone, without properties, styles and numbering"});
  return {"dump",
          "print the document model of FILE as text (blocks, paragraphs, formatting, styles)",
          "FILE",
          "the document (\"-\": standard input)",
          std::move(options),
          "The reader is chosen by content and extension unless --from names it; problems the reader\n"
          "repaired are printed as warnings.",
          run};
}

}  // namespace folion::cli
