// Loading and saving a DOCX-like document part of about 20 MB: many small elements with
// attributes, as a word processor writes them. Reports MB/s of input and the heap the tree holds.

#include "wp/xml/CustomXMLTree.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <memory>
#include <string>

using folion::wp::TVoCustomXMLTree;

namespace {

// Checks the size before each paragraph, so the part ends at most one paragraph of a few hundred
// bytes past targetBytes, plus the closing section and body tags.
std::string makeDocumentPart(std::size_t targetBytes) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
  for (unsigned n = 0; xml.size() < targetBytes; ++n) {
    xml += "<w:p w:rsidR=\"00A";
    // The rsid value cycles every 100000 paragraphs, so attribute values repeat the way real ones
    // do rather than all being unique.
    xml += std::to_string(n % 100000);
    xml += "\" w:rsidRDefault=\"00D4E5F6\"><w:pPr><w:pStyle w:val=\"Heading";
    // n % 9 cycles the style value through Heading0 to Heading8.
    xml += std::to_string(n % 9);
    xml += "\"/><w:spacing w:before=\"0\" w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/>"
           "<w:jc w:val=\"both\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/>"
           "<w:b/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">Paragraph ";
    xml += std::to_string(n);
    // Every text run holds an entity and a two-byte UTF-8 character, so each load decodes both.
    xml += " &amp; caf\xC3\xA9 text</w:t></w:r><w:r><w:tab/><w:t>More</w:t></w:r></w:p>";
  }
  xml += "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>";
  return xml;
}

const std::string& documentPart() {
  // Built on the first call and then shared by all three benchmarks, so generation happens once
  // and outside any timing.
  static const std::string part = makeDocumentPart(20u << 20);
  return part;
}

// mallinfo2().uordblks is the number of bytes malloc has handed out and not yet freed. A
// before/after difference therefore counts everything allocated in between, not only the tree.
double heapInUseMB() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

double peakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

void BM_XMLTreeLoad(benchmark::State& state) {
  const std::string& part = documentPart();
  double treeMB = 0;
  for (auto _ : state) {
    // Taken in each iteration after the previous tree was freed, so treeMB reports the last
    // iteration's tree alone.
    const double before = heapInUseMB();
    auto tree = std::make_unique<TVoCustomXMLTree>();
    tree->LoadFromString(part);
    treeMB = heapInUseMB() - before;
    benchmark::DoNotOptimize(tree->Root().Count());
    // Timing is paused around the reset, so the load time excludes freeing the tree.
    state.PauseTiming();  // freeing the tree is measured by BM_XMLTreeFree
    tree.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
  state.counters["input_MB"] = static_cast<double>(part.size()) / (1 << 20);
  state.counters["tree_heap_MB"] = treeMB;
  state.counters["peak_rss_MB"] = peakRssMB();
}
// The load is repeated until at least two seconds of measured time accumulate.
BENCHMARK(BM_XMLTreeLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_XMLTreeFree(benchmark::State& state) {
  const std::string& part = documentPart();
  for (auto _ : state) {
    // Loading happens while timing is paused, so only the destruction in reset() is measured.
    state.PauseTiming();
    auto tree = std::make_unique<TVoCustomXMLTree>();
    tree->LoadFromString(part);
    state.ResumeTiming();
    tree.reset();
  }
}
BENCHMARK(BM_XMLTreeFree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_XMLTreeSave(benchmark::State& state) {
  const std::string& part = documentPart();
  // Loaded once outside the loop, so each iteration serialises the same tree and only saving is
  // timed.
  TVoCustomXMLTree tree;
  tree.LoadFromString(part);
  std::size_t outBytes = 0;
  for (auto _ : state) {
    const std::string out = tree.AsANSIString();
    outBytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The rate counts output bytes, unlike BM_XMLTreeLoad, which counts input bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * outBytes));
  state.counters["output_MB"] = static_cast<double>(outBytes) / (1 << 20);
  state.counters["peak_rss_MB"] = peakRssMB();
}
BENCHMARK(BM_XMLTreeSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
