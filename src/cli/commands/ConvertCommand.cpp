// folion convert: metafiles and documents to PDF through the PDF engine library, as the demo
// drives it: a binding per worker, properties from the options, then BeginDoc, DrawMetafile,
// EndDoc for a metafile, or the document commands (load the file, render it) between BeginDoc
// and EndDoc for any other input.

#include "cli/CommandLine.h"
#include "pdfengine/EngineMessages.h"
#include "pdfengine/PDFInterface.h"
#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/text/Utf.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace folion::cli {

namespace {

using pdf::TPDFInterface;
namespace gfx = platform::gfx;

constexpr const char* kEngineName = "libConvello05x64.so";

struct Job {
  std::string input;
  std::string output;
};

struct Settings {
  std::string engine;
  bool verbose = false;
  std::map<std::string, std::string> options;
};

std::optional<int> parseInt(const std::string& s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The engine next to the tool, or where the build tree puts it.
std::string defaultEngine() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kEngineName;
  for (const std::filesystem::path& p : {exe.parent_path() / kEngineName, exe.parent_path() / ".." / "convello" / kEngineName}) {
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return (exe.parent_path() / kEngineName).string();
}

// Applies the options to a binding; the first problem, or empty.
std::string configure(TPDFInterface& pdf, const std::map<std::string, std::string>& o) {
  auto text = [&](const char* name, std::u16string& field) {
    if (auto it = o.find(name); it != o.end()) field = platform::utf8ToUtf16(it->second);
  };
  text("title", pdf.INFO_Title);
  text("author", pdf.INFO_Author);
  text("subject", pdf.INFO_Subject);
  text("keywords", pdf.INFO_Keywords);
  text("user-password", pdf.SECURITY_UserPassword);
  text("owner-password", pdf.SECURITY_OwnerPassword);
  text("input-pdf", pdf.INPUT_PDFFile);
  pdf.PDF_Compression = pdf::TPDFCompression::deflate;
  pdf.INFO_Producer = u"Folion";
  if (o.count("user-password") || o.count("owner-password")) pdf.SECURITY_Security = 1;
  if (auto it = o.find("permissions"); it != o.end()) {
    const auto v = parseInt(it->second);
    if (!v || *v < 0 || *v > 15) return "--permissions takes 0-15 (1 print, 2 modify, 4 copy, 8 annotate)";
    pdf.SECURITY_Permission = *v;
  } else if (pdf.SECURITY_Security != 0) {
    pdf.SECURITY_Permission = 1;
  }
  // Documents are laid out at the page resolution: 600 keeps glyph positions exact to 1/600 inch.
  pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = 600;
  if (auto it = o.find("resolution"); it != o.end()) {
    const auto v = parseInt(it->second);
    if (!v || *v < 72 || *v > 2400) return "--resolution takes 72-2400 (pixels per inch of the PDF pages)";
    pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = *v;
  }
  if (auto it = o.find("compression"); it != o.end()) {
    if (it->second != "on" && it->second != "off") return "--compression takes on or off";
    pdf.PDF_Compression = it->second == "on" ? pdf::TPDFCompression::deflate : pdf::TPDFCompression::uncompressed;
  }
  if (auto it = o.find("font-mode"); it != o.end()) {
    const auto v = parseInt(it->second);
    if (!v || *v < 0 || *v > 7) return "--font-mode takes 0-7";
    pdf.PDF_FontMode = static_cast<pdf::TPDFFontMode>(*v);
  }
  if (auto it = o.find("page-mode"); it != o.end()) {
    static const std::map<std::string, pdf::TPDFPageMode> modes = {{"standard", pdf::TPDFPageMode::Standard},
                                                                   {"outlines", pdf::TPDFPageMode::Outlines},
                                                                   {"thumbnails", pdf::TPDFPageMode::Thumbnails},
                                                                   {"fullscreen", pdf::TPDFPageMode::Asfullscreen}};
    const auto m = modes.find(it->second);
    if (m == modes.end()) return "--page-mode takes standard, outlines, thumbnails or fullscreen";
    pdf.PDF_PageMode = m->second;
  }
  if (auto it = o.find("input-mode"); it != o.end()) {
    static const std::map<std::string, pdf::TPDFInputFileMode> modes = {
        {"ignore", pdf::TPDFInputFileMode::Ignore},
        {"append", pdf::TPDFInputFileMode::AppendToInputPDFfile},
        {"watermarks", pdf::TPDFInputFileMode::ConvertInputToWatermarks},
        {"watermark", pdf::TPDFInputFileMode::UseInputAsWatermark}};
    const auto m = modes.find(it->second);
    if (m == modes.end()) return "--input-mode takes ignore, append, watermark or watermarks";
    pdf.INPUT_Mode = m->second;
  } else if (o.count("input-pdf")) {
    pdf.INPUT_Mode = pdf::TPDFInputFileMode::AppendToInputPDFfile;
  }
  return {};
}

class Converter {
public:
  Converter(const Settings& settings, std::vector<Job> jobs, std::ostream& out, std::ostream& err)
      : FSettings(settings), FJobs(std::move(jobs)), FOut(out), FErr(err), FProgress(::isatty(2) == 1) {}

  // Runs `workers` bindings over the jobs; the number of failed jobs.
  int run(int workers) {
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back([this] { work(); });
    work();
    for (std::thread& t : threads) t.join();
    if (FProgress) FErr << "\r\033[K" << std::flush;
    return FFailed;
  }

private:
  void say(std::ostream& stream, const std::string& line) {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FProgress) stream << "\r\033[K";
    stream << line << '\n';
    if (FProgress) FErr << '[' << FDone << '/' << FJobs.size() << "] " << std::flush;
  }

  void work() {
    TPDFInterface pdf;
    std::string problem = configure(pdf, FSettings.options);
    std::string current;
    std::vector<std::string> errors;
    pdf.OnError = [&](TPDFInterface&, std::int32_t, const std::u16string& text) {
      errors.push_back(platform::utf16ToUtf8(text));
    };
    if (FSettings.verbose) {
      pdf.OnMessage = [&](TPDFInterface&, std::int32_t number, const std::u16string& text) {
        say(FOut, current + ": " + pdf::engineMessageLine(number, platform::utf16ToUtf8(text)));
      };
    }
    if (problem.empty() && !pdf.StartEngine(FSettings.engine)) {
      problem = pdf.FErr() + (pdf.FErrCause().empty() ? "" : " (" + pdf.FErrCause() + ")");
    }
    for (std::size_t i = FNext++; i < FJobs.size(); i = FNext++) {
      const Job& job = FJobs[i];
      current = job.input;
      errors.clear();
      bool started = false;
      if (problem.empty()) started = convert(pdf, job, errors);
      else errors.push_back(problem);
      {
        std::lock_guard<std::mutex> lock(FMutex);
        ++FDone;
        if (!errors.empty()) ++FFailed;
      }
      if (!errors.empty()) {
        std::error_code ec;
        if (started) std::filesystem::remove(job.output, ec);  // never leave a PDF that looks good
        const std::string& why = errors.front();
        say(FErr, "folion convert: " + (why.starts_with(job.input + ":") ? why : job.input + ": " + why));
      } else if (FSettings.verbose) {
        say(FOut, job.input + " -> " + job.output);
      } else if (FProgress) {
        say(FErr, "");
      }
    }
  }

  // True once the engine started the document (the output may exist from then on).
  static bool convert(TPDFInterface& pdf, const Job& job, std::vector<std::string>& errors) {
    if (!looksLikeMetafile(job.input)) return convertDocument(pdf, job, errors);
    std::unique_ptr<gfx::Metafile> metafile;
    try {
      metafile = std::make_unique<gfx::Metafile>(gfx::Metafile::fromFile(job.input));
    } catch (const std::exception& e) {
      errors.push_back(e.what());
      return false;
    }
    const gfx::HandleAnchor<gfx::Metafile, FOLION_HANDLE_MAGIC_METAFILE> handle(metafile.get());
    if (pdf.BeginDoc(platform::utf8ToUtf16(job.output), LUMO_USESTREAM_FILE) == 0) {
      if (errors.empty()) errors.push_back("the engine did not start a document for " + job.output);
      return false;
    }
    pdf.DrawMetafile(handle.handle(), 0, 0, 0, 0);
    pdf.EndDoc();
    return true;
  }

  // Named .emf, or starting with a metafile header record (type 1, " EMF" at offset 40).
  static bool looksLikeMetafile(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".emf") return true;
    std::ifstream in(file, std::ios::binary);
    char head[44] = {};
    if (!in.read(head, sizeof head)) return false;
    return head[0] == 1 && head[1] == 0 && head[2] == 0 && head[3] == 0 && std::string_view(head + 40, 4) == " EMF";
  }

  static bool convertDocument(TPDFInterface& pdf, const Job& job, std::vector<std::string>& errors) {
    pdf.ExecIntCommand(LUMO_CMD_CLEARDOCUMENT, 0);
    if (pdf.ExecIntCommand(LUMO_CMD_HASDOCENGINE, 1) == 0) {
      errors.push_back("This PDF Engine is not a Folion-Server DLL");
      return false;
    }
    if (pdf.BeginDoc(platform::utf8ToUtf16(job.output), LUMO_USESTREAM_FILE) == 0) {
      if (errors.empty()) errors.push_back("the engine did not start a document for " + job.output);
      return false;
    }
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(job.input, ec).string();
    if (pdf.ExecStrCommand(LUMO_CMD_LOADFILE, platform::utf8ToUtf16(ec ? job.input : absolute)) != 0) {
      pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0);
    } else if (errors.empty()) {
      errors.push_back("the engine could not load the document");
    }
    pdf.EndDoc();
    return true;
  }

  const Settings& FSettings;
  std::vector<Job> FJobs;
  std::ostream& FOut;
  std::ostream& FErr;
  bool FProgress;
  std::atomic<std::size_t> FNext{0};
  std::mutex FMutex;
  std::size_t FDone = 0;
  int FFailed = 0;
};

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  static const std::vector<std::string> valueOptions = {
      "output", "engine", "jobs", "title", "author", "subject", "keywords", "font-mode", "compression",
      "user-password", "owner-password", "permissions", "page-mode", "input-pdf", "input-mode", "resolution"};
  std::vector<std::string> normalized;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string& a = raw[i];
    if (a == "-o") normalized.push_back("--output");
    else if (a == "-j") normalized.push_back("--jobs");
    else if (a.size() > 2 && a.starts_with("-j") && a[2] != '-') normalized.push_back("--jobs=" + a.substr(2));
    else if (a == "-v") normalized.push_back("--verbose");
    else normalized.push_back(a);
  }
  const Arguments args(normalized, valueOptions);
  auto usage = [&](const std::string& why) {
    err << "folion convert: " << why << '\n';
    return 2;
  };
  if (!args.error().empty()) return usage(args.error());
  if (args.positional().empty() || !args.option("output")) return usage("expected IN... -o OUT");
  Settings settings;
  settings.verbose = args.flag("verbose");
  settings.engine = args.option("engine").value_or(defaultEngine());
  for (const std::string& name : valueOptions) {
    if (name == "output" || name == "engine" || name == "jobs") continue;
    if (auto v = args.option(name)) settings.options[name] = *v;
  }
  {
    TPDFInterface probe;
    const std::string problem = configure(probe, settings.options);
    if (!problem.empty()) return usage(problem);
  }
  int workers = 1;
  if (auto j = args.option("jobs")) {
    const auto v = parseInt(*j);
    if (!v || *v < 1 || *v > 64) return usage("-j takes 1 to 64 workers");
    workers = *v;
  }

  const std::string output = *args.option("output");
  std::vector<Job> jobs;
  if (args.positional().size() == 1 && !std::filesystem::is_directory(output)) {
    jobs.push_back({args.positional()[0], output});
  } else {
    // Several inputs: -o names the folder that receives NAME.pdf for each.
    if (!std::filesystem::is_directory(output)) return usage("with several inputs, -o must name an existing folder");
    for (const std::string& in : args.positional()) {
      jobs.push_back({in, (std::filesystem::path(output) / std::filesystem::path(in).stem()).string() + ".pdf"});
    }
  }
  workers = std::min<int>(workers, static_cast<int>(jobs.size()));
  Converter converter(settings, std::move(jobs), out, err);
  const int failed = converter.run(workers);
  return failed == 0 ? 0 : 1;
}

}  // namespace

Command convertCommand() {
  return {"convert",
          "IN... -o OUT.pdf|FOLDER [-j N] [-v] [--engine PATH] [--title T] [--author A] [--subject S]\n"
          "          [--keywords K] [--font-mode 0-7] [--compression on|off] [--user-password P]\n"
          "          [--owner-password P] [--permissions 0-15] [--page-mode standard|outlines|thumbnails|fullscreen]\n"
          "          [--input-pdf FILE [--input-mode append|watermark|watermarks]] [--resolution 72-2400]",
          "converts metafiles (.emf) and documents (RTF and the other readable formats, chosen by content)\n"
          "      to PDF through the PDF engine library (next to the tool unless --engine);\n"
          "      several inputs go into the folder -o names, -j N of them at once; -v prints the engine's messages;\n"
          "      documents are laid out at --resolution pixels per inch (600 unless given)",
          run};
}

}  // namespace folion::cli
