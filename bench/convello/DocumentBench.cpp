// The document road of the engine library: the corpus RTF files loaded from bytes (command 1030),
// laid out and painted into PDFs kept in memory (command 1100), with one and two workers, at the
// resolution `folion convert` uses; and the same with tagging.

#include "pdfengine/PDFInterface.h"
#include "platform/io/ByteStream.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using folion::pdf::TPDFInterface;

// Reads every file of the corpus rtf folder into memory once, on first use; the static is
// initialised once even when two workers call it at the same time. The names are sorted so every
// run converts the files in the same order, and the list is empty when the folder is absent.
const std::vector<std::string>& corpus() {
  static const std::vector<std::string> all = [] {
    std::vector<std::filesystem::path> names;
    if (folion::test::corpusHas("rtf")) {
      for (const auto& e : std::filesystem::directory_iterator(folion::test::corpusPath("rtf"))) names.push_back(e.path());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> v;
    for (const auto& n : names) v.push_back(folion::platform::readFile(n));
    return v;
  }();
  return all;
}

// Shared by the message callbacks of all engines, which may run on different worker threads; it is
// reset before the timed loop and read once after it.
std::atomic<std::int64_t> pagesMade{0};

void convertShare(TPDFInterface& pdf, std::atomic<std::size_t>& next) {
  const auto& all = corpus();
  // Each fetch-and-increment hands one index to exactly one worker, so two workers split the
  // corpus and no file is converted twice; a worker stops at the first index past the end.
  for (std::size_t i = next++; i < all.size(); i = next++) {
    // Each document is copied into a string of its own before the engine gets its pointer, and the
    // copy is part of the timed work.
    std::string bytes = all[i];
    pdf.ExecIntCommand(LUMO_CMD_CLEARDOCUMENT, 0);
    pdf.ExecCommand(LUMO_CMD_LOADBYTES, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY);
    pdf.ExecIntCommand(LUMO_CMD_RENDERDOCUMENT, 0);
    pdf.EndDoc();
    benchmark::DoNotOptimize(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0));
  }
}

void BM_CorpusDocumentsToPdf(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const bool tagged = state.range(1) != 0;
  if (corpus().empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  std::vector<std::unique_ptr<TPDFInterface>> engines;
  for (int i = 0; i < workers; ++i) {
    auto pdf = std::make_unique<TPDFInterface>();
    pdf->PAGE_PDFXRes = pdf->PAGE_PDFYRes = 600;
    pdf->OnMessage = [](TPDFInterface&, std::int32_t number, const std::u16string&) {
      if (number == LUMO_MSG_RTFPRINTPAGE) ++pagesMade;
    };
    if (!pdf->StartEngine(CONVELLO_LIBRARY)) {
      state.SkipWithError("engine library did not start");
      return;
    }
    pdf->SetIProp(LUMO_IPROP_OPTION41, tagged ? 1 : 0);
    engines.push_back(std::move(pdf));
  }
  pagesMade = 0;
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back([&, i] { convertShare(*engines[i], next); });
    convertShare(*engines[0], next);
    for (auto& t : threads) t.join();
  }
  // With, say, 40 files and 5 iterations, docs is 200; kIsRate divides it by the measured time,
  // which is wall time because of UseRealTime.
  const auto docs = static_cast<double>(corpus().size() * state.iterations());
  state.counters["documents/s"] = benchmark::Counter(docs, benchmark::Counter::kIsRate);
  state.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(pagesMade.load()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CorpusDocumentsToPdf)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
