// folion convert: metafiles and documents to PDF through the PDF engine library, as the demo
// drives it: a binding per worker, properties from the options, then BeginDoc, DrawMetafile,
// EndDoc for a metafile, or the document commands (load the file, render it) between BeginDoc
// and EndDoc for any other input. A format other than PDF (--to) is written by the format
// registry's writer for it instead, without the engine.

#include "cli/Command.h"
#include "cli/commands/DocumentInput.h"
#include "cli/commands/InputKind.h"
#include "cli/commands/OutputFile.h"
#include "pdfengine/EngineMessages.h"
#include "pdfengine/PDFInterface.h"
#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/emf/Metafile.h"
#include "platform/io/ByteStream.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/io/DocumentIO.h"
#include "wp/io/LoadSave.h"
#include "wp/model/document/DataCollection.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace folion::cli {

namespace {

using pdf::TPDFInterface;
namespace gfx = platform::gfx;

// The file name defaultEngine looks for when --engine is not given.
constexpr const char* kEngineName = "libConvello05x64.so";
// Standard input in a folder output becomes "stdin" plus the extension, for example OUT/stdin.pdf.
constexpr const char* kStandardInputName = "stdin";  // the stem of "-" in an output folder

// One input and the path it is written to; "-" on either side means a standard stream.
struct Job {
  std::string input;
  std::string output;
};

// Built once in run() and read by every worker without a lock; it is never changed after the
// workers start.
struct Settings {
  std::string engine;
  std::string writer;  // the registry's format name; empty: PDF through the engine
  std::map<std::string, std::string> options;
};


// The engine next to the tool, or where the build tree puts it.
std::string defaultEngine() {
  // On Linux, /proc/self/exe links to the running executable. If it cannot be read, only the bare
  // file name is returned.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return kEngineName;
  // Two places are tried in order: beside the executable, then a sibling folder of the
  // executable's folder.
  for (const std::filesystem::path& p : {exe.parent_path() / kEngineName, exe.parent_path() / ".." / "convello" / kEngineName}) {
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  // When neither place exists, the path beside the executable is still returned.
  return (exe.parent_path() / kEngineName).string();
}

// Applies the options to a binding; the first problem, or empty.
std::string configure(TPDFInterface& pdf, const std::map<std::string, std::string>& o) {
  // Sets a field only when its option was given, converted to UTF-16; an absent option leaves the
  // binding's field untouched.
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
  // Compression and the producer are always set; compression can be turned off by --compression
  // below.
  pdf.PDF_Compression = pdf::TPDFCompression::deflate;
  pdf.INFO_Producer = u"Folion";
  // Either password turns encryption on.
  if (o.count("user-password") || o.count("owner-password")) pdf.SECURITY_Security = 1;
  if (auto it = o.find("permissions"); it != o.end()) {
    const auto v = parseInt(it->second);
    // The four permission bits add up to 15. For example, 5 is print (1) plus copy (4); 16 or "x"
    // is refused.
    if (!v || *v < 0 || *v > 15) return "--permissions takes 0-15 (1 print, 2 modify, 4 copy, 8 annotate)";
    pdf.SECURITY_Permission = *v;
  } else if (pdf.SECURITY_Security != 0) {
    // With encryption on and no --permissions, the user password allows printing only.
    pdf.SECURITY_Permission = 1;
  }
  // Documents are laid out at the page resolution: 600 keeps glyph positions exact to 1/600 inch.
  pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = 600;
  if (auto it = o.find("dpi"); it != o.end()) {
    const auto v = parseInt(it->second);
    if (!v || *v < 72 || *v > 2400) return "--dpi takes 72-2400 (pixels per inch of the PDF pages)";
    pdf.PAGE_PDFXRes = pdf.PAGE_PDFYRes = *v;
  }
  if (auto it = o.find("compression"); it != o.end()) {
    if (it->second != "on" && it->second != "off") return "--compression takes on or off";
    pdf.PDF_Compression = it->second == "on" ? pdf::TPDFCompression::deflate : pdf::TPDFCompression::uncompressed;
  }
  if (auto it = o.find("font-mode"); it != o.end()) {
    const auto v = parseInt(it->second);
    if (!v || *v < 0 || *v > 7) return "--font-mode takes 0-7";
    // Values 0-7 are cast straight to the engine's font mode.
    pdf.PDF_FontMode = static_cast<pdf::TPDFFontMode>(*v);
  }
  if (auto it = o.find("page-mode"); it != o.end()) {
    static const std::map<std::string, pdf::TPDFPageMode> modes = {{"standard", pdf::TPDFPageMode::Standard},
                                                                   {"outlines", pdf::TPDFPageMode::Outlines},
                                                                   {"thumbnails", pdf::TPDFPageMode::Thumbnails},
                                                                   {"fullscreen", pdf::TPDFPageMode::Asfullscreen}};
    // Names are matched exactly, so "Outlines" is refused.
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
  // The checks stop at the first bad option, so the options after it are never applied to the
  // binding. An empty result means every option was accepted.
  return {};
}

class Converter {
public:
  // The progress line is drawn only when standard error is a terminal and -q is absent.
  Converter(const Invocation& args, const Settings& settings, std::vector<Job> jobs)
      : FArgs(args), FSettings(settings), FJobs(std::move(jobs)), FOut(args.console().out), FErr(args.console().err),
        FProgress(args.console().errIsTerminal && !args.quiet()) {}

  // Runs `workers` bindings over the jobs; the number of failed jobs.
  int run(int workers) {
    // workers - 1 threads are started and the calling thread works too, each with its own binding.
    // FFailed is read only after every join, when no worker still writes it.
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back([this] { work(); });
    work();
    for (std::thread& t : threads) t.join();
    // Returns to the start of the line and clears it, so the last progress line does not stay on
    // the terminal.
    if (FProgress) FErr << "\r\033[K" << std::flush;
    return FFailed;
  }

  bool engineMissing() const noexcept { return FEngineMissing; }

private:
  // A line on `stream`, with the progress line drawn again below it on a terminal.
  void say(std::ostream& stream, const std::string& line) {
    // Serialises output from all workers, so lines never interleave and FStatus is read whole.
    std::lock_guard<std::mutex> lock(FMutex);
    if (FProgress) FErr << "\r\033[K" << std::flush;
    // An empty line prints nothing and only redraws the progress line; status() relies on this.
    if (!line.empty()) stream << line << '\n' << std::flush;
    if (FProgress) FErr << FStatus << std::flush;
  }

  // "[3/10] big.rtf page 40/120": the file begun last and, for a document of several pages, the
  // page the engine paints.
  void status(std::size_t index, const std::string& file, int page, int pages) {
    if (!FProgress) return;
    // The index is zero-based but shown from 1: index 2 of 10 files gives "[3/10]".
    std::string line = "[" + std::to_string(index + 1) + "/" + std::to_string(FJobs.size()) + "] " + file;
    if (pages > 1) line += " page " + std::to_string(page) + "/" + std::to_string(pages);
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FStatus = std::move(line);
    }
    say(FErr, "");
  }

  void work() {
    // Every worker configures its own binding from the same options. run() has already checked
    // them with a probe, so problem is normally empty here; if not, it fails each job this worker
    // takes.
    TPDFInterface pdf;
    std::string problem = configure(pdf, FSettings.options);
    std::size_t current = 0;
    int pages = 0;
    std::vector<std::string> errors;
    // The callbacks capture these locals by reference; they live as long as the binding, both in
    // this function. errors collects the engine's texts for the current job.
    pdf.OnError = [&](TPDFInterface&, std::int32_t, const std::u16string& text) {
      errors.push_back(platform::utf16ToUtf8(text));
    };
    pdf.OnMessage = [&](TPDFInterface&, std::int32_t number, const std::u16string& text) {
      const std::string value = platform::utf16ToUtf8(text);
      if (FArgs.verbose()) say(FOut, FJobs[current].input + ": " + pdf::engineMessageLine(number, value));
      // The page-count message sets the total; each page-print message updates the progress line.
      // Text that is not a number counts as 0.
      if (number == LUMO_MSG_RTFPAGECOUNT) pages = parseInt(value).value_or(0);
      if (number == LUMO_MSG_RTFPRINTPAGE) status(current, FJobs[current].input, parseInt(value).value_or(0), pages);
    };
    // The engine is started only for PDF output with valid options. A failed start marks the
    // engine missing, and every job of this worker then fails with the binding's error text and
    // its cause.
    if (problem.empty() && FSettings.writer.empty() && !pdf.StartEngine(FSettings.engine)) {
      problem = pdf.FErr() + (pdf.FErrCause().empty() ? "" : " (" + pdf.FErrCause() + ")");
      FEngineMissing = true;
    }
    // Each ++ on the atomic hands out a distinct index, so every job goes to exactly one worker. A
    // worker stops once the index it draws is past the end.
    for (std::size_t i = FNext++; i < FJobs.size(); i = FNext++) {
      const Job& job = FJobs[i];
      current = i;
      pages = 0;
      status(i, job.input, 0, 0);
      // The callbacks append across jobs, so the list is emptied for each one.
      errors.clear();
      bool started = false;
      if (problem.empty()) started = convert(pdf, job, errors);
      else errors.push_back(problem);
      {
        std::lock_guard<std::mutex> lock(FMutex);
        // Several workers update the count, so it is changed under the mutex.
        if (!errors.empty()) ++FFailed;
      }
      if (!errors.empty()) {
        std::error_code ec;
        // Only an output that may have been started is removed, and never standard output. A
        // failed removal is ignored through ec.
        if (started && job.output != "-") std::filesystem::remove(job.output, ec);  // never leave a PDF that looks good
        const std::string& why = errors.front();
        // Only the first error is shown. The input name is added in front unless the text already
        // starts with it.
        say(FErr, "folion convert: " + (why.starts_with(job.input + ":") ? why : job.input + ": " + why));
      } else if (FArgs.verbose()) {
        say(FOut, job.input + " -> " + job.output);
      }
    }
  }

  // True once the output was started (it may exist from then on).
  bool convert(TPDFInterface& pdf, const Job& job, std::vector<std::string>& errors) {
    // Filled only for standard input. That stream can be read once, and the same bytes are needed
    // both to recognise a metafile and to load it.
    std::string bytes;
    try {
      if (job.input == "-") bytes = readInput(FArgs, job.input);
      // Standard input is recognised by its first bytes; a file is judged by looksLikeMetafile.
      const bool metafile = job.input == "-" ? hasMetafileHeader(bytes) : looksLikeMetafile(job.input);
      // The output is prepared before any conversion and handed over by deliver() only on success
      // below.
      OutputFile output(FArgs, job.output);
      if (const std::string why = output.prepare(); !why.empty()) {
        errors.push_back(why);
        return false;
      }
      bool started = false;
      if (metafile) {
        // --to with a writer cannot take a metafile, so the job fails before the engine is used.
        if (!FSettings.writer.empty()) {
          errors.push_back("a metafile is not a document; only PDF is written from it");
          return false;
        }
        started = convertMetafile(pdf, job, bytes, output.path(), errors);
      } else {
        // The document is read here too: the engine's load keeps its reader's problems to itself.
        std::unique_ptr<wp::TVoRTFDataCollectionBase> doc;
        // The tool reads the document itself when a writer needs it, when warnings are to be
        // shown, or when --fail-on-warnings may fail the job. With -q and PDF output it is left to
        // the engine alone.
        if (!FSettings.writer.empty() || !FArgs.quiet() || FArgs.flag("fail-on-warnings")) {
          doc = std::make_unique<wp::TVoRTFDataCollectionBase>();
          const wp::formats::TVoLoadReport report =
              loadDocumentBytes(FArgs, *doc, job.input, job.input == "-" ? bytes : readInput(FArgs, job.input));
          if (!FArgs.quiet())
            for (const wp::formats::TVoLoadProblem& p : report.Problems)
              say(FErr, "folion: warning: " + job.input + ": " + p.describe());
          // A non-empty failure ends the job before any output is started.
          if (const std::string failure = problemsFailure(FArgs, report); !failure.empty()) {
            errors.push_back(failure);
            return false;
          }
        }
        // PDF goes through the engine from the original bytes or path, even when the tool also
        // read the document. Other formats are written from the tool's own document.
        started = FSettings.writer.empty() ? convertDocument(pdf, job, bytes, output.path(), errors)
                                           : writeDocument(*doc, output, errors);
      }
      // Delivered only when the output was started and no error arrived. An engine error reported
      // while rendering leaves errors non-empty, so the output is not delivered.
      if (started && errors.empty()) output.deliver();
      return started;
    } catch (const std::exception& e) {
      errors.push_back(e.what());
      return false;
    }
  }

  static bool convertMetafile(TPDFInterface& pdf, const Job& job, std::string& bytes, const std::string& path,
                              std::vector<std::string>& errors) {
    // Standard input becomes a metafile from the moved bytes, named "standard input"; any other
    // input is read from its file.
    std::unique_ptr<gfx::Metafile> metafile = std::make_unique<gfx::Metafile>(
        job.input == "-" ? gfx::Metafile::fromBytes(std::move(bytes), "standard input") : gfx::Metafile::fromFile(job.input));
    // Declared after the metafile, so the handle is destroyed first and never outlives what it
    // refers to.
    const gfx::HandleAnchor<gfx::Metafile, FOLION_HANDLE_MAGIC_METAFILE> handle(metafile.get());
    // A result of 0 means no document was started. The generic message is added only when the
    // error callback has not already given a reason.
    if (pdf.BeginDoc(platform::utf8ToUtf16(path), LUMO_USESTREAM_FILE) == 0) {
      if (errors.empty()) errors.push_back("the engine did not start a document for " + job.output);
      return false;
    }
    pdf.DrawMetafile(handle.handle(), 0, 0, 0, 0);
    pdf.EndDoc();
    return true;
  }

  static bool convertDocument(TPDFInterface& pdf, const Job& job, std::string& bytes, const std::string& path,
                              std::vector<std::string>& errors) {
    // The binding serves every job of this worker, so the previous job's document is cleared
    // first.
    pdf.ExecIntCommand(LUMO_CMD_CLEARDOCUMENT, 0);
    // A result of 0 means the engine has no document commands, so the job fails before any output
    // is started.
    if (pdf.ExecIntCommand(LUMO_CMD_HASDOCENGINE, 1) == 0) {
      errors.push_back("This PDF Engine is not a Folion-Server DLL");
      return false;
    }
    if (pdf.BeginDoc(platform::utf8ToUtf16(path), LUMO_USESTREAM_FILE) == 0) {
      if (errors.empty()) errors.push_back("the engine did not start a document for " + job.output);
      return false;
    }
    std::intptr_t loaded = 0;
    if (job.input == "-") {
      // Standard input is passed to the engine as bytes, with its length as a 32-bit count.
      loaded = pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    } else {
      std::error_code ec;
      // The engine gets an absolute path; if that cannot be formed, the path is passed as given.
      const std::string absolute = std::filesystem::absolute(job.input, ec).string();
      loaded = pdf.ExecStrCommand(LUMO_CMD_LOADFILE, platform::utf8ToUtf16(ec ? job.input : absolute));
    }
    // Rendering happens only after a successful load. EndDoc always follows BeginDoc, and true is
    // returned even on a failed load, so work() removes the output.
    if (loaded != 0) {
      pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0);
    } else if (errors.empty()) {
      errors.push_back("the engine could not load the document");
    }
    pdf.EndDoc();
    return true;
  }

  bool writeDocument(wp::TVoRTFDataCollectionBase& doc, OutputFile& output, std::vector<std::string>& errors) {
    // The registry's writer is chosen by FormatName and writes into memory. The bytes go to the
    // output only after the whole save succeeds.
    wp::TVoDocumentIO io(doc);
    wp::TVoSaveRequest request;
    request.FormatName = FSettings.writer;
    request.SavePath = platform::utf8ToUtf16(output.path());
    platform::MemoryStream bytes;
    // A false return from the save becomes the job's error and nothing is written.
    if (!wp::SaveToStream(io, bytes, request, FArgs.registry())) {
      errors.push_back("the " + FSettings.writer + " writer could not write the document");
      return false;
    }
    // Only the write is done here; convert() calls deliver() afterwards.
    output.write(bytes.data());
    return true;
  }

  const Invocation& FArgs;
  const Settings& FSettings;
  std::vector<Job> FJobs;
  std::ostream& FOut;
  std::ostream& FErr;
  bool FProgress;
  std::atomic<std::size_t> FNext{0};
  std::atomic<bool> FEngineMissing{false};
  std::mutex FMutex;
  std::string FStatus;
  int FFailed = 0;
};

// The options that become properties of the binding.
const std::vector<std::string> kEngineOptions = {"title",          "author",         "subject",     "keywords",
                                                 "font-mode",      "compression",    "user-password", "owner-password",
                                                 "permissions",    "page-mode",      "input-pdf",   "input-mode",
                                                 "dpi"};

// A folder is named by an existing folder or a trailing "/".
bool namesFolder(const std::string& output) {
  // For example, "out/" or an existing folder "out" names a folder; a missing "out" names a file.
  return output.ends_with('/') || std::filesystem::is_directory(output);
}

// Inputs whose outputs would land on one file, described one group a line; empty when none.
std::string collisions(const std::vector<Job>& jobs) {
  std::map<std::string, std::vector<std::string>> byOutput;
  // Paths are normalised before they are compared, so "out/./a.pdf" and "out/a.pdf" collide.
  // Likewise, "x/doc.rtf" and "y/doc.emf" into folder out/ both map to out/doc.pdf.
  for (const Job& j : jobs) byOutput[std::filesystem::path(j.output).lexically_normal().string()].push_back(j.input);
  std::string text;
  for (const auto& [output, inputs] : byOutput) {
    if (inputs.size() < 2) continue;
    text += "\n  " + output + " <-";
    for (const std::string& in : inputs) text += " " + in;
  }
  return text;
}

int run(Invocation& args) {
  const auto& inputs = args.positional();
  // At least one input and -o are required before anything else is checked.
  if (inputs.empty() || !args.option("output")) return args.usage("expected IN... -o OUT");
  Settings settings;
  settings.engine = args.option("engine").value_or(defaultEngine());
  for (const std::string& name : kEngineOptions)
    if (auto v = args.option(name)) settings.options[name] = *v;
  std::string extension = ".pdf";
  // --to pdf in any case keeps the engine. For any other name, the extension is the name in lower
  // case: --to RTF gives ".rtf".
  if (const auto to = args.option("to"); to && platform::asciiUpper(*to) != "PDF") {
    // Formats other than PDF come from the registry's writers, as they are registered.
    const auto writer = args.registry().GetWriterClass(*to, "");
    if (!writer) return args.usage("no writer for " + *to + " (see folion formats)");
    settings.writer = *to;
    extension = "." + platform::asciiLower(*to);
  }
  {
    // A probe binding, never started, checks the options up front. A bad value is then a usage
    // error (exit 2) rather than a failure of every file.
    TPDFInterface probe;
    const std::string problem = configure(probe, settings.options);
    if (!problem.empty()) return args.usage(problem);
  }
  int workers = 1;
  if (auto j = args.option("jobs")) {
    const auto v = parseInt(*j);
    if (!v || *v < 1 || *v > 64) return args.usage("-j takes 1 to 64 workers");
    workers = *v;
  }
  // For example, "folion convert - - -o out/" is refused.
  if (std::count(inputs.begin(), inputs.end(), "-") > 1) return args.usage("standard input (\"-\") can be read once");

  const std::string output = *args.option("output");
  std::vector<Job> jobs;
  if (output == "-") {
    // Standard output can receive only one document.
    if (inputs.size() != 1) return args.usage("-o - (standard output) takes one input");
    jobs.push_back({inputs[0], output});
  } else if (inputs.size() == 1 && !namesFolder(output)) {
    jobs.push_back({inputs[0], output});
  } else {
    // Several inputs: -o names the folder that receives NAME.pdf for each.
    if (!namesFolder(output)) return args.usage("with several inputs, -o must name a folder (end it with /)");
    for (const std::string& in : inputs) {
      // The stem drops the folders and the last extension: "docs/report.rtf" becomes
      // OUT/report.pdf, or OUT/report.rtf with --to RTF.
      const std::string stem = in == "-" ? kStandardInputName : std::filesystem::path(in).stem().string();
      jobs.push_back({in, (std::filesystem::path(output) / stem).string() + extension});
    }
  }
  // Refused before any work: a second PDF must not silently replace the first.
  if (const std::string clash = collisions(jobs); !clash.empty())
    return args.usage("these inputs would write the same file; convert them into different folders:" + clash);
  // The folder is created only after every argument check has passed. A failure there ends with
  // exit 1 before any conversion.
  if (output != "-" && namesFolder(output)) {
    if (const std::string problem = createFolders(output); !problem.empty()) {
      args.error(problem);
      return kExitDocumentFailed;
    }
  }
  // Never more workers than jobs: -j 8 with 3 files runs 3.
  workers = std::min<int>(workers, static_cast<int>(jobs.size()));
  Converter converter(args, settings, std::move(jobs));
  const int failed = converter.run(workers);
  // A worker that could not start the engine makes the exit code 3, however many files failed.
  if (converter.engineMissing()) return kExitEnvironment;
  return failed == 0 ? kExitSuccess : kExitDocumentFailed;
}

}  // namespace

Command convertCommand() {
  // Each entry is key, short name, value name and help. A non-empty value name makes an option
  // take a value; "resolution" is a hidden older spelling of --dpi.
  std::vector<OptionSpec> options = {
      {"output", "o", "OUT", "the PDF, or the folder for several inputs (created when missing; \"-\": standard output)"},
      {"jobs", "j", "N", "convert N files at once, one engine each (1-64)"},
      {"engine", "", "PATH", "the PDF engine library (found next to the tool unless given)"},
      {"to", "", "NAME", "the format to write: pdf (the default), or a writer of folion formats"},
      {"dpi", "", "N", "pixels per inch documents are laid out at, 72-2400 (600 unless given)", {"resolution"}},
      {"title", "", "T", "the document's title"},
      {"author", "", "A", "the document's author"},
      {"subject", "", "S", "the document's subject"},
      {"keywords", "", "K", "the document's keywords"},
      {"font-mode", "", "0-7", "how fonts are embedded"},
      {"compression", "", "on|off", "compress the page content (on unless given)"},
      {"user-password", "", "P", "encrypt; P opens the PDF"},
      {"owner-password", "", "P", "encrypt; P gives every permission"},
      {"permissions", "", "0-15", "what the user password allows: 1 print, 2 modify, 4 copy, 8 annotate"},
      {"page-mode", "", "MODE", "standard, outlines, thumbnails or fullscreen"},
      {"input-pdf", "", "FILE", "a PDF to append to or take watermarks from"},
      {"input-mode", "", "MODE", "append, watermark or watermarks (append unless given)"},
  };
  // The shared document-input options are moved into this list, except "from".
  for (OptionSpec& o : documentInputOptions())
    if (o.key != "from") options.push_back(std::move(o));  // the engine chooses the reader itself
  // The fields are, in order, the name, summary, positionals, positional help, options, notes and
  // the function that runs the command.
  return {"convert",
          "convert metafiles (.emf) and documents (RTF and the other readable formats) to PDF",
          "IN...",
          "metafiles and documents (\"-\": standard input); a metafile is named .emf or starts like one",
          std::move(options),
          "Documents are laid out and painted by the PDF engine library; several inputs go into the folder\n"
          "-o names as NAME.pdf, and inputs that would write the same file are refused before any work.\n"
          "A failed file leaves no PDF and does not stop the others. -v prints the engine's messages.",
          run};
}

}  // namespace folion::cli
