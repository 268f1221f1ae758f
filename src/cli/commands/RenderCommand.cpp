// folion render: plays an enhanced metafile onto a PNG, SVG or PDF surface at its natural size,
// and/or into a text trace of its drawing operations; for a document, the trace of its pages.

#include "cli/Command.h"
#include "cli/commands/DocumentInput.h"
#include "cli/commands/InputKind.h"
#include "cli/commands/OutputFile.h"
#include "platform/core/Errors.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/device/TeeDevice.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/fonts/FixedMetricsProvider.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "wp/dump/PaintDump.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/document/DataCollection.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace folion::cli {

namespace {

using namespace folion::platform::gfx;

std::string lowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext.empty() ? ext : ext.substr(1);
}

// The kinds of output render writes: a picture surface, or the trace as text.
bool knownKind(const std::string& kind) { return kind == "png" || kind == "svg" || kind == "pdf" || kind == "txt"; }

int renderMetafile(Invocation& args, const std::string& input, int dpi, OutputFile* picture, const std::string& kind,
                   OutputFile* traceFile) {
  Console& io = args.console();
  const Metafile metafile = input == "-" ? Metafile::fromBytes(readInput(args, input), "standard input")
                                         : Metafile::fromFile(input);
  const Size size = metafile.naturalSize(dpi, dpi);
  if (size.cx <= 0 || size.cy <= 0) {
    args.error(input + " has an empty picture frame");
    return kExitDocumentFailed;
  }
  InputLimits::defaults().checkImage(std::uint64_t(size.cx), std::uint64_t(size.cy), input + " at " + std::to_string(dpi) + " dpi");

  FreeTypeFontProvider fonts;
  DeviceOptions options;
  options.kind = kind == "png" ? DeviceKind::bitmap : DeviceKind::printer;
  options.dpiX = options.dpiY = dpi;
  options.size = size;
  const Rect page{0, 0, size.cx, size.cy};
  std::unique_ptr<CairoDevice> device;
  if (picture) {
    device = kind == "png"   ? CairoDevice::createImage(options, &fonts)
             : kind == "pdf" ? CairoDevice::createPdf(picture->path(), options, &fonts)
                             : CairoDevice::createSvg(picture->path(), options, &fonts);
    if (kind == "png") device->fillRect(page, 0xFFFFFF);  // the paper, not part of the trace
  }
  std::optional<RecordingDevice> trace;
  if (traceFile) trace.emplace(options, &fonts);
  if (device && trace) {
    // Both see the same calls, text with the advances the tee measured once.
    TeeDevice tee(options, {device.get(), &*trace}, &fonts);
    metafile.play(tee, page, nullptr);
  } else {
    metafile.play(device ? static_cast<Device&>(*device) : static_cast<Device&>(*trace), page, nullptr);
  }
  if (trace) {
    try {
      traceFile->write(trace->text());
    } catch (const std::exception& e) {
      args.error("cannot write " + traceFile->path() + ": " + e.what());
      return kExitDocumentFailed;
    }
  }
  if (device) {
    if (kind == "png") {
      device->writePng(picture->path());
    } else if (!device->finish()) {
      args.error("cannot write " + picture->path() + ": " + device->error());
      return kExitDocumentFailed;
    }
    if (device->failed() && kind == "png") {
      args.error(device->error());
      return kExitDocumentFailed;
    }
    picture->deliver();
  }
  // Standard output may carry the picture or trace; the summary then goes nowhere.
  const bool stdoutBusy = (picture && picture->toStandardOutput()) || (traceFile && traceFile->toStandardOutput());
  if (!args.quiet() && !stdoutBusy) {
    io.out << input << " -> " << (picture ? args.option("output").value_or("") : traceFile->path()) << " ("
           << size.cx << " x " << size.cy << " pixels at " << dpi << " dpi, " << metafile.records().size()
           << " records)\n";
    if (trace && picture) io.out << "trace -> " << traceFile->path() << " (" << trace->lines().size() << " lines)\n";
  }
  return kExitSuccess;
}

// A document: laid out as `folion layout` lays it out and painted page by page into the trace.
int renderDocument(Invocation& args, const std::string& input, std::optional<int> dpi, OutputFile& traceFile) {
  wp::dump::TVoPaintDumpOptions options;
  options.Ppi = dpi.value_or(1440);
  options.RealFonts = args.flag("real-fonts");
  wp::TVoRTFDataCollectionBase doc;
  // The box font gives the same trace on every machine; real fonts show what a PDF gets.
  if (!options.RealFonts) doc.RTFProps().SetFontProvider(std::make_shared<FixedMetricsProvider>());
  if (!loadDocumentFile(args, doc, input)) return kExitDocumentFailed;
  const std::string text = wp::dump::dumpPaintedPages(doc, options);
  try {
    traceFile.write(text);
  } catch (const std::exception& e) {
    args.error("cannot write " + traceFile.path() + ": " + e.what());
    return kExitDocumentFailed;
  }
  return kExitSuccess;
}

int run(Invocation& args) {
  const std::optional<std::string> outputOption = args.option("output");
  std::optional<std::string> tracePath = args.option("trace");
  if (args.positional().size() != 1 || (!outputOption && !tracePath))
    return args.usage("expected IN.emf -o OUT.png|.svg|.pdf|.txt [--trace OUT.txt]");
  std::optional<int> dpiOption;
  if (const auto text = args.option("dpi")) {
    dpiOption = parseInt(*text);
    if (!dpiOption || *dpiOption < 1 || *dpiOption > 2400) return args.usage("--dpi takes a resolution from 1 to 2400");
  }
  const int dpi = dpiOption.value_or(96);
  const std::string& input = args.positional()[0];
  std::string output = outputOption.value_or("");
  // The kind: --to, else the output's extension; standard output gets the trace unless --to says.
  std::string kind = args.option("to").value_or(output == "-" ? "txt" : lowerExtension(output));
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!output.empty() && !knownKind(kind)) {
    if (args.option("to")) return args.usage("no writer for " + *args.option("to") + " (render writes png, svg, pdf or txt)");
    return args.usage("the output must end in .png, .svg or .pdf (or .txt for the trace), or --to must name one");
  }
  // A .txt output is the trace alone: the operations drawn, one per line, so that a wrong
  // picture becomes a readable diff.
  if (kind == "txt") {
    if (tracePath) return args.usage("a .txt output is already the trace; give --trace with a picture output");
    tracePath = output;
    output.clear();
  }
  if (output == "-" && tracePath == "-") return args.usage("only one of the picture and the trace can go to standard output");

  std::optional<OutputFile> picture, trace;
  try {
    if (!output.empty()) picture.emplace(args, output);
    if (tracePath) trace.emplace(args, *tracePath);
    for (OutputFile* f : {picture ? &*picture : nullptr, trace ? &*trace : nullptr}) {
      if (!f) continue;
      if (const std::string problem = f->prepare(); !problem.empty()) {
        args.error("cannot write " + f->path() + ": " + problem);
        return kExitDocumentFailed;
      }
    }
    if (input == "-" || looksLikeMetafile(input))
      return renderMetafile(args, input, dpi, picture ? &*picture : nullptr, kind, trace ? &*trace : nullptr);
    // Documents become PDF through folion convert; render gives their paint trace.
    if (picture) return args.usage("a document renders only as its trace (.txt or --trace); folion convert makes its PDF");
    return renderDocument(args, input, dpiOption, *trace);
  } catch (const EVoError& e) {
    const std::string why = e.what();
    args.error(why.starts_with(input + ":") ? why : input + ": " + why);
    return kExitDocumentFailed;
  }
}

}  // namespace

Command renderCommand() {
  return {"render",
          "render an enhanced metafile to PNG, SVG or PDF at its natural size; .txt or --trace writes the "
          "drawing operations; for a document, the trace of every painted page",
          "IN",
          "the metafile (\"-\": standard input) or a document",
          {
              {"output", "o", "OUT", "the picture (.png, .svg, .pdf) or the trace (.txt); \"-\": standard output"},
              {"trace", "", "FILE", "also write the drawing operations, one per line"},
              {"to", "", "KIND", "png, svg, pdf or txt: the output's kind when its name does not say"},
              {"dpi", "", "N", "pixels per inch, 1-2400 (96 for a metafile, 1440 for a document unless given)"},
              {"real-fonts", "", "", "a document is measured with the installed fonts, not the box font"},
          },
          "The trace lists the operations one per line, so that a wrong picture becomes a readable diff.",
          run};
}

}  // namespace folion::cli
