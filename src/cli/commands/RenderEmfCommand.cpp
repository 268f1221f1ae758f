// folion render: plays an enhanced metafile onto a PNG, SVG or PDF surface at its natural size.

#include "cli/CommandLine.h"
#include "platform/core/InputLimits.h"
#include "platform/graphics/device/CairoDevice.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/graphics/fonts/FreeTypeFontProvider.h"

#include <charconv>
#include <filesystem>

namespace folion::cli {

namespace {

using namespace folion::platform::gfx;

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  // "-o" is the usual spelling of the output option; Arguments knows only long options.
  std::vector<std::string> normalized(raw);
  for (auto& a : normalized)
    if (a == "-o") a = "--output";
  const Arguments args(normalized, {"output", "dpi"});
  if (!args.error().empty() || args.positional().size() != 1 || !args.option("output")) {
    err << "folion render: " << (args.error().empty() ? "expected IN.emf -o OUT.png|.svg|.pdf" : args.error()) << '\n';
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
  const std::string output = *args.option("output");
  std::string ext = std::filesystem::path(output).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".png" && ext != ".svg" && ext != ".pdf") {
    err << "folion render: the output must end in .png, .svg or .pdf\n";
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
  std::unique_ptr<CairoDevice> device = ext == ".png"   ? CairoDevice::createImage(options, &fonts)
                                        : ext == ".pdf" ? CairoDevice::createPdf(output, options, &fonts)
                                                        : CairoDevice::createSvg(output, options, &fonts);
  const Rect page{0, 0, size.cx, size.cy};
  if (ext == ".png") device->fillRect(page, 0xFFFFFF);
  metafile.play(*device, page, nullptr);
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
  out << input << " -> " << output << " (" << size.cx << " x " << size.cy << " pixels at " << dpi << " dpi, "
      << metafile.records().size() << " records)\n";
  return 0;
}

}  // namespace

Command renderEmfCommand() {
  return {"render", "IN.emf -o OUT.png|.svg|.pdf [--dpi N]",
          "render an enhanced metafile to PNG, SVG or PDF at its natural size (default 96 dpi)", run};
}

}  // namespace folion::cli
