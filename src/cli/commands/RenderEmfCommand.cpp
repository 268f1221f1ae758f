// folion render: plays an enhanced metafile onto a PNG, SVG or PDF surface at its natural size,
// and/or into a text trace of its drawing operations.

#include "cli/CommandLine.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/device/RecordingDevice.h"
#include "platform/graphics/device/TeeDevice.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"
#include "platform/io/ByteStream.h"

#include <charconv>
#include <filesystem>
#include <optional>

namespace folion::cli {

namespace {

using namespace folion::platform::gfx;

std::string lowerExtension(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  // "-o" is the usual spelling of the output option; Arguments knows only long options.
  std::vector<std::string> normalized(raw);
  for (auto& a : normalized)
    if (a == "-o") a = "--output";
  const Arguments args(normalized, {"output", "dpi", "trace"});
  if (!args.error().empty() || args.positional().size() != 1 || (!args.option("output") && !args.option("trace"))) {
    err << "folion render: "
        << (args.error().empty() ? "expected IN.emf -o OUT.png|.svg|.pdf|.txt [--trace OUT.txt]" : args.error()) << '\n';
    return 2;
  }
  int dpi = 96;
  if (const auto text = args.option("dpi")) {
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), dpi);
    if (ec != std::errc() || end != text->data() + text->size() || dpi < 1 || dpi > 2400) {
      err << "folion render: --dpi takes a resolution from 1 to 2400\n";
      return 2;
    }
  }
  const std::string& input = args.positional()[0];
  // A .txt output is the trace alone: the operations the metafile draws, one per line, so that a
  // wrong picture becomes a readable diff.
  std::string output = args.option("output").value_or("");
  std::optional<std::string> tracePath = args.option("trace");
  const std::string ext = lowerExtension(output);
  if (ext == ".txt") {
    if (tracePath) {
      err << "folion render: a .txt output is already the trace; give --trace with a picture output\n";
      return 2;
    }
    tracePath = output;
    output.clear();
  } else if (!output.empty() && ext != ".png" && ext != ".svg" && ext != ".pdf") {
    err << "folion render: the output must end in .png, .svg or .pdf (or .txt for the trace)\n";
    return 2;
  }

  const Metafile metafile = Metafile::fromFile(input);
  const Size size = metafile.naturalSize(dpi, dpi);
  if (size.cx <= 0 || size.cy <= 0) {
    err << "folion render: " << input << " has an empty picture frame\n";
    return 1;
  }
  InputLimits::defaults().checkImage(std::uint64_t(size.cx), std::uint64_t(size.cy), input + " at " + std::to_string(dpi) + " dpi");

  FreeTypeFontProvider fonts;
  DeviceOptions options;
  options.kind = ext == ".png" ? DeviceKind::bitmap : DeviceKind::printer;
  options.dpiX = options.dpiY = dpi;
  options.size = size;
  const Rect page{0, 0, size.cx, size.cy};
  std::unique_ptr<CairoDevice> device;
  if (!output.empty()) {
    device = ext == ".png"   ? CairoDevice::createImage(options, &fonts)
             : ext == ".pdf" ? CairoDevice::createPdf(output, options, &fonts)
                             : CairoDevice::createSvg(output, options, &fonts);
    if (ext == ".png") device->fillRect(page, 0xFFFFFF);  // the paper, not part of the trace
  }
  std::optional<RecordingDevice> trace;
  if (tracePath) trace.emplace(options, &fonts);
  if (device && trace) {
    // Both see the same calls, text with the advances the tee measured once.
    TeeDevice tee(options, {device.get(), &*trace}, &fonts);
    metafile.play(tee, page, nullptr);
  } else {
    metafile.play(device ? static_cast<Device&>(*device) : static_cast<Device&>(*trace), page, nullptr);
  }
  if (trace) {
    try {
      platform::writeFileAtomic(*tracePath, trace->text());
    } catch (const std::exception& e) {
      err << "folion render: cannot write " << *tracePath << ": " << e.what() << '\n';
      return 1;
    }
  }
  if (device) {
    if (ext == ".png") {
      device->writePng(output);
    } else if (!device->finish()) {
      err << "folion render: cannot write " << output << ": " << device->error() << '\n';
      return 1;
    }
    if (device->failed() && ext == ".png") {
      err << "folion render: " << device->error() << '\n';
      return 1;
    }
  }
  out << input << " -> " << (output.empty() ? *tracePath : output) << " (" << size.cx << " x " << size.cy
      << " pixels at " << dpi << " dpi, " << metafile.records().size() << " records)\n";
  if (trace && !output.empty()) out << "trace -> " << *tracePath << " (" << trace->lines().size() << " lines)\n";
  return 0;
}

}  // namespace

Command renderEmfCommand() {
  return {"render", "IN.emf -o OUT.png|.svg|.pdf|.txt [--trace OUT.txt] [--dpi N]",
          "render an enhanced metafile to PNG, SVG or PDF at its natural size (default 96 dpi); .txt or --trace "
          "writes the drawing operations, one per line",
          run};
}

}  // namespace folion::cli
