// folion layout: prints the laid-out pages of a document, the form layout golden files hold.

#include "cli/commands/LayoutCommand.h"
#include "cli/commands/DocumentInput.h"

#include "platform/core/Errors.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "wp/dump/LayoutDump.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"

#include <charconv>
#include <memory>

namespace folion::cli {

namespace {

constexpr std::int32_t kMinPpi = 1, kMaxPpi = 4800;  // the document printer's range

int usageError(std::ostream& err, const std::string& what) {
  err << "folion layout: " << what << '\n';
  return 2;
}

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  const Arguments args(raw, {"ppi", "format"});
  if (!args.error().empty()) return usageError(err, args.error());
  for (const std::string& f : args.flags())
    if (f != "real-fonts") return usageError(err, "unknown option --" + f);
  if (args.positional().size() != 1) return usageError(err, "expected one input file");
  wp::dump::LayoutDumpOptions options;
  if (const auto ppi = args.option("ppi")) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(ppi->data(), ppi->data() + ppi->size(), v);
    if (ec != std::errc{} || end != ppi->data() + ppi->size() || v < kMinPpi || v > kMaxPpi)
      return usageError(err, "--ppi wants a whole number from 1 to 4800, not \"" + *ppi + "\"");
    options.Ppi = v;
  }
  const std::string& file = args.positional()[0];
  std::string text;
  try {
    wp::TVoRTFDataCollectionBase doc;
    // The box font gives the same numbers on every machine; real fonts show what a PDF gets.
    if (!args.flag("real-fonts")) doc.RTFProps().SetFontProvider(std::make_shared<platform::gfx::FixedMetricsProvider>());
    loadDocumentFile(doc, file, args.option("format").value_or(""));
    text = wp::dump::dumpLayout(doc, options);
  } catch (const EVoError& e) {
    // Unreadable input is the user's file, not a fault of the tool: one line, exit code 1.
    err << "folion layout: " << file << ": " << e.what() << '\n';
    return 1;
  }
  out << text;
  return 0;
}

}  // namespace

Command layoutCommand() {
  return {"layout", "FILE [--ppi N] [--real-fonts] [--format NAME]",
          "lay FILE out and print its pages as text (lines, tables, frames, images; box fonts unless --real-fonts)",
          run};
}

}  // namespace folion::cli
