// RTF loading speed: a generated document of about 50 MB (short formatted runs, nested tables,
// a large picture, a large skipped data store) and every corpus file.

#include "wp/rtf/RtfReader.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using folion::wp::TVoRTFProps;
using folion::wp::TVoRTFReader;

// Appends in batches of 50 paragraphs and 10 table rows and checks the size only between batches.
// The result therefore ends past targetBytes by up to one batch of about 50 KB. The extra megabyte
// reserved covers that, so the string is not reallocated while it grows.
std::string generateDocument(std::size_t targetBytes) {
  std::string s;
  s.reserve(targetBytes + (1 << 20));
  s += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1 Arial;}}"
       "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n";
  // a skipped destination of 8 MB
  s += "{\\*\\datastore ";
  // Each line is 64 hex digits plus a newline (65 bytes) while i steps by 64, so the 8 MiB / 64 =
  // 131072 passes write 131072 × 65 = 8,519,680 bytes, a little over 8 MiB.
  for (std::size_t i = 0; i < (8u << 20); i += 64) s += "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20\n";
  s += "}\n";
  // a picture of 6 MB of hex (3 MB of data)
  s += "{\\pict\\pngblip\\picw100\\pich100\\picwgoal1500\\pichgoal1500 ";
  // The same stepping gives 6 MiB / 64 = 98304 lines of 65 bytes, 6,389,760 bytes in all. At two
  // hex digits a byte, each line carries 32 bytes of picture data.
  for (std::size_t i = 0; i < (6u << 20); i += 64) s += "89504e470d0a1a0a0000000d49484452000000640000006408060000007095e2\n";
  s += "}\\par\n";
  // Counts runs across every batch. The n % 1000 below keeps each word's number to at most three
  // digits, so runs stay about the same length however large the document grows.
  int n = 0;
  while (s.size() < targetBytes) {
    // paragraphs of short runs, as word processors write them
    for (int p = 0; p < 50; ++p) {
      s += "\\pard\\plain\\ltrpar\\ql\\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar ";
      for (int r = 0; r < 12; ++r) {
        s += "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f";
        // Odd runs use font 1 and even runs font 0, so the font changes at every run.
        s += (r & 1) ? "1" : "0";
        // Runs 0, 3, 6 and 9 are bold and the other eight are italic, so each paragraph has 4 bold
        // and 8 italic runs.
        s += (r % 3 == 0) ? "\\b" : "\\i";
        s += "\\fs22\\cf2\\insrsid1234567 word";
        s += std::to_string(n++ % 1000);
        s += " text}";
      }
      s += "\\par\n";
    }
    // a table with a nested table in every row
    s += "\\pard\\plain ";
    // Each row is an outer row at depth 1 (itap1) with cells A, B and C. Its middle cell holds a
    // depth-2 row of two cells, n1 and n2, closed by nestrow inside the nesttableprops
    // destination.
    for (int row = 0; row < 10; ++row) {
      s += "\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\itap1 A\\cell "
           "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
           "\\pard\\intbl\\itap1 B\\cell C\\cell\\trowd\\trgaph108\\trleft-108\\cellx3000\\cellx6000\\cellx9000\\row\n";
    }
    // An empty paragraph without intbl follows the table, so the next batch of paragraphs begins
    // outside it.
    s += "\\pard\\par\n";
  }
  s += "}";
  return s;
}

// ru_maxrss is the process's highest resident size so far, in kilobytes on Linux. It never
// decreases, so a difference of two readings shows only a new peak.
long peakRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_LoadGeneratedRtf(benchmark::State& state) {
  // Static, so the document is generated once per process and its generation time is never inside
  // the timed loop.
  static const std::string doc = generateDocument(50u << 20);
  // Read after the document exists, so the growth below leaves out the document's own memory.
  const long before = peakRssKiB();
  for (auto _ : state) {
    TVoRTFProps props;
    props.Init();
    TVoRTFReader reader(props);
    auto result = reader.Parse(doc);
    benchmark::DoNotOptimize(result.Body.get());
  }
  // Total input bytes over all iterations, from which the library reports a rate per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  state.counters["fileMB"] = static_cast<double>(doc.size()) / (1 << 20);
  // Peak resident memory of the process, and its growth while loading, per file size.
  state.counters["peakMB"] = static_cast<double>(peakRssKiB()) / 1024;
  // Growth in bytes (KiB × 1024) over the file size. For example, a peak that rises by 150 MiB
  // over a 50 MiB file gives 3.0. Because both readings are peaks, this is the highest load's
  // excess, not a sum over the three iterations.
  state.counters["growthPerFileSize"] =
      static_cast<double>(peakRssKiB() - before) * 1024 / static_cast<double>(doc.size());
}
// A fixed count of three loads, each parsing the whole 50 MB document.
BENCHMARK(BM_LoadGeneratedRtf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCorpus(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  // When the folder is missing or holds no .rtf file, files stays empty and the benchmark is
  // skipped with an error below.
  const fs::path dir = folion::test::corpusPath("rtf");
  if (fs::exists(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".rtf") {
        // Every file is read whole, in binary, before the timed loop, so disk reads are not part
        // of the measurement.
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        files.emplace_back(e.path().filename().string(), s.str());
      }
  if (files.empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  double slowest = 0;
  std::string slowestName;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& [name, data] : files) {
      // Each file gets its own steady_clock timing to find the slowest one. The benchmark's own
      // timer covers the whole set of files per iteration.
      const auto t0 = std::chrono::steady_clock::now();
      TVoRTFProps props;
      props.Init();
      TVoRTFReader reader(props);
      auto result = reader.Parse(data);
      benchmark::DoNotOptimize(result.Body.get());
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      // Strictly greater, so on a tie the file seen first stays the slowest. The maximum is taken
      // over every iteration, not just the last.
      if (ms > slowest) {
        slowest = ms;
        slowestName = name;
      }
      // Summed over all iterations, so the bytes set below give the rate over the total time.
      bytes += data.size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["slowestMs"] = slowest;
  state.SetLabel("slowest: " + slowestName);
}
BENCHMARK(BM_LoadCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
