// folion layout: prints the laid-out pages of a document, the form layout golden files hold.

#include "cli/Command.h"
#include "cli/commands/DocumentInput.h"

#include "platform/core/Errors.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "wp/dump/LayoutDump.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"

#include <memory>
#include <ostream>

namespace folion::cli {

namespace {

constexpr std::int32_t kMinDpi = 1, kMaxDpi = 4800;  // the document printer's range

int run(Invocation& args) {
  if (args.positional().size() != 1) return args.usage("expected one input file");
  wp::dump::LayoutDumpOptions options;
  if (const auto dpi = args.option("dpi")) {
    const std::optional<int> v = parseInt(*dpi);
    if (!v || *v < kMinDpi || *v > kMaxDpi)
      return args.usage("--dpi wants a whole number from 1 to 4800, not \"" + *dpi + "\"");
    options.Ppi = *v;
  }
  const std::string& file = args.positional()[0];
  std::string text;
  try {
    wp::TVoRTFDataCollectionBase doc;
    // The box font gives the same numbers on every machine; real fonts show what a PDF gets.
    if (!args.flag("real-fonts")) doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
    if (!loadDocumentFile(args, doc, file)) return kExitDocumentFailed;
    text = wp::dump::dumpLayout(doc, options);
  } catch (const EVoError& e) {
    // Unreadable input is the user's file, not a fault of the tool: one line, exit code 1.
    args.error(file + ": " + e.what());
    return kExitDocumentFailed;
  }
  args.console().out << text;
  return kExitSuccess;
}

}  // namespace

Command layoutCommand() {
  std::vector<OptionSpec> options = {
      {"dpi", "", "N", "pixels per inch of the layout, 1-4800 (1440 unless given: a pixel is a twip)", {"ppi"}},
      {"real-fonts", "", "", "measure with the installed fonts, not the box font"},
  };
  for (OptionSpec& o : documentInputOptions()) options.push_back(std::move(o));
  return {"layout",
          "lay FILE out and print its pages as text (lines, tables, frames, images; box fonts unless --real-fonts)",
          "FILE",
          "the document (\"-\": standard input)",
          std::move(options),
          "The box font measures the same on every machine, so the output can be compared as text.",
          run};
}

}  // namespace folion::cli
