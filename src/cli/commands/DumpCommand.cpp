// folion dump: prints the canonical text form of a document, the form golden files hold.

#include "cli/commands/DumpCommand.h"
#include "cli/commands/DocumentInput.h"

#include "platform/core/Errors.h"
#include "wp/dump/DocumentDump.h"
#include "wp/model/document/DataCollection.h"

namespace folion::cli {

namespace {

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  const Arguments args(raw, {"format"});
  if (!args.error().empty() || args.positional().size() != 1) {
    err << "folion dump: " << (args.error().empty() ? "expected one input file" : args.error()) << '\n';
    return 2;
  }
  const std::string& file = args.positional()[0];
  wp::dump::DumpOptions options;
  if (args.flag("text-only")) options.Props = options.Styles = options.Numbering = options.Document = false;
  std::string text;
  try {
    wp::TVoRTFDataCollectionBase doc;
    loadDocumentFile(doc, file, args.option("format").value_or(""));
    text = wp::dump::dumpDocument(doc, options);
  } catch (const EVoError& e) {
    // Unreadable input is the user's file, not a fault of the tool: one line, exit code 1.
    err << "folion dump: " << file << ": " << e.what() << '\n';
    return 1;
  }
  out << text;
  return 0;
}

}  // namespace

Command dumpCommand() {
  return {"dump", "FILE [--format NAME] [--text-only]",
          "print the document model of FILE as text (blocks, paragraphs, formatting, styles)", run};
}

}  // namespace folion::cli
